/*
 * Builds medallion buttons and checks their size, drawing, badge and press animation. The drawing
 * tests read back the commands a Canvas recorded instead of comparing pixels, so they depend on
 * the keep-commands default being on. That default is shared static state: the fixture holds it on
 * for the length of a test, while the icon test, which runs without the fixture, switches it by
 * itself.
 */
#include "ui/medallion_button.h"

#include "art/art.h"
#include "engine/render/font.h"
#include "kit_fixture.h"
#include "ui/ui_theme.h"

namespace {

class MedallionTest : public KitTest {
protected:
    MedallionTest() { Canvas::set_keep_commands_default(true); }
    ~MedallionTest() override { Canvas::set_keep_commands_default(false); }
};

TEST(MedallionButton, ItsMinimumSizeDependsOnTheLabel) {
    struct Case {
        const char* label;
        double r;
        Vec2 size;
    };
    // Width is 2.6 times the radius (30 gives 78) and height is twice the radius plus 8 (30 gives
    // 68). A label adds 32 to the height: 2 * 46 + 8 + 32 = 132.
    for (const Case& c : {Case{"", 30, {78, 68}}, Case{"Thánh Điện", 46, {119.6, 132}}, Case{"", 44, {114.4, 96}}}) {
        auto m = MedallionButton::make("sanctum", c.label, {1, 0.78, 0.35}, c.r);
        EXPECT_NEAR(m->get_combined_minimum_size().x, c.size.x, 1e-9) << c.label;
        EXPECT_NEAR(m->get_combined_minimum_size().y, c.size.y, 1e-9) << c.label;
        EXPECT_EQ(m->focus_mode, FocusMode::None);
        EXPECT_TRUE(m->text.empty());
    }
}

TEST_F(MedallionTest, ALongLabelGetsTheWidestRibbonAndIsShortened) {
    const Font* font = Art::bold_font().get();
    ASSERT_NE(font, nullptr);
    MedallionButton* m =
        UITheme::add_to(*root, MedallionButton::make("collection", "Bộ Sưu Tập Của Chỉ Huy Vĩ Đại", {0.6, 0.5, 1}, 40));
    place(m, {0, 0, 120, 130});
    frame();
    const double w = 120;
    // Guards the premise: at size 17 the label must be wider than the 96 px left for it, or
    // nothing would need shortening.
    ASSERT_GT(font->string_width(m->label_text, 17), w - 24);
    const Canvas& c = m->update_canvas();
    const CanvasCommand* band = nullptr;
    // The ribbon is recognised by its six points; if several polygons match, the last one drawn
    // wins.
    for (const CanvasCommand& cmd : c.commands())
        if (cmd.op == DrawOp::Polygon && cmd.points.size() == 6)
            band = &cmd;
    ASSERT_NE(band, nullptr);
    EXPECT_NEAR(band->points[1].x - band->points[0].x, w - 4, 1e-9);
    const CanvasCommand* label = nullptr;
    for (const CanvasCommand& cmd : c.commands())
        if (cmd.op == DrawOp::String)
            label = &cmd;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->width, w - 24);
    EXPECT_TRUE(label->text.ends_with("…")) << label->text;
}

TEST(MedallionButton, TheIconPainterDrawsKnownKindsAndNothingElse) {
    Canvas::set_keep_commands_default(true);
    for (const char* kind : {"sanctum", "challenges", "collection", "heroes", "gift", "shop", "scroll", "gear"}) {
        Canvas c;
        MedallionButton::draw_icon(c, kind, {50, 50}, 30, {1, 0.8, 0.4}, 0);
        EXPECT_GE(c.commands().size(), 3u) << kind;
        EXPECT_TRUE(MedallionButton::has_icon(kind));
    }
    // Near misses such as "menu_gift" and "../gift" show that a kind must match as a whole name.
    for (const char* kind : {"dragon", "", "menu_gift", "../gift"}) {
        Canvas c;
        MedallionButton::draw_icon(c, kind, {50, 50}, 30, {1, 0.8, 0.4}, 0);
        EXPECT_TRUE(c.commands().empty()) << kind;
    }
    // The rest pose: the temple's flame 8 units high, the skull's eyes red, the gear unturned.
    Canvas sanctum;
    MedallionButton::draw_icon(sanctum, "sanctum", {0, 0}, 30, {1, 1, 1}, 0);
    const CanvasCommand& flame = sanctum.commands().back();
    ASSERT_EQ(flame.points.size(), 3u);
    EXPECT_NEAR(flame.points[1].y, -20, 1e-9);
    Canvas skull;
    MedallionButton::draw_icon(skull, "challenges", {0, 0}, 30, {1, 1, 1}, 0);
    EXPECT_EQ(skull.commands().back().color, Color(0.6, 0.1, 0.15));
    Canvas gear;
    MedallionButton::draw_icon(gear, "gear", {0, 0}, 30, {1, 1, 1}, 0);
    // The first outline point lies at radius 26 and angle -0.12, so any rotation at time 0 would
    // move its x away from about 25.81.
    EXPECT_NEAR(gear.commands()[0].points[0].x, 26 * std::cos(-0.12), 1e-9);
    Canvas::set_keep_commands_default(false);
}

TEST_F(MedallionTest, ABadgeShowsWithinTwoFramesWithoutARedrawRequest) {
    MedallionButton* m = UITheme::add_to(*root, MedallionButton::make("shop", "", {1, 0.8, 0.4}, 30));
    place(m, {100, 100, 80, 70});
    frames(3);
    ASSERT_NE(m->overlay(), nullptr);
    // The badge is identified by its exact red on a circle, looked up in the overlay's commands
    // rather than the button's own.
    auto badge_drawn = [&] {
        for (const CanvasCommand& cmd : m->overlay()->update_canvas().commands())
            if (cmd.op == DrawOp::Circle && cmd.color == Color{1, 0.22, 0.18})
                return true;
        return false;
    };
    EXPECT_FALSE(badge_drawn());
    // Only the field changes here; the overlay has to notice it within the next two frames.
    m->badge = true;
    frames(2);
    EXPECT_TRUE(badge_drawn());
}

TEST_F(MedallionTest, PressingBrightensTheFaceAndClicks) {
    MedallionButton* m = UITheme::add_to(*root, MedallionButton::make("heroes", "Anh Hùng", {0.4, 0.8, 1}, 40));
    place(m, {100, 100, 104, 120});
    frame();
    mouse_move({152, 144}, false);
    mouse_down({152, 144});
    // The click is heard on the press itself, before any frame runs and before the release.
    EXPECT_EQ(heard(), std::vector<std::string>{"click"});
    frame(0.05);
    // Half way after 0.05 s; another 0.1 s at that rate would give 1.5, so the exact 1 below shows
    // that the value is capped.
    EXPECT_NEAR(m->press(), 0.5, 1e-9);
    frame(0.1);
    EXPECT_EQ(m->press(), 1);
    mouse_up({152, 144});
    frame(0.2);
    EXPECT_EQ(m->press(), 0);
}

} // namespace
