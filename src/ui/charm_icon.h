#pragma once
// The drawn charm (the blood-stone currency): a blood-red drop set in gold, pulsing; pointer-transparent. The
// painted picture "charm" replaces the drawing when the content has it. A plain stand-in until the icon art
// replaces this drawing.

#include <memory>

#include "engine/ui/control.h"

class CharmIcon : public Control {
public:
    static std::unique_ptr<CharmIcon> make(double size = 32);

    // Side of the square, pixels.
    double side = 32;

    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    double _time = 0;
};
