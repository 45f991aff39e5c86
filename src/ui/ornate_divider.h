#pragma once
// The thin bronze rule with a jewelled centre under menu-page titles: two lines ending in small outward arrowheads,
// a dot on each side and a diamond in the middle. Pointer-transparent; centred in its cell without expanding, and
// drawn no wider than its own rectangle.

#include <memory>

#include "engine/ui/control.h"

class OrnateDivider : public Control {
public:
    static std::unique_ptr<OrnateDivider> make(double width = 400);

    // Half the width asked for at make.
    double half = 200;

    void draw(Canvas& canvas) override;
};
