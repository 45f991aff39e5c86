/*
 * Builds the profile page as a column of sections, and builds it again whole after a rename or a
 * visit to the settings popup. _build draws the page through _refresh and hooks the cloud-sync
 * label once; _refresh empties the content and appends the identity card and then each section
 * under its heading. The rename popup validates, commits and refreshes the page at once, while the
 * settings popup redraws only its own column after each pick and leaves the page until it closes.
 * Popup widgets are kept in handles, so code that runs late finds null instead of a freed widget.
 */
#include "menu/profile_screen.h"

#include <algorithm>

#include "art/art.h"
#include "engine/core/format.h"
#include "engine/core/tree.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_field.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/collection.h"
#include "menu/profile_commit.h"
#include "services/live_ops.h"
#include "services/net.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "ui/bar.h"
#include "ui/drag_scroll.h"
#include "ui/hero_portrait.h"
#include "ui/modal_popup.h"
#include "ui/text_entry.h"
#include "ui/toast.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color XP_COLOUR{1.0, 0.75, 0.3};
constexpr Color CELL_IDLE_BORDER{0.42, 0.38, 0.52};
constexpr Color CELL_PICKED_FILL{0.22, 0.14, 0.04, 0.95};
constexpr Color CELL_IDLE_FILL{0.07, 0.06, 0.09, 0.95};
// Portrait size on the identity card. Its box is 20 larger (132 + 20 = 152), which leaves 10 of
// clear room on each side for the frame.
constexpr double AVATAR = 132;
// Portrait size in a settings cell. The picture's box and the cell's least height are both worked
// out from it, so changing it resizes the cells too.
constexpr double CELL_PICTURE = 84;

// Decides which frames the settings popup offers. "default" counts as owned without being in the
// record, so a profile with an empty list still owns one frame.
bool frame_owned(const Profile& profile, std::string_view id) {
    if (id == "default")
        return true;
    // Entries of another type are passed over, so that get<std::string>() is asked only of a
    // string.
    for (const Json& f : json::get_array(profile.data, "frames"))
        if (f.is_string() && f.get<std::string>() == id)
            return true;
    return false;
}

// A picture centred in a square of room, so that drawn frames reaching past the portrait stay clear of the label.
std::unique_ptr<Control> centred(std::unique_ptr<Control> picture, double room) {
    auto box = std::make_unique<CenterContainer>();
    box->custom_minimum_size = {room, room};
    // Box and picture both let the pointer through, so a press on the portrait reaches the
    // settings cell that holds it.
    box->mouse_filter = MouseFilter::Ignore;
    picture->mouse_filter = MouseFilter::Ignore;
    box->add_child(std::move(picture));
    return box;
}

} // namespace

// Does nothing when the sound service is absent, so callers need no check of their own; _toast
// treats its service the same way.
void ProfileScreen::_play(std::string_view sound) {
    if (Sfx* sfx = Sfx::get())
        sfx->play(sound);
}

void ProfileScreen::_toast(const std::string& title, const std::string& sub) {
    if (Toast* t = Toast::get())
        t->show_message(title, sub);
}

// The keys are the strings _settings_show compares against, and the labels are source texts passed
// through Loc::t when the buttons are made. A key added here without a branch there would show the
// avatar list.
const std::array<ProfileScreen::Tab, 3> ProfileScreen::SETTING_CATS = {
    {{"frame", "Khung"}, {"title", "Danh hiệu"}, {"avatar", "Avatar"}}};

ProfileScreen::ProfileScreen() {
    name = "ProfileScreen";
}

std::string ProfileScreen::_title() const {
    return Loc::t("Hồ Sơ Chỉ Huy");
}

void ProfileScreen::_build() {
    _refresh();
    Net* net = Net::get();
    // Connected once per page, however often _build runs; a second connection would update the
    // label twice for one signal. If the client is absent the flag stays false, so a later _build
    // tries again.
    if (net && !_sync_hooked) {
        _sync_hooked = true;
        net->sync_changed.connect(this, [this] { _update_saved_label(); });
    }
}

void ProfileScreen::_refresh() {
    // Empties the page first, because everything below only appends; without this each refresh
    // would add a second copy of the page. The handles to widgets of the old page go stale here.
    clear_content();
    if (!content)
        return;
    _refresh_medals();
    // Each section is a heading row followed by its body, both appended to the same column, so the
    // order of these calls is the order on the page. The identity card stands first and has no
    // heading.
    content->add_child(_identity_card());
    _section(Loc::t("Trực Tuyến"));
    content->add_child(_online_panel());
    _section(Loc::t("Thống Kê Chiến Đấu"));
    content->add_child(_stats());
    _section(Loc::t("Phong Cách Chơi"));
    content->add_child(_style());
    // The one heading with a button. Its action opens the picker, which refreshes the page after
    // closing, so the showcase below is rebuilt from the saved picks.
    _section(Loc::t("Tủ Trưng Bày"), Loc::t("Chọn"), [this] { _pick_showcase(); });
    content->add_child(_showcase());
    _section(Loc::t("Bộ Sưu Tập"));
    content->add_child(_collection());
    _section(Loc::t("Lịch Sử Trận"));
    content->add_child(_history());
}

// Appends a heading row to content, which must exist; _refresh tests that before its first call.
// With an empty button text the row is the title alone and the action is ignored.
void ProfileScreen::_section(const std::string& title, const std::string& button, std::function<void()> action) {
    auto* row = content->add<HBoxContainer>();
    row->name = "Section";
    row->set_separation(10);
    Label* l = UITheme::add_to(*row, UITheme::make_title(title, 28, GOLD, HAlign::Left));
    // The title takes all spare width, which pushes the button to the right end of the row.
    l->size_flags_h = SIZE_EXPAND_FILL;
    l->size_flags_v = SIZE_SHRINK_CENTER;
    if (button.empty())
        return;
    std::unique_ptr<FantasyButton> b = FantasyButton::make(button, 48, FantasyButton::Kind::NORMAL, false, 20);
    b->name = "SectionButton";
    b->custom_minimum_size = {150, 48};
    b->size_flags_h = 0;
    // The handler keeps its own copy of the action, as the parameter is gone by the time the
    // button is pressed. The test matters because calling an empty std::function throws.
    b->pressed.connect(b.get(), [action] {
        if (action)
            action();
    });
    row->add_child(std::move(b));
}

// ---- identity card ----------------------------------------------------------------------------------------------

std::unique_ptr<PanelContainer> ProfileScreen::_level_badge(int level, int size) {
    auto badge = std::make_unique<PanelContainer>();
    badge->name = "LevelBadge";
    StyleBox s = UITheme::box({0.35, 0.06, 0.08, 0.95}, {0.95, 0.76, 0.38}, 1.5, 8, 0);
    s.set_border(Side::Bottom, 1.5);
    s.set_margin(Side::Left, 8);
    s.set_margin(Side::Right, 8);
    s.set_margin(Side::Top, 1);
    s.set_margin(Side::Bottom, 2);
    badge->set_style_override("panel", s);
    badge->mouse_filter = MouseFilter::Ignore;
    badge->size_flags_h = SIZE_SHRINK_CENTER;
    badge->size_flags_v = SIZE_SHRINK_CENTER;
    Label* l =
        UITheme::add_to(*badge, UITheme::make_label(Loc::tf("Cấp %d", level), size, {1.0, 0.9, 0.7}, HAlign::Center));
    l->set_font(Art::bold_font());
    return badge;
}

std::optional<LevelTitle> ProfileScreen::_next_title() {
    const Profile* profile = Profile::get();
    const int level = profile ? profile->cmd_level() : 1;
    // The first row past the level is the next title only while LEVEL_TITLES is in rising order of
    // level. The comparison is strict: with rows at 5 and 10, a commander of level 5 gets the row
    // of 10. Without a profile the search starts from level 1.
    for (const LevelTitle& row : Profile::LEVEL_TITLES)
        if (row.level > level)
            return row;
    return std::nullopt;
}

std::unique_ptr<Control> ProfileScreen::_identity_card() {
    // The card is a snapshot: its texts are read from the profile here and not followed
    // afterwards, so a changed name, title or level appears when _refresh builds a new card.
    const Profile& profile = Profile::require();
    auto card = std::make_unique<PanelContainer>();
    card->name = "IdentityCard";
    StyleBox box = UITheme::box({0.09, 0.06, 0.08, 0.96}, GOLD, 3, 18, 16);
    box.shadow_color = GOLD.with_alpha(0.25);
    box.shadow_size = 12;
    card->set_style_override("panel", box);
    auto* row = card->add<HBoxContainer>();
    row->set_separation(16);

    auto* left = row->add<VBoxContainer>();
    left->set_separation(8);
    left->mouse_filter = MouseFilter::Ignore;
    std::unique_ptr<HeroPortrait> avatar = HeroPortrait::make_avatar(AVATAR);
    avatar->name = "Avatar";
    left->add_child(centred(std::move(avatar), AVATAR + 20));
    left->add_child(_level_badge(profile.cmd_level(), 20));

    auto* right = row->add<VBoxContainer>();
    right->size_flags_h = SIZE_EXPAND_FILL;
    right->set_separation(8);

    auto* name_row = right->add<HBoxContainer>();
    name_row->set_separation(10);
    Label* name = UITheme::add_to(*name_row, UITheme::make_title(profile.player_name(), 32, GOLD, HAlign::Left));
    name->name = "PlayerName";
    name->size_flags_h = SIZE_EXPAND_FILL;
    name->size_flags_v = SIZE_SHRINK_CENTER;
    // The name takes the room left by the rename button and is cut with an ellipsis, so a long
    // name cannot push the button off the card. The title below wraps onto more lines instead.
    name->clip_text = true;
    name->text_overrun = OverrunBehavior::TrimEllipsis;
    std::unique_ptr<FantasyButton> rename = FantasyButton::make(Loc::t("Đổi tên"), 46, FantasyButton::Kind::NORMAL,
                                                                false, 18);
    rename->name = "Rename";
    rename->custom_minimum_size = {130, 46};
    rename->size_flags_h = 0;
    rename->pressed.connect(rename.get(), [this] { _rename_popup(); });
    name_row->add_child(std::move(rename));

    auto* title_row = right->add<HBoxContainer>();
    title_row->set_separation(10);
    Label* title = UITheme::add_to(
        *title_row, UITheme::make_label("「" + profile.title_text() + "」", 22, {1.0, 0.88, 0.6}, HAlign::Left));
    title->name = "PlayerTitle";
    title->autowrap = AutowrapMode::Word;
    title->size_flags_h = SIZE_EXPAND_FILL;
    title->size_flags_v = SIZE_SHRINK_CENTER;
    std::unique_ptr<FantasyButton> settings =
        FantasyButton::make(Loc::t("Cài đặt"), 46, FantasyButton::Kind::NORMAL, false, 18);
    settings->name = "LookSettings";
    settings->custom_minimum_size = {130, 46};
    settings->size_flags_h = 0;
    // The settings popup opens on the frame category from here; the other two are reached by its
    // buttons.
    settings->pressed.connect(settings.get(), [this] { _settings_popup("frame"); });
    title_row->add_child(std::move(settings));

    // Progress is xp[0] out of xp[1]. When xp[1] is zero or less there is nothing to count
    // towards: the line shows the level alone and the bar is full, which also keeps the division
    // below away from zero. {150, 600} gives "150/600" and a bar at 0.25.
    const std::array<int64_t, 2> xp = profile.cmd_progress();
    std::string level_line = Loc::tf("Cấp Chỉ Huy %d", profile.cmd_level());
    if (xp[1] > 0)
        level_line += fmt("  ·  %d/%d", xp[0], xp[1]);
    Label* level = UITheme::add_to(*right, UITheme::make_label(level_line, 20, UITheme::TEXT, HAlign::Left));
    level->name = "LevelLine";
    level->set_font(Art::bold_font());
    // Both numbers become doubles first, since integer division would give 0 until the goal is
    // reached. The clamp keeps a count past the goal, such as 700 of 600, at a full bar.
    const double ratio =
        xp[1] <= 0 ? 1.0 : std::clamp(static_cast<double>(xp[0]) / static_cast<double>(xp[1]), 0.0, 1.0);
    Bar* bar = UITheme::add_to(*right, Bar::make(ratio, XP_COLOUR));
    bar->name = "XpBar";
    bar->custom_minimum_size = {0, 12};

    // The hint quotes the reward rules themselves, with level 1 as the sample of an ordinary level
    // and level 5 of a milestone, so it follows a change in level_reward. An amount missing from
    // the reply reads as 0.
    const Json one = Profile::level_reward(1);
    const Json five = Profile::level_reward(5);
    std::string hint = Loc::tf("Mỗi cấp: +%d Huyết Ngọc, +%d Huân Chương (mốc 5 cấp: +%d).",
                               json::get_int(one, "charms", 0), json::get_int(one, "medals", 0),
                               json::get_int(five, "medals", 0));
    // Above the last title there is no next one, and the hint keeps its first sentence only.
    if (std::optional<LevelTitle> next = _next_title())
        hint += "\n" + Loc::tf("Danh hiệu kế tiếp ở cấp %d: %s", next->level, Loc::t(next->title));
    Label* note = UITheme::add_to(*right, UITheme::make_note(hint, 16));
    note->name = "LevelHint";
    return card;
}

// ---- rename -----------------------------------------------------------------------------------------------------

TextField* ProfileScreen::_add_field(ModalPopup& popup, const std::string& placeholder, int max_length) {
    // The raw pointers stay good while ownership moves from field to column to popup, because the
    // nodes themselves do not move. _field and _error end up on this popup's widgets in place of
    // an earlier popup's, so a page has one current field at a time.
    auto column = std::make_unique<VBoxContainer>();
    column->set_separation(8);
    std::unique_ptr<TextField> field = TextEntry::make(placeholder, max_length);
    TextField* raw = field.get();
    column->add_child(std::move(field));
    Label* error = UITheme::add_to(*column, UITheme::make_label("", 18, ERROR_RED, HAlign::Center));
    error->name = "FieldError";
    error->autowrap = AutowrapMode::Word;
    popup.add_content(std::move(column));
    _field = raw;
    _error = error;
    return raw;
}

TextField* ProfileScreen::popup_field() const {
    TextField* f = _field.get();
    // A handle can still find a field that is already queued for freeing, so that state is tested
    // too. Callers get null as soon as the field is on its way out, and popup_error follows the
    // same rule.
    return f && !f->is_queued_for_free() ? f : nullptr;
}

Label* ProfileScreen::popup_error() const {
    Label* l = _error.get();
    return l && !l->is_queued_for_free() ? l : nullptr;
}

void ProfileScreen::_rename_popup() {
    const Profile& profile = Profile::require();
    // Read once when the popup opens: the body, the button and the check at submit all use this
    // figure, so the player is held to the price that was shown. Zero switches both texts to the
    // free wording.
    const int64_t cost = profile.rename_cost();
    std::string body = cost == 0 ? Loc::t("Lần đổi tên đầu tiên miễn phí.")
                                 : Loc::tf("Đổi tên tốn %d Huân Chương (đang có %d).", cost, profile.medals());
    std::unique_ptr<ModalPopup> popup = ModalPopup::create(Loc::t("Đổi Tên Chỉ Huy"), body);
    popup->name = "RenamePopup";
    popup->set_accent(GOLD);
    TextField* field = _add_field(*popup, Loc::t("Nhập tên mới"), Profile::NAME_LEN_MAX);
    // Starts from the name in the record rather than from player_name(); when the record has none,
    // the field is empty.
    field->set_text(json::get_string(profile.data, "name", ""));
    const std::string label =
        cost == 0 ? Loc::t("Đổi tên miễn phí") : Loc::tf("Đổi tên: %d Huân Chương", cost);
    // A handle instead of this, so that the submit can tell whether the page still exists.
    Handle<ProfileScreen> self(this);
    // Shared by the button and by text_submitted on the field. The checks run in order and the
    // first error wins: the name's own rules, then the medals, then the saving.
    auto submit = [self, cost] {
        ProfileScreen* page = self.get();
        TextField* f = page ? page->popup_field() : nullptr;
        Profile* p = Profile::get();
        // Without a live field or a profile there is nothing to submit, so a repeated submit after
        // the field is gone ends here without a second charge.
        if (!f || !p)
            return;
        const std::string text = f->text();
        std::string error = p->name_error(text);
        if (error.empty() && p->medals() < cost)
            error = Loc::t("Không đủ Huân Chương.");
        // The rename runs inside ProfileCommit::run, and only when both checks left the error
        // empty. A false result is shown as a failure to save.
        if (error.empty() && !ProfileCommit::run([p, text] { return p->rename(text); }))
            error = Loc::t("Không lưu được hồ sơ");
        // On an error the popup stays open with the typed text, so the player can correct it and
        // submit again.
        if (!error.empty()) {
            if (Label* l = page->popup_error())
                l->text = error;
            _play("denied");
            return;
        }
        _play("upgrade");
        // Shows player_name(), read after the commit, rather than the text that was typed.
        _toast(Loc::t("Đã đổi tên!"), p->player_name());
        // This method connects nothing to the popup's closed signal, unlike the settings popup, so
        // after closing it the page has to be refreshed by hand.
        if (ModalPopup* open = page->popup())
            open->close();
        page->_refresh();
    };
    Button* action = popup->add_option(PopupOption(label, GOLD, submit, true, true));
    action->name = "RenameAction";
    field->text_submitted.connect(field, [submit](const std::string&) { submit(); });
    open_popup(std::move(popup));
    // field still points into the popup after the move above, because opening hands over ownership
    // and not a copy. Focus comes last, when the popup has been opened.
    field->grab_focus();
}

// ---- look settings ----------------------------------------------------------------------------------------------

void ProfileScreen::_settings_popup(const std::string& cat) {
    _set_cat = cat;
    std::unique_ptr<ModalPopup> popup = ModalPopup::create(Loc::t("Cài Đặt"), "");
    popup->name = "SettingsPopup";
    popup->set_accent(GOLD);
    auto row = std::make_unique<HBoxContainer>();
    row->set_separation(12);
    auto* cats = row->add<VBoxContainer>();
    cats->set_separation(8);
    cats->custom_minimum_size = {150, 0};
    // Drops the handles of the popup opened before; otherwise the list would grow by three at each
    // opening.
    _set_buttons.clear();
    for (const Tab& c : SETTING_CATS) {
        // An owned copy of the key, because the press handler and the _set_buttons entry both
        // outlast this loop.
        const std::string key(c.key);
        std::unique_ptr<FantasyButton> b = FantasyButton::make(Loc::t(c.label), 56, FantasyButton::Kind::NORMAL,
                                                               false, 20);
        b->name = "Cat_" + key;
        b->pressed.connect(b.get(), [this, key] { _settings_show(key); });
        _set_buttons.emplace_back(key, Handle<Button>(b.get()));
        cats->add_child(std::move(b));
    }
    auto* scroll = row->add<ScrollContainer>();
    scroll->name = "SettingsScroll";
    scroll->horizontal_mode = ScrollMode::Disabled;
    scroll->size_flags_h = SIZE_EXPAND_FILL;
    scroll->custom_minimum_size = {440, 560};
    auto* column = scroll->add<VBoxContainer>();
    column->size_flags_h = SIZE_EXPAND_FILL;
    column->set_separation(10);
    // _settings_show draws into the popup through this handle, so it has to be set before the call
    // that ends this method.
    _set_column = column;
    DragScroll::attach(scroll);
    popup->add_content(std::move(row));
    // The page behind is rebuilt once, after the popup closes, however many picks were made in it.
    popup->closed.connect(this, [this] {
        // Deferred: the popup is still in its layer while it announces that it closes.
        if (Tree* t = tree())
            t->after(0, this, [this] { _refresh(); });
    });
    _settings = open_popup(std::move(popup));
    // Fills the column last, when the buttons to mark and the column to draw in both exist.
    _settings_show(cat);
}

// Serves both as the switch between categories and as the redraw after a pick: the tick moves to
// the new choice because every cell or row is built again from the stored state.
void ProfileScreen::_settings_show(const std::string& cat) {
    _set_cat = cat;
    // The cast gives null both for a button that is gone and for one that is not a FantasyButton,
    // and such entries are skipped.
    for (auto& [key, handle] : _set_buttons)
        if (auto* b = dynamic_cast<FantasyButton*>(handle.get()))
            b->set_kind(key == cat ? FantasyButton::Kind::EMBER : FantasyButton::Kind::NORMAL);
    VBoxContainer* column = _set_column.get();
    if (!column)
        return;
    // A pick arrives from a button inside this very column, so freeing it on the spot would
    // destroy it during its own press handler. The old children are queued instead, and hidden so
    // that they do not show beside the new ones. Counting down keeps the index right even if a
    // child leaves the column; with three children it visits 2, 1, 0.
    for (size_t i = column->child_count(); i-- > 0;) {
        Node* child = column->child(i);
        child->free_later();
        if (auto* c = dynamic_cast<Control*>(child))
            c->visible = false;
    }
    const Profile& profile = Profile::require();
    auto hint = [column](const std::string& text) {
        Label* l = UITheme::add_to(*column, UITheme::make_note(text, 17));
        l->name = "SettingsHint";
    };
    auto grid = [column] {
        auto* g = column->add<GridContainer>();
        g->columns = 3;
        g->set_h_separation(8);
        g->set_v_separation(8);
        return g;
    };
    if (cat == "frame") {
        hint(Loc::t("Khung chân dung bạn đang có. Khung mới mua ở Cửa Hàng hoặc nhận từ sự kiện."));
        GridContainer* g = grid();
        const std::string chosen = LiveOps::frame();
        for (const Collection::FrameRow& row : Collection::FRAMES) {
            // Copied into a string because the pick handler keeps it after the loop has moved on.
            const std::string id(row.id);
            if (!frame_owned(profile, id))
                continue;
            std::unique_ptr<HeroPortrait> picture = HeroPortrait::make_avatar(CELL_PICTURE);
            // Each cell shows its own frame instead of the one in use, so the player can compare
            // them.
            picture->frame_override = id;
            picture->anim_every = 4;
            g->add_child(_settings_cell(std::move(picture), Loc::t(row.name), chosen == id, [this, id] {
                LiveOps::set_frame(id);
                _settings_show("frame");
            }));
        }
    } else if (cat == "title") {
        hint(Loc::t("Danh hiệu cấp mở khi lên cấp Chỉ Huy; danh hiệu đặc biệt mua ở Cửa Hàng."));
        // The current title is recognised by its shown text, so the rows below compare looked-up
        // texts and not keys.
        const std::string current = profile.title_text();
        // Level titles are equipped by a key made from their level, such as "lvl:5" for level 5,
        // while shop titles further down use their item id. _title_row passes either one to
        // LiveOps::equip.
        for (const LevelTitle& row : profile.level_titles_unlocked()) {
            const std::string title = Loc::t(row.title);
            column->add_child(_title_row(title, Loc::tf("Cấp %d", row.level), title == current,
                                         fmt("lvl:%d", row.level)));
        }
        for (std::string_view id : SHOP_TITLES) {
            if (!LiveOps::owns(id))
                continue;
            const std::string title = Loc::t(LiveOps::item_value(id));
            column->add_child(_title_row(title, Loc::t("Cửa Hàng"), title == current, std::string(id)));
        }
    } else {
        // Taken for any key other than "frame" and "title", which makes avatars the fallback.
        hint(Loc::t("Chỉ đổi ảnh đại diện hiển thị. Muốn dùng anh hùng nào trong trận, chọn ở mục Anh Hùng."));
        GridContainer* g = grid();
        const std::string chosen = profile.avatar();
        for (const AvatarOption& option : profile.avatar_options()) {
            std::unique_ptr<HeroPortrait> picture = HeroPortrait::make(option.hero, CELL_PICTURE);
            picture->outfit_override = option.outfit;
            picture->anim_every = 4;
            // The handler keeps the value alone; the option itself is a reference that ends with
            // the loop.
            const std::string value = option.value;
            g->add_child(_settings_cell(std::move(picture), option.label, chosen == value, [this, value] {
                if (Profile* p = Profile::get())
                    p->set_avatar(value);
                _settings_show("avatar");
            }));
        }
    }
}

// The cell takes over the picture. Its selected look is fixed when it is made, so a new choice
// needs new cells, which the pick callers get by calling _settings_show again.
std::unique_ptr<Button> ProfileScreen::_settings_cell(std::unique_ptr<Control> picture, const std::string& label,
                                                      bool selected, std::function<void()> pick) {
    auto cell = std::make_unique<Button>();
    cell->name = selected ? "CellSelected" : "Cell";
    cell->focus_mode = FocusMode::None;
    cell->size_flags_h = SIZE_EXPAND_FILL;
    cell->clip_contents = true;
    const StyleBox box = selected ? UITheme::box(CELL_PICKED_FILL, GOLD, 3, 12, 8)
                                  : UITheme::box(CELL_IDLE_FILL, CELL_IDLE_BORDER, 2, 12, 8);
    // One box for all five button states, so hovering or disabling never hides which cell is
    // selected; the press is shown by the scale animation instead.
    for (const char* look : {"normal", "hover", "pressed", "focus", "disabled"})
        cell->set_style_override(look, box);
    UITheme::_press_anim(*cell, UITheme::CONTENT_PRESS_SCALE);
    auto* column = cell->add<VBoxContainer>();
    // The column is stretched over the button by its anchors, and the cell's height is set by hand
    // below: 84 + 24 + 52 = 160.
    column->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    column->set_separation(4);
    column->mouse_filter = MouseFilter::Ignore;
    column->alignment = BoxAlign::Center;
    column->add_child(centred(std::move(picture), CELL_PICTURE + 24));
    Label* l = UITheme::add_to(*column, UITheme::make_label(selected ? "✓ " + label : label, 15,
                                                            selected ? GOLD : UITheme::WHITE, HAlign::Center));
    l->autowrap = AutowrapMode::Word;
    l->set_font(Art::bold_font());
    // Room for the picture and two lines of label.
    cell->custom_minimum_size = {0, CELL_PICTURE + 24 + 52};
    // The sound comes before the pick, which rebuilds the column and queues this cell for freeing.
    cell->pressed.connect(cell.get(), [pick] {
        _play("click");
        if (pick)
            pick();
    });
    return cell;
}

std::unique_ptr<Button> ProfileScreen::_title_row(const std::string& title, const std::string& source, bool current,
                                                  const std::string& key) {
    std::unique_ptr<FantasyButton> b =
        FantasyButton::make((current ? "✓ " : "") + title + "  ·  " + source, 54,
                            current ? FantasyButton::Kind::EMBER : FantasyButton::Kind::NORMAL, false, 19);
    b->name = current ? "TitleCurrent" : "Title_" + key;
    b->pressed.connect(b.get(), [this, key] {
        // Equip first, then redraw: _settings_show reads the title text again to decide which row
        // carries the tick.
        LiveOps::equip("title", key);
        _play("click");
        _settings_show("title");
    });
    return b;
}
