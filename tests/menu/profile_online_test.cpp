/*
 * Runs Google sign-in, cloud backup and sign-out of the profile page against the loopback server.
 * A sign-in has two halves: the page opens a session and polls it, then the test plays the browser
 * by finishing that session with a reply of its choice. What follows depends on the reply and on
 * the device's own progress: upload, load, or a choice between the two. Each test checks the
 * toasts and popups as well as the device's profile and the account the server holds. Accounts and
 * failures must be set up before the session is finished, since the page acts as soon as a poll
 * brings the reply.
 */
#include "profile_fixture.h"

#include <filesystem>

#include "engine/core/files.h"
#include "services/live_ops.h"

namespace {

using Fault = TestServer::Fault;

class ProfileOnlineTest : public ProfileTest {
protected:
    void SetUp() override { go_online(); }

    // The device has played: experience, medals and a night won.
    void play_some() {
        profile().add_cmd_xp(400);
        profile().add_medals(8);
        profile().stat_add("nights_won", 3);
        profile().save();
        // Read after the experience is added, because the level-ups pay medals as well; the total
        // is more than the 8 given here.
        medals = profile().medals();
    }
    TestServer::Account cloud_account() {
        // An account with a save at level 7 and 321 medals, values a device in these tests does
        // not reach by itself, so it is plain which side won.
        TestServer::Account a;
        a.id = "g1";
        a.secret = "g-secret";
        a.recovery = "RC-G1";
        a.email = "player@example.org";
        a.save_at = DURING_EVENTS - 500;
        a.save = {{"v", 1},
                  {"app", 133},
                  {"profile", {{"medals", 321}, {"cmd_xp", Profile::xp_for(7)}}},
                  {"progress", TestServer::Json::object()},
                  {"runs", TestServer::Json::object()}};
        server.add_account(a);
        return a;
    }
    // A Google account the sign-in creates, as the service answers and holds it.
    void new_google_account() {
        // The same id and secret as in created(). The account must exist on the server, or the
        // upload that follows the link has nowhere to go.
        TestServer::Account a;
        a.id = "g9";
        a.secret = "s9";
        server.add_account(a);
    }
    static TestServer::Json created() {
        return {{"mode", "created"}, {"id", "g9"}, {"secret", "s9"}, {"email", "new@example.org"}};
    }
    // For an account that already has a save, the reply carries the save itself along with the
    // credentials.
    TestServer::Json existing(const TestServer::Account& a) {
        return {{"mode", "existing"}, {"id", a.id},     {"secret", a.secret}, {"recovery", a.recovery},
                {"email", a.email},   {"save", a.save}, {"save_at", a.save_at}};
    }
    // Taps "Đăng nhập Google" and waits for the sign-in popup; the session it polls.
    std::string begin_sign_in() {
        Control* in = named("SignIn");
        EXPECT_NE(in, nullptr);
        if (!in)
            return "";
        // Only one frame is stepped here; the popup appears once the server has answered, so it is
        // waited for. An empty return means there was no sign-in button.
        press_control(in, 1);
        EXPECT_TRUE(until([&] { return shown_popup() && shown_popup()->name == "LoginPopup"; }));
        return screen()->login_session();
    }
    int polls() {
        int n = 0;
        for (const std::string& c : server.calls())
            n += c.starts_with("GET /v1/auth/google/poll");
        return n;
    }
    // Null-safe, so it can be used as a condition while popups come and go.
    bool popup_named(const std::string& name) { return shown_popup() && shown_popup()->name == name; }

    // The device's medals after play_some (its level-ups pay some too).
    int64_t medals = 0;
};

TEST_F(ProfileOnlineTest, ACreatedAccountTakesTheDevicesProgressAndThePageShowsTheLink) {
    play_some();
    open();
    // Nothing has been backed up yet, so there is no time to show.
    EXPECT_FALSE(screen()->saved_label()->visible);
    const std::string session = begin_sign_in();
    ASSERT_FALSE(session.empty());
    EXPECT_EQ(opened, std::vector<std::string>{server.base_url() + "/signin"});
    // "Mở lại trình duyệt" opens the same address again and keeps the popup.
    press(shown_popup(), "Mở lại trình duyệt");
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(popup_named("LoginPopup"));

    new_google_account();
    server.finish_sign_in(session, created());
    ASSERT_TRUE(until([&] { return toasted("Đã liên kết Google"); }));
    // The address is shown masked: only the first and last letter of the name before the at sign
    // remain.
    EXPECT_TRUE(toasted("n•••w@example.org"));
    EXPECT_FALSE(popup_named("LoginPopup"));
    // The upload has already reached the server when success is announced.
    EXPECT_EQ(server.account("g9").save["profile"]["medals"], medals);
    frames(3);
    Label* linked = named<Label>("LinkedLine");
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->text, "✓ Đã liên kết Google: n•••w@example.org");
    EXPECT_NE(named("SignOut"), nullptr);
    // A new account takes over the device's progress, so nothing has to be loaded and the page
    // stays.
    EXPECT_FALSE(transition().busy());
    // The saved-at line shows the upload in local time.
    EXPECT_TRUE(screen()->saved_label()->visible);
    EXPECT_TRUE(screen()->saved_label()->text.starts_with("Sao lưu lần cuối: "));
}

TEST_F(ProfileOnlineTest, AFailedUploadAfterTheLinkIsToldNotCelebrated) {
    play_some();
    open();
    const std::string session = begin_sign_in();
    new_google_account();
    Fault down;
    down.status = 500;
    down.body = R"({"ok":false,"error":"server_error"})";
    // Set before the session is finished, so the link succeeds and only the upload after it fails.
    server.fault("/v1/save", down);
    server.finish_sign_in(session, created());
    ASSERT_TRUE(until([&] { return toasted("Chưa sao lưu được"); }));
    EXPECT_FALSE(toasted("Đã liên kết Google"));
}

TEST_F(ProfileOnlineTest, TheChoiceShowsBothSidesAndTheConfirmationCanStillLoadTheCloud) {
    auto a = cloud_account();
    play_some();
    open();
    const std::string session = begin_sign_in();
    server.finish_sign_in(session, existing(a));
    ASSERT_TRUE(until([&] { return popup_named("LoginChoice"); }));
    ModalPopup* choice = shown_popup();
    // The player has to pick one side; closing the popup would leave the sign-in undecided.
    EXPECT_FALSE(choice->dismissable);
    const std::string body =
        "Tài khoản Google này đã có tiến trình trên đám mây (Cấp " +
        std::to_string(Profile::level_of_xp(Profile::xp_for(7))) +
        ", 321 Huân Chương, điểm danh 0 ngày tháng này).\nMáy này: Cấp " +
        std::to_string(profile().cmd_level()) + ", " + std::to_string(profile().medals()) +
        " Huân Chương, điểm danh 0 ngày tháng này.\nBạn muốn dùng bản nào?";
    EXPECT_NE(label_with(choice, body), nullptr) << testing::PrintToString(texts(choice));
    EXPECT_EQ(buttons_of(choice), (std::vector<std::string>{"Dùng tiến trình đám mây", "Giữ tiến trình máy này"}));
    // A tap beside the panel does nothing.
    tap({5, 5});
    frames(2);
    EXPECT_TRUE(popup_named("LoginChoice"));

    press(choice, "Giữ tiến trình máy này");
    ASSERT_TRUE(popup_named("LoginOverwrite"));
    // The confirmation still offers the cloud, so a mistaken first answer can be taken back before
    // anything is overwritten.
    EXPECT_EQ(buttons_of(shown_popup()), (std::vector<std::string>{"Dùng tiến trình đám mây", "Vẫn ghi đè"}));
    press(shown_popup(), "Dùng tiến trình đám mây");
    // Taking the cloud's progress replaces the profile, and the game goes back to the menu scene.
    ASSERT_TRUE(until([&] { return transition().busy(); }));
    EXPECT_EQ(transition().target(), GameState::SCENE_MENU);
    EXPECT_EQ(profile().medals(), 321);
    EXPECT_EQ(net().google_email(), "player@example.org");
    // Both sides were kept first, the device's with its progress.
    auto local = Files::read_user(Net::BACKUP_LOCAL);
    ASSERT_TRUE(local.has_value());
    const Json backup = json::parse(*local).value_or(Json());
    // The copy holds the device's medals from before the load, not the 321 now in the profile.
    EXPECT_EQ(backup["profile"]["medals"], medals);
    EXPECT_TRUE(backup.contains("progress"));
    EXPECT_TRUE(backup.contains("runs"));
    EXPECT_TRUE(Files::user_exists(Net::BACKUP_CLOUD));
}

TEST_F(ProfileOnlineTest, KeepingTheDeviceOverwritesTheCloudAndASecondSignInKeepsTheFirstBackups) {
    auto a = cloud_account();
    play_some();
    open();
    std::string session = begin_sign_in();
    server.finish_sign_in(session, existing(a));
    ASSERT_TRUE(until([&] { return popup_named("LoginChoice"); }));
    press(shown_popup(), "Giữ tiến trình máy này");
    press(shown_popup(), "Vẫn ghi đè");
    ASSERT_TRUE(until([&] { return toasted("Đã liên kết Google"); }));
    // Keeping the device changes only the server's side, so no scene change is started.
    EXPECT_FALSE(transition().busy());
    EXPECT_EQ(profile().medals(), medals);
    EXPECT_EQ(server.account("g1").save["profile"]["medals"], medals);
    const std::string first_local = Files::read_user(Net::BACKUP_LOCAL).value_or("");
    ASSERT_FALSE(first_local.empty());

    // The same account signed in again: the first copies stay, the new ones go beside them.
    frames(3);
    // Changes the device's state, so a second backup written over the first would be noticed.
    profile().add_medals(5);
    profile().save();
    // Waits for the old toast to go, in larger steps; otherwise the later wait for the same line
    // would be met by the first sign-in.
    ASSERT_TRUE(until([&] { return !toasted("Đã liên kết Google"); }, 0.5));
    Control* out = named("SignOut");
    ASSERT_NE(out, nullptr);
    // Called directly, because the linked page offers sign-out at this point.
    screen()->_google_login();
    ASSERT_TRUE(until([&] { return popup_named("LoginPopup"); }));
    session = screen()->login_session();
    server.finish_sign_in(session, existing(a));
    ASSERT_TRUE(until([&] { return popup_named("LoginChoice"); }));
    press(shown_popup(), "Giữ tiến trình máy này");
    press(shown_popup(), "Vẫn ghi đè");
    ASSERT_TRUE(until([&] { return toasted("Đã liên kết Google"); }));
    EXPECT_EQ(Files::read_user(Net::BACKUP_LOCAL).value_or(""), first_local);
    // The second copy goes into a file of its own with a longer name; exactly one such file must
    // exist beside the first.
    int stamped = 0;
    for (const std::string& name : Files::list_user())
        stamped += name.starts_with("backup_local_before_login_") && name.ends_with(".json");
    EXPECT_EQ(stamped, 1);
}

// Nothing was played on this device, so there is nothing to lose and the cloud is loaded at once.
TEST_F(ProfileOnlineTest, ANewDeviceLoadsTheCloudWithoutAQuestion) {
    auto a = cloud_account();
    open();
    const std::string session = begin_sign_in();
    server.finish_sign_in(session, existing(a));
    ASSERT_TRUE(until([&] { return transition().busy(); }));
    EXPECT_EQ(transition().target(), GameState::SCENE_MENU);
    EXPECT_EQ(profile().medals(), 321);
    EXPECT_TRUE(toasted("Đã liên kết Google"));
}

TEST_F(ProfileOnlineTest, ADeviceWithOnlyMedalsOrARunSaveIsStillAsked) {
    open();
    // Medals alone or a saved run alone count as progress. Missing either would let a sign-in
    // replace it without asking.
    EXPECT_FALSE(screen()->_has_local_progress());
    profile().add_medals(3);
    EXPECT_TRUE(screen()->_has_local_progress());
    profile().data["medals"] = 0;
    EXPECT_FALSE(screen()->_has_local_progress());
    save_run("blood_moon", 0, 2);
    EXPECT_TRUE(screen()->_has_local_progress());
}

TEST_F(ProfileOnlineTest, AnExpiredOrAbandonedSignInAppliesNothing) {
    open();
    std::string session = begin_sign_in();
    // The player closes the sign-in popup, then finishes in the browser: nothing is applied.
    press(shown_popup(), "Đóng");
    // Closing the popup forgets the session, which is what stops the polling.
    EXPECT_EQ(screen()->login_session(), "");
    const int before = polls();
    server.finish_sign_in(session, {{"mode", "created"}, {"id", "z"}, {"secret", "z"}, {"email", "z@example.org"}});
    // Five seconds of game time, in which a page still polling would ask again.
    for (int i = 0; i < 100; i++)
        frame(0.05);
    settle_net();
    // One more poll is allowed, since it may already have been on its way when the popup was
    // closed.
    EXPECT_LE(polls(), before + 1);
    EXPECT_EQ(net().google_email(), "");
    EXPECT_TRUE(toasts().empty());

    // An ending failure is told with its sentence.
    Fault expired;
    expired.body = R"({"ok":false,"error":"expired"})";
    // Set before the sign-in starts, so the first poll already brings the ending failure.
    server.fault("/v1/auth/google/poll", expired);
    frames(3);
    session = begin_sign_in();
    ASSERT_TRUE(until([&] { return toasted("Chưa đăng nhập được"); }));
    EXPECT_TRUE(toasted("Phiên đăng nhập đã hết hạn, thử lại."));
    EXPECT_FALSE(popup_named("LoginPopup"));
    EXPECT_EQ(screen()->login_session(), "");
}

TEST_F(ProfileOnlineTest, ABeginFailureClosesTheWaitingPopupWithItsSentence) {
    open();
    server.set_google(false);
    press_control(named("SignIn"), 1);
    // This popup covers the time until the server answers the first request; the failure must take
    // it away too.
    EXPECT_TRUE(popup_named("LoginWaiting"));
    ASSERT_TRUE(until([&] { return toasted("Chưa đăng nhập được"); }));
    EXPECT_TRUE(toasted("Đăng nhập Google chưa được bật trên máy chủ."));
    EXPECT_EQ(shown_popup(), nullptr);
}

TEST_F(ProfileOnlineTest, SignOutNeedsABackupFirstAndBackupNowTellsItsOutcome) {
    play_some();
    open();
    const std::string session = begin_sign_in();
    new_google_account();
    server.finish_sign_in(session, created());
    ASSERT_TRUE(until([&] { return named("SignOut") != nullptr; }));

    // Backup now, with the service down and then up.
    Fault down;
    down.drop = true;
    // Dropping the save request fails both the backup and the sign-out, since signing out uploads
    // first.
    server.fault("/v1/save", down);
    press_control(named("BackupNow"), 1);
    EXPECT_TRUE(toasted("Đang sao lưu..."));
    ASSERT_TRUE(until([&] { return toasted("Chưa sao lưu được"); }));
    EXPECT_TRUE(toasted("Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại."));

    // A failed sign-out leaves everything and keeps its popup.
    press_control(named("SignOut"));
    ASSERT_TRUE(popup_named("SignOutPopup"));
    press(shown_popup(), "Đăng xuất");
    ASSERT_TRUE(until([&] { return toasted("Chưa đăng xuất được"); }));
    EXPECT_TRUE(popup_named("SignOutPopup"));
    // The account and the progress are still on the device; clearing them before a good upload
    // could lose what was played.
    EXPECT_EQ(net().google_email(), "new@example.org");
    EXPECT_EQ(profile().medals(), medals);

    server.clear_faults();
    // The popup stayed open after the failure, so the same button can be pressed again.
    press(shown_popup(), "Đăng xuất");
    ASSERT_TRUE(until([&] { return transition().busy(); }));
    EXPECT_EQ(transition().target(), GameState::SCENE_MENU);
    EXPECT_EQ(net().google_email(), "");
    EXPECT_EQ(profile().medals(), 0);
    // The device is empty now, while the account holds the medals uploaded just before.
    EXPECT_EQ(server.account("g9").save["profile"]["medals"], medals);
}

TEST_F(ProfileOnlineTest, BackupNowSucceedsAndTheSavedAtLineFollows) {
    // No sign-in comes first: a backup also works for a device without a Google link.
    open();
    press_control(named("BackupNow"), 1);
    ASSERT_TRUE(until([&] { return toasted("Đã sao lưu đám mây"); }));
    frames(2);
    ASSERT_NE(screen()->saved_label(), nullptr);
    EXPECT_TRUE(screen()->saved_label()->visible);
}

} // namespace
