#pragma once
// What an enemy needs of the layer that holds it: a layer that walks only its living enemies is told when one of
// them starts its last animation, so that it keeps updating that one until the animation ends.

class Enemy;

class EnemyHost {
public:
    virtual void add_dying(Enemy& enemy, double duration) = 0;

protected:
    ~EnemyHost() = default;
};
