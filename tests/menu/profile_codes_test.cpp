/*
 * Tests the gift code popup and the leaderboards of the profile page against the loopback server.
 * The server is given codes or canned replies first; then the page is used by taps and typing, and
 * frames are stepped until the answer has changed what is on show. The server's list of calls
 * proves what was sent and, just as often, that nothing was. A canned reply stays in force for its
 * path until it is replaced, so the order of setting replies and opening popups matters.
 */
#include "profile_fixture.h"

#include "services/live_ops.h"
#include "engine/ui/v_box_container.h"
#include "ui/reward_popup.h"

namespace {

using Fault = TestServer::Fault;

class ProfileCodesTest : public ProfileTest {
protected:
    void SetUp() override { go_online(); }

    // Counts requests that reached the server, so a code refused on the device leaves it
    // unchanged.
    int redeems() {
        int n = 0;
        for (const std::string& c : server.calls())
            n += c == "POST /v1/redeem";
        return n;
    }
    void open_gift() {
        open();
        press_control(named("GiftCode"));
        ASSERT_TRUE(shown_popup() && shown_popup()->name == "InputPopup");
    }
    // Types the code in place of what the field holds and presses "Nhận quà"; the line under the field once the
    // answer is in.
    std::string redeem(const std::string& code) {
        // The old text goes first, since typing would add to it. The wait ends when the connecting
        // message is gone, which for a code refused locally is at once. If no answer comes, that
        // message is returned and the caller's comparison fails.
        clear_field();
        type(code);
        Button* b = named<Button>("InputAction");
        if (!b)
            return "<no button>";
        tap(centre(b));
        frames(1);
        until([&] { return field_error() != "Đang kết nối..."; });
        return field_error();
    }
    // Names and scores in the order they stand, as one flat list. It is empty while no list or
    // rows exist, so tests wait for it to fill.
    std::vector<std::string> board_names() {
        std::vector<std::string> out;
        if (VBoxContainer* list = screen()->board_list())
            for (Label* l : all_of<Label>(list))
                if (l->name == "BoardName" || l->name == "BoardScore" || l->name == "BoardEmpty")
                    out.push_back(l->text);
        return out;
    }
    std::string me() {
        Label* l = screen()->board_me();
        return l ? l->text : "";
    }
    // A reply with a single row. It is served for whichever board is asked, so the board shown
    // decides how the score is written.
    static std::string board_body(const std::string& name, int64_t score, const std::string& extra = "") {
        TestServer::Json top = TestServer::Json::array({{{"name", name}, {"score", score}, {"extra", extra}}});
        return TestServer::Json{{"ok", true}, {"total", 1}, {"top", top}}.dump();
    }
};

TEST_F(ProfileCodesTest, EmptyOrRefusedCodesAreNeverSent) {
    open_gift();
    Button* b = named<Button>("InputAction");
    tap(centre(b));
    frames(2);
    type("   ");
    tap(centre(b));
    frames(2);
    // Gives a request sent by mistake the time to arrive; without the wait a count of zero would
    // prove little.
    settle_net();
    EXPECT_EQ(redeems(), 0);
    // A blank code is simply ignored: no request and no error sentence.
    EXPECT_EQ(field_error(), "");
    // A hidden character is refused before anything goes out.
    EXPECT_EQ(redeem("TET\u200b2027"), "Mã quà không hợp lệ.");
    settle_net();
    EXPECT_EQ(redeems(), 0);
    // The limit is 64 characters, counted after the spaces around the code are removed: 64 letters
    // with three spaces around them pass, 65 letters do not.
    EXPECT_EQ(ProfileScreen::_gift_code_error(std::string(65, 'A')), "Mã quà không hợp lệ.");
    EXPECT_EQ(ProfileScreen::_gift_code_error("  " + std::string(64, 'A') + " "), "");
}

TEST_F(ProfileCodesTest, EachRefusalShowsItsSentenceUnderTheField) {
    // The first code has uses left but has expired, the second has no uses left. "NOPE" is never
    // added, so the server does not know it.
    server.add_gift("OLD", {{"medals", 5}}, 5, true);
    server.add_gift("GONE", {{"medals", 5}}, 0);
    open_gift();
    struct Case {
        std::string code;
        std::string sentence;
    };
    const Case cases[] = {
        {"NOPE", "Mã quà không tồn tại."},
        {"OLD", "Mã quà đã hết hạn."},
        {"GONE", "Mã quà đã hết lượt dùng."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(redeem(c.code), c.sentence) << c.code;
        // The field keeps the code, the popup stays and nothing was given.
        EXPECT_EQ(screen()->popup_field()->text(), c.code);
        EXPECT_EQ(profile().medals(), 0);
    }
    Fault down;
    down.drop = true;
    server.fault("/v1/redeem", down);
    EXPECT_EQ(redeem("NOPE"), "Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại.");
    // An error name the game does not know must fall back to the general sentence instead of
    // showing the raw word.
    Fault odd;
    odd.body = R"({"ok":false,"error":"teapot"})";
    server.fault("/v1/redeem", odd);
    EXPECT_EQ(redeem("NOPE"), "Có lỗi xảy ra, thử lại sau.");
}

TEST_F(ProfileCodesTest, AnAcceptedCodeGrantsClampedRewardsConvertsDuplicatesAndShowsThem) {
    // Owned beforehand, so the same item in the gift is a duplicate and pays medals and charms
    // instead.
    LiveOps::give_item("frame_ember");
    server.add_gift("TET2027", {{"medals", 5'000'000}, {"item", "frame_ember"}, {"items", {"no_such_item"}}}, 5);
    open_gift();
    heard();
    // The spaces around the code must not stop it from matching.
    redeem(" TET2027 ");
    ASSERT_TRUE(until([&] { return shown_popup() && shown_popup()->name != "InputPopup"; }));
    ModalPopup* reward = shown_popup();
    EXPECT_NE(label_with(reward, "Nhận quà thành công!"), nullptr);
    // The 5,000,000 medals of the gift are cut to 1,000,000, and the duplicate's medals are added
    // after the cut. The unknown item adds nothing.
    EXPECT_EQ(profile().medals(), 1'000'000 + LiveOps::DUPE_MEDALS);
    EXPECT_EQ(LiveOps::charms(), LiveOps::DUPE_CHARMS);
    // The grant is already in the saved file, though the test itself never saves.
    EXPECT_EQ(json::get_int(saved_profile(), "medals"), 1'000'000 + LiveOps::DUPE_MEDALS);
    // The same code again.
    frames(2);
    reward->close();
    frames(2);
    open_gift();
    // The code was added with five uses, so this refusal is about the player having used it, not
    // about the code running out.
    EXPECT_EQ(redeem("TET2027"), "Bạn đã nhập mã này rồi.");
}

TEST_F(ProfileCodesTest, LeaderboardsShowTheirRowsWithMissingFieldsAndDailyExtras) {
    // The three rows cover a full entry, one without a name or extra text, and one without a score
    // whose name hides a direction control.
    Fault rows;
    rows.body = R"({"ok":true,"total":3,"me":{"rank":2},"top":[{"name":"Mai","score":1027,"extra":"10 đêm · 27★"},
                  {"score":900},{"name":"Bảo\u202eNgọc"}]})";
    server.fault("/v1/leaderboard", rows);
    open();
    press_control(named("Leaderboards"));
    ASSERT_TRUE(until([&] { return !board_names().empty(); }));
    EXPECT_EQ(screen()->board_shown(), "daily");
    EXPECT_EQ(me(), "Hạng của bạn: #2 / 3");
    // A missing name is "?", a missing score 0; other players' direction controls never reach the screen.
    EXPECT_EQ(board_names(), (std::vector<std::string>{"Mai", "10 đêm · 27★", "?", "900", "BảoNgọc", "0"}));
    // The daily board is asked for by today's name.
    bool asked_daily = false;
    for (const std::string& c : server.calls())
        asked_daily |= c.starts_with("GET /v1/leaderboard?board=daily%3A");
    EXPECT_TRUE(asked_daily);

    // The stars board from the cache, without asking again.
    auto boards_asked = [&] {
        int n = 0;
        for (const std::string& c : server.calls())
            n += c.starts_with("GET /v1/leaderboard");
        return n;
    };
    // Opening the popup asks for four boards. The test waits for these requests and their replies,
    // so the count taken next stays still.
    ASSERT_TRUE(until([&] { return boards_asked() == 4; }));
    settle_net(0.5);
    const size_t calls = server.calls().size();
    press(shown_popup(), "Tổng Sao");
    EXPECT_EQ(screen()->board_shown(), "stars");
    // The same rows as before, but this board writes the score with a star and leaves the daily
    // extra text out.
    EXPECT_EQ(board_names(), (std::vector<std::string>{"Mai", "1027★", "?", "900★", "BảoNgọc", "0★"}));
    EXPECT_EQ(server.calls().size(), calls);
}

TEST_F(ProfileCodesTest, AnEmptyOrFailedBoardAndAnAnswerForAClosedPopup) {
    Fault empty;
    empty.body = R"({"ok":true,"total":0,"top":[]})";
    server.fault("/v1/leaderboard", empty);
    open();
    press_control(named("Leaderboards"));
    ASSERT_TRUE(until([&] { return !board_names().empty(); }));
    // The reply has no rank for the player, so the rank line says there is no score yet.
    EXPECT_EQ(me(), "Bạn chưa có điểm ở bảng này");
    EXPECT_EQ(board_names(), std::vector<std::string>{"Chưa có ai, hãy là người đầu tiên!"});
    press(shown_popup(), "Đóng");
    settle_net();

    // Answers of a closed popup arrive late and are dropped: the new popup shows only its own.
    Fault late;
    late.body = board_body("Cũ", 1);
    // Held back long enough for the popup to be closed and a second one opened before these
    // replies come.
    late.delay_ms = 1500;
    server.fault("/v1/leaderboard", late);
    press_control(named("Leaderboards"));
    EXPECT_EQ(me(), "Đang tải...");
    press(shown_popup(), "Đóng");
    Fault fresh;
    fresh.body = board_body("Mới", 2);
    server.fault("/v1/leaderboard", fresh);
    press_control(named("Leaderboards"));
    ASSERT_TRUE(until([&] { return !board_names().empty(); }));
    // Switching at once to another board shows it loading, then its rows.
    press(shown_popup(), "Vô Tận");
    ASSERT_TRUE(until([&] { return !board_names().empty(); }));
    EXPECT_EQ(board_names(), (std::vector<std::string>{"Mới", "2 đêm"}));
    // Two seconds of real time outlast the delay of 1.5, so the old replies have come in by now;
    // the list must still hold the new row.
    settle_net(2.0);
    EXPECT_EQ(board_names(), (std::vector<std::string>{"Mới", "2 đêm"}));

    // A failed board shows its sentence in the rank line over an empty list.
    press(shown_popup(), "Đóng");
    Fault broken;
    broken.body = R"({"ok":false,"error":"network"})";
    server.fault("/v1/leaderboard", broken);
    press_control(named("Leaderboards"));
    ASSERT_TRUE(until([&] { return me() != "Đang tải..."; }));
    EXPECT_EQ(me(), "Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại.");
    // The error stands in the rank line only; the list must not claim that nobody has played.
    EXPECT_TRUE(board_names().empty());
}

} // namespace
