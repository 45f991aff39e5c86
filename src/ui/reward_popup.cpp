/*
 * Turns a reward receipt into a popup in two steps: cells() flattens the JSON into a list of plain
 * records, and make() builds one framed panel per record and sets them in a grid. The record's
 * kind picks the icon, and for items and consumables item_icon picks further by the live-ops type.
 * Duplicates stay out of the list and are only named in a note. The receipt itself is only read.
 */
#include "ui/reward_popup.h"

#include <algorithm>

#include "art/art.h"
#include "engine/render/canvas.h"
#include "engine/ui/center_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "ui/charm_icon.h"
#include "ui/hero_portrait.h"
#include "ui/item_preview.h"
#include "ui/medal_icon.h"
#include "ui/medallion_button.h"
#include "ui/modal_popup.h"
#include "ui/skin_preview.h"
#include "ui/tower_icon.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color CELL_FILL{0.12, 0.07, 0.08, 0.95};
constexpr Color CELL_GLOW{1.0, 0.65, 0.2, 0.25};
constexpr Color NAME_COLOUR{1.0, 0.85, 0.6};
constexpr Color DUPE_COLOUR{1.0, 0.8, 0.55};

// Splits at the first colon, together with after_colon: "a:b:c" gives "a" and "b:c". Without a
// colon the whole text is the first part and the second is empty.
std::string before_colon(const std::string& v) {
    const size_t at = v.find(':');
    return at == std::string::npos ? v : v.substr(0, at);
}

std::string after_colon(const std::string& v) {
    const size_t at = v.find(':');
    return at == std::string::npos ? "" : v.substr(at + 1);
}

// The still pass-point scroll.
class ScrollIcon : public Control {
public:
    void draw(Canvas& canvas) override {
        const Vec2 s = size();
        MedallionButton::draw_icon(canvas, "scroll", s * 0.5, 0.45 * std::min(s.x, s.y), RewardPopup::GOLD, 0, this);
    }
};

// Pass points have no test of their own: "xp" falls through to the scroll, and so would a kind
// added to cells() but not here. The sizes, 56 to 76, stay under the 84 of the band in make_cell.
std::unique_ptr<Control> cell_icon(const RewardPopup::Cell& cell) {
    if (cell.kind == "item")
        return RewardPopup::item_icon(cell.item, 76);
    if (cell.kind == "inv")
        return RewardPopup::item_icon(cell.item, 56);
    if (cell.kind == "medals")
        return MedalIcon::make(64);
    if (cell.kind == "charms")
        return CharmIcon::make(60);
    return RewardPopup::scroll_icon(64);
}

std::unique_ptr<PanelContainer> make_cell(const RewardPopup::Cell& cell) {
    auto panel = std::make_unique<PanelContainer>();
    panel->name = "RewardCell";
    panel->custom_minimum_size = {RewardPopup::CELL_W, 0};
    panel->mouse_filter = MouseFilter::Ignore;
    StyleBox box = UITheme::box(CELL_FILL, RewardPopup::GOLD.with_alpha(0.6), 2, 12, 10);
    box.shadow_size = 8;
    box.shadow_offset = {0, 0};
    box.shadow_color = CELL_GLOW;
    panel->set_style_override("panel", box);
    auto* col = panel->add<VBoxContainer>();
    col->set_separation(4);
    col->mouse_filter = MouseFilter::Ignore;
    auto* band = col->add<CenterContainer>();
    // The common minimum height lines up the text below the icons in cells whose icons differ in
    // size.
    band->custom_minimum_size = {0, 84};
    band->mouse_filter = MouseFilter::Ignore;
    band->add_child(cell_icon(cell));
    if (!cell.amount.empty()) {
        Label* amount = UITheme::add_to(*col, UITheme::make_heading(cell.amount, 24, UITheme::WHITE, HAlign::Center));
        amount->set_font(Art::bold_font());
    }
    Label* name = UITheme::add_to(*col, UITheme::make_label(cell.name, 15, NAME_COLOUR, HAlign::Center));
    // CELL_W is only a minimum, so a long name has to wrap or it would widen its cell.
    name->autowrap = AutowrapMode::WordSmart;
    return panel;
}

} // namespace

std::vector<RewardPopup::Cell> RewardPopup::cells(const Json& receipt) {
    std::vector<Cell> out;
    for (const Json& v : json::get_array(receipt, "items")) {
        const std::string id = json::to_string(v, "");
        // An empty id has nothing to name or draw, so it gives no cell; an id listed twice gives
        // two.
        if (!id.empty())
            out.push_back({"item", id, LiveOps::item_name(id), ""});
    }
    if (const int64_t n = json::get_int(receipt, "medals", 0); n > 0)
        out.push_back({"medals", "", Loc::t("Huân Chương"), Loc::tf("×%d", n)});
    if (const int64_t n = json::get_int(receipt, "charms", 0); n > 0)
        out.push_back({"charms", "", Loc::t("Huyết Ngọc"), Loc::tf("×%d", n)});
    // The contains test has to come before receipt["inv"], because a const object cannot create a
    // missing key when it is indexed.
    if (receipt.is_object() && receipt.contains("inv") && receipt["inv"].is_object()) {
        for (const auto& [id, count] : receipt["inv"].items()) {
            const int64_t n = json::to_int(count, 0);
            if (n > 0)
                out.push_back({"inv", id, LiveOps::item_name(id), Loc::tf("×%d", n)});
        }
    }
    if (const int64_t n = json::get_int(receipt, "xp", 0); n > 0)
        out.push_back({"xp", "", Loc::t("Điểm Hành Trình"), Loc::tf("×%d", n)});
    return out;
}

int RewardPopup::columns(size_t count) {
    // 0 gives 1, so an empty grid still has a column; 2 gives 2 and 7 gives 3. Clamping before the
    // cast keeps a large count within int.
    return static_cast<int>(std::clamp<size_t>(count, 1, MAX_COLUMNS));
}

std::unique_ptr<ModalPopup> RewardPopup::make(const Json& receipt, std::string title) {
    std::unique_ptr<ModalPopup> popup =
        ModalPopup::create(title.empty() ? Loc::t("Nhận quà thành công!") : std::move(title), "");
    popup->set_accent(GOLD);
    const std::vector<Cell> list = cells(receipt);

    auto centre = std::make_unique<CenterContainer>();
    centre->mouse_filter = MouseFilter::Ignore;
    auto* grid = centre->add<GridContainer>();
    grid->name = "RewardGrid";
    grid->columns = columns(list.size());
    grid->set_h_separation(12);
    grid->set_v_separation(12);
    grid->mouse_filter = MouseFilter::Ignore;
    for (const Cell& c : list)
        grid->add_child(make_cell(c));
    popup->add_content(std::move(centre));

    // The charms and medals paid for duplicates are already in the receipt's totals, as the note
    // tells the player, so they must not be added to the cells again.
    std::vector<std::string> dupes;
    for (const Json& v : json::get_array(receipt, "dupes"))
        if (const std::string id = json::to_string(v, ""); !id.empty())
            dupes.push_back(LiveOps::item_name(id));
    if (!dupes.empty()) {
        std::string names;
        for (const std::string& n : dupes)
            names += (names.empty() ? "" : ", ") + n;
        std::unique_ptr<Label> note = UITheme::make_note(
            Loc::tf("Đã có sẵn: %s. Mỗi món tự quy đổi thành %d Huyết Ngọc + %d Huân Chương (đã cộng ở trên).", names,
                    LiveOps::DUPE_CHARMS, LiveOps::DUPE_MEDALS),
            15, DUPE_COLOUR);
        note->name = "DupeNote";
        note->horizontal_alignment = HAlign::Center;
        // Three cells at their minimum take 3 × 176 + 2 × 12 = 552, so 560 makes the note about as
        // wide as a full row.
        note->custom_minimum_size.x = 560;
        popup->add_content(std::move(note));
    }
    if (list.empty()) {
        std::unique_ptr<Label> none =
            UITheme::make_label(Loc::t("Không có quà mới."), 16, UITheme::TEXT_DIM, HAlign::Center);
        none->name = "Nothing";
        popup->add_content(std::move(none));
    }
    return popup;
}

std::unique_ptr<Control> RewardPopup::item_icon(const std::string& item, double size) {
    const std::string type = LiveOps::item_type(item);
    const std::string value = LiveOps::item_value(item);
    if (type == "frame") {
        // A frame names no hero, so it is shown around the player's own, or around "storm" when
        // there is no profile.
        const Profile* profile = Profile::get();
        std::unique_ptr<HeroPortrait> p = HeroPortrait::make(profile ? profile->hero() : "storm", size);
        p->frame_override = value;
        return p;
    }
    if (type == "outfit") {
        std::unique_ptr<HeroPortrait> p = HeroPortrait::make(before_colon(value), size);
        p->outfit_override = after_colon(value);
        return p;
    }
    if (type == "tskin")
        return TowerIcon::tskin_visual(before_colon(value), after_colon(value), size);
    if (type == "skin") {
        auto p = std::make_unique<SkinPreview>();
        p->skin = value;
        p->single = true;
        p->custom_minimum_size = {size, size};
        return p;
    }
    // Whatever type has no branch above lands here; at size 76 the preview is asked for at 144.4 ×
    // 76, still narrower than CELL_W.
    return ItemPreview::make(item, {1.9 * size, size});
}

std::unique_ptr<Control> RewardPopup::scroll_icon(double size) {
    auto icon = std::make_unique<ScrollIcon>();
    icon->name = "ScrollIcon";
    // ScrollIcon draws from its actual size, and a CenterContainer gives a child just its minimum,
    // so without this the scroll would have no area in a cell.
    icon->custom_minimum_size = {size, size};
    icon->mouse_filter = MouseFilter::Ignore;
    return icon;
}
