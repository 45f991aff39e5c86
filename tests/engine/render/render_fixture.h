#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/files.h"
#include "support/gpu.h"
#include "engine/render/font.h"
#include "engine/render/gl_context.h"
#include "engine/render/image.h"

// One hidden GL context for the whole test program (SDL's offscreen driver on Mesa in CI), and the packed
// content's fonts.
inline GlContext* shared_gl() {
    static std::unique_ptr<GlContext> gl = GlContext::create_hidden();
    return gl.get();
}

inline void use_content_fonts() {
    static bool done = false;
    if (!done) {
        Files::set_content_dir(KV_CONTENT_DIR);
        Font::use_content_fallbacks();
        done = true;
    }
}

inline std::shared_ptr<Font> body_font() {
    use_content_fonts();
    return Font::load_content("assets/fonts/body.otf");
}

inline std::shared_ptr<Font> title_font() {
    use_content_fonts();
    return Font::load_content("assets/fonts/title.ttf");
}

#define REQUIRE_GL()                                                                                                   \
    do {                                                                                                               \
        if (!shared_gl()) {                                                                                            \
            if (gl_required())                                                                                         \
                FAIL() << "no OpenGL 3.3 context here, and KV_REQUIRE_GL is set";                                      \
            GTEST_SKIP() << "no OpenGL 3.3 context here";                                                              \
        }                                                                                                              \
        shared_gl()->make_current();                                                                                   \
    } while (0)

// Compares a rendering with tests/fixtures/golden/<name>.png: a pixel differs when a channel is off by more than
// 12 of 255; at most 0.3% of the pixels may differ. KV_UPDATE_GOLDEN=1 rewrites the golden file instead. On a
// mismatch the actual picture is left in <build>/golden_actual/ for review.
inline void expect_golden(const Image& actual, const std::string& name) {
    namespace fs = std::filesystem;
    std::string golden = std::string(KV_FIXTURES_DIR) + "/golden/" + name + ".png";
    if (std::getenv("KV_UPDATE_GOLDEN")) {
        fs::create_directories(fs::path(golden).parent_path());
        ASSERT_EQ(actual.save_png(golden), "");
        return;
    }
    auto save_actual = [&] {
        std::string dir = std::string(KV_BINARY_DIR) + "/golden_actual";
        fs::create_directories(dir);
        (void)actual.save_png(dir + "/" + name + ".png");
        return dir + "/" + name + ".png";
    };
    std::optional<Image> expected = Image::load_png(golden);
    ASSERT_TRUE(expected) << "missing golden " << golden << "; actual saved as " << save_actual();
    ASSERT_EQ(expected->width(), actual.width());
    ASSERT_EQ(expected->height(), actual.height());
    Image straight = actual;
    straight.unpremultiply();
    size_t differ = 0;
    const uint8_t* a = straight.data();
    const uint8_t* b = expected->data();
    size_t n = static_cast<size_t>(actual.width()) * actual.height();
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c)
            if (std::abs(int(a[i * 4 + c]) - int(b[i * 4 + c])) > 12) {
                ++differ;
                break;
            }
    EXPECT_LE(differ, n * 3 / 1000) << name << ": " << differ << " of " << n << " pixels differ; actual saved as "
                                    << save_actual();
}
