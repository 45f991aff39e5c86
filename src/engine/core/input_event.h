#pragma once

#include <string>

#include "engine/core/math.h"

enum class InputType { PointerDown, PointerMotion, PointerUp, PointerCancel, Wheel, Text, TextEditing, Key };

// One input event as the platform layer hands it to the tree. Mouse and touch are both pointers: the mouse is
// pointer 0, each finger has its own id. A stage that consumes the event sets handled, and later stages skip it.
struct InputEvent {
    using Type = InputType;

    InputType type = InputType::PointerMotion;
    // Stage/screen coordinates of the pointer.
    Vec2 position;
    // Motion since the previous event of this pointer; for Wheel, the scroll amount (y positive scrolls down).
    Vec2 relative;
    // 1 is the primary button (or a touch), 2 the middle, 3 the secondary.
    int button = 1;
    // Touch finger id; 0 for the mouse.
    int pointer = 0;
    // UTF-8 text of a Text or TextEditing event.
    std::string text;
    // Key code of a Key event (the platform layer's key numbering).
    int key = 0;
    // Key or button held down (true) or released (false).
    bool pressed = false;
    bool handled = false;

    bool is_pointer() const {
        return type == InputType::PointerDown || type == InputType::PointerMotion || type == InputType::PointerUp ||
               type == InputType::PointerCancel || type == InputType::Wheel;
    }
};
