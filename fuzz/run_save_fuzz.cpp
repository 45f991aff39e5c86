// A run save as the continue button reads it: first as the file of a campaign's slot (with its size cap and the
// copy kept of a damaged one), then as any JSON record given to the run state, which drops or clamps what is
// broken; then written out and read back. Nothing may throw or crash, and the second reading must give the same
// record as the first.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/json.h"
#include "fuzz_world.h"
#include "services/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& world = FuzzWorld::get();
    GameState& gs = *GameState::get();
    gs.set_campaign("blood_moon");
    world.write_user(gs.save_file(), data, size);
    (void)gs.load_game();
    auto record = json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!record) {
        FuzzWorld::after_input();
        return 0;
    }
    gs.from_dict(*record);
    Json first = gs.to_dict();
    gs.from_dict(first);
    if (json::dump(gs.to_dict()) != json::dump(first)) {
        std::abort();
    }
    (void)gs.core_max_hp();
    (void)gs.hero_cooldown();
    FuzzWorld::after_input();
    return 0;
}
