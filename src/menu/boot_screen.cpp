/*
 * Start-up screen that looks for a newer version before the main menu opens. Entering it builds
 * the nodes and starts a check, which update carries on frame by frame until the online client has
 * finished or the time runs out. _decide then goes to the menu, offers a web page on a desktop, or
 * starts the phone's download, which ends in an install offer or a failure with a retry. These
 * steps share the update record in _info. Callbacks reach the screen through a Handle, because it
 * may be gone when they run.
 */
#include "menu/boot_screen.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "art/art.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/core/utf8.h"
#include "engine/net/http_client.h"
#include "engine/platform/os.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/main_menu.h"
#include "services/game_state.h"
#include "services/net.h"
#include "services/sfx.h"
#include "services/transition.h"
#include "ui/backdrop.h"
#include "ui/bar.h"
#include "ui/fantasy_button.h"
#include "ui/screen_fit.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color STATUS_COLOUR{1.0, 0.86, 0.6};
constexpr Color BAR_COLOUR{1.0, 0.7, 0.3};
// The download may be large; it is still held to a size no phone package reaches.
constexpr size_t MAX_PACKAGE = 512u << 20;

// Tests the end of text without regard to ASCII case. Only text is lowered, so tail must be given
// in lower case: "Game.APK" matches ".apk", but a tail of ".APK" never matches.
bool ends_with_ci(std::string_view text, std::string_view tail) {
    if (text.size() < tail.size())
        return false;
    for (size_t i = 0; i < tail.size(); i++)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i])
            return false;
    return true;
}

} // namespace

BootScreen::BootScreen() {
    name = "BootScreen";
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    mouse_filter = MouseFilter::Ignore;
    android = Os::is_android();
    open_url = [](std::string_view url) { return Os::open_url(url); };
}

BootScreen::~BootScreen() = default;

std::string BootScreen::size_text(int64_t bytes) {
    return fmt("%.1f MB", static_cast<double>(bytes) / 1048576.0);
}

// Shortens release notes for the screen: trailing spaces and leading blank lines go, and several
// blank lines become one. Lines and characters are both limited, and text that was cut ends in an
// ellipsis. Empty notes give an empty string.
std::string BootScreen::notes_text(std::string_view notes) {
    std::vector<std::string> lines;
    bool cut = false;
    size_t chars = 0;
    size_t at = 0;
    // The end position itself is still a valid start, so the text after the last newline is read
    // too. For three bytes with a newline in the middle, at goes 0, 2, 4 and the loop stops.
    while (at <= notes.size()) {
        size_t end = std::min(notes.find('\n', at), notes.size());
        std::string line(notes.substr(at, end - at));
        at = end + 1;
        // For a line of spaces alone the search gives npos, and npos + 1 wraps to 0, so the whole
        // line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        if (line.empty() && (lines.empty() || lines.back().empty()))
            continue;
        if (lines.size() >= NOTES_LINES_MAX || chars >= NOTES_CHARS_MAX) {
            cut = true;
            break;
        }
        const size_t length = utf8::length(line);
        // Lengths count characters, not bytes, so the cut does not split a multi-byte one. With a
        // limit of 10, 7 already used and a line of 5, the first 3 characters stay.
        if (chars + length > NOTES_CHARS_MAX) {
            line = utf8::substr(line, 0, NOTES_CHARS_MAX - chars);
            line.erase(line.find_last_not_of(' ') + 1);
            cut = true;
        }
        chars += utf8::length(line);
        lines.push_back(std::move(line));
        if (cut)
            break;
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    if (cut && lines.empty())
        lines.emplace_back();
    std::string out;
    for (const std::string& line : lines)
        out += (out.empty() ? "" : "\n") + line;
    if (cut) {
        // "đêm.…" reads as a typo: the sentence's own full stop gives way to the ellipsis.
        while (!out.empty() && (out.back() == '.' || out.back() == ' '))
            out.pop_back();
        out += "…";
    }
    return out;
}

// Gives the web page a desktop may open, or an empty string when there is none to offer, which
// _decide and show_offer take as the sign to go on to the menu.
std::string BootScreen::desktop_page(const Json& info, std::string_view base_url) {
    std::string url = json::get_string(info, "url", "");
    if (!Os::is_https_url(url))
        return "";
    // The service's own download and any package file are the phone's installer, never a desktop's.
    std::string download = std::string(base_url) + "/download";
    if (url == download || ends_with_ci(url, ".apk"))
        return "";
    return url;
}

// The update can be skipped unless all of these hold. Without a fetched configuration the flag in
// _info is not enough, so the skip button stays.
bool BootScreen::forced() const {
    const Net* net = Net::get();
    return android && json::get_bool(_info, "force", false) && net && net->config_fetched();
}

void BootScreen::on_enter() {
    if (_built)
        return;
    _built = true;
    // The main menu's track decodes while this screen shows, so that the menu's first frame does not wait for it.
    if (Sfx* sfx = Sfx::get())
        sfx->preload_music("menu");
    _build();
    if (auto_check)
        _check();
}

void BootScreen::_build() {
    set_theme(UITheme::get_theme());
    auto* backdrop = add<Backdrop>();
    backdrop->skyline_y = 0.78;

    const Gui* gui = Gui::of(tree());
    const SafeInsets in = gui ? ScreenFit::insets(gui->view_rect) : ScreenFit::insets();
    auto* col = add<VBoxContainer>();
    col->name = "Column";
    col->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    // Offsets count from the matching edge, so left and top are positive and right and bottom
    // negative: a right inset of 20 gives -60, which is 60 px inwards.
    col->offset[0] = in.left + 40;
    col->offset[2] = -in.right - 40;
    col->offset[1] = in.top;
    col->offset[3] = -in.bottom;
    col->alignment = BoxAlign::Center;
    col->set_separation(18);
    col->mouse_filter = MouseFilter::Ignore;

    // The logo: the packed picture, or the game's name in its own letters.
    std::shared_ptr<Texture> logo =
        Files::content_exists(LOGO) ? TextureCache::load_content(std::string(LOGO)) : nullptr;
    if (logo) {
        auto* picture = col->add<TextureRect>();
        picture->texture = logo;
        picture->stretch_mode = StretchMode::KeepAspectCentered;
        picture->ignore_texture_size = true;
        picture->filter = TextureFilter::LinearMipmap;
        picture->custom_minimum_size = {0, 300};
        picture->mouse_filter = MouseFilter::Ignore;
    } else {
        Label* name = UITheme::add_to(*col, UITheme::make_title("KORVELIN", 96, {1.0, 0.9, 0.82}));
        name->set_outline(14, {0.3, 0.02, 0.04, 0.95});
        name->custom_minimum_size = {0, 300};
        name->vertical_alignment = VAlign::Center;
    }

    Label* status =
        UITheme::add_to(*col, UITheme::make_title(Loc::t("Đang kiểm tra bản cập nhật..."), 34, STATUS_COLOUR));
    status->autowrap = AutowrapMode::WordSmart;
    _status = status;
    Bar* bar = UITheme::add_to(*col, Bar::make(0, BAR_COLOUR));
    bar->custom_minimum_size = {0, 16};
    bar->visible = false;
    _bar = bar;
    Label* sub = UITheme::add_to(*col, UITheme::make_label("", 18, UITheme::TEXT_DIM, HAlign::Center));
    sub->autowrap = AutowrapMode::WordSmart;
    _sub = sub;
    auto* buttons = col->add<HBoxContainer>();
    buttons->set_separation(14);
    buttons->mouse_filter = MouseFilter::Ignore;
    _buttons = buttons;
}

// ---- the check ------------------------------------------------------------------------------------------------

void BootScreen::_check() {
    // Two frames, so that the online client, which starts one frame after launch, is settled.
    _checking = true;
    _frames_left = 2;
    _waited = 0;
    _poll = 0;
}

// Runs the check in two stages: first a countdown of frames, then a look at the online client
// every POLL_EVERY seconds. Outside a check it does nothing.
void BootScreen::update(double dt) {
    if (!_checking)
        return;
    if (_frames_left > 0) {
        // From 2, the first call leaves 1 and returns; the second reaches 0 and looks at the
        // client. That frame returns as well, so timing starts with the third.
        if (--_frames_left > 0)
            return;
        const Net* net = Net::get();
        if (!net || !net->enabled()) {
            _checking = false;
            _go_menu();
        }
        return;
    }
    _poll += dt;
    // The small allowance absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which
    // would miss a limit of 1 by a whole frame.
    if (_poll + 1e-9 < POLL_EVERY)
        return;
    _waited += _poll;
    _poll = 0;
    const Net* net = Net::get();
    // If the client is missing at this point, the timeout ends the wait. Clearing _checking first
    // means _decide runs once per check.
    if ((net && net->refresh_done()) || _waited + 1e-9 >= CHECK_TIMEOUT) {
        _checking = false;
        _decide();
    }
}

void BootScreen::_decide() {
    const Net* net = Net::get();
    _info = net ? net->update_info() : Json::object();
    // An empty record means there is nothing to update to, so a package left from an earlier run
    // has no more use and is deleted.
    if (_info.empty()) {
        if (Files::user_exists(UPDATE_PATH))
            Files::remove_user(UPDATE_PATH);
        _go_menu();
        return;
    }
    if (!android) {
        // Nothing but a web page is offered here; without one the desktop goes straight on.
        if (desktop_page(_info, net ? net->base_url() : "").empty()) {
            _go_menu();
            return;
        }
        _show_ready(false);
        return;
    }
    _download();
}

// Shows a known update without a check. Stopping the check first keeps update from deciding over
// it later. Unlike in _decide, a phone gets the offer with a button here, not an immediate
// download.
void BootScreen::show_offer(const Json& info) {
    _checking = false;
    _info = info;
    if (android)
        _show_ready(false);
    else if (desktop_page(_info, Net::get() ? Net::get()->base_url() : "").empty())
        _go_menu();
    else
        _show_ready(false);
}

void BootScreen::_go_menu() {
    // Several paths lead here, and a skip button may be pressed twice during the fade; only the
    // first call starts the transition.
    if (_done)
        return;
    _done = true;
    // The menu's backdrop bakes during the fade, while this screen is still up.
    MainMenu::prebake(*this);
    if (Transition* t = Transition::get())
        t->go(GameState::SCENE_MENU);
}

// ---- the phone's download -------------------------------------------------------------------------------------

void BootScreen::_download() {
    _state = State::DOWNLOADING;
    _clear_buttons();
    const std::string name = json::get_string(_info, "name", "");
    if (Label* l = _status.get())
        l->text = Loc::tf("Đang tải bản cập nhật %s...", name);
    if (Label* l = _sub.get())
        l->text = "";
    if (Bar* b = _bar.get()) {
        b->visible = true;
        b->ratio = 0;
        b->redraw();
    }
    Tree* t = tree();
    if (!t) {
        _show_failed();
        return;
    }
    // A new client drops whatever an earlier attempt still had under way.
    _http = std::make_unique<HttpClient>(*t);
    HttpRequest request;
    request.url = json::get_string(_info, "url", "");
    request.timeout_ms = 10 * 60 * 1000;
    request.max_body = MAX_PACKAGE;
    if (Net* net = Net::get())
        net->dev_proxy(request);
    // Each attempt gets its own number. If attempt 1 answers after attempt 2 has begun, its id no
    // longer equals _request and the answer is dropped.
    const uint64_t id = ++_request;
    Handle<BootScreen> self(this);
    const bool sent = _http->send(std::move(request), this, [self, id](const HttpResponse& r) {
        BootScreen* s = self.get();
        if (s && s->_request == id)
            s->_on_downloaded(r);
    });
    if (!sent)
        _show_failed();
}

// Each test runs only if those before it passed: status 200, file written, size over the minimum,
// package accepted. One failure leads to _show_failed, and so does a package_ok that was not set.
void BootScreen::_on_downloaded(const HttpResponse& response) {
    bool good = response.ok && response.status == 200;
    std::string path;
    if (good) {
        good = Files::write_user(UPDATE_PATH, response.body).empty();
        path = Files::user_path(UPDATE_PATH);
    }
    if (good) {
        std::error_code ec;
        // Measures the file on disk, not the answer in memory. The error_code form reports a
        // failure through ec instead of throwing, so ec is tested before the size is used.
        const auto bytes = std::filesystem::file_size(path, ec);
        good = !ec && bytes > static_cast<uintmax_t>(MIN_PACKAGE_BYTES);
    }
    // Only a package of this game signed like the running one is ever handed to the installer.
    if (good)
        good = package_ok && package_ok(path);
    if (good)
        _show_ready(true);
    else
        _show_failed();
}

// ---- offers ---------------------------------------------------------------------------------------------------

void BootScreen::_clear_buttons() {
    // Hides the buttons at once but frees them later, because this can run inside the pressed
    // signal of one of them: retry calls _download, which comes here. Freeing at once would
    // destroy the button under its own handler.
    if (HBoxContainer* row = _buttons.get())
        for (size_t i = 0; i < row->child_count(); i++) {
            if (auto* c = dynamic_cast<Control*>(row->child(i)))
                c->visible = false;
            row->child(i)->free_later();
        }
}

void BootScreen::_main_button(const std::string& text, std::function<void()> action) {
    HBoxContainer* row = _buttons.get();
    if (!row)
        return;
    auto b = FantasyButton::make(text, 84, FantasyButton::Kind::PRIMARY, true, 30);
    b->name = "Main";
    b->size_flags_h = SIZE_EXPAND_FILL;
    UITheme::_press_anim(*b, UITheme::PRESS_SCALE);
    b->pressed.connect(b.get(), [action] {
        if (Sfx* sfx = Sfx::get())
            sfx->play("click");
        action();
    });
    row->add_child(std::move(b));
}

void BootScreen::_show_ready(bool downloaded) {
    _state = downloaded ? State::DOWNLOADED : State::OFFER;
    _clear_buttons();
    if (Bar* b = _bar.get()) {
        b->visible = downloaded;
        b->ratio = 1;
        b->redraw();
    }
    const std::string name = json::get_string(_info, "name", "");
    if (Label* l = _status.get())
        l->text = downloaded ? Loc::tf("Đã tải xong bản %s!", name) : Loc::tf("Có bản mới %s!", name);
    std::string sub = downloaded ? Loc::t("Bấm Cài đặt, cài xong mở lại game để vào bản mới.")
                                 : Loc::t("Tải bản mới để nhận nội dung mới nhất.");
    const std::string notes = notes_text(json::get_string(_info, "notes", ""));
    if (!notes.empty())
        sub += "\n\n" + notes;
    if (Label* l = _sub.get())
        l->text = sub;
    Handle<BootScreen> self(this);
    if (downloaded) {
        _main_button(Loc::t("Cài đặt ngay"), [self] {
            BootScreen* s = self.get();
            if (s && s->install_package)
                s->install_package(Files::user_path(UPDATE_PATH));
        });
    } else {
        _main_button(Loc::t("Tải về"), [self] {
            BootScreen* s = self.get();
            if (!s || !s->open_url)
                return;
            const Net* net = Net::get();
            // The desktop opens the version's page only; the phone its checked download address.
            const std::string url =
                s->android ? json::get_string(s->_info, "url", "") : desktop_page(s->_info, net ? net->base_url() : "");
            // On the phone the address comes straight from the record without the test in
            // desktop_page, so it is tested here for both.
            if (Os::is_https_url(url))
                s->open_url(url);
        });
    }
    _add_skip();
}

void BootScreen::_show_failed() {
    _state = State::FAILED;
    _clear_buttons();
    if (Bar* b = _bar.get())
        b->visible = false;
    if (Label* l = _status.get())
        l->text = Loc::t("Chưa tải được bản cập nhật");
    if (Label* l = _sub.get())
        l->text = Loc::t("Kiểm tra kết nối mạng rồi thử lại.");
    Handle<BootScreen> self(this);
    _main_button(Loc::t("Thử lại"), [self] {
        if (BootScreen* s = self.get())
            s->_download();
    });
    _add_skip();
}

// Adds the way past the update unless it is forced. Called after _main_button, so it comes second
// in the row.
void BootScreen::_add_skip() {
    if (forced())
        return;
    HBoxContainer* row = _buttons.get();
    if (!row)
        return;
    auto b = FantasyButton::make(Loc::t("Chơi bản cũ"), 84, FantasyButton::Kind::NORMAL, false, 22);
    b->name = "Skip";
    b->custom_minimum_size.x = 220;
    UITheme::_press_anim(*b, UITheme::PRESS_SCALE);
    Handle<BootScreen> self(this);
    b->pressed.connect(b.get(), [self] {
        if (BootScreen* s = self.get())
            s->_go_menu();
    });
    row->add_child(std::move(b));
}

Label* BootScreen::status_label() const {
    return _status.get();
}

Label* BootScreen::sub_label() const {
    return _sub.get();
}

Bar* BootScreen::progress_bar() const {
    return _bar.get();
}

HBoxContainer* BootScreen::button_row() const {
    return _buttons.get();
}
