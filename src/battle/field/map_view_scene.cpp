/*
 * Paints the still part of the map from a StaticScene: ground with rubble and decor, road bands,
 * roads, slots, portals, sealed marks and lights. Ground, road, slots and props each use an image
 * if the scene has one, and otherwise a generated or drawn look. No clock is read, and every
 * variation comes from the map's hash or a seed stored in an item, so the same scene gives the
 * same layout each time. The generated pictures are described once by the look functions, which
 * serve both the early request in make_pictures_ahead and the drawing itself.
 */
#include "battle/field/map_view_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/art.h"
#include "art/map_art.h"
#include "engine/core/rng.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace {

const Color BLACK{0, 0, 0, 1};
const Color WHITE{1, 1, 1, 1};
const Color PLANK_DARK{0.25, 0.18, 0.12, 1};
const Color PLANK_LIGHT{0.5, 0.38, 0.26, 1};
// Flat sides up, down, left and right.
constexpr double OCTAGON_TURN = PI / 8;
// The painted ground's scale and the reach of its tiles past the screen's right and bottom edges.
constexpr double GROUND_ART_SCALE = 0.7;
constexpr double GROUND_ART_OVERHANG = 2.8;
constexpr int PETALS = 420;
// Slot image and its shadow, stage units.
constexpr double SLOT_IMAGE = 86;
constexpr Vec2 SLOT_SHADOW{88, 60};
// Prop images: a chosen item stands at least this far from every other, and is at least this big.
constexpr double PROP_SPACING = 58;
constexpr double PROP_MIN_SIZE = 11;

// A generated picture of the static layer, as Art makes it.
struct NoiseLook {
    std::string key;
    Color dark, light;
    double frequency;
    int width, height;
    uint32_t seed;
    bool seamless = false, cellular = false;

    std::shared_ptr<Texture> texture() const {
        return Art::noise_texture(key, dark, light, frequency, width, height, seed, seamless, cellular);
    }
    // Must pass the same arguments as texture(), or the picture requested early is not the one
    // drawn later.
    void ahead() const {
        Art::noise_texture_ahead(key, dark, light, frequency, width, height, seed, seamless, cellular);
    }
};

// The ground of a map without painted ground, and its grit; the same ground as the map preview's.
NoiseLook ground_look(const MapData& m, uint32_t hash) {
    // The hash gives each map its own pattern, with a seed from 0 to 999. The picture is stretched
    // over the screen once, so it need not be seamless.
    return {"ground_" + m.id, m.ground_dark, m.ground_light, 0.012, 360, 640, hash % 1000};
}

// Both colours are translucent, because the grit is laid over the ground and must let it show
// through.
NoiseLook grit_look(const MapData& m) {
    return {"grit_" + m.id, BLACK.with_alpha(0.45), WHITE.with_alpha(0.06), 0.09, 180, 320, 99, false, true};
}

// The road's stones (a circuit's plates) of a map without a painted road.
NoiseLook road_look(const MapData& m) {
    // Both road looks are seamless, as draw_paths uses them as a line's texture. Their key
    // prefixes differ, so plates and stones are never taken for each other.
    if (m.decor == "circuit")
        return {
            "plates_" + m.id, m.path_color.darkened(0.2), m.path_color.lightened(0.12), 0.02, 128, 128, 5, true, true};
    return {"stones_" + m.id, m.path_color.darkened(0.45), m.path_color.lightened(0.25), 0.06, 128, 128, 3, true, true};
}

LineStyle rounded() {
    return LineStyle(LineJoint::Round, LineCap::Round, LineCap::Round);
}

void octagon(Canvas& c, Vec2 center, double radius, const Color& color) {
    c.draw_polygon(Art::polygon(center, radius, 8, OCTAGON_TURN), color, true);
}

// A disc of radius r flattened to f of its height along its own turned axis.
std::vector<Vec2> turned_ellipse(Vec2 center, double r, double f, double turn, int points) {
    std::vector<Vec2> pts;
    pts.reserve(static_cast<size_t>(points));
    for (int i = 0; i < points; ++i) {
        double a = TAU * i / points;
        // Flattened first and turned afterwards; the other way round every petal would be squashed
        // vertically, whatever its turn.
        pts.push_back(center + Vec2(std::cos(a) * r, std::sin(a) * r * f).rotated(turn));
    }
    return pts;
}

// The result lies from 0 up to but not including 1, for negative input too: -0.3 gives 0.7.
double fract(double v) {
    return v - std::floor(v);
}

void draw_petal_carpet(Canvas& c, const MapView::StaticScene& s) {
    // The petals depend on the order of the draws from this generator. Adding, removing or moving
    // one draw changes the petals that follow.
    Rng rng(static_cast<uint64_t>(s.hash) + 7);
    const Rect2& r = s.screen;
    for (int i = 0; i < PETALS; ++i) {
        double x = rng.randf_range(r.position.x, r.end().x);
        double y = rng.randf_range(r.position.y, r.end().y);
        Color col = DecorArt::SAKURA_PINK.lerp(DecorArt::SAKURA_DEEP, rng.randf());
        col.a = rng.randf_range(0.25, 0.6);
        double turn = rng.randf_range(0, TAU);
        double radius = rng.randf_range(2, 3.6);
        c.draw_polygon(turned_ellipse({x, y}, radius, 0.55, turn, 10), col, true);
    }
}

void draw_rubble(Canvas& c, const MapView::StaticScene& s) {
    Color base = s.map.ground_light.lerp(s.map.path_color, 0.5);
    for (const RubblePile& pile : s.rubble) {
        for (int j = 0; j < 3; ++j) {
            // Angle, distance, size and turn are worked out from the pile's one seed, without a
            // generator. Steps of 2.3 radians spread the three stones around the point.
            double angle = pile.seed * TAU * 3 + j * 2.3;
            // Lies between 4.2 and 14. With seed 0.5 and j = 1 the fraction of 2.96 is 0.96, so
            // the distance is 14 * 0.972, about 13.6.
            double dist = 14 * (0.3 + 0.7 * fract(pile.seed * 5.3 + 0.31 * j));
            Vec2 p = pile.pos + Vec2::from_angle(angle) * dist;
            double radius = 9 + 5 * fract(pile.seed * 3.1 + 0.43 * j);
            double turn = pile.seed * TAU + j * 1.3;
            // Each shadow is drawn just before its own stone, so it also falls on the pile's
            // earlier stones.
            c.draw_polygon(Art::polygon(p + Vec2(2, 4), 10, 5, turn, 0.75), BLACK.with_alpha(0.45), true);
            c.draw_polygon(Art::polygon(p, radius, 5, turn, 0.75), base.darkened(0.1 + 0.15 * j), true);
        }
    }
}

} // namespace

// The image checks skip noise pictures that a painted ground or road makes needless.
void MapView::make_pictures_ahead(const MapData& map) {
    MapArt::fog_ahead();
    if (!MapArt::image(map.decor, "ground")) {
        ground_look(map, map_hash(map)).ahead();
        grit_look(map).ahead();
    }
    if (!MapArt::image(map.decor, "road"))
        road_look(map).ahead();
}

void MapView::StaticScene::draw_ground(Canvas& c, const StaticScene& s) {
    const Rect2& r = s.screen;
    if (s.ground_art) {
        // Shifts the tiles by up to 511 image pixels each way, so maps sharing an image start at
        // different places. A hash of 1000 gives (488, 1), which moves the origin 341.6 left and
        // 0.7 up on the stage.
        Vec2 shift(static_cast<double>(s.hash % 512), static_cast<double>((s.hash / 512) % 512));
        Vec2 origin = r.position - shift * GROUND_ART_SCALE;
        Vec2 end = r.end() + Vec2(GROUND_ART_OVERHANG, GROUND_ART_OVERHANG);
        c.set_transform(origin, 0, {GROUND_ART_SCALE, GROUND_ART_SCALE});
        // The rectangle is given in scaled units, hence the division: after scaling it ends
        // exactly at the point computed above.
        c.draw_texture_rect(s.ground_art, Rect2(Vec2(), (end - origin) / GROUND_ART_SCALE), WHITE,
                            TextureRectStyle(true));
        // The rubble and decor below are placed in stage units, so the ground's transform must be
        // gone by then.
        c.reset_transform();
    } else {
        c.draw_texture_rect(ground_look(s.map, s.hash).texture(), r);
        c.draw_texture_rect(grit_look(s.map).texture(), r);
        if (s.map.decor == "sakura")
            draw_petal_carpet(c, s);
    }
    draw_rubble(c, s);
    // Prop images take the place of the whole procedural decor, never adding to it.
    if (!s.props.empty()) {
        draw_props(c, s);
        return;
    }
    DecorColors colors = DecorColors::of(s.map.ground_dark, s.map.ground_light, s.map.accent);
    for (const DecorItem& item : s.decor)
        DecorArt::draw_item(c, s.map.decor, item, colors);
}

void MapView::StaticScene::draw_bands(Canvas& c, const StaticScene& s) {
    // Six units wider than the road, so the dark band shows 3 on either side of it.
    for (const std::vector<Vec2>& band : s.bands)
        c.draw_polyline(band, BLACK.with_alpha(0.55), MapData::PATH_WIDTH + 6, true, rounded());
}

void MapView::StaticScene::draw_paths(Canvas& c, const StaticScene& s) {
    const MapData& m = s.map;
    const bool circuit = m.decor == "circuit";
    LineStyle road = rounded();
    // White leaves a painted road in its own colours; only the generated look is tinted.
    Color road_color = WHITE;
    if (s.road_art) {
        road.texture = s.road_art;
    } else {
        road_color = m.path_color.lightened(0.55);
        road.texture = road_look(m).texture();
    }
    // Each kind of line for every route before the next kind, so that where routes meet or part their roads run
    // into one another instead of being cut by the next route's dark edge.
    for (int r : s.routes)
        c.draw_polyline(m.path_points(r), m.path_edge, MapData::PATH_WIDTH + 20, true, rounded());
    // Lies between the edge and the road: 8 wider than the road, it leaves a glowing rim of 4 on
    // each side, inside the 10 of the edge.
    if (circuit)
        for (int r : s.routes)
            c.draw_polyline(m.path_points(r), m.accent.with_alpha(0.55), MapData::PATH_WIDTH + 8, true, rounded());
    for (int r : s.routes)
        c.draw_polyline(m.path_points(r), road_color, MapData::PATH_WIDTH, true, road);
    for (int r : s.routes)
        c.draw_polyline(m.path_points(r), m.path_color.lightened(0.6).with_alpha(0.12), 4, true, rounded());
}

void MapView::StaticScene::draw_top(Canvas& c, const StaticScene& s) {
    const MapData& m = s.map;
    if (s.slot_art) {
        // Moves the image so that the slot's face, not the image's middle, lies on the slot point.
        // A face at 0.4 of the height lowers it by 0.1 * 86 = 8.6.
        double drop = (0.5 - MapView::slot_face(m.decor)) * SLOT_IMAGE;
        std::shared_ptr<Texture> shadow = Art::shadow_texture();
        for (Vec2 slot : m.slots) {
            Vec2 sc = slot + Vec2(0, 8 + drop);
            c.draw_texture_rect(shadow, Rect2(sc - SLOT_SHADOW * 0.5, SLOT_SHADOW), WHITE.with_alpha(0.6));
            Vec2 ic = slot + Vec2(0, drop);
            c.draw_texture_rect(s.slot_art, Rect2(ic - Vec2(SLOT_IMAGE, SLOT_IMAGE) * 0.5, {SLOT_IMAGE, SLOT_IMAGE}));
        }
    } else {
        for (Vec2 slot : m.slots) {
            octagon(c, slot + Vec2(0, 5), 34, BLACK.with_alpha(0.45));
            octagon(c, slot, 34, m.ground_light.darkened(0.25));
            octagon(c, slot, 26, m.ground_light.darkened(0.05));
            c.draw_polyline(Art::polygon(slot, 34, 8, OCTAGON_TURN), m.ground_light.lightened(0.2), 2, true,
                            LineStyle(LineJoint::Sharp, LineCap::None, LineCap::None, true));
        }
    }
    // The swirls of _draw_dynamic reach a radius of 32, so they fit within this dark disc.
    for (Vec2 p : s.portals)
        c.draw_circle(p, 34, BLACK.with_alpha(0.55), true, 1, true);
    for (Vec2 m2 : s.sealed) {
        c.draw_circle(m2 + Vec2(0, 6), 36, BLACK.with_alpha(0.5), true, 1, true);
        for (int k = 0; k < 3; ++k) {
            // The planks start at -16, -1 and 14 from the mark's centre, and each drops 5 towards
            // the right.
            Vec2 a(m2.x - 36, m2.y - 16 + 15 * k);
            Vec2 b(m2.x + 36, a.y + 5);
            c.draw_line(a, b, PLANK_DARK, 9, true);
            // Thinner and 2 higher than the dark line, so the tops are about flush and the dark
            // shows as the plank's lower edge.
            c.draw_line(a - Vec2(0, 2), b - Vec2(0, 2), PLANK_LIGHT, 5, true);
        }
    }
}

void MapView::StaticScene::draw_lights(Canvas& c, const StaticScene& s) {
    for (const DecorItem& light : s.lights)
        DecorArt::draw_light(c, s.map.decor, light, DecorArt::light_color(s.map.decor, light, s.map.accent));
}

std::vector<DecorItem> MapView::StaticScene::chosen_props(const MapData& map, const std::vector<DecorItem>& decor,
                                                          double extra) {
    // An extra height of 200 allows 28 + 25 = 53 props. The limits keep the cast to size_t in
    // range, and with this argument order a NaN ends as 0.
    const size_t cap = 28 + static_cast<size_t>(std::max(0.0, std::min(extra, 1e6)) / 8);
    std::vector<DecorItem> chosen;
    for (const DecorItem& item : decor) {
        if (item.size < PROP_MIN_SIZE || chosen.size() >= cap)
            continue;
        double w = 2.8 * item.size;
        // The image rises from its foot, so the space is tested around a point above it. Size 20
        // gives w = 56, a point 16.8 higher and a margin of 25.2.
        if (!MapView::free_spot(map, item.pos - Vec2(0, 0.3 * w), 0.45 * w))
            continue;
        // Only items already chosen count, so a rejected one blocks nobody and the earlier item in
        // the decor's order wins.
        bool crowded = std::any_of(chosen.begin(), chosen.end(), [&](const DecorItem& other) {
            return other.pos.distance_to(item.pos) < PROP_SPACING;
        });
        if (!crowded)
            chosen.push_back(item);
    }
    // Drawn from top to bottom, so a prop lower on the stage covers those behind it. The stable
    // sort keeps the decor's order at equal heights.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const DecorItem& a, const DecorItem& b) { return a.pos.y < b.pos.y; });
    return chosen;
}

void MapView::StaticScene::draw_props(Canvas& c, const StaticScene& s) {
    std::shared_ptr<Texture> shadow = Art::shadow_texture();
    for (const DecorItem& item : chosen_props(s.map, s.decor, s.extra)) {
        // The caller must make sure that props is not empty, as the modulo divides by its size.
        // With fewer images than kinds, several kinds share one.
        const std::shared_ptr<Texture>& image = s.props[static_cast<size_t>(item.kind) % s.props.size()];
        if (!image || image->width() <= 0)
            continue;
        double w = 2.8 * item.size;
        Rect2 u = MapArt::used_rect(*image);
        // Fits the visible content, not the whole image, to w; tall content may reach 1.25 w in
        // height. Content of 100 by 200 has an extent of 160.
        double extent = std::max(u.size.x, 0.8 * u.size.y);
        double fill = std::clamp(std::max(u.size.x, u.size.y) / image->width(), 0.0, 1.0);
        // Content that fills little of its image is drawn smaller, down to 0.6 of the fitted size.
        double k = extent > 0 ? w / extent * (0.6 + 0.4 * fill) : 0;
        // Written as a negation so that a NaN is skipped as well.
        if (!(k > 0))
            continue;
        double sw = u.size.x * k;
        Vec2 p = item.pos;
        c.draw_texture_rect(shadow, Rect2(p - Vec2(0.55 * sw, 0.14 * sw), {1.1 * sw, 0.3 * sw}), WHITE.with_alpha(0.6));
        // The foot (the bottom centre of the content) stands on the item's point, a little lower.
        Vec2 foot(u.position.x + u.size.x * 0.5, u.position.y + u.size.y);
        Vec2 at = p + Vec2(0, 0.04 * sw);
        bool mirrored = item.seed > 0.5;
        Vec2 size = image->size() * k;
        Vec2 top_left = at - foot * k;
        // Flipping puts the foot as far from the right edge as it was from the left. In an image
        // 100 wide with its foot at 30 and k = 1, the left edge must lie 70 left of the point, not
        // 30.
        if (mirrored)
            top_left.x = at.x - (image->width() - foot.x) * k;
        c.draw_texture_rect(image, Rect2(top_left, size), WHITE, TextureRectStyle(false, mirrored));
    }
}
