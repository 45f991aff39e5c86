// ProfileScreen: the read-mostly sections — battle statistics, play style, the showcase and its picker, the
// collection summary and the run history.

#include <algorithm>

#include "art/art.h"
#include "data/achievements.h"
#include "data/buff_cards.h"
#include "data/game_modes.h"
#include "data/heroes.h"
#include "data/item_db.h"
#include "data/tiers.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/tree.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/collection.h"
#include "menu/profile_screen.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "ui/bar.h"
#include "ui/drag_scroll.h"
#include "ui/hero_portrait.h"
#include "ui/icon.h"
#include "ui/medal_icon.h"
#include "ui/modal_popup.h"
#include "ui/tower_icon.h"
#include "ui/ui_theme.h"

namespace {

// The battle statistics, in the order shown: icon kind, label, and the profile statistic ("" for the total stars).
struct StatRow {
    std::string_view icon;
    std::string_view label;
    std::string_view stat;
};
// The declared size and the entries must be changed together. More than eight entries do not
// compile, while fewer leave blank rows at the end, and a blank row has an empty statistic and
// would be shown as the star total.
constexpr std::array<StatRow, 8> STAT_ROWS = {{{"moon", "Đêm sống sót", "nights_won"},
                                               {"skull", "Quái đã hạ", "kills"},
                                               {"breach", "Trùm đã hạ", "bosses"},
                                               {"hope", "Tổng sao", ""},
                                               {"core", "Chiến dịch chinh phục", "campaigns_won"},
                                               {"wall", "Đêm hoàn hảo 3★", "perfect_nights"},
                                               {"clock", "Vô Tận xa nhất", "endless_best"},
                                               {"tower", "Tháp đã xây", "towers_built"}}};

// Catalogue types the collection summary counts as "other decorations".
constexpr std::array<std::string_view, 5> DECOR_TYPES = {"core", "wall", "outfit", "title", "theme"};

constexpr Color SHOWCASE_PICKED{1.0, 0.9, 0.6};
// The tower icon is drawn at this size and the other pictures are smaller (56 or 76). Each cell
// reserves this plus 8, so the labels under the three pictures start level.
constexpr double STYLE_PICTURE = 84;
// Height of one picker row: a button of 54 and the gap of 6 after it.
constexpr double PICKER_LINE = 60;
// Height at which the picker stops growing and scrolls instead.
constexpr double PICKER_MAX = 560;

// The gold panel each section here is built in; the name identifies the section in the tree.
std::unique_ptr<PanelContainer> section_panel(const std::string& name) {
    std::unique_ptr<PanelContainer> p = MenuScreen::panel(ProfileScreen::GOLD);
    p->name = name;
    return p;
}

// "frame" is not among these types, so an item counts towards the frames or towards the
// decorations, never both.
bool is_decor(std::string_view type) {
    return std::find(DECOR_TYPES.begin(), DECOR_TYPES.end(), type) != DECOR_TYPES.end();
}

} // namespace

std::string ProfileScreen::_fmt(int64_t n) {
    const bool negative = n < 0;
    // Through unsigned, so the most negative number has digits too.
    uint64_t u = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    // Holds the digits without a sign. The minus is put back at the very end, so it cannot shift
    // the grouping: -1234 becomes 1234, then 1.234, then -1.234.
    std::string digits = std::to_string(u);
    std::string out;
    for (size_t i = 0; i < digits.size(); i++) {
        // A point goes in where the digits still to come are a multiple of three, and never before
        // the first. For 1234567 that is at i = 1 (six left) and i = 4 (three left), giving
        // 1.234.567; 123 gets none.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += '.';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

const Achievement* ProfileScreen::_ach(std::string_view id) {
    return Achievements::find(id);
}

std::unique_ptr<Control> ProfileScreen::_style_cell(std::string caption, std::unique_ptr<Control> picture,
                                                    std::string label) {
    auto cell = std::make_unique<VBoxContainer>();
    cell->name = "StyleCell";
    cell->size_flags_h = SIZE_EXPAND_FILL;
    cell->set_separation(6);
    cell->mouse_filter = MouseFilter::Ignore;
    UITheme::add_to(*cell, UITheme::make_label(std::move(caption), 17, UITheme::TEXT_DIM, HAlign::Center));
    auto* centre = cell->add<CenterContainer>();
    centre->custom_minimum_size = {0, STYLE_PICTURE + 8};
    centre->mouse_filter = MouseFilter::Ignore;
    // The picture may be null. The centre box is there all the same and keeps its height of 92, so
    // the label stays in line with those of the other cells.
    if (picture) {
        picture->mouse_filter = MouseFilter::Ignore;
        centre->add_child(std::move(picture));
    }
    Label* l = UITheme::add_to(*cell, UITheme::make_label(std::move(label), 19, UITheme::WHITE, HAlign::Center));
    l->name = "StyleLabel";
    l->autowrap = AutowrapMode::Word;
    l->set_font(Art::bold_font());
    return cell;
}

// ---- statistics -------------------------------------------------------------------------------------------------

std::unique_ptr<Control> ProfileScreen::_stats() {
    // Two parts share the panel: the grid of counters from STAT_ROWS, and under it a line with the
    // hardest tier won.
    const Profile& profile = Profile::require();
    std::unique_ptr<PanelContainer> panel = section_panel("Stats");
    auto* column = panel->add<VBoxContainer>();
    column->set_separation(12);
    auto* grid = column->add<GridContainer>();
    grid->columns = 2;
    grid->set_h_separation(14);
    grid->set_v_separation(10);
    for (const StatRow& row : STAT_ROWS) {
        // The star total has no statistic of its own, so the empty name leads to total_stars()
        // here and to the cell name "Stat_stars" below.
        const int64_t value = row.stat.empty() ? profile.total_stars() : profile.stat(row.stat);
        auto* cell = grid->add<HBoxContainer>();
        cell->name = "Stat_" + std::string(row.stat.empty() ? "stars" : row.stat);
        cell->size_flags_h = SIZE_EXPAND_FILL;
        cell->set_separation(8);
        std::unique_ptr<Icon> icon = Icon::make(std::string(row.icon), 30);
        icon->size_flags_v = SIZE_SHRINK_CENTER;
        cell->add_child(std::move(icon));
        Label* label = UITheme::add_to(*cell, UITheme::make_label(Loc::t(row.label), 17, UITheme::TEXT_DIM));
        label->size_flags_h = SIZE_EXPAND_FILL;
        label->size_flags_v = SIZE_SHRINK_CENTER;
        // The caption gives way first: it is cut with an ellipsis so that the number on the right
        // keeps its room in a narrow column.
        label->clip_text = true;
        label->text_overrun = OverrunBehavior::TrimEllipsis;
        Label* v = UITheme::add_to(*cell, UITheme::make_label(_fmt(value), 21, UITheme::WHITE, HAlign::Right));
        v->name = "StatValue";
        v->size_flags_v = SIZE_SHRINK_CENTER;
        v->set_font(Art::bold_font());
    }
    // Takes the highest tier over all campaigns. Each value is clamped to 0 .. Tiers::COUNT - 1
    // while still 64 bits wide, so a huge number cannot wrap when narrowed to int, and the name
    // and colour lookups below get a tier in range. Values 1, 3 and 99 give COUNT - 1 for any
    // COUNT from 4 to 100.
    int best = 0;
    for (const auto& [cid, tier] : json::get_object(profile.data, "tier_won").items())
        best = std::max(best, static_cast<int>(std::clamp<int64_t>(json::to_int(tier, 0), 0, Tiers::COUNT - 1)));
    auto* tier_row = column->add<HBoxContainer>();
    tier_row->set_separation(8);
    Label* lead =
        UITheme::add_to(*tier_row, UITheme::make_label(Loc::t("Cấp khó cao nhất đã chinh phục:"), 18, UITheme::TEXT));
    lead->size_flags_v = SIZE_SHRINK_CENTER;
    // Zero stands for nothing to show here, whether there are no entries or only entries of tier
    // 0, and gives the "Chưa có" text.
    Label* tier = UITheme::add_to(*tier_row, best > 0 ? UITheme::make_label(Tiers::name_of(best), 19, Tiers::color(best))
                                                      : UITheme::make_label(Loc::t("Chưa có"), 18, UITheme::TEXT_DIM));
    tier->name = "BestTier";
    tier->set_font(Art::bold_font());
    return panel;
}

// ---- play style -------------------------------------------------------------------------------------------------

std::unique_ptr<Control> ProfileScreen::_style() {
    const Profile& profile = Profile::require();
    std::unique_ptr<PanelContainer> panel = section_panel("Style");
    auto* row = panel->add<HBoxContainer>();
    row->set_separation(10);

    const std::string tower = profile.usage_top("tower");
    // An empty id is not looked up; the null pointer then covers both no usage and an unknown
    // tower.
    const TowerData* tower_data = tower.empty() ? nullptr : ItemDB::tower(tower);
    if (tower_data)
        row->add_child(
            _style_cell(Loc::t("Tháp tủ"), TowerIcon::make(tower_data, STYLE_PICTURE), tower_data->display_name));
    else
        row->add_child(_style_cell(Loc::t("Tháp tủ"), Icon::make("tower", 56), Loc::t("Chưa có")));

    const std::string hero = profile.usage_top("hero");
    const bool hero_known = !hero.empty() && Heroes::find(hero);
    // Without a known favourite the portrait is that of the profile's own hero, while the label
    // still says that there is no favourite yet.
    row->add_child(_style_cell(Loc::t("Anh hùng tủ"), HeroPortrait::make(hero_known ? hero : profile.hero(), 76),
                               hero_known ? Heroes::name_of(hero) : Loc::t("Chưa có")));

    // The icon and the name are asked for only after find has confirmed the id.
    const std::string card = profile.usage_top("card");
    if (!card.empty() && BuffCards::find(card))
        row->add_child(
            _style_cell(Loc::t("Thẻ tủ"), Icon::make(BuffCards::icon_of(card), 56), BuffCards::name_of(card)));
    else
        row->add_child(_style_cell(Loc::t("Thẻ tủ"), Icon::make("essence", 56), Loc::t("Chưa có")));
    return panel;
}

// ---- showcase ---------------------------------------------------------------------------------------------------

std::unique_ptr<Control> ProfileScreen::_showcase() {
    const Profile& profile = Profile::require();
    // Positions in this list are positions on the shelf: entry k fills slot k.
    const Json& ids = json::get_array(profile.data, "showcase");
    std::unique_ptr<PanelContainer> panel = section_panel("Showcase");
    auto* row = panel->add<HBoxContainer>();
    row->set_separation(10);
    // Always draws SHOWCASE_MAX slots, so a short list leaves empty places at the end and a longer
    // one is cut off.
    for (size_t k = 0; k < Profile::SHOWCASE_MAX; k++) {
        // The bound is tested before ids[k] is read. An entry that is not a string or names no
        // known achievement gives null and is drawn as an empty slot in its place; later entries
        // do not move up.
        const Achievement* ach = k < ids.size() && ids[k].is_string() ? _ach(ids[k].get<std::string>()) : nullptr;
        auto* slot = row->add<VBoxContainer>();
        slot->name = ach ? "ShowcaseSlot" : "ShowcaseEmpty";
        slot->size_flags_h = SIZE_EXPAND_FILL;
        slot->set_separation(6);
        slot->mouse_filter = MouseFilter::Ignore;
        auto* centre = slot->add<CenterContainer>();
        centre->custom_minimum_size = {0, 60};
        centre->mouse_filter = MouseFilter::Ignore;
        std::unique_ptr<MedalIcon> medal = MedalIcon::make(52);
        // An empty slot keeps the medal but greys and fades it, so the shelf has the same shape
        // whether filled or not.
        if (!ach)
            medal->tint = {0.35, 0.33, 0.38, 0.45};
        centre->add_child(std::move(medal));
        Label* l = UITheme::add_to(*slot, ach ? UITheme::make_label(Loc::t(ach->name), 17, GOLD, HAlign::Center)
                                              : UITheme::make_label(Loc::t("Ô trống"), 17, UITheme::TEXT_DIM,
                                                                    HAlign::Center));
        l->autowrap = AutowrapMode::Word;
        l->set_font(Art::bold_font());
    }
    return panel;
}

// Lists the achievements the player has, each as a button that switches it on or off. Every
// accepted press is stored at once through set_showcase, so closing the popup only has to refresh
// the page.
void ProfileScreen::_pick_showcase() {
    const Profile& profile = Profile::require();
    // One list shared by all the buttons' handlers. It is held by shared_ptr because the handlers
    // run long after this method has returned, and each must see what the others changed.
    auto selection = std::make_shared<std::vector<std::string>>();
    for (const Json& id : json::get_array(profile.data, "showcase"))
        if (id.is_string())
            selection->push_back(id.get<std::string>());
    std::unique_ptr<ModalPopup> popup =
        ModalPopup::create(Loc::t("Tủ Trưng Bày"), Loc::t("Chọn tối đa 3 thành tựu đã đạt để khoe trong hồ sơ."));
    popup->name = "ShowcasePicker";
    popup->set_accent(GOLD);

    auto scroll = std::make_unique<ScrollContainer>();
    scroll->name = "ShowcaseScroll";
    scroll->horizontal_mode = ScrollMode::Disabled;
    auto* list = scroll->add<VBoxContainer>();
    list->size_flags_h = SIZE_EXPAND_FILL;
    list->set_separation(6);
    int lines = 0;
    // Rows come in catalogue order, not in the order of picking, and achievements not yet reached
    // are left out.
    for (const Achievement& row : Achievements::LIST) {
        const std::string id(row.id);
        if (!profile.has_achievement(id))
            continue;
        lines++;
        const std::string shown = Loc::t(row.name);
        std::unique_ptr<Button> b = UITheme::make_button("", 54);
        Button* raw = b.get();
        raw->name = "Pick_" + id;
        // Sets a button's look from the shared list. It runs once to show the stored picks and
        // again after each accepted press; one press changes one achievement, so only that button
        // needs it.
        auto restyle = [raw, shown, selection, id] {
            const bool on = std::find(selection->begin(), selection->end(), id) != selection->end();
            raw->text = on ? "✓ " + shown : shown;
            // The tint exists on FantasyButton only, so a button of another class is marked by the
            // tick in its text alone.
            if (auto* fb = dynamic_cast<FantasyButton*>(raw)) {
                fb->set_kind(on ? FantasyButton::Kind::TINT : FantasyButton::Kind::NORMAL);
                fb->set_tint_color(SHOWCASE_PICKED);
            }
            raw->redraw();
        };
        restyle();
        // A press on a picked row removes it, and on another row adds it while there is room.
        // Searching first also keeps an id from entering the list twice.
        raw->pressed.connect(raw, [selection, id, restyle] {
            auto it = std::find(selection->begin(), selection->end(), id);
            if (it != selection->end()) {
                selection->erase(it);
            } else if (selection->size() < Profile::SHOWCASE_MAX) {
                // New picks go to the end, so the order of picking decides the slots: dropping a
                // from a, b, c and picking it again gives b, c, a.
                selection->push_back(id);
            } else {
                // With the shelf full nothing changes and nothing is saved; the player has to drop
                // a pick before choosing another.
                _play("denied");
                return;
            }
            _play("click");
            restyle();
            // Looked up again at the press instead of keeping the reference from above, and the
            // pick is saved only if there is a profile.
            if (Profile* p = Profile::get())
                p->set_showcase(*selection);
        });
        list->add_child(std::move(b));
    }
    // The message for an empty list counts as one line, since a count of zero would give the
    // scroll area no height.
    if (lines == 0) {
        lines = 1;
        Label* l = UITheme::add_to(*list, UITheme::make_label(Loc::t("Chưa có thành tựu nào, hãy chiến đấu thêm!"), 19,
                                                              UITheme::TEXT_DIM, HAlign::Center));
        l->autowrap = AutowrapMode::Word;
    }
    // The height follows the rows up to the limit: 4 rows take 240, 9 take 540, and 10 would take
    // 600 but are held to 560 and scroll.
    scroll->custom_minimum_size = {0, std::min(PICKER_MAX, PICKER_LINE * lines)};
    // Taken before the move below, which leaves the unique_ptr null.
    ScrollContainer* sc = scroll.get();
    popup->add_content(std::move(scroll));
    DragScroll::attach(sc);
    // The refresh waits for the tree's next turn instead of running inside the popup's closing
    // signal, and is skipped when the page is not in a tree.
    popup->closed.connect(this, [this] {
        if (Tree* t = tree())
            t->after(0, this, [this] { _refresh(); });
    });
    open_popup(std::move(popup));
}

// ---- collection summary -----------------------------------------------------------------------------------------

std::unique_ptr<Control> ProfileScreen::_collection() {
    const Profile& profile = Profile::require();
    int64_t skins = 0;
    // The "auto" row is left out of the owned count here and out of the total below, where 1 is
    // taken off the size of the list.
    for (const Collection::SkinRow& row : Collection::SKINS)
        if (row.id != "auto" && profile.has_skin(row.id))
            skins++;
    // Starts at 1 for the frame that needs no purchase, so two frame items make a total of 3.
    int64_t frames_total = 1, decor_owned = 0, decor_total = 0;
    for (const LiveOpsItem& item : LiveOps::ITEMS) {
        if (item.type == "frame")
            frames_total++;
        if (is_decor(item.type)) {
            decor_total++;
            if (LiveOps::owns(item.id))
                decor_owned++;
        }
    }
    // Counts the entries of the record; the row below raises it to at least 1, so a profile with
    // an empty list shows one frame.
    const int64_t frames = static_cast<int64_t>(json::get_array(profile.data, "frames").size());
    struct Row {
        std::string_view label;
        int64_t owned;
        int64_t total;
    };
    // The order here is the order shown. The labels are also used untranslated in the line names,
    // so those do not change with the language.
    const Row rows[] = {
        {"Skin tháp", skins, static_cast<int64_t>(Collection::SKINS.size()) - 1},
        {"Khung chân dung", std::max<int64_t>(1, frames), frames_total},
        {"Đồ trang trí khác", decor_owned, decor_total},
        {"Sổ tay quái vật", profile.discovered_count(), static_cast<int64_t>(Collection::bestiary_roster().size())},
        {"Thành tựu", static_cast<int64_t>(json::get_array(profile.data, "achievements").size()),
         static_cast<int64_t>(Achievements::LIST.size())},
    };
    std::unique_ptr<PanelContainer> panel = section_panel("CollectionSummary");
    auto* column = panel->add<VBoxContainer>();
    column->set_separation(10);
    for (const Row& row : rows) {
        auto* line = column->add<HBoxContainer>();
        line->name = "Summary_" + std::string(row.label);
        line->set_separation(10);
        Label* label = UITheme::add_to(*line, UITheme::make_label(Loc::t(row.label), 18, UITheme::TEXT));
        label->custom_minimum_size = {210, 0};
        label->size_flags_v = SIZE_SHRINK_CENTER;
        label->clip_text = true;
        label->text_overrun = OverrunBehavior::TrimEllipsis;
        // The total is raised to at least 1 against a division by zero, and the ratio is held to a
        // full bar. The text beside it prints the plain counts: 6 of 5 would show "6/5" with the
        // bar at 1.0.
        const double ratio =
            std::clamp(static_cast<double>(row.owned) / static_cast<double>(std::max<int64_t>(1, row.total)), 0.0,
                       1.0);
        Bar* bar = UITheme::add_to(*line, Bar::make(ratio, GOLD));
        bar->custom_minimum_size = {0, 12};
        bar->size_flags_h = SIZE_EXPAND_FILL;
        bar->size_flags_v = SIZE_SHRINK_CENTER;
        Label* count =
            UITheme::add_to(*line, UITheme::make_label(fmt("%d/%d", row.owned, row.total), 18, GOLD, HAlign::Right));
        count->name = "SummaryCount";
        // A fixed least width for the counts, like the one for the captions, so that the bars
        // between them start and end at the same places in each line.
        count->custom_minimum_size = {78, 0};
        count->set_font(Art::bold_font());
    }
    return panel;
}

// ---- run history ------------------------------------------------------------------------------------------------

std::unique_ptr<Control> ProfileScreen::_history() {
    const Profile& profile = Profile::require();
    // Drawn in stored order, one row per entry, with no sorting or limit here.
    const Json& history = json::get_array(profile.data, "history");
    std::unique_ptr<PanelContainer> panel = section_panel("History");
    auto* column = panel->add<VBoxContainer>();
    column->set_separation(10);
    // Returns the panel with the message alone, so the section is never blank under its heading.
    if (history.empty()) {
        UITheme::add_to(*column, UITheme::make_label(Loc::t("Chưa có ván nào kết thúc."), 19, UITheme::TEXT_DIM,
                                                     HAlign::Center));
        return panel;
    }
    // Read once before the loop, so that all rows are dated against the same day.
    const int64_t today = LiveOps::day();
    for (const Json& entry : history) {
        const std::string c = json::get_string(entry, "c", "");
        // Clamped because it goes to the tier name and colour lookups below; a missing value
        // counts as tier 0.
        const int t = std::clamp(json::get_int32(entry, "t", 0), 0, Tiers::COUNT - 1);
        const bool won = json::get_bool(entry, "w", false);
        const int64_t n = json::get_int(entry, "n", 0);
        const int64_t s = json::get_int(entry, "s", 0);
        // An entry without a day takes today's, which makes its age 0 and its text "Hôm nay".
        const int64_t d = json::get_int(entry, "d", today);

        // The name falls back in steps: the campaign's own name if the record is found and has
        // one, else the raw id, else "?". A run of a campaign that can no longer be found
        // therefore still gets a row.
        std::string name = c.empty() ? "?" : c;
        // The id comes from saved data, so it must be a game mode or pass is_valid_id before it is
        // used for a lookup.
        if (!c.empty() && (GameModes::is_mode(c) || Files::is_valid_id(c)))
            if (CampaignRecord record = ItemDB::campaign(c))
                if (std::string shown = json::get_string(*record, "name", ""); !shown.empty())
                    name = shown;
        // The night reached is given only for a lost run.
        std::string outcome = won ? Loc::t("Chinh phục") : Loc::tf("Thất thủ ở đêm %d", n);
        // Runs of a game mode leave out the tier name; the others append it after the result.
        if (!GameModes::is_mode(c))
            outcome += "  ·  " + Tiers::name_of(t);

        auto* row = column->add<HBoxContainer>();
        row->name = won ? "RunWon" : "RunLost";
        row->set_separation(12);
        Label* mark = UITheme::add_to(
            *row, UITheme::make_label(won ? "✓" : "✗", 28, won ? UITheme::GOOD : UITheme::ACCENT, HAlign::Center));
        mark->custom_minimum_size = {34, 0};
        mark->size_flags_v = SIZE_SHRINK_CENTER;
        mark->set_font(Art::bold_font());
        auto* mid = row->add<VBoxContainer>();
        mid->size_flags_h = SIZE_EXPAND_FILL;
        mid->set_separation(2);
        Label* title = UITheme::add_to(*mid, UITheme::make_label(name, 20, UITheme::WHITE));
        title->name = "RunName";
        title->clip_text = true;
        title->text_overrun = OverrunBehavior::TrimEllipsis;
        title->set_font(Art::bold_font());
        Label* line = UITheme::add_to(
            *mid, UITheme::make_label(outcome, 16, t > 0 ? Tiers::color(t) : UITheme::TEXT_DIM));
        line->name = "RunOutcome";
        line->autowrap = AutowrapMode::Word;
        auto* end = row->add<VBoxContainer>();
        end->set_separation(2);
        end->size_flags_v = SIZE_SHRINK_CENTER;
        Label* stars = UITheme::add_to(*end, UITheme::make_label(fmt("%d★", s), 20, GOLD, HAlign::Right));
        stars->set_font(Art::bold_font());
        // Age in days. Zero and below both read as today, so an entry dated ahead of the current
        // day never shows a negative age; an entry from day 97 seen on day 100 reads "3 ngày
        // trước".
        const int64_t ago = today - d;
        Label* when = UITheme::add_to(
            *end, UITheme::make_label(ago <= 0 ? Loc::t("Hôm nay") : Loc::tf("%d ngày trước", ago), 15,
                                      UITheme::TEXT_DIM, HAlign::Right));
        when->name = "RunWhen";
    }
    return panel;
}
