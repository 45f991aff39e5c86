#pragma once
// What the profile asks of the run state: whether a run is in progress (set by the city and the battle, cleared by
// the main menu). Reads and writes GameState::in_run once the run state exists, a flag of its own before that.

namespace game_state_seam {

bool in_run();
void set_in_run(bool on);

} // namespace game_state_seam
