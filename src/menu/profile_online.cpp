// ProfileScreen: the online panel — the Google link and its sign-in flow, the choice between the cloud's progress
// and the device's, signing out, the forced backup and the saved-at line.

#include "data/server_clock.h"
#include "engine/core/calendar.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/tree.h"
#include "engine/ui/button.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/profile_screen.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/net.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "services/transition.h"
#include "ui/modal_popup.h"
#include "ui/toast.h"
#include "ui/ui_theme.h"

namespace {

// Builds the account panel and runs flows that each span several network callbacks. Signing in
// opens a browser and then polls under the session string in _login_session; clearing or replacing
// that string silences the polls still pending. A finished sign-in is applied directly, unless an
// existing account's save meets progress on this device: then the player picks a side and must
// confirm an overwrite. Applying a link or signing out can lead to the menu scene, so those
// callbacks look the page up again through a handle before touching it.
constexpr double ACTION_WIDTH = 190;

bool is_ok(const Json& reply) {
    return json::get_bool(reply, "ok", false);
}

} // namespace

// An empty email is what marks the device as not linked, and it is also the result when Net is
// missing. The panel is therefore built even without a network service, showing the sign-in
// button.
std::unique_ptr<Control> ProfileScreen::_online_panel() {
    Net* net = Net::get();
    std::unique_ptr<PanelContainer> panel = MenuScreen::panel(BLUE);
    panel->name = "Online";
    auto* column = panel->add<VBoxContainer>();
    column->set_separation(10);
    const std::string email = net ? net->google_email() : "";
    if (!email.empty()) {
        auto* row = column->add<HBoxContainer>();
        row->set_separation(10);
        Label* linked = UITheme::add_to(
            *row, UITheme::make_label(Loc::tf("✓ Đã liên kết Google: %s", Net::mask_email(email)), 19, UITheme::GOOD));
        linked->name = "LinkedLine";
        linked->size_flags_h = SIZE_EXPAND_FILL;
        linked->size_flags_v = SIZE_SHRINK_CENTER;
        linked->autowrap = AutowrapMode::WordSmart;
        std::unique_ptr<FantasyButton> out =
            FantasyButton::make(Loc::t("Đăng xuất"), 48, FantasyButton::Kind::NORMAL, false, 18);
        out->name = "SignOut";
        out->custom_minimum_size = {150, 48};
        out->size_flags_h = 0;
        out->pressed.connect(out.get(), [this] { _logout_popup(); });
        row->add_child(std::move(out));
    } else {
        Label* hint = UITheme::add_to(
            *column, UITheme::make_note(Loc::t("Đăng nhập Google để tự sao lưu tiến trình và lấy lại trên máy khác."),
                                        17));
        hint->name = "SignInHint";
        std::unique_ptr<FantasyButton> in =
            FantasyButton::make(Loc::t("Đăng nhập Google"), 68, FantasyButton::Kind::PRIMARY, true, 28);
        in->name = "SignIn";
        in->pressed.connect(in.get(), [this] { _google_login(); });
        column->add_child(std::move(in));
    }
    Label* saved = UITheme::add_to(*column, UITheme::make_label("", 16, UITheme::TEXT_DIM, HAlign::Center));
    saved->name = "SavedAt";
    // Kept so that _update_saved_label can rewrite this line later. The label starts empty and the
    // call right below fills or hides it.
    _saved_label = saved;
    _update_saved_label();

    auto* buttons = column->add<HBoxContainer>();
    buttons->set_separation(10);
    buttons->alignment = BoxAlign::Center;
    // A local table keeps the three buttons alike; each entry carries its node name, its
    // untranslated caption and what a press runs.
    struct Action {
        const char* name;
        std::string_view text;
        std::function<void()> run;
    };
    const Action actions[] = {{"BackupNow", "Sao lưu ngay", [this] { _backup_now(); }},
                              {"Leaderboards", "Bảng Xếp Hạng", [this] { _leaderboard_popup("daily"); }},
                              {"GiftCode", "Nhập Mã Quà", [this] { _gift_popup(); }}};
    for (const Action& a : actions) {
        std::unique_ptr<FantasyButton> b = FantasyButton::make(Loc::t(a.text), 56, FantasyButton::Kind::EMBER, false,
                                                               18);
        b->name = a.name;
        // Narrow enough to go without the side diamonds, whose room the captions need.
        b->custom_minimum_size = {ACTION_WIDTH, 56};
        b->size_flags_h = 0;
        b->pressed.connect(b.get(), a.run);
        buttons->add_child(std::move(b));
    }
    return panel;
}

void ProfileScreen::_update_saved_label() {
    Label* label = _saved_label.get();
    if (!label || label->is_queued_for_free())
        return;
    const Net* net = Net::get();
    const int64_t at = net ? net->saved_at() : 0;
    // A time of 0 stands for no known save, also when Net is missing, and hides the line so that
    // no date from 1970 appears.
    label->visible = at > 0;
    if (at <= 0)
        return;
    // The device's zone offset, applied to the save's UTC time.
    const int64_t local = at + (ServerClock::local_now() - ServerClock::utc_now());
    // Day and time of day are split with floor arithmetic so that the seconds stay within 0 to
    // 86399. A save at 73800 with a zone of +25200 gives 99000: day 1 and 12600 seconds, shown as
    // 03:30 on the next day.
    const cal::Date date = cal::civil_from_days(cal::floor_div(local, 86400));
    const int64_t secs = cal::floor_mod(local, 86400);
    label->text = Loc::tf("Sao lưu lần cuối: %02d:%02d %02d/%02d/%d", secs / 3600, secs / 60 % 60, date.day,
                          date.month, date.year);
}

// ---- sign-in ----------------------------------------------------------------------------------------------------

bool ProfileScreen::_has_local_progress() const {
    const Profile& p = Profile::require();
    const Json& d = p.data;
    if (json::get_int(d, "cmd_xp", 0) > 0 || p.stat("nights_won") > 0 || p.stat("campaigns_won") > 0 ||
        p.total_stars() > 0)
        return true;
    // Anything else of value the cloud copy would replace: currencies, check-ins, bought or won looks and items,
    // raised heroes and upgrades, achievements, campaign progress and runs in progress.
    if (p.medals() > 0 || LiveOps::charms() > 0 || LiveOps::checkin_count() > 0)
        return true;
    // A single frame or skin does not count as progress; a second one does. For owned items and
    // achievements one entry is enough.
    if (!json::get_array(d, "owned").empty() || !json::get_array(d, "achievements").empty() ||
        json::get_array(d, "frames").size() > 1 || json::get_array(d, "skins").size() > 1)
        return true;
    // An entry left at 0 is not progress, so the values are tested and not just the presence of
    // keys.
    for (const char* key : {"inv", "upgrades"})
        for (const auto& [id, n] : json::get_object(d, key).items())
            if (json::to_int(n, 0) > 0)
                return true;
    // The hero "storm" counts only from level 2, every other hero from level 1. A record with
    // storm at 1 and the rest at 0 is still a fresh one.
    for (const auto& [id, level] : json::get_object(d, "heroes").items())
        if (json::to_int(level, 0) > (id == "storm" ? 1 : 0))
            return true;
    if (GameState* gs = GameState::get()) {
        const Json progress = gs->load_progress();
        // The "last" entry is skipped, and a campaign entry counts only when it is a non-empty
        // object.
        for (const auto& [key, value] : progress.items())
            if (key != "last" && value.is_object() && !value.empty())
                return true;
        // A run in progress is recognised by its file name alone, such as save_x.json; the file is
        // not opened.
        for (const std::string& name : Files::list_user())
            if (name.starts_with("save_") && name.ends_with(".json"))
                return true;
    }
    return false;
}

// Shared by a failed start and a failed poll, so both report in the same words.
void ProfileScreen::_login_failed(const std::string& error) {
    _toast(Loc::t("Chưa đăng nhập được"), Net::error_text(error, true));
}

void ProfileScreen::_google_login() {
    Net* net = Net::get();
    _play("click");
    std::unique_ptr<ModalPopup> waiting = ModalPopup::create(Loc::t("Đăng Nhập Google"), Loc::t("Đang mở trình duyệt..."));
    waiting->name = "LoginWaiting";
    waiting->set_accent(BLUE);
    // The popup passes to the page here, and the handle lets the reply find out whether it is
    // still open.
    Handle<ModalPopup> wait_handle(open_popup(std::move(waiting)));
    // A new sign-in replaces any earlier one, whose answers are then ignored.
    _login_session.clear();
    if (!net)
        return;
    // The reply brings the session and the address of the sign-in page; only then does the waiting
    // popup give way to the one with the reopen button.
    net->google_begin(
        [this, wait_handle](const Json& reply) {
            ModalPopup* w = wait_handle.get();
            // Closing the waiting popup cancels the sign-in: the reply is dropped and no polling
            // begins.
            if (!w || w->is_closing())
                return;
            if (!is_ok(reply)) {
                w->close();
                _login_failed(json::get_string(reply, "error", ""));
                return;
            }
            const std::string session = json::get_string(reply, "session", "");
            const std::string url = json::get_string(reply, "url", "");
            // Stored before the first poll is scheduled, since each poll compares its own session
            // with this one and gives up when they differ.
            _login_session = session;
            w->close();
            std::unique_ptr<ModalPopup> popup = ModalPopup::create(
                Loc::t("Đăng Nhập Google"),
                Loc::t("Chọn tài khoản Google trong trình duyệt. Đăng nhập xong quay lại game, game tự nhận."));
            popup->name = "LoginPopup";
            popup->set_accent(BLUE);
            popup->add_option(PopupOption(
                Loc::t("Mở lại trình duyệt"), UITheme::NONE,
                [url] {
                    if (Net* n = Net::get())
                        n->open_browser(url);
                },
                true, true));
            // Closing the popup ends the polling. The comparison keeps an older popup that closes
            // late from wiping the session of a newer sign-in.
            popup->closed.connect(this, [this, session] {
                if (_login_session == session)
                    _login_session.clear();
            });
            _login_popup = open_popup(std::move(popup));
            _poll_login(session, url, 0);
        },
        this);
}

// Schedules one poll after a pause and calls itself again while the answer is still open. The
// count starts at 0 and travels through the arguments, so at most LOGIN_POLLS requests are sent,
// and reaching the limit ends the polling silently.
void ProfileScreen::_poll_login(std::string session, std::string url, int polls) {
    Tree* t = tree();
    if (!t || polls >= LOGIN_POLLS)
        return;
    t->after(LOGIN_POLL_EVERY, this, [this, session, url, polls] {
        // The session is checked when the timer fires and again when the reply arrives, because
        // the player may close the popup or start over during either wait.
        if (_login_session.empty() || _login_session != session || !is_inside_tree())
            return;
        Net* net = Net::get();
        if (!net)
            return;
        net->google_poll(
            session,
            [this, session, url, polls](const Json& reply) {
                if (_login_session != session)
                    return;
                // A lost connection is treated like "pending", since the player may be in the
                // browser with a brief network gap. Such tries still use up the count; any other
                // error ends the sign-in.
                const bool again = json::get_string(reply, "status") == "pending" ||
                                   (!is_ok(reply) && json::get_string(reply, "error") == "network");
                if (again) {
                    _poll_login(session, url, polls + 1);
                    return;
                }
                // Cleared before the popup closes, so its closed handler finds nothing to cancel
                // and a second reply for the same session is ignored.
                _login_session.clear();
                if (ModalPopup* p = _login_popup.get(); p && !p->is_closing())
                    p->close();
                if (!is_ok(reply)) {
                    _login_failed(json::get_string(reply, "error", ""));
                    return;
                }
                _google_done(reply);
            },
            this);
    });
}

// Asks the player only when all three hold: the account already existed, its reply carries a save,
// and this device has progress. In every other case nothing needs choosing and the reply is
// applied at once.
void ProfileScreen::_google_done(const Json& reply) {
    const bool cloud_has_save = reply.is_object() && reply.contains("save") && reply["save"].is_object();
    if (json::get_string(reply, "mode") != "existing" || !cloud_has_save || !_has_local_progress()) {
        _apply_google(reply, false);
        return;
    }
    const Profile& profile = Profile::require();
    const Json& cloud = json::get_object(reply["save"], "profile");
    // Cloud values come from outside, so negative experience is raised to 0 before the level is
    // worked out; the medals below are treated alike.
    const int cloud_level = Profile::level_of_xp(std::max<int64_t>(0, json::get_int(cloud, "cmd_xp", 0)));
    std::string body = Loc::tf("Tài khoản Google này đã có tiến trình trên đám mây (Cấp %d, %d Huân Chương, điểm "
                               "danh %d ngày tháng này).\nMáy này: Cấp %d, %d Huân Chương, điểm danh %d ngày tháng "
                               "này.\nBạn muốn dùng bản nào?",
                               cloud_level, std::max<int64_t>(0, json::get_int(cloud, "medals", 0)),
                               _checkin_days_in(cloud), profile.cmd_level(), profile.medals(),
                               LiveOps::checkin_month_count());
    std::unique_ptr<ModalPopup> popup = ModalPopup::create(Loc::t("Tài khoản đã có tiến trình"), body, {}, false);
    popup->name = "LoginChoice";
    popup->set_accent(BLUE);
    // The reply is captured by value because the choice is made long after the network callback
    // that delivered it has returned.
    popup->add_option(PopupOption(Loc::t("Dùng tiến trình đám mây"), UITheme::GOOD,
                                  [this, reply] { _apply_google(reply, false); }));
    // Keeping this device's copy replaces the cloud one for good, so this option leads to a second
    // question and does not apply anything yet.
    popup->add_option(PopupOption(Loc::t("Giữ tiến trình máy này"), UITheme::NONE,
                                  [this, reply] { _confirm_keep_local(reply); }));
    open_popup(std::move(popup));
}

// The last stop before the cloud copy is overwritten. "Vẫn ghi đè" is the one place that passes
// keep_local as true, and the other option still lets the player turn back to the cloud copy.
void ProfileScreen::_confirm_keep_local(const Json& reply) {
    std::unique_ptr<ModalPopup> popup = ModalPopup::create(
        Loc::t("Ghi đè đám mây?"),
        Loc::t("Tiến trình trên đám mây của tài khoản này (kể cả điểm danh) sẽ bị thay bằng tiến trình trên máy này "
               "và không khôi phục được. Chắc chắn giữ bản máy này?"),
        {}, false);
    popup->name = "LoginOverwrite";
    popup->set_accent(OVERWRITE);
    popup->add_option(PopupOption(Loc::t("Dùng tiến trình đám mây"), UITheme::GOOD,
                                  [this, reply] { _apply_google(reply, false); }));
    popup->add_option(PopupOption(Loc::t("Vẫn ghi đè"), UITheme::ACCENT, [this, reply] { _apply_google(reply, true); }));
    open_popup(std::move(popup));
}

void ProfileScreen::_apply_google(const Json& reply, bool keep_local) {
    Net* net = Net::get();
    if (!net)
        return;
    // The callback captures a handle and not this, because the page can be gone by the time the
    // link has been applied.
    Handle<ProfileScreen> self(this);
    net->apply_google(reply, keep_local, [self](Net::Linked result) {
        Net* n = Net::get();
        const std::string masked = n ? Net::mask_email(n->google_email()) : "";
        // The toast depends on ok and the scene change on loaded, two separate results: a profile
        // can be loaded and the menu restarted even when the message reports a failure.
        if (result.ok) {
            _play("upgrade");
            _toast(Loc::t("Đã liên kết Google"), masked);
        } else {
            _toast(Loc::t("Chưa sao lưu được"), n ? Net::error_text(n->last_error()) : "");
        }
        // Every screen starts again from the profile just loaded, whether or not this page is still there.
        if (result.loaded) {
            if (Transition* t = Transition::get())
                t->go(GameState::SCENE_MENU);
            return;
        }
        // Without a newly loaded profile the page stays and only needs redrawing, for instance to
        // swap the sign-in button for the linked line.
        if (ProfileScreen* page = self.get(); page && page->is_inside_tree())
            page->_refresh();
    });
}

// ---- sign-out and backup ----------------------------------------------------------------------------------------

void ProfileScreen::_logout_popup() {
    const Net* net = Net::get();
    std::unique_ptr<ModalPopup> popup = ModalPopup::create(
        Loc::t("Đăng xuất Google"),
        Loc::tf("Tiến trình của bạn được sao lưu lên tài khoản %s trước khi đăng xuất. Sau đó máy này trở về như mới; "
                "đăng nhập lại để lấy lại tiến trình.",
                Net::mask_email(net ? net->google_email() : "")));
    popup->name = "SignOutPopup";
    popup->set_accent(BLUE);
    Button* b = popup->add_option(PopupOption(Loc::t("Đăng xuất"), UITheme::ACCENT, [this] { _logout_do(); }, true,
                                              true));
    b->name = "SignOutAction";
    open_popup(std::move(popup));
}

void ProfileScreen::_logout_do() {
    Net* net = Net::get();
    if (!net)
        return;
    _toast(Loc::t("Đang sao lưu..."));
    Handle<ProfileScreen> self(this);
    // A page left in the meantime gets neither message nor scene change. On failure the player
    // stays here and can try again; on success the menu scene starts anew.
    net->sign_out([self](bool ok) {
        ProfileScreen* page = self.get();
        if (!page || !page->is_inside_tree())
            return;
        if (!ok) {
            _toast(Loc::t("Chưa đăng xuất được"), Loc::t("Chưa sao lưu được lên đám mây, kiểm tra mạng rồi thử lại."));
            return;
        }
        _play("click");
        if (Transition* t = Transition::get())
            t->go(GameState::SCENE_MENU);
    });
}

void ProfileScreen::_backup_now() {
    Net* net = Net::get();
    _play("click");
    _toast(Loc::t("Đang sao lưu..."));
    if (!net)
        return;
    Handle<ProfileScreen> self(this);
    net->sync(true, false, [self](bool ok) {
        ProfileScreen* page = self.get();
        if (!page || !page->is_inside_tree())
            return;
        Net* n = Net::get();
        if (ok)
            _toast(Loc::t("Đã sao lưu đám mây"));
        else
            _toast(Loc::t("Chưa sao lưu được"), n ? Net::error_text(n->last_error()) : "");
        // Redrawn after success and failure alike, so the saved-at line follows what Net now
        // reports.
        page->_refresh();
    });
}

// Counts the check-in days of a cloud profile for the current month only, to match the device's
// own count in the same question. A record with 12 days from last month gives 0, as does a profile
// without check-ins.
int64_t ProfileScreen::_checkin_days_in(const Json& profile) {
    const Json& checkin = json::get_object(profile, "checkin");
    if (checkin.empty() || json::get_string(checkin, "month", "") != LiveOps::_month_key(LiveOps::checkin_date()))
        return 0;
    return static_cast<int64_t>(json::get_array(checkin, "days").size());
}
