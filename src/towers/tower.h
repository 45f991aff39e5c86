#pragma once
// One tower standing on a slot of the battlefield; its origin is the slot's centre, in stage units. This is the
// logic half: its stats as functions of kind, level, evolution, run modifiers, synergies and debuffs, the evolution
// and debuff tables, the per-step tick (timers, stun, tint, turret aim and the fire cadence), the moment to look
// for a new target, and the state of its build, upgrade and removal animations. The tower decides when to fire;
// the battle decides what a shot does. Its drawing (tower_draw.cpp) paints it each tick from the sprite atlas, or
// from its look's painted images, with its live extras, markers, curses and stars.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/towers/tower_look.h"
#include "data/tower_data.h"
#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/json.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/render/visual.h"

class TowerHost;
class Enemy;
class SpritePen;
class Texture;
struct TowerTheme;

// The bonus a tower gains from towers standing near it (recomputed by the battle whenever a tower is placed or
// sold).
struct SynergyBonus {
    // Names of the rules gained, each once.
    std::vector<std::string> names;
    // Fractions added to the damage and fire-rate factors.
    double dmg = 0.0;
    double rate = 0.0;
    // Extra chain jumps.
    int chain = 0;
    // Partner positions, each once, for the drawn links.
    std::vector<Vec2> links;
};

// One row of the evolution table: the bonuses an evolved tower of that kind adds to its stat factors.
struct EvolveRow {
    std::string_view kind;
    std::string_view name;
    std::string_view desc;
    double rate = 0.0;
    double dmg = 0.0;
    double splash = 0.0;
    double range = 0.0;
    double burn = 0.0;
    double slow = 0.0;
    int chain = 0;
    double aura = 0.0;
};

// One tower debuff a boss can lay: its stat factors, whether it switches the tower off, its colour and its name.
struct DebuffRow {
    std::string_view kind;
    double dmg = 1.0;
    double rate = 1.0;
    double range = 1.0;
    bool off = false;
    // The turret does not turn.
    bool rooted = false;
    Color color;
    std::string_view name;
};

// A kind with a rotating turret: its turn speed (radians per second), the tower-local point of the turret's axis
// and the distance from there to the muzzle.
struct TurretRow {
    std::string_view kind;
    double turn_speed = 0.0;
    Vec2 pivot;
    double barrel = 0.0;
};

// The sounds and pictures of a kind's shot, in the order a shot shows them: the muzzle flash art and size (none for
// the chain and aura kinds) with a jet along the shot, the sound of firing a pooled shot, the sound of its hit
// (none: silent) and, on a splash hit, a blast of debris, smoke and a scorch with the shake it gives.
struct ShotFxRow {
    std::string_view kind;
    std::string_view muzzle_art;
    double muzzle_size = 0.0;
    bool jet = false;
    std::string_view shoot_sound = "shoot_crossbow";
    std::string_view hit_sound = "hit";
    bool blast = false;
    double blast_shake = 0.0;
};

// The run's modifiers on one tower kind (research, buildings, permanent upgrades, buff cards). They change only
// between nights, so the battle hands them to its towers instead of every stat asking the run state.
struct RunModifiers {
    double damage = 1.0;
    double rate = 1.0;
    double range = 1.0;
    double splash = 1.0;
};

class Tower : public Visual {
public:
    static constexpr std::array<std::string_view, 2> TARGET_MODES = {"first", "strong"};
    // The HUD's labels of the modes (Vietnamese sources).
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> TARGET_NAMES = {
        {{"first", "Gần lõi nhất"}, {"strong", "Máu trâu nhất"}}};
    static constexpr double AIM_TOLERANCE = 0.09;
    static constexpr double TARGET_SCAN = 0.06;
    static constexpr double BUILD_TIME = 0.5;
    // Drawing depth: above the map and the core, under the walking enemies.
    static constexpr int TOWER_Z = 10;

    // The kinds that turn a turret (archer, cannon, gatling, sniper, flame); every other kind's pivot is (0, −14)
    // and its barrel 26.
    static const std::vector<TurretRow> TURRETS;
    static constexpr Vec2 DEFAULT_PIVOT{0.0, -14.0};
    static constexpr double DEFAULT_BARREL = 26.0;
    static const std::vector<EvolveRow> EVOLVE;
    static const std::vector<DebuffRow> DEBUFFS;
    // Kinds without a row fire with the crossbow's sound, hit with the plain one and show no muzzle flash.
    static const std::vector<ShotFxRow> SHOT_FX;
    // How far a turret is pushed back along its barrel at a shot (times the recoil); kinds without a row: 0 drawn
    // procedurally, ART_RECOIL_KICK in art mode.
    struct RecoilRow {
        std::string_view kind;
        double kick = 0.0;
    };
    static constexpr std::array<RecoilRow, 5> RECOIL_KICK = {{{"tower_archer", 5.0},
                                                              {"tower_cannon", 7.0},
                                                              {"tower_gatling", 2.0},
                                                              {"tower_sniper", 8.0},
                                                              {"tower_flame", 0.0}}};
    static constexpr double ART_RECOIL_KICK = 4.0;

    Tower();

    const TowerData* data = nullptr;
    // The look of every tower of its battle ("" = the classic art); the battle gives it to each tower it makes.
    std::string art_skin;
    // -1 for a preview tower.
    int slot = -1;
    int level = 1;
    // The battle sets it only at level 3.
    bool evolved = false;
    std::string target_mode = "first";
    // Never below 0 after a tick.
    double cooldown = 0.0;
    SynergyBonus synergy;
    double stun_t = 0.0;
    double hack_t = 0.0;
    // Jamming factor on range; reset to 1 every step before the bosses act.
    double range_debuff = 1.0;
    // Binding mark of a boss that this tower hits (0 or 1), and the seconds until it clears.
    int chain_stacks = 0;
    double chain_decay = 0.0;
    // Active debuffs and their seconds left, in the order they became active.
    std::vector<std::pair<std::string, double>> debuffs;
    // Display-only tower of the menus: no debuffs, no battle overlays.
    bool preview = false;
    // Look to wear instead of the player's choice; "" = none.
    std::string skin_override;
    // Nothing draws this tower (a battle in its simulation mode): the tick leaves its glow alone.
    bool headless = false;

    // Stores the kind, slot, level and target mode (anything but "first" or "strong" becomes "first").
    void setup(const TowerData* tower_data, int tower_slot, int tower_level = 1, std::string_view mode = "first");

    // Stats, computed afresh on every call.
    double damage() const;
    // Shots per second.
    double attack_rate() const;
    double attack_range() const;
    double splash_radius() const;
    double aura_bonus() const;
    int chain_count() const;
    double burn_dps() const;
    // A fraction 0..0.9.
    double slow_percent() const;
    // The eight stats ("damage", "rate", "range", "splash", "aura", "chain", "burn", "slow") at another level and
    // evolution, all else as now. level and evolved are left as they were.
    Json stats_at(int at_level, bool at_evolved);

    // The kind's evolution row, or null when it cannot evolve.
    static const EvolveRow* evolve_row(std::string_view kind);
    static const DebuffRow* debuff_row(std::string_view kind);
    static const TurretRow* turret_row(std::string_view kind);
    // The kind's shot row; the default row for a kind without one.
    static const ShotFxRow& shot_fx(std::string_view kind);

    // Lays a debuff: its time left becomes the longer of what it has and seconds (never shortened, never added).
    void add_debuff(std::string_view kind, double seconds);
    bool has_debuff(std::string_view kind) const;
    bool debuff_off() const;
    // The tower's own tint of its state: stunned, else each active debuff's colour mixed in, else hacked.
    Color status_tint() const;

    // Flying enemies need hits_air, walking ones hits_ground.
    bool can_hit(const Enemy& enemy) const;
    bool can_hit_flying(bool flying) const { return data && (flying ? data->hits_air : data->hits_ground); }
    // Archer, cannon, gatling, sniper and flame turn a turret.
    bool has_turret() const;
    Vec2 turret_pivot() const;
    // Where shots, beams and flames leave, tower-local, and on the stage.
    Vec2 muzzle_local() const;
    Vec2 muzzle_position() const { return position + muzzle_local(); }
    // The colour of the tower's shots and effects.
    Color fx_color() const;
    double aim() const;
    // Where an idle turret sweeps to at that clock: about straight up.
    static double sweep_angle(double anim) { return -PI / 2.0 + 0.7 * std::sin(0.7 * anim); }
    // The target held between scans (null when none).
    Enemy* held_target() const;

    // The run's modifiers for this tower's kind, read now from the run state.
    RunModifiers live_modifiers() const;
    // Stats then use these instead of asking the run state (the battle refreshes them whenever they change).
    void set_run_modifiers(const RunModifiers& mods);

    // One step: timers, debuffs, stun, tint, aim and, when ready, battle.tower_fire.
    void tick(double dt, TowerHost& battle);

    // Paints the tower: nothing without a record; a frog while the curse lasts (not in previews).
    void draw(Canvas& canvas) override;
    // The drawn state that a preview's owner (a menu icon, a review scene) sets itself: the clock, the turret's
    // angle, the barrel spin, and the recoil and upgrade pulse (each 1 at its moment, falling to 0).
    void set_pose(double anim, double aim, double spin = 0.0, double recoil = 0.0, double upgrade = 0.0);
    // The look the tower wears: its override, else the player's look for its kind, else the battle's.
    std::string look() const;
    // The painted parts of that look (empty when drawn procedurally): resolved at the first use and again at each
    // drawing, so that the battle's look-ups per shot and step cost nothing.
    const TowerLook::Parts& art_parts() const;
    // Drawn from painted images rather than the atlas.
    bool art_mode() const { return art_parts().art_mode(); }
    // The frame of the turret drawn now: the archer's released crossbow for 0.125 s after a shot, the gatling's
    // barrels by their spin; 0 for other kinds.
    int turret_frame() const;
    double recoil() const { return _recoil; }
    double anim() const { return _anim; }

    void play_build();
    void play_upgrade();
    // Shrinks away in 0.3 seconds and frees itself; a second call does nothing.
    void play_remove();
    bool is_dying() const { return _dying; }
    bool is_building() const { return _build_t < 1.0; }

    // The look worn by a kind: the player's look for it, else the battle's look.
    static std::string skin_for(std::string_view kind, std::string_view art_skin);
    // The look image of a kind's effect ("shot", "hit" or "jet"), else the classic effect image; null when none.
    static std::shared_ptr<Texture> fx_tex(std::string_view kind, std::string_view effect, std::string_view art_skin);
    // A look's image of a kind's part; null when the look has none.
    static std::shared_ptr<Texture> skin_tex(std::string_view look, std::string_view kind, std::string_view part);

private:
    // Product of that factor ("dmg", "rate" or "range") of every active debuff.
    double _debuff_mult(std::string_view key) const;
    double _ev(double EvolveRow::*field) const;
    RunModifiers _mods() const { return _has_run ? _run : live_modifiers(); }
    Enemy* _acquire_target(double dt, TowerHost& battle);
    void _advance_body(double dt);
    double _turn_speed() const;
    // True when the sweep is sure to keep a turret that follows it exactly on it through a step of dt.
    bool _sweep_holds(double dt) const;
    // True when a turret that points exactly from `from` at _track_at is sure to point exactly at `at` after a
    // step of dt.
    bool _track_holds(Vec2 from, Vec2 at, double dt) const;
    // Makes _aim the turret's angle again after steps on the sweep or on a target.
    void _settle_aim();

    double _aim = -PI / 2.0;
    double _recoil = 0.0;
    double _anim = 0.0;
    double _spin = 0.0;
    double _glow_alpha = 0.35;
    double _build_t = 1.0;
    double _upgrade_t = 0.0;
    bool _dying = false;
    Handle<Enemy> _target;
    double _scan_t = 999.0;
    RunModifiers _run;
    bool _has_run = false;
    // The kind's turret row (null without a turret) and evolution row (null when it cannot evolve), found once at
    // set-up.
    const TurretRow* _turret = nullptr;
    const EvolveRow* _evolve = nullptr;
    // A turret that follows the sweep, or a target, exactly stays on it as long as it turns faster than its goal
    // moves, so its angle is worked out only when read: on the sweep the aim is sweep_angle(_sweep_anim), on a
    // target the angle from _track_from to _track_at, and _aim is stale. _goal_fresh says the last step ended
    // on its goal, so this one may stay on it without looking.
    enum class AimGoal : uint8_t { None, Sweep, Track };
    AimGoal _goal = AimGoal::None;
    bool _goal_fresh = false;
    double _sweep_anim = 0.0;
    Vec2 _track_from;
    Vec2 _track_at;

    // ---- drawing (tower_draw.cpp) ----
    // The painted parts are looked up again only when the look changes.
    void _refresh_look() const;
    // The atlas keys of the level drawn, rebuilt when the level changes.
    void _refresh_keys();
    TowerLook::Layout _art_layout() const;
    double _recoil_kick() const;
    void _draw_procedural(SpritePen& pen, const TowerTheme& theme);
    void _draw_painted(SpritePen& pen);
    void _draw_ground_rings(SpritePen& pen, int display_level);
    void _draw_links(SpritePen& pen);
    void _draw_motes(SpritePen& pen);
    void _draw_charge(SpritePen& pen);
    void _draw_markers(SpritePen& pen);
    void _draw_debuffs(SpritePen& pen);

    mutable std::string _parts_look;
    mutable bool _parts_ready = false;
    mutable TowerLook::Parts _parts;
    struct DrawKeys {
        int level = 0;
        std::string body, cap, crystal, tube;
        std::array<std::string, 3> turret;
    };
    DrawKeys _keys;
    // The drawing's own random sparks: never the battle's generator nor the process-wide one the battle draws from.
    Rng _sparks;
};
