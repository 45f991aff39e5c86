#pragma once
// The profile page's tests: the page entered on the menus' fixture, typing into its text field through the
// platform's text-input events, and, for the online parts, services whose client talks to the loopback test
// server, with a recorded browser and frames stepped until the server's answers have come back.

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/ui/text_field.h"
#include "menu/profile_screen.h"
#include "page_fixture.h"
#include "services/credential_store.h"
#include "services/net.h"
#include "support/net_server/test_server.h"

class ProfileTest : public PageTest {
public:
    // Generous: under the sanitizers on a busy machine a loopback reply can take over a second.
    static constexpr int TIMEOUT_MS = 4000;

    ProfileScreen* open() { return enter<ProfileScreen>(); }
    ProfileScreen* screen() { return dynamic_cast<ProfileScreen*>(page); }

    // New services on the same folder whose online client talks to the test server.
    void go_online() {
        _services.reset();
        ServicesOptions o;
        o.user_dir = _user.path();
        o.content_dir = KV_CONTENT_DIR;
        o.fake_clock = true;
        o.fake_unix = DURING_EVENTS;
        o.network = true;
        o.net.base_url = server.base_url();
        o.net.credentials = store;
        o.net.timeout_ms = TIMEOUT_MS;
        o.net.auto_start = false;
        o.net.open_url = [this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        };
        _services = std::make_unique<Services>(o);
        _services->adopt(std::make_unique<Toast>());
        tree.make_current();
    }
    Net& net() { return *Net::get(); }

    // Steps frames of dt until met holds; the real-time bound only stops a hang.
    bool until(const std::function<bool()>& met, double dt = 0.05) {
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!met()) {
            if (std::chrono::steady_clock::now() > give_up)
                return false;
            frame(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames until no request is in flight for a moment of real time.
    void settle_net(double seconds = 0.3) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            frame(0.016);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Taps the popup's field and types text as the platform's text input delivers it.
    void type(const std::string& text) {
        TextField* f = screen() ? screen()->popup_field() : nullptr;
        ASSERT_NE(f, nullptr);
        if (!f->has_focus())
            tap(centre(f));
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, text.c_str(), sizeof(e.text.text) - 1);
        send(e);
    }
    void key(SDL_Keycode k, bool down = true) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        send(e);
    }
    // Empties the field with select-all and backspace.
    void clear_field() {
        TextField* f = screen() ? screen()->popup_field() : nullptr;
        ASSERT_NE(f, nullptr);
        if (!f->has_focus())
            tap(centre(f));
        key(SDLK_LCTRL);
        key(SDLK_a);
        key(SDLK_LCTRL, false);
        key(SDLK_BACKSPACE);
    }
    std::string field_error() {
        Label* l = screen() ? screen()->popup_error() : nullptr;
        return l ? l->text : "<none>";
    }
    ModalPopup* shown_popup() { return popup_in(root); }
    // Whether a toast shows a card with that line.
    bool toasted(const std::string& line) {
        for (const std::string& s : toasts())
            if (s == line)
                return true;
        return false;
    }

    TestServer server;
    std::shared_ptr<MemoryCredentials> store = std::make_shared<MemoryCredentials>();
    std::vector<std::string> opened;

private:
    void send(const SDL_Event& e) {
        std::optional<InputEvent> ev = pump.translate(e);
        ASSERT_TRUE(ev.has_value());
        tree.push_input(*ev);
        frame(0);
    }
};
