// Battle: starting waves, the spawn queue, making enemies (routes, boss placement, live-event marks) and the
// wave-cleared test.

#include <algorithm>

#include "battle/battle.h"
#include "battle/boss_ai.h"
#include "battle/enemy_layer.h"
#include "data/enemy_data.h"
#include "data/item_db.h"
#include "enemies/enemy.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "loc/loc.h"
#include "services/live_ops.h"
#include "towers/tower.h"

namespace {

// Shake amplitude set by a boss's arrival.
constexpr double BOSS_SHAKE = 18.0;
// Applied after init_boss has set the kit's and tier's hit points: a boss left at 900 there ends
// at 1260 maximum, and its current hit points are refilled to match.
constexpr double ELITE_HP = 1.4;
constexpr double WANTED_HP = 3.0;
// Spacing along the path, not in a straight line. On a path 1000 long at difficulty 3 the search
// covers 100 to 350, so 13 points are tried.
constexpr double BOSS_CANDIDATE_STEP = 20.0;
// A candidate point counts only this far outside every tower's reach.
constexpr double BOSS_CLEARANCE = 20.0;

} // namespace

// Works out the wave's whole schedule up front, and _advance_spawns later releases it by time. It
// returns false and changes nothing outside PREP or once the last wave has been started. The
// signals go out after the state, the index and the queue are set, so listeners read the new wave.
bool Battle::start_next_wave() {
    if (state != State::PREP) {
        return false;
    }
    if (waves.empty()) {
        // A night without waves is a content fault: its first start wins it at the next wave-cleared test.
        if (wave_index >= 0) {
            return false;
        }
        Log::error_once(
            fmt("Đêm %d của chiến dịch '%s' không có đợt quái nào", night_number, ItemDB::current_campaign()));
        wave_index = 0;
        state = State::WAVE;
        _wave_time = 0.0;
        _spawn_queue.clear();
        state_changed.emit();
        return true;
    }
    if (is_last_wave()) {
        return false;
    }
    wave_index += 1;
    state = State::WAVE;
    // Entry times are counted from the start of their own wave, so the clock must restart together
    // with the queue.
    _wave_time = 0.0;
    _spawn_queue.clear();

    int n = json::get_int32(night_data, "night", 1);
    // The night scales the count of a group and the gap between its enemies, but not the group's
    // delay.
    double gap = ItemDB::night_interval_scale(n);
    std::vector<SpawnEntry> entries;
    const Json& wave = waves[static_cast<size_t>(wave_index)];
    // A wave that is not an array counts as empty: it still starts, with nothing queued.
    for (const Json& group : (wave.is_array() ? wave : Json::array())) {
        std::string id = json::get_string(group, "enemy");
        int k = ItemDB::scaled_count(json::get_int32(group, "count", 0), n);
        double delay = json::get_number(group, "delay", 0.0);
        double interval = json::get_number(group, "interval", 0.0);
        const EnemyData* kind = ItemDB::enemy(id);
        bool boss = kind && kind->is_boss;
        for (int i = 0; i < k; ++i) {
            // With delay 2, interval 0.5 and gap 0.8, the fourth enemy (i = 3) is due at 2 + 3 *
            // 0.5 * 0.8 = 3.2 seconds.
            double time = delay + i * interval * gap;
            if (boss) {
                double u = Rng::global().randf();
                // The drawn delay only pushes a boss back; one scheduled later than the draw keeps
                // its own time. Each boss entry takes its own draw.
                time = std::max(time, BOSS_DELAY_MIN + u * (BOSS_DELAY_MAX - BOSS_DELAY_MIN));
            }
            entries.push_back({time, id});
        }
    }
    // _advance_spawns looks only at the front, so the queue must be in time order. The stable sort
    // keeps entries due at the same moment in the order of the wave data.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SpawnEntry& a, const SpawnEntry& b) { return a.time < b.time; });
    _spawn_queue.assign(entries.begin(), entries.end());

    _sound("wave_start");
    wave_changed.emit(wave_index + 1, static_cast<int>(waves.size()));
    state_changed.emit();
    return true;
}

void Battle::_advance_spawns(double dt) {
    _wave_time += dt;
    // Every entry that came due during a long step is released in that same step, in queue order.
    while (!_spawn_queue.empty() && _spawn_queue.front().time <= _wave_time) {
        // The entry leaves the queue before the spawn, because spawn_enemy emits signals and their
        // listeners should not find it still waiting.
        std::string id = std::move(_spawn_queue.front().id);
        _spawn_queue.pop_front();
        spawn_enemy(id);
        if (state == State::ENDED) {
            return;
        }
    }
}

// An unknown kind or a night without routes logs an error and gives null before any counter moves.
// Otherwise _enemy_layer takes ownership, and the returned pointer and the one in enemies do not
// own the enemy.
Enemy* Battle::spawn_enemy(const std::string& id, double at_progress, int path_index) {
    if (curves.empty()) {
        Log::error_once(fmt("Đêm %d: không có tuyến đường nào cho quái '%s'", night_number, id));
        return nullptr;
    }
    const EnemyData* kind = ItemDB::enemy(id);
    if (!kind) {
        Log::error_once(fmt("Đêm %d của chiến dịch '%s': không có loại quái '%s', bỏ qua", night_number,
                            ItemDB::current_campaign(), id));
        return nullptr;
    }
    int route_count = static_cast<int>(curves.size());
    if (path_index < 0 || path_index >= route_count) {
        // Enemies without a valid route take turns: with 3 routes they get 0, 1, 2, 0 and so on. A
        // valid index passed in leaves the turn where it was.
        path_index = _spawn_counter % route_count;
        _spawn_counter += 1;
    }
    // This needs the final route, so it follows the choice above. A boss given a progress above 0
    // stays where the caller put it.
    if (kind->is_boss && at_progress <= 0.0) {
        at_progress = boss_spawn_progress(path_index);
    }

    auto made = std::make_unique<Enemy>();
    // hp_scale is for ordinary enemies; a boss gets its factors from init_boss instead.
    made->setup(kind, kind->is_boss ? 1.0 : hp_scale);
    made->headless = sim_mode;
    if (!sim_mode) {
        made->set_parts(_enemy_parts.get(made->kind_id()));
    }
    made->path_index = path_index;
    made->path_length = path_lengths[static_cast<size_t>(path_index)];
    made->progress = at_progress;
    made->position = curves[static_cast<size_t>(path_index)].sample(at_progress);
    // The raw pointer has to be taken before the move, which leaves made empty.
    Enemy* e = made.get();
    _enemy_layer->add_child(std::move(made));

    if (kind->is_boss) {
        _sound("boss_roar");
        _shake = BOSS_SHAKE;
        BossAI::init_boss(*this, *e);
        if (LiveOps::event_active("elite_hunt") && !sim_mode) {
            e->elite = true;
            e->max_hp *= ELITE_HP;
            e->hp = e->max_hp;
        }
        boss_spawned.emit(e);
        _toast(Loc::tf("%s ĐÃ XUẤT HIỆN!", utf8::upper(kind->display_name)));
    } else {
        _normal_spawned += 1;
        if (_normal_spawned == _wanted_at) {
            e->wanted = true;
            e->max_hp *= WANTED_HP;
            e->hp = e->max_hp;
        }
    }
    if (at_progress < 1.0) {
        _sound("spawn");
    }
    enemies.push_back(e);
    if (kind->is_boss || e->is_healer()) {
        _special_possible = true;
    }
    if (_scan_valid) {
        _scan_new.push_back(e);
    }
    // Emitted last, so listeners find the enemy fully set up and already counted in enemies.
    enemy_spawned.emit(*e);
    enemy_count_changed.emit(static_cast<int>(enemies.size()));
    return e;
}

// Picks at random among points of the route that no tower covers. The result is 0, the start of
// the route, for a bad index or when every candidate is covered.
double Battle::boss_spawn_progress(int path_index) {
    if (path_index < 0 || path_index >= static_cast<int>(curves.size())) {
        return 0.0;
    }
    const PathCurve& curve = curves[static_cast<size_t>(path_index)];
    double length = path_lengths[static_cast<size_t>(path_index)];
    const Json& camp = *ItemDB::campaign();
    int diff = std::clamp(json::get_int32(camp, "difficulty", 2), 1, 5);
    // The far end of the search grows with difficulty, from 0.2 of the path at 1 to 0.5 at 5. A
    // campaign without the value counts as 2 and gives 0.275.
    double hi = 0.2 + (diff - 1) * 0.075;
    std::vector<double> counted;
    for (double o = 0.1 * length; o <= hi * length; o += BOSS_CANDIDATE_STEP) {
        Vec2 p = curve.sample(o);
        bool covered = false;
        for (const auto& [slot, tower] : towers) {
            double reach = tower->attack_range() + BOSS_CLEARANCE;
            if (tower->position.distance_squared_to(p) <= reach * reach) {
                covered = true;
                break;
            }
        }
        if (!covered) {
            counted.push_back(o);
        }
    }
    if (counted.empty()) {
        return 0.0;
    }
    return counted[static_cast<size_t>(Rng::global().randi_range(0, static_cast<int64_t>(counted.size()) - 1))];
}

void Battle::boss_event(Enemy& enemy, const std::string& text, Color color) {
    boss_announced.emit(enemy, text, color);
}

void Battle::boss_cast_done(Enemy& enemy) {
    (void)enemy;
}

void Battle::_wave_cleared() {
    // The state leaves WAVE before the last-wave test, so _end_night is entered from PREP. On that
    // path the toast, sound and signal below are skipped.
    state = State::PREP;
    if (is_last_wave()) {
        _end_night(true);
        return;
    }
    _toast(Loc::tf("Đợt %d đã bị đẩy lùi!", wave_index + 1));
    _sound("wave_clear");
    state_changed.emit();
}
