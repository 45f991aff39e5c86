#pragma once
// What an enemy throws into the battle's effects as it breaks apart: textured debris pieces, plain chunks, a ground
// splat, a shockwave ring and smoke. The battle's effects layer stands behind it; the enemy knows nothing more of
// the battle. Positions are stage units in the enemy layer's frame.

#include <memory>

#include "engine/core/color.h"
#include "engine/core/math.h"

class Texture;

class EnemyFx {
public:
    // One piece of a part image at its drawn size, thrown at vel (units per second) onto the floor at floor_y.
    virtual void debris(Vec2 pos, std::shared_ptr<Texture> image, Vec2 size, Vec2 vel, double floor_y, bool flip,
                        Color tint, double duration) = 0;
    virtual void chunks(Vec2 pos, Color color, int count, double speed) = 0;
    virtual void splat(Vec2 pos, double radius, Color color) = 0;
    virtual void shockwave(Vec2 pos, Color color, double radius, double duration) = 0;
    virtual void smoke(Vec2 pos, Color color, int count, double radius, double duration) = 0;

protected:
    ~EnemyFx() = default;
};
