#pragma once
// The menu pages' full-screen night: a sky fading to the horizon, a moon with its glow, and the ruined city's
// skyline standing at skyline_y of the height; pointer-transparent. It applies the equipped menu theme when it
// enters the screen ("bluemoon", "snow" and "bloom" change the sky, the moon and the motes). A plain stand-in until
// the menu scenery replaces this drawing; lightning and embers come with it.

#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/ui/control.h"

class Backdrop : public Control {
public:
    Backdrop();

    // Fraction of the height at which the skyline's foot stands.
    double skyline_y = 0.62;

    // The colours of a menu theme value; any other value changes nothing.
    void apply_theme(std::string_view value);

    void on_enter() override;
    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    Color _sky_top{0.03, 0.02, 0.06};
    Color _sky_low{0.2, 0.05, 0.08};
    Color _moon{0.95, 0.4, 0.35};
    Color _motes{1.0, 0.5, 0.25};
    double _time = 0;
};
