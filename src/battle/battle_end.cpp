// Battle: the end of the night (won, lost, revive offered) and what a tap on the battlefield points at.

#include <algorithm>

#include "battle/battle.h"
#include "enemies/enemy.h"
#include "engine/core/input_event.h"
#include "engine/core/tree.h"
#include "projectiles/projectile.h"
#include "services/game_state.h"
#include "services/sfx.h"
#include "services/transition.h"
#include "towers/tower.h"

namespace {

// The night's stars from the core's hit points: 3 untouched, 2 at half or more, else 1.
int night_stars(int core_hp, int core_max_hp) {
    if (core_hp >= core_max_hp) {
        return 3;
    }
    return core_hp * 2 >= core_max_hp ? 2 : 1;
}

} // namespace

void Battle::_end_night(bool won) {
    if (state == State::ENDED) {
        return;
    }
    state = State::ENDED;
    for (Projectile* shot : _pool) {
        shot->deactivate();
    }
    for (Enemy* e : enemies) {
        e->alive = false;
        e->free_later();
    }
    enemies.clear();
    // Nothing comes after the end: the bars count no enemy still to come.
    _spawn_queue.clear();

    GameState* gs = GameState::get();
    if (!won) {
        if (gs && gs->can_revive() && !revive_offered.empty()) {
            // Behind the offer the bars read as after a loss: no wave on its way, no enemy left.
            state_changed.emit();
            revive_offered.emit();
            return;
        }
        finish_loss();
        return;
    }

    Json reward = json::get_object(night_data, "reward");
    night_stats["stars"] = night_stars(core_hp, core_max_hp);
    Json report = Json::object();
    bool campaign_won = false;
    if (gs) {
        gs->on_night_won(night_stats, reward);
        report = gs->pending_report;
        campaign_won = gs->is_campaign_won();
    }
    if (Sfx* sfx = Sfx::get()) {
        sfx->play(campaign_won ? "victory" : "night_win");
        sfx->duck_music(4.0);
    }
    state_changed.emit();
    night_finished.emit(true, report);
}

void Battle::revive() {
    GameState* gs = GameState::get();
    // A revive that cannot reload the run goes on to the loss: the battle never stays ended without a result. The
    // tree is asked first: a battle that left it could not enter the reloaded night, and the loss must not fall on
    // a run that was just reloaded.
    Transition* transition = Transition::get();
    if (gs && tree() && transition && !transition->busy() && gs->revive()) {
        transition->go(GameState::SCENE_BATTLE);
    } else {
        finish_loss();
    }
}

void Battle::finish_loss() {
    GameState* gs = GameState::get();
    Json report = gs ? gs->on_night_lost(night_stats, rng) : Json::object();
    // The towers the loss destroyed no longer have a run entry.
    std::vector<std::pair<int, Tower*>> keep;
    for (auto& [slot, tower] : towers) {
        if (gs && gs->towers.count(slot) == 0) {
            tower_moment.emit(TowerMoment{TowerMoment::Kind::Lost, *tower});
            tower->play_remove();
        } else {
            keep.emplace_back(slot, tower);
        }
    }
    towers = std::move(keep);
    if (Sfx* sfx = Sfx::get()) {
        sfx->play(gs && gs->is_game_over() ? "game_over" : "night_lose");
        sfx->duck_music(6.0);
    }
    state_changed.emit();
    night_finished.emit(false, report);
}

void Battle::unhandled_input(InputEvent& event) {
    if (event.type != InputType::PointerUp || event.button != 1) {
        return;
    }
    handle_tap(to_local(event.position));
}

void Battle::handle_tap(Vec2 point) {
    if (state == State::ENDED) {
        return;
    }
    int slot = map->slot_at(point);
    if (slot >= 0) {
        slot_tapped.emit(slot);
        return;
    }
    int wall = map->wall_at(point);
    GameState* gs = GameState::get();
    if (wall >= 0 && gs && gs->walls_unlocked() && wall_active(wall)) {
        wall_tapped.emit(wall);
    }
}
