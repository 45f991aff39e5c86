// The layering of the libraries rests on include roots that hold only a library's own folders and those below it;
// an include that climbs out of its folder with "../" walks around them, so no source of the repository has one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(IncludePaths, NoSourceIncludesAPathThroughAParentFolder) {
    namespace fs = std::filesystem;
    // The repository's root: the fixtures live in its tests folder.
    const fs::path root = fs::weakly_canonical(fs::path(KV_FIXTURES_DIR) / ".." / "..");
    const std::regex climbing(R"(^\s*#\s*include\s*[<"][^>"]*\.\./)");
    std::vector<std::string> found;
    size_t read = 0;
    for (const char* top : {"src", "tests", "bench", "fuzz", "tools"}) {
        if (!fs::exists(root / top))
            continue;
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            ++read;
            std::ifstream in(e.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n)
                if (std::regex_search(line, climbing))
                    found.push_back(fs::relative(e.path(), root).string() + ":" + std::to_string(n) + ": " + line);
        }
    }
    EXPECT_GT(read, 100u) << "the sources were not found under " << root;
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

} // namespace
