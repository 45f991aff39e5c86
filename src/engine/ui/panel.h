#pragma once

#include "engine/ui/control.h"

// A plain background: the "panel" style box of theme type "Panel" over the whole rectangle. Children keep their
// anchors. It stops the pointer by default.
class Panel : public Control {
public:
    void draw(Canvas& canvas) override;
    std::string_view theme_type() const override { return "Panel"; }
};
