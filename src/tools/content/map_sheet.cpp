/*
 * Paints a map into an image from back to front inside one draw callback, with each helper adding
 * a layer in stage units. Fonts and the two soft textures are made once before drawing and shared
 * by reference. Roads, walls and entries each take their geometry from build_curves(), which gives
 * the position and the direction at a distance along a road. The order of the helper calls decides
 * what covers what.
 */
#include "tools/content/map_sheet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "battle/map_layout.h"
#include "data/map_data.h"
#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/render/canvas.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/font.h"
#include "engine/render/gradient.h"
#include "engine/render/noise.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"

namespace {

const Color BAR_SHADE{0, 0, 0, 0.5};
const Color TEXT{0.95, 0.93, 0.88, 1};
const Color TEXT_DIM{0.75, 0.72, 0.68, 1};
const Color WALL_STONE{0.66, 0.62, 0.55, 1};
const Color WALL_SHADOW{0.12, 0.1, 0.09, 1};
const Color FAULT{1.0, 0.2, 0.2, 1};
// Ground picture resolution: half the stage, stretched; the noise is soft enough not to show it.
constexpr int GROUND_W = 360;
constexpr int GROUND_H = 640;
// Spacing of the direction chevrons along a road, stage units.
constexpr double CHEVRON_STEP = 110.0;
// Direction marks stay this far from a corner of their road.
constexpr double CORNER_CLEAR = 16.0;
// Half the length of a wall across the road.
constexpr double WALL_HALF = 34.0;

struct Fonts {
    std::shared_ptr<Font> bold;
    std::shared_ptr<Font> body;
};

// Adds a plain "s" for every count but one: "1 slot", "0 slots", "4 slots". The noun must form its
// plural that way.
std::string counted(size_t n, std::string_view noun) {
    return fmt(n == 1 ? "%d %s" : "%d %ss", n, noun);
}

std::shared_ptr<Texture> ground_texture(const MapData& map) {
    // The seed comes from the map's id, which ties the ground pattern to the map rather than to
    // the order or number of renders.
    Noise noise(static_cast<uint32_t>(string_hash(map.id)));
    noise.frequency = 0.012;
    noise.octaves = 5;
    // The middle stop's colour is mixed by the same 0.55 as its position, so it lies on the
    // straight blend between the two ends. Changing only one of the two numbers would bend the
    // ramp.
    Gradient ramp(
        {{0.0, map.ground_dark}, {0.55, map.ground_dark.lerp(map.ground_light, 0.55)}, {1.0, map.ground_light}});
    return Texture::from_image(noise.image(GROUND_W, GROUND_H, ramp));
}

std::shared_ptr<Texture> vignette_texture() {
    // Nearly clear up to 0.6 of the radius, then darkening to 0.45 at the last stop. The 180 × 320
    // picture is stretched over the whole stage.
    Gradient shade({{0.0, Color{0, 0, 0, 0}}, {0.6, Color{0, 0, 0, 0.08}}, {1.0, Color{0, 0, 0, 0.45}}});
    return Texture::from_image(shade.radial_image(GROUND_W / 2, GROUND_H / 2));
}

void draw_roads(Canvas& c, const MapData& map) {
    LineStyle style;
    style.joint = LineJoint::Round;
    style.begin_cap = LineCap::Round;
    style.end_cap = LineCap::Round;
    // Every border first, so that where roads merge they read as one road.
    for (const auto& path : map.paths) {
        c.draw_polyline(path, map.path_edge, MapData::PATH_WIDTH, true, style);
    }
    // The fill is 10 units narrower than the border, which leaves 5 units of edge showing on
    // either side of a road.
    for (const auto& path : map.paths) {
        c.draw_polyline(path, map.path_color, MapData::PATH_WIDTH - 10.0, true, style);
    }
    const Color chevron = map.accent.with_alpha(0.45);
    for (const PathCurve& curve : map.build_curves()) {
        // The first mark sits at 66 units, the next at 176, and none within 40 of the end. A road
        // 200 long gets just the one at 66, and a road of 106 or less gets none. Both margins
        // exceed CORNER_CLEAR, so the samples before and after a mark stay on the curve.
        for (double at = CHEVRON_STEP * 0.6; at < curve.length() - 40.0; at += CHEVRON_STEP) {
            Vec2 p = curve.sample(at);
            Vec2 d = curve.direction_at(at);
            // A mark on a corner would point along one leg while sitting on the other.
            if (curve.direction_at(at - CORNER_CLEAR).dot(curve.direction_at(at + CORNER_CLEAR)) < 0.99) {
                // Between unit directions a dot product of 0.99 is a turn of about 8 degrees:
                // gentle bends keep their mark, a right angle loses it. The skipped mark leaves a
                // gap and does not shift the later ones.
                continue;
            }
            // The normal is the direction turned a quarter. With d = (1, 0) and n = (0, 1) the
            // points are (-7, 9), (5, 0) and (-7, -9) around p, an arrowhead pointing along the
            // travel.
            Vec2 n(-d.y, d.x);
            c.draw_polyline({p - d * 7.0 + n * 9.0, p + d * 5.0, p - d * 7.0 - n * 9.0}, chevron, 4.0, true);
        }
    }
}

void draw_slots(Canvas& c, const MapData& map, const Fonts& fonts) {
    const double s = MapData::SLOT_SIZE;
    for (size_t i = 0; i < map.slots.size(); ++i) {
        Rect2 square(map.slots[i] - Vec2(s, s) / 2.0, Vec2(s, s));
        c.draw_rect(square, Color{0, 0, 0, 0.35}, true);
        c.draw_rect(square.grow(-5), map.ground_light.lerp(map.accent, 0.15).with_alpha(0.5), true);
        // Drawn in by 1, half the line's width, so that the outline's outer edge falls on the
        // slot's border. The core's outline does the same with 1.5 for a width of 3.
        c.draw_rect(square.grow(-1), map.accent.lerp(Color{1, 1, 1, 1}, 0.35).with_alpha(0.85), false, 2.0, true);
        // The label is the slot's zero-based index in map.slots, the same number the battle shot's
        // build entries are checked against.
        c.draw_string(fonts.body.get(), square.position + Vec2(0, s / 2 + 7), fmt("%d", i), 20, TEXT, HAlign::Center,
                      s);
    }
}

void draw_walls(Canvas& c, const MapData& map) {
    std::vector<PathCurve> curves = map.build_curves();
    for (Vec2 w : map.wall_points) {
        // Looks for the road closest to the wall point; on a tie the earlier curve is kept. A map
        // without curves leaves this null, and the point is then crossed out like one too far from
        // every road.
        const PathCurve* nearest = nullptr;
        double best = std::numeric_limits<double>::infinity();
        for (const PathCurve& curve : curves) {
            double d = curve.distance_to(w);
            if (d < best) {
                best = d;
                nearest = &curve;
            }
        }
        if (!nearest || best > MapData::WALL_ON_PATH_DISTANCE) {
            c.draw_line(w - Vec2(16, 16), w + Vec2(16, 16), FAULT, 6.0, true);
            c.draw_line(w - Vec2(16, -16), w + Vec2(16, -16), FAULT, 6.0, true);
            continue;
        }
        // The road's direction is taken at its point nearest the wall, so the wall lies across the
        // road even after a bend. For a road running straight down the wall spans 34 units to the
        // left and right of w.
        Vec2 d = nearest->direction_at(nearest->closest_offset(w));
        Vec2 n(-d.y, d.x);
        // Longer by 2 at each end and 6 thicker than the stone drawn over it, so a dark rim
        // remains all round.
        c.draw_line(w - n * (WALL_HALF + 2), w + n * (WALL_HALF + 2), WALL_SHADOW, 18.0, true);
        c.draw_line(w - n * WALL_HALF, w + n * WALL_HALF, WALL_STONE, 12.0, true);
        // Joints between the stones.
        for (double k : {-0.5, 0.0, 0.5}) {
            // Offsets of -17, 0 and 17 cut the 68 unit wall into four stones of 17 each.
            Vec2 j = w + n * (WALL_HALF * k);
            c.draw_line(j - d * 6.0, j + d * 6.0, WALL_SHADOW, 2.0, true);
        }
    }
}

void draw_core(Canvas& c, const MapData& map, const Fonts& fonts) {
    Rect2 r = map.core_rect();
    c.draw_rect(r.grow(6), map.accent.with_alpha(0.18), true);
    c.draw_rect(r, map.path_edge.lerp(map.accent, 0.35), true);
    c.draw_rect(r.grow(-1.5), map.accent, false, 3.0, true);
    c.draw_circle(map.core_pos, 20.0, map.accent.lerp(Color{1, 1, 1, 1}, 0.4), true, 1, true);
    c.draw_string(fonts.bold.get(), r.position + Vec2(0, r.size.y + 22), "CORE", 18, TEXT, HAlign::Center, r.size.x);
}

void draw_entries(Canvas& c, const MapData& map, const Fonts& fonts) {
    std::vector<PathCurve> curves = map.build_curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        // A road without length has no direction to place a label by. It is skipped but keeps its
        // index, so the numbers of the other entries do not move up.
        if (curves[i].length() <= 0.0) {
            continue;
        }
        Vec2 p = curves[i].sample(0.0);
        Vec2 d = curves[i].direction_at(0.0);
        c.draw_circle(p, 40.0, map.accent.with_alpha(0.25), true, 1, true);
        c.draw_circle(p, 30.0, map.accent, false, 4.0, true);
        // The number sits on the road just inside the stage, where nothing else is drawn.
        Vec2 label = p + d * 24.0;
        c.draw_circle(label, 15.0, Color{0, 0, 0, 0.7}, true, 1, true);
        // The 32 wide text box starts 16 left of the label point, which centres the number on its
        // disc.
        c.draw_string(fonts.bold.get(), label + Vec2(-16, 7), fmt("%d", i), 20, map.accent.lerp(Color{1, 1, 1, 1}, 0.3),
                      HAlign::Center, 32);
    }
}

void draw_bars(Canvas& c, const MapData& map, const Fonts& fonts) {
    const double w = MapLayout::VIEW_SIZE.x;
    c.draw_rect(Rect2(0, 0, w, MapLayout::HUD_HEIGHT), BAR_SHADE, true);
    // The height is whatever the view has left below the bar's top.
    c.draw_rect(Rect2(0, MapLayout::BOTTOM_BAR_TOP, w, MapLayout::VIEW_SIZE.y - MapLayout::BOTTOM_BAR_TOP), BAR_SHADE,
                true);
    c.draw_line(Vec2(0, MapLayout::HUD_HEIGHT), Vec2(w, MapLayout::HUD_HEIGHT), map.accent.with_alpha(0.6), 2.0);
    c.draw_line(Vec2(0, MapLayout::BOTTOM_BAR_TOP), Vec2(w, MapLayout::BOTTOM_BAR_TOP), map.accent.with_alpha(0.6),
                2.0);
    std::string name = map.source_display_name ? *map.source_display_name : map.display_name;
    // The outline goes first so that the fill covers its inner half. Both calls must keep the same
    // position, size and width, or the name and its outline drift apart.
    c.draw_string_outline(fonts.bold.get(), Vec2(0, 52), name, 34, 3, Color{0, 0, 0, 0.8}, HAlign::Center, w);
    c.draw_string(fonts.bold.get(), Vec2(0, 52), name, 34, map.accent.lerp(Color{1, 1, 1, 1}, 0.45), HAlign::Center, w);
    c.draw_string(fonts.body.get(), Vec2(0, 86), fmt("%s · %s · %s", map.id, map.decor, map.ambient), 18, TEXT_DIM,
                  HAlign::Center, w);
    c.draw_string(fonts.body.get(), Vec2(0, MapLayout::BOTTOM_BAR_TOP + 66),
                  fmt("%s · %s · %s", counted(map.paths.size(), "path"), counted(map.slots.size(), "slot"),
                      counted(map.wall_points.size(), "wall point")),
                  22, TEXT_DIM, HAlign::Center, w);
}

} // namespace

Image MapSheet::render(const MapData& map) {
    Fonts fonts{Font::load_content("assets/fonts/bold.otf"), Font::load_content("assets/fonts/body.otf")};
    std::shared_ptr<Texture> ground = ground_texture(map);
    std::shared_ptr<Texture> vignette = vignette_texture();
    const Rect2 stage(Vec2(), MapLayout::VIEW_SIZE);

    Visual root;
    // The callback holds everything by reference. That works because the image is rendered before
    // this function returns; the textures, the fonts and the map must outlive that call.
    root.on_draw = [&](Canvas& c) {
        c.draw_texture_rect(ground, stage);
        c.draw_rect(stage, map.fog_color, true);
        draw_roads(c, map);
        draw_slots(c, map, fonts);
        draw_walls(c, map);
        draw_core(c, map, fonts);
        draw_entries(c, map, fonts);
        // Over the map but under the bars, so that the corners darken while the bar texts keep
        // their brightness.
        c.draw_texture_rect(vignette, stage);
        draw_bars(c, map, fonts);
    };
    CanvasRenderer renderer;
    return renderer.render_to_image(&root, static_cast<int>(stage.size.x), static_cast<int>(stage.size.y),
                                    Transform2D(), false, map.ground_dark);
}
