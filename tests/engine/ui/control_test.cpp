#include "engine/ui/control.h"

#include "ui_fixture.h"

namespace {

class ControlTest : public UiTest {};

TEST_F(ControlTest, AnchorsAndOffsetsFollowTheParentWhenItResizes) {
    struct Case {
        const char* label;
        double anchor[4];
        double offset[4];
        Rect2 at_400x300;
        Rect2 at_800x600;
    };
    const Case cases[] = {
        {"top-left fixed", {0, 0, 0, 0}, {10, 20, 110, 70}, {10, 20, 100, 50}, {10, 20, 100, 50}},
        {"full rect with margins", {0, 0, 1, 1}, {10, 10, -10, -10}, {10, 10, 380, 280}, {10, 10, 780, 580}},
        {"bottom-right corner", {1, 1, 1, 1}, {-60, -40, -10, -10}, {340, 260, 50, 30}, {740, 560, 50, 30}},
        {"centred", {0.5, 0.5, 0.5, 0.5}, {-50, -25, 50, 25}, {150, 125, 100, 50}, {350, 275, 100, 50}},
        {"fractions", {0.25, 0, 0.75, 0.5}, {0, 0, 0, 0}, {100, 0, 200, 150}, {200, 0, 400, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto* parent = root->add<Control>();
        place(parent, {0, 0, 400, 300});
        auto* child = parent->add<Control>();
        for (int i = 0; i < 4; i++) {
            child->anchor[i] = c.anchor[i];
            child->offset[i] = c.offset[i];
        }
        int resized = 0;
        child->resized.connect([&] { resized++; });
        frame();
        EXPECT_EQ(child->rect(), c.at_400x300);
        parent->set_size({800, 600});
        frame();
        EXPECT_EQ(child->rect(), c.at_800x600);
        EXPECT_EQ(resized, c.at_400x300.size == c.at_800x600.size ? 1 : 2);
        parent->free_later();
        frame();
    }
}

TEST_F(ControlTest, PresetsPlaceAControlOfItsMinimumSizeInTheView) {
    struct Case {
        LayoutPreset preset;
        Rect2 expected;
    };
    // The view is 720 × 1280; a 100 × 50 control, 8 px from the edges.
    const Case cases[] = {
        {LayoutPreset::TopLeft, {8, 8, 100, 50}},    {LayoutPreset::BottomRight, {612, 1222, 100, 50}},
        {LayoutPreset::Center, {310, 615, 100, 50}}, {LayoutPreset::CenterBottom, {310, 1222, 100, 50}},
        {LayoutPreset::TopWide, {8, 8, 704, 50}},    {LayoutPreset::FullRect, {8, 8, 704, 1264}},
    };
    for (const auto& c : cases) {
        auto* ctl = root->add<Control>();
        ctl->custom_minimum_size = {100, 50};
        ctl->set_anchors_and_offsets_preset(c.preset, 8);
        frame();
        EXPECT_EQ(ctl->rect(), c.expected) << static_cast<int>(c.preset);
        ctl->free_later();
        frame();
    }
}

TEST_F(ControlTest, AMinimumSizeLargerThanTheOffsetsGrowsTheControlTheWayItGrows) {
    struct Case {
        GrowDirection dir;
        double left;
    };
    for (const auto& c :
         {Case{GrowDirection::End, 100}, Case{GrowDirection::Begin, 50}, Case{GrowDirection::Both, 75}}) {
        auto* ctl = root->add<Control>();
        place(ctl, {100, 0, 50, 20});
        ctl->custom_minimum_size = {100, 10};
        ctl->grow_h = c.dir;
        frame();
        EXPECT_EQ(ctl->rect(), Rect2(c.left, 0, 100, 20));
        ctl->free_later();
        frame();
    }
}

TEST_F(ControlTest, AnAnimatedPositionStaysUntilTheLayoutItselfChanges) {
    auto* ctl = root->add<Control>();
    place(ctl, {100, 100, 50, 50});
    frame();
    ctl->position.x += 8; // a shake
    frame();
    EXPECT_EQ(ctl->position, Vec2(108, 100));
    ctl->offset[1] += 10;
    ctl->offset[3] += 10;
    frame();
    EXPECT_EQ(ctl->position, Vec2(100, 110));
}

TEST_F(ControlTest, ScaleTurnsAboutThePivotAndGlobalRectFollows) {
    auto* ctl = root->add<Control>();
    place(ctl, {100, 100, 200, 100});
    frame();
    ctl->center_pivot();
    ctl->scale = {0.5, 0.5};
    EXPECT_EQ(ctl->global_rect(), Rect2(150, 125, 100, 50));
    EXPECT_EQ(ctl->to_global({0, 0}), Vec2(150, 125));
}

} // namespace
