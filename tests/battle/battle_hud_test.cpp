// The battle HUD's frame through the real input stages: the bars and their counters, the wave, speed and hero
// buttons, the vignettes, toasts, slams, the night banner, the boss bar and the bars' place on taller screens.

#include <cmath>
#include <cstdlib>

#include "battle/map_layout.h"
#include "battle/field/map_view.h"
#include "data/heroes.h"
#include "enemies/boss_state.h"
#include "enemies/enemy.h"
#include "engine/core/format.h"
#include "engine/platform/display.h"
#include "engine/ui/texture_rect.h"
#include "hud_fixture.h"
#include "loc/loc.h"
#include "services/profile.h"
#include "ui/bar.h"
#include "ui/hero_portrait.h"
#include "ui/ui_theme.h"

namespace {

using Strings = std::vector<std::string>;

TEST_F(HudTest, RightAfterSetUpTheBarsShowTheNightAtRest) {
    start();
    EXPECT_EQ(hud().night_label()->text, "Đêm 1/10");
    EXPECT_EQ(hud().core_label()->text, "Lõi 20/20");
    EXPECT_EQ(hud().wave_label()->text, "Đợt 0/3");
    EXPECT_EQ(hud().enemy_label()->text, "Quái: 0 (+0 sắp tới)");
    EXPECT_EQ(hud().wave_button()->text, "Bắt đầu đợt 1");
    EXPECT_FALSE(hud().wave_button()->disabled);
    // The amounts show at once, without counting.
    EXPECT_EQ(hud().res_label("gold")->text, "240");
    EXPECT_EQ(hud().res_label("essence")->text, "0");
    EXPECT_EQ(hud().hope_label()->text, "3/3");
    EXPECT_EQ(hud().speed_button()->text, "x1");
    EXPECT_TRUE(hud().slams().empty());
    // On a stage-shaped screen: no fillers, the bottom bar at 1160.
    EXPECT_TRUE(hud().fillers().empty());
    EXPECT_DOUBLE_EQ(hud().bottom_bar()->global_rect().position.y, 1160);
    EXPECT_EQ(hud().order, BattleHud::LAYER);
    // The wave button invites the next wave with a pulse.
    run(0.2);
    EXPECT_GT(hud().wave_button()->tint.r, 1.0);
}

TEST_F(HudTest, TheWaveButtonStartsEachWaveAndSlamsItsNumber) {
    start();
    tap_control(hud().wave_button());
    EXPECT_EQ(b().state, Battle::State::WAVE);
    EXPECT_EQ(hud().wave_label()->text, "Đợt 1/3");
    EXPECT_EQ(hud().wave_button()->text, "Đợt 1 đang tới...");
    EXPECT_TRUE(hud().wave_button()->disabled);
    ASSERT_EQ(hud().slams().size(), 1u);
    EXPECT_EQ(hud().slams()[0]->text, "Đợt 1");
    EXPECT_EQ(hud().slams()[0]->get_color("font_color"), UITheme::WARN);
    // A press on the disabled button starts nothing.
    tap_control(hud().wave_button());
    EXPECT_EQ(b().wave_index, 0);
    // The slam holds, then fades and goes.
    run(1.4);
    EXPECT_TRUE(hud().slams().empty());

    // The last wave: "Đợt cuối!" in the accent colour.
    b().state = Battle::State::PREP;
    b().wave_index = 1;
    b().state_changed.emit();
    frame();
    EXPECT_EQ(hud().wave_button()->text, "Bắt đầu đợt 3");
    tap_control(hud().wave_button());
    ASSERT_EQ(hud().slams().size(), 1u);
    EXPECT_EQ(hud().slams()[0]->text, "Đợt cuối!");
    EXPECT_EQ(hud().slams()[0]->get_color("font_color"), UITheme::ACCENT);
}

TEST_F(HudTest, TheSpeedButtonCyclesOneTwoThree) {
    start();
    Strings seen;
    for (int i = 0; i < 4; i++) {
        tap_control(hud().speed_button());
        seen.push_back(hud().speed_button()->text);
    }
    EXPECT_EQ(seen, (Strings{"x2", "x3", "x1", "x2"}));
    EXPECT_EQ(b().speed_mult(), 2.0);
}

TEST_F(HudTest, AGoldGainCountsUpInAboutHalfASecondEnlarged) {
    start();
    gs().add_resources({{"gold", 300}});
    frame();
    Label* gold = hud().res_label("gold");
    EXPECT_GT(hud().res_shown("gold"), 240);
    EXPECT_LT(hud().res_shown("gold"), 540);
    EXPECT_DOUBLE_EQ(gold->scale.x, 1.12);
    run(0.55);
    EXPECT_EQ(gold->text, "540");
    EXPECT_DOUBLE_EQ(gold->scale.x, 1.0);
}

TEST_F(HudTest, CoreBarColoursHitFlashAndDangerBeat) {
    start();
    struct Case {
        int hp;
        Color bar;
        bool flash;
        bool beats;
    };
    // From 20: a hit flashes; a heal back does not.
    const Case cases[] = {
        {18, UITheme::TECH, true, false}, {20, UITheme::TECH, false, false}, {11, UITheme::TECH, true, false},
        {10, UITheme::WARN, true, false}, {7, UITheme::WARN, true, false},   {6, UITheme::WARN, true, true},
        {5, UITheme::ACCENT, true, true}, {8, UITheme::WARN, false, false},
    };
    for (const Case& c : cases) {
        // Let the vignettes fade from the case before.
        run(1.5);
        b().core_hp = c.hp;
        b().core_hp_changed.emit(c.hp, 20);
        EXPECT_EQ(hud().core_label()->text, fmt("Lõi %d/20", c.hp));
        auto* bar = dynamic_cast<Bar*>(hud().core_bar());
        EXPECT_EQ(bar->color, c.bar) << c.hp;
        EXPECT_DOUBLE_EQ(bar->ratio, c.hp / 20.0);
        EXPECT_EQ(hud().flash_alpha() > 0.8, c.flash) << c.hp;
        double most = 0;
        for (int i = 0; i < 60; i++) {
            frame();
            most = std::max(most, hud().danger_alpha());
        }
        EXPECT_EQ(most > 0.2, c.beats) << c.hp;
    }
    // At 0 the beat fades out.
    b().core_hp = 0;
    run(0.5);
    EXPECT_LT(hud().danger_alpha(), 0.01);
}

TEST_F(HudTest, ToastsReplaceEachOtherAndFadeInTheirLastSecond) {
    start();
    hud().show_toast("một", 2);
    run(0.5);
    hud().show_toast("hai", 3);
    EXPECT_EQ(hud().toast_label()->text, "hai");
    EXPECT_DOUBLE_EQ(hud().toast_time(), 3);
    run(1.5);
    EXPECT_DOUBLE_EQ(hud().toast_box()->tint.a, 1);
    run(1.0);
    EXPECT_NEAR(hud().toast_box()->tint.a, 0.5, 0.03);
    run(0.6);
    EXPECT_FALSE(hud().toast_box()->visible);
    // The hub's toasts reach the line for two seconds.
    b().toast.emit("Đợt 1 đã bị đẩy lùi!");
    EXPECT_EQ(hud().toast_label()->text, "Đợt 1 đã bị đẩy lùi!");
    EXPECT_DOUBLE_EQ(hud().toast_time(), 2);
}

TEST_F(HudTest, ABossIsAnnouncedFirstThenItsKitOnceAndTheLongTextWrapsOnScreen) {
    start();
    b().state = Battle::State::WAVE;
    Enemy* boss = b().spawn_enemy("enemy_boss", 200);
    ASSERT_TRUE(boss);
    frame();
    // The appearance line comes first, the kit after it.
    EXPECT_NE(hud().toast_label()->text.find("ĐÃ XUẤT HIỆN"), std::string::npos) << hud().toast_label()->text;
    run(2.1);
    const std::string kit = hud().toast_label()->text;
    EXPECT_EQ(kit.rfind("Nội tại ", 0), 0u) << kit;
    EXPECT_NE(kit.find("Mọi trùm:"), std::string::npos);
    EXPECT_NEAR(hud().toast_time(), 8, 0.15);
    // Wrapped inside the screen.
    const Rect2 r = hud().toast_label()->global_rect();
    EXPECT_GE(r.position.x, 0);
    EXPECT_LE(r.end().x, 720);
    EXPECT_GT(r.size.y, 60);
    EXPECT_TRUE(json::get_bool(Profile::get()->data, "boss_seen_enemy_boss"));

    // The same kind later: no kit text.
    boss->alive = false;
    run(9);
    Enemy* again = b().spawn_enemy("enemy_boss", 200);
    ASSERT_TRUE(again);
    run(2.5);
    EXPECT_EQ(hud().toast_label()->text.find("Nội tại "), std::string::npos);
}

TEST_F(HudTest, TheBossBarFollowsHitPointsShieldAndState) {
    start();
    b().state = Battle::State::WAVE;
    Enemy* boss = b().spawn_enemy("enemy_boss", 200);
    ASSERT_TRUE(boss && boss->boss);
    frame();
    // The night stands still: only the HUD moves, and the boss's own rules leave its state as set here.
    b().paused = true;
    EXPECT_TRUE(hud().boss_panel()->visible);
    EXPECT_EQ(hud().followed_boss(), boss);
    EXPECT_EQ(hud().boss_name_label()->text.rfind("☠ ", 0), 0u);
    const double full = BattleHud::BOSS_W - 6;

    // 200 damage at once: the bar drops, the ghost follows at 140 a second.
    const double before = hud().boss_fill_width();
    boss->hp -= 0.2 * boss->max_hp;
    frame();
    EXPECT_NEAR(hud().boss_fill_width(), before - 0.2 * full, 1e-6);
    EXPECT_NEAR(hud().boss_ghost_width(), before - 140.0 / 60, 1e-6);

    struct Case {
        double ratio;
        bool pulses;
    };
    for (const Case c : {Case{0.29, true}, Case{0.31, false}}) {
        boss->hp = c.ratio * boss->max_hp;
        bool off_red = false;
        for (int i = 0; i < 40; i++) {
            frame();
            off_red = off_red || !(hud().boss_fill_color() == Color{0.85, 0.12, 0.18, 1});
        }
        EXPECT_EQ(off_red, c.pulses) << c.ratio;
    }

    boss->boss->vshield = 120;
    boss->boss->vshield_max = 240;
    boss->boss->rise = 0.5;
    boss->boss->cd = 3.2;
    frame();
    EXPECT_NE(hud().boss_hp_label()->text.find("  +120"), std::string::npos);
    EXPECT_NEAR(hud().boss_shield_width(), full / 2, 1e-6);
    EXPECT_NE(hud().boss_kit_label()->text.find("(đang trồi lên)"), std::string::npos);
    boss->boss->rise = 0;
    boss->boss->cast = 0;
    boss->boss->guard_t = 0;
    boss->boss->shield = 0;
    boss->enraged = true;
    frame();
    EXPECT_NE(hud().boss_kit_label()->text.find("(4s)"), std::string::npos) << hud().boss_kit_label()->text;
    EXPECT_NE(hud().boss_kit_label()->text.find("NỔI GIẬN"), std::string::npos);

    // A boss skill title just before the boss falls still fades away.
    hud().boss_cast("Chiêu", {1.0, 0.75, 0.4, 1});
    run(0.5);
    boss->alive = false;
    frame();
    EXPECT_FALSE(hud().boss_panel()->visible);
    EXPECT_EQ(hud().followed_boss(), nullptr);
    run(1.5);
    EXPECT_FALSE(hud().boss_cast_label()->visible);
}

TEST_F(HudTest, TheNightBannerHoldsFadesAndItsBarsGo) {
    start();
    // One frame has run since set-up.
    run(0.25 - 1.0 / 60);
    EXPECT_NEAR(hud().banner()->scale.x, 1.0, 1e-6);
    run(0.15);
    ASSERT_EQ(hud().banner_bars().size(), 2u);
    EXPECT_NEAR(hud().banner_bars()[0]->scale.y, 1.0, 1e-6);
    run(1.8);
    EXPECT_NEAR(hud().banner()->tint.a, 1.0, 1e-6);
    run(0.5);
    EXPECT_NEAR(hud().banner()->tint.a, 0.5, 0.02);
    run(0.55);
    EXPECT_TRUE(hud().banner_bars().empty());
    EXPECT_FALSE(hud().banner()->visible);
    // Three lines at tier 0 (night, title, map).
    EXPECT_EQ(hud().banner()->child_count(), 3u);

    // A wave started while the banner still holds: the banner gives way at once, so that the wave's slam is not
    // drawn over the night's title.
    start();
    run(0.5);
    tap_control(hud().wave_button());
    ASSERT_EQ(hud().slams().size(), 1u);
    run(BattleHud::BANNER_YIELD / 2);
    EXPECT_LT(hud().banner()->tint.a, 0.75);
    EXPECT_GT(hud().banner()->tint.a, 0.25);
    run(BattleHud::BANNER_YIELD / 2 + 2.0 / 60);
    EXPECT_FALSE(hud().banner()->visible);
    EXPECT_TRUE(hud().banner_bars().empty());
    EXPECT_EQ(hud().slams().size(), 1u) << "the slam plays on";
}

TEST_F(HudTest, TheHeroPortraitCastsOrSaysWhyNot) {
    start();
    ASSERT_GT(b().hero_level, 0);
    Control* portrait = hud().hero_portrait();
    ASSERT_TRUE(portrait);
    tap_control(portrait);
    EXPECT_EQ(hud().toast_label()->text, "Kỹ năng anh hùng chỉ dùng được khi quái đang tới");
    EXPECT_FALSE(hud().has_popup()) << "the tap did not fall through to the field";

    tap_control(hud().wave_button());
    heard();
    tap_control(portrait);
    EXPECT_EQ(hud().toast_label()->text, Heroes::name_of(b().hero_id) + " đang hồi chiêu");
    EXPECT_EQ(heard(), Strings{"denied"});

    b().hero_charge = b().hero_cd;
    frame();
    EXPECT_DOUBLE_EQ(dynamic_cast<HeroPortrait*>(portrait)->charge, 1.0);
    tap_control(portrait);
    EXPECT_LT(b().hero_charge, 0.01);
    ASSERT_FALSE(hud().slams().empty());
    EXPECT_EQ(hud().slams().back()->text, Loc::t(Heroes::find(b().hero_id)->skill));
    EXPECT_TRUE(hud().hero_cutin());
    EXPECT_GT(hud().white_alpha(), 0.2);
    EXPECT_GT(hud().hero_tint_alpha(), 0.4);
    run(0.04);
    EXPECT_GT(portrait->scale.x, 1.0);
    run(1.4);
    EXPECT_FALSE(hud().hero_cutin());
}

TEST_F(HudTest, OnATallerScreenTheBarsMoveAndFillersCoverTheRest) {
    // A screen 100 units taller than the stage below it, after the stage's shift of 70 at the top: 170 units.
    const Rect2 screen(0, 0, 720, 1450);
    start(std::make_pair(screen, screen));
    const double extra = MapLayout::extra_height(screen);
    ASSERT_DOUBLE_EQ(extra, 100);
    EXPECT_DOUBLE_EQ(hud().bottom_top(), 1160 + 66);
    EXPECT_DOUBLE_EQ(hud().bottom_bar()->global_rect().position.y, 70 + 1160 + 66);
    ASSERT_EQ(hud().fillers().size(), 2u);
    // The fillers and overlays reach the visible screen's edges.
    EXPECT_DOUBLE_EQ(hud().fillers()[0]->global_rect().position.y, 0);
    EXPECT_DOUBLE_EQ(hud().fillers()[1]->global_rect().end().y, 1450);
    EXPECT_DOUBLE_EQ(hud().popup_layer()->global_rect().size.y, 1450);
    // The gold anchor is where the gold icon is drawn.
    EXPECT_EQ(hud().gold_anchor(), hud().gold_icon()->global_rect().center());
}

TEST_F(HudTest, WhenTheScreenChangesTheHudIsFittedWithTheBattle) {
    start();
    EXPECT_TRUE(hud().fillers().empty());
    // The display's safe area loses 60 units at the top (a notch): the battle fits itself anew, and the HUD too.
    setenv("FAKE_SAFE", "60,0,0,0", 1);
    Display::reset_fake_safe();
    frame();
    EXPECT_LT(b().scale.x, 1.0);
    EXPECT_EQ(hud().transform.origin, b().position);
    EXPECT_DOUBLE_EQ(hud().transform.get_scale().x, b().scale.x);
    EXPECT_DOUBLE_EQ(hud().bottom_top(), b().bottom_top);
    EXPECT_EQ(hud().fillers().size(), 2u) << "the screen now reaches past the stage";
    EXPECT_NEAR(hud().popup_layer()->global_rect().size.y, 1280, 1e-6);
    unsetenv("FAKE_SAFE");
    Display::reset_fake_safe();
    frame();
    EXPECT_DOUBLE_EQ(b().scale.x, 1.0);
    EXPECT_EQ(hud().transform, Transform2D());
    EXPECT_TRUE(hud().fillers().empty());
}

TEST_F(HudTest, PulseGoldPopsTheIconAndTheRelocationToastNamesTheRefund) {
    gs().towers[0] = TowerEntry{"tower_archer", 1, 70, "first", false};
    gs().towers_map = "map_other";
    start();
    EXPECT_EQ(hud().toast_label()->text, "Tuyến mới! Tháp cũ được tháo dỡ, hoàn lại 70 Vàng");
    EXPECT_NEAR(hud().toast_time(), 5, 0.05);
    hud().pulse_gold();
    EXPECT_DOUBLE_EQ(hud().gold_icon()->scale.x, 1.35);
    run(0.3);
    EXPECT_DOUBLE_EQ(hud().gold_icon()->scale.x, 1.0);
}

TEST_F(HudTest, EnglishTextsAreLookedUp) {
    Loc::set_lang("en");
    start();
    EXPECT_EQ(hud().wave_button()->text, Loc::tf("Bắt đầu đợt %d", 1));
    EXPECT_NE(hud().wave_button()->text, "Bắt đầu đợt 1");
    EXPECT_NE(hud().night_label()->text, "Đêm 1/10");
    Loc::set_lang("vi");
}

} // namespace
