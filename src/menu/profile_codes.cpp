// ProfileScreen: the one-field input popup, the gift codes that go through it, and the four-board leaderboard
// popup with its per-popup cache.

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/tree.h"
#include "engine/core/utf8.h"
#include "engine/ui/button.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_field.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/profile_screen.h"
#include "services/live_ops.h"
#include "services/net.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "ui/drag_scroll.h"
#include "ui/modal_popup.h"
#include "ui/reward_popup.h"
#include "ui/ui_theme.h"

namespace {

// Runs two popups that wait on network answers, where an answer may arrive after its popup or page
// is gone. A gift code passes from the input popup through a local check to the service, and an
// accepted reply is granted and saved before the page refreshes and shows the reward. The
// leaderboard popup loads the board asked for first and then the others into a cache that starts
// empty with each opened popup, so switching tabs redraws without a new request. Late answers are
// caught by handles in the first popup and by a popup id in the second.
constexpr double BOARD_LIST_HEIGHT = 620;

// A reply without an "ok" field counts as failed, so a malformed answer takes the error path.
bool is_ok(const Json& reply) {
    return json::get_bool(reply, "ok", false);
}

// Only ASCII spaces are trimmed before a code is judged, as the service trims it.
std::string trim_spaces(std::string_view s) {
    // "  AB C " gives b = 2 and e = 5, so 4 characters are kept: "AB C". Inner spaces survive, and
    // tabs are not trimmed.
    size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return "";
    size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

} // namespace

// Each key serves as the cache key, as the suffix of the tab button's name and, except for
// "daily", as the board name sent to the service. The labels are source texts that go through Loc
// when the tabs are built.
const std::array<ProfileScreen::Tab, 4> ProfileScreen::BOARDS = {
    {{"daily", "Hằng Ngày"}, {"endless", "Vô Tận"}, {"level", "Cấp Chỉ Huy"}, {"stars", "Tổng Sao"}}};

// ---- the one-field popup ----------------------------------------------------------------------------------------

void ProfileScreen::_input_popup(const std::string& title, const std::string& body, const std::string& placeholder,
                                 const std::string& action, Operation operation) {
    // The popup is built and wired while still owned here. The raw field pointer stays good after
    // the move into open_popup, because moving a unique_ptr does not move the object.
    std::unique_ptr<ModalPopup> popup = ModalPopup::create(title, body);
    popup->name = "InputPopup";
    popup->set_accent(BLUE);
    TextField* field = _add_field(*popup, placeholder, GIFT_CODE_MAX);
    // The button and the Enter key each hold a copy of submit, so the flag is shared: whichever
    // fires first blocks the other until the operation reports back.
    auto busy = std::make_shared<bool>(false);
    Handle<ProfileScreen> self(this);
    auto submit = [self, busy, operation] {
        ProfileScreen* page = self.get();
        // A page that is gone, a popup without a field, a request under way or a text of spaces
        // alone all end here without a message.
        TextField* f = page ? page->popup_field() : nullptr;
        if (!f || *busy || trim_spaces(f->text()).empty())
            return;
        *busy = true;
        // Set before the operation starts, which may call its callback at once, as the gift code
        // check does when it refuses. The label is held by handle because a network answer can
        // outlive the popup.
        Handle<Label> error(page->popup_error());
        if (Label* l = error.get())
            l->text = Loc::t("Đang kết nối...");
        // The text goes out as typed, untrimmed. The operation must call the callback once it is
        // finished, even on success, or the popup stays busy and ignores further submits.
        operation(f->text(), page->popup(), [busy, error](const std::string& message) {
            *busy = false;
            if (Label* l = error.get(); l && !l->is_queued_for_free())
                l->text = message;
        });
    };
    Button* b = popup->add_option(PopupOption(action, UITheme::WARN, submit, true, true));
    b->name = "InputAction";
    field->text_submitted.connect(field, [submit](const std::string&) { submit(); });
    open_popup(std::move(popup));
    field->grab_focus();
}

// Returns the message to show, or an empty string when the code may be sent. The length is counted
// in characters after trimming, so outer spaces do not use up the limit.
std::string ProfileScreen::_gift_code_error(std::string_view code) {
    const std::string trimmed = trim_spaces(code);
    // Printable characters only: nothing hidden, turned around or broken travels to the service.
    if (trimmed.empty() || utf8::length(trimmed) > static_cast<size_t>(GIFT_CODE_MAX) || !utf8::valid(trimmed) ||
        utf8::plain(trimmed, GIFT_CODE_MAX) != trimmed)
        return Loc::t("Mã quà không hợp lệ.");
    return "";
}

void ProfileScreen::_gift_popup() {
    Handle<ProfileScreen> self(this);
    _input_popup(
        Loc::t("Nhập Mã Quà"), Loc::t("Mã quà tặng từ nhà phát triển (sự kiện, đền bù...). Mỗi mã nhập một lần."),
        Loc::t("Mã quà"), Loc::t("Nhận quà"),
        [self](const std::string& text, ModalPopup* popup, std::function<void(const std::string&)> done) {
            Net* net = Net::get();
            ProfileScreen* page = self.get();
            // The text check comes first, so a bad code gets its own message even when the network
            // service is missing. A good code with no service or page falls back to the "disabled"
            // text.
            if (std::string refused = _gift_code_error(text); !refused.empty() || !net || !page) {
                _play("denied");
                done(refused.empty() ? Net::error_text("disabled") : refused);
                return;
            }
            // The service answers later, so the popup is kept as a handle and looked up again
            // before it is closed.
            Handle<ModalPopup> asked(popup);
            net->redeem(
                text,
                [self, asked, done](const Json& reply) {
                    if (!is_ok(reply)) {
                        _play("denied");
                        done(Net::error_text(json::get_string(reply, "error", "")));
                        return;
                    }
                    // Takes and drops whatever receipt was left from before, so that the one taken
                    // for the reward popup below belongs to this gift.
                    LiveOps::take_receipt();
                    if (reply.contains("reward") && reply["reward"].is_object())
                        LiveOps::grant_remote(reply["reward"]);
                    // Achievements are checked after the grant and before the save, so anything
                    // the gift unlocks is written together with it. Neither step needs the page,
                    // which may have gone by now.
                    if (Profile* p = Profile::get()) {
                        p->check_achievements();
                        p->save();
                    }
                    if (ModalPopup* open = asked.get(); open && !open->is_closing())
                        open->close();
                    _play("research");
                    done("");
                    ProfileScreen* page = self.get();
                    Tree* t = page ? page->tree() : nullptr;
                    if (!t)
                        return;
                    // The refresh and the reward popup wait for a later turn of the tree, after
                    // the input popup has been told to close. The page is looked up once more
                    // because it can go away in between.
                    t->after(0, page, [self] {
                        ProfileScreen* p = self.get();
                        if (!p)
                            return;
                        p->_refresh();
                        p->open_popup(RewardPopup::make(LiveOps::take_receipt(), Loc::t("Nhận quà thành công!")));
                    });
                },
                page);
        });
}

// ---- leaderboards -----------------------------------------------------------------------------------------------

std::string ProfileScreen::_score_text(std::string_view board, int64_t score, std::string_view extra) {
    // These two boards prefer the text sent with the entry: a "level" entry with score 5 and no
    // extra shows "5", with an extra it shows that text alone. The other boards ignore extra, so
    // 40 on "stars" shows "40★". An unknown board shows the bare number.
    if (board == "daily" || board == "level")
        return extra.empty() ? std::to_string(score) : std::string(extra);
    if (board == "endless")
        return Loc::tf("%d đêm", score);
    if (board == "stars")
        return fmt("%d★", score);
    return std::to_string(score);
}

void ProfileScreen::_leaderboard_popup(const std::string& board) {
    _play("click");
    std::unique_ptr<ModalPopup> popup = ModalPopup::create(Loc::t("Bảng Xếp Hạng"), "");
    popup->name = "LeaderboardPopup";
    popup->set_accent(GOLD);
    // A new id and a fresh Board come before any request, so answers meant for an earlier popup no
    // longer match and its cached replies are gone.
    _lb_id++;
    _lb = Board{};
    _lb->id = _lb_id;
    _lb->shown = board;

    auto tabs = std::make_unique<HBoxContainer>();
    tabs->name = "BoardTabs";
    tabs->set_separation(6);
    for (const Tab& tab : BOARDS) {
        const std::string key(tab.key);
        std::unique_ptr<FantasyButton> b =
            FantasyButton::make(Loc::t(tab.label), 54, FantasyButton::Kind::NORMAL, false, 17);
        b->name = "Board_" + key;
        b->size_flags_h = SIZE_EXPAND_FILL;
        b->pressed.connect(b.get(), [this, key] {
            _play("click");
            _show_board(key);
        });
        tabs->add_child(std::move(b));
    }
    // Taken before the move: the popup owns the widgets from then on, and _lb only refers to them.
    _lb->tabs = tabs.get();
    popup->add_content(std::move(tabs));
    std::unique_ptr<Label> me = UITheme::make_label(Loc::t("Đang tải..."), 20, GOLD, HAlign::Center);
    me->name = "BoardMe";
    me->autowrap = AutowrapMode::Word;
    _lb->me = me.get();
    popup->add_content(std::move(me));
    auto scroll = std::make_unique<ScrollContainer>();
    scroll->name = "BoardScroll";
    scroll->horizontal_mode = ScrollMode::Disabled;
    scroll->custom_minimum_size = {0, BOARD_LIST_HEIGHT};
    auto* list = scroll->add<VBoxContainer>();
    list->name = "BoardList";
    list->size_flags_h = SIZE_EXPAND_FILL;
    list->set_separation(6);
    _lb->list = list;
    _lb->sc = scroll.get();
    ScrollContainer* sc = scroll.get();
    popup->add_content(std::move(scroll));
    DragScroll::attach(sc);
    open_popup(std::move(popup));
    // With the cache still empty this marks the active tab and shows the loading text. It must
    // come before the request so the popup has a state to show while waiting.
    _show_board(board);
    const int id = _lb_id;
    // The other boards are asked for only after the first answer has been accepted for this same
    // popup. An error reply counts as accepted too, while closing the popup early spares the
    // remaining requests.
    _load_board(board, id, [this, board, id] {
        for (const Tab& tab : BOARDS)
            if (tab.key != board)
                _load_board(std::string(tab.key), id);
    });
}

void ProfileScreen::_load_board(const std::string& board, int popup_id, std::function<void()> then) {
    Net* net = Net::get();
    if (!net)
        return;
    // The service knows the daily board under a name from Net, but the reply is filed under the
    // plain "daily" key that the tabs use.
    net->leaderboard(
        board == "daily" ? Net::daily_board() : board,
        [this, board, popup_id, then](const Json& reply) {
            if (_take_board(board, popup_id, reply) && then)
                then();
        },
        this);
}

// Returns whether the popup that asked is still the current one, which decides if the follow-up
// requests go out.
bool ProfileScreen::_take_board(const std::string& board, int popup_id, const Json& reply) {
    // An answer for a popup closed or replaced meanwhile is worthless.
    if (!_lb || _lb->id != popup_id || !board_list())
        return false;
    // Failed replies are kept as well, so their tab shows the error, not endless loading. If the
    // player has moved to "stars" when "daily" arrives, the reply is only stored and the visible
    // list stays untouched.
    _lb->cache[board] = reply;
    if (_lb->shown == board)
        _show_board(board);
    return true;
}

// Redraws the whole list from the cache and sends no request itself. It runs on a tab press, on
// opening and when the shown board's reply arrives.
void ProfileScreen::_show_board(const std::string& board) {
    if (!_lb)
        return;
    VBoxContainer* list = _lb->list.get();
    Label* me = _lb->me.get();
    if (!list || list->is_queued_for_free() || !me)
        return;
    // Recorded before the cache is looked at, so a reply that comes in later knows this board is
    // the one to redraw.
    _lb->shown = board;
    if (HBoxContainer* tabs = _lb->tabs.get())
        for (size_t i = 0; i < tabs->child_count(); i++)
            if (auto* b = dynamic_cast<FantasyButton*>(tabs->child(i)))
                b->set_kind(b->name == "Board_" + board ? FantasyButton::Kind::PRIMARY : FantasyButton::Kind::NORMAL);
    // The old rows are freed later, not now, so they are hidden at once to keep them from showing
    // beside the new ones.
    for (size_t i = list->child_count(); i-- > 0;) {
        Node* child = list->child(i);
        child->free_later();
        if (auto* c = dynamic_cast<Control*>(child))
            c->visible = false;
    }
    if (ScrollContainer* sc = _lb->sc.get())
        sc->set_scroll_vertical(0);
    if (!_lb->cache.contains(board)) {
        me->text = Loc::t("Đang tải...");
        return;
    }
    const Json& reply = _lb->cache[board];
    if (!is_ok(reply)) {
        me->text = Net::error_text(json::get_string(reply, "error", ""));
        return;
    }
    // The conditional yields a copy whose life the reference extends, so the empty fallback does
    // not dangle. A missing or non-object "me" means the player has no score here.
    const Json& mine = reply.contains("me") && reply["me"].is_object() ? reply["me"] : Json();
    me->text = mine.is_object()
                   ? Loc::tf("Hạng của bạn: #%d / %d", json::get_int(mine, "rank", 0), json::get_int(reply, "total", 0))
                   : Loc::t("Bạn chưa có điểm ở bảng này");
    const Json& top = json::get_array(reply, "top");
    if (top.empty()) {
        Label* l = UITheme::add_to(*list, UITheme::make_label(Loc::t("Chưa có ai, hãy là người đầu tiên!"), 19,
                                                              UITheme::TEXT_DIM, HAlign::Center));
        l->name = "BoardEmpty";
        l->autowrap = AutowrapMode::Word;
        return;
    }
    const Color places[] = {PLACE_GOLD, PLACE_SILVER, PLACE_BRONZE};
    int place = 0;
    for (const Json& entry : top) {
        // The rank shown is the position in the reply's list, not a field of the entry. Place 2
        // reads places[1], silver with a border of 2; place 4 falls to PLACE_OTHER with a border
        // of 1.
        place++;
        const Color colour = place <= 3 ? places[place - 1] : PLACE_OTHER;
        auto* panel = list->add<PanelContainer>();
        panel->name = "BoardRow";
        StyleBox box = UITheme::box({0.06, 0.045, 0.07, 0.94}, colour.with_alpha(0.6), place <= 3 ? 2 : 1, 10, 10);
        panel->set_style_override("panel", box);
        auto* row = panel->add<HBoxContainer>();
        row->set_separation(10);
        Label* rank = UITheme::add_to(*row, UITheme::make_heading(fmt("#%d", place), 20, colour, HAlign::Left));
        rank->custom_minimum_size = {56, 0};
        rank->size_flags_v = SIZE_SHRINK_CENTER;
        // Other players' texts arrive cleaned by the client; they are shown as they are, never looked up.
        std::string name = Net::plain_text(json::get_string(entry, "name", ""), Net::SHORT_TEXT_MAX);
        Label* who = UITheme::add_to(*row, UITheme::make_label(name.empty() ? "?" : name, 19, UITheme::WHITE));
        who->name = "BoardName";
        // The name takes the width left between rank and score and is cut with an ellipsis, so a
        // long one cannot push the score out.
        who->size_flags_h = SIZE_EXPAND_FILL;
        who->size_flags_v = SIZE_SHRINK_CENTER;
        who->clip_text = true;
        who->text_overrun = OverrunBehavior::TrimEllipsis;
        const std::string extra = Net::plain_text(json::get_string(entry, "extra", ""), Net::SHORT_TEXT_MAX);
        Label* score = UITheme::add_to(
            *row, UITheme::make_heading(_score_text(board, json::get_int(entry, "score", 0), extra), 19, GOLD,
                                        HAlign::Right));
        score->name = "BoardScore";
        score->size_flags_v = SIZE_SHRINK_CENTER;
    }
}

Label* ProfileScreen::board_me() const {
    return _lb ? _lb->me.get() : nullptr;
}

// A list already queued for freeing counts as gone, which is how _take_board notices a popup on
// its way out.
VBoxContainer* ProfileScreen::board_list() const {
    VBoxContainer* l = _lb ? _lb->list.get() : nullptr;
    return l && !l->is_queued_for_free() ? l : nullptr;
}

std::string ProfileScreen::board_shown() const {
    return _lb ? _lb->shown : "";
}
