/*
 * Walks the start-up screen through its paths: straight on to the menu, waiting out a
 * configuration fetch, offering an update, and judging a downloaded package. Announcements go in
 * through Net::use_config() or directly through show_offer(), and the tests then read the state,
 * labels and buttons. Leaving the screen shows as done() together with the transition's target.
 * online() restarts the services, so it comes before use_config() and before enter().
 */
#include "menu/boot_screen.h"

#include <filesystem>
#include <vector>

#include "art/atlas_fixture.h"
#include "engine/core/scene_registry.h"
#include "engine/core/temp_dir.h"

#include "engine/core/utf8.h"
#include "engine/net/http_client.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "menu/main_menu.h"
#include "menu_fixture.h"
#include "services/net.h"
#include "ui/backdrop.h"
#include "ui/bar.h"
#include "ui/menu_art.h"
#include "ui/screen_fit.h"

namespace {

constexpr int64_t MIB = 1024 * 1024;

class BootScreenTest : public MenuTest {
protected:
    // The configuration kept from an earlier run (read at start-up), then the services with an online client
    // that never sends, so the first fetch never finishes.
    void online(const Json& kept = Json::object()) {
        // An empty object means that nothing was kept: the file is removed, so that a
        // configuration written by an earlier case cannot carry over. Either way the file is
        // settled before the restart, which reads it.
        if (kept.empty())
            Files::remove_user(Net::CONFIG_FILE);
        else
            ASSERT_EQ(Files::write_user(Net::CONFIG_FILE, json::dump(kept)), "");
        restart(DURING_EVENTS, true);
    }
    // The platform, the automatic check and the link opener are set before add_child(), so the
    // screen's first frame already sees them. With check off, a test calls show_offer() itself.
    BootScreen* enter(bool android = false, bool check = true) {
        auto b = std::make_unique<BootScreen>();
        b->android = android;
        b->auto_check = check;
        b->open_url = [this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        };
        boot = b.get();
        root->add_child(std::move(b));
        frame();
        return boot;
    }
    std::vector<std::string> buttons() {
        std::vector<std::string> out;
        for (Button* b : all_of<Button>(boot->button_row()))
            out.push_back(b->text);
        return out;
    }
    // The code is one above the running build's, which makes the announcement a newer version. The
    // record sits under a "version" key as in a configuration; show_offer() takes the inner
    // object.
    static Json version(std::string url, bool force = false) {
        return {
            {"version",
             {{"code", Net::APP_CODE + 1}, {"name", "3.11"}, {"url", url}, {"notes", "Tháp mới"}, {"force", force}}}};
    }

    // Past the longest wait for the configuration, which never arrives here.
    void wait_out() { frames(static_cast<int>(BootScreen::CHECK_TIMEOUT * 60) + 12); }

    // Owned by the tree. After free_later() and a frame it points at nothing until the next
    // enter().
    BootScreen* boot = nullptr;
    std::vector<std::string> opened;
};

// enter() runs the first frame and the explicit frame() the second: not done after one, done after
// two. The stored package survives this path, unlike in the next test, where the finished check
// removes it.
TEST_F(BootScreenTest, WithoutTheOnlineClientTheMenuFollowsTwoFramesAfterStart) {
    Files::write_user(BootScreen::UPDATE_PATH, "old package");
    enter();
    EXPECT_FALSE(boot->done());
    frame();
    EXPECT_TRUE(boot->done());
    EXPECT_EQ(transition().target(), GameState::SCENE_MENU);
    EXPECT_TRUE(Files::user_exists(BootScreen::UPDATE_PATH));
}

TEST_F(BootScreenTest, WithNoNewerVersionTheOldPackageGoesAndTheMenuFollowsAfterTheWait) {
    online();
    Files::write_user(BootScreen::UPDATE_PATH, "old package");
    enter();
    frames(2);
    EXPECT_EQ(boot->status_label()->text, "Đang kiểm tra bản cập nhật...");
    // The fetch never answers: the kept (empty) configuration decides once the wait is over.
    frames(static_cast<int>(BootScreen::CHECK_TIMEOUT * 60) - 12);
    // Frames so far: 1 in enter(), 2, then the timeout's less 12, which is 9 short of the limit at
    // 60 frames a second. The 24 that follow go 15 past it.
    EXPECT_FALSE(boot->done());
    frames(24);
    EXPECT_TRUE(boot->done());
    EXPECT_FALSE(Files::user_exists(BootScreen::UPDATE_PATH));
    EXPECT_EQ(transition().target(), GameState::SCENE_MENU);
}

TEST_F(BootScreenTest, TheDesktopIsOfferedOnlyAWebPageAndMayAlwaysSkip) {
    online();
    Net::get()->use_config(version("https://korvelin.example/tai-ve", true));
    enter();
    wait_out();
    ASSERT_EQ(boot->state(), BootScreen::State::OFFER);
    EXPECT_EQ(boot->status_label()->text, "Có bản mới 3.11!");
    EXPECT_EQ(boot->sub_label()->text, "Tải bản mới để nhận nội dung mới nhất.\n\nTháp mới");
    EXPECT_FALSE(boot->progress_bar()->visible);
    // Forced or not, the desktop never holds the player here.
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Tải về", "Chơi bản cũ"}));
    // Opening the page does not leave the screen: the offer stays up until the old version is
    // chosen.
    press(boot, "Tải về");
    EXPECT_EQ(opened, std::vector<std::string>{"https://korvelin.example/tai-ve"});
    EXPECT_FALSE(boot->done());
    press(boot, "Chơi bản cũ");
    EXPECT_TRUE(boot->done());
    EXPECT_EQ(transition().target(), GameState::SCENE_MENU);
}

TEST_F(BootScreenTest, TheDesktopGoesStraightOnWhenTheAnnouncementHasNoPlainWebPage) {
    // Refused for different reasons: no address, no https, a package ending in capitals, a
    // right-to-left override that makes "gpj.apk" display as "kpa.jpg", and a scheme that is no
    // web page.
    const char* urls[] = {"", "http://korvelin.example/page", "https://korvelin.example/korvelin.APK",
                          "https://korvelin.example/\u202egpj.apk", "javascript:alert(1)"};
    for (const char* url : urls) {
        online();
        Net::get()->use_config(version(url));
        enter();
        wait_out();
        EXPECT_TRUE(boot->done()) << url;
        EXPECT_TRUE(opened.empty()) << url;
        // The free is deferred, so the frame carries it out before the next online() restarts the
        // services beneath the screen.
        boot->free_later();
        frame();
    }
    // The service's own package download is the phone's.
    online();
    Net::get()->use_config(version(Net::get()->base_url() + "/download"));
    enter();
    wait_out();
    EXPECT_TRUE(boot->done());
}

TEST_F(BootScreenTest, APhoneIsHeldAtAForcedUpdateOnlyByAConfigurationFetchedInThisRun) {
    struct Case {
        const char* name;
        bool fetched;
        bool force;
        bool skip;
    };
    // Holding the player takes both flags. The third row is forced too, but its configuration came
    // from the kept file, so forced() is false and the skip button stays.
    const Case cases[] = {
        {"fetched, forced", true, true, false},
        {"fetched, optional", true, false, true},
        {"kept from an earlier run, forced", false, true, true},
    };
    for (const Case& c : cases) {
        const Json config = version("https://korvelin.example/update.apk", c.force);
        // A kept configuration travels through the file read at start-up, a fetched one through
        // use_config() after the restart.
        online(c.fetched ? Json::object() : config);
        if (c.fetched)
            Net::get()->use_config(config);
        enter(true, false);
        boot->show_offer(Net::get()->update_info());
        frame();
        EXPECT_EQ(boot->forced(), !c.skip) << c.name;
        EXPECT_EQ(button_with(boot, "Chơi bản cũ") != nullptr, c.skip) << c.name;
        // The rule has to hold in the failure view as well: the skip button ends the row where
        // skipping is allowed and is not there otherwise.
        boot->_show_failed();
        frames(2);
        EXPECT_EQ(buttons().back() == "Chơi bản cũ", c.skip) << c.name;
        boot->free_later();
        frame();
    }
}

TEST_F(BootScreenTest, OnlyALargeEnoughPackageSignedLikeTheGameIsOfferedForInstall) {
    struct Case {
        const char* name;
        int status;
        int64_t bytes;
        bool signed_like_game;
        BootScreen::State state;
    };
    // Each failing row differs from the good one in a single value. The size limit is exclusive:
    // 1048576 bytes fail and 1048577 pass.
    const Case cases[] = {
        {"good", 200, MIB + 1, true, BootScreen::State::DOWNLOADED},
        {"not found", 404, MIB + 1, true, BootScreen::State::FAILED},
        {"exactly one MiB", 200, MIB, true, BootScreen::State::FAILED},
        {"signed by another", 200, MIB + 1, false, BootScreen::State::FAILED},
    };
    for (const Case& c : cases) {
        enter(true, false);
        boot->show_offer(version("https://korvelin.example/u.apk")["version"]);
        // Takes the place of the signature check. It also wants update.apk to exist in the user
        // folder, so the good row passes only if the body was written before the check was asked.
        boot->package_ok = [&c](const std::string& path) {
            return c.signed_like_game && Files::user_exists("update.apk") && !path.empty();
        };
        HttpResponse r;
        // The response counts as ok even in the 404 row, so the status alone has to make that row
        // fail.
        r.ok = true;
        r.status = c.status;
        r.body.assign(static_cast<size_t>(c.bytes), 'x');
        boot->_on_downloaded(r);
        frame();
        EXPECT_EQ(boot->state(), c.state) << c.name;
        if (c.state == BootScreen::State::DOWNLOADED) {
            EXPECT_EQ(boot->status_label()->text, "Đã tải xong bản 3.11!");
            EXPECT_EQ(buttons(), (std::vector<std::string>{"Cài đặt ngay", "Chơi bản cũ"}));
            EXPECT_DOUBLE_EQ(boot->progress_bar()->ratio, 1.0);
        } else {
            EXPECT_EQ(boot->status_label()->text, "Chưa tải được bản cập nhật");
            EXPECT_EQ(buttons(), (std::vector<std::string>{"Thử lại", "Chơi bản cũ"}));
        }
        boot->free_later();
        frame();
    }
}

TEST_F(BootScreenTest, SizesAreMegabytesWithOneDecimal) {
    // 3670016 / 1048576 = 3.5, so a megabyte here is 1024 * 1024 bytes.
    EXPECT_EQ(BootScreen::size_text(3670016), "3.5 MB");
    EXPECT_EQ(BootScreen::size_text(0), "0.0 MB");
}

TEST_F(BootScreenTest, TheMenuOpensOnTheBackdropBakedDuringTheFade) {
    // The drawn backdrop is what bakes, so the content is the build's without the painted menu layers, whether or
    // not this build has them.
    namespace fs = std::filesystem;
    TempDir content("korvelin_content");
    for (const auto& e : fs::directory_iterator(KV_CONTENT_DIR))
        if (e.path().filename() != "assets")
            fs::create_directory_symlink(e.path(), fs::path(content.path()) / e.path().filename());
    // A real folder, not a link: linking assets whole would bring its ui folder along, the one
    // entry to leave out.
    fs::create_directory(content.file("assets"));
    for (const auto& e : fs::directory_iterator(fs::path(KV_CONTENT_DIR) / "assets"))
        if (e.path().filename() != "ui")
            fs::create_directory_symlink(e.path(), fs::path(content.file("assets")) / e.path().filename());
    // The services over a display that bakes when told to, and the real menu behind the scene key.
    auto baker = std::make_shared<FakeBaker>();
    // Dropped before the new one is made. Assigning alone would construct the second Services
    // while the first was still alive.
    _services.reset();
    ServicesOptions o;
    o.user_dir = _user.path();
    o.content_dir = content.path();
    o.fake_clock = true;
    o.fake_unix = DURING_EVENTS;
    o.atlas_baker = baker;
    _services = std::make_unique<Services>(o);
    // Checks the set-up: with the painted layers present there would be no drawn backdrop to bake.
    ASSERT_FALSE(MenuArt::available());
    tree.make_current();
    // The fade's target is built from this key. The registry is static, so the entry is taken out
    // again at the end.
    SceneRegistry::register_scene(std::string(GameState::SCENE_MENU), [] { return std::make_unique<MainMenu>(); });
    // A requested bake stays open until finish() is called. Running this after each frame of the
    // fade lets the picture arrive while the change of scene is still under way.
    auto finish_bakes = [&] {
        while (baker->open())
            baker->finish();
    };

    enter();
    frame();
    ASSERT_TRUE(boot->done());
    MainMenu* menu = nullptr;
    for (int i = 0; i < 60 && !menu; i++) {
        frame();
        finish_bakes();
        menu = dynamic_cast<MainMenu*>(tree.root());
    }
    ASSERT_NE(menu, nullptr);
    // Counted as soon as the menu is the root. The three frames that follow give it time to ask
    // for a picture, which would raise the number.
    const size_t baked_before = baker->requests.size();
    frames(3);
    finish_bakes();
    std::vector<Backdrop*> shown = all_of<Backdrop>(menu);
    ASSERT_EQ(shown.size(), 1u);
    // The picture was there when the menu came: the menu asked for no bake of its own.
    EXPECT_NE(shown[0]->baked(), nullptr);
    EXPECT_EQ(baker->requests.size(), baked_before);
    SceneRegistry::unregister_scene(std::string(GameState::SCENE_MENU));
}

TEST_F(BootScreenTest, NotesAreCappedByLinesAndCharactersAndCutWithAnEllipsis) {
    struct Case {
        const char* name;
        std::string notes;
        std::string shown;
    };
    std::string sixty;
    for (int i = 1; i <= 60; i++)
        sixty += "Dòng " + std::to_string(i) + "\n";
    // Breaks at either end are dropped, and a longer run between two lines shrinks to one blank
    // line, so four breaks between A and B become two. Sixty lines stop at the eighth, with the
    // ellipsis attached to it and not on a line of its own.
    const Case cases[] = {
        {"short notes stay", "Tháp mới\nSửa lỗi", "Tháp mới\nSửa lỗi"},
        {"blank runs become one", "\n\nA\n\n\n\nB\n\n", "A\n\nB"},
        {"sixty lines", sixty, "Dòng 1\nDòng 2\nDòng 3\nDòng 4\nDòng 5\nDòng 6\nDòng 7\nDòng 8…"},
        {"line breaks only", std::string(600, '\n'), ""},
        {"one long line", std::string(600, 'x'), std::string(BootScreen::NOTES_CHARS_MAX, 'x') + "…"},
        {"characters counted, not bytes", std::string(9, '\n') + "ế", "ế"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BootScreen::notes_text(c.notes), c.shown) << c.name;
    const std::string capped = BootScreen::notes_text(std::string(300, 'a') + "\n" + std::string(300, 'b'));
    // The cap counts the letters and not the line break: NOTES_CHARS_MAX letters, one break and
    // one ellipsis give the + 2. Ending in "b…" shows that the cut fell in the second line.
    EXPECT_EQ(utf8::length(capped), BootScreen::NOTES_CHARS_MAX + 2);
    EXPECT_TRUE(capped.ends_with("b…"));
}

TEST_F(BootScreenTest, TheOfferButtonsStayInsideTheSafeAreaWhateverTheNotes) {
    struct Case {
        const char* name;
        std::string notes;
    };
    std::string sixty;
    for (int i = 1; i <= 60; i++)
        sixty += "Ghi chú dòng " + std::to_string(i) + "\n";
    std::string words;
    for (int i = 0; i < 120; i++)
        words += "tháp mới ";
    const Case cases[] = {
        {"sixty lines", sixty},
        {"line breaks", std::string(600, '\n') + "x"},
        {"one unbroken word", std::string(600, 'W')},
        {"many words", words},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        online();
        Json v = version("https://korvelin.example/tai-ve")["version"];
        v["name"] = std::string(64, 'N');
        // show_offer() gets the record directly, so the test itself passes the notes through
        // Net::plain_text.
        v["notes"] = Net::plain_text(c.notes, Net::LONG_TEXT_MAX, true);
        enter(false, false);
        boot->show_offer(v);
        frames(3);
        EXPECT_EQ(buttons(), (std::vector<std::string>{"Tải về", "Chơi bản cũ"}));
        const Rect2 safe = ScreenFit::safe_rect(gui.view_rect);
        // Four edges are compared because tall notes could push the row down, while an unbroken
        // word or the 64-letter name could widen the screen sideways.
        for (Button* b : all_of<Button>(boot->button_row())) {
            const Rect2 r = b->global_rect();
            EXPECT_GE(r.position.y, safe.position.y) << b->text;
            EXPECT_LE(r.position.y + r.size.y, safe.position.y + safe.size.y) << b->text;
            EXPECT_GE(r.position.x, safe.position.x) << b->text;
            EXPECT_LE(r.position.x + r.size.x, safe.position.x + safe.size.x) << b->text;
        }
        boot->free_later();
        frame();
    }
}

TEST_F(BootScreenTest, SkippingTwiceChangesSceneOnce) {
    enter(false, false);
    boot->show_offer(version("https://korvelin.example/page")["version"]);
    frames(2);
    Button* skip = button_with(boot, "Chơi bản cũ");
    ASSERT_NE(skip, nullptr);
    tap(centre(skip));
    // centre() reads the button again, so it must outlive the first tap: the screen stays in the
    // tree while the transition runs, and the second press has to be harmless.
    tap(centre(skip));
    EXPECT_TRUE(boot->done());
    EXPECT_EQ(transition().target(), GameState::SCENE_MENU);
}

} // namespace
