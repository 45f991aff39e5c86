// profile.json as found on start-up: loaded (a damaged file is kept aside and a fresh record used), read through
// its getters, changed and saved. Nothing may throw or crash, and the saved file must load as an object.

#include <cstdint>
#include <cstdlib>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "fuzz_world.h"
#include "services/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& world = FuzzWorld::get();
    world.write_user(Profile::FILE_NAME, data, size);
    Profile* p = Profile::get();
    p->load_profile();
    (void)p->hero();
    (void)p->hero_level(p->hero());
    (void)p->discovered_count();
    (void)p->kills_of("enemy_ghoul");
    p->add_kill("enemy_ghoul", false);
    p->save();
    auto text = Files::read_user(Profile::FILE_NAME);
    auto saved = text ? json::parse(*text) : std::nullopt;
    if (!saved || !saved->is_object()) {
        std::abort();
    }
    FuzzWorld::after_input();
    return 0;
}
