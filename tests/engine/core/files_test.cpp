/*
 * Tests Files against real folders: names, reading, listing, atomic writing and the cleanup after
 * crashed writers. Files keeps a user folder and a content folder as static state, and the fixture
 * points both at temporary folders before a test runs. A write goes to a hidden temporary beside
 * the target and is then renamed over it, so a reader sees the old text or the new one, never a
 * part. Several tests break that path on purpose, with a file size limit, leftover temporaries or
 * a missing folder. Writers report failure as a text, where an empty one means success.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/files.h"
#include "engine/core/temp_dir.h"

namespace {

// GoogleTest builds a new fixture object for each test, so no test sees files of another.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The user folder is one level below the temporary one and does not exist yet. The first
        // write has to create it, and a name such as ../outside would land where the test can look
        // for it.
        Files::set_user_dir(_user.path() + "/user");
        Files::set_content_dir(_content.path());
    }

    // Writes around Files, straight into the content folder, and creates parent folders as needed.
    // The stream is a temporary object, so the file is flushed and closed by the end of the
    // statement.
    void put_content(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(_content.file(rel)).parent_path());
        std::ofstream(_content.file(rel)) << text;
    }

    TempDir _user;
    TempDir _content;
};

} // namespace

TEST(FilesIds, OnlyLowercaseDigitsAndUnderscore) {
    for (const char* ok : {"tower_archer", "a", "0", "save_endless", "blood_moon2"})
        EXPECT_TRUE(Files::is_valid_id(ok)) << ok;
    for (const char* bad : {"", "Tower", "a-b", "a.b", "../x", "a/b", "á", "a b"})
        EXPECT_FALSE(Files::is_valid_id(bad)) << bad;
    // The explicit length keeps the zero byte in the string. Built from a plain literal it would
    // end after "a", which is a valid id.
    EXPECT_FALSE(Files::is_valid_id(std::string("a\0b", 3)));
}

TEST_F(FilesTest, UserFilesWriteReadListRenameRemove) {
    EXPECT_EQ(Files::write_user("profile.json", "{\"a\":1}"), ""); // creates the missing folder
    EXPECT_EQ(Files::write_user("save_daily.json", "Đêm"), "");
    EXPECT_EQ(Files::read_user("profile.json"), "{\"a\":1}");
    EXPECT_EQ(Files::read_user("save_daily.json"), "Đêm");
    EXPECT_TRUE(Files::user_exists("profile.json"));
    EXPECT_EQ(Files::list_user(), (std::vector<std::string>{"profile.json", "save_daily.json"}));

    EXPECT_EQ(Files::rename_user("save_daily.json", "save_old.json"), "");
    EXPECT_FALSE(Files::user_exists("save_daily.json"));
    EXPECT_EQ(Files::read_user("save_old.json"), "Đêm");
    EXPECT_NE(Files::rename_user("missing.json", "x.json"), "");

    EXPECT_TRUE(Files::remove_user("save_old.json"));
    EXPECT_TRUE(Files::remove_user("save_old.json")); // already gone counts as done
    EXPECT_FALSE(Files::read_user("save_old.json").has_value());
    EXPECT_EQ(Files::write_user("profile.json", ""), "");
    // An empty file reads as an empty text, which is distinct from the missing result above.
    EXPECT_EQ(Files::read_user("profile.json"), "");
}

TEST_F(FilesTest, UnsafeNamesAreRefused) {
    // A refused name gives the ordinary failure result of each call. "a/../../b" begins inside the
    // folder but climbs out of it, so checking the start of a name is not enough.
    for (const char* bad : {"", "/etc/passwd", "../outside", "a/../../b", "..", "a\\b"}) {
        EXPECT_NE(Files::write_user(bad, "x"), "") << bad;
        EXPECT_FALSE(Files::read_user(bad).has_value()) << bad;
        EXPECT_FALSE(Files::user_exists(bad)) << bad;
        EXPECT_EQ(Files::user_path(bad), "") << bad;
        EXPECT_FALSE(Files::read_content(bad).has_value()) << bad;
    }
    EXPECT_NE(Files::write_user(std::string("a\0b", 3), "x"), "");
    EXPECT_FALSE(std::filesystem::exists(_user.path() + "/outside"));
}

TEST_F(FilesTest, ContentReadsAndListsInOrder) {
    put_content("data/towers/tower_frost.json", "{}");
    put_content("data/towers/tower_archer.json", "{\"a\":1}");
    put_content("data/towers/.hidden", "");
    EXPECT_EQ(Files::read_content("data/towers/tower_archer.json"), "{\"a\":1}");
    EXPECT_TRUE(Files::content_exists("data/towers/tower_frost.json"));
    EXPECT_FALSE(Files::content_exists("data/towers"));
    EXPECT_FALSE(Files::read_content("data/towers").has_value()); // a folder is not a file
    // The order is by name, not by creation: frost was written first. Names that begin with a dot
    // are left out.
    EXPECT_EQ(Files::list_content("data/towers"), (std::vector<std::string>{"tower_archer.json", "tower_frost.json"}));
    EXPECT_TRUE(Files::list_content("data/none").empty());
    EXPECT_EQ(Files::content_path("i18n/en.json"), _content.path() + "/i18n/en.json");
}

TEST_F(FilesTest, FailedWriteLeavesTheOldFileWhole) {
    const std::string old_text(100, 'o');
    ASSERT_EQ(Files::write_user("profile.json", old_text), "");

    // Limit the size of any file this process writes: the new text is cut off part way through the temporary
    // file, which is exactly what a full disk or a crash mid-write does.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. While it is ignored, the write that passes the limit
    // fails with an error that Files can report.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // 1000 bytes lie between the old text of 100 and the new one of 5000. Only the soft limit
    // changes, so the process may raise it again.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string err = Files::write_user("profile.json", std::string(5000, 'n'));
    // The limit holds for every file of the process, so it is lifted before the checks, which may
    // themselves write output.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_NE(err, "");
    EXPECT_EQ(Files::read_user("profile.json"), old_text);
    EXPECT_EQ(Files::list_user(), (std::vector<std::string>{"profile.json"}));
    // Nothing half-written is left beside it either.
    size_t entries = 0;
    // The folder is walked directly because list_user skips hidden names and would not show a
    // leftover temporary.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Files::user_dir()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST_F(FilesTest, LeftoverTemporaryOfACrashedWriteIsIgnored) {
    ASSERT_EQ(Files::write_user("progress.json", "old"), "");
    // A crash between writing the temporary file and renaming it leaves both on disk.
    std::ofstream(Files::user_dir() + "/.progress.json.tmp123_0") << "new but never renamed";
    EXPECT_EQ(Files::read_user("progress.json"), "old");
    EXPECT_EQ(Files::list_user(), (std::vector<std::string>{"progress.json"}));
    ASSERT_EQ(Files::write_user("progress.json", "newer"), "");
    EXPECT_EQ(Files::read_user("progress.json"), "newer");
}

TEST_F(FilesTest, WriteIntoAMissingFolderReportsTheSystemError) {
    // Unlike write_user, write_atomic does not create folders, so the text for the system error
    // comes back to the caller.
    std::string err = Files::write_atomic(_user.path() + "/no/such/folder/file.txt", "x");
    EXPECT_EQ(err, "No such file or directory");
}

TEST_F(FilesTest, CappedReadTakesOnlyRegularFilesWithinTheCap) {
    namespace fs = std::filesystem;
    ASSERT_EQ(Files::write_user("ten.txt", "0123456789"), "");
    const std::string dir = Files::user_dir();
    fs::create_directories(dir + "/folder");
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir + "/zero");
    // Links are followed and the target decides: this one leads to a regular file and is read,
    // while the one to the device is refused.
    fs::create_symlink(dir + "/ten.txt", dir + "/link.txt");
    struct Case {
        const char* name;
        // The cap is inclusive: ten bytes pass a cap of 10 and fail a cap of 9.
        size_t cap;
        Files::Read expected;
    };
    // Neither the FIFO (no writer) nor /dev/zero (endless) may block or fill memory.
    const Case cases[] = {
        {"ten.txt", 10, Files::Read::Ok},
        {"link.txt", 10, Files::Read::Ok},
        {"ten.txt", 9, Files::Read::TooLarge},
        {"fifo", Files::NO_CAP, Files::Read::NotAFile},
        {"zero", Files::NO_CAP, Files::Read::NotAFile},
        {"folder", Files::NO_CAP, Files::Read::NotAFile},
        {"none", Files::NO_CAP, Files::Read::Missing},
        {"../ten.txt", Files::NO_CAP, Files::Read::Missing},
    };
    for (const Case& c : cases) {
        // Text from an earlier read must not survive a failed one, so out starts filled and has to
        // come back empty.
        std::string out = "stale";
        EXPECT_EQ(Files::read_user(c.name, c.cap, out), c.expected) << c.name;
        EXPECT_EQ(out, c.expected == Files::Read::Ok ? "0123456789" : "") << c.name;
    }
    EXPECT_FALSE(Files::read_user("fifo").has_value());
    EXPECT_FALSE(Files::read_user("zero").has_value());
    EXPECT_FALSE(Files::read_file("/dev/zero").has_value());
}

TEST_F(FilesTest, TemporariesOfDeadWritersGoAtStartOthersStay) {
    namespace fs = std::filesystem;
    // A writer that is surely gone: a child that has exited and been waited for.
    pid_t dead = ::fork();
    // The child leaves through _exit so that it runs none of the exit handlers and flushes none of
    // the buffers copied from the test process. Until it is waited for, its process number stays
    // taken and the writer would still look alive.
    if (dead == 0)
        ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const std::string d = std::to_string(dead);
    const std::string alive = std::to_string(::getpid());
    // A stale temporary has a leading dot, the file name, .tmp, the number of a dead process, an
    // underscore and a counter. Subfolders are searched too.
    const std::vector<std::string> gone = {".progress.json.tmp" + d + "_0", "slot/.save_undead.json.tmp" + d + "_12"};
    // Each of these misses one part of that pattern: the writer still runs, the process number or
    // counter is absent, the leading dot is missing, or the counter is not a number.
    const std::vector<std::string> kept = {"progress.json",    ".profile.json.tmp" + alive + "_3",
                                           ".hidden",          ".a.tmp",
                                           ".b.tmp" + d,       "c.json.tmp" + d + "_1",
                                           ".d.tmp" + d + "_x"};
    for (const auto& names : {gone, kept})
        for (const std::string& n : names)
            ASSERT_EQ(Files::write_user(n, "half"), "") << n;
    // A link named like a temporary is not followed, nor removed.
    fs::create_symlink(Files::user_dir() + "/progress.json", Files::user_dir() + "/.link.tmp" + d + "_1");

    EXPECT_EQ(Files::remove_stale_temporaries(), 2);
    for (const std::string& n : gone)
        EXPECT_FALSE(fs::exists(Files::user_dir() + "/" + n)) << n;
    for (const std::string& n : kept)
        EXPECT_TRUE(fs::exists(Files::user_dir() + "/" + n)) << n;
    // is_symlink looks at the link itself, whereas exists would follow it to progress.json.
    EXPECT_TRUE(fs::is_symlink(Files::user_dir() + "/.link.tmp" + d + "_1"));
    EXPECT_EQ(Files::read_user("progress.json"), "half");
}
