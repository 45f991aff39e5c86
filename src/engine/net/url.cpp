/*
 * Takes web addresses apart by plain text scanning, without a full parser or any name lookup. The
 * scheme is stripped first, then the host is cut out and lowered, and the loopback and security
 * checks work on that host.
 */
#include "engine/net/url.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// True when url begins with scheme (in any case); rest is then what follows it.
bool after_scheme(std::string_view url, std::string_view scheme, std::string_view& rest) {
    std::string head = lower(url.substr(0, scheme.size()));
    // An address that is nothing but the scheme is refused, so rest is never empty on success.
    if (url.size() <= scheme.size() || head != scheme)
        return false;
    rest = url.substr(scheme.size());
    return true;
}

} // namespace

std::string Url::encode(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Works byte by byte, unsigned so that the shifts index HEX correctly: a space becomes %20,
    // and "é" in UTF-8 becomes %C3%A9.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

std::string Url::host(std::string_view url) {
    std::string_view rest;
    if (!after_scheme(url, "https://", rest) && !after_scheme(url, "http://", rest))
        return {};
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // User information before an "@" is not the host.
    if (size_t at = rest.rfind('@'); at != std::string_view::npos)
        rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        size_t close = rest.find(']');
        // Colons inside the brackets belong to the address, so the port is not searched for here;
        // an unclosed bracket gives no host.
        return close == std::string_view::npos ? std::string() : lower(rest.substr(0, close + 1));
    }
    return lower(rest.substr(0, rest.find(':')));
}

// Compares exactly, so it expects the lower-case form that host returns.
bool Url::is_loopback_host(std::string_view host) {
    if (host == "localhost" || host == "[::1]")
        return true;
    if (!host.starts_with("127."))
        return false;
    // Four dotted numbers of at most three digits each.
    int parts = 0;
    size_t i = 0;
    while (i <= host.size()) {
        size_t end = host.find('.', i);
        if (end == std::string_view::npos)
            end = host.size();
        std::string_view part = host.substr(i, end - i);
        // The length and digit checks come before stoi, which would throw on an empty, non-numeric
        // or huge part.
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit) ||
            std::stoi(std::string(part)) > 255)
            return false;
        ++parts;
        // Stepping past the end makes a trailing dot yield an empty part, so "127.0.0.1." is
        // refused, as is "127.1" with its two parts.
        i = end + 1;
    }
    return parts == 4;
}

bool Url::is_secure_or_loopback(std::string_view url) {
    std::string_view rest;
    if (after_scheme(url, "https://", rest))
        return !host(url).empty();
    if (after_scheme(url, "http://", rest))
        return is_loopback_host(host(url));
    return false;
}
