#pragma once
// The battle's heads-up display. Only what the battle calls stands here for now; the display itself comes with
// the in-run screens. The battle makes no HUD yet, so none of these is reached: every call is skipped when there
// is no HUD.

#include <functional>
#include <string>

#include "engine/core/color.h"
#include "engine/core/json.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

class Battle;

class BattleHud : public Node {
public:
    BattleHud() : Node("BattleHud") {}

    void setup(Battle& battle);
    // A large title just above the bottom bar.
    void boss_cast(const std::string& text, Color color);
    void flash_white(double strength, Color tint = {1, 1, 1, 1});
    void hero_tint(Color color, double seconds = 1.4, double strength = 0.85);
    void hero_banner(const std::string& hero_id, Color color);
    // The gold icon's centre on the screen; infinite when there is no icon.
    Vec2 gold_anchor() const;
    void pulse_gold();
    bool has_popup() const;
    void show_build_menu(int slot);
    void show_tower_menu(int slot);
    void show_wall_menu(int wall_index);
    // A popup that cannot be dismissed; either button closes it before its action runs.
    void offer_revive(std::function<void()> accept, std::function<void()> decline);
    void show_result(bool won, const Json& report);
};
