/*
 * Follows a reward receipt, a Json object, from the cells it is split into to the popup that shows
 * them, and tests the rarity and level-up helpers beside it. Popups are built and searched without
 * being put into a tree, since their texts and grid exist as soon as make returns. The duplicate
 * test gets its receipts from LiveOps, which gathers them between calls to take_receipt, so the
 * order of its calls matters.
 */
#include "ui/reward_popup.h"

#include "engine/ui/grid_container.h"
#include "kit_find.h"
#include "kit_fixture.h"
#include "services/live_ops.h"
#include "ui/item_preview.h"
#include "ui/modal_popup.h"
#include "ui/progress_popup.h"
#include "ui/reward_rarity.h"
#include "ui/ui_theme.h"

namespace {

using RewardPopupTest = KitTest;

// The grid is told from other grids by its name; null means the popup has none.
GridContainer* grid_of(ModalPopup* p) {
    for (GridContainer* g : all_of<GridContainer>(p))
        if (g->name == "RewardGrid")
            return g;
    return nullptr;
}

TEST_F(RewardPopupTest, TheGridHasAColumnPerCellUpToThree) {
    struct Case {
        Json receipt;
        size_t cells;
        int columns;
    };
    // Columns are the cell count held between 1 and 3. Two currencies, xp and one inv entry make 4
    // cells in 3 columns, so the last one wraps. Amounts of zero or less and an inv that is not an
    // object give no cell, yet the grid is still there with one column.
    const Case cases[] = {{{{"medals", 15}}, 1, 1},
                          {{{"medals", 15}, {"charms", 20}, {"xp", 5}, {"inv", {{"con_revive", 2}}}}, 4, 3},
                          {{{"medals", 0}, {"charms", -4}, {"inv", 7}}, 0, 1}};
    for (const Case& c : cases) {
        std::unique_ptr<ModalPopup> p = RewardPopup::make(c.receipt);
        GridContainer* grid = grid_of(p.get());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->child_count(), c.cells) << c.receipt.dump();
        EXPECT_EQ(grid->columns, c.columns) << c.receipt.dump();
    }
    const std::vector<RewardPopup::Cell> one = RewardPopup::cells({{"medals", 15}});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].amount, "×15");
    EXPECT_EQ(one[0].name, "Huân Chương");
}

TEST_F(RewardPopupTest, CellsComeInTheirOrderAndAnUnknownItemIsNamedByItsId) {
    // The keys are out of order on purpose: the cells must come as items, medals, charms, inv, xp,
    // whatever the receipt's order.
    const Json receipt = {
        {"xp", 9}, {"inv", {{"con_spin", 1}}}, {"charms", 3}, {"medals", 2}, {"items", {"no_such_item", "con_revive"}}};
    std::vector<std::string> kinds, names;
    for (const RewardPopup::Cell& c : RewardPopup::cells(receipt)) {
        kinds.push_back(c.kind);
        names.push_back(c.name);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"item", "item", "medals", "charms", "inv", "xp"}));
    EXPECT_EQ(names[0], "no_such_item");
    // An unknown id still gets an icon. The temporary lives to the end of the statement, long
    // enough for the cast.
    EXPECT_NE(dynamic_cast<ItemPreview*>(RewardPopup::item_icon("no_such_item", 76).get()), nullptr);
}

TEST_F(RewardPopupTest, AnEmptyReceiptSaysSoAndIsDismissable) {
    std::unique_ptr<ModalPopup> p = RewardPopup::make(Json::object());
    EXPECT_NE(label_with(p.get(), "Không có quà mới."), nullptr);
    EXPECT_NE(label_with(p.get(), "Nhận quà thành công!"), nullptr);
    EXPECT_TRUE(p->dismissable);
    EXPECT_NE(p->close_button(), nullptr);
    // A null Json is treated like the empty object, and the second argument replaces the default
    // title.
    EXPECT_NE(label_with(RewardPopup::make(Json(), "Rương Tiếp Tế").get(), "Rương Tiếp Tế"), nullptr);
}

TEST_F(RewardPopupTest, ADuplicateLookShowsAsItsConversionAndANote) {
    // The first gift makes the look owned, and taking its receipt empties the record. Without that
    // call the popup below would also show the first gift, not just the duplicate.
    LiveOps::give_item("tskin_blood_cannon");
    LiveOps::take_receipt();
    LiveOps::grant({{"item", "tskin_blood_cannon"}});
    std::unique_ptr<ModalPopup> p = RewardPopup::make(LiveOps::take_receipt());
    const std::vector<std::string> shown = texts(p.get());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "×99"), shown.end());
    Label* note = nullptr;
    for (Label* l : all_of<Label>(p.get()))
        if (l->name == "DupeNote")
            note = l;
    ASSERT_NE(note, nullptr);
    EXPECT_NE(note->text.find(LiveOps::item_name("tskin_blood_cannon")), std::string::npos);
    EXPECT_EQ(grid_of(p.get())->child_count(), 2u);
}

TEST_F(RewardPopupTest, RarityFollowsTheItemOrTheWorth) {
    struct Case {
        Json reward;
        int rarity;
    };
    // An item is rated by its id, currencies by their joint worth: 79 charms are COMMON, but 50
    // charms with 3 medals are RARE, so a medal weighs more than a charm. An empty reward is
    // COMMON.
    const Case cases[] = {{{{"item", "con_revive"}}, RewardRarity::RARE},
                          {{{"charms", 50}, {"medals", 3}}, RewardRarity::RARE},
                          {{{"charms", 79}}, RewardRarity::COMMON},
                          {{{"item", "tskin_blood_cannon"}}, RewardRarity::EPIC},
                          {{{"item", "frame_celestial"}}, RewardRarity::EPIC},
                          {{{"item", "outfit_storm_gold"}}, RewardRarity::EPIC},
                          {{{"item", "skin_blood"}}, RewardRarity::LEGEND},
                          {Json(), RewardRarity::COMMON}};
    for (const Case& c : cases)
        EXPECT_EQ(RewardRarity::of(c.reward), c.rarity) << c.reward.dump();
    // Rarities out of range are held to the nearest end, so the colour table is never read outside
    // its bounds.
    EXPECT_TRUE(UITheme::same_colour(RewardRarity::color(7), RewardRarity::COLORS[RewardRarity::LEGEND]));
    EXPECT_TRUE(UITheme::same_colour(RewardRarity::color(-2), RewardRarity::COLORS[RewardRarity::COMMON]));
}

TEST_F(RewardPopupTest, LevelUpsGiveOnePopupNamingTheHighest) {
    // Levels 12 and 13 share one popup that names 13. The "ach" entry adds none, and an empty
    // level list gives none either.
    std::vector<std::unique_ptr<ModalPopup>> popups = ProgressPopup::make_all({{"levels", {12, 13}}, {"ach", {"a"}}});
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_NE(label_with(popups[0].get(), "Chúc mừng bạn đã lên cấp 13!"), nullptr);
    EXPECT_EQ(popups[0]->close_button(), nullptr);
    EXPECT_NE(label_with(popups[0].get(), "Chạm vào bất kỳ đâu để đóng"), nullptr);
    EXPECT_TRUE(ProgressPopup::make_all({{"ach", {"first_blood"}}}).empty());
    EXPECT_TRUE(ProgressPopup::make_all({{"levels", Json::array()}}).empty());
}

} // namespace
