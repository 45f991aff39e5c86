// Battle: choosing a tower's target, firing (chain lightning, instant beams and flames, pooled shots), the
// shots' flight and the hits they land.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "battle/battle.h"
#include "battle/scan_grid.h"
#include "data/enemy_data.h"
#include "data/tower_data.h"
#include "enemies/enemy.h"
#include "engine/core/rng.h"
#include "projectiles/projectile.h"
#include "towers/tower.h"

namespace {} // namespace

Enemy* Battle::find_target(Tower& tower) {
    if (!tower.data) {
        return nullptr;
    }
    double range = tower.attack_range();
    double r2 = range * range;
    double min2 = tower.data->min_range * tower.data->min_range;
    bool hacked = tower.hack_t > 0.0;
    bool strong = std::string_view(tower.target_mode) == "strong";
    Vec2 at = tower.position;
    if (_towers_turn && !_scan_valid) {
        _build_scan();
    }
    bool hits_air = tower.can_hit_flying(true);
    bool hits_ground = tower.can_hit_flying(false);
    bool both_layers = hits_air && hits_ground;
    // One scan for each way of choosing, so that the choice is not asked again for every candidate: 0 the
    // weakest (a hacked tower, whatever its mode), 1 the strongest, 2 the nearest to the core.
    auto scan = [&](auto way) -> Enemy* {
        constexpr int WAY = decltype(way)::value;
        // Candidates are visited cell by cell, so ties go to the enemy earlier in `enemies` by its scan index.
        Enemy* best = nullptr;
        size_t best_i = 0;
        double best_remaining = 0.0;
        auto consider = [&](Enemy* e, size_t i, Vec2 p, bool flying, double remaining) {
            // The ring test first, on the packed positions.
            double d2 = p.distance_squared_to(at);
            if (d2 < min2 || d2 > r2 || (!both_layers && !(flying ? hits_air : hits_ground))) {
                return;
            }
            bool better = true;
            if (best) {
                if constexpr (WAY == 0) {
                    better = e->hp < best->hp || (e->hp == best->hp && i < best_i);
                } else if constexpr (WAY == 1) {
                    better = e->hp > best->hp || (e->hp == best->hp && i < best_i);
                } else {
                    better = remaining < best_remaining || (remaining == best_remaining && i < best_i);
                }
            }
            if (better && e->alive && !e->untargetable) {
                best = e;
                best_i = i;
                best_remaining = remaining;
            }
        };
        if (!_scan_valid) {
            // Outside the towers' turn enemies may have moved since any snapshot: look at them as they are.
            for (size_t i = 0; i < enemies.size(); ++i) {
                Enemy* e = enemies[i];
                consider(e, i, e->position, e->is_flying(), e->remaining());
            }
            return best;
        }
        int cx0 = ScanGrid::col(at.x - range);
        int cx1 = ScanGrid::col(at.x + range);
        int cy0 = ScanGrid::row(at.y - range);
        int cy1 = ScanGrid::row(at.y + range);
        const ScanEntry* flat = _scan_flat.data();
        const uint32_t* order = _scan_order.data();
        const uint32_t* starts = _scan_start.data();
        if (!_scan_binned) {
            // The same entries as the cells below would give: those whose cell lies in the scan's rectangle.
            const uint32_t* cells = _scan_cell.data();
            const uint32_t cols = static_cast<uint32_t>(cx1 - cx0);
            const uint32_t rows = static_cast<uint32_t>(cy1 - cy0);
            const size_t count = cx1 >= cx0 && cy1 >= cy0 ? _scan_count : 0;
            for (size_t k = 0; k < count; ++k) {
                uint32_t cy = cells[k] / ScanGrid::COLS;
                uint32_t cx = cells[k] - cy * ScanGrid::COLS;
                // Unsigned: a cell before the first column or row wraps around to a large number.
                if (cx - static_cast<uint32_t>(cx0) > cols || cy - static_cast<uint32_t>(cy0) > rows) {
                    continue;
                }
                const ScanEntry& s = flat[k];
                consider(s.enemy, s.index, s.pos, s.flying, s.remaining);
            }
        } else if constexpr (WAY == 2) {
            // The result does not depend on the order of the visit. A cell whose nearest enemy is farther from the
            // core than the best found so far holds no better one and is passed over; the rows nearest the core
            // (at the bottom of every stage) go first, so that the best is found early.
            const double* nearest = _scan_cell_min.data();
            for (int cy = cy1; cy >= cy0; --cy) {
                size_t row = static_cast<size_t>(cy * ScanGrid::COLS);
                for (int cx = cx0; cx <= cx1; ++cx) {
                    size_t c = row + static_cast<size_t>(cx);
                    if (best && nearest[c] > best_remaining) {
                        continue;
                    }
                    for (uint32_t k = starts[c]; k < starts[c + 1]; ++k) {
                        const ScanEntry& s = flat[order[k]];
                        consider(s.enemy, s.index, s.pos, s.flying, s.remaining);
                    }
                }
            }
        } else {
            // A row's cells lie one after another in the snapshot, in cell order: each row is one run of entries.
            for (int cy = cy0; cy <= cy1; ++cy) {
                size_t row = static_cast<size_t>(cy * ScanGrid::COLS);
                uint32_t end = starts[row + static_cast<size_t>(cx1) + 1];
                for (uint32_t k = starts[row + static_cast<size_t>(cx0)]; k < end; ++k) {
                    const ScanEntry& s = flat[order[k]];
                    consider(s.enemy, s.index, s.pos, s.flying, s.remaining);
                }
            }
        }
        for (size_t j = 0; j < _scan_new.size(); ++j) {
            Enemy* e = _scan_new[j];
            consider(e, _scan_count + j, e->position, e->is_flying(), e->remaining());
        }
        return best;
    };
    if (hacked) {
        return scan(std::integral_constant<int, 0>{});
    }
    if (strong) {
        return scan(std::integral_constant<int, 1>{});
    }
    return scan(std::integral_constant<int, 2>{});
}

void Battle::_build_scan() {
    size_t n = enemies.size();
    _scan_count = n;
    _scan_new.clear();
    // The entries and cells the walk left hold for `enemies` as long as it is still the list that walked, in that
    // order (no enemy died, leaked or came since, and no boss rule ran); else each enemy is read once, into a packed
    // entry.
    bool walked =
        _walk_scan_ok && n == _walk_order.size() && std::equal(enemies.begin(), enemies.end(), _walk_order.begin());
    _walk_scan_ok = false;
    if (walked) {
        _scan_flat.swap(_walk_scan);
        _scan_cell.swap(_walk_cells);
    } else {
        _scan_flat.resize(n);
        _scan_cell.resize(n);
        for (size_t i = 0; i < n; ++i) {
            if (i + 4 < n) {
                const Enemy* ahead = enemies[i + 4];
                __builtin_prefetch(&ahead->position);
                __builtin_prefetch(&ahead->progress);
            }
            Enemy* e = enemies[i];
            ScanEntry& s = _scan_flat[i];
            s.pos = e->position;
            s.remaining = e->remaining();
            s.enemy = e;
            s.index = static_cast<uint32_t>(i);
            s.flying = e->is_flying();
            _scan_cell[i] = ScanGrid::cell(s.pos);
        }
    }
    _scan_valid = true;
    // A few enemies are cheaper to look at in turn than to bin.
    _scan_binned = n >= BIN_FROM;
    if (!_scan_binned) {
        return;
    }
    _scan_start.assign(static_cast<size_t>(ScanGrid::CELLS) + 1, 0);
    // The binning works on the packed entries alone: a counting sort by cell, each cell in `enemies` order.
    // The counts and the nearest per cell in one pass: each waits on its own cell's last update, and the two chains
    // run side by side.
    uint32_t* start = _scan_start.data() + 1;
    _scan_cell_min.assign(static_cast<size_t>(ScanGrid::CELLS), std::numeric_limits<double>::infinity());
    double* nearest = _scan_cell_min.data();
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = _scan_cell[i];
        start[c] += 1;
        nearest[c] = std::min(nearest[c], _scan_flat[i].remaining);
    }
    for (size_t c = 1; c < _scan_start.size(); ++c) {
        _scan_start[c] += _scan_start[c - 1];
    }
    _scan_order.resize(n);
    // fill holds each cell's next free place.
    _scan_fill.assign(_scan_start.begin(), _scan_start.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        _scan_order[_scan_fill[_scan_cell[i]]++] = static_cast<uint32_t>(i);
    }
}

HitInfo Battle::_hit_info(Tower& tower) const {
    const TowerData& k = *tower.data;
    HitInfo hit;
    hit.damage = tower.damage();
    hit.splash = tower.splash_radius();
    hit.ignore_armor = k.ignores_armor;
    hit.slow = tower.slow_percent();
    hit.slow_time = k.slow_duration;
    hit.id = k.id;
    hit.burn = tower.burn_dps();
    hit.burn_time = k.burn_duration;
    hit.air = k.hits_air;
    hit.ground = k.hits_ground;
    hit.color = tower.fx_color();
    hit.tower = &tower;
    return hit;
}

void Battle::tower_fire(Tower& tower, Enemy& target) {
    if (!tower.data || state == State::ENDED) {
        return;
    }
    const TowerData& k = *tower.data;
    if (k.chain_count > 0) {
        _chain_lightning(tower, target);
        return;
    }
    Vec2 muzzle = tower.muzzle_position();
    shot_fired.emit(ShotMoment{tower, target, muzzle});
    HitInfo hit = _hit_info(tower);

    if (k.projectile_speed <= 0.0) {
        if (k.projectile_style == "beam") {
            _sound("shoot_sniper");
        } else if (k.projectile_style == "flame") {
            _sound("flame");
        }
        _apply_hit(target.position, &target, hit);
        return;
    }

    // The first free shot; with all of them in flight the shot is lost (the cooldown is spent all the same).
    Projectile* shot = nullptr;
    for (size_t i = 0; i < _pool.size(); ++i) {
        if (!_pool_active[i]) {
            shot = _pool[i];
            break;
        }
    }
    if (!shot) {
        return;
    }
    double size = k.splash_radius > 0.0 ? 7.0 : 5.0;
    if (k.projectile_style == "bullet") {
        size = 3.0;
    }
    shot->launch(muzzle, &target, std::move(hit), k.projectile_speed, tower.fx_color(), size, k.projectile_style,
                 art_skin);
    _sound(Tower::shot_fx(k.id).shoot_sound);
}

void Battle::_chain_lightning(Tower& tower, Enemy& first) {
    const TowerData& k = *tower.data;
    double dmg = tower.damage();
    std::vector<Enemy*> hits{&first};
    std::vector<Vec2> points{tower.muzzle_position(), first.position};
    Enemy* current = &first;
    double reach2 = k.chain_range * k.chain_range;
    int jumps = tower.chain_count();
    // Nothing is hit until every jump is chosen, so who may be jumped to is settled once, in `enemies` order; a
    // jump takes one out of the list.
    _chain_cands.clear();
    if (jumps > 0) {
        for (Enemy* e : enemies) {
            if (e != &first && e->alive && !e->untargetable && tower.can_hit(*e)) {
                _chain_cands.push_back({e->position, e});
            }
        }
    }
    for (int j = 0; j < jumps; ++j) {
        size_t next = _chain_cands.size();
        double best = 0.0;
        Vec2 from = current->position;
        for (size_t i = 0; i < _chain_cands.size(); ++i) {
            double d2 = _chain_cands[i].pos.distance_squared_to(from);
            // On equal distance the later enemy wins.
            if (d2 <= reach2 && (next == _chain_cands.size() || d2 <= best)) {
                next = i;
                best = d2;
            }
        }
        if (next == _chain_cands.size()) {
            break;
        }
        current = _chain_cands[next].enemy;
        _chain_cands.erase(_chain_cands.begin() + static_cast<std::ptrdiff_t>(next));
        hits.push_back(current);
        points.push_back(current->position);
    }

    chain_struck.emit(ChainMoment{tower, points});
    _sound("zap");

    // 100 %, then the falloff after each enemy; a chain lays no slow and no burn.
    for (Enemy* e : hits) {
        damage_enemy(e, dmg, k.ignores_armor, true, &tower);
        dmg *= k.chain_falloff;
    }
}

void Battle::_step_projectiles(double dt) {
    const size_t count = _pool.size();
    for (size_t i = 0; i < count; ++i) {
        // Eight flags at a time: most shots are idle.
        if (i % 8 == 0 && i + 8 <= count) {
            uint64_t word;
            std::memcpy(&word, &_pool_active[i], sizeof word);
            if (word == 0) {
                i += 7;
                continue;
            }
        }
        if (!_pool_active[i]) {
            continue;
        }
        Projectile* shot = _pool[i];
        if (shot->step(dt)) {
            // The target is none when it died or left the field on the way.
            Enemy* target = shot->target.get();
            HitInfo hit = shot->hit;
            Vec2 at = shot->position;
            shot->deactivate();
            _apply_hit(at, target, hit);
            if (state == State::ENDED) {
                return;
            }
        }
    }
}

void Battle::_apply_hit(Vec2 point, Enemy* target, const HitInfo& hit) {
    double splash = hit.splash;
    const ShotFxRow& shot_fx = Tower::shot_fx(hit.id);
    if (!shot_fx.hit_sound.empty()) {
        _sound(shot_fx.hit_sound);
    }
    shot_landed.emit(HitMoment{point, target, hit});
    // A tower sold or destroyed while its shot flew is no source any more.
    Tower* source = live_tower(hit.tower);

    if (splash > 0.0) {
        std::vector<Enemy*> in_reach = enemies;
        for (Enemy* e : in_reach) {
            if (!e->alive) {
                continue;
            }
            double reach = splash + e->body_radius();
            if (e->position.distance_squared_to(point) > reach * reach) {
                continue;
            }
            if (e->is_flying() ? !hit.air : !hit.ground) {
                continue;
            }
            e->apply_slow(hit.slow, hit.slow_time);
            e->apply_burn(hit.burn, hit.burn_time);
            damage_enemy(e, hit.damage, hit.ignore_armor, true, source);
        }
        return;
    }
    if (target && target->alive) {
        target->apply_slow(hit.slow, hit.slow_time);
        target->apply_burn(hit.burn, hit.burn_time);
        damage_enemy(target, hit.damage, hit.ignore_armor, true, source);
    }
}
