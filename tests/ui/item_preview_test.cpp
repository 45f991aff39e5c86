// ItemPreview: the game-wide lookup of painted pictures (folder order, remembered misses, refused keys), drawing a
// found picture into a square, and the drawn previews of every item kind.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/files.h"
#include "engine/core/temp_dir.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "ui/hero_portrait.h"
#include "ui/item_preview.h"
#include "ui_art_fixture.h"

namespace fs = std::filesystem;

namespace {

int side_of(const std::shared_ptr<Texture>& t) {
    return t ? t->width() : 0;
}

} // namespace

using PaintedArtLookup = UiArtTest;

TEST_F(PaintedArtLookup, TheFirstFolderHoldingTheKeyWinsShopThenIconsThenBattle) {
    struct Case {
        const char* key;
        int side;
    } cases[] = {{"both", 2}, {"icon_only", 3}, {"battle_only", 5}, {"missing", 0}, {"banner_shop", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(side_of(ItemPreview::art(c.key)), c.side) << c.key;
    // The interface pictures come from assets/ui only, and the two lookups are independent.
    EXPECT_EQ(side_of(HeroPortrait::_ui_tex("banner_shop")), 8);
    EXPECT_EQ(side_of(HeroPortrait::_ui_tex("both")), 0);
}

TEST_F(PaintedArtLookup, KeysThatAreNotPlainIdsAreMissesWithoutTouchingTheFolders) {
    // "sub/x" and "../x" name real files (assets/shop/sub/x.png, assets/x.png); neither may be reached.
    for (const char* key : {"sub/x", "../x", "..", "x.png", "X", "a\\b", "", " both", "both "}) {
        EXPECT_EQ(ItemPreview::art(key), nullptr) << key;
        EXPECT_EQ(HeroPortrait::_ui_tex(key), nullptr) << key;
        EXPECT_FALSE(TextureCache::is_cached(Files::content_path(std::string("assets/shop/") + key + ".png"))) << key;
    }
    EXPECT_EQ(HeroPortrait::_ui_tex("../shop/both"), nullptr);
}

TEST_F(PaintedArtLookup, AMissIsRememberedAndNeverSearchedAgain) {
    TempDir dir;
    fs::create_directories(dir.file("assets/shop"));
    fs::create_directories(dir.file("assets/ui"));
    use_content(dir.path());
    EXPECT_EQ(ItemPreview::art("late"), nullptr);
    EXPECT_EQ(HeroPortrait::_ui_tex("late"), nullptr);
    for (const char* folder : {"assets/shop/", "assets/icons/", "assets/battle/"})
        EXPECT_TRUE(TextureCache::is_cached(Files::content_path(std::string(folder) + "late.png"))) << folder;
    // The picture arrives afterwards: the packed content never changes during a run, so it stays a miss.
    fs::copy_file(std::string(KV_FIXTURES_DIR) + "/painted_art/assets/shop/both.png", dir.file("assets/shop/late.png"));
    fs::copy_file(std::string(KV_FIXTURES_DIR) + "/painted_art/assets/shop/both.png", dir.file("assets/ui/late.png"));
    EXPECT_EQ(ItemPreview::art("late"), nullptr);
    EXPECT_EQ(HeroPortrait::_ui_tex("late"), nullptr);
}

TEST_F(PaintedArtLookup, DrawArtStretchesIntoTheCentredSquareOfTheSmallerSide) {
    Canvas canvas;
    canvas.keep_commands = true;
    ItemPreview::draw_art(canvas, ItemPreview::art("both"), {20, 40}, 1.15);
    ItemPreview::draw_art(canvas, ItemPreview::art("both"), {100, 60}, 0.5);
    ItemPreview::draw_art(canvas, nullptr, {100, 60});
    auto rects = of(canvas, DrawOp::TextureRect);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_NEAR(rects[0]->rect.size.x, 23, 1e-9);
    EXPECT_NEAR(rects[0]->rect.size.y, 23, 1e-9);
    EXPECT_NEAR(rects[0]->rect.position.x, -1.5, 1e-9);
    EXPECT_NEAR(rects[0]->rect.position.y, 8.5, 1e-9);
    EXPECT_EQ(rects[1]->rect, Rect2(35, 15, 30, 30));
}

using ItemPreviewDrawing = UiArtTest;

TEST_F(ItemPreviewDrawing, TheKindComesFromTheCatalogueOrTheOverride) {
    struct Case {
        const char* item;
        const char* override_kind;
        const char* kind;
        const char* value;
    } cases[] = {{"core_jade", "", "core", "jade"},
                 {"con_double", "", "consumable", "double"},
                 {"", "theme", "theme", ""},
                 {"no_such_item", "theme", "", ""},
                 {"bundle_bloodmoon", "", "", ""}};
    for (const Case& c : cases) {
        auto p = ItemPreview::make(c.item, {220, 120});
        p->kind_override = c.override_kind;
        EXPECT_EQ(p->shown_kind(), c.kind) << c.item;
        EXPECT_EQ(p->shown_value(), c.value) << c.item;
    }
}

TEST_F(ItemPreviewDrawing, WhatEachPreviewDraws) {
    struct Case {
        const char* item;
        const char* override_kind;
        bool draws;
        Color mark;
    } cases[] = {
        {"", "theme", true, {0.95, 0.3, 0.25}},             // the red-moon night scene by default
        {"", "", false, {}},                                // no kind: nothing
        {"no_such_item", "", false, {}},                    // unknown id: nothing
        {"bundle_bloodmoon", "", true, {0.55, 0.08, 0.12}}, // a bundle the colours do not name: crimson
        {"bundle_heroes", "", true, {0.3, 0.25, 0.6}},
        {"core_obsidian", "", true, {1, 0.5, 0.15, 0.7}}, // lava veins at t = 0
        {"wall_ice", "", true, {0.85, 0.95, 1.0, 0.9}},   // icicles
        {"", "kill", true, {0.35, 0.6, 0.3, 1}},          // the victim before it bursts
        {"", "trail", true, {1, 0.95, 0.85}},             // the head, the only part of a plain trail
        {"con_revive", "", true, {0.9, 0.15, 0.25}},
    };
    for (const Case& c : cases) {
        auto p = ItemPreview::make(c.item, {220, 120});
        p->kind_override = c.override_kind;
        const Canvas& canvas = drawn(*p, {220, 120});
        EXPECT_EQ(!canvas.commands().empty(), c.draws) << c.item << "/" << c.override_kind;
        if (c.draws) {
            EXPECT_TRUE(uses(canvas, c.mark)) << c.item << "/" << c.override_kind;
        }
    }
}

TEST_F(ItemPreviewDrawing, TheDoubleCharmWritesTimesTwoAtASizeThatFollowsTheUnit) {
    use_game_content(); // the bold font
    struct Case {
        Vec2 box;
        int px;
    } cases[] = {{{220, 120}, 30}, {{440, 240}, 60}, {{110, 110}, 15}, {{100, 50}, 12}};
    for (const Case& c : cases) {
        auto p = ItemPreview::make("con_double", c.box);
        const Canvas& canvas = drawn(*p, c.box);
        auto texts = of(canvas, DrawOp::String);
        ASSERT_EQ(texts.size(), 1u) << c.box.x;
        EXPECT_EQ(texts[0]->text, "×2");
        EXPECT_EQ(texts[0]->font_size, c.px) << c.box.x;
    }
}

TEST_F(ItemPreviewDrawing, AWideBoxScalesByTheHeightAndASquareByTheWidth) {
    // The plinth of a core spans 68 units at the bottom; it shows the scale directly.
    struct Case {
        Vec2 box;
        double u;
    } cases[] = {{{228, 120}, 1.0}, {{456, 240}, 2.0}, {{110, 110}, 0.5}};
    for (const Case& c : cases) {
        auto p = ItemPreview::make("core_blood", c.box);
        const Canvas& canvas = drawn(*p, c.box);
        auto polys = of(canvas, DrawOp::Polygon);
        ASSERT_FALSE(polys.empty());
        const CanvasCommand& plinth = *polys.front();
        EXPECT_NEAR(plinth.points[1].x - plinth.points[0].x, 68 * c.u, 1e-9) << c.box.x;
        EXPECT_NEAR(plinth.points[0].y, c.box.y / 2 + 40 * c.u, 1e-9) << c.box.x;
    }
}

TEST_F(ItemPreviewDrawing, PaintedItemsShowTheirPictureAndNeverAnimate) {
    // A painted consumable: the picture at 0.92 of the smaller side, centred, and nothing else.
    auto* spin = show(ItemPreview::make("con_spin", {220, 120}), {0, 0, 220, 120});
    auto rects = of(spin->canvas(), DrawOp::TextureRect);
    ASSERT_EQ(spin->canvas().commands().size(), 1u);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(rects[0]->rect.size.x, 0.92 * 120, 1e-9);
    EXPECT_NEAR(rects[0]->rect.center().x, 110, 1e-9);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(spin->time(), 0);
    EXPECT_TRUE(spin->has_painted_art());

    // A painted bundle keeps a steady glow (0.25 + 0.2 × 0.3) behind its picture, 150 units, raised 84 above.
    auto* chest = show(ItemPreview::make("bundle_starter", {220, 120}), {0, 200, 220, 120});
    auto pictures = of(chest->canvas(), DrawOp::TextureRect);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_NEAR(pictures[0]->color.a, 0.31, 1e-9);
    EXPECT_EQ(pictures[1]->rect, Rect2(35, -24, 150, 150));

    // A drawn one animates, redrawing at most 30 times a second.
    auto* core = show(ItemPreview::make("core_jade", {220, 120}), {0, 400, 220, 120});
    for (int i = 0; i < 6; ++i)
        frame();
    EXPECT_GT(core->time(), 0.1);
}
