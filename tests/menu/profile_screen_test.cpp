/*
 * Plays the profile page the way a player does, with taps and typed text, then compares labels,
 * popups, toasts and the saved profile with what is expected. State the page should show is put
 * into the profile or LiveOps first, and open() then builds the page from it. In the rename tests
 * control runs from the card's button to the popup, from typed text to its field, and from the
 * action button to either an error line or a saved name. A second fixture extends the first to
 * measure whether texts fit the screen in both languages.
 */
#include "profile_fixture.h"

#include "data/achievements.h"
#include "data/tiers.h"
#include "engine/ui/grid_container.h"
#include "loc/loc.h"
#include "services/live_ops.h"
#include "ui/bar.h"
#include "ui/fantasy_button.h"
#include "ui/text_fit.h"

namespace {

class ProfileScreenTest : public ProfileTest {
protected:
    // A missing label reads as an empty name, so the comparison in the test fails instead of a
    // null pointer being followed.
    std::string shown_name() {
        Label* l = named<Label>("PlayerName");
        return l ? l->text : "";
    }
    // ASSERT_NE returns from this helper alone and the calling test runs on, which is why
    // open_rename checks for the popup itself after the press.
    void press_named(const std::string& name) {
        Control* c = named(name);
        ASSERT_NE(c, nullptr) << name;
        press_control(c);
    }
    // Opens the rename popup from the card.
    void open_rename() {
        press_named("Rename");
        ASSERT_NE(shown_popup(), nullptr);
        ASSERT_EQ(shown_popup()->name, "RenamePopup");
    }
    // Three frames run after the tap so that callers can read the error line, the toast or the
    // closed popup at once.
    void press_rename() {
        Button* b = named<Button>("RenameAction");
        ASSERT_NE(b, nullptr);
        tap(centre(b));
        frames(3);
    }
};

// One continuous story: each step starts from the name, medals and popup the step before left
// behind, so the blocks cannot be reordered. Refused names leave the popup open, which lets the
// next block clear the field and type again.
TEST_F(ProfileScreenTest, RenamingIsFreeOnceThenCostsMedalsAndIsJudgedOnTheTrimmedName) {
    open();
    EXPECT_EQ(shown_name(), "Chỉ Huy");
    open_rename();
    ModalPopup* p = shown_popup();
    EXPECT_NE(label_with(p, "Lần đổi tên đầu tiên miễn phí."), nullptr);
    EXPECT_EQ(buttons_of(p), (std::vector<std::string>{"Đổi tên miễn phí", "Đóng"}));
    TextField* f = screen()->popup_field();
    ASSERT_NE(f, nullptr);
    // Empty while the default name is in use; one line of at most 16 characters.
    EXPECT_EQ(f->text(), "");
    EXPECT_EQ(f->placeholder, "Nhập tên mới");
    EXPECT_EQ(f->max_length, Profile::NAME_LEN_MAX);

    // One visible character with spaces around it is too short, though the field holds three.
    type(" A ");
    // Two spaces and one letter: the field counts all three, while the check after the press sees
    // one, below the minimum of 2.
    EXPECT_EQ(f->length(), 3);
    // The result is dropped on purpose; the list that matters is the one taken after the press.
    heard();
    press_rename();
    EXPECT_EQ(field_error(), "Tên dài 2–16 ký tự.");
    const std::vector<std::string> sounds = heard();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "denied"), sounds.end());
    ASSERT_NE(shown_popup(), nullptr);

    // A typed name longer than the limit stops at it.
    clear_field();
    type("Một cái tên thật là dài quá");
    EXPECT_EQ(f->length(), Profile::NAME_LEN_MAX);
    // A zero-width character is refused with its own line.
    clear_field();
    // With the hidden character the name has 9 characters, well inside 2 to 16, so length cannot
    // be the reason for the refusal.
    type("Lâm\u200bPhong");
    press_rename();
    EXPECT_EQ(field_error(), "Tên chứa ký tự không hợp lệ.");

    clear_field();
    // Nine characters plus four spaces make 13, which the field takes whole. The spaces go only
    // when the name is accepted, so the field and the saved name differ here.
    type("  Lâm Phong  ");
    EXPECT_EQ(f->text(), "  Lâm Phong  ");
    press_rename();
    EXPECT_EQ(json::get_string(saved_profile(), "name"), "Lâm Phong");
    EXPECT_EQ(profile().medals(), 0);
    EXPECT_EQ(shown_popup(), nullptr);
    EXPECT_TRUE(toasted("Đã đổi tên!"));
    EXPECT_TRUE(toasted("Lâm Phong"));
    frames(2);
    EXPECT_EQ(shown_name(), "Lâm Phong");

    // The second rename costs medals: refused without them, and the same name again is refused too.
    open_rename();
    // The popup from the first rename has closed, so the pointer must be taken again.
    p = shown_popup();
    EXPECT_NE(label_with(p, "Đổi tên tốn 150 Huân Chương (đang có 0)."), nullptr);
    EXPECT_NE(button_with(p, "Đổi tên: 150 Huân Chương"), nullptr);
    EXPECT_EQ(screen()->popup_field()->text(), "Lâm Phong");
    // The field starts with the current name and there are 0 medals, so both refusals would apply.
    // The message about the same name shows that this check comes before the one on medals.
    press_rename();
    EXPECT_EQ(field_error(), "Tên mới trùng tên hiện tại.");
    clear_field();
    type("Mai Anh");
    press_rename();
    EXPECT_EQ(field_error(), "Không đủ Huân Chương.");
    EXPECT_EQ(profile().player_name(), "Lâm Phong");

    // The popup is still open with "Mai Anh" in it. Medals added now count at the next press, so
    // the balance is read at that moment and not when the popup opened: 200 - 150 leaves 50.
    profile().add_medals(200);
    press_rename();
    EXPECT_EQ(profile().player_name(), "Mai Anh");
    EXPECT_EQ(profile().medals(), 50);
}

TEST_F(ProfileScreenTest, ARenameThatCannotBeSavedIsNotReportedAndCostsNothing) {
    // One earlier rename makes this one cost medals; with a free rename the unchanged balance
    // would prove nothing.
    profile().data["renames"] = 1;
    profile().add_medals(300);
    profile().save();
    open();
    open_rename();
    type("Mai Anh");
    // Saves are broken only after the starting state is stored and the name typed, so the rename
    // itself is the step that fails. Name and medals must then both return to their old values,
    // with the popup open and an error shown.
    break_profile_saves();
    press_rename();
    EXPECT_FALSE(toasted("Đã đổi tên!"));
    EXPECT_NE(shown_popup(), nullptr);
    EXPECT_NE(field_error(), "");
    EXPECT_EQ(profile().player_name(), "Chỉ Huy");
    EXPECT_EQ(profile().medals(), 300);
}

TEST_F(ProfileScreenTest, PastedTextIsOneLineAndKeptToTheLimit) {
    open();
    open_rename();
    TextField* f = screen()->popup_field();
    // The newline and the tab each turn into a space, giving 10 characters. The second paste
    // offers 10 more, but only 6 fit before the limit of 16.
    f->paste("Lâm\nPhong\t");
    EXPECT_EQ(f->text(), "Lâm Phong ");
    f->paste("0123456789");
    EXPECT_EQ(f->length(), Profile::NAME_LEN_MAX);
}

TEST_F(ProfileScreenTest, AnInputMethodsCompositionShowsUntilItIsCommitted) {
    open();
    open_rename();
    TextField* f = screen()->popup_field();
    type("Mai ");
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    // The event was zeroed above and one byte less than the buffer is copied, so the text always
    // ends in a zero byte.
    std::strncpy(e.edit.text, "Anh", sizeof(e.edit.text) - 1);
    std::optional<InputEvent> ev = pump.translate(e);
    ASSERT_TRUE(ev.has_value());
    // The translated event goes through the tree like any other input, so it reaches the popup's
    // field by the normal route and not by a direct call.
    tree.push_input(*ev);
    frame(0);
    EXPECT_EQ(f->text(), "Mai ");
    EXPECT_EQ(f->composition(), "Anh");
    // Committed text takes the place of the composition: "Anh" never enters the field's text, and
    // the preview is emptied.
    type("Ánh");
    EXPECT_EQ(f->text(), "Mai Ánh");
    EXPECT_EQ(f->composition(), "");
}

TEST_F(ProfileScreenTest, TheIdentityCardShowsLevelProgressAndTheNextTitle) {
    open();
    Label* line = named<Label>("LevelLine");
    ASSERT_NE(line, nullptr);
    // The expected numbers come from the profile and not from constants, so the test holds when
    // the level curve changes.
    const auto xp = profile().cmd_progress();
    EXPECT_EQ(line->text, "Cấp Chỉ Huy 1  ·  " + std::to_string(xp[0]) + "/" + std::to_string(xp[1]));
    Label* hint = named<Label>("LevelHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(hint->text.find("Mỗi cấp: +5 Huyết Ngọc, +2 Huân Chương (mốc 5 cấp: +6)."), std::string::npos);
    EXPECT_NE(hint->text.find("Danh hiệu kế tiếp ở cấp"), std::string::npos);
    EXPECT_EQ(named<Label>("PlayerTitle")->text, "「" + profile().title_text() + "」");

    // At the top level: no progress part, a full bar, no next title.
    profile().data["cmd_xp"] = 1'000'000'000;
    open();
    EXPECT_EQ(named<Label>("LevelLine")->text, "Cấp Chỉ Huy " + std::to_string(Profile::MAX_LEVEL));
    EXPECT_DOUBLE_EQ(named<Bar>("XpBar")->ratio, 1.0);
    // The next title stands on a second line of the hint, so a hint without a line break has none.
    EXPECT_EQ(named<Label>("LevelHint")->text.find('\n'), std::string::npos);
    EXPECT_FALSE(ProfileScreen::_next_title().has_value());
}

TEST_F(ProfileScreenTest, LookSettingsOfferOnlyWhatIsOwnedAndTheCardFollowsAfterClosing) {
    open();
    press_named("LookSettings");
    ModalPopup* p = shown_popup();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(screen()->settings_cat(), "frame");
    // Only the default frame: one cell, selected.
    std::vector<Button*> cells;
    // Names tell the cells apart: the one in use is "CellSelected", the others are "Cell". Both
    // must be collected to count what is offered.
    for (Button* b : all_of<Button>(p))
        if (b->name == "Cell" || b->name == "CellSelected")
            cells.push_back(b);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0]->name, "CellSelected");
    EXPECT_NE(label_with(cells[0], "✓ Khung Mặc Định"), nullptr);

    // A frame given meanwhile shows after the category is shown again, and picking it equips it.
    LiveOps::give_item("frame_ember");
    screen()->_settings_show("frame");
    frames(2);
    // The default frame is still selected, so the only plain "Cell" is the frame just given.
    Button* ember = nullptr;
    for (Button* b : all_of<Button>(p))
        if (b->name == "Cell")
            ember = b;
    ASSERT_NE(ember, nullptr);
    tap(centre(ember));
    frames(2);
    // The item id is "frame_ember", but the equipped frame is kept without its prefix.
    EXPECT_EQ(LiveOps::frame(), "ember");

    // Titles: the highest reached is current with nothing equipped; a bought one can be chosen.
    LiveOps::give_item("title_bossbane");
    press(p, "Danh hiệu");
    EXPECT_EQ(screen()->settings_cat(), "title");
    // Returns the style of a category button. TINT stands for a button that was not found; neither
    // expectation below asks for it, so a missing button fails the test.
    auto kind_of = [&](const std::string& name) {
        for (FantasyButton* b : all_of<FantasyButton>(p))
            if (b->name == name)
                return b->kind();
        return FantasyButton::Kind::TINT;
    };
    EXPECT_EQ(kind_of("Cat_title"), FantasyButton::Kind::EMBER);
    EXPECT_EQ(kind_of("Cat_frame"), FantasyButton::Kind::NORMAL);
    // With nothing equipped the title comes from the level, so the tick sits on the level 1 entry.
    const std::string first = "✓ " + profile().title_text() + "  ·  Cấp 1";
    EXPECT_NE(button_with(p, first), nullptr);
    const std::string bought = Loc::t(LiveOps::item_value("title_bossbane"));
    press(p, bought + "  ·  Cửa Hàng");
    EXPECT_EQ(LiveOps::equipped("title"), "title_bossbane");
    EXPECT_NE(button_with(p, "✓ " + bought + "  ·  Cửa Hàng"), nullptr);

    // Avatars begin with the one that follows the hero in use; locked heroes are absent.
    press(p, "Avatar");
    std::vector<std::string> labels;
    for (Button* b : all_of<Button>(p))
        if (b->name == "Cell" || b->name == "CellSelected")
            for (const std::string& t : texts(b))
                labels.push_back(t);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "✓ Theo anh hùng đang dùng");
    // Every text in every cell was collected, so equal sizes also mean that a cell carries a
    // single label.
    EXPECT_EQ(labels.size(), profile().avatar_options().size());

    // Closing rebuilds the page: the card shows the new title.
    press(p, "Đóng");
    frames(3);
    EXPECT_EQ(named<Label>("PlayerTitle")->text, "「" + bought + "」");
}

TEST_F(ProfileScreenTest, GroupedNumbersAndScoreTexts) {
    struct Case {
        int64_t n;
        const char* text;
    };
    const Case cases[] = {{0, "0"}, {999, "999"}, {1000, "1.000"}, {1234567, "1.234.567"}, {-45000, "-45.000"}};
    for (const Case& c : cases)
        EXPECT_EQ(ProfileScreen::_fmt(c.n), c.text) << c.n;
    // The same arguments are read differently by board: "daily" shows the ready-made text and
    // ignores 1027, while "endless" and "tower:3" ignore the text and use the number. Scores are
    // not grouped, so 5400 has no dot, unlike the values from _fmt.
    EXPECT_EQ(ProfileScreen::_score_text("daily", 1027, "10 đêm · 27★"), "10 đêm · 27★");
    EXPECT_EQ(ProfileScreen::_score_text("level", 5400, ""), "5400");
    EXPECT_EQ(ProfileScreen::_score_text("endless", 25, "x"), "25 đêm");
    EXPECT_EQ(ProfileScreen::_score_text("stars", 88, ""), "88★");
    EXPECT_EQ(ProfileScreen::_score_text("tower:3", 7, "x"), "7");
}

TEST_F(ProfileScreenTest, AFreshProfileShowsEmptyStatisticsShowcaseAndHistory) {
    // Added before open() so the page shows it; seven digits also prove the grouping on the page
    // itself.
    profile().stat_add("kills", 1234567);
    open();
    Control* kills = named("Stat_kills");
    ASSERT_NE(kills, nullptr);
    EXPECT_NE(label_with(kills, "1.234.567"), nullptr);
    EXPECT_EQ(named<Label>("BestTier")->text, "Chưa có");
    std::vector<std::string> style;
    for (Label* l : all_of<Label>(page))
        if (l->name == "StyleLabel")
            style.push_back(l->text);
    EXPECT_EQ(style, (std::vector<std::string>{"Chưa có", "Chưa có", "Chưa có"}));
    int empty_slots = 0;
    for (Control* c : all_of<Control>(page))
        empty_slots += c->name == "ShowcaseEmpty";
    EXPECT_EQ(empty_slots, 3);
    // A fresh profile already counts one piece as owned in both collections.
    EXPECT_NE(label_with(named("Summary_Skin tháp"), "1/10"), nullptr);
    EXPECT_NE(label_with(named("Summary_Khung chân dung"), "1/12"), nullptr);
    EXPECT_NE(label_with(page, "Chưa có ván nào kết thúc."), nullptr);
}

TEST_F(ProfileScreenTest, TheHighestTierWonAndTheRunHistoryRows) {
    // The best tier is the largest value over all campaigns: 1 and 2 give tier 2.
    profile().data["tier_won"] = {{"undead", 1}, {"blood_moon", 2}};
    // Days are given relative to the current one, because the rows print the distance: today - 1
    // must read "1 ngày trước" whenever the test runs.
    const int64_t today = LiveOps::day();
    profile().data["history"] = Json::array({
        {{"c", "daily"}, {"t", 0}, {"w", false}, {"n", 4}, {"s", 9}, {"d", today}},
        {{"c", "blood_moon"}, {"t", 2}, {"w", true}, {"n", 10}, {"s", 27}, {"d", today - 1}},
        {{"c", "no_such_campaign"}},
    });
    open();
    EXPECT_EQ(named<Label>("BestTier")->text, Tiers::name_of(2));
    std::vector<std::string> outcomes, when, names;
    for (Label* l : all_of<Label>(page)) {
        if (l->name == "RunOutcome")
            outcomes.push_back(l->text);
        if (l->name == "RunWhen")
            when.push_back(l->text);
        if (l->name == "RunName")
            names.push_back(l->text);
    }
    // A mode's run has no tier part; an entry without fields is a lost run of today with no stars.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"Thất thủ ở đêm 4", "Chinh phục  ·  " + Tiers::name_of(2),
                                                  "Thất thủ ở đêm 0  ·  " + Tiers::name_of(0)}));
    EXPECT_EQ(when, (std::vector<std::string>{"Hôm nay", "1 ngày trước", "Hôm nay"}));
    ASSERT_EQ(names.size(), 3u);
    // A known campaign is shown by a name other than its id; an id that is not known falls back to
    // the raw id, as the third row shows.
    EXPECT_NE(names[1], "blood_moon");
    EXPECT_EQ(names[2], "no_such_campaign");
}

TEST_F(ProfileScreenTest, TheShowcasePickerTakesThreeAndRefusesAFourth) {
    profile().stat_add("kills", 100000);
    profile().stat_add("nights_won", 1000);
    // Raising the statistics unlocks nothing by itself here; this call does the check, so it must
    // come before the list is built.
    profile().check_achievements();
    std::vector<std::string> unlocked;
    for (const Achievement& a : Achievements::LIST)
        if (profile().has_achievement(a.id))
            unlocked.emplace_back(a.id);
    // Stops the test before unlocked[3] is used below if fewer than four were reached.
    ASSERT_GE(unlocked.size(), 4u);
    open();
    press_named("SectionButton");
    ModalPopup* p = shown_popup();
    ASSERT_NE(p, nullptr);
    auto pick = [&](const std::string& id) {
        Button* b = nullptr;
        for (Button* x : all_of<Button>(p))
            if (x->name == "Pick_" + id)
                b = x;
        ASSERT_NE(b, nullptr) << id;
        // A tap goes to a screen position, so a cell outside the visible part of the list must be
        // scrolled in first. Its centre is read only after two frames, when the scroll has taken
        // effect.
        if (ScrollContainer* sc = dynamic_cast<ScrollContainer*>(named("ShowcaseScroll")))
            sc->ensure_visible(b);
        frames(2);
        tap(centre(b));
        frames(2);
    };
    for (int i = 0; i < 3; i++)
        pick(unlocked[i]);
    heard();
    pick(unlocked[3]);
    const std::vector<std::string> sounds = heard();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "denied"), sounds.end());
    EXPECT_EQ(json::get_array(saved_profile(), "showcase"), Json::array({unlocked[0], unlocked[1], unlocked[2]}));
    // Picking a chosen one takes it out and frees a place, and the next pick is added at the end.
    // From 0, 1, 2 the list becomes 1, 2 and then 1, 2, 3.
    pick(unlocked[0]);
    pick(unlocked[3]);
    const Json saved = json::get_array(saved_profile(), "showcase");
    EXPECT_EQ(saved, Json::array({unlocked[1], unlocked[2], unlocked[3]}));
    press(p, "Đóng");
    frames(3);
    int slots = 0;
    for (Control* c : all_of<Control>(page))
        slots += c->name == "ShowcaseSlot";
    EXPECT_EQ(slots, 3);
}

} // namespace

namespace {

class ProfileFitTest : public ProfileScreenTest {
protected:
    // The language is global state. Resetting it in the destructor keeps later tests in Vietnamese
    // even when an assertion ends this one early.
    ~ProfileFitTest() override { Loc::set_lang("vi"); }
    void expect_fits(const std::string& what) {
        // Sixty frames let layout and opening animations finish, so the final sizes are measured.
        frames(60);
        const std::vector<std::string> out = text_fit::overflowing(root, Rect2(0, 0, 720, 1280));
        EXPECT_TRUE(out.empty()) << Loc::lang() << ", " << what << ": " << ::testing::PrintToString(out);
    }
};

TEST_F(ProfileFitTest, EveryTextOfThePageAndItsPopupsFitsInBothLanguages) {
    // Written straight into the data, so the field's limit does not apply to these 17 characters.
    // The long name and large numbers push the labels towards their widest.
    profile().data["name"] = "Nguyễn Thị Phương";
    profile().data["renames"] = 1;
    profile().add_medals(987654);
    LiveOps::add_charms(98765);
    profile().add_cmd_xp(123456);
    for (const char* stat : {"kills", "nights_won", "bosses", "campaigns_won", "perfect_nights", "towers_built"})
        profile().stat_add(stat, 98765432);
    profile().data["history"] = Json::array({{{"c", "blood_moon"}, {"t", 3}, {"w", false}, {"n", 29}, {"s", 87},
                                              {"d", LiveOps::day() - 123}}});
    for (const char* lang : {"vi", "en"}) {
        // Set before open(), so the page is built with the texts of this language.
        Loc::set_lang(lang);
        open();
        expect_fits("the page");
        screen()->_rename_popup();
        expect_fits("the rename popup");
        for (const char* cat : {"frame", "title", "avatar"}) {
            screen()->_settings_popup(cat);
            expect_fits(std::string("the look settings on ") + cat);
        }
        screen()->_pick_showcase();
        expect_fits("the showcase picker");
        screen()->_leaderboard_popup("daily");
        expect_fits("the leaderboards");
    }
}

} // namespace
