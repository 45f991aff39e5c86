// The battle HUD's popups through the real input stages: taps on the field open the build, tower and wall menus;
// their buttons build, upgrade, evolve, retarget, sell, raise and repair at the shown prices; the pause menu stops
// the night and its switches; the revive offer replays the night or goes on to the loss.

#include "battle/field/map_view.h"
#include "data/tower_data.h"
#include "enemies/enemy.h"
#include "engine/core/files.h"
#include "hud_fixture.h"
#include "loc/loc.h"
#include "services/live_ops.h"
#include "services/sfx.h"
#include "ui/fantasy_button.h"
#include "ui/tower_icon.h"

namespace {

using Strings = std::vector<std::string>;

// The card of a tower kind in an open build menu.
Button* card_of(ModalPopup* menu, const std::string& name) {
    // Gathers the buttons under the menu and returns the first one that is named "TowerCard" and
    // also shows the kind's display name. Without a match the result is nullptr, so callers assert
    // it before using the card.
    std::vector<Button*> cards;
    HudTest::collect(menu, cards);
    for (Button* c : cards)
        if (c->name == "TowerCard" && HudTest::has_text(c, name))
            return c;
    return nullptr;
}

TEST_F(HudTest, ATapOnAnEmptySlotOpensTheBuildMenuAndACardBuildsAtItsPrice) {
    start();
    // Eighty gold covers the archer at 70 but not the cannon, so a single menu shows an affordable
    // and an unaffordable card side by side. The 10 left after the build then shows that the price
    // was taken exactly once.
    gs().resources["gold"] = 80;
    tap_slot(0);
    ModalPopup* menu = popup();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title_label()->text, "Xây tháp");
    EXPECT_TRUE(has_text(menu, "80 Vàng"));
    // The slot is ringed and a circle of 200 drawn around it.
    EXPECT_EQ(b().map_view->highlight_slot(), 0);
    ASSERT_TRUE(b().map_view->preview());
    EXPECT_EQ(b().map_view->preview()->pos, b().map->slots[0]);
    EXPECT_DOUBLE_EQ(b().map_view->preview()->radius, 200);

    const TowerData* archer = ItemDB::tower("tower_archer");
    const TowerData* cannon = ItemDB::tower("tower_cannon");
    const TowerData* frost = ItemDB::tower("tower_frost");
    Button* archer_card = card_of(menu, archer->display_name);
    Button* cannon_card = card_of(menu, cannon->display_name);
    Button* frost_card = card_of(menu, frost->display_name);
    // The pointers are dereferenced below, so a missing card must end the test here. The frost
    // card has to be found as well: a locked kind stays listed in the menu and is not left out of
    // it.
    ASSERT_TRUE(archer_card && cannon_card && frost_card);
    // Gold between two prices: the cheaper is buildable, the dearer disabled, dark and dimmed, the locked one too.
    EXPECT_FALSE(archer_card->disabled);
    EXPECT_TRUE(cannon_card->disabled);
    EXPECT_TRUE(cannon_card->has_style_override("disabled"));
    std::vector<TowerIcon*> pictures;
    collect(cannon_card, pictures);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->tint, TowerIcon::DIM_TINT);
    EXPECT_TRUE(frost_card->disabled);
    EXPECT_TRUE(has_text_containing(frost_card, "Khoá. Cần nghiên cứu:"));
    EXPECT_FALSE(has_text(frost_card, "90")) << "no price on a locked card";

    // A disabled card only refuses.
    heard();
    // The bare heard() call above drops the sounds made so far, so the list compared after the tap
    // holds only what the refused card adds.
    frame(0.1);
    tap_control(cannon_card);
    EXPECT_EQ(heard(), Strings{"denied"});
    EXPECT_TRUE(hud().has_popup());
    EXPECT_FALSE(b().tower_at(0));

    // The refusal left the same popup open, which is why the archer card found earlier can still
    // be pressed. Once this tap has been handled the menu is closed, and neither it nor its cards
    // are used again.
    tap_control(archer_card);
    frame();
    EXPECT_FALSE(hud().has_popup());
    ASSERT_TRUE(b().tower_at(0));
    EXPECT_EQ(b().tower_at(0)->data->id, "tower_archer");
    EXPECT_EQ(gs().get_res("gold"), 10);
    // Closing cleared the map's marks.
    EXPECT_EQ(b().map_view->highlight_slot(), -1);
    EXPECT_FALSE(b().map_view->preview());
}

TEST_F(HudTest, TheBuildMenuClosesBesideItsPanelAndBuildsNothing) {
    start();
    tap_slot(1);
    ASSERT_TRUE(popup());
    // The point lies at half the width of the 720-unit screen and close to its top, outside the
    // panel. Other tests use the same tap to dismiss a menu before they open the next one.
    tap({360, 40});
    frame();
    EXPECT_FALSE(hud().has_popup());
    EXPECT_FALSE(b().tower_at(1));
    // A new run starts with 240 gold, so an unchanged amount shows that dismissing the menu
    // charged nothing.
    EXPECT_EQ(gs().get_res("gold"), 240);
    EXPECT_EQ(b().map_view->highlight_slot(), -1);
}

TEST_F(HudTest, CardLinesNameNumbersTraitsAndSynergies) {
    struct Case {
        const char* kind;
        std::string stats;
        std::string traits;
    };
    const Case cases[] = {
        {"tower_archer", "ST 12 · Tầm 180", "Bắn bay"},
        {"tower_curse", "Hào quang +25% sát thương", "Không tấn công"},
        {"tower_flame", "", "Bắn liên hồi · Gây cháy"},
        {"tower_cannon", "", "Nổ"},
    };
    for (const Case& c : cases) {
        const TowerData* kind = ItemDB::tower(c.kind);
        ASSERT_TRUE(kind) << c.kind;
        const std::string traits = BattleHud::_tower_traits(*kind);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" check. Further traits may follow the expected ones without failing the
        // case.
        EXPECT_EQ(traits.rfind(c.traits, 0), 0u) << c.kind << ": " << traits;
        if (!c.stats.empty()) {
            // Rows with an empty stats text skip this check. An aura kind is compared with the
            // text in its row, while an attacking kind is compared with a line built from its own
            // damage and range, both cut to whole numbers.
            EXPECT_EQ(BattleHud::_tower_stats_line(*kind),
                      kind->is_aura() ? c.stats
                                      : fmt("ST %d · Tầm %d", static_cast<int64_t>(kind->damage),
                                            static_cast<int64_t>(kind->attack_range)))
                << c.kind;
        }
        // A kind that splashes and burns is not called explosive.
        if (kind->burn_dps > 0) {
            EXPECT_EQ(traits.find("Nổ"), std::string::npos);
        }
    }

    // A card of the same kind as a neighbour shows the shared synergy.
    start();
    gs().resources["gold"] = 1000;
    const std::vector<Vec2>& slots = b().map->slots;
    // Finds the first pair of slots close enough to share a synergy. The variable near is also the
    // stop signal: both loops run only while it is negative, so setting it ends them together. A
    // map without such a pair fails at the assertion below, before -1 could be used as a slot.
    int first = -1, near = -1;
    for (size_t i = 0; i < slots.size() && near < 0; i++)
        for (size_t j = i + 1; j < slots.size() && near < 0; j++)
            if (slots[i].distance_to(slots[j]) <= Battle::SYNERGY_RANGE) {
                first = static_cast<int>(i);
                near = static_cast<int>(j);
            }
    ASSERT_GE(near, 0);
    // The first archer is built directly through the battle, without the menu. It has to stand
    // before the second slot is tapped, because the synergy on the card comes from a neighbour
    // that is already there.
    ASSERT_TRUE(b().try_build_tower(first, "tower_archer"));
    frame();
    tap_slot(near);
    Button* card = card_of(popup(), ItemDB::tower("tower_archer")->display_name);
    ASSERT_TRUE(card);
    EXPECT_TRUE(has_text_containing(card, "✦ Đồng Đội"));
}

TEST_F(HudTest, TheTowerMenuUpgradesEvolvesRetargetsAndSellsAtItsPrices) {
    start();
    gs().resources["gold"] = 250;
    ASSERT_TRUE(b().try_build_tower(2, "tower_cannon"));
    // With 150 gold the step to two stars at 100 is affordable and the jump to three at 230 is
    // not, so the menu shows one button of each kind.
    gs().resources["gold"] = 150;
    frame();
    tap_slot(2);
    ModalPopup* menu = popup();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title_label()->text, ItemDB::tower("tower_cannon")->display_name);
    EXPECT_TRUE(has_text(menu, "★☆☆"));
    // The cast gives nullptr both when no such button exists and when it is of another type, so
    // the assertion below covers both before the kinds and prices are read.
    auto* two = dynamic_cast<FantasyButton*>(named(menu, "Upgrade2"));
    auto* three = dynamic_cast<FantasyButton*>(named(menu, "Upgrade3"));
    ASSERT_TRUE(two && three);
    EXPECT_TRUE(has_text(two, "100"));
    EXPECT_TRUE(has_text(three, "230"));
    EXPECT_FALSE(two->disabled);
    EXPECT_EQ(two->kind(), FantasyButton::Kind::GOOD);
    EXPECT_TRUE(three->disabled);
    EXPECT_EQ(three->kind(), FantasyButton::Kind::EMBER);
    // The range circle is the tower's reach.
    ASSERT_TRUE(b().map_view->preview());
    EXPECT_DOUBLE_EQ(b().map_view->preview()->radius, b().tower_at(2)->attack_range());
    // A disabled price is silent.
    heard();
    frame(0.1);
    // This differs from the build menu, where a disabled card answers with "denied". Here the list
    // of sounds must stay empty, and the menu must stay open.
    tap_control(three);
    EXPECT_TRUE(heard().empty());
    EXPECT_TRUE(hud().has_popup());

    // Straight to three stars: two steps paid, one menu closed.
    gs().resources["gold"] = 300;
    // The menu is closed and opened again so that its buttons are made with 300 gold in place. The
    // Upgrade3 button is looked up anew for the same reason: the earlier pointer belongs to the
    // closed menu.
    tap({360, 40});
    frame();
    tap_slot(2);
    three = dynamic_cast<FantasyButton*>(named(popup(), "Upgrade3"));
    ASSERT_TRUE(three);
    EXPECT_FALSE(three->disabled);
    tap_control(three);
    frame();
    EXPECT_EQ(b().tower_at(2)->level, 3);
    // The label's 230 is the whole way from one star to three, not the last step alone: 300 - 230
    // = 70.
    EXPECT_EQ(gs().get_res("gold"), 70);
    EXPECT_FALSE(hud().has_popup());

    // At the top level: the evolution at twice the base price.
    gs().resources["gold"] = 200;
    // The gold equals the evolution's price exactly, so this also covers the boundary: an amount
    // equal to the price is enough, and 0 remains.
    tap_slot(2);
    Button* evolve = named(popup(), "Evolve");
    ASSERT_TRUE(evolve);
    EXPECT_TRUE(has_text(evolve, "200"));
    EXPECT_TRUE(has_text_containing(popup(), "→")) << "the evolved numbers show as gains";
    tap_control(evolve);
    frame();
    EXPECT_TRUE(b().tower_at(2)->evolved);
    EXPECT_EQ(gs().get_res("gold"), 0);

    // Each action closes the menu, so it is opened again to see the new state. With the tower
    // evolved there is nothing further to gain, and the arrows that marked gains must be gone.
    tap_slot(2);
    EXPECT_TRUE(has_text(popup(), "Đã đạt cấp tối đa"));
    EXPECT_FALSE(has_text_containing(popup(), "→"));
    EXPECT_TRUE(has_text_containing(popup(), "Đã tiến hoá: "));
    // Target mode: the current one is marked; the other switches and closes.
    EXPECT_TRUE(button(popup(), "◉ Gần lõi nhất"));
    tap_control(button(popup(), "○ Máu trâu nhất"));
    frame();
    EXPECT_EQ(b().tower_at(2)->target_mode, "strong");
    // The choice has to reach the run's own entry for the slot as well as the live tower, because
    // the two are separate objects.
    EXPECT_EQ(gs().towers[2].target, "strong");

    tap_slot(2);
    // The value is read while the tower still stands, since the sale removes it. The evolution
    // left the gold at 0, so the amount after the sale is the refund alone.
    const int64_t value = b().sell_value(2);
    Button* sell = named(popup(), "Sell");
    ASSERT_TRUE(sell);
    EXPECT_TRUE(has_text(sell, fmt("+%d", value)));
    tap_control(sell);
    frame();
    EXPECT_FALSE(b().tower_at(2));
    EXPECT_EQ(gs().get_res("gold"), value);
    // Six tenths of everything spent on the tower: 100 to build, 230 for the stars and 200 for the
    // evolution make 530, and 530 * 6 / 10 = 318.
    EXPECT_EQ(value, (100 + 230 + 200) * 6 / 10);
}

TEST_F(HudTest, ATowerLevelOutOfRangeIsHeldToTheStarsThereAre) {
    start();
    ASSERT_TRUE(b().try_build_tower(0, "tower_archer"));
    frame();
    struct Case {
        int level;
        const char* stars;
        bool upgrades;
    };
    for (const Case c : {Case{7, "★★★", false}, Case{-2, "★☆☆", true}, Case{0, "★☆☆", true}}) {
        // The level is written straight into the live tower to reach values that play does not
        // give. Level 7 reads as three stars with no upgrade left, while -2 and 0 read as one star
        // with the upgrades still on offer.
        b().tower_at(0)->level = c.level;
        tap_slot(0);
        ASSERT_TRUE(popup()) << c.level;
        EXPECT_TRUE(has_text(popup(), c.stars)) << c.level;
        EXPECT_EQ(named(popup(), "Upgrade2") != nullptr, c.upgrades) << c.level;
        // The menu must be closed before the next round, so that the next tap reaches the slot and
        // opens a menu for the new level.
        tap({360, 20});
        frame();
    }
}

TEST_F(HudTest, ASupportTowerShowsItsAuraAndNoTargetModes) {
    // The research is added before the battle starts and before the build, so that the curse tower
    // is available when it is placed.
    gs().researched.push_back("tech_curse");
    start();
    gs().resources["gold"] = 500;
    ASSERT_TRUE(b().try_build_tower(0, "tower_curse"));
    frame();
    tap_slot(0);
    ModalPopup* menu = popup();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(has_text(menu, "Hào quang"));
    EXPECT_FALSE(has_text(menu, "Sát thương"));
    EXPECT_FALSE(button(menu, "◉ Gần lõi nhất"));
    // An attacking tower's circle shows its attack range. A support tower's circle takes the aura
    // radius from its data instead.
    EXPECT_DOUBLE_EQ(b().map_view->preview()->radius, ItemDB::tower("tower_curse")->aura_radius);
}

TEST_F(HudTest, WallsAreBuiltAndRepairedAtTheirScrapPrices) {
    gs().researched.push_back("tech_walls");
    start();
    ASSERT_TRUE(gs().walls_unlocked());
    // Not every wall point need be active, so the first active one is searched for. The loop stops
    // as soon as wall is set, and the assertion keeps -1 from being used as an index.
    int wall = -1;
    for (int w = 0; w < static_cast<int>(b().wall_progress.size()) && wall < 0; w++)
        if (b().wall_active(w))
            wall = w;
    ASSERT_GE(wall, 0);
    const Vec2 at = b().map->wall_points[static_cast<size_t>(wall)];

    struct Case {
        int scrap;
        bool enabled;
    };
    // The order of the cases matters. Eleven scrap is one short and leaves the point empty; twelve
    // is the exact price and raises the wall, after which a tap there offers the repair instead.
    for (const Case c : {Case{11, false}, Case{12, true}}) {
        gs().resources["scrap"] = c.scrap;
        tap_field(at);
        ASSERT_TRUE(popup()) << c.scrap;
        EXPECT_EQ(popup()->title_label()->text, "Tường Chắn");
        Button* raise = button(popup(), "Xây tường: 12 Phế Liệu");
        ASSERT_TRUE(raise);
        EXPECT_EQ(raise->disabled, !c.enabled) << c.scrap;
        // A wall is not a tower slot and has no reach, so its menu must leave the map without a
        // ringed slot or a circle.
        EXPECT_EQ(b().map_view->highlight_slot(), -1);
        EXPECT_FALSE(b().map_view->preview());
        if (c.enabled) {
            tap_control(raise);
            frame();
        } else {
            tap({360, 40});
            frame();
        }
    }
    const int full = gs().wall_max_hp();
    EXPECT_EQ(gs().walls[wall], full);
    EXPECT_EQ(gs().get_res("scrap"), 0);

    struct Repair {
        int hp;
        int scrap;
        bool enabled;
    };
    // A whole wall cannot be repaired however much scrap there is. With 40 hit points missing, 4
    // scrap is one short and 5 is exactly enough. The button names the price of 5 in all three
    // cases, and paying it restores the wall to full.
    for (const Repair r : {Repair{full, 99, false}, Repair{full - 40, 4, false}, Repair{full - 40, 5, true}}) {
        gs().walls[wall] = r.hp;
        gs().resources["scrap"] = r.scrap;
        tap_field(at);
        ASSERT_TRUE(popup());
        EXPECT_TRUE(has_text_containing(popup(), fmt("Độ bền: %d/%d", r.hp, full)));
        Button* fix = button(popup(), "Sửa tường: 5 Phế Liệu");
        ASSERT_TRUE(fix);
        EXPECT_EQ(fix->disabled, !r.enabled) << r.hp << " " << r.scrap;
        if (r.enabled) {
            tap_control(fix);
            frame();
            EXPECT_EQ(gs().walls[wall], full);
            EXPECT_EQ(gs().get_res("scrap"), 0);
        } else {
            tap({360, 40});
            frame();
        }
    }
}

TEST_F(HudTest, PauseStopsTheNightAndItsSwitchesRelabelInEveryLanguage) {
    for (const char* lang : {"vi", "en"}) {
        // The language is set before the battle starts, so the HUD is built with its texts in that
        // language.
        Loc::set_lang(lang);
        start();
        // The wave runs for a while before the pause because the test needs an enemy on its way:
        // its progress is the measure of whether the night stands still.
        tap_control(hud().wave_button());
        run(3);
        ASSERT_FALSE(b().enemies.empty()) << lang;
        Enemy* e = b().enemies.front();
        tap_control(hud().pause_button());
        ASSERT_TRUE(popup());
        EXPECT_TRUE(b().paused);
        // There is no close button and a tap beside the panel does nothing, so the pause is left
        // through the panel's own buttons.
        EXPECT_FALSE(popup()->close_button());
        // Beside the panel nothing happens, and the night does not move.
        const double progress = e->progress;
        tap({360, 40});
        run(1);
        EXPECT_TRUE(hud().has_popup());
        EXPECT_DOUBLE_EQ(e->progress, progress);

        Sfx* sfx = Sfx::get();
        // The switch belongs to the shared sound service, which outlives the battle. The second
        // tap further down puts it back on, and the next language's round relies on that when it
        // asserts that the sound was on.
        const bool was_on = sfx->sfx_on();
        const std::string first = BattleHud::_sound_label("Âm thanh", was_on);
        Button* sound = button(popup(), first);
        ASSERT_TRUE(sound) << lang << ": " << first;
        tap_control(sound);
        frame();
        EXPECT_EQ(sfx->sfx_on(), !was_on);
        // While the sound is off nothing sounds, the switch's own click included.
        ASSERT_TRUE(was_on);
        {
            // Time is moved on first so that sounds begun before the switch have run out. A click
            // is then asked for while the sound is off, and not one voice may be playing
            // afterwards.
            sfx->update(30);
            sfx->play("click");
            int playing = 0;
            for (int i = 0; i < Sfx::VOICES; i++)
                playing += sfx->mixer().is_playing(sfx->voice(i)) ? 1 : 0;
            EXPECT_EQ(playing, 0) << lang;
        }

        // The same button object is read before and after each tap, so the switch must relabel
        // itself in place while the menu stays open.
        EXPECT_EQ(sound->text, BattleHud::_sound_label("Âm thanh", !was_on));
        tap_control(sound);
        frame();
        EXPECT_EQ(sound->text, first);
        EXPECT_TRUE(hud().has_popup());

        tap_control(button(popup(), Loc::t("Tiếp tục")));
        frame();
        EXPECT_FALSE(b().paused);
        run(0.5);
        EXPECT_GT(e->progress, progress);
    }
    // The language is global, and the other tests compare Vietnamese texts, so it is put back at
    // the end.
    Loc::set_lang("vi");
}

TEST_F(HudTest, LeavingForTheMainMenuKeepsTheNightPausedUntilTheSceneChanges) {
    // While the main menu cannot come yet, the night stands still, even with an enemy about to reach the core.
    SceneRegistry::unregister_scene(std::string(GameState::SCENE_MENU));
    start();
    tap_control(hud().wave_button());
    run(2);
    ASSERT_FALSE(b().enemies.empty());
    Enemy* e = b().enemies.front();
    // One unit before the end of its path the enemy would reach the core almost at once if the
    // night moved. The untouched core hit points below therefore show that the pause held.
    e->progress = b().path_lengths[static_cast<size_t>(e->path_index)] - 1;
    tap_control(hud().pause_button());
    const double play_time = json::get_number(gs().stats, "play_time");
    // The popup grows in first.
    run(0.3);
    tap_control(button(popup(), "Về menu chính"));
    run(1);
    EXPECT_TRUE(settle());
    EXPECT_FALSE(hud().has_popup());
    EXPECT_TRUE(b().paused);
    EXPECT_EQ(b().state, Battle::State::WAVE);
    EXPECT_EQ(b().core_hp, b().core_max_hp);
    EXPECT_DOUBLE_EQ(json::get_number(gs().stats, "play_time"), play_time);

    // Once it can, the scene changes and the battle goes with it.
    SceneRegistry::register_scene(std::string(GameState::SCENE_MENU), [] { return std::make_unique<Node>("menu"); });
    // A fresh battle is started now that the menu scene is registered. A bare node is enough for
    // that scene, since the test looks only at the key of the scene it ends in.
    start();
    // The handle turns null when the battle is destroyed, so it can be asked about an object that
    // a plain pointer would leave dangling.
    Handle<Battle> alive(&b());
    tap_control(hud().pause_button());
    run(0.3);
    tap_control(button(popup(), "Về menu chính"));
    // Through the fade the night stands still.
    run(0.1);
    ASSERT_TRUE(alive.get());
    EXPECT_TRUE(alive.get()->paused);
    EXPECT_TRUE(settle());
    EXPECT_FALSE(alive.get()) << "the battle scene is gone";
    EXPECT_EQ(tree.scene_key(), GameState::SCENE_MENU);
}

TEST_F(HudTest, AReviveWithACharmReplaysTheNightAndAFailedReloadGoesOnToTheLoss) {
    for (const bool reload_fails : {false, true}) {
        gs().new_game();
        gs().save_game();
        LiveOps::add_inv("con_revive", 1);
        // The count is read after the charm is added. It is the number the offer must show and the
        // base for checking whether a charm was spent.
        const int64_t charms = LiveOps::inv("con_revive");
        start();
        tap_control(hud().wave_button());
        run(1);
        // The core falls.
        b().core_hp = 1;
        ASSERT_FALSE(b().enemies.empty());
        Enemy* e = b().enemies.front();
        // Half a unit from the end of the path, with one hit point left in the core, a single
        // enemy getting through ends the night within the half second that follows.
        e->progress = b().path_lengths[static_cast<size_t>(e->path_index)] - 0.5;
        run(0.5);
        ASSERT_EQ(b().state, Battle::State::ENDED) << reload_fails;
        ASSERT_TRUE(popup());
        EXPECT_EQ(popup()->title_label()->text, "Lõi thành đã vỡ!");
        EXPECT_TRUE(has_text_containing(popup(), fmt("(còn %d)", charms)));
        EXPECT_FALSE(popup()->close_button());
        // The revive goes back to the saved run, so removing the save file written above is what
        // makes the reload fail in the second round.
        if (reload_fails)
            Files::remove_user(gs().save_file());
        Handle<Battle> old(&b());
        tap_control(button(popup(), "Dùng Bùa Hồi Sinh"));
        EXPECT_TRUE(settle());
        if (!reload_fails) {
            EXPECT_FALSE(old.get());
            // The revive replaces the whole battle scene, so the new battle has to be fetched
            // again. Night 1 starts over with full hope, and the price is one charm.
            Battle* again = current_battle();
            ASSERT_TRUE(again);
            EXPECT_EQ(again->night_number, 1);
            EXPECT_EQ(gs().hope, gs().max_hope());
            EXPECT_EQ(LiveOps::inv("con_revive"), charms - 1);
            EXPECT_TRUE(json::get_bool(gs().stats, "revived"));
        } else {
            // When the reload fails the old battle stays and shows the loss. The charm is kept,
            // but the night costs one hope as any lost night does.
            ASSERT_TRUE(old.get());
            ASSERT_TRUE(popup());
            EXPECT_TRUE(has_text(popup(), "ĐÊM THẤT THỦ"));
            EXPECT_EQ(LiveOps::inv("con_revive"), charms);
            EXPECT_EQ(gs().hope, gs().max_hope() - 1);
        }
        LiveOps::use_inv("con_revive");
    }
}

TEST_F(HudTest, DecliningTheReviveShowsTheLoss) {
    // The battle's own decline: the core falls, the offer opens and "Chấp nhận thất bại" settles the loss.
    LiveOps::add_inv("con_revive", 1);
    const int64_t charms = LiveOps::inv("con_revive");
    start();
    tap_control(hud().wave_button());
    run(1);
    b().core_hp = 1;
    ASSERT_FALSE(b().enemies.empty());
    Enemy* e = b().enemies.front();
    e->progress = b().path_lengths[static_cast<size_t>(e->path_index)] - 0.5;
    run(0.5);
    ASSERT_TRUE(popup());
    ASSERT_EQ(popup()->title_label()->text, "Lõi thành đã vỡ!");
    tap_control(button(popup(), "Chấp nhận thất bại"));
    frame();
    ASSERT_TRUE(popup());
    EXPECT_TRUE(has_text(popup(), "ĐÊM THẤT THỦ"));
    EXPECT_EQ(LiveOps::inv("con_revive"), charms) << "declining spends no charm";
    EXPECT_EQ(gs().hope, gs().max_hope() - 1);
    // The loss leads back to the city.
    run(0.5);
    tap_control(button(popup(), "Về thành xây lại"));
    EXPECT_TRUE(settle());
    EXPECT_EQ(tree.scene_key(), GameState::SCENE_CITY);
    // The charm was never spent, so the one added at the start is taken out again and does not
    // carry over into other tests.
    LiveOps::use_inv("con_revive");
}

TEST_F(HudTest, AMenuOpenWhenTheNightEndsGivesWayToTheResult) {
    start();
    tap_slot(0);
    ASSERT_TRUE(popup());
    // The pointer is kept because popup() names the result as soon as it opens, while the build
    // menu still exists and is playing its closing.
    ModalPopup* build_menu = popup();
    EXPECT_EQ(b().map_view->highlight_slot(), 0);
    hud().show_result(true, {{"type", "won"}});
    EXPECT_TRUE(build_menu->is_closing());
    ASSERT_TRUE(popup());
    EXPECT_NE(popup(), build_menu);
    EXPECT_EQ(b().map_view->highlight_slot(), -1);
    EXPECT_FALSE(b().map_view->preview());
    // Nothing on the field reacts any more while the result stands.
    frame();
    // On a free field this tap would open a build menu. The result's title must still be found in
    // the current popup, which shows that the tap was ignored.
    tap_slot(1);
    EXPECT_TRUE(has_text(popup(), "BÌNH MINH ĐÃ ĐẾN"));
}

} // namespace
