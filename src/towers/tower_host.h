#pragma once
// What a tower needs of the battle it stands in: an enemy to aim at and a way to fire at it. The battle implements
// it, so that towers know nothing else of the battle.

class Enemy;
class Tower;

class TowerHost {
public:
    // The enemy the tower should hold now by its target mode, or null.
    virtual Enemy* find_target(Tower& tower) = 0;
    // Fires one shot (or beam, or chain) of the tower at the target.
    virtual void tower_fire(Tower& tower, Enemy& target) = 0;

protected:
    ~TowerHost() = default;
};
