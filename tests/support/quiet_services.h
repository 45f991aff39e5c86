#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/credential_store.h"
#include "services/services.h"

// Options for a Services of a test: the given user and content folders, the device clock stopped at unix_time, and
// an online client that takes calls but sends nothing (it never starts, since no frame runs, so it never goes
// online).
inline ServicesOptions quiet_services(std::string user_dir, std::string content_dir, int64_t unix_time) {
    ServicesOptions o;
    o.user_dir = std::move(user_dir);
    o.content_dir = std::move(content_dir);
    o.fake_clock = true;
    o.fake_unix = unix_time;
    o.network = true;
    o.net.base_url = "https://127.0.0.1";
    o.net.credentials = std::make_shared<MemoryCredentials>();
    o.net.auto_start = false;
    return o;
}
