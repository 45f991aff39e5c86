/*
 * Checks what SavedFile::load does with a file it cannot use: keep it aside as save.json.bad, log
 * one line and report the outcome. The fixture points Files at a temporary folder and captures the
 * log, so tests can inspect both the files left on disk and the lines written. A test callback
 * decides whether the text is usable, and the Keep mode decides whether a damaged original is
 * moved or copied. Helpers that write files also log or fail on their own terms, so the log is
 * drained before a load whose lines are counted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/saved_file.h"
#include "engine/core/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The expected "lớn hơn 64 byte" message below spells this number out, so the two have to change
// together.
constexpr size_t CAP = 64;

class SavedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::set_user_dir(_dir.path());
        Log::capture(true);
    }
    void TearDown() override { Log::capture(false); }

    // Loads save.json, taking only texts that start with '{'; used records what was handed over.
    SavedFile::Load load(SavedFile::Keep keep = SavedFile::Keep::Move) {
        // Cleared first, so a load that never reaches the callback cannot show the text of an
        // earlier one.
        used.clear();
        return SavedFile::load(
            "save.json", CAP, "Test",
            [this](std::string_view text) {
                // Copied because the view is only known to be valid during the callback.
                used = std::string(text);
                return text.starts_with("{");
            },
            keep);
    }
    std::string path(const std::string& name) const { return _dir.file(name); }

    TempDir _dir;
    std::string used;
};

} // namespace

TEST_F(SavedFileTest, UsableOrMissingFilesStayAndLogNothing) {
    EXPECT_EQ(load(), SavedFile::Load::Missing);
    ASSERT_EQ(Files::write_user("save.json", "{ok"), "");
    EXPECT_EQ(load(), SavedFile::Load::Ok);
    EXPECT_EQ(used, "{ok");
    EXPECT_EQ(Files::read_user("save.json"), "{ok");
    EXPECT_FALSE(fs::exists(path("save.json.bad")));
    EXPECT_TRUE(Log::take().empty());
}

TEST_F(SavedFileTest, WhatCannotBeUsedIsKeptAsideWithOneLine) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        SavedFile::Keep keep;
        // The original stays in place (a copy was written); else it was moved.
        bool stays;
        const char* reason;
    };
    // One byte over the cap and made of '{', which the callback would accept, so size alone can be
    // the reason for refusal. Its case asks for Copy but expects the original to be moved.
    const std::string big(CAP + 1, '{');
    const Case cases[] = {
        {"damaged", [](const std::string& p) { Files::write_atomic(p, "[1]"); }, SavedFile::Keep::Move, false,
         "nội dung hỏng"},
        {"damaged, copied", [](const std::string& p) { Files::write_atomic(p, "[1]"); }, SavedFile::Keep::Copy, true,
         "nội dung hỏng"},
        {"too large", [&](const std::string& p) { Files::write_atomic(p, big); }, SavedFile::Keep::Copy, false,
         "lớn hơn 64 byte"},
        {"FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, SavedFile::Keep::Move, false,
         "không phải tệp thường"},
        {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, SavedFile::Keep::Move,
         false, "không phải tệp thường"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, since mkfifo and create_symlink fail on a name that
        // exists. For a symlink this removes the link, not its target.
        fs::remove(path("save.json"));
        // An older kept copy is replaced by the newest.
        ASSERT_EQ(Files::write_user("save.json.bad", "older"), "");
        c.make(path("save.json"));
        Log::take();

        EXPECT_EQ(load(c.keep), SavedFile::Load::KeptAside);
        EXPECT_EQ(fs::exists(fs::symlink_status(path("save.json"))), c.stays);
        // symlink_status looks at the entry itself; fs::status would follow the link and report
        // the device behind it.
        fs::file_status bad = fs::symlink_status(path("save.json.bad"));
        ASSERT_TRUE(fs::exists(bad));
        // These two are checked by type alone: opening a FIFO with no writer can block, and
        // /dev/zero never ends.
        if (std::string(c.name) == "FIFO") {
            EXPECT_EQ(bad.type(), fs::file_type::fifo);
        } else if (std::string(c.name) == "link to /dev/zero") {
            EXPECT_EQ(bad.type(), fs::file_type::symlink);
        } else {
            std::string text;
            ASSERT_EQ(Files::read_user("save.json.bad", Files::NO_CAP, text), Files::Read::Ok);
            EXPECT_NE(text, "older");
            // With a copy, the original and the kept file must hold the same text.
            if (c.stays) {
                EXPECT_EQ(Files::read_user("save.json"), text);
            }
        }
        std::vector<std::string> lines = Log::take();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], std::string("Test: save.json không dùng được (") + c.reason +
                                "); đã giữ lại ở save.json.bad, dùng giá trị mặc định");
    }
}

TEST_F(SavedFileTest, AFileThatCannotBeKeptIsLeftInPlace) {
    // A folder with something in it where the copy should go: neither a rename nor a write can take its place.
    fs::create_directories(path("save.json.bad/inside"));
    ASSERT_EQ(Files::write_user("save.json", "[damaged]"), "");
    for (SavedFile::Keep keep : {SavedFile::Keep::Move, SavedFile::Keep::Copy}) {
        EXPECT_EQ(load(keep), SavedFile::Load::NotKept);
        // Neither mode may lose the only copy of the data: when keeping fails, the original stays
        // untouched.
        EXPECT_EQ(Files::read_user("save.json"), "[damaged]");
        std::vector<std::string> lines = Log::take();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("Test: save.json không dùng được (nội dung hỏng) và không giữ lại được"),
                  std::string::npos)
            << lines[0];
    }
}

TEST_F(SavedFileTest, ACopyKeptBeforeIsNotWrittenOrLoggedAgain) {
    ASSERT_EQ(Files::write_user("save.json", "[damaged]"), "");
    EXPECT_EQ(load(SavedFile::Keep::Copy), SavedFile::Load::KeptAside);
    EXPECT_EQ(Log::take().size(), 1u);
    // The file is still damaged, but its text is already in save.json.bad, so repeated loads do
    // not repeat the log line.
    EXPECT_EQ(load(SavedFile::Keep::Copy), SavedFile::Load::KeptBefore);
    EXPECT_TRUE(Log::take().empty());
    // Another damage is a new copy.
    ASSERT_EQ(Files::write_user("save.json", "[damaged again]"), "");
    EXPECT_EQ(load(SavedFile::Keep::Copy), SavedFile::Load::KeptAside);
    EXPECT_EQ(Files::read_user("save.json.bad"), "[damaged again]");
    EXPECT_EQ(Log::take().size(), 1u);
}
