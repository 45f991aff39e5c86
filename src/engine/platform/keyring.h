#pragma once
// The desktop user's keyring (the Secret Service over D-Bus, through libsecret), for the few secrets the game must
// keep out of its plain files. Items are filed under the program's own schema and looked up by one key. Every call
// may find no keyring answering (no session bus, no keyring daemon): it then fails instead of waiting for one.

#include <optional>
#include <string>
#include <string_view>

class Keyring {
public:
    // True when a keyring answers now (a lookup that could be made, found or not).
    static bool available();
    // Stores secret under key with a label the keyring shows; false when no keyring took it.
    static bool store(std::string_view key, std::string_view label, std::string_view secret);
    // The secret under key; nullopt when there is none or no keyring answers.
    static std::optional<std::string> lookup(std::string_view key);
    // True when nothing is stored under key afterwards.
    static bool clear(std::string_view key);
};
