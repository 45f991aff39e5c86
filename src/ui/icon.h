#pragma once
// The small square pictogram beside a number or a name: the run resources, hope, the core, walls, towers, the
// city's buildings and its empty plot, night and time markers, and the research effects, named by a kind text.
// A painted picture of the kind wins wherever one is packed (drawn at 1.15 × the box, overhanging it by 7.5 % on
// every side); otherwise one of the drawn pictograms, and for any other kind a plain grey disc. The pictograms are
// drawn on a grid of one 28th of the box's shorter side around its centre, so a box that is not square shows the
// picture at the size of its shorter side. Pointer-transparent.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/control.h"

struct TechData;
class UnitPen;

class Icon : public Control {
public:
    // A new icon of a kind asking for size × size.
    static std::unique_ptr<Icon> make(std::string icon_kind, double size = 28);
    // The picture of a research entry: a tower preview for a tower it unlocks, the entry's own painted picture,
    // else the pictogram of its effect ("tech_" + the effect key). A tower the catalogue lacks gets the plain
    // tower pictogram.
    static std::unique_ptr<Control> for_tech(const TechData& tech, double size = 64);

    // What to show; any text is accepted. A change shows at the next layout.
    std::string kind = "gold";

    // The kinds with a drawn pictogram, in the table's order.
    static const std::array<std::string_view, 24> DRAWN_KINDS;
    // The drawn kinds that move, and then only while no painted picture stands in for them.
    static bool is_animated(std::string_view kind);
    static bool has_pictogram(std::string_view kind);

    void update(double dt) override;
    void draw(Canvas& canvas) override;

    // Seconds since creation.
    double time() const { return _time; }

protected:
    void layout_update() override;

private:
    // The pictogram of a kind (or the grey disc) in grid units about the pen's centre.
    static void _pictogram(const UnitPen& pen, std::string_view kind, double t);

    double _time = 0;
    std::string _drawn_kind;
};
