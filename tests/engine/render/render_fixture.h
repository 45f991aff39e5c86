#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/render/font.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_device.h"
#include "engine/render/image.h"
#include "support/gpu.h"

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

// While it lives no GL context is current, so the program is headless as it would be with no GPU at all: the tests
// of the headless paths see the same thing whether or not an earlier test made the shared context.
class WithoutGl {
public:
    WithoutGl() : _had(GlDevice::current() != nullptr) { GlContext::release_current(); }
    ~WithoutGl() {
        if (_had)
            shared_gl()->make_current();
    }
    WithoutGl(const WithoutGl&) = delete;
    WithoutGl& operator=(const WithoutGl&) = delete;

private:
    bool _had;
};

// The review picture of a golden comparison: the golden, the new picture and, on the right, the golden in grey with
// every differing pixel in magenta.
inline Image golden_diff_picture(const Image& expected, const Image& actual, const std::vector<bool>& differs) {
    const int w = expected.width(), h = expected.height();
    Image out(3 * w, h);
    out.blit(expected, 0, 0);
    out.blit(actual, w, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = expected.pixel(x, y);
            double grey = 0.15 + 0.3 * (c.r + c.g + c.b) / 3;
            out.set_pixel(2 * w + x, y,
                          differs[static_cast<size_t>(y) * w + x] ? Color{1, 0, 1, 1} : Color{grey, grey, grey, 1});
        }
    return out;
}

// Compares a rendering with tests/fixtures/golden/<name>.png: a pixel differs when a channel is off by more than
// 12 of 255; at most 0.3% of the pixels may differ. On a mismatch the new picture and a review picture (golden, new,
// differences) are left in <build>/golden_actual/ as <name>.png and <name>_diff.png.
// KV_UPDATE_GOLDEN=1 writes the new picture over the golden instead, and where it changed leaves the review picture
// in <build>/golden_actual/ too: look at every one before committing the new goldens (see the README).
inline void expect_golden(const Image& actual, const std::string& name) {
    namespace fs = std::filesystem;
    const std::string golden = std::string(KV_FIXTURES_DIR) + "/golden/" + name + ".png";
    const std::string review_dir = std::string(KV_BINARY_DIR) + "/golden_actual";
    Image straight = actual;
    straight.unpremultiply();
    std::optional<Image> expected = Image::load_png(golden);
    const bool update = std::getenv("KV_UPDATE_GOLDEN") != nullptr;
    auto save = [&](const Image& picture, const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_EQ(picture.save_png(path), "") << path;
        return path;
    };
    if (!expected || expected->width() != actual.width() || expected->height() != actual.height()) {
        if (update) {
            save(straight, golden);
            return;
        }
        ASSERT_TRUE(expected) << "missing golden " << golden << "; actual saved as "
                              << save(straight, review_dir + "/" + name + ".png");
        ASSERT_EQ(expected->width(), actual.width()) << save(straight, review_dir + "/" + name + ".png");
        ASSERT_EQ(expected->height(), actual.height()) << save(straight, review_dir + "/" + name + ".png");
    }
    const size_t n = static_cast<size_t>(actual.width()) * actual.height();
    std::vector<bool> differs(n, false);
    size_t differ = 0;
    const uint8_t* a = straight.data();
    const uint8_t* b = expected->data();
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c)
            if (std::abs(int(a[i * 4 + c]) - int(b[i * 4 + c])) > 12) {
                differs[i] = true;
                ++differ;
                break;
            }
    const std::string review = review_dir + "/" + name + "_diff.png";
    if (update) {
        if (differ > 0) {
            save(golden_diff_picture(*expected, straight, differs), review);
            save(straight, golden);
            std::printf("golden %s rewritten: %zu of %zu pixels changed; review %s\n", name.c_str(), differ, n,
                        review.c_str());
        }
        return;
    }
    if (differ > n * 3 / 1000) {
        save(golden_diff_picture(*expected, straight, differs), review);
        ADD_FAILURE() << name << ": " << differ << " of " << n << " pixels differ; actual saved as "
                      << save(straight, review_dir + "/" + name + ".png") << ", differences in " << review;
    }
}
