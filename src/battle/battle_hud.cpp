/*
 * Gives each HUD call an empty body: the arguments are cast to void, nothing is drawn or stored,
 * and the queries give fixed answers that mean there is no gold icon and no popup.
 */
#include "battle/battle_hud.h"

#include <limits>

void BattleHud::setup(Battle& battle) {
    (void)battle;
}
void BattleHud::boss_cast(const std::string& text, Color color) {
    (void)text;
    (void)color;
}
void BattleHud::flash_white(double strength, Color tint) {
    (void)strength;
    (void)tint;
}
void BattleHud::hero_tint(Color color, double seconds, double strength) {
    (void)color;
    (void)seconds;
    (void)strength;
}
void BattleHud::hero_banner(const std::string& hero_id, Color color) {
    (void)hero_id;
    (void)color;
}
Vec2 BattleHud::gold_anchor() const {
    // Not a usable position: check that it is finite before aiming or interpolating towards it.
    double inf = std::numeric_limits<double>::infinity();
    return {inf, inf};
}
void BattleHud::pulse_gold() {}
bool BattleHud::has_popup() const {
    return false;
}
void BattleHud::show_build_menu(int slot) {
    (void)slot;
}
void BattleHud::show_tower_menu(int slot) {
    (void)slot;
}
void BattleHud::show_wall_menu(int wall_index) {
    (void)wall_index;
}
// Neither callback is run, so a caller waiting for accept or decline gets no answer.
void BattleHud::offer_revive(std::function<void()> accept, std::function<void()> decline) {
    (void)accept;
    (void)decline;
}
void BattleHud::show_result(bool won, const Json& report) {
    (void)won;
    (void)report;
}
