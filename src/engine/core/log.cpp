/*
 * Every level goes through emit, which under one mutex either keeps the text or writes it to
 * stderr; the same mutex guards the capture switch and the seen texts.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace {

std::mutex g_mutex;
bool g_capture = false;
std::vector<std::string> g_captured;
// The transparent less<> lets find take a string_view without building a string.
std::set<std::string, std::less<>> g_seen;

void emit(const char* level, std::string_view message) {
    std::lock_guard lock(g_mutex);
    if (g_capture) {
        g_captured.emplace_back(message);
        return;
    }
    // One fwrite per line keeps lines from different threads whole.
    std::string line;
    line.reserve(message.size() + 16);
    line += level;
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace

void Log::error(std::string_view message) {
    emit("ERROR: ", message);
}

void Log::warn(std::string_view message) {
    emit("WARNING: ", message);
}

void Log::info(std::string_view message) {
    emit("", message);
}

void Log::error_once(std::string_view message) {
    {
        // Lookup and insert share one hold, so of two threads with the same text only one goes on.
        // The block must end before error, because emit locks this non-recursive mutex again.
        std::lock_guard lock(g_mutex);
        if (g_seen.find(message) != g_seen.end())
            return;
        g_seen.emplace(message);
    }
    error(message);
}

void Log::capture(bool on) {
    std::lock_guard lock(g_mutex);
    g_capture = on;
    g_captured.clear();
    g_seen.clear();
}

std::vector<std::string> Log::take() {
    std::lock_guard lock(g_mutex);
    std::vector<std::string> out;
    out.swap(g_captured);
    return out;
}
