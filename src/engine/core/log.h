#pragma once

#include <string>
#include <string_view>
#include <vector>

// The error log: one line per message on stderr, the text written byte for byte (UTF-8, Vietnamese as is).
// Thread-safe.
class Log {
public:
    static void error(std::string_view message);
    static void warn(std::string_view message);
    static void info(std::string_view message);
    // error, but each distinct text only the first time (a missing record is reported once).
    static void error_once(std::string_view message);

    // For tests: while capturing, messages are kept (text only, no level) instead of printed. Turning capture on
    // or off empties the kept messages and forgets which texts error_once has seen.
    static void capture(bool on);
    // The kept messages in order; empties the list.
    static std::vector<std::string> take();
};
