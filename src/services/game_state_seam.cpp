#include "services/game_state_seam.h"

#include "services/game_state.h"

namespace {
// Used only while no run state exists (before start-up, or in a test without Services).
bool g_in_run = false;
} // namespace

bool game_state_seam::in_run() {
    const GameState* state = GameState::get();
    return state ? state->in_run : g_in_run;
}
void game_state_seam::set_in_run(bool on) {
    g_in_run = on;
    if (GameState* state = GameState::get()) {
        state->in_run = on;
    }
}
