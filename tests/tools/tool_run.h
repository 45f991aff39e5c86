#pragma once
// Runs one of the programs built beside the tests (korvelin-content, ...) as its own process, the way CI and a
// developer run it, and keeps its exit code and what it printed on stdout.

#include <string>
#include <vector>

struct ToolRun {
    // The exit code; a sanitizer report or a crash gives a code of its own, never one the tools use.
    int exit_code = -1;
    // stdout, line by line.
    std::vector<std::string> lines;

    // program is a file name in the build folder; each argument is passed as it is.
    static ToolRun run(const std::string& program, const std::vector<std::string>& args);
};
