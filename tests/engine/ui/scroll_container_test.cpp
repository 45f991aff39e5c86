/*
 * Drives a vertically scrolling area through layout, offset clamping, wheel, finger drag, grabber
 * drag and hit testing. Most tests call build(), which lays out a column of 60-px buttons, then
 * set an offset or send input events and read the offset back. The scroll range is the content
 * height minus the area's height, and the column's y position is the negated offset. Changes to
 * sizes, visibility or separation need a frame() before positions are read again.
 */
#include "engine/core/format.h"
#include "engine/ui/scroll_container.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/v_box_container.h"
#include "ui_fixture.h"

namespace {

class ScrollContainerTest : public UiTest {
protected:
    // A 300 × 200 area scrolling vertically, holding a column of `rows` 60-px buttons.
    void build(int rows) {
        scroll = root->add<ScrollContainer>();
        place(scroll, {0, 0, 300, 200});
        scroll->horizontal_mode = ScrollMode::Disabled;
        column = scroll->add<VBoxContainer>();
        // No gaps, so n rows are exactly n * 60 px high and the expected offsets can be worked out
        // by hand.
        column->set_separation(0);
        for (int i = 0; i < rows; i++) {
            auto* b = column->add<Button>(fmt("b%d", i));
            b->custom_minimum_size = {0, 60};
            buttons.push_back(b);
        }
        frame();
    }
    // Null until build() or the test itself fills it in; the wrapped-label test does the latter
    // and leaves buttons empty.
    ScrollContainer* scroll = nullptr;
    VBoxContainer* column = nullptr;
    // At offset 0 and without separation, buttons[i] covers y from i * 60 to i * 60 + 60.
    std::vector<Button*> buttons;
};

TEST_F(ScrollContainerTest, AWrappedLabelInAColumnTakesItsHeightFromTheWidthTheAreaGives) {
    scroll = root->add<ScrollContainer>();
    place(scroll, {0, 0, 300, 200});
    scroll->horizontal_mode = ScrollMode::Disabled;
    column = scroll->add<VBoxContainer>();
    column->set_separation(10);
    auto* text = column->add<Label>(
        "Mã quà tặng từ nhà phát triển (sự kiện, đền bù...). Mỗi mã nhập một lần. Chạm vào bất kỳ đâu để đóng.");
    text->autowrap = AutowrapMode::WordSmart;
    text->set_font_size(26);
    auto* footer = column->add<Control>();
    footer->custom_minimum_size = {0, 50};
    frame();

    // Read from the bar rather than written as a number. The bar takes width from the column,
    // which in turn makes the wrapped text taller, so all heights below are taken at 300 - bar.
    const int bar = scroll->v_scroll_bar()->thickness();
    ASSERT_TRUE(scroll->v_scroll_bar()->visible);
    EXPECT_EQ(column->size().x, 300 - bar);
    double expected = text->get_combined_minimum_height_for_width(300 - bar);
    EXPECT_GT(expected, 2 * text->get_font()->line_height(26)) << "the text wraps onto several lines";
    EXPECT_EQ(text->size().y, expected);
    EXPECT_EQ(column->size().y, expected + 10 + 50);
    // Content is the text, 10 px of separation and the 50-px footer, less the 200-px area. The
    // text height may be fractional, hence the floor to a whole offset.
    EXPECT_EQ(scroll->max_scroll_vertical(), static_cast<int>(std::floor(expected + 60 - 200)));

    // Wider: fewer lines, and the content fits without a bar.
    scroll->set_size({900, 400});
    frame();
    EXPECT_FALSE(scroll->v_scroll_bar()->visible);
    EXPECT_LT(text->size().y, expected);
    EXPECT_EQ(column->size(), Vec2(900, 400)) << "content is never smaller than the area";
    EXPECT_EQ(scroll->max_scroll_vertical(), 0);
}

TEST_F(ScrollContainerTest, OffsetsAreWholePixelsClampedToTheContent) {
    build(10); // 600 px of content in a 200-px area
    EXPECT_EQ(scroll->max_scroll_vertical(), 400);
    struct Case {
        int set;
        int expected;
    };
    // Covers a value inside the range 0..400, one beyond its end and one before its start.
    for (const auto& c : {Case{150, 150}, Case{10000, 400}, Case{-20, 0}}) {
        scroll->set_scroll_vertical(c.set);
        frame();
        EXPECT_EQ(scroll->scroll_vertical(), c.expected) << c.set;
        EXPECT_EQ(column->position.y, -c.expected);
    }
    // Content that shrinks takes the offset down with it.
    scroll->set_scroll_vertical(400);
    // Five visible rows remain: 5 * 60 = 300 px, so the largest offset drops from 400 to 300 - 200
    // = 100.
    for (int i = 5; i < 10; i++)
        buttons[static_cast<size_t>(i)]->visible = false;
    frame();
    EXPECT_EQ(scroll->scroll_vertical(), 100);
}

TEST_F(ScrollContainerTest, TheWheelOverAButtonScrollsTheArea) {
    build(10);
    // The offset moves by relative.y times this step: 2 * 48 = 96. The later -10 asks for 96 - 480
    // = -384, which clamps to 0.
    scroll->wheel_step = 48;
    InputEvent wheel = pointer(InputType::Wheel, {100, 100});
    wheel.relative = {0, 2};
    tree.push_input(wheel);
    frame(0);
    EXPECT_EQ(scroll->scroll_vertical(), 96);
    wheel.relative = {0, -10};
    tree.push_input(wheel);
    frame(0);
    EXPECT_EQ(scroll->scroll_vertical(), 0);
}

TEST_F(ScrollContainerTest, ADragPastTheDeadZoneCancelsTheButtonPressAndScrolls) {
    build(10);
    scroll->scroll_deadzone = 12;
    Button* b = buttons[1]; // at y 60..120
    int pressed = 0, up = 0;
    b->pressed.connect([&] { pressed++; });
    b->button_up.connect([&] { up++; });

    send(InputType::PointerDown, {100, 100});
    send(InputType::PointerMotion, {100, 90}); // 10 px: inside the dead zone
    EXPECT_TRUE(b->is_held());
    EXPECT_EQ(scroll->scroll_vertical(), 0);
    send(InputType::PointerMotion, {100, 80}); // 20 px: the drag begins here
    EXPECT_FALSE(b->is_held());
    EXPECT_EQ(up, 1);
    EXPECT_TRUE(scroll->is_dragging());
    // Counted from y 80, where the drag began: 80 - 30 = 50. Counting from the press at y 100
    // would give 70 and make the content jump.
    send(InputType::PointerMotion, {100, 30});
    EXPECT_EQ(scroll->scroll_vertical(), 50) << "the content follows the finger from where the drag began";
    send(InputType::PointerUp, {100, 30});
    EXPECT_EQ(pressed, 0);
    // Still 1: the cancelled press already emitted button_up when the drag took over, and the real
    // release must not emit it again.
    EXPECT_EQ(up, 1);
    EXPECT_FALSE(scroll->is_dragging());
}

TEST_F(ScrollContainerTest, AHugeDeadZoneTurnsDraggingOffSoTheButtonStillFires) {
    build(10);
    scroll->scroll_deadzone = 100000;
    Button* b = buttons[1];
    int pressed = 0;
    b->pressed.connect([&] { pressed++; });
    send(InputType::PointerDown, {100, 100});
    send(InputType::PointerMotion, {100, 70});
    // The pointer travels 30 px up and back but ends at y 105, still on button 1 (60..120), so the
    // release counts as a press.
    send(InputType::PointerMotion, {100, 105});
    send(InputType::PointerUp, {100, 105});
    EXPECT_EQ(scroll->scroll_vertical(), 0);
    EXPECT_EQ(pressed, 1);
}

TEST_F(ScrollContainerTest, DraggingTheGrabberScrollsInProportion) {
    build(10);
    ScrollBar* bar = scroll->v_scroll_bar();
    Rect2 g = bar->grabber_rect();
    // The grabber's share of the 200-px track equals the visible share of the content: 200 / 600
    // of it, about 66.67 px.
    EXPECT_NEAR(g.size.y, 200.0 * 200 / 600, 0.01);
    // grabber_rect() is in the bar's own coordinates, while pointer events use global ones.
    Vec2 at = bar->to_global(g.center());
    send(InputType::PointerDown, at);
    // The grabber has 200 - 66.67 = 133.33 px of free travel, so 66.67 px is half of it and gives
    // half of the 400-px range.
    send(InputType::PointerMotion, at + Vec2(0, 66.67));
    send(InputType::PointerUp, at + Vec2(0, 66.67));
    EXPECT_NEAR(scroll->scroll_vertical(), 200, 1);
}

TEST_F(ScrollContainerTest, ContentOutsideTheAreaTakesNoTaps) {
    build(10);
    // Button 4 covers y 240..300 in the column, so only clipping to the area keeps this point from
    // hitting it.
    EXPECT_EQ(gui.control_at({100, 250}), nullptr) << "button 4 lies below the area's bottom edge";
    EXPECT_EQ(gui.control_at({100, 150}), buttons[2]);
}

TEST_F(ScrollContainerTest, WheelAmountsTooLargeForAnOffsetClampToTheRange) {
    build(10);
    // Far outside what an int can hold, so the amount has to be clamped before it is converted.
    // The alternating signs send the offset from one end to the other: 400, 0, 400.
    for (double amount : {1e300, -1e300, 1e300}) {
        InputEvent wheel = pointer(InputType::Wheel, {100, 100});
        wheel.relative = {0, amount};
        tree.push_input(wheel);
        frame(0);
        EXPECT_EQ(scroll->scroll_vertical(), amount > 0 ? 400 : 0) << amount;
    }
}

TEST_F(ScrollContainerTest, ScrollingThereAndBackWithinAFrameKeepsACentredColumnCentred) {
    build(10);
    // The column keeps its 100-px minimum width and is centred instead of being stretched, which
    // gives it an x position that could be lost.
    column->size_flags_h = SIZE_SHRINK_CENTER;
    for (Button* b : buttons)
        b->custom_minimum_size = {100, 60};
    frame();
    const double centred = column->position.x;
    EXPECT_GT(centred, 0);
    scroll->set_scroll_vertical(50);
    // Read without a frame() in between: setting the offset moves the content itself and must
    // leave x alone.
    EXPECT_EQ(column->position, Vec2(centred, -50)) << "the content follows at once";
    // Back at the offset of the last layout before the next one runs, so the frame sees no net
    // change in offset.
    scroll->set_scroll_vertical(0);
    frame();
    EXPECT_EQ(column->position, Vec2(centred, 0));
}

TEST_F(ScrollContainerTest, APressWhoseButtonWasFreedLeavesNoDragForTheHoveringMouse) {
    build(10);
    column->set_separation(20); // buttons at 0..60, 80..140, …: the gaps are the column's own
    frame();
    send(InputType::PointerDown, {100, 30});
    { auto gone = column->remove_child(buttons[0]); }
    // The removed button is gone once the block above ends, so this release arrives for a press
    // whose target no longer exists. buttons[0] must not be used from here on.
    send(InputType::PointerUp, {100, 30});
    frame();
    // Hovering over the gaps, no button held: the area must not take it for a drag.
    InputEvent hover = pointer(InputType::PointerMotion, {100, 70});
    hover.pressed = false;
    hover.button = 0;
    tree.push_input(hover);
    // A second motion 5 px higher, so a drag left over from the press would have movement to
    // follow. Button 1 has moved up to 0..60, so both points lie in the gap 60..80.
    hover.position = {100, 65};
    tree.push_input(hover);
    frame(0);
    EXPECT_FALSE(scroll->is_dragging());
    EXPECT_EQ(scroll->scroll_vertical(), 0);
}

TEST_F(ScrollContainerTest, AnAreaWhoseBarsWereFreedStillScrolls) {
    build(10);
    scroll->v_scroll_bar()->free_later();
    scroll->h_scroll_bar()->free_later();
    frame();
    frame();
    EXPECT_EQ(scroll->v_scroll_bar(), nullptr);
    InputEvent wheel = pointer(InputType::Wheel, {100, 100});
    wheel.relative = {0, 1};
    tree.push_input(wheel);
    frame(0);
    // wheel_step is left untouched here, so this also pins its default of 48.
    EXPECT_EQ(scroll->scroll_vertical(), 48);
    EXPECT_EQ(column->size().x, 300) << "no bar takes room any more";
}

} // namespace
