/*
 * Drains SDL's queue and turns each event into at most one input event for the tree, handling
 * window and application events on the spot. Pointer positions go through the window's stage
 * mapping, and the last mouse position and the fingers now down are remembered between events to
 * fill in what SDL leaves out. Pause and close notices pass through flags, so repeated system
 * events raise one notice per change.
 */
#include "engine/platform/event_pump.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/tree.h"
#include "engine/platform/app_events.h"
#include "engine/platform/window.h"

namespace {

int button_of(uint8_t sdl_button) {
    switch (sdl_button) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_RIGHT:
        return 3;
    default:
        // Extra buttons keep SDL's own number, from 4 up.
        return sdl_button;
    }
}

// The button a moving mouse holds, primary first; 0 when none.
int held_button(uint32_t state) {
    if (state & SDL_BUTTON_LMASK)
        return 1;
    // Right is tested before middle, so with both held the motion reports 3.
    if (state & SDL_BUTTON_RMASK)
        return 3;
    if (state & SDL_BUTTON_MMASK)
        return 2;
    return 0;
}

} // namespace

Vec2 EventPump::_to_stage(Vec2 window_point) const {
    return _window ? _window->window_to_stage(window_point) : window_point;
}

EventPump::Finger* EventPump::_finger(int64_t finger_id, bool add) {
    auto it = _fingers.find(finger_id);
    if (it != _fingers.end())
        return &it->second;
    if (!add)
        return nullptr;
    // Small ids from 1, reusing the lowest free one, so that a finger reads like a mouse button index.
    int id = 1;
    // With pointers 1, 2 and 3 down and 2 lifted, the next finger gets 2. The mouse keeps 0 to
    // itself.
    while (std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& kv) { return kv.second.pointer == id; }))
        ++id;
    Finger& f = _fingers[finger_id];
    f.pointer = id;
    return &f;
}

void EventPump::_set_paused(bool paused) {
    if (paused == _paused)
        return;
    // Set before the notice goes out, so a handler that asks is_paused sees the new state.
    _paused = paused;
    if (paused)
        AppEvents::paused().emit();
    else
        AppEvents::resumed().emit();
}

std::optional<InputEvent> EventPump::translate(const SDL_Event& e) {
    InputEvent ev;
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        // Closing the last window usually brings both a window close and SDL_QUIT; the flag,
        // shared with the close case below, lets only the first raise the notice.
        if (!_quit) {
            _quit = true;
            AppEvents::close_requested().emit();
        }
        return std::nullopt;
    case SDL_APP_WILLENTERBACKGROUND:
    // Entering the background sends both events; the second finds the state already set and does
    // nothing.
    case SDL_APP_DIDENTERBACKGROUND:
        _set_paused(true);
        return std::nullopt;
    case SDL_APP_DIDENTERFOREGROUND:
        _set_paused(false);
        return std::nullopt;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        // Moved onto a screen of another density: the same points may now hold more or fewer pixels.
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            if (_window)
                _window->refresh();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            _set_paused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            _set_paused(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            if (!_quit) {
                _quit = true;
                AppEvents::close_requested().emit();
            }
            break;
        default:
            break;
        }
        return std::nullopt;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also makes mouse events out of touches. They are dropped here, in motion and in
        // wheel, because the finger events already report the touch.
        if (e.button.which == SDL_TOUCH_MOUSEID)
            return std::nullopt;
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputType::PointerDown : InputType::PointerUp;
        ev.position = _to_stage({static_cast<double>(e.button.x), static_cast<double>(e.button.y)});
        _mouse = ev.position;
        ev.button = button_of(e.button.button);
        ev.pressed = e.type == SDL_MOUSEBUTTONDOWN;
        ev.pointer = 0;
        return ev;
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            return std::nullopt;
        ev.type = InputType::PointerMotion;
        ev.position = _to_stage({static_cast<double>(e.motion.x), static_cast<double>(e.motion.y)});
        // Both ends are mapped to the stage and then subtracted, so the movement comes out in
        // stage units and the stage's offset cancels. At x 100 with xrel 10, the earlier point is
        // x 90.
        Vec2 before = _to_stage(
            {static_cast<double>(e.motion.x - e.motion.xrel), static_cast<double>(e.motion.y - e.motion.yrel)});
        ev.relative = ev.position - before;
        _mouse = ev.position;
        ev.button = held_button(e.motion.state);
        ev.pressed = ev.button != 0;
        ev.pointer = 0;
        return ev;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID)
            return std::nullopt;
        ev.type = InputType::Wheel;
        // The wheel is reported where the mouse was last seen by a button or motion event.
        ev.position = _mouse;
        double dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
        // SDL's y grows away from the user; ours scrolls down when positive.
        ev.relative = Vec2(e.wheel.preciseX, -e.wheel.preciseY) * dir;
        ev.button = 0;
        return ev;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // SDL gives finger positions as fractions of the window: 0.5 across a window 800 points
        // wide is 400. Without a window the fractions pass through unchanged.
        Vec2 win = _window ? _window->size() : Vec2(1, 1);
        Vec2 point(e.tfinger.x * win.x, e.tfinger.y * win.y);
        ev.position = _to_stage(point);
        ev.button = 1;
        const bool down = e.type == SDL_FINGERDOWN;
        // Must be read before _finger adds the entry; a first touch has no earlier position, so
        // its relative movement is zero.
        const bool known = _fingers.count(e.tfinger.fingerId) != 0;
        Finger* f = _finger(e.tfinger.fingerId, down);
        if (!f)
            return std::nullopt; // motion or release of a finger we never saw go down
        ev.pointer = f->pointer;
        ev.relative = known ? ev.position - f->last : Vec2();
        f->last = ev.position;
        if (e.type == SDL_FINGERUP) {
            ev.type = InputType::PointerUp;
            ev.pressed = false;
            // Frees the pointer id for the next touch. f dangles from here on, which is why its id
            // was copied into the event above.
            _fingers.erase(e.tfinger.fingerId);
        } else {
            ev.type = down ? InputType::PointerDown : InputType::PointerMotion;
            ev.pressed = true;
        }
        return ev;
    }
    case SDL_TEXTINPUT:
        ev.type = InputType::Text;
        ev.text = e.text.text;
        ev.button = 0;
        return ev;
    case SDL_TEXTEDITING:
        ev.type = InputType::TextEditing;
        ev.text = e.edit.text;
        ev.button = 0;
        return ev;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        ev.type = InputType::Key;
        ev.key = e.key.keysym.sym;
        ev.pressed = e.type == SDL_KEYDOWN;
        ev.button = 0;
        return ev;
    default:
        return std::nullopt;
    }
}

void EventPump::poll(Tree& tree) {
    // Either subsystem is enough to have events; with neither started there is no queue to read.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !SDL_WasInit(SDL_INIT_EVENTS))
        return;
    SDL_Event e;
    // Notices are emitted inside translate, so their handlers run during this loop, before later
    // events are read.
    while (SDL_PollEvent(&e))
        if (std::optional<InputEvent> ev = translate(e))
            tree.push_input(std::move(*ev));
}
