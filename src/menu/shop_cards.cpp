// ShopScreen, the cards: the painted-look card, the standard card and the bundle card with their price buttons,
// struck prices and tags, the pictures of every kind of good, the equip toggles and the inventory panel.

#include <algorithm>
#include <cmath>
#include <optional>

#include "art/art.h"
#include "art/sprites.h"
#include "data/item_db.h"
#include "data/tower_data.h"
#include "engine/core/calendar.h"
#include "engine/core/format.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/events_screen.h"
#include "menu/profile_commit.h"
#include "menu/shop_screen.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "services/services.h"
#include "services/sfx.h"
#include "services/shop.h"
#include "ui/backdrop.h"
#include "ui/charm_icon.h"
#include "ui/fantasy_button.h"
#include "ui/hero_portrait.h"
#include "ui/item_preview.h"
#include "ui/look_shop.h"
#include "ui/medal_icon.h"
#include "ui/skin_preview.h"
#include "ui/tier_preview.h"
#include "ui/toast.h"
#include "ui/tower_icon.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color PICTURE_FILL{0.05, 0.04, 0.06};
constexpr Color PRICE_COLOUR{1.0, 0.86, 0.45};
constexpr Color LEFT_LINE{1.0, 0.85, 0.5};
constexpr Color VIEW_TAG{0.25, 0.2, 0.3};
constexpr Color EQUIPPED_TINT{0.75, 1.0, 0.8};
constexpr Color BUNDLE_LINE{0.95, 0.9, 0.8};
constexpr Color WORTH_LINE{1.0, 0.85, 0.5};
constexpr Color ENDS_LINE{1.0, 0.6, 0.6};
constexpr Color TOWER_NAME{1.0, 0.88, 0.65};
constexpr Color INVENTORY{0.6, 0.5, 0.9};
constexpr Color SAKURA{1.0, 0.5, 0.7};
constexpr Color HEROES{0.55, 0.45, 1.0};
// What one medal counts for, in charms, when _bundle_worth adds up a bundle. It is cast to a whole
// number there, so a fraction would be lost.
constexpr double MEDAL_WORTH = 5;

void play(std::string_view sound) {
    if (Sfx* sfx = Sfx::get())
        sfx->play(sound);
}

// An entry without an id gives an empty string, not an error.
std::string id_of(const Json& e) {
    return json::get_string(e, "id", "");
}

// The shown name without the look sets' leading "Skin ".
std::string plain_name(const Json& e) {
    std::string n = Shop::name_of(e);
    return n.starts_with("Skin ") ? n.substr(5) : n;
}

// The colour of a card's state: owned, discounted, or plain.
Color state_colour(bool owned, int64_t off) {
    // Ownership is asked first, so an owned item with a discount still gets the owned colour.
    return owned ? UITheme::GOOD : (off > 0 ? ShopScreen::DISCOUNTED : ShopScreen::GOLD);
}

// A button without a look of its own, over a picture.
std::unique_ptr<Button> clear_button(double height) {
    auto b = std::make_unique<Button>();
    b->focus_mode = FocusMode::None;
    b->custom_minimum_size = {0, height};
    StyleBox none = StyleBox::flat({0, 0, 0, 0});
    none.draw_center = false;
    // Every state gets the same empty box; a state left out would fall back to another look and
    // cover the picture on hover or press.
    for (const char* look : {"normal", "hover", "pressed", "focus", "disabled"})
        b->set_style_override(look, none);
    return b;
}

// Takes ownership of the control and returns it inside a centring container. Both ignore the
// mouse, so that a press on the picture reaches the button underneath.
std::unique_ptr<Control> centred(std::unique_ptr<Control> c) {
    auto centre = std::make_unique<CenterContainer>();
    centre->mouse_filter = MouseFilter::Ignore;
    c->mouse_filter = MouseFilter::Ignore;
    centre->add_child(std::move(c));
    return centre;
}

// The state heading of a card that cannot be bought now.
std::unique_ptr<Label> state_heading(std::string text, const Color& colour) {
    std::unique_ptr<Label> l = UITheme::make_heading(std::move(text), 18, colour, HAlign::Center);
    // The name is the same whatever the text says, so a card's unavailable state can be found
    // without knowing the language.
    l->name = "SoldOut";
    l->autowrap = AutowrapMode::WordSmart;
    return l;
}

// A gradient from transparent to black over the lower part of a picture.
class FootFade : public Control {
public:
    FootFade() { mouse_filter = MouseFilter::Ignore; }
    void draw(Canvas& canvas) override {
        const Vec2 s = size();
        const Color clear{0, 0, 0, 0};
        const Color dark{0, 0, 0, 0.85};
        // Colours pair with corners by position: the two top corners are clear and the two bottom
        // ones dark, which makes the gradient run downwards.
        canvas.draw_polygon({{0, 0}, {s.x, 0}, s, {0, s.y}}, {clear, clear, dark, dark});
    }
};

} // namespace

// ---- small parts ----------------------------------------------------------------------------------------------

std::string ShopScreen::_cur_name(const Json& e) {
    // Anything other than "charms", a missing currency included, counts as medals. _price_button
    // picks its icon by the same rule, so the two have to change together.
    return json::get_string(e, "cur", "") == "charms" ? Loc::t("Huyết Ngọc") : Loc::t("Huân Chương");
}

// Builds the small label laid over a picture. It has no position of its own; the caller sets the
// anchors before adding it.
std::unique_ptr<Control> ShopScreen::_tag(std::string text, const Color& colour) {
    auto tag = std::make_unique<PanelContainer>();
    tag->name = "Tag";
    tag->mouse_filter = MouseFilter::Ignore;
    StyleBox s = UITheme::box(colour, colour.lightened(0.3), 2, 8, 0);
    // The margins are set side by side after box() so that the tag is wider than its text by 8 on
    // the left and right but only by 2 above and below.
    s.set_margin(Side::Left, 8);
    s.set_margin(Side::Right, 8);
    s.set_margin(Side::Top, 2);
    s.set_margin(Side::Bottom, 2);
    tag->set_style_override("panel", s);
    Label* l = UITheme::add_to(*tag, UITheme::make_heading(std::move(text), 16, UITheme::WHITE, HAlign::Center));
    l->name = "TagText";
    return tag;
}

// An entry the player cannot afford changes the button's kind and the price's colour but does not
// disable it, so the press still reaches _confirm_buy.
std::unique_ptr<Button> ShopScreen::_price_button(const Json& e, double height) {
    const bool can = Shop::can_afford(e);
    const int64_t price = Shop::price_of(e);
    const int64_t off = json::get_int(e, "off", 0);
    const int64_t base = json::get_int(e, "base", 0);
    auto b = FantasyButton::make("", height, can ? FantasyButton::Kind::EMBER : FantasyButton::Kind::NORMAL);
    b->name = "Buy_" + Shop::key(e);
    b->set_chamfered(false);
    auto* centre = b->add<CenterContainer>();
    centre->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    centre->mouse_filter = MouseFilter::Ignore;
    auto* row = centre->add<HBoxContainer>();
    row->set_separation(6);
    row->mouse_filter = MouseFilter::Ignore;
    // The struck price comes from one of two places. A discounted entry strikes its base: base 500
    // with a price of 400 shows 500 struck before 400. An entry without a base that earns a skin
    // pack credit strikes its listed price instead.
    int64_t struck = 0;
    if (off > 0 && base > 0)
        struck = base;
    else if (Shop::skin_pack_credit(e) > 0 && base <= 0)
        struck = json::get_int(e, "price", 0);
    // Equal figures are not shown twice, as when a discount leaves the price at its base.
    if (struck > 0 && struck != price) {
        std::unique_ptr<Label> s = LookShop::struck_price(struck, 16);
        s->size_flags_v = SIZE_SHRINK_CENTER;
        row->add_child(std::move(s));
    }
    Label* n = UITheme::add_to(*row, UITheme::make_heading(price <= 0 ? Loc::t("Miễn phí") : std::to_string(price), 22,
                                                           can ? PRICE_COLOUR : UITheme::TEXT_DIM, HAlign::Left));
    n->name = "Price";
    n->set_font(Art::bold_font());
    n->size_flags_v = SIZE_SHRINK_CENTER;
    // A price of zero or less reads as free and takes no currency icon.
    if (price > 0) {
        std::unique_ptr<Control> icon;
        if (json::get_string(e, "cur", "") == "charms")
            icon = CharmIcon::make(26);
        else
            icon = MedalIcon::make(28);
        icon->size_flags_v = SIZE_SHRINK_CENTER;
        icon->mouse_filter = MouseFilter::Ignore;
        row->add_child(std::move(icon));
    }
    Handle<ShopScreen> self(this);
    // The handler keeps its own copy of the entry, since e is only a reference that may be gone by
    // the time of the press. The handle gives null once the page no longer exists, and the press
    // then does nothing.
    b->pressed.connect(this, [self, e] {
        if (ShopScreen* page = self.get())
            page->_confirm_buy(e);
    });
    return b;
}

// ---- pictures -------------------------------------------------------------------------------------------------

std::unique_ptr<Control> ShopScreen::_preview(std::string_view id, double h) {
    // Chooses the picture by item type, except that the two medal goods are matched by id before
    // the type is looked at. The sizes all scale with h, so callers pass one height and get
    // fitting proportions.
    const std::string item(id);
    const std::string type = LiveOps::item_type(id);
    const std::string value = LiveOps::item_value(id);
    std::unique_ptr<Control> pic;
    if (item == "pack_medals" || item == "exchange_medals") {
        // Falls back to a medal icon when there is no art for the item; at h = 120 the icon is 96
        // in size.
        if (ItemPreview::art(item))
            pic = ItemPreview::make(item, {1.9 * h, h});
        else
            pic = MedalIcon::make(0.8 * h);
    } else if (type == "skin") {
        // The width is capped: h = 120 would give 294 and is held at 290, while the height of 144
        // is not limited.
        pic = TierPreview::make(value, "", {"tower_cannon"}, {std::min(2.45 * h, 290.0), 1.2 * h});
    } else if (type == "frame") {
        const Profile* profile = Profile::get();
        // Shows the frame around the player's current hero, or around "storm" when there is no
        // profile.
        std::unique_ptr<HeroPortrait> p = HeroPortrait::make(profile ? profile->hero() : "storm", 0.95 * h);
        p->frame_override = value;
        pic = std::move(p);
    } else if (type == "outfit") {
        // The value is a hero, optionally followed by a colon and an outfit: "storm:red" gives
        // hero "storm" with override "red". Without a colon the whole value is the hero, because
        // substr up to npos takes everything, and the override is "-".
        const size_t colon = value.find(':');
        std::unique_ptr<HeroPortrait> p = HeroPortrait::make(value.substr(0, colon), 0.95 * h);
        p->outfit_override = colon == std::string::npos ? "-" : value.substr(colon + 1);
        pic = std::move(p);
    } else {
        pic = ItemPreview::make(item, {1.9 * h, h});
    }
    pic->mouse_filter = MouseFilter::Ignore;
    return pic;
}

// A skin covers many towers, so the large view shows the whole set in place of the single tower
// _preview uses. Three cells of 180 and two gaps of 8 make the grid 556 wide.
std::unique_ptr<Control> ShopScreen::_big_preview(std::string_view id) {
    if (LiveOps::item_type(id) == "skin")
        return _pack_towers(LiveOps::item_value(id), 180);
    return _preview(id, 200);
}

std::unique_ptr<Control> ShopScreen::_pack_towers(std::string_view set, double cell) {
    auto grid = std::make_unique<GridContainer>();
    grid->name = "PackTowers";
    grid->columns = 3;
    grid->set_h_separation(8);
    grid->set_v_separation(8);
    grid->mouse_filter = MouseFilter::Ignore;
    for (std::string_view t : LiveOps::TSKIN_TOWERS) {
        const std::string tid = "tower_" + std::string(t);
        const TowerData* data = ItemDB::tower(tid);
        // A tower unknown to the item database is left out before its column is made, so the grid
        // closes up without a hole.
        if (!data)
            continue;
        auto* col = grid->add<VBoxContainer>();
        col->set_separation(2);
        col->mouse_filter = MouseFilter::Ignore;
        col->custom_minimum_size = {cell, 0};
        std::unique_ptr<Control> pic = TowerIcon::tskin_visual(set, tid, cell);
        pic->mouse_filter = MouseFilter::Ignore;
        // A plain TowerIcon is centred in its column, while other visuals are added directly and
        // take the column's width. The cast has to look at the pointer before it is moved away.
        if (dynamic_cast<TowerIcon*>(pic.get()))
            col->add_child(centred(std::move(pic)));
        else
            col->add_child(std::move(pic));
        Label* n = UITheme::add_to(*col, UITheme::make_label(data->display_name, 13, TOWER_NAME, HAlign::Center));
        n->autowrap = AutowrapMode::WordSmart;
        // A wrapping label has little width of its own, so it is given the picture's width to
        // break its lines at.
        n->custom_minimum_size.x = cell;
    }
    return grid;
}

// ---- cards ----------------------------------------------------------------------------------------------------

std::unique_ptr<Control> ShopScreen::_skin_card(const Json& e) {
    // The picture is a stack built from back to front: art, fade, name, discount tag, then a
    // see-through button over everything. The button has to be added last to cover the whole
    // picture; the row beneath is an equip toggle, a heading or a price.
    const std::string id = id_of(e);
    const bool owned = LiveOps::owns(id);
    const int64_t off = json::get_int(e, "off", 0);
    const Color state = state_colour(owned, off);

    auto col = std::make_unique<VBoxContainer>();
    col->name = "ShopCard_" + Shop::key(e);
    col->set_separation(6);
    col->mouse_filter = MouseFilter::Ignore;
    auto* frame = col->add<Panel>();
    frame->name = "Picture";
    frame->custom_minimum_size = {0, 290};
    frame->clip_contents = true;
    frame->mouse_filter = MouseFilter::Ignore;
    frame->set_style_override("panel", UITheme::box(PICTURE_FILL, state.darkened(0.15), 2, 10, 0));

    auto art = std::make_unique<SkinPreview>();
    art->skin = LiveOps::item_value(id);
    art->art_key = _art_key(id);
    art->lift = 0.08;
    art->corner = 9;
    art->mouse_filter = MouseFilter::Ignore;
    // The inset of 2 equals the frame's border width, so the art does not paint over the coloured
    // line that shows the card's state.
    art->set_anchors_and_offsets_preset(LayoutPreset::FullRect, 2);
    frame->add_child(std::move(art));
    auto* fade = frame->add<FootFade>();
    // Both vertical anchors lie on the bottom edge, so negative offsets reach upwards: the fade
    // covers the lowest 90 of the picture's 290.
    fade->set_anchors_preset(LayoutPreset::BottomWide);
    fade->offset[0] = fade->offset[2] = 0;
    fade->offset[1] = -90;
    fade->offset[3] = 0;
    Label* name = UITheme::add_to(*frame, UITheme::make_heading(plain_name(e), 19, UITheme::WHITE, HAlign::Center));
    name->set_outline(5, {0, 0, 0, 1});
    name->autowrap = AutowrapMode::WordSmart;
    // Text sits at the foot of its box, so a short name stays low and a second line goes above the
    // first. The box runs from 60 to 8 above the picture's edge, inside the fade that keeps white
    // text readable.
    name->vertical_alignment = VAlign::Bottom;
    name->set_anchors_preset(LayoutPreset::BottomWide);
    name->offset[0] = 8;
    name->offset[2] = -8;
    name->offset[1] = -60;
    name->offset[3] = -8;
    if (off > 0) {
        std::unique_ptr<Control> tag = _tag(fmt("-%d%%", off), TAG_RED);
        tag->set_anchors_preset(LayoutPreset::TopLeft);
        tag->offset[0] = tag->offset[1] = 8;
        frame->add_child(std::move(tag));
    }
    std::unique_ptr<Button> open = clear_button(0);
    open->name = "Detail_" + Shop::key(e);
    open->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    Handle<ShopScreen> self(this);
    open->pressed.connect(this, [self, e] {
        if (ShopScreen* page = self.get())
            page->_detail(e);
    });
    frame->add_child(std::move(open));

    // Ownership is asked before sold_out, so an owned look gets its toggle even if the shop also
    // reports it as sold out.
    if (owned)
        col->add_child(_equip_button(id));
    else if (Shop::sold_out(e))
        col->add_child(state_heading(Loc::t("✓ Đã sở hữu"), UITheme::GOOD));
    else
        col->add_child(_price_button(e, 54));
    return col;
}

// Builds the standard card from the top down and returns early once it is settled what the bottom
// row holds: the equip toggle for an owned decoration, a heading for something sold out, otherwise
// the price button.
std::unique_ptr<Control> ShopScreen::_card(const Json& e) {
    const std::string id = id_of(e);
    const std::string type = LiveOps::item_type(id);
    const bool deco = json::get_string(e, "cat", "") == "deco";
    // Only entries of the "deco" category can count as owned here. Other goods keep their price or
    // limit row whatever the player holds.
    const bool owned = deco && LiveOps::owns(id);
    const int64_t off = json::get_int(e, "off", 0);

    std::unique_ptr<PanelContainer> card = panel(state_colour(owned, off));
    card->name = "ShopCard_" + Shop::key(e);
    card->mouse_filter = MouseFilter::Ignore;
    auto* col = card->add<VBoxContainer>();
    col->set_separation(6);
    col->mouse_filter = MouseFilter::Ignore;

    std::unique_ptr<Button> pic = clear_button(type == "skin" ? 150 : 130);
    pic->name = "Detail_" + Shop::key(e);
    pic->clip_contents = true;
    std::unique_ptr<Control> preview = _preview(id, 120);
    if (type == "skin") {
        // The three levels side by side fill the card's width, however narrow the column is.
        preview->custom_minimum_size = {};
    } else {
        preview = centred(std::move(preview));
    }
    preview->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    pic->add_child(std::move(preview));
    if (off > 0) {
        std::unique_ptr<Control> tag = _tag(fmt("-%d%%", off), TAG_RED);
        tag->set_anchors_preset(LayoutPreset::TopLeft);
        pic->add_child(std::move(tag));
    }
    // Marks the goods that have a look to inspect; consumables and entries without a type go
    // without the tag, though a press on their picture opens the detail as well.
    if (!type.empty() && type != "consumable") {
        std::unique_ptr<Control> tag = _tag(Loc::t("Xem"), VIEW_TAG);
        tag->set_anchors_preset(LayoutPreset::TopRight);
        // The tag is anchored at the right edge, so it has to grow to the left; growing the other
        // way would push its text out of the picture, where it is clipped.
        tag->grow_h = GrowDirection::Begin;
        pic->add_child(std::move(tag));
    }
    Handle<ShopScreen> self(this);
    pic->pressed.connect(this, [self, e] {
        if (ShopScreen* page = self.get())
            page->_detail(e);
    });
    col->add_child(std::move(pic));

    Label* name = UITheme::add_to(*col, UITheme::make_heading(Shop::name_of(e), 18, UITheme::WHITE, HAlign::Center));
    name->name = "CardName";
    name->autowrap = AutowrapMode::WordSmart;
    Label* desc = UITheme::add_to(*col, UITheme::make_label(Shop::desc_of(e), 13, UITheme::TEXT_DIM, HAlign::Center));
    desc->autowrap = AutowrapMode::WordSmart;
    auto* room = col->add<Control>();
    room->mouse_filter = MouseFilter::Ignore;
    // The blank takes up spare height, which pushes the button to the bottom and lines up the
    // buttons of cards stretched to the same height.
    room->size_flags_v = SIZE_EXPAND_FILL;

    if (owned) {
        col->add_child(_equip_button(id));
        return card;
    }
    const std::string limit = json::get_string(e, "limit", "");
    const int64_t max = json::get_int(e, "max", 1);
    // The remaining count is shown only where more than one purchase fits into the period. With
    // max 3 and one bought it says 2. A missing max counts as 1, and such an offer relies on the
    // sold-out heading alone.
    if ((limit == "daily" || limit == "weekly") && max > 1) {
        const int64_t left = std::max<int64_t>(0, max - Shop::bought_count(Shop::key(e), limit));
        Label* l = UITheme::add_to(*col, UITheme::make_label(limit == "daily" ? Loc::tf("Còn %d lượt hôm nay", left)
                                                                              : Loc::tf("Còn %d lượt tuần này", left),
                                                             14, LEFT_LINE, HAlign::Center));
        l->name = "Left";
    }
    if (Shop::sold_out(e)) {
        // The heading follows from why the entry is unavailable: a decoration is owned, a daily or
        // weekly limit comes back, and anything else is bought for good.
        if (deco)
            col->add_child(state_heading(Loc::t("✓ Đã sở hữu"), UITheme::GOOD));
        else if (limit == "daily")
            col->add_child(state_heading(Loc::t("Quay lại vào ngày mai"), UITheme::TEXT_DIM));
        else if (limit == "weekly")
            col->add_child(state_heading(Loc::t("Hết lượt tuần này"), UITheme::TEXT_DIM));
        else
            col->add_child(state_heading(Loc::t("Đã mua"), UITheme::TEXT_DIM));
        return card;
    }
    col->add_child(_price_button(e, 58));
    return card;
}

std::unique_ptr<Control> ShopScreen::_bundle_card(const Json& e) {
    const std::string id = id_of(e);
    // May be null for an id the shop has no bundle row for; the card then leaves out the contents
    // and the worth but still shows its name, text and price.
    const BundleRow* b = Shop::bundle(id);
    const Color colour = id == "bundle_sakura" ? SAKURA : (id == "bundle_heroes" ? HEROES : GOLD);
    std::unique_ptr<PanelContainer> card = panel(colour);
    card->name = "Bundle_" + id;
    // Replaces the style panel() gave the card with a darker fill and a glow in the bundle's
    // colour.
    StyleBox box = UITheme::box({0.07, 0.05, 0.09, 0.94}, colour.darkened(0.25), 2, 14, 14);
    box.shadow_color = colour.with_alpha(0.3);
    box.shadow_size = 10;
    box.shadow_offset = {0, 0};
    card->set_style_override("panel", box);

    std::unique_ptr<Button> open = clear_button(0);
    open->name = "BundleOpen_" + id;
    Handle<ShopScreen> self(this);
    open->pressed.connect(this, [self, e] {
        if (ShopScreen* page = self.get())
            page->_bundle_detail(e);
    });
    // Added before the row so that it lies beneath it. The row's containers ignore the mouse, so a
    // press on them falls through to this button and opens the detail, while the price button
    // above takes its own presses.
    card->add_child(std::move(open));

    auto* row = card->add<HBoxContainer>();
    row->set_separation(12);
    row->mouse_filter = MouseFilter::Ignore;
    std::unique_ptr<ItemPreview> chest = ItemPreview::make(id, {190, 150});
    chest->mouse_filter = MouseFilter::Ignore;
    chest->size_flags_v = SIZE_SHRINK_CENTER;
    row->add_child(std::move(chest));
    auto* col = row->add<VBoxContainer>();
    col->size_flags_h = SIZE_EXPAND_FILL;
    col->set_separation(4);
    col->mouse_filter = MouseFilter::Ignore;
    Label* name = UITheme::add_to(*col, UITheme::make_title(Shop::name_of(e), 26, colour.lightened(0.2), HAlign::Left));
    name->autowrap = AutowrapMode::WordSmart;
    Label* desc = UITheme::add_to(*col, UITheme::make_label(Shop::desc_of(e), 14, UITheme::TEXT_DIM, HAlign::Left));
    desc->autowrap = AutowrapMode::WordSmart;
    if (b) {
        for (const std::string& line : _bundle_lines(*b)) {
            Label* l = UITheme::add_to(*col, UITheme::make_label("• " + line, 15, BUNDLE_LINE, HAlign::Left));
            l->name = "BundleLine";
            l->autowrap = AutowrapMode::WordSmart;
        }
        const int64_t worth = _bundle_worth(*b);
        const int64_t price = Shop::price_of(e);
        // Both figures are compared as charms, the unit _bundle_worth counts in. A worth of 1000
        // against a price of 650 gives a saving of 35%. The test also keeps the division below
        // away from zero for any price of zero or more.
        if (worth > price) {
            const auto saving = static_cast<int64_t>(
                std::round(100.0 * (1.0 - static_cast<double>(price) / static_cast<double>(worth))));
            Label* w = UITheme::add_to(
                *col, UITheme::make_label(Loc::tf("Trị giá %d Huyết Ngọc, tiết kiệm %d%%", worth, saving), 15,
                                          WORTH_LINE, HAlign::Left));
            w->name = "Worth";
            w->autowrap = AutowrapMode::WordSmart;
        }
    }
    if (const std::string ends = json::get_string(e, "ends", ""); !ends.empty()) {
        const std::optional<int64_t> end = cal::parse_datetime(ends);
        // An end date that cannot be parsed and one that has already passed both give zero time
        // left, never a negative one.
        const int64_t left = end ? std::max<int64_t>(0, *end - ItemDB::now_local()) : 0;
        Label* l = UITheme::add_to(*col, UITheme::make_label(Loc::tf("Kết thúc sau %s", EventsScreen::_dhm(left)), 15,
                                                             ENDS_LINE, HAlign::Left));
        l->name = "Ends";
    }
    if (Shop::sold_out(e)) {
        Label* l = UITheme::add_to(*col, UITheme::make_heading(Loc::t("Đã mua"), 20, UITheme::GOOD, HAlign::Left));
        l->name = "SoldOut";
    } else {
        col->add_child(_price_button(e, 60));
    }
    return card;
}

// ---- bundles --------------------------------------------------------------------------------------------------

std::vector<std::string> ShopScreen::_bundle_lines(const BundleRow& b) {
    // Lists the contents in a fixed order: items, medals, charms, then counted goods. Empty item
    // slots and zero amounts are left out, so a row that is only partly filled gives no blank
    // lines.
    std::vector<std::string> out;
    for (std::string_view item : b.items) {
        if (item.empty())
            continue;
        std::string line = LiveOps::item_name(item);
        // An item the player already has stays in the list with a tick, so the contents read the
        // same before and after owning it.
        if (LiveOps::owns(item))
            line += "  ✓";
        out.push_back(std::move(line));
    }
    if (b.medals > 0)
        out.push_back(Loc::tf("%d Huân Chương", b.medals));
    if (b.charms > 0)
        out.push_back(Loc::tf("%d Huyết Ngọc", b.charms));
    for (const ShopCount& c : b.inv)
        if (!c.id.empty() && c.n > 0)
            out.push_back(fmt("%s ×%d", LiveOps::item_name(c.id), c.n));
    return out;
}

// Adds up in charms what the contents would cost one by one. Items at 300 and 200, 40 medals, 50
// charms and two consumables at 30 make 500 + 200 + 50 + 60 = 810. Items the player already owns
// count as well.
int64_t ShopScreen::_bundle_worth(const BundleRow& b) {
    // Reads the listed price of the item's own shop entry. An item that has no entry or is sold
    // for medals adds nothing, so the total covers only what has a charm price.
    auto charm_price = [](std::string_view key) -> int64_t {
        const Json e = Shop::find(key);
        return json::get_string(e, "cur", "") == "charms" ? json::get_int(e, "price", 0) : 0;
    };
    int64_t worth = 0;
    for (std::string_view item : b.items)
        if (!item.empty())
            worth += charm_price(item);
    worth += static_cast<int64_t>(MEDAL_WORTH) * b.medals + b.charms;
    for (const ShopCount& c : b.inv)
        if (!c.id.empty())
            worth += charm_price(c.id) * c.n;
    return worth;
}

// ---- equip toggles --------------------------------------------------------------------------------------------

std::unique_ptr<Button> ShopScreen::_equip_button(const std::string& id) {
    std::unique_ptr<FantasyButton> b = FantasyButton::make("", 54, FantasyButton::Kind::NORMAL);
    b->name = "Equip_" + id;
    UITheme::_disabled_feedback(*b);
    Handle<ShopScreen> self(this);
    b->pressed.connect(this, [self, id] {
        if (ShopScreen* page = self.get())
            page->_toggle_equip(id);
    });
    _style_equip(*b, id);
    // Remembers the button with its item so that _toggle_equip can restyle it later. A handle is
    // kept because the caller owns the button and may drop it while the list still holds the
    // entry.
    _equip_btns.emplace_back(Handle<Button>(b.get()), id);
    return b;
}

// Sets text, state and tint together from the equipped state, both for a new button and after each
// change.
void ShopScreen::_style_equip(Button& b, const std::string& id) {
    const bool on = LiveOps::is_equipped(id);
    const std::string type = LiveOps::item_type(id);
    const bool can_take_off = std::find(UNEQUIPPABLE.begin(), UNEQUIPPABLE.end(), type) != UNEQUIPPABLE.end();
    b.text = on ? Loc::t("✓ Đang dùng") : Loc::t("Trang bị");
    // A type that is not in UNEQUIPPABLE can only be swapped for another item, so its button is
    // disabled while the item is on.
    b.disabled = on && !can_take_off;
    b.own_tint = on ? EQUIPPED_TINT : Color{1, 1, 1};
}

void ShopScreen::_toggle_equip(const std::string& id) {
    // Read before anything changes, because it decides the direction of the toggle; after the
    // commit it would already give the new state.
    const bool on = LiveOps::is_equipped(id);
    const std::string type = LiveOps::item_type(id);
    const std::string value = LiveOps::item_value(id);
    ProfileCommit::run([&] {
        // Skins and frames are set whatever the current state is; only the branches below can take
        // something off.
        if (type == "skin") {
            Profile::require().set_skin(value);
        } else if (type == "frame") {
            LiveOps::set_frame(value);
        } else if (type == "outfit") {
            if (on)
                LiveOps::unequip_outfit(value.substr(0, value.find(':')));
            else
                LiveOps::equip("outfit", id);
        } else {
            // For the remaining types an empty id clears the slot.
            LiveOps::equip(type, on ? "" : id);
        }
        return true;
    });
    play("click");
    // Runs after the commit so that tower_theme() is asked once the new skin is set. Either
    // service may be absent, and the sprites are then left alone.
    if (type == "skin")
        if (Services* services = Services::get())
            if (Sprites* sprites = Sprites::get())
                sprites->refresh_skin(services->tower_theme());
    // The backdrop gets the theme read back from LiveOps and not this item's value, since the
    // press may just have taken the theme off.
    if (type == "theme")
        for (size_t i = 0; i < child_count(); i++)
            if (auto* backdrop = dynamic_cast<Backdrop*>(child(i)))
                backdrop->apply_theme(LiveOps::equipped_value("theme"));
    // Restyles all the remembered buttons, not just the pressed one, because putting one item on
    // can take another of its type off. Buttons that are gone or waiting to be freed are skipped.
    for (auto& [h, item] : _equip_btns)
        if (Button* b = h.get(); b && !b->is_queued_for_free())
            _style_equip(*b, item);
}

// ---- the inventory --------------------------------------------------------------------------------------------

std::unique_ptr<PanelContainer> ShopScreen::_inventory_panel() {
    std::unique_ptr<PanelContainer> p = panel(INVENTORY);
    p->name = "Inventory";
    auto* row = p->add<HBoxContainer>();
    row->set_separation(8);
    row->mouse_filter = MouseFilter::Ignore;
    // All four goods are shown even at zero, so the panel keeps its layout; an empty one only has
    // its amount dimmed.
    for (const char* id : {"con_reroll", "con_revive", "con_spin", "con_double"}) {
        auto* col = row->add<VBoxContainer>();
        col->size_flags_h = SIZE_EXPAND_FILL;
        col->set_separation(2);
        col->mouse_filter = MouseFilter::Ignore;
        std::unique_ptr<ItemPreview> pic = ItemPreview::make(id, {110, 60});
        pic->mouse_filter = MouseFilter::Ignore;
        col->add_child(centred(std::move(pic)));
        // This one is counted in nights left, taken from the shop, while the others are a number
        // of pieces from the inventory, shown as "×3".
        const bool doubles = std::string_view(id) == "con_double";
        const int64_t n = doubles ? Shop::double_left() : LiveOps::inv(id);
        Label* amount =
            UITheme::add_to(*col, UITheme::make_heading(doubles ? Loc::tf("%d đêm", n) : fmt("×%d", n), 20,
                                                        n > 0 ? UITheme::WHITE : UITheme::TEXT_DIM, HAlign::Center));
        amount->name = std::string("Held_") + id;
        Label* name =
            UITheme::add_to(*col, UITheme::make_label(LiveOps::item_name(id), 12, UITheme::TEXT_DIM, HAlign::Center));
        name->autowrap = AutowrapMode::WordSmart;
    }
    return p;
}
