/*
 * Forwards each request to SDL, the C library or, on Linux, a spawned launcher, and keeps no state
 * of its own. An address passes is_openable_url before open_url hands it on; is_https_url is a
 * separate, stricter test that open_url does not apply.
 */
#include "engine/platform/os.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <thread>

#if defined(__linux__)
#include <spawn.h>
#include <sys/wait.h>
// Passed to the spawned launcher so that it inherits the game's environment.
extern char** environ;
#endif

#include "engine/core/utf8.h"

#include "engine/core/log.h"
#include "engine/platform/window.h"

std::string Os::name() {
    return SDL_GetPlatform();
}

bool Os::is_android() {
    return name() == "Android";
}

bool Os::is_phone() {
    return is_android() || name() == "iOS";
}

// The value is copied, since getenv's pointer may not survive a later change of the environment. A
// variable set to nothing gives an empty string, not nullopt.
std::optional<std::string> Os::env(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v)
        return std::nullopt;
    return std::string(v);
}

bool Os::is_openable_url(std::string_view url) {
    auto starts = [&](std::string_view prefix) {
        if (url.size() <= prefix.size())
            return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
                return false;
        return true;
    };
    if (!starts("https://") && !starts("http://"))
        return false;
    // No control characters or spaces, which a shell or a launcher could take apart.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

bool Os::is_https_url(std::string_view url) {
    constexpr std::string_view SCHEME = "https://";
    // Validity is checked first so that the decoding further down works on well-formed text.
    if (url.size() <= SCHEME.size() || !utf8::valid(url))
        return false;
    for (size_t i = 0; i < SCHEME.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != SCHEME[i])
            return false;
    const char first = url[SCHEME.size()];
    if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':')
        return false;
    for (char32_t c : utf8::decode(url)) {
        const bool control = c <= 0x20 || (c >= 0x7f && c <= 0xa0);
        // Spaces, joiners and marks that hide or reorder what the player would read of the address.
        const bool hidden = c == 0xad || c == 0x1680 || c == 0x180e || (c >= 0x2000 && c <= 0x200f) ||
                            (c >= 0x2028 && c <= 0x202f) || (c >= 0x205f && c <= 0x206f) || c == 0x3000 || c == 0xfeff;
        if (control || hidden)
            return false;
    }
    return true;
}

bool Os::open_url(std::string_view url) {
    if (!is_openable_url(url)) {
        Log::warn("Địa chỉ không được mở: " + std::string(url.substr(0, 200)));
        return false;
    }
    std::string text(url);
#if defined(__linux__)
    // An array rather than a literal, because argv holds pointers to writable characters.
    char program[] = "xdg-open";
    char* argv[] = {program, text.data(), nullptr};
    pid_t pid = 0;
    // Searches PATH and returns the error number itself; zero means the process was started, not
    // that a browser opened.
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        Log::warn("Không mở được trình duyệt (xdg-open)");
        return false;
    }
    // The launcher returns at once; it is reaped beside the game so that it leaves no zombie.
    std::thread([pid] {
        // The pid is captured by value, as open_url has usually returned by the time the wait
        // ends.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#else
    return SDL_OpenURL(text.c_str()) == 0;
#endif
}

void Os::start_text_input(const Rect2& field) {
    if (Window* w = Window::main()) {
        Transform2D t = w->screen_transform();
        // Both corners are mapped, so the size scales too: at 0.5 a field at (100, 200) sized 300
        // by 80 becomes (50, 100) sized 150 by 40.
        Vec2 a = t.xform(field.position), b = t.xform(field.end());
        SDL_Rect r{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
                   static_cast<int>(b.y - a.y)};
        SDL_SetTextInputRect(&r);
    }
    SDL_StartTextInput();
}

void Os::stop_text_input() {
    SDL_StopTextInput();
}

std::string Os::clipboard_text() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText())
        return "";
    char* text = SDL_GetClipboardText();
    if (!text)
        return "";
    // SDL allocated the text for the caller, so it is copied and then released with SDL_free.
    std::string out(text);
    SDL_free(text);
    return out;
}

void Os::set_clipboard_text(std::string_view text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_SetClipboardText(std::string(text).c_str());
}
