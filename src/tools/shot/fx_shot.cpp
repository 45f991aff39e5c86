/*
 * Renders a still sheet of either the battlefield effects or the core's states and saves it as a
 * PNG. run() fixes the language and scale, bakes the atlas if asked while an empty root stands in,
 * then swaps in the gallery and renders it once. Nothing advances the tree after that, so every
 * effect layer and core view is stepped by hand to the age it should show, and emitters rely on
 * their preprocess time. Effects draw their chance from a generator reseeded for each cell. Core
 * views read battles kept in a separate list, which has to last through the render.
 */
#include "tools/shot/fx_shot.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "art/art.h"
#include "art/skin_fx.h"
#include "art/sprites.h"
#include "battle/battle.h"
#include "battle/field/core_view.h"
#include "battle/field/fx_layer.h"
#include "engine/core/format.h"
#include "engine/core/node.h"
#include "engine/core/rng.h"
#include "engine/core/tree.h"
#include "engine/render/canvas.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/font.h"
#include "engine/render/image.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"
#include "loc/loc.h"

namespace {

// The step for the atlas wait, the effect layers and the core views alike, so that motion advances
// as it would at 60 frames a second.
constexpr double FRAME = 1.0 / 60.0;
const Color GROUND{0.11, 0.13, 0.10, 1};
const Color LABEL{0.78, 0.8, 0.74, 1};
const Color LINE{1, 1, 1, 0.06};

// ---- stand-in pictures --------------------------------------------------------------------------------------

// A drawing rendered once into a transparent picture of w × h units, its origin at the top-left corner.
std::shared_ptr<Texture> picture(int w, int h, std::function<void(Canvas&)> draw) {
    // The visual lives only for this call and never joins a tree; the baked texture is all that
    // remains of the drawing.
    Visual v;
    v.on_draw = std::move(draw);
    return CanvasRenderer::bake(&v, Rect2(0, 0, w, h), 1.0, true);
}

// A muzzle or hit flash: an orange star with a white heart.
std::shared_ptr<Texture> hit_picture() {
    // Sixteen points, PI / 8 apart, alternate between radius 30 and 11 and make eight spikes.
    // Radius 30 around the middle of a 64 unit picture leaves a margin of 2.
    return picture(64, 64, [](Canvas& c) {
        std::vector<Vec2> star;
        for (int i = 0; i < 16; ++i)
            star.push_back(Vec2(32, 32) + Vec2::from_angle(i * PI / 8) * (i % 2 == 0 ? 30.0 : 11.0));
        c.draw_polygon(star, {1, 0.55, 0.15, 0.9}, true);
        c.draw_circle({32, 32}, 10, {1, 0.95, 0.7, 1}, true, 1, true);
    });
}

// A shot image lying along x: a tapered cyan bolt.
std::shared_ptr<Texture> streak_picture() {
    // The long taper runs from x = 0 to 40 and the short one from 40 to 64, so the head points
    // along +x. The white core is drawn second, inside the cyan.
    return picture(64, 16, [](Canvas& c) {
        c.draw_polygon({{0, 8}, {40, 2}, {64, 8}, {40, 14}}, {0.4, 0.9, 1, 0.85}, true);
        c.draw_polygon({{10, 8}, {44, 5}, {60, 8}, {44, 11}}, {1, 1, 1, 1}, true);
    });
}

// A painted skill image: three claw slashes.
std::shared_ptr<Texture> painted_picture() {
    // The slashes stand at x = 22, 44 and 66, each a dark red shape with a narrower pale one over
    // it; together they span 12 to 82 of the 96 units.
    return picture(96, 96, [](Canvas& c) {
        for (int i = 0; i < 3; ++i) {
            double x = 22 + i * 22;
            c.draw_polygon({{x - 10, 10}, {x + 16, 86}, {x + 4, 60}}, {0.9, 0.15, 0.2, 1}, true);
            c.draw_polygon({{x - 6, 16}, {x + 12, 76}, {x + 3, 58}}, {1, 0.85, 0.8, 1}, true);
        }
    });
}

// A part image thrown as debris: a stone brick.
std::shared_ptr<Texture> debris_picture() {
    // A light upper edge and a dark lower one show how far a thrown piece has turned. The size
    // matches the {20, 14} given to debris() in kinds().
    return picture(20, 14, [](Canvas& c) {
        c.draw_rect(Rect2(0, 0, 20, 14), {0.45, 0.38, 0.3, 1});
        c.draw_rect(Rect2(1, 1, 18, 4), {0.62, 0.54, 0.44, 1});
        c.draw_rect(Rect2(0, 11, 20, 3), {0.28, 0.23, 0.18, 1});
    });
}

// A painted core: a faceted violet gem on a gold setting, as an equipped core look would bring.
std::shared_ptr<Texture> core_picture() {
    // The whole gem is filled first and three facets are laid over it, leaving the base colour on
    // the lower right. With y pointing down, the arc from 0.2 to PI - 0.2 runs under the gem as
    // its setting.
    return picture(128, 128, [](Canvas& c) {
        c.draw_polygon({{64, 4}, {98, 52}, {64, 124}, {30, 52}}, {0.55, 0.25, 0.75, 1}, true);
        c.draw_polygon({{64, 4}, {98, 52}, {64, 60}}, {0.75, 0.5, 0.95, 1}, true);
        c.draw_polygon({{64, 4}, {64, 60}, {30, 52}}, {0.9, 0.75, 1, 1}, true);
        c.draw_polygon({{30, 52}, {64, 60}, {64, 124}}, {0.4, 0.15, 0.6, 1}, true);
        c.draw_arc({64, 70}, 44, 0.2, PI - 0.2, 24, {0.95, 0.75, 0.3, 1}, 5, true);
    });
}

// Creating one bakes all four pictures. Copies share the textures, which lets the effect lambdas
// hold a copy each.
struct Pictures {
    std::shared_ptr<Texture> hit = hit_picture();
    std::shared_ptr<Texture> streak = streak_picture();
    std::shared_ptr<Texture> painted = painted_picture();
    std::shared_ptr<Texture> debris = debris_picture();
};

// ---- the gallery --------------------------------------------------------------------------------------------

// A label in the body font.
void label(Node& parent, Vec2 at, std::string text, int size = 13, Color color = LABEL) {
    // The absolute z of 60 keeps labels over the effects. The callback holds its own reference to
    // the font and its own copy of the text, since it is called only when the sheet is rendered.
    auto* v = parent.add<Visual>("Label");
    v->z_index = 60;
    v->z_relative = false;
    v->position = at;
    std::shared_ptr<Font> font = Art::body_font();
    v->on_draw = [font, text, size, color](Canvas& c) { c.draw_string(font.get(), {0, 0}, text, size, color); };
}

// The ground under everything, with faint cell lines.
void ground(Node& parent, Vec2 size, double cell_w, double cell_h, double top) {
    // Everything is captured by value because the callback outlives this call. Vertical lines
    // start one cell in, at the height of top, so the heading above stays free of the grid.
    auto* v = parent.add<Visual>("Ground");
    std::shared_ptr<Texture> noise =
        Art::noise_texture("fx_shot_ground", GROUND.darkened(0.25), GROUND.lightened(0.05), 0.02, 256, 256, 7, true);
    v->on_draw = [=](Canvas& c) {
        c.draw_rect(Rect2(Vec2(), size), GROUND);
        c.draw_texture_rect(noise, Rect2(Vec2(), size), {1, 1, 1, 0.5}, TextureRectStyle(true));
        for (double x = cell_w; x < size.x; x += cell_w)
            c.draw_line({x, top}, {x, size.y}, LINE, 1);
        for (double y = top; y < size.y; y += cell_h)
            c.draw_line({0, y}, {size.x, y}, LINE, 1);
    };
}

struct Kind {
    std::string name;
    // Typical life in seconds: the ages shown are 0.12, 0.4 and 0.7 of it.
    double life;
    // Starts the effect around the given centre on the given layer. It has to leave the ageing to
    // the caller, which steps the layer afterwards.
    std::function<void(FxLayer&, Vec2)> make;
    // Shrinks the whole cell's content, for an effect too large to fit at full size.
    double scale = 1.0;
};

// The table's order is the order on the sheet, three kinds to a row. A life here only chooses the
// ages shown and is not passed on; where an effect also takes a duration, as image does with 0.35,
// the two numbers have to be changed together. The lambdas capture by value, colours and pictures
// included, so they stay usable after this returns.
std::vector<Kind> kinds(const Pictures& pic) {
    const Color red{0.95, 0.3, 0.25, 1}, gold{1, 0.8, 0.35, 1}, cyan{0.4, 0.85, 1, 1}, violet{0.7, 0.45, 1, 1};
    const Color green{0.4, 0.95, 0.55, 1};
    std::vector<Kind> k;
    k.push_back({"burst", 0.3, [=](FxLayer& f, Vec2 c) { f.burst(c, gold); }});
    k.push_back({"shockwave", 0.6, [=](FxLayer& f, Vec2 c) { f.shockwave(c, cyan, 62); }});
    k.push_back({"shockwave flat", 0.6, [=](FxLayer& f, Vec2 c) { f.shockwave(c, gold, 66, 0.6, 0.55); }});
    k.push_back({"image", 0.35, [=](FxLayer& f, Vec2 c) { f.image(c, pic.hit, 70, 0.35, 0.3); }});
    k.push_back({"sparks", 0.45, [=](FxLayer& f, Vec2 c) { f.sparks(c, gold, 14, 220); }});
    k.push_back({"soul", 0.9, [=](FxLayer& f, Vec2 c) { f.soul(c + Vec2(0, 30), cyan); }});
    k.push_back({"kill petal", 0.9, [=](FxLayer& f, Vec2 c) { f.kill_style(c, "petal"); }});
    k.push_back({"kill soul", 1.4, [=](FxLayer& f, Vec2 c) { f.kill_style(c + Vec2(0, 40), "soul"); }});
    k.push_back({"kill ash", 1.0, [=](FxLayer& f, Vec2 c) { f.kill_style(c + Vec2(0, 30), "ash"); }});
    k.push_back({"flame", 0.25, [=](FxLayer& f, Vec2 c) {
                     for (int i = 0; i < 4; ++i)
                         f.flame(c + Vec2(-60, 30), c + Vec2(50, -20), red);
                 }});
    k.push_back({"meteor", 0.45, [=](FxLayer& f, Vec2 c) { f.meteor(c + Vec2(-30, -90), c + Vec2(15, 45)); }});
    k.push_back({"snowfall", 1.8, [=](FxLayer& f, Vec2 c) {
                     f.snowfall(Rect2(c - Vec2(65, 70), Vec2(130, 60)), {0.8, 0.9, 1, 1}, 24);
                 }});
    k.push_back({"lava_drops", 0.6, [=](FxLayer& f, Vec2 c) { f.lava_drops(c + Vec2(0, 40), 14, 260); }});
    k.push_back({"leaves", 0.8, [=](FxLayer& f, Vec2 c) { f.leaves(c, green, 10); }});
    k.push_back({"rays", 0.4, [=](FxLayer& f, Vec2 c) { f.radial(FxType::Rays, c, gold, 60, 0.4, 12); }});
    k.push_back({"shards", 0.4, [=](FxLayer& f, Vec2 c) { f.radial(FxType::Shards, c, cyan, 60, 0.4, 9); }});
    k.push_back({"pixels", 0.45, [=](FxLayer& f, Vec2 c) { f.radial(FxType::Pixels, c, cyan, 60, 0.45, 16); }});
    k.push_back({"implode", 0.5, [=](FxLayer& f, Vec2 c) { f.radial(FxType::Implode, c, violet, 60, 0.5, 10); }});
    k.push_back({"cracks", 0.8, [=](FxLayer& f, Vec2 c) { f.radial(FxType::Cracks, c, red, 64, 0.8, 7); }});
    k.push_back({"bolt", 0.18, [=](FxLayer& f, Vec2 c) {
                     f.bolt({c + Vec2(-60, -40), c + Vec2(0, 10), c + Vec2(60, -20)}, violet);
                 }});
    // Each lambda copies its variant, so the loop variable may change without altering the entries
    // already made.
    for (std::string variant : {"wire", "fork", "triple", "arc", "zigzag"})
        k.push_back({"lightning " + variant, 0.4,
                     [=](FxLayer& f, Vec2 c) { f.lightning(c + Vec2(-65, 30), c + Vec2(65, -30), cyan, variant); }});
    k.push_back({"beam", 0.22, [=](FxLayer& f, Vec2 c) { f.beam(c + Vec2(-65, 40), c + Vec2(55, -30), red); }});
    k.push_back({"streak", 0.2, [=](FxLayer& f, Vec2 c) {
                     f.streak(c + Vec2(-60, 30), c + Vec2(60, -30), pic.streak, 0.0, 0.2, 1.0);
                 }});
    k.push_back({"warning", 1.0, [=](FxLayer& f, Vec2 c) { f.warning(c, 55, 1.0, red); }});
    k.push_back({"warning flat", 1.0, [=](FxLayer& f, Vec2 c) { f.warning(c + Vec2(0, 10), 62, 1.0, gold, 0.5); }});
    k.push_back({"pillar", 0.6, [=](FxLayer& f, Vec2 c) { f.pillar(c + Vec2(0, 50), gold); }});
    // At 0.14 the 150 unit cell shows about 1071 units of height. A foot 460 units below the
    // centre lands 64.4 units below it on the sheet, just inside the lower edge at 75.
    k.push_back({"sky_beam x0.14", 0.6, [=](FxLayer& f, Vec2 c) { f.sky_beam(c + Vec2(0, 460), cyan); }, 0.14});
    k.push_back({"coins", 0.65, [=](FxLayer& f, Vec2 c) { f.coins(c + Vec2(-50, 50), c + Vec2(55, -50), 6); }});
    k.push_back({"text", 0.9, [=](FxLayer& f, Vec2 c) { f.text(c + Vec2(0, 20), Loc::tf("Cấp %d!", 2), gold, 22); }});
    k.push_back({"damage_number", 0.75, [=](FxLayer& f, Vec2 c) {
                     f.damage_number(c + Vec2(-30, 20), 12.01, {1, 0.95, 0.85, 1});
                     f.damage_number(c + Vec2(30, 30), 87, {1, 0.55, 0.2, 1}, true);
                 }});
    k.push_back(
        {"debris", 0.9, [=](FxLayer& f, Vec2 c) {
             // The six vectors fan out from x = -150 to 150 in steps of 60, while y cycles through
             // -260, -240 and -220. Every second piece gets the last argument set.
             for (int i = 0; i < 6; ++i)
                 f.debris(c, pic.debris, {20, 14}, Vec2(-150 + 60 * i, -260 + 20 * (i % 3)), c.y + 40, i % 2 == 1);
         }});
    k.push_back({"chunks", 0.75, [=](FxLayer& f, Vec2 c) { f.chunks(c + Vec2(0, 20), red, 12, 260); }});
    k.push_back({"smoke", 0.9, [=](FxLayer& f, Vec2 c) { f.smoke(c + Vec2(0, 20), {0.55, 0.52, 0.5, 1}, 6, 24); }});
    k.push_back({"splat", 3.0, [=](FxLayer& f, Vec2 c) { f.splat(c, 50, {0.6, 0.05, 0.1, 1}); }});
    k.push_back({"scorch", 4.0, [=](FxLayer& f, Vec2 c) { f.scorch(c, 55); }});
    k.push_back({"painted", 0.45, [=](FxLayer& f, Vec2 c) { f.painted(c, pic.painted, 90, 0.45, -0.15); }});
    k.push_back({"painted_flight", 0.3, [=](FxLayer& f, Vec2 c) {
                     f.painted_flight(c + Vec2(-60, 40), c + Vec2(60, -40), pic.painted, 60, 0.3, false, false);
                 }});
    return k;
}

// One effects layer in a cell, its effect made at the cell's centre and run to an age in frame steps.
void cell(Node& root, Vec2 origin, Vec2 size, const std::function<void(FxLayer&, Vec2)>& make, double age, double scale,
          uint64_t seed) {
    // The holder sits at the cell's centre, so the effect can be made at the origin. Its clip
    // rectangle is in scaled units, hence the division: at any scale the clip covers exactly the
    // cell, and large effects cannot spill into the neighbours.
    auto* holder = root.add<Visual>("Cell");
    holder->position = origin + size / 2;
    holder->scale = {scale, scale};
    holder->clip_rect = Rect2(size / -2 / scale, size / scale);
    auto* fx = holder->add<FxLayer>();
    // Seeded just before the effect is made. Cells that share a seed start from the same throw, so
    // the three ages of a kind show one effect growing older and not three different ones.
    Rng::presentation().seed(seed);
    make(*fx, Vec2());
    // Full frames first, then whatever is left: an age of 0.036 s takes two steps of 1/60 and one
    // of about 0.0027. The 1e-9 keeps rounding from adding one more, almost empty step.
    for (double t = 0; t + 1e-9 < age; t += FRAME)
        fx->tick(std::min(FRAME, age - t));
}

// ---- weather through the particle emitter ------------------------------------------------------------------

// A picture made pixel by pixel from its coverage: alpha(u, v) with u and v from -1 to 1 across it.
std::shared_ptr<Texture> sprite(int w, int h, double (*alpha)(double u, double v)) {
    // White pixels whose alpha alone varies, so the emitter's colour can tint them. Sampling is at
    // pixel centres: with w = 12 the first column has u = 0.5 / 12 * 2 - 1, about -0.917. The
    // parameter is a plain function pointer, so a lambda passed here cannot capture.
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.set_pixel(x, y, {1, 1, 1, alpha((x + 0.5) / w * 2 - 1, (y + 0.5) / h * 2 - 1)});
    return Texture::from_image(img);
}

// Three weathers in cells of their own: slanting rain, rising embers, drifting petals.
void weather_row(Node& root, Vec2 origin, Vec2 cell_size) {
    // Alpha rises from about 0 at the top to about 0.8 at the bottom, giving each drop a fading
    // tail above a bright lower end.
    std::shared_ptr<Texture> streak = sprite(3, 34, [](double, double v) { return 0.8 * (v + 1) / 2; });
    // Solid within 0.55 of the centre, then fading to nothing at distance 1. As u and v are each
    // scaled to the picture, the 12 by 8 sprite comes out as an ellipse.
    std::shared_ptr<Texture> petal = sprite(12, 8, [](double u, double v) {
        double d = std::sqrt(u * u + v * v);
        return d < 0.55 ? 1.0 : std::max(0.0, 1 - (d - 0.55) / 0.45);
    });
    const double w = cell_size.x, h = cell_size.y;
    // Drops start above the cell and slant left, so their source is shifted 40 units right and
    // made wider than the cell to cover the right side too. No frame runs before the render; the
    // preprocess time, four lifetimes here, is what fills the cell with drops in flight.
    ParticleSettings rain;
    rain.origin = {w / 2 + 40, -20};
    rain.extents = {w / 2 + 80, 10};
    rain.amount = 60;
    rain.lifetime = 0.5;
    rain.preprocess = 2;
    rain.direction = {-0.25, 1};
    rain.spread = 2;
    rain.speed_min = 900;
    rain.speed_max = 1100;
    rain.color = {0.6, 0.85, 1.0, 0.35};
    rain.align_to_velocity = true;
    rain.texture = streak;
    // Embers start 20 units below the cell and rise, the reverse of the other two. Their 8 s of
    // preprocess exceed the 3 s lifetime, so particles of every age are present.
    ParticleSettings embers;
    embers.origin = {w / 2, h + 20};
    embers.extents = {w / 2 + 40, 10};
    embers.amount = 40;
    embers.lifetime = 3;
    embers.preprocess = 8;
    embers.direction = {0.15, -1};
    embers.spread = 20;
    embers.speed_min = 60;
    embers.speed_max = 140;
    embers.scale_min = 0.04;
    embers.scale_max = 0.12;
    embers.color = {1.0, 0.5, 0.2, 0.9};
    embers.texture = Art::glow_texture();
    ParticleSettings petals;
    petals.origin = {w / 2, -20};
    petals.extents = {w / 2 + 40, 10};
    petals.amount = 30;
    petals.lifetime = 3;
    petals.preprocess = 8;
    petals.direction = {0.35, 1};
    petals.spread = 25;
    petals.speed_min = 55;
    petals.speed_max = 110;
    // The ranges straddle zero, so some petals turn or drift one way and some the other.
    petals.turn_min = -200;
    petals.turn_max = 200;
    petals.sideways_min = -15;
    petals.sideways_max = 15;
    petals.scale_min = 0.7;
    petals.scale_max = 1.2;
    petals.start_ramp = {{1.0, 0.8, 0.88, 0.95}, {1.0, 0.62, 0.78, 0.95}, {1.0, 0.92, 0.95, 0.9}};
    petals.texture = petal;
    struct Weather {
        const char* name;
        ParticleSettings settings;
        bool additive;
    };
    const Weather weathers[] = {
        {"emitter: rain", rain, false}, {"emitter: embers", embers, true}, {"emitter: petals", petals, false}};
    for (int i = 0; i < 3; ++i) {
        Vec2 at = origin + Vec2(w * i, 0);
        auto* holder = root.add<Visual>("Weather");
        holder->position = at;
        // Particles are born outside the cell on purpose; the clip hides them there and keeps them
        // off the neighbouring weather.
        holder->clip_rect = Rect2(Vec2(), cell_size);
        auto emitter = std::make_unique<ParticleEmitter>(weathers[i].settings);
        // A fixed seed for each weather, set before the emitter is handed over, lets repeated runs
        // start from the same chance.
        emitter->seed(40 + i);
        if (weathers[i].additive)
            emitter->blend = BlendMode::Add;
        holder->add_child(std::move(emitter));
        label(root, at + Vec2(6, 16), weathers[i].name, 12);
    }
}

// Builds a detached tree that the caller installs as the root. The 1440 units hold nine columns of
// 160: three kinds at three ages each, or the nine looks side by side.
std::unique_ptr<Node> effects_gallery(const Pictures& pic) {
    constexpr double W = 1440, CELL_W = 160, CELL_H = 150, TOP = 70;
    auto root = std::make_unique<Node>("EffectsGallery");
    std::vector<Kind> list = kinds(pic);
    // Rounds up to whole rows: the 41 kinds give 43 / 3 = 14, so the looks begin at 70 + 14 * 150
    // = 2170.
    const int rows_of_kinds = static_cast<int>((list.size() + 2) / 3);
    const double looks_top = TOP + rows_of_kinds * CELL_H;
    // Has to equal the height natural_size() reports. The weather row takes what is left under the
    // looks, 2680 - 2170 - 300 = 210 units; a 43rd kind would add a row and shrink that to 60.
    const double height = 2680;
    ground(*root, {W, height}, CELL_W, CELL_H, TOP);
    label(*root, {16, 30}, "Battlefield effects", 24, {1, 0.9, 0.7, 1});
    label(*root, {16, 56},
          "each kind at 0.12, 0.4 and 0.7 of its life; last rows: every look's hit (mortar, splash 60)", 13);
    const double ks[] = {0.12, 0.4, 0.7};
    for (size_t i = 0; i < list.size(); ++i) {
        const Kind& kind = list[i];
        // Each kind takes three neighbouring columns: index 7 gives column 3 and row 2, so its
        // ages fill columns 3 to 5.
        int col = static_cast<int>(i % 3) * 3, row = static_cast<int>(i / 3);
        for (int a = 0; a < 3; ++a) {
            Vec2 origin(CELL_W * (col + a), TOP + CELL_H * row);
            double age = ks[a] * kind.life;
            // The seed depends on the kind and not on the age, which ties its three cells to the
            // same throw.
            cell(*root, origin, {CELL_W, CELL_H}, kind.make, age, kind.scale, 100 + i);
            label(*root, origin + Vec2(6, 16), a == 0 ? kind.name : fmt("%.2f s", age), 12);
        }
    }
    // Every look's hit recipe, twice: early and later in its life.
    const char* looks[] = {"blood", "frost", "halloween", "holy", "jade", "modern", "obsidian", "sakura", "void"};
    // The upper row is at 0.08 s and the lower at 0.3 s. A look keeps its column and its seed in
    // both, so the two cells can be compared directly.
    for (int r = 0; r < 2; ++r) {
        double age = r == 0 ? 0.08 : 0.3;
        for (int i = 0; i < 9; ++i) {
            Vec2 origin(CELL_W * i, looks_top + CELL_H * r);
            std::string look = looks[i];
            cell(
                *root, origin, {CELL_W, CELL_H},
                [look](FxLayer& f, Vec2 c) { SkinFx::impact(f, c + Vec2(0, 20), look, "tower_mortar", 60); }, age, 1.0,
                500 + i);
            label(*root, origin + Vec2(6, 16), fmt("%s %.2f s", look, age), 12);
        }
    }
    weather_row(*root, {0, looks_top + 2 * CELL_H}, {W / 3, height - looks_top - 2 * CELL_H});
    return root;
}

// ---- the core -----------------------------------------------------------------------------------------------

struct CoreState {
    const char* name;
    int hp;
    // Real seconds since the last loss, when there was one.
    double since_hit;
};

// Built in the running tree: each view has entered the scene (and made its glow) before its frames run.
void core_gallery(Node& root, std::vector<std::unique_ptr<Battle>>& holders) {
    // Four columns of 180 fill the 720 units, and five rows of 236 under the heading end at 1240
    // of 1280.
    constexpr double CELL_W = 180, CELL_H = 236, TOP = 60;
    ground(root, {720, 1280}, CELL_W, CELL_H, TOP);
    label(root, {12, 28}, "The core", 22, {1, 0.9, 0.7, 1});
    label(root, {12, 50}, "none, blood, jade, obsidian; last row: the painted form (stand-in picture)", 12);
    const char* styles[] = {"", "blood", "jade", "obsidian"};
    const CoreState states[] = {{"20/20", 20, -1}, {"20 -> 15, hit", 15, 0.04}, {"10/20", 10, -1}, {"0/20", 0, -1}};
    std::shared_ptr<Texture> stand_in = core_picture();
    auto add = [&](Vec2 origin, std::string style, const CoreState& s, bool painted, double time) {
        // Every view gets a battle of its own, since it keeps a pointer to it and reads its
        // health. Holding them by unique_ptr keeps each battle at its address while the list
        // grows.
        holders.push_back(std::make_unique<Battle>());
        Battle& b = *holders.back();
        b.core_max_hp = 20;
        b.core_hp = 20;
        // Placed before it enters the scene, where it takes its resting place.
        auto made = std::make_unique<CoreView>();
        made->style = style;
        made->battle = &b;
        made->position = origin + Vec2(CELL_W / 2, CELL_H - 70);
        if (painted)
            made->find_picture = [stand_in](std::string_view) { return stand_in; };
        else
            made->find_picture = [](std::string_view) { return std::shared_ptr<Texture>(); };
        // The root owns the view from here; the pointer is kept only to step it.
        auto* view = static_cast<CoreView*>(root.add_child(std::move(made)));
        // Run up to the moment shown on real time; a loss lands since_hit before it.
        auto run = [view](double d) {
            for (double t = 0; t + 1e-9 < d; t += FRAME)
                view->step(std::min(FRAME, d - t));
        };
        // Without a hit the final health is set before the first step, so the view never sees it
        // drop.
        if (s.since_hit < 0) {
            b.core_hp = s.hp;
            view->step(0);
            run(time);
        } else {
            // With a hit the view first steps at 20, and the loss then falls between two steps.
            // For a time of 1.3 and since_hit of 0.04 it runs 1.26 s, drops to 15 and runs the
            // last 0.04 s. Either way the total is time.
            view->step(0);
            run(time - s.since_hit);
            b.core_hp = s.hp;
            run(s.since_hit);
        }
        label(root, origin + Vec2(6, 18), fmt("%s %s", style.empty() ? "none" : style, s.name), 12);
    };
    // Styles go across and states down. Each column runs 0.35 s longer than the one before, from
    // 1.3 to 2.35 s, so the styles are caught at different points of their motion.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            add({CELL_W * col, TOP + CELL_H * row}, styles[col], states[row], false, 1.3 + 0.35 * col);
    const CoreState painted[] = {{"20/20", 20, -1}, {"20 -> 15, hit", 15, 0.02}, {"10/20", 10, -1}, {"0/20", 0, -1}};
    // The fifth row keeps one style and one time, so its cells differ only in health and hit.
    for (int col = 0; col < 4; ++col)
        add({CELL_W * col, TOP + CELL_H * 4}, "blood", painted[col], true, 1.3);
}

} // namespace

// Callers are expected to ask this first: natural_size() and run() treat any name other than
// "effects" as the core.
bool FxShot::handles(std::string_view scene) {
    return scene == "effects" || scene == "core";
}

// The sizes repeat the layout constants of the two galleries and have to change with them, or the
// sheet is cut off or leaves a blank edge.
void FxShot::natural_size(std::string_view scene, int& width, int& height) {
    if (scene == "effects") {
        width = 1440;
        height = 2680;
    } else {
        width = 720;
        height = 1280;
    }
}

int FxShot::run(const FxShotOptions& options) {
    Loc::set_lang(options.lang);
    int unit_w = 0, unit_h = 0;
    natural_size(options.scene, unit_w, unit_h);
    const int width = options.width > 0 ? options.width : unit_w;
    const int height = options.height > 0 ? options.height : unit_h;
    // The smaller ratio makes the whole sheet fit. Effects at 720 by 1280 give min(0.5, 0.478), so
    // the sheet is about 688 pixels wide and the rest keeps the clear colour.
    const double scale = std::min(static_cast<double>(width) / unit_w, static_cast<double>(height) / unit_h);
    Font::set_oversampling(scale);

    Tree tree;
    // An empty root, so that frames can run during the bake; the gallery replaces it afterwards.
    tree.set_root(std::make_unique<Node>("fx_shot"));
    Sprites sprites(options.atlas ? AtlasBaker::display() : AtlasBaker::none());
    if (options.atlas) {
        sprites.ensure_fresh(options.campaign, Sprites::tower_skin(options.campaign, "auto", false));
        // Gives the bake at most eight frames; baked() below decides whether that was enough.
        for (int i = 0; i < 8 && sprites.is_baking(); ++i)
            tree.frame(FRAME);
        if (!sprites.baked()) {
            std::fprintf(stderr, "korvelin-shot: the atlas could not be baked\n");
            return 1;
        }
    }

    // Declared out here so that the battles are still alive when the core views are drawn below.
    std::vector<std::unique_ptr<Battle>> holders;
    Pictures pictures;
    if (options.scene == "effects") {
        tree.set_root(effects_gallery(pictures));
    } else {
        // The root is installed before the gallery is filled, unlike the effects, because core
        // views have to enter a live tree before they are stepped.
        tree.set_root(std::make_unique<Node>("CoreGallery"));
        core_gallery(*tree.root(), holders);
    }

    CanvasRenderer renderer;
    Transform2D view(Vec2(scale, 0), Vec2(0, scale), Vec2());
    std::vector<Node*> roots{tree.root()};
    Image image = renderer.render_to_image(roots, width, height, view, false, GROUND);
    if (image.empty()) {
        std::fprintf(stderr, "korvelin-shot: rendering failed\n");
        return 1;
    }
    std::string error = image.save_png(options.out);
    if (!error.empty()) {
        std::fprintf(stderr, "korvelin-shot: cannot write %s: %s\n", options.out.c_str(), error.c_str());
        return 1;
    }
    // Names the source of the sprites, since a run without the atlas is still a success and draws
    // with fallbacks.
    std::printf("%s: %dx%d, %s, %d draw calls\n", options.out.c_str(), width, height,
                sprites.baked() ? "atlas" : "fallbacks", renderer.stats().draw_calls);
    return 0;
}
