#pragma once
// The drawn medal: a gold disc with a star on a red and blue ribbon, with a slow twinkle; pointer-transparent. The
// painted picture "medal" replaces the drawing when the content has it. A plain stand-in until the icon art
// replaces this drawing.

#include <memory>

#include "engine/ui/control.h"

class MedalIcon : public Control {
public:
    static std::unique_ptr<MedalIcon> make(double size = 32);

    // Side of the square, pixels.
    double side = 32;

    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    double _time = 0;
};
