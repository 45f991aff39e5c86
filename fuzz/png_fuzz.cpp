// Images as the game loads them from its content: any bytes in a PNG file give an image or none, never a crash.

#include <cstdint>
#include <string>

#include "engine/render/image.h"
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = FuzzWorld::get().write_user("fuzz.png", data, size);
    if (auto image = Image::load_png(path)) {
        (void)image->width();
    }
    FuzzWorld::after_input();
    return 0;
}
