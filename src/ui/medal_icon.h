#pragma once
// The medal of the profile's first currency: a gold disc with a star hanging from a red and blue ribbon, with a
// slow twinkle. It stands beside every medal balance, price and reward. The painted picture "medal" replaces the
// drawing when the content has it, overhanging the box by 7.5 % on every side. Pointer-transparent.

#include <memory>

#include "engine/ui/control.h"

class MedalIcon : public Control {
public:
    // A new icon asking for size × size.
    static std::unique_ptr<MedalIcon> make(double size = 32);

    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    double _time = 0;
};
