#pragma once
// The shop page ("Cửa Hàng"): medals and charms buy cosmetics, consumables and bundles here. Four tabs: the featured
// page (today's shelf, the day's featured tower looks, a bundle and the inventory), the decor page with a sidebar of
// categories (look sets, single tower looks, frames, outfits, core and wall looks, titles, menu themes), the utility
// goods and the bundles. Prices, limits and the purchase are Shop's, ownership and equipment LiveOps' and the
// profile's: the page reads them when it builds a card, charges exactly the price the confirmation showed, and
// rebuilds its tab after every purchase. Equipping only restyles the toggles (and the backdrop, for a theme).
//
// The class is split by concern: shop_screen.cpp (the frame, tabs, sidebar, headings and the grid rule),
// shop_pages.cpp (what each page shows), shop_cards.cpp (the cards, price buttons, previews and equip toggles)
// and shop_popups.cpp (the detail popups, the purchase confirmation and what follows a purchase).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/json.h"
#include "ui/menu_screen.h"

struct BundleRow;
class Button;
class GridContainer;
class HBoxContainer;
class ModalPopup;
class PanelContainer;
class VBoxContainer;

class ShopScreen : public MenuScreen {
public:
    static constexpr Color GOLD{1.0, 0.78, 0.35};
    static constexpr Color DISCOUNTED{1.0, 0.45, 0.3};
    static constexpr Color TAG_RED{0.85, 0.15, 0.2};
    static constexpr Color BUY{0.75, 0.45, 0.12};
    static constexpr int TABS = 4;
    static constexpr int TAB_DECO = 1;

    // A decor category of the sidebar: the item type, its sidebar label and its section title ("" for the tower
    // looks, whose section titles itself).
    struct Category {
        std::string_view cat;
        std::string_view label;
        std::string_view title;
    };
    static const std::array<Category, 8> CATS;
    // The item types that can be taken off again; a look set, a frame or a title is only replaced.
    static const std::array<std::string_view, 5> UNEQUIPPABLE;

    ShopScreen();

    // ---- the frame (shop_screen.cpp) ----
    // Shows tab i; outside a tab press every page is rebuilt from the rules (the way a purchase refreshes).
    void _show(int i);
    // The sidebar of a tab (built once), or null.
    Control* _sidebar_for(int tab);
    void _select_cat(int tab, const std::string& cat);
    // A section column of the page being built, shown only while its category is selected.
    VBoxContainer* _begin_sec(int tab, const std::string& cat);
    // A grid of cards, min(most, 3) columns when every entry is a painted look set, else min(most, 2).
    std::unique_ptr<GridContainer> _grid(const std::vector<Json>& list, int most = 3);
    // A heading row: the title left, the small text right.
    static std::unique_ptr<HBoxContainer> _section(std::string title, std::string right);
    // Only look sets and tower looks can have a painted card; this is whether it is packed.
    static bool _has_skin_art(std::string_view id);
    static std::string _art_key(std::string_view id);
    // The tab and decor category shown, as the program remembers them.
    static int current_tab();
    static std::string current_cat(int tab);

    // ---- the cards (shop_cards.cpp) ----
    std::unique_ptr<Control> _skin_card(const Json& e);
    std::unique_ptr<Control> _card(const Json& e);
    std::unique_ptr<Control> _bundle_card(const Json& e);
    std::unique_ptr<Button> _price_button(const Json& e, double height = 58);
    static std::string _cur_name(const Json& e);
    static std::unique_ptr<Control> _tag(std::string text, const Color& colour);
    static std::unique_ptr<Control> _preview(std::string_view id, double h);
    static std::unique_ptr<Control> _big_preview(std::string_view id);
    // Every defined tower in the set's look over its name, three to a row.
    static std::unique_ptr<Control> _pack_towers(std::string_view set, double cell);
    std::unique_ptr<Button> _equip_button(const std::string& id);
    static void _style_equip(Button& b, const std::string& id);
    void _toggle_equip(const std::string& id);
    static std::vector<std::string> _bundle_lines(const BundleRow& b);
    // What the bundle's contents cost bought one by one, in charms (medals at 5 each; medal-priced items count 0).
    static int64_t _bundle_worth(const BundleRow& b);
    std::unique_ptr<PanelContainer> _inventory_panel();

    // ---- the popups and the purchase (shop_popups.cpp) ----
    void _bundle_detail(const Json& e);
    // "Mua với %d %s", which closes the popup and then opens the purchase confirmation.
    void _buy_option(ModalPopup& p, const Json& e);
    void _confirm_buy(const Json& e);
    void _detail(const Json& e);
    // The confirmation's option: buys at the price it showed, then tells the player and rebuilds the tab.
    void _buy(const Json& e, int64_t shown_price);

    // Parts, for tests and tools.
    HBoxContainer* tabs() const;

protected:
    std::string _title() const override;
    bool _show_charms() const override { return true; }
    void _build() override;

private:
    // ---- the pages (shop_pages.cpp) ----
    void _featured();
    void _deco();
    void _util();
    void _bundles();
    void _tower_looks(VBoxContainer& sec);
    void _fill_looks();
    void _featured_looks();
    void _fill_featured_looks();
    std::unique_ptr<Button> _look_card(const std::string& tower_id, const std::string& look, const Json& entry,
                                       bool full_name, std::function<void()> refresh);
    void _build_page(int i);
    // Restyles the side buttons for the selected category.
    void _style_sidebar(int tab);

    Handle<HBoxContainer> _tabs;
    std::vector<std::pair<Handle<Button>, std::string>> _equip_btns;
    std::map<int, Handle<VBoxContainer>> _bars;
    std::map<int, std::map<std::string, Handle<VBoxContainer>>> _cat_secs;
    Handle<GridContainer> _look_row;
    Handle<VBoxContainer> _look_body;
    Handle<GridContainer> _feat_grid;
};
