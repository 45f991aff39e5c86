#pragma once
// The profile page ("Hồ Sơ Chỉ Huy", scene GameState::SCENE_PROFILE): the player's identity card (avatar, name,
// title, commander level) with the rename and look-settings popups, the online account with the Google sign-in,
// cloud backups, gift codes and leaderboards, then the battle statistics, play style, showcase, collection summary
// and run history. Everything it shows is read from the profile, live ops and the online client whenever the page
// is rebuilt, and every choice goes through their operations; after a change the whole page is built again.
//
// The class is split by concern: profile_screen.cpp (the page, identity card, rename and look settings),
// profile_stats.cpp (statistics, play style, showcase, collection, history), profile_online.cpp (account, sign-in,
// backups) and profile_codes.cpp (the one-field popup, gift codes, leaderboards).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/json.h"
#include "ui/menu_screen.h"

class Button;
class Control;
class HBoxContainer;
class Label;
class ModalPopup;
class PanelContainer;
class ScrollContainer;
class TextField;
class VBoxContainer;
struct Achievement;
struct LevelTitle;

class ProfileScreen : public MenuScreen {
public:
    // The page's gold: the card's border, the popups' accent and every selection mark.
    static constexpr Color GOLD{1.0, 0.8, 0.4};
    // Error lines under a text field.
    static constexpr Color ERROR_RED{1.0, 0.45, 0.45};
    // The online popups' accent.
    static constexpr Color BLUE{0.45, 0.75, 1.0};
    // The accent of the question before the cloud copy is overwritten.
    static constexpr Color OVERWRITE{1.0, 0.5, 0.4};
    // The leaderboard's first three places, and the others.
    static constexpr Color PLACE_GOLD{1.0, 0.82, 0.3};
    static constexpr Color PLACE_SILVER{0.82, 0.85, 0.92};
    static constexpr Color PLACE_BRONZE{0.85, 0.55, 0.3};
    static constexpr Color PLACE_OTHER{0.5, 0.42, 0.38};
    // Sign-in polling: seconds between polls, and how many before giving up (ten minutes).
    static constexpr double LOGIN_POLL_EVERY = 2.0;
    static constexpr int LOGIN_POLLS = 300;
    // Longest gift code sent: printable characters only.
    static constexpr int GIFT_CODE_MAX = 64;

    // A category of the settings popup, or a leaderboard tab: its key and its label (looked up when shown).
    struct Tab {
        std::string_view key;
        std::string_view label;
    };
    static const std::array<Tab, 3> SETTING_CATS;
    static const std::array<Tab, 4> BOARDS;
    // The bought titles in the order the settings popup offers them.
    static constexpr std::array<std::string_view, 3> SHOP_TITLES = {"title_bossbane", "title_abyss",
                                                                    "title_bloodmoon"};

    ProfileScreen();

    // ---- shared and static helpers ----
    // A small rounded badge (dark red, gold border) holding "Cấp %d" in the bold face at size; it ignores touches
    // and sits centred in its row. The main menu's profile button shows it too.
    static std::unique_ptr<PanelContainer> _level_badge(int level, int size);
    // The first level title above the commander's level; none at and above the last one.
    static std::optional<LevelTitle> _next_title();
    // Digits grouped by threes with "." (1.234.567).
    static std::string _fmt(int64_t n);
    // A play-style cell: the caption, the picture centred under it and the label under that.
    static std::unique_ptr<Control> _style_cell(std::string caption, std::unique_ptr<Control> picture,
                                                std::string label);
    // The achievement row of an id, or null.
    static const Achievement* _ach(std::string_view id);
    // A leaderboard score as its row shows it.
    static std::string _score_text(std::string_view board, int64_t score, std::string_view extra);
    // Check-in days of the current check-in month recorded in a profile record.
    static int64_t _checkin_days_in(const Json& profile);
    // Plays a sound of the kit; shows a toast (texts already looked up).
    static void _play(std::string_view sound);
    static void _toast(const std::string& title, const std::string& sub = "");
    // "" for a gift code that may be sent, else the sentence why not.
    static std::string _gift_code_error(std::string_view code);

    // ---- what the page does (public for tests and tools) ----
    void _refresh();
    void _rename_popup();
    void _settings_popup(const std::string& cat = "frame");
    void _settings_show(const std::string& cat);
    void _pick_showcase();
    // The device holds progress the cloud copy would replace.
    bool _has_local_progress() const;
    void _google_login();
    void _google_done(const Json& reply);
    void _confirm_keep_local(const Json& reply);
    void _apply_google(const Json& reply, bool keep_local);
    void _logout_popup();
    void _logout_do();
    void _backup_now();
    void _gift_popup();
    void _leaderboard_popup(const std::string& board);
    void _show_board(const std::string& board);
    // Takes the answer for a board of the popup opened as popup_id into its cache (and shows it when it is on
    // show); false, with nothing kept, when that popup is no longer the open one.
    bool _take_board(const std::string& board, int popup_id, const Json& reply);
    // The id of the leaderboard popup opened last.
    int board_popup_id() const { return _lb_id; }
    void _update_saved_label();

    // ---- parts, for tests and tools ----
    // The text field of the open popup, or null.
    TextField* popup_field() const;
    // The error line under it, or null.
    Label* popup_error() const;
    const std::string& login_session() const { return _login_session; }
    Label* saved_label() const { return _saved_label.get(); }
    // The leaderboard popup's own-rank line and list, or null.
    Label* board_me() const;
    VBoxContainer* board_list() const;
    std::string board_shown() const;
    const std::string& settings_cat() const { return _set_cat; }

protected:
    std::string _title() const override;
    bool _show_charms() const override { return true; }
    void _build() override;

private:
    // The leaderboard popup open now.
    struct Board {
        int id = 0;
        Handle<HBoxContainer> tabs;
        Handle<Label> me;
        Handle<VBoxContainer> list;
        Handle<ScrollContainer> sc;
        Json cache = Json::object();
        std::string shown;
    };
    using Operation = std::function<void(const std::string& text, ModalPopup* popup,
                                         std::function<void(const std::string& message)> done)>;

    // profile_screen.cpp
    void _section(const std::string& title, const std::string& button = "", std::function<void()> action = {});
    std::unique_ptr<Control> _identity_card();
    std::unique_ptr<Button> _settings_cell(std::unique_ptr<Control> picture, const std::string& label, bool selected,
                                           std::function<void()> pick);
    std::unique_ptr<Button> _title_row(const std::string& title, const std::string& source, bool current,
                                       const std::string& key);
    // A one-line field, centred, with its error line under it, added to the popup.
    TextField* _add_field(ModalPopup& popup, const std::string& placeholder, int max_length);

    // profile_stats.cpp
    std::unique_ptr<Control> _stats();
    std::unique_ptr<Control> _style();
    std::unique_ptr<Control> _showcase();
    std::unique_ptr<Control> _collection();
    std::unique_ptr<Control> _history();

    // profile_online.cpp
    std::unique_ptr<Control> _online_panel();
    void _poll_login(std::string session, std::string url, int polls);
    void _login_failed(const std::string& error);

    // profile_codes.cpp
    void _input_popup(const std::string& title, const std::string& body, const std::string& placeholder,
                      const std::string& action, Operation operation);
    void _load_board(const std::string& board, int popup_id, std::function<void()> then = {});

    std::string _set_cat = "frame";
    Handle<ModalPopup> _settings;
    Handle<VBoxContainer> _set_column;
    std::vector<std::pair<std::string, Handle<Button>>> _set_buttons;
    Handle<TextField> _field;
    Handle<Label> _error;
    Handle<Label> _saved_label;
    std::string _login_session;
    Handle<ModalPopup> _login_popup;
    int _lb_id = 0;
    std::optional<Board> _lb;
    bool _sync_hooked = false;
};
