// The painted menu art: available only with all three pictures packed, its layers laid out by the art's width
// (overhanging and clipped on wide screens), the front-only foreground's fixed bottom, and the drawn layers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/files.h"
#include "engine/core/temp_dir.h"
#include "engine/core/tree.h"
#include "engine/render/canvas.h"
#include "engine/render/visual.h"
#include "engine/ui/gui.h"
#include "ui/menu_art.h"

namespace fs = std::filesystem;

namespace {

// A content folder holding some of the three pictures (their bytes do not matter for the check).
class MenuArtContent : public ::testing::Test {
protected:
    void TearDown() override { Files::set_content_dir(KV_CONTENT_DIR); }
    void pack(std::initializer_list<std::string_view> pictures) {
        fs::create_directories(fs::path(dir.path()) / "assets/ui");
        for (std::string_view rel : pictures)
            std::ofstream(fs::path(dir.path()) / std::string(rel)) << "picture";
        Files::set_content_dir(dir.path());
    }
    TempDir dir;
};

// The first node of that name under a node, depth first.
Visual* find_layer(Node* under, std::string_view name) {
    for (const auto& child : under->children()) {
        if (child->name == name)
            return dynamic_cast<Visual*>(child.get());
        if (Visual* v = find_layer(child.get(), name))
            return v;
    }
    return nullptr;
}

// An art shown in a tree and laid out over a view, its drawings kept as commands.
struct Shown {
    Tree tree;
    MenuArt* art = nullptr;
    explicit Shown(bool front_only, Vec2 view) {
        Canvas::set_keep_commands_default(true);
        tree.set_root(std::make_unique<Node>("menu"));
        auto a = std::make_unique<MenuArt>();
        a->front_only = front_only;
        art = a.get();
        tree.root()->add_child(std::move(a));
        Gui::layout_root(tree.root(), Rect2(Vec2(), view));
    }
    ~Shown() { Canvas::set_keep_commands_default(false); }
    // The commands of a drawn layer of the art, found by name.
    std::vector<CanvasCommand> layer(const char* name) {
        Visual* v = find_layer(art, name);
        if (!v)
            return {};
        v->redraw();
        return v->update_canvas().commands();
    }
};

void expect_rect(const Rect2& got, const Rect2& want) {
    EXPECT_NEAR(got.position.x, want.position.x, 1e-6);
    EXPECT_NEAR(got.position.y, want.position.y, 1e-6);
    EXPECT_NEAR(got.size.x, want.size.x, 1e-6);
    EXPECT_NEAR(got.size.y, want.size.y, 1e-6);
}

} // namespace

TEST_F(MenuArtContent, AvailableOnlyWhenAllThreePicturesArePacked) {
    pack({MenuArt::SKY, MenuArt::CASTLE});
    EXPECT_FALSE(MenuArt::available());
    pack({MenuArt::FORE});
    EXPECT_TRUE(MenuArt::available());
}

TEST(MenuArt, TheGameShipsWithoutThePaintedLayers) {
    Files::set_content_dir(KV_CONTENT_DIR);
    EXPECT_FALSE(MenuArt::available());
}

TEST(MenuArt, FullModeLaysTheLayersOutByTheWidth) {
    Shown s(false, {720, 1280});
    const double sc = 1.14 * 720 / 784;
    expect_rect(s.art->sky_rect(), Rect2((720 - 784 * sc) / 2, -12.8, 784 * sc, 1168 * sc));
    EXPECT_NEAR(s.art->moon_center().x, (720 - 784 * sc) / 2 + 395 * sc, 1e-6);
    EXPECT_NEAR(s.art->moon_center().y, -12.8 + 328 * sc, 1e-6);
    const double cw = 1.06 * 720;
    expect_rect(s.art->castle_rect(), Rect2((720 - cw) / 2, 64, cw, cw * 1168 / 784));
    EXPECT_TRUE(s.art->clip_contents);

    // A wide view: the sky and the castle overhang both sides; the sky ends above the bottom, over the dark fill.
    Shown wide(false, {2000, 900});
    const Rect2 sky = wide.art->sky_rect();
    EXPECT_LT(sky.position.x, 0);
    EXPECT_GT(sky.end().x, 2000);
    EXPECT_LT(wide.art->castle_rect().position.x, 0);
    Shown tall(false, {400, 1600});
    EXPECT_LT(tall.art->sky_rect().end().y, 1600);
    EXPECT_NEAR(tall.art->sky_rect().position.y, -16, 1e-6);
}

TEST(MenuArt, TheFrontOnlyForegroundEndsAt66PercentOfTheHeight) {
    for (Vec2 view : {Vec2(720, 1280), Vec2(1600, 900), Vec2(400, 2000)}) {
        Shown s(true, view);
        EXPECT_EQ(s.art->sky_rect(), Rect2());
        const Rect2 fore = s.art->fore_rect();
        EXPECT_NEAR(fore.end().y, 0.66 * view.y, 1e-6) << view.x;
        EXPECT_NEAR(fore.size.x, 1.04 * view.x, 1e-6);
        EXPECT_NEAR(fore.center().x, view.x / 2, 1e-6);
    }
}

TEST(MenuArt, WispsWaitForTheMoonAndWindowsFlickerEachTheirOwnWay) {
    // Before the first layout (a width of 0) the moon is unknown and no wisp is drawn.
    Shown unlaid(false, {0, 1280});
    EXPECT_EQ(unlaid.art->moon_center(), Vec2());
    ASSERT_TRUE(find_layer(unlaid.art, "MenuArtWisps"));
    EXPECT_TRUE(unlaid.layer("MenuArtWisps").empty());

    Shown s(false, {720, 1280});
    EXPECT_EQ(s.layer("MenuArtWisps").size(), 3u);
    EXPECT_EQ(s.layer("MenuArtWindows").size(), MenuArt::WINDOWS.size());
    // Three streaks on the moon's band, drifting right.
    std::array<Vec2, 3> now = s.art->wisp_centers(10, 720), later = s.art->wisp_centers(11, 720);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(now[k].y, s.art->moon_center().y + 70 * (k - 1) + 8 * std::sin(2 + k), 1e-9);
        EXPECT_NEAR(later[k].x - now[k].x, 8 + 3.5 * k, 1e-9);
    }
    EXPECT_NE(MenuArt::window_flicker(0, 1.0), MenuArt::window_flicker(1, 1.0));
    for (double t : {0.0, 17.3, 69.8})
        EXPECT_TRUE(MenuArt::sky_zoom(t) >= 1 && MenuArt::sky_zoom(t) <= 1.022 && MenuArt::sky_brightness(t) >= 0.96 &&
                    MenuArt::sky_brightness(t) <= 1.02);
}
