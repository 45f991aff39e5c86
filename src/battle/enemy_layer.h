#pragma once
// The battle's layer of enemies. Living enemies change only in the battle's step, so the frame's update walk does
// not visit them (nor anything below them): with hundreds on the field that walk would cost more than their whole
// movement. Only enemies playing their last animation (death, boss fall, absorb) need a frame update; they sign up
// here and are advanced on real time, also while the game is paused, until they free themselves. An enemy that
// nothing draws has no pose to advance: the layer only waits out its animation and then ends it.

#include <vector>

#include "enemies/enemy_host.h"
#include "engine/core/handle.h"
#include "engine/render/visual.h"

class Enemy;

class EnemyLayer : public Visual, public EnemyHost {
public:
    EnemyLayer();

    // An enemy child that started its last animation of `duration` seconds; signing up twice counts once.
    void add_dying(Enemy& enemy, double duration) override;

    void update(double delta) override;

private:
    struct Dying {
        Handle<Enemy> enemy;
        // For a headless enemy, the layer's clock at which its animation ends; otherwise negative (updated every
        // frame).
        double until = -1.0;
    };
    std::vector<Dying> _dying;
    // Real seconds of this layer's updates.
    double _clock = 0.0;
};
