#include "menu/events_screen.h"

#include "engine/ui/label.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu_fixture.h"
#include "services/live_ops.h"
#include "ui/charm_icon.h"
#include "ui/hero_portrait.h"
#include "ui/icon.h"
#include "ui/medal_icon.h"
#include "ui/skin_preview.h"
#include "ui/tower_icon.h"
#include "ui/ui_theme.h"

namespace {

class EventsScreenTest : public MenuTest {};

TEST_F(EventsScreenTest, CountdownTextsReadClockUnderADayAndDaysFromOne) {
    struct Case {
        int64_t seconds;
        const char* hms;
        const char* dhm;
    };
    const Case cases[] = {
        {0, "00:00:00", "00:00:00"},
        {59, "00:00:59", "00:00:59"},
        {3600 + 120 + 5, "01:02:05", "01:02:05"},
        {86399, "23:59:59", "23:59:59"},
        {86400, "24:00:00", "1 ngày 00 giờ"},
        {25 * 3600, "25:00:00", "1 ngày 01 giờ"},
        {3 * 86400 + 5 * 3600 + 59, "77:00:59", "3 ngày 05 giờ"},
        // A clock that overshot the end never shows a negative time.
        {-30, "00:00:00", "00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventsScreen::_hms(c.seconds), c.hms) << c.seconds;
        EXPECT_EQ(EventsScreen::_dhm(c.seconds), c.dhm) << c.seconds;
    }
    Loc::set_lang("en");
    EXPECT_NE(EventsScreen::_dhm(25 * 3600), "1 ngày 01 giờ");
    EXPECT_EQ(EventsScreen::_hms(25 * 3600), "25:00:00");
    Loc::set_lang("vi");
}

TEST_F(EventsScreenTest, RewardIconPicturesEachKindOfReward) {
    // Currencies: medals win over charms; nothing at all is a charm.
    EXPECT_NE(dynamic_cast<CharmIcon*>(EventsScreen::_reward_icon({{"charms", 20}}, 64).get()), nullptr);
    EXPECT_NE(dynamic_cast<MedalIcon*>(EventsScreen::_reward_icon({{"medals", 5}, {"charms", 7}}, 64).get()), nullptr);
    EXPECT_NE(dynamic_cast<CharmIcon*>(EventsScreen::_reward_icon(Json::object(), 64).get()), nullptr);

    // A frame is worn by the player's own hero.
    std::unique_ptr<Control> frame = EventsScreen::_reward_icon({{"item", "frame_gold"}}, 80);
    auto* portrait = dynamic_cast<HeroPortrait*>(frame.get());
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->frame_override, "gold");
    EXPECT_EQ(portrait->hero_id, profile().hero());

    // A skin set is one tower of its look; a tower look without a painted card is the tower wearing it.
    std::unique_ptr<Control> skin = EventsScreen::_reward_icon({{"item", "skin_blood"}}, 70);
    auto* preview = dynamic_cast<SkinPreview*>(skin.get());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->single);
    EXPECT_EQ(preview->skin, "blood");
    EXPECT_EQ(preview->custom_minimum_size, Vec2(70, 70));
    std::unique_ptr<Control> look = EventsScreen::_reward_icon({{"item", "tskin_frost_archer"}}, 70);
    auto* tower = dynamic_cast<TowerIcon*>(look.get());
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->skin, "frost");

    // Unknown ids and items without any picture get the tower pictogram.
    for (const char* id : {"no_such_item", "../x"}) {
        std::unique_ptr<Control> c = EventsScreen::_reward_icon({{"item", id}}, 48);
        auto* icon = dynamic_cast<Icon*>(c.get());
        ASSERT_NE(icon, nullptr) << id;
        EXPECT_EQ(icon->kind, "tower");
    }
}

TEST_F(EventsScreenTest, CoinIconIsTheEventsColouredCoinWithoutPaintedArt) {
    const EventRow& row = LiveOps::EVENTS[0];
    std::unique_ptr<Control> icon = EventsScreen::coin_icon(row.id, 30);
    auto* dot = dynamic_cast<EventsScreen::CoinDot*>(icon.get());
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->col, row.ecoin);
    EXPECT_EQ(dot->custom_minimum_size, Vec2(30, 30));
    EXPECT_EQ(dot->mouse_filter, MouseFilter::Ignore);
    std::unique_ptr<Control> unknown = EventsScreen::coin_icon("nope", 20);
    ASSERT_NE(dynamic_cast<EventsScreen::CoinDot*>(unknown.get()), nullptr);
    EXPECT_EQ(static_cast<EventsScreen::CoinDot*>(unknown.get())->col, Color(1.0, 0.8, 0.3));
}

TEST_F(EventsScreenTest, FillArtOnlyForPaintedLooksAndOverlayLaysLabelOverArt) {
    EXPECT_EQ(EventsScreen::fill_art(""), nullptr);
    EXPECT_EQ(EventsScreen::fill_art("frame_gold"), nullptr);
    // The packed content has no painted look cards: nothing to fill with.
    EXPECT_EQ(EventsScreen::fill_art("skin_blood"), nullptr);
    EXPECT_EQ(EventsScreen::fill_art("tskin_frost_archer"), nullptr);

    auto* host = root->add<Control>();
    host->set_size({200, 120});
    auto art = std::make_unique<Control>();
    Control* art_raw = art.get();
    EventsScreen::_overlay_art(*host, std::move(art), UITheme::make_label("Khung", 16), {1, 0.8, 0.4});
    frame();
    EXPECT_TRUE(host->clip_contents);
    EXPECT_EQ(art_raw->rect(), Rect2(2, 2, 196, 116));
    EXPECT_EQ(art_raw->mouse_filter, MouseFilter::Ignore);
    Label* label = label_with(host, "Khung");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rect(), Rect2(3, 80, 194, 36));
    EXPECT_EQ(label->vertical_alignment, VAlign::Bottom);
    // The rim is drawn last, over the label.
    EXPECT_EQ(host->child(host->child_count() - 1)->name, "Rim");
}

} // namespace
