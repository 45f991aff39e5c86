/*
 * Checks how box and margin containers derive their minimum size from their children and then
 * share out the space they are given. Children are plain controls built by one helper with a
 * minimum, size flags and a stretch ratio. Minimum sizes can be read at once, while positions and
 * sizes are read after a frame has run the layout.
 */
#include "engine/ui/h_box_container.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/v_box_container.h"
#include "ui_fixture.h"

namespace {

class BoxContainerTest : public UiTest {
protected:
    // Adds a child that fills its slot by default. The ratio is stored in any case but matters
    // just for a child with an expand flag.
    Control* item(Control* parent, Vec2 min, int flags_h = SIZE_FILL, int flags_v = SIZE_FILL, double ratio = 1) {
        auto* c = parent->add<Control>();
        c->custom_minimum_size = min;
        c->size_flags_h = flags_h;
        c->size_flags_v = flags_v;
        c->stretch_ratio = ratio;
        return c;
    }
};

TEST_F(BoxContainerTest, MinimumSizesAddUpThroughNestedContainers) {
    auto* margin = root->add<MarginContainer>();
    margin->set_margins(5, 6, 7, 8);
    auto* col = margin->add<VBoxContainer>();
    col->set_separation(10);
    item(col, {100, 20});
    auto* row = col->add<HBoxContainer>();
    row->set_separation(4);
    item(row, {30, 40});
    item(row, {50, 10});
    // Along the row sizes add up with the gap, 30 + 4 + 50 = 84; across it the tallest child
    // counts, 40.
    EXPECT_EQ(row->get_combined_minimum_size(), Vec2(84, 40));
    // Width is the larger of 100 and 84; height is 20 + 10 + 40 = 70.
    EXPECT_EQ(col->get_combined_minimum_size(), Vec2(100, 70));
    // Margins go left, top, right, bottom: 100 + 5 + 7 = 112 and 70 + 6 + 8 = 84.
    EXPECT_EQ(margin->get_combined_minimum_size(), Vec2(112, 84));
    // A hidden child takes no room and no gap.
    row->visible = false;
    EXPECT_EQ(col->get_combined_minimum_size(), Vec2(100, 20));
}

TEST_F(BoxContainerTest, ExpandingChildrenShareTheSpareSpaceByStretchRatio) {
    struct Case {
        const char* label;
        std::vector<double> mins;
        std::vector<double> ratios; // 0: no expand
        std::vector<double> widths;
    };
    // A 400-wide row with 10-px gaps.
    const Case cases[] = {
        {"one to three", {0, 0}, {1, 3}, {97.5, 292.5}},
        {"fixed and expanding", {100, 0}, {0, 1}, {100, 290}},
        {"a minimum above its share keeps it", {300, 0}, {1, 1}, {300, 90}},
        {"nothing expands", {50, 60}, {0, 0}, {50, 60}},
    };
    // One gap leaves 390 px to share. Ratios 1 and 3 give 97.5 and 292.5. With equal ratios the
    // share would be 195, but a minimum of 300 exceeds it, so that child keeps 300 and the other
    // gets 90.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto* row = root->add<HBoxContainer>();
        row->set_separation(10);
        place(row, {0, 0, 400, 50});
        std::vector<Control*> kids;
        for (size_t i = 0; i < c.mins.size(); i++)
            kids.push_back(
                item(row, {c.mins[i], 10}, c.ratios[i] > 0 ? SIZE_EXPAND_FILL : SIZE_FILL, SIZE_FILL, c.ratios[i]));
        frame();
        // Half a pixel of tolerance lets the container round 97.5 to a whole pixel.
        for (size_t i = 0; i < kids.size(); i++)
            EXPECT_NEAR(kids[i]->size().x, c.widths[i], 0.51) << i;
        // The row goes away at the end of a frame, so another frame runs before the next case.
        row->free_later();
        frame();
    }
}

TEST_F(BoxContainerTest, ShrinkFlagsKeepTheMinimumAndPlaceItInItsSlot) {
    auto* col = root->add<VBoxContainer>();
    place(col, {0, 0, 300, 400});
    col->set_separation(0);
    auto* begin = item(col, {100, 20}, SIZE_SHRINK_BEGIN);
    auto* center = item(col, {100, 20}, SIZE_SHRINK_CENTER);
    auto* end = item(col, {100, 20}, SIZE_SHRINK_END);
    // The column has 400 − 3·20 = 340 left. The child sits at y = 60 + (340 − 20) / 2 = 220 and x
    // = (300 − 50) / 2 = 125.
    auto* tall = item(col, {50, 20}, SIZE_SHRINK_CENTER, SIZE_EXPAND | SIZE_SHRINK_CENTER);
    frame();
    EXPECT_EQ(begin->rect(), Rect2(0, 0, 100, 20));
    EXPECT_EQ(center->rect(), Rect2(100, 20, 100, 20));
    EXPECT_EQ(end->rect(), Rect2(200, 40, 100, 20));
    // Expands to the rest of the column (340 px) but, not filling, sits centred in it at its minimum height.
    EXPECT_EQ(tall->rect(), Rect2(125, 220, 50, 20));
}

TEST_F(BoxContainerTest, AlignmentPlacesTheChildrenWhenNoneExpands) {
    // A 20 px child in a 100 px column leaves 80 spare, so it starts at 0, 40 or 80.
    for (auto [align, y] : {std::pair{BoxAlign::Begin, 0.0}, {BoxAlign::Center, 40.0}, {BoxAlign::End, 80.0}}) {
        auto* col = root->add<VBoxContainer>();
        col->set_separation(0);
        col->alignment = align;
        place(col, {0, 0, 100, 100});
        auto* a = item(col, {10, 20});
        frame();
        EXPECT_EQ(a->position.y, y);
        col->free_later();
        frame();
    }
}

} // namespace
