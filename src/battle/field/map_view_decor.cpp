// The map view's decor: where the items stand (seeded from the map id, never on a road, a slot or the core), which
// of them carry a light, and the lights' flickering glows.

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "art/map_art.h"
#include "battle/map_layout.h"
#include "battle/field/map_view.h"
#include "engine/core/rng.h"
#include "engine/render/canvas.h"

namespace {

constexpr int FIELD_TRIES = 260;
// The field's batch stops once it holds more than this many items.
constexpr size_t FIELD_ITEMS = 120;
constexpr int BAND_TRIES = 900;
// Below this much spare height under the stage there is no band of decor there.
constexpr double BAND_MIN_EXTRA = 8;
// Side of a light's glow, stage units.
constexpr double GLOW_SIDE = 80;

// Draws the rest of an item whose point was found free.
DecorItem finish_item(Rng& rng, Vec2 p, double size) {
    DecorItem item;
    item.pos = p;
    item.size = size;
    item.rot = rng.randf_range(0, TAU);
    item.kind = static_cast<int>(rng.randi_range(0, 9));
    item.seed = rng.randf();
    return item;
}

} // namespace

bool MapView::free_spot(const MapData& map, Vec2 p, double margin) {
    if (map.distance_to_paths(p) < MapData::PATH_WIDTH / 2 + margin)
        return false;
    const double reach = MapData::SLOT_SIZE / 2 + margin;
    for (Vec2 s : map.slots)
        if (std::abs(p.x - s.x) < reach && std::abs(p.y - s.y) < reach)
            return false;
    return !map.core_rect().grow(margin + 30).has_point(p);
}

std::vector<DecorItem> MapView::place_decor(const MapData& map, double extra) {
    std::vector<DecorItem> items;
    const uint32_t h = map_hash(map);
    Rng rng(h);
    for (int t = 0; t < FIELD_TRIES && items.size() <= FIELD_ITEMS; ++t) {
        double x = rng.randf_range(0, MapLayout::VIEW_SIZE.x);
        double y = rng.randf_range(MapLayout::HUD_HEIGHT, MapLayout::BOTTOM_BAR_TOP);
        double size = rng.randf_range(6, 26);
        if (!free_spot(map, {x, y}, 0.6 * size))
            continue;
        items.push_back(finish_item(rng, {x, y}, size));
    }
    if (extra > BAND_MIN_EXTRA && std::isfinite(extra)) {
        Rng band(static_cast<uint64_t>(h) + 7);
        const size_t target = items.size() + static_cast<size_t>(std::min(0.45 * extra, 1e6));
        // From the bar's top edge down into the spare height; on a little spare height the lower bound lies above
        // the upper one, and the band is the same stretch taken the right way up.
        double a = MapLayout::BOTTOM_BAR_TOP - 10, b = MapLayout::BOTTOM_BAR_TOP + extra - 30;
        double lo = std::min(a, b), hi = std::max(a, b);
        for (int t = 0; t < BAND_TRIES && items.size() < target; ++t) {
            double x = band.randf_range(0, MapLayout::VIEW_SIZE.x);
            double y = band.randf_range(lo, hi);
            double size = band.randf_range(13, 26);
            if (!free_spot(map, {x, y}, 0.6 * size))
                continue;
            items.push_back(finish_item(band, {x, y}, size));
        }
    }
    return items;
}

void MapView::_build_decor() {
    _decor = place_decor(_map, _extra);
    _lights.clear();
    // Prop images replace the procedural decor and every light with it.
    if (!MapArt::props(_map.decor).empty())
        return;
    for (const DecorItem& item : _decor)
        if (DecorArt::carries_light(item))
            _lights.push_back(item);
}

void MapView::_draw_glow_decor(Canvas& c) const {
    if (_lights.empty())
        return;
    std::shared_ptr<Texture> glow = Art::glow_texture();
    const bool neon = _map.decor == "neon";
    const double t = _time;
    for (const DecorItem& light : _lights) {
        double f = 0.65 + 0.35 * std::sin(t * (2 + 5 * light.seed) + 20 * light.seed);
        // Each neon light blinks out for a moment every five seconds, at its own phase.
        if (neon && std::fmod(t + 7 * light.seed, 5.0) < 0.12)
            f = 0.15;
        Color col = DecorArt::light_color(_map.decor, light, _map.accent);
        col.a = 0.35 * f;
        c.draw_texture_rect(glow, Rect2(light.pos - Vec2(GLOW_SIDE, GLOW_SIDE) * 0.5, {GLOW_SIDE, GLOW_SIDE}), col);
    }
}
