#include "battle/battle.h"

#include <algorithm>
#include <cmath>

#include "art/sprites.h"
#include "battle/boss_ai.h"
#include "battle/enemy_layer.h"
#include "battle/map_layout.h"
#include "data/enemy_data.h"
#include "data/item_db.h"
#include "data/tower_data.h"
#include "enemies/enemy.h"
#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/platform/display.h"
#include "loc/loc.h"
#include "projectiles/projectile.h"
#include "services/event_bus.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "services/services.h"
#include "services/sfx.h"
#include "towers/tower.h"

namespace {

// The first map of the catalogue, used when a night names none or names one that cannot be loaded.
constexpr std::string_view FALLBACK_MAP = "map_gate";
// Depth of the projectile layer: over the units.
constexpr int PROJECTILE_LAYER_Z = 35;
// A wall stands on a route where the route passes this near its point.
constexpr double WALL_ON_ROUTE = 2.0;

} // namespace

Battle::Battle(const BattleOptions& options) : Visual("Battle"), _options(options) {
    _view_visible = MapLayout::headless_rect();
    _view_safe = MapLayout::headless_rect();
    night_stats = Json{{"kills", 0},
                       {"leaks", 0},
                       {"gold", 0},
                       {"essence", 0},
                       {"scrap", 0},
                       {"towers_built", 0},
                       {"leaked_by", Json::object()}};
}

Battle::~Battle() = default;

std::string_view Battle::music_of(const Json& waves) {
    for (const Json& wave : waves)
        for (const Json& g : (wave.is_array() ? wave : Json::array()))
            if (const EnemyData* e = ItemDB::enemy(json::get_string(g, "enemy")); e && e->is_boss)
                return "boss";
    return "night";
}

void Battle::set_viewport(const Rect2& visible, const Rect2& safe) {
    _view_visible = visible;
    _view_safe = safe;
    _view_set = true;
}

std::pair<Rect2, Rect2> Battle::_viewport() const {
    if (_view_set) {
        return {_view_visible, _view_safe};
    }
    return {Display::visible_rect(), Display::safe_rect()};
}

void Battle::on_enter() {
    if (!_set_up) {
        _set_up = true;
        _setup();
    }
}

void Battle::_toast(const std::string& text) {
    toast.emit(text);
}

void Battle::_sound(std::string_view id) {
    if (Sfx* sfx = Sfx::get()) {
        sfx->play(id);
    }
}

void Battle::_after(double seconds, std::function<void()> action) {
    Tree* t = tree() ? tree() : Tree::current();
    if (!t) {
        return;
    }
    // Owned by the battle: a timer that fires after the battle was freed is skipped by the tree.
    t->after(seconds, this, [this, action = std::move(action)] {
        if (is_inside_tree()) {
            action();
        }
    });
}

void Battle::_setup() {
    GameState* gs = GameState::get();
    Profile* profile = Profile::get();

    // The run is under way, the atlas is fresh, and the towers wear the look of this battle.
    if (!sim_mode && gs) {
        gs->in_run = true;
    }
    Sprites* sprites = Sprites::get();
    Services* services = Services::get();
    if (sprites && services && gs) {
        std::string theme = services->tower_theme();
        sprites->ensure_fresh(gs->campaign, theme);
        art_skin = theme;
    }

    // Every battle coordinate is a stage unit: the stage is fitted into the viewport, and the bottom bar with it.
    auto [visible, safe] = _viewport();
    _fit(visible, safe);

    // The night, its seed and the wanted enemy.
    night_number = gs ? gs->night : 1;
    int hope = gs ? gs->hope : 0;
    rng.seed(string_hash(fmt("night_%d_%d", night_number, hope)));
    _wanted_at = -1;
    if (LiveOps::event_active("wanted") && !sim_mode) {
        _wanted_at = 6 + static_cast<int>(Rng::global().next_u32() % 12);
    }

    // The night record, its map and its routes. A broken map or route is skipped and reported once.
    night_data = ItemDB::night(night_number);
    std::string map_id = json::get_string(night_data, "map", std::string(FALLBACK_MAP));
    map = ItemDB::map(map_id);
    if (!map && map_id != FALLBACK_MAP) {
        Log::error_once(fmt("Đêm %d: không có bản đồ '%s', dùng '%s'", night_number, map_id, FALLBACK_MAP));
        map = ItemDB::map(FALLBACK_MAP);
    }
    bool own_map = map && map->id == map_id;
    if (!map) {
        Log::error_once(fmt("Đêm %d: không nạp được bản đồ nào, trận đấu không có đường đi", night_number));
        map = &_no_map;
    }
    // The catalogue drops (and reports) routes beyond the map's paths; a stand-in map opens all of its paths.
    routes.clear();
    if (own_map) {
        routes = ItemDB::night_routes(night_number);
    } else {
        for (int i = 0; i < static_cast<int>(map->paths.size()); ++i) {
            routes.push_back(i);
        }
    }
    curves = map->build_curves(routes);
    path_lengths.clear();
    for (const PathCurve& c : curves) {
        path_lengths.push_back(c.length());
    }

    // Where each wall point stands on each route.
    wall_progress.clear();
    for (Vec2 w : map->wall_points) {
        std::vector<double> per_route;
        for (const PathCurve& c : curves) {
            double o = c.closest_offset(w);
            per_route.push_back(c.sample(o).distance_to(w) < WALL_ON_ROUTE ? o : -1.0);
        }
        wall_progress.push_back(std::move(per_route));
    }

    // The towers and walls a change of map took down, the waves, the night's hit-point scale, the core and the hero.
    relocation = gs ? gs->relocate_to(map->id) : Json::object();
    const Json& w = json::get_array(night_data, "waves");
    waves = w;
    hp_scale = ItemDB::night_hp_scale(night_number);
    core_max_hp = gs ? gs->core_max_hp() : GameState::BASE_CORE_HP;
    core_hp = core_max_hp;
    hero_id = profile ? profile->hero() : std::string("storm");
    hero_level = profile ? profile->hero_level(hero_id) : 0;
    hero_cd = gs ? gs->hero_cooldown() : 0.0;
    hero_charge = hero_cd * 0.5;

    // The layers of the units, later ones drawn above earlier ones of equal depth, then the pool of shots. On a
    // display, the views come around them at the end of set-up.
    _tower_layer = add<Visual>("TowerLayer");
    _enemy_layer = add<EnemyLayer>();
    _projectile_layer = add<Visual>("ProjectileLayer");
    _projectile_layer->z_index = PROJECTILE_LAYER_Z;
    // Towers and shots move only in the step, and the pool of shots is large: the frame's update walk skips them.
    _tower_layer->update_children = false;
    _projectile_layer->update_children = false;
    _pool.reserve(PROJECTILE_POOL_SIZE);
    for (int i = 0; i < PROJECTILE_POOL_SIZE; ++i) {
        auto shot = std::make_unique<Projectile>();
        shot->mirror_active(&_pool_active[static_cast<size_t>(i)]);
        shot->deactivate();
        Projectile* raw = shot.get();
        _projectile_layer->add_child(std::move(shot));
        _pool.push_back(raw);
    }

    // The run's towers.
    _refresh_run_modifiers(true);
    _place_run_towers();

    // Music, then the battlefield's views and the HUD, on screen only.
    if (!sim_mode) {
        if (Sfx* sfx = Sfx::get()) {
            sfx->play_music(music_of(waves));
        }
        _make_views();
    }

    _emit_all();
}

void Battle::_fit(const Rect2& visible, const Rect2& safe) {
    _fitted = {visible, safe};
    Transform2D fit = MapLayout::stage_transform(visible, safe);
    _origin = fit.origin;
    position = _origin;
    scale = fit.get_scale();
    bottom_top = MapLayout::bottom_top_for(safe);
    fitted.emit(visible, safe);
}

void Battle::_refresh_run_modifiers(bool force) {
    GameState* gs = GameState::get();
    if (!gs) {
        return;
    }
    int64_t plots = 0;
    for (const PlotEntry& p : gs->buildings) {
        plots += p.empty() ? 0 : 1 + p.level;
    }
    std::array<int64_t, 3> sig{static_cast<int64_t>(gs->researched.size()), static_cast<int64_t>(gs->buffs.size()),
                               plots};
    if (!force && sig == _run_signature) {
        return;
    }
    _run_signature = sig;
    _gold_bonus = gs->gold_bonus_mult();
    _late_gold = gs->late_gold_mult();
    _boss_damage = gs->boss_damage_mult();
    for (auto& [slot, tower] : towers) {
        tower->set_run_modifiers(tower->live_modifiers());
    }
}

void Battle::_place_run_towers() {
    GameState* gs = GameState::get();
    if (!gs) {
        return;
    }
    // Copied: placing towers never changes the table, but a broken entry is skipped rather than trusted.
    std::vector<std::pair<int, TowerEntry>> entries(gs->towers.begin(), gs->towers.end());
    for (const auto& [slot, entry] : entries) {
        const TowerData* kind = ItemDB::tower(entry.id);
        if (!kind || slot < 0 || slot >= static_cast<int>(map->slots.size())) {
            Log::error_once(
                fmt("Tháp '%s' của lượt chơi ở ô %d không đặt được trên bản đồ '%s': bỏ qua", entry.id, slot, map->id));
            continue;
        }
        int level = std::clamp(entry.level, 1, GameState::MAX_TOWER_LEVEL);
        _spawn_tower(slot, kind, level, entry.target.empty() ? std::string("first") : entry.target);
    }
}

void Battle::_emit_all() {
    core_hp_changed.emit(core_hp, core_max_hp);
    wave_changed.emit(std::max(0, wave_index + 1), static_cast<int>(waves.size()));
    enemy_count_changed.emit(static_cast<int>(enemies.size()));
    if (EventBus* bus = EventBus::get()) {
        bus->resources_changed.emit();
    }
    state_changed.emit();
}

void Battle::update(double delta) {
    // A resized window: the stage and the map view are fitted to it anew.
    if (_set_up && !_view_set) {
        auto viewport = _viewport();
        if (viewport != _fitted) {
            _fit(viewport.first, viewport.second);
        }
    }
    if (paused || state == State::ENDED) {
        return;
    }
    if (!std::isfinite(delta) || delta < 0.0) {
        delta = 0.0;
    }
    delta = std::min(delta, MAX_FRAME_TIME);

    if (!sim_mode) {
        if (GameState* gs = GameState::get()) {
            gs->stats["play_time"] = json::get_number(gs->stats, "play_time") + delta;
        }
    }

    // A hit-stop runs out before a slow motion set at the same moment starts to count; both count real time.
    double factor = 1.0;
    if (_hitstop > 0.0) {
        _hitstop -= delta;
        factor = 0.0;
    } else if (_slowmo > 0.0) {
        _slowmo -= delta;
        factor = 0.3;
    }
    step(delta * speed_mult() * factor);

    if (_shake > 0.0) {
        _shake = std::max(0.0, _shake - 30.0 * delta);
        Rng& g = Rng::presentation();
        double x = g.randf_range(-1.0, 1.0);
        double y = g.randf_range(-1.0, 1.0);
        position = _origin + Vec2(x * _shake, y * _shake);
    } else if (position != _origin) {
        position = _origin;
    }
}

void Battle::step(double dt) {
    if (state == State::ENDED) {
        return;
    }
    _refresh_run_modifiers(false);
    if (state == State::WAVE) {
        _advance_spawns(dt);
        hero_charge = std::min(hero_cd, hero_charge + dt);
    }
    _curse_auras();
    _move_enemies(dt);
    if (state == State::ENDED) {
        return;
    }
    // Copied: a tower sold or destroyed during the towers' turn leaves `towers` at once.
    _turn_order.assign(towers.begin(), towers.end());
    _towers_turn = true;
    for (size_t k = 0; k < _turn_order.size(); ++k) {
        if (state == State::ENDED) {
            break;
        }
        auto [slot, tower] = _turn_order[k];
        // Still where it stood when the turn began, or (after a change) found on its slot: a slot holds one tower.
        bool standing =
            (k < towers.size() && towers[k].first == slot && towers[k].second == tower) || tower_at(slot) == tower;
        if (standing) {
            tower->tick(dt, *this);
        }
    }
    // The scan holds enemies that may be freed at the end of this frame: it never outlives the towers' turn.
    _towers_turn = false;
    _scan_valid = false;
    _walk_scan_ok = false;
    if (state == State::ENDED) {
        return;
    }
    _step_projectiles(dt);
    stepped.emit(dt);
    if (state == State::WAVE && _spawn_queue.empty() && enemies.empty()) {
        _wave_cleared();
    }
}

void Battle::cycle_speed() {
    speed_index = (speed_index + 1) % static_cast<int>(SPEEDS.size());
    state_changed.emit();
}

bool Battle::is_last_wave() const {
    return wave_index + 1 >= static_cast<int>(waves.size());
}

void Battle::shake(double amount) {
    _shake = std::max(_shake, amount);
}

bool Battle::wall_active(int index) const {
    if (index < 0 || index >= static_cast<int>(wall_progress.size())) {
        return false;
    }
    for (double o : wall_progress[static_cast<size_t>(index)]) {
        if (o >= 0.0) {
            return true;
        }
    }
    return false;
}

Tower* Battle::tower_at(int slot) const {
    for (const auto& [s, t] : towers) {
        if (s == slot) {
            return t;
        }
    }
    return nullptr;
}

Tower* Battle::live_tower(const Handle<Tower>& handle) const {
    if (handle.id() == 0) {
        return nullptr;
    }
    for (const auto& [s, t] : towers) {
        if (t->id() == handle.id()) {
            return t;
        }
    }
    return nullptr;
}
