// The main menu's notices (progress notes, update notice, announcement), its supply chest, the settings popup and
// the how-to-play popup, driven through taps.

#include "data/achievements.h"
#include "data/server_clock.h"
#include "engine/core/files.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "loc/loc.h"
#include "menu/main_menu.h"
#include "menu_fixture.h"
#include "services/live_ops.h"
#include "services/net.h"
#include "services/sfx.h"
#include "ui/medallion_button.h"

namespace {

class MainMenuNoticesTest : public MenuTest {
public:
    // Takes down any earlier menu first, so one test can enter several times. The link handler is
    // replaced before the menu joins the tree, so a tapped link is recorded in opened instead of
    // leaving the test.
    MainMenu* enter(int settle = 4) {
        leave();
        auto m = std::make_unique<MainMenu>();
        m->open_url = [this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        };
        // The raw pointer has to be taken before the move, which leaves m empty. From then on the
        // tree owns the menu and this is only a borrowed pointer.
        menu = m.get();
        root->add_child(std::move(m));
        frames(settle);
        return menu;
    }
    // May be called with no menu. The pointer is cleared at once because free_later only schedules
    // the removal, and the frame that follows lets it happen.
    void leave() {
        if (menu)
            menu->free_later();
        menu = nullptr;
        frame();
    }
    // Services with an online client that never sends, under this configuration.
    void online(const Json& config) {
        // The old menu goes before the services restart, and the configuration is set before the
        // next enter, so a new menu finds it on its first check.
        leave();
        restart(DURING_EVENTS, true);
        Net::get()->use_config(config);
    }
    static Json version_config() {
        return {
            {"version",
             {{"code", 999999}, {"name", "9.0.0"}, {"url", "https://korvelin.example/moi"}, {"notes", "Sửa lỗi."}}}};
    }
    // Only the id varies; title and text stay the same, so a test that sees the notice again knows
    // the id made the difference.
    static Json announcement_config(const std::string& id) {
        return {{"announcement", {{"id", id}, {"title", "Bảo trì"}, {"text", "Máy chủ nghỉ tối nay."}}}};
    }
    // Writes through a reference into the profile in memory and does not save. Both lists are
    // replaced, so an empty array means no news of that kind.
    void queue_notes(const Json& levels, const Json& ach) {
        Json& n = profile().notes();
        n["levels"] = levels;
        n["ach"] = ach;
        n["ready"] = true;
    }
    // Gives an empty string when there is no menu, no popup or no title, so a wrong state shows up
    // as a failed comparison and not as a crash.
    std::string popup_title() {
        ModalPopup* p = menu ? menu->popup() : nullptr;
        return p && p->title_label() ? p->title_label()->text : "";
    }
    // ASSERT_NE returns from this helper only; the calling test goes on after a failure here.
    void close_popup() {
        ModalPopup* p = menu->popup();
        ASSERT_NE(p, nullptr);
        p->close();
        frames(3);
    }
    // Moves the clock on from its current reading, so calls add up: 1:02 and then 3:00 hours make
    // 4:02.
    void advance(int64_t seconds) { ServerClock::get()->set_server_time(ServerClock::utc_now() + seconds); }

    MainMenu* menu = nullptr;
    std::vector<std::string> opened;
};

TEST_F(MainMenuNoticesTest, ALevelUpComesFirstAndHoldsBackTheOnlineNotices) {
    // The two configurations use different top-level keys, so the update keeps both notices side
    // by side.
    Json config = version_config();
    config.update(announcement_config("a1"));
    online(config);
    queue_notes(Json::array({3, 4}), Json::array());
    enter();
    // Levels 3 and 4 were both queued, yet there is one popup and it names 4.
    EXPECT_EQ(popup_title(), Loc::tf("Chúc mừng bạn đã lên cấp %d!", 4));
    EXPECT_FALSE(profile().notes_pending());
    // Taken once: the saved profile holds no notes any more.
    EXPECT_TRUE(json::get_array(profile().notes(), "levels").empty());
    // The announcement that was held back must not be marked as seen, or it would be lost.
    EXPECT_EQ(json::get_string(profile().data, "ann_seen", ""), "");
    close_popup();
    // Closing one notice does not bring up the next; that waits for another check, started below
    // by config_changed.
    EXPECT_EQ(menu->popup(), nullptr);
    // The next check shows the update notice only, then the announcement.
    Net::get()->config_changed.emit();
    frames(2);
    EXPECT_EQ(popup_title(), "Có bản mới!");
    close_popup();
    Net::get()->config_changed.emit();
    frames(2);
    EXPECT_EQ(popup_title(), "Bảo trì");
    close_popup();
    // A second entry in the same run shows neither again.
    enter();
    EXPECT_EQ(menu->popup(), nullptr);
}

TEST_F(MainMenuNoticesTest, TheUpdateNoticeOpensTheVersionsPageOncePerRun) {
    online(version_config());
    enter();
    ASSERT_EQ(popup_title(), "Có bản mới!");
    // The notes from the configuration follow the update text after a blank line, within the same
    // label.
    EXPECT_NE(label_with(menu->popup(), Loc::tf("Đã có phiên bản %s. Tải về để nhận nội dung và bản sửa lỗi mới "
                                                "nhất.",
                                                "9.0.0") +
                                            "\n\nSửa lỗi."),
              nullptr);
    press(menu, "Tải về");
    EXPECT_EQ(opened, std::vector<std::string>{"https://korvelin.example/moi"});
    EXPECT_EQ(menu->popup(), nullptr);
    // This is a new menu object without a restart between, so the memory of having shown the
    // notice must outlive the menu.
    enter();
    EXPECT_EQ(menu->popup(), nullptr);
}

TEST_F(MainMenuNoticesTest, AnAnnouncementIsRecordedBeforeItShowsAndNeverReturns) {
    online(announcement_config("a1"));
    enter();
    EXPECT_EQ(popup_title(), "Bảo trì");
    // Saved while the popup is still open: a game stopped now does not show it again.
    leave();
    // The restart drops what was only in memory, so the id found next comes from the saved
    // profile. The configuration has to be given again.
    restart(DURING_EVENTS, true);
    EXPECT_EQ(json::get_string(profile().data, "ann_seen", ""), "a1");
    Net::get()->use_config(announcement_config("a1"));
    enter();
    EXPECT_EQ(menu->popup(), nullptr);
    // A new id shows once.
    Net::get()->use_config(announcement_config("a2"));
    // The menu is already open here, and use_config alone is enough to make it check again; no
    // signal is emitted by hand.
    frames(2);
    EXPECT_EQ(popup_title(), "Bảo trì");
}

TEST_F(MainMenuNoticesTest, NewAchievementsAreToldByOneToast) {
    struct Case {
        std::vector<std::string> ids;
        std::string title;
        std::string line;
    };
    auto name = [](const std::string& id) { return Loc::t(Achievements::find(id)->name); };
    std::vector<std::string> five;
    for (size_t i = 0; i < 5; i++)
        five.emplace_back(Achievements::LIST[i].id);
    // One achievement is told by its own name with a hint where to collect the gift. Five are told
    // by their count, with the first three names and an ellipsis for the rest.
    const std::vector<Case> cases = {
        {{std::string(Achievements::LIST[0].id)},
         Loc::tf("Thành tựu: %s", name(Achievements::LIST[0].id.data())),
         "Vào Sưu Tập › Thành Tựu để nhận quà"},
        {five, Loc::tf("Đạt %d thành tựu mới", 5), name(five[0]) + ", " + name(five[1]) + ", " + name(five[2]) + " …"},
    };
    for (const Case& c : cases) {
        leave();
        restart(DURING_EVENTS);
        // No levels are queued, so no level popup may appear and the toast carries all the news.
        queue_notes(Json::array(), Json(c.ids));
        enter();
        EXPECT_EQ(menu->popup(), nullptr);
        const std::vector<std::string> shown = toasts();
        EXPECT_NE(std::find(shown.begin(), shown.end(), c.title), shown.end()) << c.title;
        EXPECT_NE(std::find(shown.begin(), shown.end(), c.line), shown.end()) << c.line;
    }
}

TEST_F(MainMenuNoticesTest, TheSupplyChestLabelCountsHoursAndMinutes) {
    struct Case {
        int64_t left;
        std::string label;
    };
    // Seconds are dropped, not rounded: 59 gives 0:00, and 3661 gives one hour and one minute.
    // Zero and negative values both mean ready, so a late check does not show a negative time.
    const Case cases[] = {{4 * 3600, "4:00"}, {59, "0:00"}, {3600 + 61, "1:01"}, {0, "Mở!"}, {-5, "Mở!"}};
    for (const Case& c : cases)
        EXPECT_EQ(MainMenu::supply_label(c.left), c.label) << c.left;
}

TEST_F(MainMenuNoticesTest, TheSupplyChestOpensOnceThenCountsDown) {
    enter();
    MedallionButton* chest = menu->supply_button();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->label_text, "Mở!");
    EXPECT_TRUE(chest->badge);
    // A streak of one shows no streak label.
    EXPECT_EQ(label_with(menu, Loc::tf("Chuỗi %d ngày", 1)), nullptr);
    const int64_t medals = profile().medals();
    tap(centre(chest));
    frames(2);
    EXPECT_EQ(popup_title(), "Rương Tiếp Tế");
    EXPECT_GT(profile().medals(), medals);
    EXPECT_EQ(chest->label_text, "4:00");
    EXPECT_FALSE(chest->badge);
    close_popup();

    // Too early: a toast with the time left, nothing paid.
    const int64_t after = profile().medals();
    // One hour and two minutes of the four have passed, which leaves 2:58. The frames that follow
    // give the label time to be refreshed.
    advance(3600 + 120);
    frames(70);
    EXPECT_EQ(chest->label_text, "2:58");
    tap(centre(chest));
    frames(2);
    EXPECT_EQ(menu->popup(), nullptr);
    EXPECT_EQ(profile().medals(), after);
    const std::vector<std::string> shown = toasts();
    const int64_t left = LiveOps::supply_left();
    // The lower bound is 2:57, one minute under the label, to allow for time passing while the
    // test runs. The toast is then built from the seconds actually left.
    EXPECT_GE(left, 2 * 3600 + 57 * 60);
    EXPECT_NE(
        std::find(shown.begin(), shown.end(), Loc::tf("Mở lại sau %d giờ %d phút", left / 3600, (left % 3600) / 60)),
        shown.end())
        << testing::PrintToString(shown);

    // Ready again four hours after the opening.
    advance(3 * 3600);
    frames(70);
    EXPECT_EQ(chest->label_text, "Mở!");
    EXPECT_TRUE(chest->badge);
}

TEST_F(MainMenuNoticesTest, SettingsToggleInPlaceAndSurviveARestart) {
    enter();
    tap(centre(menu->settings_button()));
    frames(2);
    ASSERT_EQ(popup_title(), "Cài đặt");
    ASSERT_NE(menu->music_button(), nullptr);
    EXPECT_EQ(menu->sound_button()->text, "Âm thanh: BẬT");
    EXPECT_EQ(menu->music_button()->text, "Nhạc nền: BẬT");
    EXPECT_EQ(menu->battery_button()->text, "Tiết kiệm pin: TẮT");
    EXPECT_EQ(menu->language_button()->text, "Ngôn ngữ: Tiếng Việt");
    tap(centre(menu->music_button()));
    frames(2);
    tap(centre(menu->battery_button()));
    frames(2);
    // Relabelled in place; the popup stays.
    EXPECT_EQ(popup_title(), "Cài đặt");
    EXPECT_EQ(menu->music_button()->text, "Nhạc nền: TẮT");
    EXPECT_EQ(menu->battery_button()->text, "Tiết kiệm pin: BẬT");
    EXPECT_EQ(Sfx::get()->frame_rate_cap(), 30);
    std::string cfg;
    // Checks only that the settings file exists and can be read within 1 MiB. That it holds the
    // right values is shown by the restart below.
    ASSERT_EQ(Files::read_user(Sfx::SETTINGS_FILE, 1 << 20, cfg), Files::Read::Ok);

    leave();
    restart(DURING_EVENTS);
    // Read from the service before any menu is entered, so the values come from the saved settings
    // and not from the buttons.
    EXPECT_FALSE(Sfx::get()->music_on());
    EXPECT_TRUE(Sfx::get()->battery_saver());
    enter();
    tap(centre(menu->settings_button()));
    frames(2);
    EXPECT_EQ(menu->music_button()->text, "Nhạc nền: TẮT");
    tap(centre(menu->music_button()));
    frames(2);
    EXPECT_EQ(menu->music_button()->text, "Nhạc nền: BẬT");
    EXPECT_TRUE(Sfx::get()->music_on());
}

TEST_F(MainMenuNoticesTest, TheLanguageSwitchRebuildsTheHubInEnglishAndBack) {
    enter();
    tap(centre(menu->settings_button()));
    frames(2);
    tap(centre(menu->language_button()));
    // A single frame, so the scene change is caught while still under way: the language has
    // already switched and the transition is heading for the menu.
    frames(1);
    EXPECT_EQ(Loc::lang(), "en");
    EXPECT_TRUE(transition().busy());
    EXPECT_EQ(transition().target(), GameState::SCENE_MENU);

    // The hub built again reads English everywhere it has an entry; the choice was saved.
    leave();
    // The test does not wait for that transition; it restarts and enters the menu itself, which
    // also proves that the language was saved.
    restart(DURING_EVENTS);
    EXPECT_EQ(Loc::lang(), "en");
    enter();
    EXPECT_EQ(menu->campaign_button()->text, Loc::t("Chọn chiến dịch"));
    // The line above would also pass if Loc::t handed the Vietnamese text back unchanged; this one
    // rules that out.
    EXPECT_NE(menu->campaign_button()->text, "Chọn chiến dịch");
    EXPECT_EQ(menu->help_button()->text, "How to play");
    EXPECT_EQ(menu->supply_button()->label_text, "Open!");
    tap(centre(menu->settings_button()));
    frames(2);
    EXPECT_EQ(popup_title(), "Settings");
    EXPECT_EQ(menu->language_button()->text, "Language: English");
    EXPECT_EQ(menu->music_button()->text, "Music: ON");
    tap(centre(menu->language_button()));
    frames(1);
    EXPECT_EQ(Loc::lang(), "vi");
    leave();
    restart(DURING_EVENTS);
    EXPECT_EQ(Loc::lang(), "vi");
}

TEST_F(MainMenuNoticesTest, HowToPlayShowsFiveSectionsInAScrollSizedToTheScreen) {
    // A screen 280 shorter gives a scroll 220 shorter, so the height is not simply the screen less
    // a fixed margin.
    EXPECT_DOUBLE_EQ(MainMenu::help_height(1280), 860);
    EXPECT_DOUBLE_EQ(MainMenu::help_height(1000), 640);
    enter();
    tap(centre(menu->help_button()));
    frames(2);
    ASSERT_EQ(popup_title(), "Cách chơi");
    for (const char* heading : {"MỤC TIÊU", "BAN NGÀY", "BAN ĐÊM", "THUA ĐÊM", "TIẾN TRÌNH"})
        EXPECT_NE(label_with(menu->popup(), heading), nullptr) << heading;
    EXPECT_NE(label_with(menu->popup(), "Bấm Bắt đầu đợt khi sẵn sàng; x1/x2/x3 để tua nhanh."), nullptr);
    std::vector<ScrollContainer*> scrolls = all_of<ScrollContainer>(menu->popup());
    // Exactly one scroll area, so the sections share it and the width check below has a single
    // target.
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_DOUBLE_EQ(scrolls[0]->custom_minimum_size.x, 590);
    press(menu, "Đóng");
    frames(2);
    EXPECT_EQ(menu->popup(), nullptr);
}

} // namespace
