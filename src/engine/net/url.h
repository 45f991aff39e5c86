#pragma once
// Small facts about web addresses that requests are built from.

#include <string>
#include <string_view>

class Url {
public:
    // Percent-encodes everything but the unreserved characters (letters, digits, "-", ".", "_", "~"), for a value
    // placed in a query or a path.
    static std::string encode(std::string_view text);
    // The host of an http or https address ("" when there is none); brackets of an IPv6 host are kept.
    static std::string host(std::string_view url);
    // True for a host on this machine: localhost, 127.0.0.0/8 or [::1].
    static bool is_loopback_host(std::string_view host);
    // True for https addresses, and for plain http only on this machine's loopback.
    static bool is_secure_or_loopback(std::string_view url);
};
