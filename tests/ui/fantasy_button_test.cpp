/*
 * Checks a button's geometry, text fitting, palettes and states by reading the drawing commands
 * its canvas recorded rather than its pixels. The fixture switches command keeping on before a
 * button exists, and its factory adds the button to the root and runs a frame before handing it
 * back. A test then changes state, usually runs another frame, refreshes the canvas and counts
 * commands by operation and exact colour. The button and its overlay have separate canvases, so
 * what moves on top is looked for in the second one. The tint palette is tested without a scene.
 */
#include "ui/fantasy_button.h"

#include "art/art.h"
#include "engine/render/font.h"
#include "kit_fixture.h"
#include "ui/ui_theme.h"

namespace {

class FantasyButtonTest : public KitTest {
protected:
    // The default is static state shared by all canvases, so the destructor has to turn it off
    // again or it would carry over into later tests.
    FantasyButtonTest() { Canvas::set_keep_commands_default(true); }
    ~FantasyButtonTest() override { Canvas::set_keep_commands_default(false); }

    FantasyButton* make(const std::string& text, Rect2 r, FantasyButton::Kind kind = FantasyButton::Kind::NORMAL) {
        FantasyButton* b = UITheme::add_to(*root, FantasyButton::make(text, r.size.y, kind));
        place(b, r);
        frame();
        return b;
    }
    // Bringing the canvas up to date also settles a pending redraw, so needs_redraw() has to be
    // read before this call, not after it. The reference is to the visual's own canvas and shows
    // later redraws too.
    static const Canvas& drawn(Visual* v) { return v->update_canvas(); }
    static int count(const Canvas& c, DrawOp op) {
        int n = 0;
        for (const CanvasCommand& cmd : c.commands())
            n += cmd.op == op ? 1 : 0;
        return n;
    }
    // Four-point polygons filled in the colour: the side diamonds.
    static int diamonds(const Canvas& c, const Color& colour) {
        int n = 0;
        // Polygons with a colour per corner are skipped, which keeps gradient shapes out of the
        // count.
        for (const CanvasCommand& cmd : c.commands())
            if (cmd.op == DrawOp::Polygon && cmd.points.size() == 4 && cmd.colors.empty() && cmd.color == colour)
                n++;
        return n;
    }
    // Colours come in drawing order, so back() is the text painted last, on top of any earlier
    // string.
    static std::vector<Color> string_colours(const Canvas& c) {
        std::vector<Color> out;
        for (const CanvasCommand& cmd : c.commands())
            if (cmd.op == DrawOp::String)
                out.push_back(cmd.color);
        return out;
    }
};

TEST_F(FantasyButtonTest, TheCornerCutFollowsTheHeightUpToTwenty) {
    struct Case {
        double height;
        bool chamfered;
        double cut;
    };
    // The cut is 0.3 of the height, capped at 20: 50 gives 15, while 66.7 would give 20.01 and
    // stops at 20. Without the chamfer it is 0 at any height.
    for (const Case& c :
         {Case{50, true, 15}, Case{66.7, true, 20}, Case{80, true, 20}, Case{30, true, 9}, Case{80, false, 0}}) {
        FantasyButton* b = make("Xuất kích", {0, 0, 300, c.height});
        b->set_chamfered(c.chamfered);
        EXPECT_NEAR(b->cut(), c.cut, 1e-9) << c.height;
        b->free_later();
        frame();
    }
    // A cut of half a pixel collapses to the plain four-corner rectangle. A real cut gives eight
    // points, starting on the top edge just after the left corner and running clockwise.
    EXPECT_EQ(FantasyButton::octagon(0, 0, 10, 10, 0.5).size(), 4u);
    EXPECT_EQ(FantasyButton::octagon(0, 0, 100, 50, 15),
              (std::vector<Vec2>{{15, 0}, {85, 0}, {100, 15}, {100, 35}, {85, 50}, {15, 50}, {0, 35}, {0, 15}}));
}

TEST_F(FantasyButtonTest, WideButtonsGetSideDiamondsAndLessRoomForTheText) {
    const std::string text = "Nhận phần thưởng";
    const Font* font = Art::bold_font().get();
    ASSERT_NE(font, nullptr);
    // Works out the fitted size independently: the largest whole size from 30 down that fits the
    // room. It stops at 14 even if the text is still too wide.
    auto expected = [&](double room) {
        int px = 30;
        while (px > 14 && font->string_width(text, px) > room)
            px--;
        return px;
    };
    ASSERT_NE(expected(172), expected(89)) << "the sample text must tell the two rooms apart";
    // Widths 200 and 201 sit on either side of the switch to diamonds. The narrow plate keeps 200
    // − 28 = 172 for text, the wide one only 201 − 112 = 89.
    FantasyButton* narrow = make(text, {0, 0, 200, 80});
    FantasyButton* wide = make(text, {0, 100, 201, 80});
    EXPECT_EQ(narrow->text_room(), 172);
    EXPECT_EQ(wide->text_room(), 89);
    EXPECT_EQ(narrow->fitted_font_size(), expected(172));
    EXPECT_EQ(wide->fitted_font_size(), expected(89));
    EXPECT_EQ(diamonds(drawn(narrow), FantasyButton::BRONZE), 0);
    EXPECT_EQ(diamonds(drawn(wide), FantasyButton::BRONZE), 2);
    EXPECT_EQ(diamonds(drawn(wide), FantasyButton::BRONZE_DARK), 2) << "normal buttons have dark diamond centres";

    FantasyButton* tiny = make("Một dòng chữ rất dài không bao giờ vừa nút nhỏ", {0, 200, 120, 60});
    EXPECT_EQ(tiny->fitted_font_size(), FantasyButton::MIN_FONT_SIZE);

    // An icon beside the label takes its room from the label, and a wide plate with one has no diamonds: the icon
    // and the label together stay inside the plate.
    FantasyButton* iconed = make("Hành Trình", {0, 300, 207, 70});
    iconed->set_icon_kind("scroll");
    frame();
    // 207 − 28 − 48.5 leaves 130.5. The plate is wider than 200, yet only the icon's share is
    // taken off, not the room for diamonds.
    EXPECT_DOUBLE_EQ(iconed->text_room(), 207 - 28 - (0.55 * 70 + 10));
    EXPECT_LE(font->string_width("Hành Trình", iconed->fitted_font_size()), iconed->text_room());
    EXPECT_EQ(diamonds(drawn(iconed), FantasyButton::BRONZE), 0);
}

TEST_F(FantasyButtonTest, AnEmptyTextDrawsNoLabelAndNoIconButTheBadgeStillShows) {
    FantasyButton* b = make("", {0, 0, 240, 80});
    b->set_icon_kind("gift");
    b->set_badge(true);
    frame();
    EXPECT_TRUE(string_colours(drawn(b)).empty());
    // Icon and badge are drawn on the overlay, so both are looked for there. The badge is
    // recognised by its exact red.
    ASSERT_NE(b->overlay(), nullptr);
    const Canvas& overlay = drawn(b->overlay());
    EXPECT_EQ(count(overlay, DrawOp::TextureRect), 0) << "no icon glow";
    int badge = 0;
    for (const CanvasCommand& cmd : overlay.commands())
        badge += cmd.op == DrawOp::Circle && cmd.color == Color{1, 0.22, 0.18} ? 1 : 0;
    EXPECT_EQ(badge, 1);
}

TEST_F(FantasyButtonTest, TheOverlayRedrawsOnlyWhileSomethingInItMoves) {
    FantasyButton* b = make("Quà", {0, 0, 240, 80});
    b->set_badge(true);
    Control* o = b->overlay();
    ASSERT_NE(o, nullptr);
    // Each frame records what asked for it, as the renderer does; true when the overlay asked.
    auto step = [&] {
        frame();
        drawn(b);
        // Read between the two draws: drawing the overlay first would clear the request and the
        // answer would be lost.
        const bool asked = o->needs_redraw();
        drawn(o);
        return asked;
    };
    int redraws = 0;
    for (int i = 0; i < 6; i++)
        redraws += step() ? 1 : 0;
    EXPECT_GE(redraws, 2) << "the badge pulses";
    b->set_badge(false);
    // This step absorbs the one redraw that removing the badge may need; the six after it must
    // stay quiet.
    step();
    for (int i = 0; i < 6; i++)
        EXPECT_FALSE(step()) << "an overlay with nothing that moves keeps its drawing";
}

TEST_F(FantasyButtonTest, ADisabledButtonIsGreyWithoutGlowAndNeverClicks) {
    FantasyButton* b = make("Khoá", {0, 0, 240, 80}, FantasyButton::Kind::PRIMARY);
    EXPECT_EQ(count(drawn(b), DrawOp::TextureRect), 1) << "a primary button glows";
    EXPECT_EQ(string_colours(drawn(b)).back(), FantasyButton::PARCHMENT);
    b->disabled = true;
    // The flag is a plain field, so a frame runs before the canvas is read again.
    frame();
    EXPECT_EQ(count(drawn(b), DrawOp::TextureRect), 0);
    EXPECT_EQ(string_colours(drawn(b)).back(), Color(0.55, 0.5, 0.45));
    EXPECT_EQ(diamonds(drawn(b), {0.35, 0.3, 0.27}), 2) << "grey border and diamonds";
    // An enabled button is already heard on the press, so the empty list covers both the press and
    // the release.
    mouse_down(centre(b));
    mouse_up(centre(b));
    EXPECT_TRUE(heard().empty());
}

TEST_F(FantasyButtonTest, AToggledNormalButtonTakesThePrimaryLookButKeepsDarkDiamonds) {
    FantasyButton* b = make("Bản Đồ", {0, 0, 240, 80});
    EXPECT_EQ(count(drawn(b), DrawOp::TextureRect), 0) << "a normal button has no glow";
    b->toggle_mode = true;
    b->set_pressed_no_signal(true);
    frame();
    const auto primary = FantasyButton::palette(FantasyButton::Kind::PRIMARY, {});
    EXPECT_EQ(b->current_palette().top, primary.top);
    EXPECT_EQ(count(drawn(b), DrawOp::TextureRect), 1);
    // Only the palette and glow follow the toggle; the diamond centres still go by the button's
    // own kind, NORMAL.
    EXPECT_EQ(diamonds(drawn(b), FantasyButton::BRONZE_DARK), 2);
    // Its face: the primary top lightened as pressed.
    const CanvasCommand* face = nullptr;
    // The face is the first polygon with eight corner colours, one per octagon point. Its first
    // colour belongs to the top edge, so it is compared with the top of the gradient.
    for (const CanvasCommand& cmd : drawn(b).commands())
        if (cmd.op == DrawOp::Polygon && cmd.colors.size() == 8 && !face)
            face = &cmd;
    ASSERT_NE(face, nullptr);
    const Color top = primary.top.lightened(0.12);
    EXPECT_NEAR(face->colors[0].r, top.r, 1e-9);
    EXPECT_NEAR(face->colors[0].g, top.g, 1e-9);
}

TEST_F(FantasyButtonTest, ChangingTheKindRedrawsAtOnceWithTheNewPalette) {
    FantasyButton* b = make("Nâng cấp", {0, 0, 240, 80});
    drawn(b);
    ASSERT_FALSE(b->needs_redraw());
    // No frame runs from here on: the setter itself must ask for the redraw and the palette must
    // already be the new one.
    b->set_kind(FantasyButton::Kind::EMBER);
    EXPECT_TRUE(b->needs_redraw());
    EXPECT_EQ(b->current_palette().glow, Color(1.0, 0.68, 0.28));
    EXPECT_EQ(count(drawn(b), DrawOp::TextureRect), 1);
}

TEST(FantasyButton, TheTintPaletteTakesTheTintsHue) {
    const auto p = FantasyButton::palette(FantasyButton::Kind::TINT, {0.6, 0.35, 1.0});
    // The glow is the tint scaled until its largest channel is 1, then moved 0.4 of the way to
    // white: 0.6 becomes 0.6 + 0.4 × 0.4 = 0.76. The grey tint below scales to pure white first,
    // hence its glow of 1.
    const Color expect[] = {{0.2788, 0.206275, 0.3136}, {0.089, 0.063650, 0.0976}, {0.76, 0.61, 1.0}};
    const Color got[] = {p.top, p.bottom, p.glow};
    for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(got[i].r, expect[i].r, 1e-4) << i;
        EXPECT_NEAR(got[i].g, expect[i].g, 1e-4) << i;
        EXPECT_NEAR(got[i].b, expect[i].b, 1e-4) << i;
    }
    const auto grey = FantasyButton::palette(FantasyButton::Kind::TINT, {0.5, 0.5, 0.5});
    EXPECT_NEAR(grey.glow.r, 1, 1e-9) << "the default grey tint gives a white T";
}

TEST_F(FantasyButtonTest, HoverFadesInAtSixPerSecondAndClicksGoOnTheWayDown) {
    FantasyButton* b = make("Xuất kích", {100, 100, 240, 80});
    mouse_move(centre(b), false);
    // A twelfth of a second at six per second is 0.5. The longer frames below overshoot, so the
    // exact 1 and 0 show that the value is clamped at both ends.
    frame(1.0 / 12);
    EXPECT_NEAR(b->hover(), 0.5, 1e-9);
    frame(0.5);
    EXPECT_EQ(b->hover(), 1);
    mouse_down(centre(b));
    EXPECT_EQ(heard(), std::vector<std::string>{"click"});
    mouse_up(centre(b));
    mouse_move({600, 900}, false);
    frame(1.0);
    EXPECT_EQ(b->hover(), 0);
}

} // namespace
