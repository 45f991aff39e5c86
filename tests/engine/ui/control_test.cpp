/*
 * Checks the layout rules of a single control: anchors and offsets, presets, minimum size, growth,
 * pivot scaling, invalid numbers and clipping. The tests change plain fields, run a frame so the
 * layout picks the change up, then compare rectangles. Tables of cases share one scene, so a case
 * removes its controls before the next one starts, except where the same controls are reused on
 * purpose. Transforms are read without a frame, since they come straight from the current fields.
 */
#include "engine/ui/control.h"

#include <cmath>
#include <functional>
#include <limits>

#include "engine/ui/button.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "ui_fixture.h"

namespace {

class ControlTest : public UiTest {};

TEST_F(ControlTest, AnchorsAndOffsetsFollowTheParentWhenItResizes) {
    struct Case {
        const char* label;
        // Left, top, right, bottom, as fractions of the parent's size; the offsets follow in the
        // same order, in pixels.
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
            // An edge lies at anchor · parent size + offset. For the full rect in a 400-wide
            // parent, left is 0 + 10 = 10 and right is 400 − 10 = 390, a width of 380.
            child->anchor[i] = c.anchor[i];
            child->offset[i] = c.offset[i];
        }
        int resized = 0;
        // Connected before the first frame, so the first layout counts as a resize as well.
        child->resized.connect([&] { resized++; });
        frame();
        EXPECT_EQ(child->rect(), c.at_400x300);
        parent->set_size({800, 600});
        frame();
        EXPECT_EQ(child->rect(), c.at_800x600);
        // One signal for the first layout, and a second just when the size differs between the two
        // parents; a mere move does not count.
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
    // The right edge gives x = 720 − 8 − 100 = 612 and the bottom y = 1280 − 8 − 50 = 1222.
    // Centring gives (720 − 100) / 2 = 310 and ignores the margin, while a wide preset is 720 − 16
    // = 704 across.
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
    // The offsets span 100 to 150, but the minimum needs 50 px more. Growing to the end keeps the
    // left edge at 100, growing to the beginning keeps the right edge at 150 and so starts at 50,
    // and growing both ways takes 25 on either side. The height of 20 already exceeds its minimum
    // of 10.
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
    // Writing the position directly leaves the layout's inputs alone, so the next frame must not
    // put the control back.
    ctl->position.x += 8; // a shake
    frame();
    EXPECT_EQ(ctl->position, Vec2(108, 100));
    // Top and bottom move together, so the control shifts down without resizing. The fresh layout
    // also discards the 8 px: x returns to 100.
    ctl->offset[1] += 10;
    ctl->offset[3] += 10;
    frame();
    EXPECT_EQ(ctl->position, Vec2(100, 110));
}

TEST_F(ControlTest, ScaleTurnsAboutThePivotAndGlobalRectFollows) {
    auto* ctl = root->add<Control>();
    place(ctl, {100, 100, 200, 100});
    frame();
    // The pivot becomes (100, 50), which lies at (200, 150) globally. Half size around it spans
    // 100 × 50 from (150, 125).
    ctl->center_pivot();
    ctl->scale = {0.5, 0.5};
    EXPECT_EQ(ctl->global_rect(), Rect2(150, 125, 100, 50));
    EXPECT_EQ(ctl->to_global({0, 0}), Vec2(150, 125));
}

TEST_F(ControlTest, BadNumbersNeverBecomeNaNOrNegativeSizes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* label;
        // Puts the bad value into a fresh control below the given parent.
        std::function<void(Control* parent)> build;
    };
    const Case cases[] = {
        {"NaN offsets", [&](Control* p) { p->add<Control>()->offset[2] = nan; }},
        {"NaN anchors", [&](Control* p) { p->add<Control>()->anchor[3] = nan; }},
        {"negative custom minimum",
         [](Control* p) {
             p->add<Control>()->custom_minimum_size = {-50, -80};
         }},
        {"NaN set_size",
         [&](Control* p) {
             p->add<Control>()->set_size({nan, -5});
         }},
        {"negative style margins",
         [](Control* p) {
             auto* b = p->add<Button>();
             StyleBox s = StyleBox::flat({0, 0, 0});
             s.set_margin_all(-400);
             b->set_style_override("normal", s);
             // Without text, nothing but the margins of −400 is left to make the minimum size, so
             // nothing hides a negative result.
             b->text.clear();
         }},
        {"infinite stretch ratio",
         [&](Control* p) {
             auto* row = p->add<HBoxContainer>();
             row->set_anchors_preset(LayoutPreset::FullRect);
             // Dividing an infinite ratio by an infinite sum would give NaN, and a NaN ratio would
             // spread through the sum to its siblings.
             for (double ratio : {inf, 1.0, nan}) {
                 auto* c = row->add<Control>();
                 c->size_flags_h = SIZE_EXPAND_FILL;
                 c->stretch_ratio = ratio;
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto* parent = root->add<Control>();
        place(parent, {0, 0, 400, 300});
        c.build(parent);
        frame();
        tree.walk([&](Node* n) {
            auto* ctl = dynamic_cast<Control*>(n);
            // The walk covers the whole tree, so nodes that are not controls, or lie outside this
            // case's parent, are passed over. The return ends just this node's visit.
            if (!ctl || !parent->is_ancestor_of(ctl))
                return;
            EXPECT_TRUE(std::isfinite(ctl->position.x) && std::isfinite(ctl->position.y));
            // The comparison rejects NaN too, since NaN >= 0 is false. Positions may be negative,
            // so they are tested for being finite instead.
            EXPECT_TRUE(ctl->size().x >= 0 && ctl->size().y >= 0) << ctl->size().x << " x " << ctl->size().y;
            Vec2 min = ctl->get_combined_minimum_size();
            EXPECT_TRUE(min.x >= 0 && min.y >= 0);
        });
        clear_scene();
    }
}

TEST_F(ControlTest, ClippingStopsWhenClipTextOrClipContentsIsTurnedOff) {
    struct Case {
        const char* label;
        Control* control;
        // Switches the clipping flag of this case's control, which is a different field from case
        // to case.
        std::function<void(bool)> set;
    };
    auto* label = root->add<Label>("Thành trì");
    auto* button = root->add<Button>("Xây");
    auto* panel = root->add<Control>();
    const Case cases[] = {
        {"label clip_text", label, [&](bool on) { label->clip_text = on; }},
        {"button clip_text", button, [&](bool on) { button->clip_text = on; }},
        {"clip_contents", panel, [&](bool on) { panel->clip_contents = on; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        place(c.control, {0, 0, 120, 40});
        // The flag is a bare field with no setter to react, so the change shows up after a frame.
        c.set(true);
        frame();
        EXPECT_EQ(c.control->clip_rect, Rect2(0, 0, 120, 40));
        c.set(false);
        frame();
        // Turning the flag off must empty the optional; a leftover rectangle would go on cutting
        // the control.
        EXPECT_FALSE(c.control->clip_rect.has_value());
    }
}

} // namespace
