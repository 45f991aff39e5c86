/*
 * Checks button behaviour through simulated taps and through its size queries. Signals are counted
 * to tell a completed press from a state set in code or a release that began elsewhere. The size
 * tests take the style margins and the measured text as the parts of the minimum size, and show
 * how clipping and wrapping drop the text's width from it.
 */
#include "engine/ui/button.h"

#include "engine/render/font.h"
#include "ui_fixture.h"

namespace {

class ButtonTest : public UiTest {};

TEST_F(ButtonTest, AToggleButtonFlipsOnEachCompletedPress) {
    auto* b = root->add<Button>("Âm thanh");
    place(b, {0, 0, 200, 60});
    b->toggle_mode = true;
    std::vector<bool> states;
    int pressed = 0;
    b->toggled.connect([&](bool on) { states.push_back(on); });
    b->pressed.connect([&] { pressed++; });
    frame();
    tap({50, 30});
    EXPECT_TRUE(b->is_pressed());
    tap({50, 30});
    EXPECT_FALSE(b->is_pressed());
    // Changing the state from code still emits toggled, which adds the third entry to states, but
    // not pressed.
    b->set_pressed(true);
    EXPECT_EQ(states, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(pressed, 2) << "setting the state from code is not a press";
}

TEST_F(ButtonTest, APressThatBeganElsewhereDoesNotFireOnRelease) {
    auto* b = root->add<Button>("Đóng");
    place(b, {0, 0, 200, 60});
    int pressed = 0, up = 0;
    b->pressed.connect([&] { pressed++; });
    b->button_up.connect([&] { up++; });
    frame();
    // The press lands outside the 200 × 60 button, so the release over it has no press to
    // complete.
    send(InputType::PointerDown, {400, 400});
    send(InputType::PointerMotion, {50, 30});
    send(InputType::PointerUp, {50, 30});
    // Both counters can only grow, so a sum of 0 means neither signal fired.
    EXPECT_EQ(pressed + up, 0);
}

TEST_F(ButtonTest, ItsMinimumSizeIsTheStyleMarginsAroundTheText) {
    auto* b = root->add<Button>("Nhận quà");
    StyleBox normal = StyleBox::flat({0.2, 0.2, 0.2});
    normal.set_margin_all(12);
    b->set_style_override("normal", normal);
    b->set_font_size_override("font_size", 26);
    const Font* font = b->get_font();
    ASSERT_NE(font, nullptr);
    Vec2 min = b->get_combined_minimum_size();
    // 24 is the 12 px margin on both sides; the tolerance leaves room for rounding the text width.
    EXPECT_NEAR(min.x, 24 + font->string_width("Nhận quà", 26), 1.0);
    b->clip_text = true;
    // With clipping on, the text no longer claims width and just the margins remain.
    EXPECT_EQ(b->get_combined_minimum_size().x, 24);
    b->custom_minimum_size = {0, 80};
    EXPECT_EQ(b->get_combined_minimum_size().y, 80);
}

} // namespace

namespace {

TEST_F(ButtonTest, AWrappedButtonGrowsTallerInANarrowColumn) {
    auto* b = root->add<Button>("Thành tựu và phần thưởng");
    b->autowrap = AutowrapMode::Word;
    b->set_font_size_override("font_size", 17);
    ASSERT_TRUE(b->has_height_for_width());
    // A wrapping button asks for no text width up front; its height depends on the width it is
    // given, which the next check compares at 90 and 600.
    EXPECT_EQ(b->get_combined_minimum_size().x, b->get_style("normal").minimum_size().x);
    EXPECT_GT(b->get_combined_minimum_height_for_width(90), b->get_combined_minimum_height_for_width(600));
}

} // namespace
