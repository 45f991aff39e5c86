#pragma once
// The battle's layer of enemies. Living enemies change only in the battle's step, so the frame's update walk does
// not visit them (nor anything below them): with hundreds on the field that walk would cost more than their whole
// movement. Only enemies playing their last animation (death, boss fall, absorb) need a frame update; they sign up
// here and are advanced on real time, also while the game is paused, until they free themselves.

#include <vector>

#include "engine/core/handle.h"
#include "engine/render/visual.h"

class Enemy;

class EnemyLayer : public Visual {
public:
    EnemyLayer();

    // An enemy child that started its last animation; signing up twice counts once.
    void add_dying(Enemy& enemy);

    void update(double delta) override;

private:
    std::vector<Handle<Enemy>> _dying;
};
