#pragma once
// What a night on a display shows of its rules. It makes the battle's views (the map view with its core view, the
// effects layer and the HUD) and turns what the battle announces (battle_events.h) into effects, damage numbers,
// coins and the boss's and hero's shows. It reads the battle and never changes its rules; every random value of
// its own comes from the presentation's stream. A night without a display (sim_mode) has none of this.
//
// The concerns are split over battle_views.cpp (making the views, building, walls, shots, hits, kills, leaks and
// spawns), battle_views_boss.cpp (a boss's kit and its fall) and battle_views_hero.cpp (the hero's skills).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/battle_events.h"
#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"

class Battle;
class BattleHud;
class Enemy;
class FxLayer;
class MapView;
class Texture;

class BattleViews : public Node {
public:
    // Seconds between two damage numbers of one enemy.
    static constexpr double DMG_NUMBER_TICK = 0.28;

    BattleViews();

    // Makes the views as the battle's children (the map view first, under the units) and listens to the battle.
    void setup(Battle& battle);

    // The angle of a shot image's long axis: textures drawn along their diagonal, upright or flat.
    static double tex_axis(const Texture* texture);

private:
    Battle& _b() const { return *_battle; }
    // A delayed call of real time, skipped once the night has left the tree (the views go with it).
    void _after(double seconds, std::function<void()> action);

    void _on_step(double dt);
    void _tick_numbers(double dt);
    void _show_number(Enemy& enemy);
    void _on_tower(const TowerMoment& m);
    void _on_wall(const WallMoment& m);
    void _on_attack(Enemy& enemy, Vec2 point);
    void _on_shot(const ShotMoment& m);
    void _on_chain(const ChainMoment& m);
    void _on_hit(const HitMoment& m);
    void _on_kill(const KillMoment& m);
    void _fly_coins(Vec2 from, int64_t gold);
    void _on_leak(Enemy& enemy, int leak);
    void _on_spawn(Enemy& enemy);
    void _on_boss_spawned(Enemy& boss);
    void _on_boss_cue(const BossCue& cue);
    void _boss_fall(Enemy& boss);
    void _on_hero(const HeroMoment& m);
    void _on_hero_strike(Vec2 point);
    void _hit_image(Vec2 point, const std::string& kind, double size);

    // The effect images of each tower kind ("hit", "shot", "jet"), looked up once per night: looks do not change
    // during a night.
    std::shared_ptr<Texture> _kind_tex(const std::string& kind, std::string_view effect);
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> _tex_cache;

    // The battle is this node's parent: it outlives it.
    Battle* _battle = nullptr;
    FxLayer* _fx = nullptr;
    Handle<BattleHud> _hud;
    // The look of the hero's last cast, for the strikes that follow it.
    Color _hero_color{1, 1, 1, 1};
    std::shared_ptr<Texture> _hero_img;
};
