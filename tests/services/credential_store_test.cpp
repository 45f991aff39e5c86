/*
 * Checks the fallback that keeps credentials in a file when no D-Bus session address is set. The
 * test picks a store, saves two entries, removes both and then loads from a broken file, so each
 * step relies on the state left by the one before.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "services/credential_store.h"
#include "engine/core/temp_dir.h"

namespace {

TEST(CredentialStore, WithoutAKeyringTheCredentialsGoToAFileOnlyTheUserReads) {
    TempDir dir;
    // Set before the store is made, so that credentials.json lands in the temporary folder.
    Files::set_user_dir(dir.path());
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    Log::capture(true);
    std::unique_ptr<CredentialStore> store = CredentialStore::desktop();
    auto lines = Log::take();
    Log::capture(false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("credentials.json"), std::string::npos);
    ASSERT_NE(dynamic_cast<FileCredentials*>(store.get()), nullptr);

    ASSERT_TRUE(store->save("p1", {"s1", "r1"}));
    ASSERT_TRUE(store->save("p2", {"s2", "r2"}));
    struct stat st {};
    ASSERT_EQ(::stat(Files::user_path("credentials.json").c_str(), &st), 0);
    // The mask drops the file-type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(store->load("p1"), (Credentials{"s1", "r1"}));
    EXPECT_FALSE(store->load("p3"));
    EXPECT_TRUE(store->remove("p1"));
    EXPECT_FALSE(store->load("p1"));
    EXPECT_TRUE(store->remove("p2"));
    // Removing the last entry deletes the file too.
    EXPECT_FALSE(Files::user_exists("credentials.json"));
    // A damaged file reads as empty and is replaced by the next save.
    ASSERT_EQ(Files::write_user("credentials.json", "{oops"), "");
    EXPECT_FALSE(store->load("p1"));
    EXPECT_TRUE(store->save("p1", {"s1", "r1"}));
    EXPECT_EQ(store->load("p1"), (Credentials{"s1", "r1"}));
}

} // namespace
