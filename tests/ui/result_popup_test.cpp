/*
 * Tests the blocks a result popup is assembled from, and then the whole popup. Each block is built
 * by a static function that returns an owned control, so still values are read straight from the
 * returned pointer. Animated blocks go through show() into the tree first, because their counters,
 * flames and segments advance with frames. The last test passes finished blocks and options to
 * create and checks that only the option's button leads out.
 */
#include "ui/result_popup.h"

#include "engine/ui/h_box_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "kit_find.h"
#include "kit_fixture.h"
#include "ui/charm_icon.h"
#include "ui/icon.h"
#include "ui/medal_icon.h"

namespace {

class ResultPopupTest : public KitTest {
protected:
    // Keeps the block's own type for the caller. Root becomes the owner, so the returned pointer
    // is valid only while the block stays in the tree.
    template <class T> T* show(std::unique_ptr<T> c, const Rect2& r = {62, 200, 658, 400}) {
        T* raw = c.get();
        place(raw, r);
        root->add_child(std::move(c));
        return raw;
    }
    // Finds the i-th label named "Value" in the order all_of returns them, or null past the last
    // one. The callers use the result without a check, so a tile that lacks its value label would
    // crash the test.
    static Label* value_of(Node* tiles, size_t i) {
        std::vector<Label*> values;
        for (Label* l : all_of<Label>(tiles))
            if (l->name == "Value")
                values.push_back(l);
        return i < values.size() ? values[i] : nullptr;
    }
};

TEST_F(ResultPopupTest, NightStarsFollowTheCore) {
    struct Case {
        double hp, max;
        int stars;
    };
    // Full or overfull hp gives 3 stars, at least half gives 2, and anything less still gives 1,
    // even at zero. The odd maximum pins the half without rounding: 11/21 is above it and gives 2,
    // 10/21 is below it and gives 1.
    const Case cases[] = {{20, 20, 3}, {25, 20, 3}, {10, 20, 2}, {9, 20, 1}, {11, 21, 2}, {10, 21, 1}, {0, 20, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ResultPopup::night_stars(c.hp, c.max), c.stars) << c.hp << "/" << c.max;
}

TEST_F(ResultPopupTest, TheMedalLineShowsOnlyWhatWasWon) {
    // Zero and negative amounts count as nothing won, and with nothing to show there is no row at
    // all, so callers must expect null.
    EXPECT_EQ(ResultPopup::medal_row(0, 0), nullptr);
    EXPECT_EQ(ResultPopup::medal_row(-3, 0), nullptr);
    auto charms_only = ResultPopup::medal_row(0, 5);
    ASSERT_NE(charms_only, nullptr);
    EXPECT_EQ(charms_only->child_count(), 1u);
    EXPECT_TRUE(all_of<MedalIcon>(charms_only.get()).empty());
    EXPECT_EQ(texts(charms_only.get()), std::vector<std::string>{"+5 Huyết Ngọc"});
    auto both = ResultPopup::medal_row(3, 20);
    EXPECT_EQ(texts(both.get()), (std::vector<std::string>{"+3 Huân Chương", "+20 Huyết Ngọc"}));
}

TEST_F(ResultPopupTest, WholeNumbersCountUpTextsAndZeroShowAtOnce) {
    // The type of the value decides: the numbers 120 and 60 count up from "0", while the text
    // "3/5" is shown as given from the first frame.
    HBoxContainer* tiles = show(ResultPopup::stat_tiles(
        {{"skull", 120, "Quái"}, {"hope", "3/5", "Hy Vọng"}, {"breach", 0, "Lọt"}, {"core", 60, "Lõi"}}));
    frame();
    EXPECT_EQ(value_of(tiles, 0)->text, "0");
    EXPECT_EQ(value_of(tiles, 1)->text, "3/5");
    EXPECT_EQ(value_of(tiles, 2)->text, "0");
    EXPECT_EQ(value_of(tiles, 3)->text, "0");
    // The first tile starts after 0.3 s and counts for 0.7 s; the fourth starts 0.36 s later.
    for (int i = 0; i < 36; i++)
        frame(0.01);
    // At 0.36 s the first tile is 0.06 s into its count, and the fourth does not start until 0.66
    // s.
    EXPECT_NE(value_of(tiles, 0)->text, "0");
    EXPECT_EQ(value_of(tiles, 3)->text, "0");
    // These frames reach 1.06 s: the first tile ended at 1.00 s, the fourth runs on until 1.36 s.
    // The 40 frames after them pass that end too.
    for (int i = 0; i < 70; i++)
        frame(0.01);
    EXPECT_EQ(value_of(tiles, 0)->text, "120");
    EXPECT_NE(value_of(tiles, 3)->text, "60");
    for (int i = 0; i < 40; i++)
        frame(0.01);
    EXPECT_EQ(value_of(tiles, 3)->text, "60");
    // The count slows towards its end: half the time already gives 1 - 0.5³ = 0.875 of the value,
    // and 120 × 0.875 = 105.
    EXPECT_EQ(ResultPopup::counted(120, 0.5), 105);
}

TEST_F(ResultPopupTest, ResourceChipsTakeTheSignsColour) {
    // Gold comes before scrap although it is given after it, and the zero essence gets no chip.
    auto plus = ResultPopup::resource_block("Nhặt", {{"scrap", 5}, {"gold", 120}, {"essence", 0}});
    EXPECT_EQ(texts(plus.get()), (std::vector<std::string>{"Nhặt", "+120", "+5"}));
    auto minus = ResultPopup::resource_block("Bị cướp", {{"gold", 35}, {"essence", 4}}, "-");
    const std::vector<Label*> labels = all_of<Label>(minus.get());
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[1]->text, "-35");
    // Label 0 is the block's title, which does not take the sign's colour, so the loop starts at
    // 1.
    for (size_t i = 1; i < labels.size(); i++)
        EXPECT_TRUE(UITheme::same_colour(labels[i]->get_color("font_color"), UITheme::ACCENT.lightened(0.25)));
    auto none = ResultPopup::resource_block("Bị cướp", {{"gold", 0}}, "-");
    EXPECT_EQ(texts(none.get()), (std::vector<std::string>{"Bị cướp", "Không có"}));
    EXPECT_TRUE(ResultPopup::section_title("nhặt")->uppercase);
}

TEST_F(ResultPopupTest, TheFlameJustLostFlaresAndDies) {
    // With 0 of 3 left, the flame just lost is the one at index 0. It starts fully lit while the
    // two after it are already dim.
    VBoxContainer* row = show(ResultPopup::hope_row(0, 3, true));
    const std::vector<Icon*> flames = all_of<Icon>(row);
    ASSERT_EQ(flames.size(), 3u);
    EXPECT_TRUE(UITheme::same_colour(flames[0]->tint, Color{1, 1, 1, 1}));
    EXPECT_TRUE(UITheme::same_colour(flames[1]->tint, ResultPopup::DIM_FLAME));
    EXPECT_TRUE(UITheme::same_colour(flames[2]->tint, ResultPopup::DIM_FLAME));
    Label* label = label_with(row, "Hy Vọng còn 0/3");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(UITheme::same_colour(label->get_color("font_color"), UITheme::ACCENT.lightened(0.3)));
    // At 0.55 s the flame is caught in its flare, over 1.2 times its size. By 1.55 s it has
    // settled at 0.9 and is as dim as the others.
    for (int i = 0; i < 55; i++)
        frame(0.01);
    EXPECT_GT(flames[0]->scale.x, 1.2);
    for (int i = 0; i < 100; i++)
        frame(0.01);
    EXPECT_NEAR(flames[0]->scale.x, 0.9, 1e-9);
    EXPECT_TRUE(UITheme::same_colour(flames[0]->tint, ResultPopup::DIM_FLAME));
    // Not just lost: the flames past the hope left are dim from the start, and two left read amber.
    auto steady = ResultPopup::hope_row(2, 3, false);
    EXPECT_TRUE(UITheme::same_colour(all_of<Icon>(steady.get())[2]->tint, ResultPopup::DIM_FLAME));
    EXPECT_TRUE(
        UITheme::same_colour(label_with(steady.get(), "Hy Vọng còn 2/3")->get_color("font_color"), UITheme::WARN));
}

TEST_F(ResultPopupTest, TheNightTrackFillsTheNightJustDone) {
    struct Case {
        int done, total;
        std::vector<double> filled;
    };
    const Case cases[] = {{3, 4, {1, 1, 1, 0}}, {4, 4, {1, 1, 1, 1}}, {0, 4, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        VBoxContainer* block = show(ResultPopup::night_track(c.done, c.total, UITheme::GOOD));
        auto* track = all_of<ResultPopup::NightTrack>(block)[0];
        EXPECT_NE(label_with(block, std::to_string(c.done) + "/" + std::to_string(c.total) + " đêm"), nullptr);
        frame();
        // The segment just finished has index done - 1 and must start empty, to be filled by the
        // animation. With no night done that index would be -1.
        if (c.done > 0) {
            EXPECT_EQ(track->filled(c.done - 1), 0) << c.done;
        }
        for (int i = 0; i < 120; i++)
            frame(0.01);
        for (int i = 0; i < c.total; i++)
            EXPECT_NEAR(track->filled(i), c.filled[size_t(i)], 1e-9) << c.done << " segment " << i;
        block->free_later();
        frame();
    }
}

TEST_F(ResultPopupTest, AResultPopupCannotBeDismissed) {
    std::vector<std::unique_ptr<Control>> blocks;
    blocks.push_back(ResultPopup::note("Một dòng"));
    // A null block on purpose: medal_row returns nothing for two zeros, and create has to pass
    // over it.
    blocks.push_back(ResultPopup::medal_row(0, 0));
    blocks.push_back(ResultPopup::quote("Bình minh", UITheme::GOOD));
    int went = 0;
    std::vector<PopupOption> options;
    options.emplace_back("Về thành", UITheme::GOOD, [&went] { went++; });
    auto popup = ResultPopup::create(ResultBanner::DAWN, "BÌNH MINH", "", UITheme::GOOD, 2, std::move(blocks),
                                     std::move(options));
    EXPECT_EQ(popup->close_button(), nullptr);
    EXPECT_FALSE(popup->dismissable);
    ModalPopup* p = show(std::move(popup), {0, 0, 720, 1280});
    // The banner, two blocks (the empty medal line is skipped) and the button.
    EXPECT_EQ(p->column()->child_count(), 4u);
    EXPECT_NE(label_with(p, "“Bình minh”"), nullptr);
    frames(30);
    // A tap near the top edge, away from the button, must not start the closing.
    tap({360, 20});
    frames(2);
    EXPECT_FALSE(p->is_closing());
    tap(centre(button_with(p, "Về thành")));
    EXPECT_EQ(went, 1);
}

} // namespace
