/*
 * Drives a DragScroll over a list of real buttons with simulated mouse input, checking when a
 * press becomes a drag, how the content follows, and how a fling runs on and ends. The time set on
 * the Clock between moves decides the speed at release, and the frames that follow carry the
 * fling. After a test sets the offset or visibility by hand, it runs a frame before sending input.
 */
#include "engine/core/format.h"
#include "ui/drag_scroll.h"

#include "engine/ui/button.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/v_box_container.h"
#include "kit_fixture.h"

namespace {

class DragScrollTest : public KitTest {
protected:
    // A 300 × 400 list of twenty 60-px buttons (800 px of scrolling) at the top-left of the screen.
    void build(bool horizontal = false) {
        scroll = root->add<ScrollContainer>();
        place(scroll, {0, 0, 300, 400});
        BoxContainer* list = nullptr;
        if (horizontal) {
            scroll->vertical_mode = ScrollMode::Disabled;
            list = scroll->add<HBoxContainer>();
        } else {
            scroll->horizontal_mode = ScrollMode::Disabled;
            list = scroll->add<VBoxContainer>();
        }
        // Without gaps the content is exactly 20 × 60 = 1200 px long, which leaves 800 px to
        // scroll in the 400 px height, or 900 px in the 300 px width.
        list->set_separation(0);
        for (int i = 0; i < 20; i++) {
            auto* b = list->add<Button>(fmt("b%d", i));
            b->custom_minimum_size = horizontal ? Vec2(60, 0) : Vec2(0, 60);
            b->pressed.connect([this] { presses++; });
        }
        // The scroller asks through this callback, so a test can block it at any moment after
        // attaching, even in the middle of a drag.
        scroller = DragScroll::attach(
            scroll, [this] { return blocked; }, horizontal);
        frame();
    }
    int offset() const { return scroll->scroll_vertical(); }
    // A drag from `from` in steps of `step` px along y, ms apart.
    void drag(Vec2 from, int steps, double step, int ms) {
        // The button is left down on return, so that the caller can choose the rest before its own
        // mouse_up. Eight steps of −20 from y = 300 leave the pointer at 140.
        mouse_down(from);
        Vec2 at = from;
        for (int i = 0; i < steps; i++) {
            Clock::advance_msec(ms);
            at.y += step;
            mouse_move(at);
        }
    }

    ScrollContainer* scroll = nullptr;
    DragScroll* scroller = nullptr;
    bool blocked = false;
    int presses = 0;
};

TEST_F(DragScrollTest, AMoveBecomesADragAtTwelvePixelsAndTheButtonUnderneathDoesNotFire) {
    build();
    struct Case {
        double moved;
        bool drags;
    };
    for (const Case& c : {Case{11, false}, Case{12, true}}) {
        scroll->set_scroll_vertical(300);
        frame();
        presses = 0;
        const Vec2 at{150, 200};
        mouse_down(at);
        Button* held = dynamic_cast<Button*>(gui.pressed_control());
        ASSERT_NE(held, nullptr);
        int ups = 0;
        const Connection counting = held->button_up.connect([&] { ups++; });
        Clock::advance_msec(10);
        mouse_move(at - Vec2(0, c.moved));
        EXPECT_EQ(scroller->is_dragging(), c.drags) << c.moved;
        EXPECT_EQ(held->is_held(), !c.drags) << c.moved;
        EXPECT_EQ(offset(), 300) << "the content starts to follow from here, without jumping by the dead zone";
        if (c.drags) {
            EXPECT_EQ(ups, 1) << "the press was cancelled";
            Clock::advance_msec(10);
            mouse_move(at - Vec2(0, c.moved + 40));
            // The 12 px that started the drag are not scrolled, so the offset is 300 + 40 = 340
            // and not 352.
            EXPECT_EQ(offset(), 340) << "a finger moving up scrolls down";
        }
        Clock::advance_msec(100);
        // At 11 px no drag has cancelled the press, but the release comes over another button. At
        // offset 300 the press was at 500 in the content, on b8 (480 to 540), and the release is
        // at 449, on b7.
        mouse_up(at - Vec2(0, c.moved + 40));
        EXPECT_EQ(presses, 0) << c.moved;
        // The slot refers to ups, which ends with this pass of the loop while the button lives on,
        // so it must be disconnected here.
        held->button_up.disconnect(counting);
        frames(30);
    }
    // A plain tap still presses.
    tap({150, 200});
    EXPECT_EQ(presses, 1);
}

TEST_F(DragScrollTest, AMoveMoreAcrossThanAlongNeverDrags) {
    build();
    mouse_down({150, 200});
    for (int i = 1; i <= 10; i++) {
        Clock::advance_msec(10);
        // The pointer ends 100 px across and 90 px along. The part along is far beyond 12 px, so
        // it is the direction that prevents the drag.
        mouse_move({150 + 10.0 * i, 200 - 9.0 * i});
    }
    EXPECT_FALSE(scroller->is_dragging());
    EXPECT_EQ(offset(), 0);
}

TEST_F(DragScrollTest, AFlickFlingsButAFingerThatRestedStopsAtOnce) {
    build();
    struct Case {
        int rest_ms;
        bool flings;
    };
    for (const Case& c : {Case{60, true}, Case{70, true}, Case{71, false}, Case{200, false}}) {
        scroll->set_scroll_vertical(200);
        frame();
        // This moves at 20 px per 10 ms, or 2000 px/s. The first step only starts the drag, so the
        // offset goes from 200 to 200 + 7 × 20 = 340, with room left below for a fling.
        drag({150, 300}, 8, -20, 10);
        const int after_drag = offset();
        Clock::advance_msec(c.rest_ms);
        mouse_up({150, 300 - 160});
        EXPECT_EQ(scroller->speed() != 0, c.flings) << c.rest_ms;
        frames(10);
        EXPECT_EQ(offset() > after_drag, c.flings) << c.rest_ms;
        // Long enough for the fling to die out, so the next case starts at rest.
        frames(120);
        EXPECT_EQ(scroller->speed(), 0);
    }
}

TEST_F(DragScrollTest, APressStopsAFlingAndAFlingStopsAtEitherEnd) {
    build();
    scroll->set_scroll_vertical(300);
    frame();
    drag({150, 300}, 6, -30, 10);
    mouse_up({150, 120});
    ASSERT_GT(scroller->speed(), 1000);
    frame();
    mouse_down({150, 200});
    EXPECT_EQ(scroller->speed(), 0);
    // Released where it was pressed, so no new drag can give the list speed again.
    mouse_up({150, 200});
    const int held = offset();
    frames(5);
    EXPECT_EQ(offset(), held);

    // A hard fling toward the end stops there, speed and all.
    drag({150, 380}, 6, -60, 5);
    mouse_up({150, 20});
    // The limit of 200 frames makes a fling that never ends fail the checks below instead of
    // hanging the test.
    for (int i = 0; i < 200 && scroller->speed() != 0; i++)
        frame();
    EXPECT_EQ(offset(), scroll->max_scroll_vertical());
    EXPECT_EQ(scroller->speed(), 0);
    // And back up to the top.
    drag({150, 20}, 6, 60, 5);
    mouse_up({150, 380});
    for (int i = 0; i < 200 && scroller->speed() != 0; i++)
        frame();
    EXPECT_EQ(offset(), 0);
}

TEST_F(DragScrollTest, AFlingSlowerThanTwentyPixelsASecondIsDropped) {
    build();
    scroll->set_scroll_vertical(300);
    frame();
    // 12 px to start, then 1 px every 100 ms: 10 px/s.
    mouse_down({150, 200});
    mouse_move({150, 188});
    for (int i = 1; i <= 30; i++) {
        Clock::advance_msec(100);
        mouse_move({150, 188.0 - i});
    }
    ASSERT_LT(std::abs(scroller->speed()), DragScroll::MIN_FLING);
    // The speed must not be zero yet, or finding it zero after the release would say nothing about
    // the lower limit.
    ASSERT_NE(scroller->speed(), 0);
    mouse_up({150, 158});
    const int at = offset();
    frame();
    EXPECT_EQ(scroller->speed(), 0);
    frames(10);
    EXPECT_EQ(offset(), at);
}

TEST_F(DragScrollTest, WhileBlockedPressesAreIgnoredAndNothingScrolls) {
    build();
    scroll->set_scroll_vertical(300);
    frame();
    drag({150, 300}, 6, -30, 10);
    mouse_up({150, 120});
    // A fling must be running before the block begins, or the still offset below would prove
    // nothing.
    ASSERT_GT(scroller->speed(), 0);
    blocked = true; // a popup opens
    const int at = offset();
    frames(10);
    EXPECT_EQ(offset(), at) << "no fling under a popup";
    EXPECT_EQ(scroller->speed(), 0);
    mouse_down({150, 300});
    EXPECT_FALSE(scroller->is_pressed());
    mouse_move({150, 200});
    EXPECT_FALSE(scroller->is_dragging());
    EXPECT_EQ(offset(), at);
    mouse_up({150, 200});

    // A popup that opens in the middle of a drag stops it there.
    blocked = false;
    drag({150, 300}, 3, -20, 10);
    ASSERT_TRUE(scroller->is_dragging());
    const int mid = offset();
    blocked = true;
    // The drag stopped at y = 240, so this is a further 90 px, which would scroll the list if it
    // were not blocked.
    mouse_move({150, 150});
    EXPECT_EQ(offset(), mid);
    EXPECT_FALSE(scroller->is_dragging());
}

TEST_F(DragScrollTest, PressesOutsideTheAreaOrOnAHiddenAreaAreNotWatched) {
    build();
    // This is level with the list but to the right of its 300 px width.
    mouse_down({500, 200});
    EXPECT_FALSE(scroller->is_pressed());
    mouse_up({500, 200});
    scroll->visible = false;
    frame();
    mouse_down({150, 200});
    EXPECT_FALSE(scroller->is_pressed());
}

TEST_F(DragScrollTest, AHorizontalScrollerFollowsX) {
    build(true);
    mouse_down({250, 200});
    // The first of the five 20 px moves starts the drag, and the other four scroll 4 × 20 = 80 px.
    for (int i = 1; i <= 5; i++) {
        Clock::advance_msec(10);
        mouse_move({250 - 20.0 * i, 200});
    }
    EXPECT_TRUE(scroller->is_dragging());
    EXPECT_EQ(scroll->scroll_horizontal(), 80) << "from where the drag began at 20 px";
    EXPECT_EQ(scroll->scroll_vertical(), 0);
}

} // namespace
