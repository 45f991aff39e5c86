#pragma once
// How a Services' online client is set up: the defaults serve the game; tests replace the address, the credential
// store, the environment, the browser and the time-out.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CredentialStore;

struct NetOptions {
    // The service's address; empty reads the setting `base_url` of the section [online] of settings.cfg. No
    // address, or one that is neither https nor plain http on this machine's loopback, leaves the client disabled.
    std::string base_url;
    // Null: the desktop store (the keyring, else a private file).
    std::shared_ptr<CredentialStore> credentials;
    // Reads an environment variable (HTTPS_PROXY, KORVELIN_CA); null reads the process environment.
    std::function<std::optional<std::string>(const std::string&)> env;
    // Opens an address in the system's browser; null uses the system's.
    std::function<bool(std::string_view)> open_url;
    // Per request.
    int timeout_ms = 10000;
    // Runs the start-up calls (configuration, registration, app-open event, first sync) at the first frame.
    bool auto_start = true;
};
