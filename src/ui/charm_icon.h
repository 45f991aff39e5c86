#pragma once
// The charm of the profile's second currency: a blood-red gem drop in a gold setting, hanging from a loop, with a
// fire inside that pulses with its glow. It stands beside every charm balance, price and reward. The painted
// picture "charm" replaces the drawing when the content has it, overhanging the box by 7.5 % on every side.
// Pointer-transparent.

#include <memory>
#include <vector>

#include "engine/ui/control.h"

class CharmIcon : public Control {
public:
    // A new icon asking for size × size.
    static std::unique_ptr<CharmIcon> make(double size = 32);

    // The drop shape of size r about c (pixels or any unit), pointing up: the tip at c + (0, −1.25 r), then 13
    // points on an arc of radius 0.85 r about c + (0, 0.25 r) through the bottom.
    static std::vector<Vec2> _drop(Vec2 c, double r);

    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    double _time = 0;
};
