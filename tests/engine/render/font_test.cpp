/*
 * Exercises the packed body face through lookup, measuring, glyph pictures and loading. The glyph
 * and metric tests start from body_font(), which sets the content directory and the fallback faces
 * once before it loads the face. The oversampling scale, the glyph atlas and the log capture
 * belong to the whole program, so a test that changes the scale or the capture puts it back for
 * the tests after it.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/glyph_atlas.h"
#include "render_fixture.h"

TEST(Font, SymbolsComeFromTheFallbackFaces) {
    auto font = body_font();
    ASSERT_NE(font, nullptr);
    for (char32_t cp : {U'ế', U'Ấ', U'—'})
        EXPECT_EQ(font->face_for(cp), font.get());
    for (char32_t cp : {U'⏳', U'🔒', U'「', U'」', U'⚔'}) {
        const Font* face = font->face_for(cp);
        EXPECT_NE(face, font.get()) << static_cast<uint32_t>(cp);
        // Being another face is not enough: the chosen one must hold the glyph and give it a
        // width.
        EXPECT_TRUE(face->has_glyph(cp)) << static_cast<uint32_t>(cp);
        EXPECT_GT(face->advance(cp, 20), 0) << static_cast<uint32_t>(cp);
    }
}

TEST(Font, KerningTightensPairsTheFaceKerns) {
    auto font = body_font();
    ASSERT_NE(font, nullptr);
    EXPECT_LT(font->kerning(U'A', U'V', 32), 0);
    // string_width() has to count the kerning in, so the pair comes out narrower than its two
    // advances.
    EXPECT_LT(font->string_width("AV", 32), font->advance(U'A', 32) + font->advance(U'V', 32));
    EXPECT_EQ(font->kerning(U'o', U'o', 32), 0);
    EXPECT_EQ(font->kerning(U'A', U' ', 32), 0);
}

TEST(Font, MetricsScaleWithSizeAndOutlinesGrowGlyphs) {
    auto font = body_font();
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->ascent(32), font->ascent(16));
    EXPECT_GT(font->descent(16), 0);
    EXPECT_GE(font->line_height(16), font->height(16) - 1);
    EXPECT_NEAR(font->string_width("Vàng", 40), 2 * font->string_width("Vàng", 20), 4);
    // Both references are read after the second call, so making another picture must leave earlier
    // ones valid.
    const Font::GlyphImage& plain = font->glyph_image(U'Ấ', 24, 0);
    const Font::GlyphImage& outlined = font->glyph_image(U'Ấ', 24, 3);
    ASSERT_TRUE(plain.page && outlined.page);
    // An outline of 3 adds 3 pixels on each side: 6 to the width, and the offset moves 3 left and
    // 3 up.
    EXPECT_NEAR(outlined.size.x, plain.size.x + 6, 1.5);
    EXPECT_NEAR(outlined.offset.x, plain.offset.x - 3, 1.5);
    EXPECT_NEAR(outlined.offset.y, plain.offset.y - 3, 1.5);
    // Accented capitals reach above the plain ascent line's middle.
    EXPECT_LT(plain.offset.y, -font->ascent(24) * 0.5);
    // A space has no picture, hence no page to draw from.
    EXPECT_FALSE(font->glyph_image(U' ', 24, 0).page);
}

TEST(Font, GlyphPicturesBelongToTheirSizeAndTheWindowsScale) {
    auto font = body_font();
    ASSERT_NE(font, nullptr);
    Font::set_oversampling(1);
    // A copy, because its size and offset are still needed after the scale change has dropped the
    // pages.
    const Font::GlyphImage at_one = font->glyph_image(U'W', 20, 0);
    ASSERT_TRUE(at_one.page);
    // Twice the scale: size 10 is rasterised at 20 pixels, as size 20 was, and still drawn half as large.
    Font::set_oversampling(2);
    EXPECT_EQ(GlyphAtlas::instance().page_count(), 0u) << "the old scale's pages are dropped";
    const Font::GlyphImage half = font->glyph_image(U'W', 10, 0);
    const Font::GlyphImage same = font->glyph_image(U'W', 20, 0);
    EXPECT_NEAR(half.size.x, at_one.size.x / 2, 1.0);
    EXPECT_NEAR(half.size.y, at_one.size.y / 2, 1.0);
    EXPECT_NEAR(same.size.x, at_one.size.x, 1.0);
    EXPECT_NEAR(same.offset.y, at_one.offset.y, 1.0);
    // Back at the first scale the pictures are made again for it.
    Font::set_oversampling(1);
    const Font::GlyphImage again = font->glyph_image(U'W', 20, 0);
    EXPECT_EQ(again.size, at_one.size);
    EXPECT_EQ(again.offset, at_one.offset);
}

TEST(Font, FacesAreCachedByPathMissesIncluded) {
    use_content_fonts();
    auto a = Font::load_content("assets/fonts/body.otf");
    auto b = Font::load_content("assets/fonts/body.otf");
    EXPECT_EQ(a, b);
    Log::capture(true);
    EXPECT_EQ(Font::load_content("assets/fonts/missing.ttf"), nullptr);
    // The miss itself is cached, so this second call logs nothing.
    EXPECT_EQ(Font::load_content("assets/fonts/missing.ttf"), nullptr);
    EXPECT_EQ(Log::take().size(), 1u); // reported once
    Log::capture(false);
    EXPECT_EQ(Font::load_content("../outside.ttf"), nullptr);
    // A file that is no font.
    Log::capture(true);
    EXPECT_EQ(Font::load(std::string(KV_FIXTURES_DIR) + "/render/not_a_font.ttf"), nullptr);
    Log::capture(false);
}
