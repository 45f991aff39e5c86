#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

// Operating-system services: the system's name, whether it is a phone, environment variables, opening an address
// in the system's browser, the on-screen keyboard's text input and the clipboard.
class Os {
public:
    // "Linux", "Windows", "Mac OS X", "Android", "iOS" …
    static std::string name();
    static bool is_android();
    // Android and iOS.
    static bool is_phone();
    static std::optional<std::string> env(const std::string& name);
    // Hands an http or https address to the system's browser. Any other scheme (file, intent, javascript …)
    // is refused, since addresses come from outside the program; false then or when the system fails. On Linux
    // the address is the one argument of xdg-open, started directly (no shell ever reads it).
    static bool open_url(std::string_view url);
    // True for the addresses open_url accepts.
    static bool is_openable_url(std::string_view url);
    // The only kind of address taken from the online service for the browser: https:// with a host, well-formed
    // UTF-8 without any whitespace, control, invisible or direction-changing character.
    static bool is_https_url(std::string_view url);
    // Starts text input (the on-screen keyboard on phones) for a field at that stage rectangle; stop ends it.
    static void start_text_input(const Rect2& field);
    static void stop_text_input();
    // The system clipboard's text ("" when it holds none, or without a video system); set replaces it.
    static std::string clipboard_text();
    static void set_clipboard_text(std::string_view text);
};
