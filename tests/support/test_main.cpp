// The test programs' entry: every test runs headless, on SDL's offscreen video and dummy audio drivers, whatever
// the machine has, unless the caller set them otherwise. Pictures are drawn by Mesa's softpipe in every build (the
// sanitizer builds cannot use llvmpipe), so that the golden images hold for the release build and the dev build
// alike; the tools a test starts inherit the choice.

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    setenv("KORVELIN_HEADLESS", "1", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
