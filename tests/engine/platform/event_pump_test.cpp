/*
 * Feeds hand-built SDL events to EventPump::translate and checks what comes back: an input event,
 * or nothing where the event is dropped or only changes state. Pointer tests need a window to turn
 * positions into stage units; wheel, text, key and application events work with a null one. The
 * pump remembers fingers, pausing and quitting between calls, so the order of events within a test
 * matters.
 */
#include "engine/platform/event_pump.h"

#include <SDL.h>

#include <cstring>

#include "engine/platform/app_events.h"
#include "platform_fixture.h"

namespace {

// which tells mice apart: 0 stands for an ordinary one here, while SDL_TOUCH_MOUSEID marks the
// copy SDL makes of a touch.
SDL_Event mouse_button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels as for the
// mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

} // namespace

TEST(EventPump, MouseAndTouchBecomePointersInStageUnits) {
    OPEN_WINDOW(window);
    EventPump pump(window.get());
    auto down = pump.translate(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 50));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, InputType::PointerDown);
    // The window is 360 wide and the stage 720, so each window unit is two stage units: 100, 50
    // becomes 200, 100.
    EXPECT_EQ(down->position, Vec2(200, 100));
    EXPECT_EQ(down->button, 1);
    EXPECT_EQ(down->pointer, 0);
    EXPECT_TRUE(down->pressed);
    auto right_up = pump.translate(mouse_button(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT));
    ASSERT_TRUE(right_up);
    EXPECT_EQ(right_up->type, InputType::PointerUp);
    EXPECT_EQ(right_up->button, 3);
    EXPECT_FALSE(right_up->pressed);
    // SDL's mouse copy of a touch is dropped: the touch comes through as itself.
    EXPECT_FALSE(pump.translate(mouse_button(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));

    auto touch = pump.translate(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->type, InputType::PointerDown);
    EXPECT_EQ(touch->button, 1); // a touch is the primary button
    // The mouse is pointer 0; fingers are numbered from 1 as they come down, whatever id SDL gave
    // them.
    EXPECT_EQ(touch->pointer, 1);
    // 0.5 × 720 = 360 and 0.25 × 1280 = 320.
    EXPECT_EQ(touch->position, Vec2(360, 320));
    auto second = pump.translate(finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pointer, 2);
    auto move = pump.translate(finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
    ASSERT_TRUE(move);
    EXPECT_EQ(move->type, InputType::PointerMotion);
    // The event's own dy is left at zero, so the movement has to come from the position the pump
    // kept for this finger: (0.5 − 0.25) × 1280 = 320.
    EXPECT_NEAR(move->relative.y, 320, 1e-3);
    auto up = pump.translate(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, InputType::PointerUp);
    EXPECT_EQ(up->pointer, 1);
    // A finger we never saw go down makes no event.
    EXPECT_FALSE(pump.translate(finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f)));
    // The freed id is taken again by the next finger.
    EXPECT_EQ(pump.translate(finger(SDL_FINGERDOWN, 123, 0.2f, 0.2f))->pointer, 1);
}

TEST(EventPump, WheelTextAndKeys) {
    EventPump pump(nullptr);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only preciseY is filled in, so the scroll amount must be read from there and not from the
    // whole-number y.
    wheel.wheel.preciseY = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    auto w = pump.translate(wheel);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->type, InputType::Wheel);
    EXPECT_EQ(w->relative.y, -2); // away from the user scrolls up
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "ế");
    auto t = pump.translate(text);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->type, InputType::Text);
    EXPECT_EQ(t->text, "ế");
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    auto k = pump.translate(key);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->type, InputType::Key);
    EXPECT_EQ(k->key, SDLK_ESCAPE);
    EXPECT_TRUE(k->pressed);
}

TEST(EventPump, PauseResumeAndCloseNoticesComeOnce) {
    EventPump pump(nullptr);
    int paused = 0, resumed = 0, closing = 0;
    auto c1 = AppEvents::paused().connect([&] { ++paused; });
    auto c2 = AppEvents::resumed().connect([&] { ++resumed; });
    auto c3 = AppEvents::close_requested().connect([&] { ++closing; });
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    pump.translate(e);
    // SDL reports going to the background in two steps; the first has already paused the pump, so
    // the second must not notify again.
    e.type = SDL_APP_DIDENTERBACKGROUND;
    pump.translate(e);
    EXPECT_EQ(paused, 1);
    EXPECT_TRUE(pump.is_paused());
    e.type = SDL_APP_DIDENTERFOREGROUND;
    pump.translate(e);
    EXPECT_EQ(resumed, 1);
    e.type = SDL_QUIT;
    pump.translate(e);
    pump.translate(e);
    EXPECT_EQ(closing, 1);
    EXPECT_TRUE(pump.quit_requested());
    // The signals outlive this test and the handlers hold references to its local counters, so
    // they must be disconnected before it returns.
    AppEvents::paused().disconnect(c1);
    AppEvents::resumed().disconnect(c2);
    AppEvents::close_requested().disconnect(c3);
}

TEST(EventPump, AResizeOrAMoveToAnotherScreenRereadsTheWindow) {
    for (Uint8 kind : {SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_DISPLAY_CHANGED}) {
        OPEN_WINDOW(window);
        EventPump pump(window.get());
        const uint64_t serial = window->size_serial();
        SDL_SetWindowSize(window->sdl(), 400, 640);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        // A window event gives no input event; its effect shows in the window, whose serial
        // changes once the new size is read.
        EXPECT_FALSE(pump.translate(e));
        EXPECT_NE(window->size_serial(), serial) << int(kind);
        // 400 window units at a scale of 640 / 1280 = 0.5 show 800 stage units.
        EXPECT_EQ(window->visible_rect(), Rect2(0, 0, 800, 1280)) << int(kind);
    }
}
