#include "menu/collection.h"

#include "engine/ui/label.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/live_ops.h"
#include "ui/bar.h"
#include "ui/kit_fixture.h"
#include "ui/ui_theme.h"

namespace {

class CollectionTest : public KitTest {
protected:
    // A card of the decoration tab, with its state line.
    std::unique_ptr<Collection::CosmeticCard> card(const std::string& item, const std::string& kind) {
        auto c = std::make_unique<Collection::CosmeticCard>();
        c->item_id = item;
        c->kind = kind;
        Label* state = c->add<Label>();
        c->state_label = state;
        return c;
    }
    static std::string state(Collection::CosmeticCard& c) { return c.state_label.get()->text; }
    static Color border(Collection::CosmeticCard& c) { return c.get_style("normal").border_color; }
};

TEST_F(CollectionTest, ASummaryIsAHeadingOverAFourteenPixelBar) {
    auto s = Collection::_summary("Đã gặp 3/82 loại quái", 3.0 / 82, Collection::GOLD);
    ASSERT_EQ(s->child_count(), 2u);
    EXPECT_EQ(s->separation(), 6);
    auto* heading = dynamic_cast<Label*>(s->child(0));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->get_font_size(), 22);
    EXPECT_EQ(heading->horizontal_alignment, HAlign::Center);
    auto* bar = dynamic_cast<Bar*>(s->child(1));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->custom_minimum_size.y, 14);
    EXPECT_EQ(bar->color, Collection::GOLD);
}

TEST_F(CollectionTest, ACosmeticCardShowsWhetherItIsOwnedAndInUse) {
    // The default entry of a kind is in use while nothing of that kind is equipped.
    auto plain = card("", "theme");
    Collection::_restyle_cosmetic(*plain);
    EXPECT_EQ(state(*plain), "✓ Đang dùng");
    EXPECT_EQ(border(*plain), Collection::GOLD);
    EXPECT_EQ(plain->get_style("normal").border_width(Side::Left), 3);
    EXPECT_EQ(plain->state_label.get()->get_color("font_color"), UITheme::GOOD);

    const LiveOpsItem* theme = nullptr;
    for (const LiveOpsItem& item : LiveOps::ITEMS)
        if (item.type == "theme" && !theme)
            theme = &item;
    ASSERT_NE(theme, nullptr);
    const std::string id(theme->id);
    auto locked = card(id, "theme");
    Collection::_restyle_cosmetic(*locked);
    EXPECT_EQ(state(*locked), "🔒 Mua ở Cửa Hàng");
    EXPECT_EQ(border(*locked), Color(0.25, 0.22, 0.24));
    EXPECT_EQ(locked->get_style("normal").border_width(Side::Left), 2);

    LiveOps::give_item(id);
    Collection::_restyle_cosmetic(*locked);
    EXPECT_EQ(state(*locked), "Chạm để chọn");
    EXPECT_EQ(border(*locked), Collection::GOLD.with_alpha(0.35));
    EXPECT_EQ(locked->state_label.get()->get_color("font_color"), UITheme::TEXT_DIM);

    LiveOps::equip("theme", id);
    Collection::_restyle_cosmetic(*locked);
    Collection::_restyle_cosmetic(*plain);
    EXPECT_EQ(state(*locked), "✓ Đang dùng (chạm để gỡ)");
    EXPECT_EQ(state(*plain), "Chạm để chọn");
    Loc::set_lang("en");
    Collection::_restyle_cosmetic(*locked);
    EXPECT_EQ(state(*locked), "✓ In use (tap to remove)");
}

} // namespace
