/*
 * Decides how the player can get a tower look, runs the popups for buying or viewing one, and
 * builds the tiles and cards that show looks. status sorts an item into own, buy, event or
 * limited; tap acts on that answer, and look_card and low_line show it. A purchase goes from tap
 * to confirm_purchase, which checks price and balance again when the player agrees, then buys,
 * puts the look on its tower, shows it and calls the page back. Nothing is stored here: every call
 * reads the services afresh, so a page has to rebuild its cards after a change.
 */
#include "ui/look_shop.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "data/item_db.h"
#include "data/tower_data.h"
#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "services/services.h"
#include "services/sfx.h"
#include "services/shop.h"
#include "services/transition.h"
#include "ui/charm_icon.h"
#include "ui/hero_portrait.h"
#include "ui/menu_screen.h"
#include "ui/modal_popup.h"
#include "ui/reward_popup.h"
#include "ui/skin_preview.h"
#include "ui/tower_icon.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color TILE_FILL{0.06, 0.05, 0.08};
constexpr Color CARD_FILL{0.05, 0.04, 0.06};
// RIM_ON marks the tile or card in use. RIM_IDLE is for a pick tile that is not selected, RIM_HAD
// for an owned look that is not in use, and RIM_LOCKED for a look not yet owned.
constexpr Color RIM_ON{1.0, 0.82, 0.4};
constexpr Color RIM_IDLE{0.35, 0.3, 0.4};
constexpr Color RIM_HAD{0.45, 0.4, 0.5};
constexpr Color RIM_LOCKED{0.28, 0.25, 0.32};
constexpr Color LABEL_IDLE{0.85, 0.82, 0.9};
constexpr Color NOT_HAD_TINT{0.62, 0.6, 0.66};
constexpr Color PRICE_COLOUR{1.0, 0.86, 0.45};
constexpr Color EVENT_COLOUR{0.8, 0.65, 1.0};
constexpr Color LIMITED_COLOUR{1.0, 0.55, 0.45};
constexpr Color STRUCK_COLOUR{0.75, 0.72, 0.78};
constexpr Color STRIKE{1.0, 0.35, 0.3};
constexpr Color VIEW_TITLE{1.0, 0.88, 0.6};
constexpr Color OUTLINE{0, 0, 0, 0.9};

void play(std::string_view sound) {
    if (Sfx* sfx = Sfx::get())
        sfx->play(sound);
}

// Gives "cannon" for both "tower_cannon" and "cannon", so callers may pass either form; 6 is the
// length of the prefix.
std::string bare_tower(std::string_view tower_id) {
    return std::string(tower_id.starts_with("tower_") ? tower_id.substr(6) : tower_id);
}

// An empty object counts as no entry. Callers then fall back on the shop's own entry or on the one
// they already hold.
bool has_entry(const Json& entry) {
    return entry.is_object() && !entry.empty();
}

// A vertical gradient over its rectangle, pointer-transparent: the dark strips under names.
class Fade : public Control {
public:
    Fade(const Color& top_colour, const Color& bottom_colour) : top(top_colour), bottom(bottom_colour) {
        name = "Fade";
        mouse_filter = MouseFilter::Ignore;
    }
    void draw(Canvas& canvas) override {
        const Vec2 s = size();
        // One colour per corner, clockwise from the top left: the upper two take top and the lower
        // two take bottom.
        canvas.draw_polygon({{0, 0}, {s.x, 0}, s, {0, s.y}}, {top, top, bottom, bottom});
    }
    Color top, bottom;
};

// A strip of height h along the bottom edge of its parent (from offset up, to offset above the edge).
Fade* bottom_fade(Control& parent, double h, const Color& top, const Color& bottom, double above = 0) {
    // The offsets run left, top, right, bottom, measured from the parent's bottom edge. With h =
    // 50 and above = 34 the strip reaches from 84 to 34 px above that edge.
    auto* f = parent.add<Fade>(top, bottom);
    f->set_anchors_preset(LayoutPreset::BottomWide);
    f->offset[0] = 0;
    f->offset[2] = 0;
    f->offset[1] = -above - h;
    f->offset[3] = -above;
    return f;
}

// A border-only rounded rim over the whole parent.
void rim(Control& parent, const Color& colour, double width, double radius) {
    // Has to be added after the art and the fades, since later children lie on top. The centre is
    // left undrawn so that the art shows through, and the mouse filter lets taps reach the button
    // below.
    auto* p = parent.add<Panel>();
    p->name = "Rim";
    p->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    p->mouse_filter = MouseFilter::Ignore;
    StyleBox s = UITheme::box({0, 0, 0, 0}, colour, width, radius, 0);
    s.set_border(Side::Bottom, width);
    s.draw_center = false;
    p->set_style_override("panel", s);
}

// The counterpart of rim: a fill without a border, added first so that everything else covers it.
void background(Control& parent, const Color& fill, double radius) {
    auto* p = parent.add<Panel>();
    p->name = "Background";
    p->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    p->mouse_filter = MouseFilter::Ignore;
    p->set_style_override("panel", UITheme::box(fill, {0, 0, 0, 0}, 0, radius, 0));
}

// A look's painted card of a set for a tower, or null.
std::unique_ptr<SkinPreview> painted_look(const std::string& set, const std::string& tower_id, double corner) {
    // The picture's key is the same string as the item id. Null tells look_card to draw the tower
    // icon instead.
    const std::string key = LookShop::item_of(tower_id, set);
    if (!HeroPortrait::_ui_tex(key))
        return nullptr;
    auto p = std::make_unique<SkinPreview>();
    p->skin = set;
    p->single = true;
    p->art_key = key;
    p->corner = corner;
    return p;
}

void fill_parent(Control& c, double inset = 0) {
    c.set_anchors_and_offsets_preset(LayoutPreset::FullRect, inset);
}

// The label with its red bar across the middle, 2 px past each end of the text.
class StruckLabel : public Label {
public:
    explicit StruckLabel(std::string t) : Label(std::move(t)) { name = "StruckPrice"; }
    void draw(Canvas& canvas) override {
        // The text goes first so that the bar lies across it.
        Label::draw(canvas);
        const Font* font = get_font();
        const int px = get_font_size();
        // The bar follows the measured text, not the label's width, which a container may stretch.
        // It starts from x = 0, so the text has to stay left-aligned.
        const double w = font ? font->string_width(text, px) : 0;
        const double y = size().y / 2;
        canvas.draw_line({-2, y}, {w + 2, y}, STRIKE, 2);
    }
};

// A message with a single button to close it. The accent colours that button only; the popup
// itself is always gold.
std::unique_ptr<ModalPopup> notice(std::string title, std::string body, const Color& accent) {
    std::unique_ptr<ModalPopup> p = ModalPopup::create(std::move(title), std::move(body), {}, false);
    p->set_accent(LookShop::GOLD);
    p->add_option({Loc::t("Thoát"), accent});
    return p;
}

} // namespace

// ---- status ---------------------------------------------------------------------------------------------------

std::string LookShop::item_of(std::string_view tower_id, std::string_view skin) {
    // Set "classic" and tower "tower_cannon" give "tskin_classic_cannon". An empty skin gives an
    // id without a set, so the card functions test for an empty skin before they ask about
    // ownership.
    return "tskin_" + std::string(skin) + "_" + bare_tower(tower_id);
}

std::string LookShop::common_set() {
    const Services* services = Services::get();
    return services ? services->tower_theme() : "classic";
}

std::string LookShop::look_of(std::string_view tower_id) {
    const Profile* profile = Profile::get();
    // An empty string means that the tower has no look of its own and follows the common set.
    std::string own = profile ? profile->tower_skin_of(tower_id) : "";
    return own.empty() ? common_set() : own;
}

std::string LookShop::source_event(std::string_view item) {
    // All exclusive items are searched before any grand prize, so an event that has the item as
    // its exclusive wins over one listed earlier that has it as its grand prize. Within one pass
    // the first match counts.
    for (const EventRow& e : LiveOps::EVENTS)
        if (e.exclusive == item)
            return std::string(e.id);
    for (const EventRow& e : LiveOps::EVENTS)
        if (e.grand.item == item)
            return std::string(e.id);
    return "";
}

bool LookShop::event_open(std::string_view event_id) {
    // source_event returns an empty id for an item that no event gives, and such an item must not
    // count as open.
    if (event_id.empty())
        return false;
    for (const EventInstance& e : LiveOps::active_events())
        if (e.id == event_id)
            return true;
    return false;
}

std::string LookShop::status(std::string_view item) {
    // The order decides when several answers fit: an owned look is never offered again, and a look
    // that is on sale while its event runs is sold, not sent to the event. Whatever remains is
    // "limited".
    if (LiveOps::owns(item))
        return "own";
    if (Shop::tskin_buyable(item))
        return "buy";
    if (event_open(source_event(item)))
        return "event";
    return "limited";
}

// ---- taps -----------------------------------------------------------------------------------------------------

void LookShop::tap(MenuScreen* host, std::string_view item, const Json& entry, std::function<void()> done) {
    if (!host)
        return;
    // An owned look gets no reaction here, as no branch handles "own". done is passed on for a
    // purchase only; the other branches never call it.
    const std::string s = status(item);
    if (s == "buy") {
        confirm_purchase(host, std::string(item), has_entry(entry) ? entry : Shop::tskin_entry(item), std::move(done));
    } else if (s == "event") {
        const std::string event = source_event(item);
        std::unique_ptr<ModalPopup> p =
            ModalPopup::create(Loc::t("Đến sự kiện nhận tháp?"), LiveOps::item_name(item), {}, false);
        p->set_accent(GOLD);
        // The event id is copied into the action because it runs after this function has returned.
        // Agreeing leaves the page for the events scene, with the tab and the event to focus on as
        // arguments.
        p->add_option_row(
            {Loc::t("Huỷ")},
            {Loc::t("Đồng ý"), AGREE, [event] {
                 if (Transition* t = Transition::get())
                     t->go(GameState::SCENE_EVENTS, {{"tab", LiveOps::event_kind(event) + 1}, {"focus_event", event}});
             }});
        host->open_popup(std::move(p));
    } else if (s == "limited") {
        view(host, item);
    }
}

void LookShop::confirm_purchase(MenuScreen* host, std::string item, Json entry, std::function<void()> done) {
    if (!host)
        return;
    // The price the player is shown is the price the player pays, or nothing is bought.
    const int64_t price = Shop::price_of(entry);
    std::unique_ptr<ModalPopup> p = ModalPopup::create(
        Loc::t("Xác nhận mua"), Loc::tf("Bạn xác nhận dùng %d Huyết Ngọc mua tháp này?", price), {}, false);
    p->set_accent(GOLD);
    // The page can be gone by the time the player agrees. The handle then gives null and the
    // purchase is dropped before anything is checked or paid, where a plain pointer would dangle.
    Handle<MenuScreen> page(host);
    p->add_option_row(
        {Loc::t("Huỷ")},
        {Loc::t("Đồng ý"), AGREE, [page, item, entry, price, done] {
             MenuScreen* h = page.get();
             if (!h)
                 return;
             // The entry is looked up again by its key, because the shop may have changed while
             // the popup was open. If it is no longer found, the captured entry supplies the
             // price.
             const Json now = Shop::find(Shop::key(entry));
             const int64_t now_price = Shop::price_of(has_entry(now) ? now : entry);
             // Any difference stops the purchase, a lower price included: if 300 was shown and the
             // shop now says 250, the player is told both numbers and has to start again.
             if (now_price != price) {
                 play("denied");
                 h->open_popup(notice(Loc::t("Giá đã thay đổi"),
                                      Loc::tf("Giá vừa đổi từ %d thành %d Huyết Ngọc. Chưa trừ Huyết "
                                              "Ngọc nào; hãy mua lại nếu vẫn muốn.",
                                              price, now_price),
                                      REFUSE));
                 return;
             }
             // Comes after the price check, so the price in this message is the current one.
             if (!Shop::can_afford(entry)) {
                 play("denied");
                 h->open_popup(notice(Loc::t("Số dư không đủ"),
                                      Loc::tf("Cần %d Huyết Ngọc, bạn đang có %d.", price, LiveOps::charms()), REFUSE));
                 return;
             }
             // Shop::buy has the last word. On failure only the sound plays: no look is put on, no
             // success popup opens and done is not called.
             if (!Shop::buy(entry, price)) {
                 play("denied");
                 return;
             }
             play("upgrade");
             // A look bought here is shown by its own popup, not as a receipt.
             LiveOps::take_receipt();
             // The value has the form set:tower, while set_tower_skin takes the tower first, so
             // the two halves are swapped. A value without a colon puts nothing on, yet the
             // success popup still follows.
             const std::string value = LiveOps::item_value(item);
             const size_t colon = value.find(':');
             Profile* profile = Profile::get();
             if (profile && colon != std::string::npos) {
                 profile->set_tower_skin(value.substr(colon + 1), value.substr(0, colon));
                 // This save runs only when the check returns something.
                 if (!profile->check_achievements().empty())
                     profile->save();
             }
             std::unique_ptr<ModalPopup> done_popup = ModalPopup::create(Loc::t("Mua thành công!"), "");
             done_popup->set_accent(GOLD);
             auto centre = std::make_unique<CenterContainer>();
             centre->mouse_filter = MouseFilter::Ignore;
             centre->add_child(card(item, 420));
             done_popup->add_content(std::move(centre));
             h->open_popup(std::move(done_popup));
             // Runs last, after the look is on the tower and the popup is open, so a page that
             // rebuilds itself here reads the new state. An empty function is allowed.
             if (done)
                 done();
         }});
    host->open_popup(std::move(p));
}

// The card carries its own name and rim, so the popup around it is made bare.
void LookShop::view(MenuScreen* host, std::string_view item) {
    if (!host)
        return;
    std::unique_ptr<ModalPopup> p = ModalPopup::create("", "");
    p->make_bare();
    p->add_content(card(item, 560));
    host->open_popup(std::move(p));
}

void LookShop::view_item(MenuScreen* host, std::string_view item) {
    if (!host)
        return;
    const std::string type = LiveOps::item_type(item);
    // Looks of one tower and whole sets share the large card. The other types have no card and get
    // a picture with the name below it.
    if (type == "tskin" || type == "skin") {
        view(host, item);
        return;
    }
    std::unique_ptr<ModalPopup> p = ModalPopup::create("", "");
    p->make_bare();
    auto col = std::make_unique<VBoxContainer>();
    col->set_separation(14);
    col->mouse_filter = MouseFilter::Ignore;
    auto* centre = col->add<CenterContainer>();
    centre->mouse_filter = MouseFilter::Ignore;
    if (type == "frame") {
        const Profile* profile = Profile::get();
        // The frame is shown around the player's own hero, or "storm" when there is no profile.
        // frame_override is set on this portrait alone, so looking at a frame does not put it on.
        std::unique_ptr<HeroPortrait> portrait = HeroPortrait::make(profile ? profile->hero() : "storm", 380);
        portrait->frame_override = LiveOps::item_value(item);
        centre->add_child(std::move(portrait));
    } else {
        centre->add_child(RewardPopup::item_icon(std::string(item), 300));
    }
    // Added for frames and icons only; the looks returned earlier have their name on the card.
    Label* title = UITheme::add_to(*col, UITheme::make_title(LiveOps::item_name(item), 36, VIEW_TITLE));
    title->set_outline(8, OUTLINE);
    p->add_content(std::move(col));
    host->open_popup(std::move(p));
}

// ---- widgets --------------------------------------------------------------------------------------------------

int LookShop::card_font_size(double side) {
    // One sixteenth of the side, cut to a whole number and held between 18 and 34: a 420 px card
    // gets 26, a 560 px card would get 35 and is held at 34, and a 200 px card gets 18.
    return static_cast<int>(std::clamp(side / 16, 18.0, 34.0));
}

// The children are added from back to front: fill, art, fade, name, rim. A new layer has to go in
// at its place in this order, or it will cover the name or be hidden by the art.
std::unique_ptr<Control> LookShop::card(std::string_view item, double side) {
    auto root = std::make_unique<Control>("LookCard");
    root->custom_minimum_size = {side, side};
    root->clip_contents = true;
    root->mouse_filter = MouseFilter::Ignore;
    background(*root, CARD_FILL, 14);

    const std::string type = LiveOps::item_type(item);
    const std::string value = LiveOps::item_value(item);
    std::unique_ptr<Control> art;
    if (type == "skin") {
        auto p = std::make_unique<SkinPreview>();
        p->skin = value;
        art = std::move(p);
    } else {
        const size_t colon = value.find(':');
        // The value splits into set and tower at the colon. Without one, the whole value is taken
        // as the set and the tower is left empty.
        art = TowerIcon::tskin_visual(value.substr(0, colon), colon == std::string::npos ? "" : value.substr(colon + 1),
                                      side);
    }
    // tskin_visual may return a different kind of control, and the corner radius is set only if it
    // is a SkinPreview. The 14 matches the background and the rim.
    if (auto* preview = dynamic_cast<SkinPreview*>(art.get()))
        preview->corner = 14;
    art->mouse_filter = MouseFilter::Ignore;
    // The plain pointer is taken before the move, because art is empty afterwards and the layout
    // is still to be set.
    Control* shown = art.get();
    root->add_child(std::move(art));
    fill_parent(*shown);

    bottom_fade(*root, 0.28 * side, {0, 0, 0, 0}, {0, 0, 0, 0.88});
    std::string name = LiveOps::item_name(item);
    // Tests the start of the name only and cuts those five characters, as the card itself already
    // shows that this is a skin.
    if (name.rfind("Skin ", 0) == 0)
        name = name.substr(5);
    Label* l =
        UITheme::add_to(*root, UITheme::make_heading(name, card_font_size(side), UITheme::WHITE, HAlign::Center));
    l->name = "CardName";
    l->autowrap = AutowrapMode::Word;
    l->vertical_alignment = VAlign::Bottom;
    l->set_outline(7, OUTLINE);
    l->set_anchors_preset(LayoutPreset::BottomWide);
    l->offset[0] = 10;
    l->offset[2] = -10;
    // Keeps the name inside the fade: at 420 px the fade is about 118 px high, and the text lies
    // between 105 and 17 px above the bottom.
    l->offset[1] = -0.25 * side;
    l->offset[3] = -0.04 * side;
    rim(*root, GOLD.darkened(0.2), 3, 14);
    return root;
}

std::unique_ptr<Button> LookShop::pick_tile(std::string_view tower_id, bool on, std::string all_label) {
    auto b = std::make_unique<Button>();
    b->name = "PickTile";
    b->focus_mode = FocusMode::None;
    b->custom_minimum_size = {0, 96};
    b->size_flags_h = SIZE_EXPAND_FILL;
    b->clip_contents = true;
    // The same box serves all five states, so the tile does not change under the pointer; the rim
    // alone shows selection.
    const StyleBox bg = UITheme::box(TILE_FILL, {0, 0, 0, 0}, 0, 10, 0);
    for (const char* look : {"normal", "hover", "pressed", "focus", "disabled"})
        b->set_style_override(look, bg);

    // An empty tower id asks for the tile that stands for all towers. It shows the common set,
    // while a tower's tile shows the look that the tower really wears.
    const bool all = tower_id.empty();
    const std::string set = all ? common_set() : look_of(tower_id);
    std::unique_ptr<Control> art;
    // The set's own picture is used when it exists, for example "skin_classic". Otherwise the
    // cannon in that set stands for all towers.
    if (all && HeroPortrait::_ui_tex("skin_" + set)) {
        auto p = std::make_unique<SkinPreview>();
        p->skin = set;
        p->corner = 10;
        p->lift = 0.06;
        art = std::move(p);
    } else {
        std::unique_ptr<Control> visual =
            TowerIcon::tskin_visual(set, all ? "tower_cannon" : std::string(tower_id), 60);
        // A TowerIcon keeps its size in the middle of the tile, whereas other visuals are
        // stretched to fill it, so only the icon gets a centring container.
        if (dynamic_cast<TowerIcon*>(visual.get())) {
            auto centre = std::make_unique<CenterContainer>();
            centre->add_child(std::move(visual));
            art = std::move(centre);
        } else {
            art = std::move(visual);
        }
    }
    art->mouse_filter = MouseFilter::Ignore;
    Control* a = art.get();
    b->add_child(std::move(art));
    fill_parent(*a, 2);

    bottom_fade(*b, 34, {0, 0, 0, 0}, {0, 0, 0, 0.9});
    std::string text;
    if (!all) {
        const TowerData* data = ItemDB::tower(tower_id);
        // A tower missing from the item data shows its id, so the tile is never left without a
        // label.
        text = data ? data->display_name : std::string(tower_id);
    } else {
        text = all_label.empty() ? Loc::t("Mọi tháp") : std::move(all_label);
    }
    Label* l = UITheme::add_to(*b, UITheme::make_label(text, 11, on ? UITheme::WHITE : LABEL_IDLE, HAlign::Center));
    l->name = "TileLabel";
    l->autowrap = AutowrapMode::Word;
    l->vertical_alignment = VAlign::Bottom;
    l->set_outline(4, OUTLINE);
    l->set_anchors_preset(LayoutPreset::BottomWide);
    l->offset[0] = 2;
    l->offset[2] = -2;
    // The same 34 px as the fade above, so the text stays on the dark strip; a change to one needs
    // the other.
    l->offset[1] = -34;
    l->offset[3] = -3;
    rim(*b, on ? RIM_ON : RIM_IDLE, on ? 3 : 2, 10);
    return b;
}

std::string LookShop::low_line(std::string_view tower_id, std::string_view skin, bool on, const Json& entry) {
    const std::string item = item_of(tower_id, skin);
    // The empty skin stands for following the common set. It cannot be bought and so counts as
    // owned.
    const bool had = skin.empty() || LiveOps::owns(item);
    // The bottom line of look_card as plain text. The tests come in the same order there, in use,
    // then owned, then status, and the two have to be kept alike, or a card would contradict its
    // text.
    if (on)
        return Loc::t("✓ Đang dùng");
    if (had)
        return Loc::t("Chạm để dùng");
    const std::string s = status(item);
    if (s == "buy")
        return std::to_string(Shop::price_of(has_entry(entry) ? entry : Shop::tskin_entry(item)));
    if (s == "event")
        return Loc::t("Nhận từ sự kiện");
    return Loc::t("Giới hạn");
}

std::unique_ptr<Button> LookShop::look_card(std::string_view tower_id, std::string_view skin, bool on,
                                            const Json& entry, bool full_name) {
    const std::string item = item_of(tower_id, skin);
    const bool had = skin.empty() || LiveOps::owns(item);
    // The height of the text strip. The card grows by the same 18 px as the strip when full_name
    // is set, so the art keeps 152 px either way: 186 - 34 or 204 - 52.
    const double band = full_name ? 52 : 34;

    auto b = std::make_unique<Button>();
    b->name = "LookCard";
    b->focus_mode = FocusMode::None;
    b->custom_minimum_size = {0, full_name ? 204.0 : 186.0};
    b->size_flags_h = SIZE_EXPAND_FILL;
    b->clip_contents = true;
    const StyleBox bg = UITheme::box(TILE_FILL, {0, 0, 0, 0}, 0, 10, 0);
    for (const char* look : {"normal", "hover", "pressed", "focus", "disabled"})
        b->set_style_override(look, bg);

    const std::string set = skin.empty() ? common_set() : std::string(skin);
    std::unique_ptr<Control> art;
    // The painted card of this tower in this set comes first. Without one, the tower's icon wears
    // the set and is centred at its own size.
    if (std::unique_ptr<SkinPreview> painted = painted_look(set, std::string(tower_id), 10)) {
        art = std::move(painted);
    } else {
        auto centre = std::make_unique<CenterContainer>();
        std::unique_ptr<TowerIcon> icon = TowerIcon::make(ItemDB::tower(tower_id), 110, 3);
        icon->skin = set;
        icon->still = true;
        centre->add_child(std::move(icon));
        art = std::move(centre);
    }
    art->mouse_filter = MouseFilter::Ignore;
    // Dims the art only; the name, the price and the rim are separate children and keep their
    // colours.
    if (!had)
        art->tint = NOT_HAD_TINT;
    Control* a = art.get();
    b->add_child(std::move(art));
    a->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    // Ends the art at the top of the text strip, so the strip never hides part of the tower.
    a->offset[3] = -band;

    bottom_fade(*b, 50, {0, 0, 0, 0}, {0, 0, 0, 0.9}, band);
    // Continues the gradient above it at its final darkness. The extra pixel makes the two
    // overlap, so no bright seam shows between them.
    bottom_fade(*b, band + 1, {0, 0, 0, 0.9}, {0, 0, 0, 0.9});

    auto* col = b->add<VBoxContainer>();
    col->name = "Texts";
    col->mouse_filter = MouseFilter::Ignore;
    col->set_separation(0);
    col->alignment = BoxAlign::End;
    col->set_anchors_preset(LayoutPreset::BottomWide);
    // The column is tied to the bottom edge and grows upward, so a title that wraps to a second
    // line pushes up into the fade and not out of the card.
    col->grow_v = GrowDirection::Begin;
    col->offset[0] = 4;
    col->offset[2] = -4;
    col->offset[1] = -(band + 16);
    col->offset[3] = -5;

    std::string title;
    if (skin.empty()) {
        title = Loc::t("Theo bộ chung");
    } else if (full_name) {
        title = LiveOps::item_name(item);
    } else {
        // The key itself is the fallback title, replaced by the translated name when SKIN_NAMES
        // lists the set.
        title = std::string(skin);
        for (const SkinName& n : LiveOps::SKIN_NAMES)
            if (n.key == skin)
                title = Loc::t(n.name);
    }
    Label* t = UITheme::add_to(*col, UITheme::make_heading(title, full_name ? 14 : 16, UITheme::WHITE, HAlign::Center));
    t->name = "Title";
    t->autowrap = AutowrapMode::Word;
    t->set_outline(5, OUTLINE);

    auto* low = col->add<HBoxContainer>();
    low->name = "LowLine";
    low->alignment = BoxAlign::Center;
    low->set_separation(3);
    low->mouse_filter = MouseFilter::Ignore;
    // Asked only for a look the player lacks, so the last branch below can only mean "limited".
    const std::string s = had ? "" : status(item);
    auto add_line = [low](std::string text, const Color& colour) {
        UITheme::add_to(*low, UITheme::make_label(std::move(text), 13, colour, HAlign::Center));
    };
    if (on) {
        add_line(Loc::t("✓ Đang dùng"), UITheme::GOOD);
    } else if (had) {
        add_line(Loc::t("Chạm để dùng"), LABEL_IDLE);
    } else if (s == "buy") {
        const Json e = has_entry(entry) ? entry : Shop::tskin_entry(item);
        // The full price is struck out only when the caller's entry is cheaper. A missing price
        // reads as the full one and so shows no discount, and the shop's fallback entry never gets
        // a struck price.
        if (has_entry(entry) && json::get_int(entry, "price", Shop::TSKIN_PRICE) < Shop::TSKIN_PRICE) {
            std::unique_ptr<Label> struck = struck_price(Shop::TSKIN_PRICE, 13);
            struck->size_flags_v = SIZE_SHRINK_CENTER;
            low->add_child(std::move(struck));
        }
        // Taken from Shop::price_of, as in confirm_purchase, so the card and the confirmation
        // agree for the same entry.
        Label* price = UITheme::add_to(
            *low, UITheme::make_heading(std::to_string(Shop::price_of(e)), 17, PRICE_COLOUR, HAlign::Center));
        price->name = "Price";
        price->set_outline(5, OUTLINE);
        price->size_flags_v = SIZE_SHRINK_CENTER;
        std::unique_ptr<CharmIcon> charm = CharmIcon::make(18);
        charm->size_flags_v = SIZE_SHRINK_CENTER;
        low->add_child(std::move(charm));
    } else if (s == "event") {
        add_line(Loc::t("Nhận từ sự kiện"), EVENT_COLOUR);
    } else {
        add_line(Loc::t("Giới hạn"), LIMITED_COLOUR);
    }
    // Being in use outranks being owned, and it also widens the rim from 2 to 3 px. Added last so
    // that it lies over the strips.
    rim(*b, on ? RIM_ON : (had ? RIM_HAD : RIM_LOCKED), on ? 3 : 2, 10);
    return b;
}

std::unique_ptr<Label> LookShop::struck_price(int64_t amount, int size) {
    // The bar is measured at draw time, so it fits the font size set on the next line.
    auto l = std::make_unique<StruckLabel>(std::to_string(amount));
    l->set_font_size(size);
    l->set_font_color(STRUCK_COLOUR);
    l->set_outline(4, OUTLINE);
    l->mouse_filter = MouseFilter::Ignore;
    return l;
}
