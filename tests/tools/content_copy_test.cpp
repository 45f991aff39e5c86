// The build step that assembles the packed content (cmake/copy_changed.cmake) while tests and korvelin-sim runs
// may read it from the same build folder: a file that has not changed must not be written again, or a reader finds
// it empty for a moment and its run goes without that record.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/files.h"
#include "engine/core/temp_dir.h"

namespace {

int copy_changed(const std::string& from, const std::string& to) {
    const std::string script = std::string(KV_FIXTURES_DIR) + "/../../cmake/copy_changed.cmake";
    return std::system(("cmake -DFROM='" + from + "' -DTO='" + to + "' -P '" + script + "' >/dev/null").c_str());
}

ino_t inode(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

TEST(ContentCopy, OnlyChangedFilesAreReplacedAndEachWhole) {
    TempDir from("kv_copy_from");
    TempDir to("kv_copy_to");
    std::filesystem::create_directories(from.file("campaigns"));
    ASSERT_EQ(Files::write_atomic(from.file("same.json"), "{\"a\": 1}"), "");
    ASSERT_EQ(Files::write_atomic(from.file("changed.json"), "{\"b\": 2}"), "");
    ASSERT_EQ(Files::write_atomic(from.file("campaigns/new.json"), "{\"c\": 3}"), "");
    ASSERT_EQ(Files::write_atomic(to.file("same.json"), "{\"a\": 1}"), "");
    ASSERT_EQ(Files::write_atomic(to.file("changed.json"), "{\"b\": 1}"), "");
    const ino_t same_before = inode(to.file("same.json"));
    const ino_t changed_before = inode(to.file("changed.json"));

    ASSERT_EQ(copy_changed(from.path(), to.path()), 0);
    EXPECT_EQ(inode(to.file("same.json")), same_before) << "an unchanged file was written again";
    EXPECT_NE(inode(to.file("changed.json")), changed_before) << "a changed file is replaced, not rewritten in place";
    EXPECT_EQ(Files::read_file(to.file("changed.json")).value_or(""), "{\"b\": 2}");
    EXPECT_EQ(Files::read_file(to.file("campaigns/new.json")).value_or(""), "{\"c\": 3}");
    EXPECT_FALSE(std::filesystem::exists(to.file("changed.json.part")));
}
