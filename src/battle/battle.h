#pragma once
// One night's battle: the root of the battle scene and the night's rules. It builds the night from the run state,
// owns the tower, enemy and projectile layers with the pool of shots, advances the simulation once per frame in a
// fixed order, announces what happens through its signals (battle_events.h) and, when the night ends, hands the
// outcome to the run state. The run state that outlives the night (towers on slots, walls, resources, statistics)
// lives in GameState, which the battle writes directly as things happen. On a display the views that show the night
// (the map and core views, the effects layer and the HUD, src/battle/field and src/battle/hud) are made as its
// children and listen; in sim_mode there are none, and the rules play out the same.
//
// The concerns are split over battle.cpp (set-up, frame and step), battle_waves.cpp (waves and spawning),
// battle_enemies.cpp (movement, walls and leaks), battle_damage.cpp (damage, kills and rewards),
// battle_towers.cpp (fire, shots and hits), battle_build.cpp (building, synergies, walls), battle_hero.cpp and
// battle_end.cpp (end of night and taps).

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/enemies/enemy_figure.h"
#include "battle/battle_events.h"
#include "battle/map_layout.h"
#include "data/map_data.h"
#include "data/path_curve.h"
#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/json.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/core/signal.h"
#include "engine/render/visual.h"
#include "towers/tower_host.h"

class BattleHud;
class CoreView;
class Enemy;
class EnemyLayer;
class FxLayer;
class MapView;
class Projectile;
class Texture;
class Tower;
struct EnemyData;
struct HitInfo;
struct TowerData;

// One timed spawn of the current wave: seconds after the wave's start, and the enemy kind.
struct SpawnEntry {
    double time = 0.0;
    std::string id;
};

// One synergy rule: a tower of kind a gains the bonus while a tower of kind b stands near (the same-kind rule
// has neither a nor b).
struct SynergyRule {
    std::string_view a;
    std::string_view b;
    std::string_view name;
    double dmg = 0.0;
    double rate = 0.0;
    int chain = 0;
    std::string_view desc;
};

// A rule a tower of some kind would gain on some slot, and the partner that gives it.
struct SynergyMatch {
    const SynergyRule* rule = nullptr;
    Vec2 partner;
};

// The rules a test may switch off when it builds a battle; the game's battles keep them all on.
struct BattleOptions {
    // The bosses' anti-burst rules: the rise, thresholds with guard and cap, and focus.
    bool anti_burst = true;
    // The bosses' tower debuffs.
    bool tower_curses = true;
};

class Battle : public Visual, public TowerHost {
public:
    enum class State { PREP, WAVE, ENDED };

    static constexpr int PROJECTILE_POOL_SIZE = 160;
    static constexpr std::array<double, 3> SPEEDS = {1.0, 2.0, 3.0};
    static constexpr double BOSS_DELAY_MIN = 6.0;
    static constexpr double BOSS_DELAY_MAX = 10.0;
    // Measured between slot points.
    static constexpr double SYNERGY_RANGE = 175.0;
    static const std::vector<SynergyRule> SYNERGIES;
    static const SynergyRule SAME_SYNERGY;
    // The longest real frame time handed to one step: a stall or a resume from suspend must not let enemies leap
    // past the towers in one step.
    static constexpr double MAX_FRAME_TIME = 0.1;
    // Kills while more than this many enemies are on the field never shatter.
    static constexpr size_t SHATTER_LIMIT = 28;

    explicit Battle(const BattleOptions& options = {});
    ~Battle() override;

    // The rules this battle was built with.
    const BattleOptions& options() const { return _options; }

    // ---- what other parts read ----
    State state = State::PREP;
    // Runs the night without HUD, music and presentation extras; set by whoever makes the battle, before set-up.
    bool sim_mode = false;
    // The look of every tower of this battle ("" = the classic art), from the atlas at set-up.
    std::string art_skin;
    // The night's map (never null after set-up: an empty map stands in when none can be loaded).
    const MapData* map = nullptr;
    // Map path indices open tonight, and one curve and its length per route, in that order. Enemies name a route
    // by its position here.
    std::vector<int> routes;
    std::vector<PathCurve> curves;
    std::vector<double> path_lengths;
    // Per wall point, per route: the offset along that route where the wall stands, or −1 off that route.
    std::vector<std::vector<double>> wall_progress;
    // The refund record of towers and walls taken down because the map changed; empty when nothing moved.
    Json relocation = Json::object();
    int night_number = 1;
    Json night_data = Json::object();
    // Each wave a list of spawn groups.
    Json waves = Json::array();
    // Current or last started wave; −1 before the first.
    int wave_index = -1;
    double hp_scale = 1.0;
    int core_hp = 0;
    int core_max_hp = 0;
    int speed_index = 0;
    // Written by the HUD's pause menu only.
    bool paused = false;
    // The live enemies in spawn order. An enemy leaves this list the moment it dies, leaks or is devoured, before
    // anything can free it, so the list never holds a freed enemy.
    std::vector<Enemy*> enemies;
    // Slot → tower, in the order the towers entered the battle. A sold or destroyed tower leaves at once, before
    // its removal animation frees it.
    std::vector<std::pair<int, Tower*>> towers;
    Json night_stats;
    // Seeded per night from the night and the hope left; only the bosses' choices of towers and the towers lost
    // on a lost night draw from it.
    Rng rng;
    // What shows the night on a display, made with it unless in sim_mode: the rules never reach them (their
    // sources do not even see these types) and a night without a display has none of them.
    MapView* map_view = nullptr;
    CoreView* core_view = nullptr;
    FxLayer* fx = nullptr;
    BattleHud* hud = nullptr;
    std::string hero_id;
    int hero_level = 0;
    double hero_cd = 0.0;
    double hero_charge = 0.0;

    // ---- what the night announces; its views listen (subscribers run at once, inside the announcing call) ----
    // The night's result is known: won, and the night report.
    Signal<bool, Json> night_finished;
    // The core's hit points: current, maximum.
    Signal<int, int> core_hp_changed;
    // The wave counter: current (1-based, 0 before the first wave), total.
    Signal<int, int> wave_changed;
    // Enemies on the field.
    Signal<int> enemy_count_changed;
    // Speed, wave state or the night's end changed.
    Signal<> state_changed;
    // A translated, filled text for the HUD's toast line.
    Signal<std::string> toast;
    // A boss entered the field; announced before its toast.
    Signal<Enemy*> boss_spawned;

    // ---- what the battlefield shows of the night (battle_events.h); only views listen ----
    // Battle time went by (at the end of a step, after the shots): what shows the night ages with it.
    Signal<double> stepped;
    // The stage was fitted to the viewport: visible and safe rectangles.
    Signal<const Rect2&, const Rect2&> fitted;
    Signal<const TowerMoment&> tower_moment;
    Signal<const WallMoment&> wall_moment;
    Signal<const ShotMoment&> shot_fired;
    Signal<const ChainMoment&> chain_struck;
    Signal<const HitMoment&> shot_landed;
    // Damage an enemy took (no more than the hit points it had).
    Signal<Enemy&, double> enemy_damaged;
    // An enemy entered the field (a boss also announces boss_spawned, before this).
    Signal<Enemy&> enemy_spawned;
    Signal<const KillMoment&> enemy_killed;
    // An enemy reached the core, and the hit points it took.
    Signal<Enemy&, int> enemy_leaked;
    // An enemy's blow at a wall, and the wall's point.
    Signal<Enemy&, Vec2> enemy_attacked;
    // A boss's words over its head: a cast's name or its rage.
    Signal<Enemy&, const std::string&, Color> boss_announced;
    Signal<const BossCue&> boss_cue;
    Signal<const HeroMoment&> hero_cast;
    // A storm bolt of the hero strikes, where its enemy stood at the cast.
    Signal<Vec2> hero_struck;
    // A tap on a slot (with or without a tower), or on a wall point that can hold a wall, while the night runs.
    Signal<int> slot_tapped;
    Signal<int> wall_tapped;
    // The night is lost and the run may revive: a listener offers it and answers with revive() or finish_loss().
    // Without a listener the loss stands at once.
    Signal<> revive_offered;

    // Stage y of the top edge of the display's bottom bar, fitted to the safe area at set-up.
    double bottom_top = MapLayout::BOTTOM_BAR_TOP;

    // The viewport the battle is fitted into (visible and safe rectangles). Unless one is set here (before the battle
    // enters the tree), the display's current rectangles, read anew each time: the stage itself without a display.
    void set_viewport(const Rect2& visible, const Rect2& safe);
    // The visible and safe rectangles the stage was last fitted to (the HUD fits itself to the same).
    const std::pair<Rect2, Rect2>& fitted_viewport() const { return _fitted; }

    // ---- frame and step ----
    void on_enter() override;
    // The frame: play time, hit-stop, slow motion, the step and the screen shake.
    void update(double delta) override;
    // Advances the simulation by dt seconds of battle time.
    void step(double dt);
    double speed_mult() const { return SPEEDS[static_cast<size_t>(speed_index)]; }
    void cycle_speed();
    bool is_last_wave() const;
    int remaining_to_spawn() const { return static_cast<int>(_spawn_queue.size()); }
    void shake(double amount);
    bool wall_active(int index) const;
    Tower* tower_at(int slot) const;
    // The tower behind a handle while it still stands in `towers` with the same id; null otherwise.
    Tower* live_tower(const Handle<Tower>& handle) const;
    double shake_amount() const { return _shake; }
    double hitstop_left() const { return _hitstop; }
    double slowmo_left() const { return _slowmo; }

    // ---- waves and spawning ----
    bool start_next_wave();
    // Makes one enemy: at_progress along its route, path_index a route (−1: the next in turn). Null when the
    // kind is unknown or the night has no route.
    Enemy* spawn_enemy(const std::string& id, double at_progress = 0.0, int path_index = -1);
    double boss_spawn_progress(int path_index);
    void boss_event(Enemy& enemy, const std::string& text, Color color);
    void boss_cast_done(Enemy& enemy);
    const std::deque<SpawnEntry>& spawn_queue() const { return _spawn_queue; }

    // The music of a night with these waves: "boss" when a group of any wave is a boss, else "night".
    static std::string_view music_of(const Json& waves);

    // ---- movement, walls and leaks ----
    void damage_wall(int index, double amount);
    static std::string attack_style(const EnemyData& kind);
    // The wall that holds an enemy with that reach, or −1.
    int blocking_wall(const Enemy& enemy, double reach) const;

    // ---- damage, kills and rewards ----
    void damage_enemy(Enemy* enemy, double amount, bool ignore_armor = false, bool flash = true,
                      Tower* source = nullptr);
    static std::string death_sound_of(const EnemyData& kind);

    // ---- tower fire, shots and hits ----
    Enemy* find_target(Tower& tower) override;
    void tower_fire(Tower& tower, Enemy& target) override;
    const std::vector<Projectile*>& pool() const { return _pool; }

    // ---- building, synergies and walls ----
    bool can_build_tower(int slot, const std::string& kind) const;
    bool try_build_tower(int slot, const std::string& kind);
    std::vector<SynergyMatch> synergies_for(int slot, const std::string& kind) const;
    void update_synergies();
    int64_t upgrade_cost(int slot) const;
    bool try_upgrade_tower(int slot);
    int64_t evolve_cost(int slot) const;
    bool can_evolve(int slot) const;
    bool try_evolve_tower(int slot);
    int64_t sell_value(int slot) const;
    int64_t sell_tower(int slot);
    void set_target_mode(int slot, const std::string& mode);
    bool try_build_wall(int index);
    bool try_repair_wall(int index);

    // ---- hero ----
    bool hero_ready() const;
    bool cast_hero();
    // A delayed part of the hero's skill: at once in sim_mode, else a delayed call of real time.
    void _hero_after(double seconds, std::function<void()> action);

    // ---- end of night and taps ----
    // A tap in battle coordinates.
    void handle_tap(Vec2 point);
    // The answers to revive_offered: reload the run and play the night again, or take the loss.
    void revive();
    void finish_loss();
    void unhandled_input(InputEvent& event) override;

    // A delayed call of real time: runs only while the battle is still in the scene tree.
    void _after(double seconds, std::function<void()> action);

private:
    BattleOptions _options;
    void _setup();
    // Makes the map view with its core view, the effects layer and the HUD, and ties them to the signals above.
    // Defined with the views (src/battle/field): the rules' sources never see a view.
    void _make_views();
    void _emit_all();
    void _place_run_towers();
    Tower* _spawn_tower(int slot, const TowerData* kind, int level, const std::string& mode);
    // The run's modifiers change only with research, buildings and buff cards (between nights): they are read
    // from the run state when those change, not on every shot and kill.
    void _refresh_run_modifiers(bool force);
    void _toast(const std::string& text);
    void _sound(std::string_view id);

    void _advance_spawns(double dt);
    void _wave_cleared();

    // The curse auras on every enemy, the bosses' auras cleared and the healers found: the step's first pass.
    void _curse_auras();
    // The strongest curse aura over one enemy, and the bosses' auras on it cleared.
    void _lay_curse(Enemy& e);
    void _move_enemies(double dt);
    // Where the wall ahead stops an enemy walking to `next`, and its blow at that wall; `next` when none holds it.
    double _hold_at_wall(Enemy& e, double next, double dt);
    void _heal_enemies(double dt);
    void _enemy_leaked(Enemy* enemy);
    void _remove_enemy(Enemy* enemy, std::string_view manner);
    int _wall_hp(int index) const;

    void _kill_enemy(Enemy* enemy);
    void _event_kill(Enemy& enemy);
    void _split(Enemy& enemy);

    void _chain_lightning(Tower& tower, Enemy& first);
    void _step_projectiles(double dt);
    void _apply_hit(Vec2 point, Enemy* target, const HitInfo& hit);
    HitInfo _hit_info(Tower& tower) const;

    void _end_night(bool won);

    bool _set_up = false;
    Rect2 _view_visible;
    Rect2 _view_safe;
    bool _view_set = false;
    // The viewport's visible and safe rectangles as they stand now, and the ones the stage was last fitted to.
    std::pair<Rect2, Rect2> _viewport() const;
    std::pair<Rect2, Rect2> _fitted;
    // Fits the stage transform, the bottom bar and the map view to the viewport.
    void _fit(const Rect2& visible, const Rect2& safe);
    MapData _no_map;
    Visual* _tower_layer = nullptr;
    EnemyLayer* _enemy_layer = nullptr;
    // Each spawned kind's part images, handed to its enemies as they spawn.
    EnemyPartsCache _enemy_parts;
    Visual* _projectile_layer = nullptr;
    std::vector<Projectile*> _pool;
    // Each shot's `active`, kept by the shot itself: the step finds the few in flight among 160 bytes.
    std::array<uint8_t, PROJECTILE_POOL_SIZE> _pool_active{};
    std::deque<SpawnEntry> _spawn_queue;
    double _wave_time = 0.0;
    int _spawn_counter = 0;
    int _normal_spawned = 0;
    int _wanted_at = -1;
    Vec2 _origin;
    double _shake = 0.0;
    double _hitstop = 0.0;
    double _slowmo = 0.0;
    // The enemies as the towers' target scans see them during the towers' turn, taken after the enemies moved.
    // An enemy that leaves meanwhile stays in the snapshot (scans skip enemies that are no longer alive, and none
    // is freed within a step); enemies that come are looked at after it, in order. A boss hit (the boss rules
    // may move enemies) builds it afresh.
    void _build_scan();
    // One enemy of the snapshot: where it stood, its way left, its layer and its place in `enemies`.
    struct ScanEntry {
        Vec2 pos;
        double remaining = 0.0;
        Enemy* enemy = nullptr;
        uint32_t index = 0;
        bool flying = false;
    };
    // Enemies made since the scan was built, in order.
    std::vector<Enemy*> _scan_new;
    size_t _scan_count = 0;
    bool _scan_valid = false;
    // True during the towers' turn of the step: only then do scans use the packed snapshot.
    bool _towers_turn = false;
    // The snapshot binned into square cells (a counting sort of entry numbers): cell c holds the entries
    // _scan_flat[_scan_order[k]] for k in [_scan_start[c], _scan_start[c + 1]), in `enemies` order.
    std::vector<uint32_t> _scan_order;
    std::vector<uint32_t> _scan_start;
    std::vector<uint32_t> _scan_cell;
    std::vector<uint32_t> _scan_fill;
    // Per cell, the least way left of its enemies (infinity when empty).
    std::vector<double> _scan_cell_min;
    // Whether the snapshot was binned at all: a few enemies are looked at one after another, each kept or passed
    // over by its cell as a binned scan would.
    bool _scan_binned = false;
    static constexpr size_t BIN_FROM = 40;
    // The snapshot in `enemies` order, before binning.
    std::vector<ScanEntry> _scan_flat;
    // The entries the enemies' walk left, one per walker in its order, and whether they still stand for `enemies`
    // (cleared by anything that may move an enemy outside the walk: a boss hit, the end of the step).
    std::vector<ScanEntry> _walk_scan;
    std::vector<uint32_t> _walk_cells;
    bool _walk_scan_ok = false;
    // Kept from step to step so that a step allocates nothing: each curse tower's reach and bonus, the enemies in
    // the order of their walk, the bosses of this step and the towers in the order of their turn.
    struct AuraReach {
        Vec2 pos;
        double r2 = 0.0;
        double bonus = 1.0;
        double radius = 0.0;
    };
    std::vector<AuraReach> _auras;
    // The curse auras' places, reaches and strengths as last seen, and a count that moves whenever they change: an
    // enemy's clear circle (see Enemy) holds only for the count it was found under.
    std::vector<AuraReach> _auras_seen;
    uint32_t _aura_generation = 1;
    // The curse factor of the strongest aura over where the enemy stands; a walker still inside its clear circle
    // is known to stand under the same auras without a test.
    double _curse_factor(Enemy& e) const;
    double _curse_factor_measured(Enemy& e) const;
    std::vector<Enemy*> _walk_order;
    std::vector<Enemy*> _healers;
    // Whether a boss or a healer may be on the field: true until a pass over every enemy finds none, and again
    // whenever one comes. While false, the walk lays the curse auras itself (_fused_walk, for this step).
    bool _special_possible = true;
    bool _fused_walk = false;
    std::vector<Enemy*> _boss_order;
    // A chain's possible jumps, kept between chains so that each finds its room made.
    struct ChainCandidate {
        Vec2 pos;
        Enemy* enemy;
    };
    std::vector<ChainCandidate> _chain_cands;
    std::vector<std::pair<int, Tower*>> _turn_order;
    std::array<int64_t, 3> _run_signature{-1, -1, -1};
    double _gold_bonus = 1.0;
    double _late_gold = 1.0;
    double _boss_damage = 1.0;
};
