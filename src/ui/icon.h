#pragma once
// A small square icon of a kind text (the resource keys, "hope", stat-tile and buff-card kinds), pointer-
// transparent. A painted picture of the kind is drawn at 1.15 × the size when the content has one; otherwise a
// plain drawn stand-in: a coin, a drop or a cog for the resources and a lettered disc for the rest, until the
// icon art replaces this drawing.

#include <memory>
#include <string>

#include "engine/ui/control.h"

class Icon : public Control {
public:
    static std::unique_ptr<Icon> make(std::string kind, double size = 28);

    std::string kind;
    // Side of the square, pixels.
    double side = 28;

    void draw(Canvas& canvas) override;
};
