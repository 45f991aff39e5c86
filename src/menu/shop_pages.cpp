// ShopScreen, the pages: the featured page (banner, today's shelf, the featured tower looks, a bundle, the
// inventory), the decor page by category with its tower-look section, the utility goods and the bundles.

#include <algorithm>

#include "data/item_db.h"
#include "data/tower_data.h"
#include "engine/core/format.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/events_screen.h"
#include "menu/profile_commit.h"
#include "menu/shop_screen.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "services/shop.h"
#include "ui/live_banner.h"
#include "ui/look_shop.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color BANNER_ACCENT{1.0, 0.7, 0.3};

// Without an Sfx instance the call does nothing, so callers need no check of their own.
void play(std::string_view sound) {
    if (Sfx* sfx = Sfx::get())
        sfx->play(sound);
}

// Null while there is no GameState. Both uses below test for that and carry on without a
// remembered tower.
MenuMemory* memory() {
    GameState* gs = GameState::get();
    return gs ? &gs->menu : nullptr;
}

// Counts down to the start of the next day number: on day 41 it shows the time left until day 42
// begins. The shelf and the featured looks share this text.
std::string day_countdown() {
    return Loc::tf("Đổi sau %s", EventsScreen::_hms(LiveOps::seconds_until_day(LiveOps::day() + 1)));
}

std::unique_ptr<Label> dim_line(std::string text) {
    std::unique_ptr<Label> l = UITheme::make_label(std::move(text), 18, UITheme::TEXT_DIM, HAlign::Center);
    l->name = "Empty";
    l->autowrap = AutowrapMode::WordSmart;
    return l;
}

} // namespace

// ---- the featured page ----------------------------------------------------------------------------------------

void ShopScreen::_featured() {
    // Sections appear in the order they are added here.
    content->add_child(LiveBanner::make("shop", Loc::t("Cửa Hàng"), "", BANNER_ACCENT));

    content->add_child(_section(Loc::t("Kệ Hôm Nay"), day_countdown()));
    std::unique_ptr<GridContainer> shelf = _grid(Shop::daily_shelf());
    shelf->name = "Shelf";
    content->add_child(std::move(shelf));

    content->add_child(_section(Loc::t("Diện Mạo Nổi Bật"), day_countdown()));
    _featured_looks();

    // Only the first bundle that is not sold out is shown. The heading is added inside the loop,
    // so with every bundle sold out the section disappears together with its title.
    for (const Json& e : Shop::entries("bundle")) {
        if (Shop::sold_out(e))
            continue;
        content->add_child(_section(Loc::t("Gói Nổi Bật"), ""));
        content->add_child(_bundle_card(e));
        break;
    }

    content->add_child(_section(Loc::t("Kho Của Bạn"), ""));
    content->add_child(_inventory_panel());
}

// The grid is created once and remembered in _feat_grid. A later refill changes only its children,
// so the grid keeps its place among the other sections of the page.
void ShopScreen::_featured_looks() {
    auto* grid = content->add<GridContainer>();
    grid->name = "FeaturedLooks";
    grid->columns = 3;
    grid->set_h_separation(10);
    grid->set_v_separation(10);
    _feat_grid = grid;
    _fill_featured_looks();
}

// Also serves as the refresh callback of the cards it creates, so it first clears the old ones and
// then reads the featured list again. It does nothing once the grid is gone.
void ShopScreen::_fill_featured_looks() {
    GridContainer* grid = _feat_grid.get();
    if (!grid)
        return;
    // A refresh can start inside the pressed handler of a card in this grid, so the children are
    // freed later rather than at once. The rising index also relies on them staying in place
    // during the loop. Hiding them keeps old and new cards from showing side by side.
    for (size_t i = 0; i < grid->child_count(); i++) {
        if (auto* v = dynamic_cast<Visual*>(grid->child(i)))
            v->visible = false;
        grid->child(i)->free_later();
    }
    Handle<ShopScreen> self(this);
    for (const Json& e : Shop::tskin_featured()) {
        // The look stands before the colon and the tower after it: "a:b" gives look "a" on tower
        // "b". A value without a colon is skipped.
        const std::string value = LiveOps::item_value(json::get_string(e, "id", ""));
        const size_t colon = value.find(':');
        if (colon == std::string::npos)
            continue;
        std::unique_ptr<Button> card = _look_card(value.substr(colon + 1), value.substr(0, colon), e, true, [self] {
            if (ShopScreen* s = self.get())
                s->_fill_featured_looks();
        });
        // An offset of 20 would read "-20%". The tag has to be attached before the card is moved
        // into the grid, because the move leaves card empty.
        std::unique_ptr<Control> tag = _tag(fmt("-%d%%", Shop::TSKIN_FEATURED_OFF), TAG_RED);
        tag->set_anchors_preset(LayoutPreset::TopLeft);
        tag->offset[0] = tag->offset[1] = 6;
        card->add_child(std::move(tag));
        grid->add_child(std::move(card));
    }
}

// ---- tower looks ----------------------------------------------------------------------------------------------

std::unique_ptr<Button> ShopScreen::_look_card(const std::string& tower_id, const std::string& look, const Json& entry,
                                               bool full_name, std::function<void()> refresh) {
    const std::string item = LookShop::item_of(tower_id, look);
    const Profile* profile = Profile::get();
    // Read when the card is built and captured by the handler below, so the card has to be rebuilt
    // after a change for its next press to toggle the right way.
    const bool on = profile && profile->tower_skin_of(tower_id) == look;
    std::unique_ptr<Button> card = LookShop::look_card(tower_id, look, on, entry, full_name);
    card->name = "Look_" + item;
    Handle<ShopScreen> self(this);
    // Everything is captured by value, since the caller's entry and strings may be gone by the
    // time of a press. The handle covers the page itself having been freed.
    card->pressed.connect(this, [self, tower_id, look, item, entry, on, refresh] {
        ShopScreen* page = self.get();
        if (!page)
            return;
        play("click");
        // Ownership is looked up at the press, not when the card was built. An owned look is
        // toggled: pressing the one being worn stores an empty look, pressing another stores that
        // look. A look not yet owned goes to LookShop::tap with the same refresh callback.
        if (LiveOps::owns(item)) {
            ProfileCommit::run([&] {
                Profile::require().set_tower_skin(tower_id, on ? "" : look);
                return true;
            });
            if (refresh)
                refresh();
            return;
        }
        LookShop::tap(page, item, entry, refresh);
    });
    return card;
}

// Sets up two lasting containers, the tower picker and the list of looks below it, and leaves
// their content to _fill_looks, which runs again after each pick.
void ShopScreen::_tower_looks(VBoxContainer& sec) {
    auto* row = sec.add<GridContainer>();
    row->name = "LookPicker";
    row->columns = 5;
    row->set_h_separation(8);
    row->set_v_separation(8);
    _look_row = row;
    auto* body = sec.add<VBoxContainer>();
    body->name = "LookBody";
    body->set_separation(10);
    _look_body = body;
    _fill_looks();
}

// Rebuilds both the picker and the list, so the highlighted tile and the looks shown cannot
// disagree. The old children are hidden and freed later because the call may come from a button
// among them.
void ShopScreen::_fill_looks() {
    GridContainer* row = _look_row.get();
    VBoxContainer* body = _look_body.get();
    if (!row || !body)
        return;
    for (Node* parent : {static_cast<Node*>(row), static_cast<Node*>(body)})
        for (size_t i = 0; i < parent->child_count(); i++) {
            if (auto* v = dynamic_cast<Visual*>(parent->child(i)))
                v->visible = false;
            parent->child(i)->free_later();
        }
    const MenuMemory* mem = memory();
    // The choice lives in the menu memory rather than on the page, so it outlasts a rebuild. An
    // empty string stands for all towers.
    const std::string chosen = mem ? mem->shop_look_tw : "";
    Handle<ShopScreen> self(this);
    // Makes one press handler per tile, each with its own copy of the tower id. The handler stores
    // the id before refilling, because _fill_looks reads the choice back from the memory.
    auto pick = [self](std::string tower_id) {
        return [self, tower_id] {
            ShopScreen* page = self.get();
            if (!page)
                return;
            play("click");
            if (MenuMemory* m = memory())
                m->shop_look_tw = tower_id;
            page->_fill_looks();
        };
    };

    std::vector<std::string> towers;
    for (std::string_view t : LiveOps::TSKIN_TOWERS) {
        const std::string id = "tower_" + std::string(t);
        // Towers without an entry in ItemDB get no tile, and the list below leaves them out too.
        if (ItemDB::tower(id))
            towers.push_back(id);
    }
    // A remembered tower that is no longer in the list falls back to all towers, which would
    // otherwise leave no tile highlighted and no looks to show.
    const bool known = std::find(towers.begin(), towers.end(), chosen) != towers.end();
    const std::string shown = known ? chosen : "";

    Button* all = UITheme::add_to(*row, LookShop::pick_tile("", shown.empty(), Loc::t("Tất cả")));
    all->name = "Pick_all";
    all->pressed.connect(this, pick(""));
    for (const std::string& id : towers) {
        Button* tile = UITheme::add_to(*row, LookShop::pick_tile(id, id == shown));
        tile->name = "Pick_" + id;
        tile->pressed.connect(this, pick(id));
    }

    std::vector<std::pair<std::string, std::string>> pairs;
    int64_t owned = 0;
    for (const std::string& id : towers) {
        if (!shown.empty() && id != shown)
            continue;
        for (std::string_view look : LiveOps::TSKIN_SKINS) {
            const std::string item = LookShop::item_of(id, look);
            // Looks that cannot be bought are left out of both numbers, even when owned. With
            // three buyable looks of which one is owned, the heading reads 1/3.
            if (!Shop::tskin_buyable(item))
                continue;
            pairs.emplace_back(id, std::string(look));
            owned += LiveOps::owns(item) ? 1 : 0;
        }
    }
    std::string title = Loc::t("Tất cả");
    if (!shown.empty())
        if (const TowerData* data = ItemDB::tower(shown))
            title = data->display_name;
    body->add_child(_section(title, Loc::tf("Đã có %d/%d", owned, static_cast<int64_t>(pairs.size()))));
    if (pairs.empty()) {
        body->add_child(dim_line(Loc::t("Tháp này chưa có diện mạo bán trong Cửa Hàng.")));
        return;
    }
    auto* grid = body->add<GridContainer>();
    grid->name = "Looks";
    grid->columns = 2;
    grid->set_h_separation(10);
    grid->set_v_separation(10);
    for (const auto& [tower_id, look] : pairs) {
        // The cards carry the full name only when all towers are shown together. They get an empty
        // entry here, unlike the featured cards, which pass on the shop entry they were made from.
        grid->add_child(_look_card(tower_id, look, Json::object(), shown.empty(), [self] {
            if (ShopScreen* s = self.get())
                s->_fill_looks();
        }));
    }
}

// ---- the decor page -------------------------------------------------------------------------------------------

void ShopScreen::_deco() {
    // Fetched once and then filtered for each category. Sections follow the order of CATS, and an
    // entry whose type matches no category there does not appear.
    const std::vector<Json> deco = Shop::entries("deco");
    for (const Category& c : CATS) {
        const std::string cat(c.cat);
        VBoxContainer* sec = _begin_sec(TAB_DECO, cat);
        // Tower looks are not taken from the deco entries: _tower_looks fills the section with its
        // own picker, heading and count.
        if (cat == "tskin") {
            _tower_looks(*sec);
            continue;
        }
        std::vector<Json> list;
        int64_t owned = 0;
        for (const Json& e : deco) {
            const std::string id = json::get_string(e, "id", "");
            if (LiveOps::item_type(id) != cat)
                continue;
            owned += LiveOps::owns(id) ? 1 : 0;
            list.push_back(e);
        }
        const std::string title = Loc::t(c.title.empty() ? c.label : c.title);
        sec->add_child(_section(title, Loc::tf("Đã có %d/%d", owned, static_cast<int64_t>(list.size()))));
        // An empty category keeps its section and heading, with a count of 0/0, and gets a line of
        // text in place of the grid.
        if (list.empty())
            sec->add_child(dim_line(Loc::t("Chưa có món nào")));
        else
            sec->add_child(_grid(list, 2));
    }
}

// ---- the utility and bundle pages -----------------------------------------------------------------------------

void ShopScreen::_util() {
    content->add_child(_inventory_panel());
    content->add_child(_grid(Shop::entries("util")));
}

// Sold-out bundles get a card here too, unlike on the featured page, which passes over them.
void ShopScreen::_bundles() {
    for (const Json& e : Shop::entries("bundle"))
        content->add_child(_bundle_card(e));
}
