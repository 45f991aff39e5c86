// korvelin-shot --resize: a screen drawn at one window size and then resized draws what a screen built at the new
// size draws, texts included (glyphs of the old scale never reappear at the new one).

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/temp_dir.h"
#include "engine/render/image.h"
#include "tools/tool_run.h"

namespace {

// Pixels of a and b that differ by more than 12 of 255 in some channel, within the rectangle.
size_t differing(const Image& a, const Image& b, int x0, int y0, int w, int h) {
    size_t n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint8_t* p = a.data() + (static_cast<size_t>(y) * a.width() + x) * 4;
            const uint8_t* q = b.data() + (static_cast<size_t>(y) * b.width() + x) * 4;
            for (int c = 0; c < 4; ++c)
                if (std::abs(int(p[c]) - int(q[c])) > 12) {
                    ++n;
                    break;
                }
        }
    return n;
}

TEST(ResizeShot, AResizedScreenDrawsAsOneBuiltAtTheNewSize) {
    TempDir dir;
    struct Case {
        const char* scene;
        const char* lang;
        const char* from;
        const char* to;
        int width, height;
    };
    // Smaller, larger and of another shape than the stage, in both languages.
    const Case cases[] = {{"main-menu", "vi", "720x1280", "540x960", 540, 960},
                          {"campaign-select", "en", "540x960", "720x1280", 720, 1280},
                          {"main-menu", "en", "720x1280", "700x600", 700, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.from + " → " + c.to + " " + c.lang);
        const std::string resized = dir.file("resized.png"), fresh = dir.file("fresh.png");
        ASSERT_EQ(ToolRun::run("korvelin-shot", {"--scene", c.scene, "--size", c.from, "--resize", c.to, "--lang",
                                                 c.lang, "--out", resized})
                      .exit_code,
                  0);
        ASSERT_EQ(ToolRun::run("korvelin-shot", {"--scene", c.scene, "--size", c.to, "--lang", c.lang, "--out", fresh})
                      .exit_code,
                  0);
        std::optional<Image> a = Image::load_png(resized), b = Image::load_png(fresh);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->width(), c.width);
        ASSERT_EQ(a->height(), c.height);
        ASSERT_EQ(b->width(), c.width);
        ASSERT_EQ(b->height(), c.height);
        // Compared in bands a tenth of the picture high, so that a line of garbled text cannot hide in the allowance
        // of the whole picture.
        const int band = c.height / 10;
        for (int y = 0; y + band <= c.height; y += band) {
            const size_t n = differing(*a, *b, 0, y, c.width, band);
            EXPECT_LE(n, static_cast<size_t>(c.width) * band / 200) << "band at y " << y;
        }
    }
}

} // namespace
