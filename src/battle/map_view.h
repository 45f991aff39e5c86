#pragma once
// The battlefield map under everything else of a battle (paths, slots, walls, the core). Only what the battle
// and its HUD call stands here for now; the drawing comes with the battlefield rendering.

#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/visual.h"

class Battle;
struct MapData;

// The range circle the overlay shows around a tower or an empty slot.
struct RangePreview {
    Vec2 pos;
    double radius = 0;
    bool operator==(const RangePreview&) const = default;
};

class MapView : public Visual {
public:
    MapView() : Visual("MapView") {}

    // The equipped wall look ("spike", "ice" or ""), set by the battle at set-up.
    std::string wall_style;

    // Builds the view of the battle's map.
    void setup(Battle& battle, const MapData& map);
    // The build animation of a wall that was just raised.
    void play_wall_build(int wall_index);
    // The range circle to show, none to hide it.
    void set_preview(std::optional<RangePreview> preview) { _preview = preview; }
    const std::optional<RangePreview>& preview() const { return _preview; }
    // The slot a menu is open for (−1: none).
    void set_highlight_slot(int slot) { _highlight_slot = slot; }
    int highlight_slot() const { return _highlight_slot; }

private:
    std::optional<RangePreview> _preview;
    int _highlight_slot = -1;
};
