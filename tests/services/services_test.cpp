// The services' start-up over the user folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "services/profile.h"
#include "services/services.h"
#include "engine/core/temp_dir.h"

TEST(Services, TemporariesOfWritesAKilledProcessLeftGoAtStart) {
    namespace fs = std::filesystem;
    TempDir user;
    Files::set_user_dir(user.path());
    // The child exits at once and is reaped below, so its pid belongs to a process that has ended.
    pid_t killed = ::fork();
    if (killed == 0) {
        ::_exit(0);
    }
    ASSERT_GT(killed, 0);
    ::waitpid(killed, nullptr, 0);
    const std::string k = std::to_string(killed);
    ASSERT_EQ(Files::write_user("profile.json", "{\"medals\": 4}"), "");
    // Both names carry the dead pid, as a write cut short would leave them. Each holds 12 bytes of
    // unclosed JSON, which gives the 2 files and 24 bytes in the log line expected below.
    for (const std::string& name : {".profile.json.tmp" + k + "_0", ".progress.json.tmp" + k + "_1"}) {
        ASSERT_EQ(Files::write_user(name, "{\"medals\": 9"), "");
    }

    Log::capture(true);
    ServicesOptions o;
    o.user_dir = user.path();
    o.content_dir = std::string(KV_FIXTURES_DIR) + "/profile/content";
    o.fake_clock = true;
    {
        Services services(o);
        EXPECT_EQ(Profile::get()->medals(), 4);
        EXPECT_EQ(Files::list_user(), std::vector<std::string>{"profile.json"});
        // The folder is also read directly, so a leftover that list_user left out of its answer
        // would still fail the test.
        std::vector<std::string> entries;
        for (const auto& e : fs::directory_iterator(user.path())) {
            entries.push_back(e.path().filename().string());
        }
        EXPECT_EQ(entries, std::vector<std::string>{"profile.json"});
    }
    std::vector<std::string> lines = Log::take();
    Log::capture(false);
    // A count of 1 means one summary line for both files.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Files: đã xoá 2 tệp tạm của lần ghi bị ngắt (24 byte)"), 1);
}
