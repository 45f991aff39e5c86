#pragma once
// The simulator's full reference player: it plays a run the way a careful player would, with everything the game
// offers, so that the balance check can tell whether a night can be won at all.
//
// In the city it takes the buff card it values most, builds and upgrades city buildings by a fixed plan (income
// early, damage later, never more than the gold the next night can spare), and researches by a fixed order that
// opens the walls and the strong tower kinds first. In the battle it builds and upgrades before and during waves
// whenever it can pay for the step worth most per gold (damage per second times the length of tonight's roads
// within reach of the slot), raises walls where routes meet and repairs them (none while a boss is on the field
// that a wall feeds), chooses each tower's targeting by its kind, and casts the hero's skill when the wave on the
// field is at its densest. It only uses the battle's public commands. Deterministic: the same state always gets
// the same choices.
//
// Between runs it spends the profile's medals: the cheapest next step of the sanctum upgrades and the chosen
// hero's levels, again and again, as a player spreads the medals of the first victories.

#include <map>
#include <vector>

class Battle;
class GameState;
class Profile;
struct TowerData;

class FullPlayer {
public:
    // After a run: claims the achievements reached and spends the medals on permanent upgrades.
    static void spend_medals(Profile& profile);
    // The day before a night: buff card, city buildings, research.
    void day(GameState& gs);
    // A new night's battle, set up and not yet started: chooses its walls.
    void begin(Battle& battle);
    // Called every frame of the night, before the frame runs; `dt` is the battle time the frame will take.
    void step(Battle& battle, double dt);

    // The research order the player follows; a tech is skipped once done.
    static const std::vector<const char*> RESEARCH_ORDER;
    // The buff cards in the order the player prefers them.
    static const std::vector<const char*> CARD_ORDER;

private:
    void _spend(Battle& battle);
    void _walls(Battle& battle);
    void _hero(Battle& battle);
    void _targets(Battle& battle);
    // Tonight's road length within `range` of a slot, summed over the open routes.
    double _coverage(const Battle& battle, int slot, double range);

    // The night's walls in the order they are raised.
    std::vector<int> _wall_order;
    // Slot → road length within reach, per range bucket.
    std::map<std::pair<int, int>, double> _cover;
    // Per enemy group of the night: its hit points (count × max_hp) and its armour.
    std::vector<std::pair<double, double>> _armour;
    // Battle time until the next purchase round during a wave.
    double _spend_wait = 0.0;
    int _wave = -1;
    int _wave_total = 0;
    int _peak = 0;
};
