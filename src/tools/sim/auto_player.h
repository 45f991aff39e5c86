#pragma once
// The simulator's reference player. Before each wave it spends what the run can afford: it builds the unlocked
// tower kind of best value for its price on the free slot nearest the open roads, as long as one is affordable,
// then upgrades towers (nearest the roads first) while it can pay. It casts the hero's skill whenever it is
// ready. Between nights it researches what the run can afford, cheapest first, so that more kinds unlock.
// Deterministic: the same state always gets the same purchases.

class Battle;
class GameState;
struct TowerData;

class AutoPlayer {
public:
    // Spends on towers and upgrades; the battle should be between waves.
    static void spend(Battle& battle);
    // The day between two nights: research, cheapest affordable tech first, until nothing more can be paid.
    static void between_nights(GameState& gs);
    // Called every frame: casts the hero's skill when it is ready.
    static void act(Battle& battle);
    // Damage per second with range, splash and chains weighed in, per gold of price; 0 for kinds that never fire.
    static double value_of(const TowerData& kind, double price);
};
