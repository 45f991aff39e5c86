/*
 * Kills a syncing client process at varied moments and checks that the local files keep their
 * content. The test first builds a profile and a run, records them through local_files() and
 * closes its own services. Then six rounds spawn net_child on the same folder and server, wait for
 * some uploads, kill it and compare the files with the record. A last start in this process reads
 * the folder back.
 */
#include "services/net_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <random>

extern char** environ;

namespace {

// The local files as records, compared without regard to key order.
std::map<std::string, nlohmann::json> local_files() {
    std::map<std::string, nlohmann::json> out;
    for (const std::string& name : Files::list_user()) {
        // cloud.json is left out because syncs rewrite it; the rounds check it separately.
        if (name == "profile.json" || name == "progress.json" || name.starts_with("save_")) {
            auto text = Files::read_user(name);
            // With exceptions off, missing or cut-off text gives a discarded value, which is
            // unequal to the earlier record and so fails the comparison.
            out[name] = nlohmann::json::parse(text.value_or(""), nullptr, false);
        }
    }
    return out;
}

TEST_F(NetTest, AClientKilledDuringASyncLosesNothingOfTheLocalFiles) {
    start();
    gs().set_campaign("blood_moon");
    gs().new_game();
    ASSERT_TRUE(gs().save_game());
    profile().add_medals(42);
    profile().stat_add("kills", 7);
    ASSERT_TRUE(profile().save());
    _services.reset();
    const auto before = local_files();
    ASSERT_EQ(before.size(), 3u);

    // Uploads are held a little, so that kills land while one is in flight.
    TestServer::Fault slow;
    slow.delay_ms = 40;
    slow.delay_only = true;
    server.fault("/v1/save", slow);
    std::mt19937 rng(20261005);
    const std::string child = std::string(KV_BINARY_DIR) + "/net_child";
    const std::string content = std::string(KV_FIXTURES_DIR) + "/run_state/content";
    // The child's log lines are its own business.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (int round = 0; round < 6; ++round) {
        size_t seen = server.requests().size();
        std::vector<std::string> args = {child, _user.path(), server.base_url(), content};
        std::vector<char*> argv;
        // argv points into the strings of args, so args must stay unchanged until the spawn.
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, child.c_str(), &quiet, nullptr, argv.data(), environ), 0);
        // Some uploads go through first, then the kill comes at a moment of its own.
        size_t uploads = 1 + rng() % 3;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        auto count_uploads = [&] {
            auto log = server.requests();
            return static_cast<size_t>(std::count_if(log.begin() + static_cast<ptrdiff_t>(seen), log.end(),
                                                     [](const auto& r) { return r.path == "/v1/save"; }));
        };
        while (count_uploads() < uploads && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Adds 0 to 59 ms to an upload held for 40 ms, so a kill can land during it or after it.
        std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 60));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        // Reaps the child, so it is gone before its files are read. kill() also succeeds on a
        // child that has already exited, hence the status check.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
        EXPECT_GE(count_uploads(), uploads) << round;

        EXPECT_EQ(local_files(), before) << "round " << round;
        auto cloud = Files::read_user("cloud.json");
        ASSERT_TRUE(cloud) << round;
        // The content may differ between rounds, but it must parse as a whole record.
        EXPECT_TRUE(json::parse(*cloud)) << round;
    }
    posix_spawn_file_actions_destroy(&quiet);
    // The folder still starts cleanly with everything in it.
    start();
    EXPECT_FALSE(profile().load_failed());
    EXPECT_EQ(profile().medals(), 42);
}

} // namespace
