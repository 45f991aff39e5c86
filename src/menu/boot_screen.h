#pragma once
// The first screen of the program: over the night backdrop it shows the logo and waits a short while for the
// online service's configuration, then goes on to the main menu, or offers a newer version when one is announced.
// On a phone the package is downloaded, checked and handed to the system's installer; on the desktop the offer
// only opens the version's web page in the browser, and only an https:// page. The player can always go on with
// the installed version, except on a phone whose freshly fetched configuration forces the update: a configuration
// kept from an earlier run never holds the player here, and the desktop never does.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/json.h"
#include "engine/ui/control.h"

class Bar;
class Button;
class HBoxContainer;
class HttpClient;
class Label;
struct HttpResponse;

class BootScreen : public Control {
public:
    static constexpr std::string_view UPDATE_PATH = "update.apk";
    static constexpr double CHECK_TIMEOUT = 6.0;
    static constexpr double POLL_EVERY = 0.1;
    static constexpr int64_t MIN_PACKAGE_BYTES = 1024 * 1024;
    static constexpr std::string_view LOGO = "assets/icon/logo.png";
    // What the offer shows of the version's notes, so that its buttons stay on screen whatever the service sends.
    static constexpr size_t NOTES_LINES_MAX = 8;
    static constexpr size_t NOTES_CHARS_MAX = 360;

    enum class State { CHECKING, DOWNLOADING, DOWNLOADED, OFFER, FAILED };

    BootScreen();
    ~BootScreen() override;

    // ---- settings, before the screen enters ----
    // Entering starts the check; false only shows the screen.
    bool auto_check = true;
    // The phone's way (download, check, install) rather than the desktop's (a web page).
    bool android = false;
    // Opens an address with the system (the browser); tests watch it.
    std::function<bool(std::string_view)> open_url;
    // Whether a downloaded package is this game's, signed like the running one; none: never accepted.
    std::function<bool(const std::string&)> package_ok;
    // Hands a package file to the system's installer; none: the install offer cannot finish.
    std::function<bool(const std::string&)> install_package;

    // "%.1f MB" of a byte count.
    static std::string size_text(int64_t bytes);
    // The notes as the offer shows them: blank lines at the ends dropped and runs of them made one, then at most
    // NOTES_LINES_MAX lines and NOTES_CHARS_MAX characters, what is cut ending in "…".
    static std::string notes_text(std::string_view notes);
    // The page the desktop may open for an announced version: its "url" when that is a plain https:// page other
    // than the service's own package download; "" otherwise.
    static std::string desktop_page(const Json& info, std::string_view base_url);

    // ---- state, for tests and tools ----
    State state() const { return _state; }
    bool done() const { return _done; }
    const Json& info() const { return _info; }
    // The announced update may not be skipped (a phone, and a configuration fetched in this run).
    bool forced() const;
    Label* status_label() const;
    Label* sub_label() const;
    Bar* progress_bar() const;
    HBoxContainer* button_row() const;

    // Shows the offer for info as the check would, without waiting (tools and tests).
    void show_offer(const Json& info);
    void _check();
    void _go_menu();
    void _download();
    void _on_downloaded(const HttpResponse& response);
    void _show_ready(bool downloaded);
    void _show_failed();

    void on_enter() override;
    void update(double dt) override;

private:
    void _build();
    void _decide();
    void _add_skip();
    void _clear_buttons();
    void _main_button(const std::string& text, std::function<void()> action);

    State _state = State::CHECKING;
    Json _info = Json::object();
    bool _done = false;
    bool _built = false;
    // The check: frames left to wait, then seconds waited for the configuration.
    bool _checking = false;
    int _frames_left = 0;
    double _waited = 0;
    double _poll = 0;
    std::unique_ptr<HttpClient> _http;
    // The running download's number: a late answer of an abandoned one is dropped.
    uint64_t _request = 0;

    Handle<Label> _status;
    Handle<Label> _sub;
    Handle<Bar> _bar;
    Handle<HBoxContainer> _buttons;
};
