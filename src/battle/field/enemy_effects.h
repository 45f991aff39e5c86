/*
 * Lets enemy code throw its effects through the EnemyFx interface while the calls go straight on
 * to the battle's FxLayer, which keeps, ages and draws the records.
 */
#pragma once
// The battle's effects layer as the effects an enemy throws when it breaks apart.

#include "battle/field/fx_layer.h"
#include "enemies/enemy_fx.h"

class EnemyEffects : public EnemyFx {
public:
    explicit EnemyEffects(FxLayer& fx) : _fx(fx) {}

    void debris(Vec2 pos, std::shared_ptr<Texture> image, Vec2 size, Vec2 vel, double floor_y, bool flip, Color tint,
                double duration) override {
        _fx.debris(pos, std::move(image), size, vel, floor_y, flip, tint, duration);
    }
    void chunks(Vec2 pos, Color color, int count, double speed) override { _fx.chunks(pos, color, count, speed); }
    void splat(Vec2 pos, double radius, Color color) override { _fx.splat(pos, radius, color); }
    void shockwave(Vec2 pos, Color color, double radius, double duration) override {
        // The interface has no squash, so the ring keeps the layer's default of 1.
        _fx.shockwave(pos, color, radius, duration);
    }
    void smoke(Vec2 pos, Color color, int count, double radius, double duration) override {
        _fx.smoke(pos, color, count, radius, duration);
    }

private:
    // Borrowed, not owned: the layer must outlive this object.
    FxLayer& _fx;
};
