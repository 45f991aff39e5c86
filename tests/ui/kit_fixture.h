#pragma once
// A tree with a UI system, the game's services over a temporary user folder and the packed content (fonts, sounds,
// texts), and a stopped clock that each frame advances. Pointer input is made as SDL mouse events and goes through
// the platform's event pump and every input stage of the tree, as in the game.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/temp_dir.h"
#include "engine/core/tree.h"
#include "engine/platform/event_pump.h"
#include "engine/render/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"
#include "services/services.h"
#include "services/sfx.h"

class KitTest : public ::testing::Test {
protected:
    KitTest() {
        Log::capture(true);
        ServicesOptions o;
        o.user_dir = _user.path();
        o.content_dir = KV_CONTENT_DIR;
        o.fake_clock = true;
        o.fake_unix = 1'790'000'000;
        _services = std::make_unique<Services>(o);
        tree.make_current();
        gui.attach(tree);
        auto r = std::make_unique<Node>("root");
        root = r.get();
        tree.set_root(std::move(r));
    }
    ~KitTest() override {
        gui.detach();
        Log::capture(false);
    }

    // One frame of dt seconds; the device clock moves with it.
    void frame(double dt = 1.0 / 60.0) {
        Clock::advance_msec(std::llround(dt * 1000));
        tree.frame(dt);
    }
    void frames(int n) {
        for (int i = 0; i < n; i++)
            frame();
    }

    // ---- input through the event pump ----
    void mouse_down(Vec2 at, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.x = static_cast<int>(std::lround(at.x));
        e.button.y = static_cast<int>(std::lround(at.y));
        e.button.button = button;
        _send(e);
    }
    void mouse_up(Vec2 at, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONUP;
        e.button.x = static_cast<int>(std::lround(at.x));
        e.button.y = static_cast<int>(std::lround(at.y));
        e.button.button = button;
        _send(e);
    }
    // A move to at with the left button held (or none).
    void mouse_move(Vec2 at, bool held = true) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(std::lround(at.x));
        e.motion.y = static_cast<int>(std::lround(at.y));
        e.motion.xrel = e.motion.x - _mouse_x;
        e.motion.yrel = e.motion.y - _mouse_y;
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        _send(e);
    }
    void tap(Vec2 at) {
        mouse_down(at);
        mouse_up(at);
    }
    static Vec2 centre(const Control* c) { return c->global_rect().center(); }

    // ---- sounds ----
    // The sounds playing now, by name (of the few the kit plays), then silence again.
    std::vector<std::string> heard() { return heard_of({"click", "denied", "popup", "upgrade"}); }
    // The same among the named sounds.
    std::vector<std::string> heard_of(std::initializer_list<const char*> known) {
        std::vector<std::string> names;
        Sfx* sfx = Sfx::get();
        for (int i = 0; i < Sfx::VOICES; i++) {
            const int v = sfx->voice(i);
            if (!sfx->mixer().is_playing(v))
                continue;
            auto clip = sfx->mixer().clip(v);
            for (const char* name : known)
                if (clip && _clip(name) && clip->pcm() == _clip(name)->pcm())
                    names.push_back(name);
            // Silenced at once: mixing the sounds out would cost seconds of audio at every call.
            sfx->mixer().stop(v);
        }
        return names;
    }

    TempDir _user;
    std::unique_ptr<Services> _services;
    Tree tree;
    Gui gui;
    EventPump pump{nullptr};
    Node* root = nullptr;

private:
    void _send(const SDL_Event& e) {
        if (e.type == SDL_MOUSEMOTION) {
            _mouse_x = e.motion.x;
            _mouse_y = e.motion.y;
        }
        std::optional<InputEvent> ev = pump.translate(e);
        ASSERT_TRUE(ev.has_value());
        tree.push_input(*ev);
        frame(0);
    }
    std::shared_ptr<const AudioClip> _clip(const std::string& name) {
        auto it = _clips.find(name);
        if (it == _clips.end())
            it = _clips.emplace(name, AudioClip::load(Files::content_path("assets/sfx/" + name + ".ogg"))).first;
        return it->second;
    }

    int _mouse_x = 0;
    int _mouse_y = 0;
    std::map<std::string, std::shared_ptr<const AudioClip>> _clips;
};

// Places a control at a fixed rectangle of its parent.
inline void place(Control* c, const Rect2& r) {
    for (int i = 0; i < 4; i++)
        c->anchor[i] = 0;
    c->offset[0] = r.position.x;
    c->offset[1] = r.position.y;
    c->offset[2] = r.end().x;
    c->offset[3] = r.end().y;
}
