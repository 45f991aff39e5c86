/*
 * Joins the quoted program path and arguments into one shell command, reads its stdout through a
 * pipe to the end, and only then closes the pipe to collect the exit status. The text is split
 * into lines last; stderr is not captured.
 */
#include "tools/tool_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace {

// Exit code of a sanitizer report in the child, apart from 1 (faults found) and 2 (usage).
constexpr const char* SANITIZERS = "ASAN_OPTIONS=exitcode=86 UBSAN_OPTIONS=exitcode=86:print_stacktrace=1";
constexpr int CRASHED = 128;

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        // A quote inside the text closes the string, adds an escaped quote and opens it again: a'b
        // becomes 'a'\''b'.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

} // namespace

ToolRun ToolRun::run(const std::string& program, const std::vector<std::string>& args) {
    std::string command = std::string("env ") + SANITIZERS + " " + quoted(std::string(KV_BINARY_DIR) + "/" + program);
    for (const std::string& a : args) {
        command += ' ';
        command += quoted(a);
    }
    ToolRun result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        // The exit code is still -1 here.
        return result;
    }
    std::string out;
    std::array<char, 4096> buffer;
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        out.append(buffer.data(), n);
    }
    int status = pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : CRASHED;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) {
            // A last line without a newline is kept, while a closing newline adds no empty line.
            end = out.size();
        }
        result.lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return result;
}
