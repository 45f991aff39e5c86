/*
 * Poses enemies by hand and writes them as one PNG, either a grid of kinds or a sheet of one
 * kind's moments. Both paths build a Scene, add panels, labels and enemies under its single root,
 * and end in Scene::render, whose result becomes the exit code. The root exists only after
 * start(), which bake() calls itself, so one of the two has to run before anything is added. Tree
 * frames run only while the atlas bakes; after that each enemy is brought to its moment by direct
 * calls on it.
 */
#include "tools/shot/enemy_shot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "art/art.h"
#include "art/enemies/enemy_art.h"
#include "art/sprites.h"
#include "battle/field/enemy_effects.h"
#include "battle/field/fx_layer.h"
#include "data/enemy_data.h"
#include "data/item_db.h"
#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/tree.h"
#include "engine/render/canvas.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/font.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"
#include "loc/loc.h"
#include "tools/shot/mannequin_parts.h"

namespace {

// A campaign id no campaign has: the atlas then bakes every kind of the catalogue.
constexpr std::string_view EVERY_KIND = "every_enemy_kind";
// Cell sizes are in stage units, not pixels. Feet stand at 0.64 of the height, 179.2 units down,
// which leaves about 100 units under them for the captions.
constexpr double CELL_W = 240;
constexpr double CELL_H = 280;
constexpr int COLUMNS = 6;
// The anims scene: a caption column, then the moments.
constexpr double CAPTION_W = 150;
const Color GROUND{0.17, 0.18, 0.15, 1};
const Color CELL_EDGE{0.24, 0.26, 0.22, 1};
const Color LABEL{0.92, 0.9, 0.84, 1};
const Color DIM{0.62, 0.62, 0.58, 1};

// The returned word is compared as is with the family option, so "first" works as a filter too.
// Matching needs the underscore after the word: an id starting "enemy_ai_" is "ai", while one
// starting "enemy_aim_" falls through to "first".
std::string family_of(const std::string& id) {
    // "enemy_zombie_runner" → "zombie"; the five first kinds have no family word.
    static const std::vector<std::string> words = {"zombie", "bio",  "cosmic", "abyss", "hell", "neon", "swarm",
                                                   "nano",   "mech", "ai",     "orb",   "hw",   "sk"};
    for (const std::string& w : words)
        if (id.rfind("enemy_" + w + "_", 0) == 0)
            return w;
    return "first";
}

// The tree owns every node; root and the pointers handed out by panel() and enemy() are borrowed
// and stay valid only while the scene lives.
struct Scene {
    Tree tree;
    std::unique_ptr<Sprites> sprites;
    Node* root = nullptr;
    std::shared_ptr<Font> font = Art::body_font();

    void start() {
        tree.set_root(std::make_unique<Node>("enemies"));
        root = tree.root();
    }

    // Replaces the root through start(), so it has to come before any cell is added. False means
    // that no atlas was ready in time.
    bool bake() {
        start();
        sprites = std::make_unique<Sprites>(AtlasBaker::display());
        Log::capture(true);
        sprites->ensure_fresh(EVERY_KIND, "classic");
        // The wait is bounded: it ends when baking stops or after eight frames, and baked() then
        // tells success from giving up.
        for (int i = 0; i < 8 && sprites->is_baking(); ++i)
            tree.frame(1.0 / 60.0);
        Log::capture(false);
        return sprites->baked();
    }

    // The absolute z of -100 keeps the ground below figures and labels whatever the order of
    // adding. The size is copied into the callback because box is gone by the time the canvas
    // draws.
    Visual* panel(Rect2 box, bool edge = true) {
        auto* v = root->add<Visual>("Cell");
        v->position = box.position;
        v->z_index = -100;
        v->z_relative = false;
        v->on_draw = [size = box.size, edge](Canvas& c) {
            c.draw_rect(Rect2({0, 0}, size), GROUND);
            if (edge)
                c.draw_rect(Rect2({0, 0}, size), CELL_EDGE, false, 1);
        };
        return v;
    }

    // A positive width centres the label within that width, starting at the given point; the
    // default -1 aligns it left. The outline is drawn first so that the fill covers its inner
    // part. Absolute z 100 holds labels over the figures.
    void text(Vec2 at, std::string label, int size, const Color& color, double width = -1) {
        auto* v = root->add<Visual>("Label");
        v->position = at;
        v->z_index = 100;
        v->z_relative = false;
        v->on_draw = [font = font, label = std::move(label), size, color, width](Canvas& c) {
            c.draw_string_outline(font.get(), {0, 0}, label, size, 2, {0, 0, 0, 0.8},
                                  width > 0 ? HAlign::Center : HAlign::Left, width);
            c.draw_string(font.get(), {0, 0}, label, size, color, width > 0 ? HAlign::Center : HAlign::Left, width);
        };
    }

    // An enemy of the kind at a point, full grown, at a fixed moment of its animation.
    Enemy* enemy(const std::string& id, Vec2 at, const EnemyShotOptions& o, double anim = 0.35) {
        // An unknown id yields null and adds nothing. run_grid ignores the result, and run_anims
        // looks its id up before it uses the returned pointer.
        const EnemyData* data = ItemDB::enemy(id);
        if (!data)
            return nullptr;
        // The holder carries the place in the sheet, so the enemy keeps its own local position.
        // Offsets given to the enemy, and layers added beside it, are then relative to the holder.
        auto* holder = root->add<Visual>("Holder");
        holder->position = at;
        auto made = std::make_unique<Enemy>();
        made->setup(data, 1.0, o.preview);
        if (o.mannequin)
            made->set_parts(MannequinParts::make(id, data->placeholder_color));
        // The raw pointer is taken before the move, which empties made; from then on the holder
        // owns the enemy.
        Enemy* e = made.get();
        holder->add_child(std::move(made));
        e->set_spawn_progress(1.0);
        e->set_anim(anim);
        e->tick_status(0.0);
        e->hp = 0.65 * e->max_hp;
        e->redraw();
        return e;
    }

    // Takes a size in stage units and multiplies it by scale, rounding up so that a fraction never
    // cuts the last pixels: 1440 units at 1.01 give 1455 pixels. The same factor goes to the fonts
    // and the view, to keep text and figures in step. Returns 0 or 1, as an exit code.
    int render(int width, int height, double scale, const std::string& out) {
        CanvasRenderer renderer;
        Font::set_oversampling(scale);
        Transform2D view(Vec2(scale, 0), Vec2(0, scale), Vec2());
        Image image = renderer.render_to_image(root, static_cast<int>(std::ceil(width * scale)),
                                               static_cast<int>(std::ceil(height * scale)), view, false, GROUND);
        if (image.empty()) {
            std::fprintf(stderr, "korvelin-shot: rendering failed\n");
            return 1;
        }
        // save_png answers with an error text; an empty one means the file was written.
        std::string error = image.save_png(out);
        if (!error.empty()) {
            std::fprintf(stderr, "korvelin-shot: cannot write %s: %s\n", out.c_str(), error.c_str());
            return 1;
        }
        std::printf("%s: %dx%d, %d draw calls\n", out.c_str(), image.width(), image.height(),
                    renderer.stats().draw_calls);
        return 0;
    }
};

// The ids are filtered before the scene is made, so an unknown family returns 2 without paying for
// a bake.
int run_grid(const EnemyShotOptions& o) {
    std::vector<std::string> ids;
    for (const std::string& id : ItemDB::ENEMY_IDS)
        if (o.family.empty() || family_of(id) == o.family)
            ids.push_back(id);
    if (ids.empty()) {
        std::fprintf(stderr, "korvelin-shot: no enemy family \"%s\"\n", o.family.c_str());
        return 2;
    }
    Scene scene;
    if (!o.preview && !scene.bake()) {
        std::fprintf(stderr, "korvelin-shot: the atlas could not be baked\n");
        return 1;
    }
    if (o.preview)
        scene.start();
    // Fewer kinds than COLUMNS make a narrower sheet. The list is not empty here, so cols is at
    // least 1 and can divide. Rows round up: 14 kinds in 6 columns give (14 + 5) / 6 = 3.
    const int cols = std::min<int>(COLUMNS, static_cast<int>(ids.size()));
    const int rows = (static_cast<int>(ids.size()) + cols - 1) / cols;
    for (size_t i = 0; i < ids.size(); ++i) {
        // Cells fill row by row: with 6 columns, index 8 is column 2 of row 1, its corner at (480,
        // 280).
        const Vec2 corner(CELL_W * (i % cols), CELL_H * (i / cols));
        scene.panel(Rect2(corner, {CELL_W, CELL_H}));
        const EnemyData* data = ItemDB::enemy(ids[i]);
        // Feet a little below the middle; flyers hover over their shadow.
        scene.enemy(ids[i], corner + Vec2(CELL_W / 2, CELL_H * 0.64), o);
        const std::string name = data ? data->display_name : ids[i];
        scene.text(corner + Vec2(0, CELL_H - 26), name, 15, LABEL, CELL_W);
        std::string drawer(EnemyArt::kind(ids[i]) ? EnemyArt::kind(ids[i])->drawer : "?");
        if (!EnemyArt::has_drawing(ids[i]))
            drawer += " (disc)";
        // Drops the six characters of "enemy_". An id shorter than that would make substr throw.
        scene.text(corner + Vec2(0, CELL_H - 9), ids[i].substr(6) + " · " + drawer, 11, DIM, CELL_W);
    }
    return scene.render(static_cast<int>(CELL_W * cols), static_cast<int>(CELL_H * rows), o.scale, o.out);
}

// The debris, chunks, smoke, splats and rings of an effects layer, drawn plainly for review.
void draw_fx(Canvas& c, const FxLayer& fx) {
    // Layers are painted from the ground up: decals, rings, debris, then smoke over all. Decals
    // are squashed to half height to lie flat, and fade evenly from alpha 0.55, so 0.275 remains
    // at half their time.
    for (const FxDecal& d : fx.decals()) {
        Color col = d.color.value_or(Color{0.1, 0.08, 0.06, 1});
        c.set_transform(Transform2D::from(d.pos, 0, {1, 0.5}));
        c.draw_circle({0, 0}, d.r, col.with_alpha(0.55 * (1 - d.t / d.dur)), true, 1, true);
    }
    c.reset_transform();
    // Of the effect records only rings are drawn. They widen with k while fading out, and the
    // radius is held at 1 or more so that a new ring still has an arc.
    for (const EffectRecord& e : fx.effects())
        if (e.type == FxType::Ring) {
            double k = e.k();
            c.set_transform(Transform2D::from(e.pos, 0, {1, e.sq.value_or(1)}));
            c.draw_arc({0, 0}, std::max(1.0, e.radius * k), 0, TAU, 41, e.color.with_alpha(1 - k), 3, true);
        }
    // Pieces stay opaque for 60% of their life and fade over the rest: at 0.8 the alpha is 1 - 0.2
    // / 0.4 = 0.5. Each rectangle is centred on the origin, so a piece turns and mirrors about its
    // middle.
    for (const FxDebris& d : fx.debris_pieces()) {
        double life = d.t / d.dur;
        double a = life < 0.6 ? 1.0 : std::max(0.0, 1 - (life - 0.6) / 0.4);
        c.set_transform(Transform2D::from(d.pos, d.rot, {d.flip ? -1.0 : 1.0, 1.0}));
        if (d.tex)
            c.draw_texture_rect(d.tex, Rect2(-d.size / 2, d.size), d.tint.with_alpha(a));
        else
            c.draw_rect(Rect2(-d.size / 2, d.size), d.tint.with_alpha(a));
    }
    // A puff grows from 0.6 to 1.4 times its radius while its alpha falls from 0.5 to 0.
    for (const FxSmoke& s : fx.smoke_puffs()) {
        double k = s.t / s.dur;
        c.set_transform(Transform2D::from(s.pos, 0));
        c.draw_circle({0, 0}, s.r * (0.6 + 0.8 * k), s.color.with_alpha(0.5 * (1 - k)), true, 1, true);
    }
    c.reset_transform();
}

// Lays out one section per row. The caption and cell lambdas read row by reference, so each
// section must finish with ++row before the next begins, and the final value gives the picture's
// height. A boss gets four rows, other kinds five.
int run_anims(const EnemyShotOptions& o) {
    const EnemyData* data = ItemDB::enemy(o.enemy);
    if (!data) {
        std::fprintf(stderr, "korvelin-shot: no enemy \"%s\"\n", o.enemy.c_str());
        return 2;
    }
    Scene scene;
    if (!o.preview && !scene.bake()) {
        std::fprintf(stderr, "korvelin-shot: the atlas could not be baked\n");
        return 1;
    }
    if (o.preview)
        scene.start();
    const bool boss = data->is_boss;
    const int moments = 6;
    int row = 0;
    auto caption = [&](const std::string& title, const std::string& detail) {
        const double y = 24 + CELL_H * row;
        scene.panel(Rect2(0, CELL_H * row, CAPTION_W, CELL_H), false);
        scene.text({10, y + CELL_H / 2 - 10}, title, 17, LABEL);
        scene.text({10, y + CELL_H / 2 + 10}, detail, 11, DIM);
    };
    // Draws the cell and returns the point for the feet, not the corner: the first cell of row 0
    // starts at (150, 0) and returns (270, 179.2).
    auto cell = [&](int i, const std::string& note) {
        const Vec2 corner(CAPTION_W + CELL_W * i, CELL_H * row);
        scene.panel(Rect2(corner, {CELL_W, CELL_H}));
        scene.text(corner + Vec2(0, CELL_H - 9), note, 12, DIM, CELL_W);
        return corner + Vec2(CELL_W / 2, CELL_H * 0.64);
    };
    char buf[64];

    caption("hit flash", "×3 fading in 0.08 s");
    // The damage is tiny, so the hit registers while health stays practically the same.
    // tick_status then ages the flash to t, and set_anim comes last so that all five cells hold
    // one pose.
    for (int i = 0; i < 5; ++i) {
        const double t = 0.02 * i;
        std::snprintf(buf, sizeof buf, "%.2f s after the hit", t);
        Enemy* e = scene.enemy(o.enemy, cell(i, buf), o);
        e->take_damage(1e-6, true);
        e->tick_status(t);
        e->set_anim(0.35);
    }
    ++row;

    if (!boss) {
        caption("death", "by kind");
        // Placed far outside the picture, only to ask how long this kind's death lasts.
        Enemy* probe = scene.enemy(o.enemy, {-1000, -1000}, o);
        const double dur = probe->death_duration();
        for (int i = 0; i < moments; ++i) {
            // Divides by the number of moments, so the last cell shows 5/6 of the death and not
            // its end: 0.5 s of a 0.6 s death.
            const double t = dur * i / moments;
            std::snprintf(buf, sizeof buf, "%.2f s of %.2f", t, dur);
            Enemy* e = scene.enemy(o.enemy, cell(i, buf), o);
            e->play_death();
            e->update(t);
        }
        ++row;

        caption("shatter", "part images as debris");
        for (int i = 0; i < moments; ++i) {
            const double t = 0.16 * i;
            std::snprintf(buf, sizeof buf, "%.2f s", t);
            const Vec2 at = cell(i, buf);
            Enemy* e = scene.enemy(o.enemy, at, o);
            // The figure is drawn once, so that the pieces know their size.
            e->update_canvas();
            // Shared with the draw callback below, which runs only at render time, long after this
            // loop pass has ended.
            auto fx = std::make_shared<FxLayer>();
            EnemyEffects thrown(*fx);
            const bool pieces = e->shatter(thrown);
            e->play_death();
            // A shattered enemy is gone 0.06 s after its death; its pieces take over.
            if (t < 0.06)
                e->update(t);
            else
                e->visible = false;
            // Whole frame steps round the age up: 0.16 s takes ten steps, about 0.167 s.
            for (double done = 0; done < t; done += 1.0 / 60.0)
                fx->tick(1.0 / 60.0);
            // Added to the enemy's own holder, so that the pieces share its origin.
            auto* layer = e->parent()->add<Visual>("Fx");
            layer->z_index = 40;
            layer->on_draw = [fx](Canvas& c) { draw_fx(c, *fx); };
            // Only the first cell says whether shatter() threw anything. The offset undoes the one
            // cell() added, back to the corner and 16 units down.
            if (i == 0)
                scene.text(at + Vec2(-CELL_W / 2, -CELL_H * 0.64 + 16), pieces ? "pieces thrown" : "no pieces", 11, DIM,
                           CELL_W);
        }
        ++row;
    }

    caption("absorb", "into the core, 0.25 s");
    for (int i = 0; i < 5; ++i) {
        const double t = 0.05 * i;
        std::snprintf(buf, sizeof buf, "%.2f s", t);
        const Vec2 at = cell(i, buf);
        Enemy* e = scene.enemy(o.enemy, at, o);
        e->play_absorb(e->position + Vec2(70, 20));
        e->update(t);
    }
    ++row;

    if (boss) {
        const double dur = Enemy::FALL_DEFAULT;
        caption("fall", Enemy::boss_fall_style(o.enemy));
        for (int i = 0; i < moments; ++i) {
            // Spreads the cells from 0 to 0.96 of the fall in steps of 0.192, stopping short of
            // its end.
            const double t = dur * (i == moments - 1 ? 0.96 : i / double(moments - 1) * 0.96);
            std::snprintf(buf, sizeof buf, "t = %.2f", t / dur);
            Enemy* e = scene.enemy(o.enemy, cell(i, buf), o);
            e->play_boss_death(dur);
            e->update(t);
        }
        ++row;
    }

    caption("marks", "status and boss layers");
    const char* notes[] = {"burning", boss ? "slowed (bosses show none)" : "slowed",
                           "cursed",  data->regen_per_sec > 0 ? "regenerating" : "regenerating (kind has none)",
                           "wanted",  "enraged, shield, ward"};
    // The index ties each note to its mark below. Index 3 sets nothing, since regeneration comes
    // from the kind's data, and only bosses reach index 5.
    for (int i = 0; i < (boss ? 6 : 5); ++i) {
        Enemy* e = scene.enemy(o.enemy, cell(i, notes[i]), o);
        if (i == 0)
            e->burn_time = 2;
        if (i == 1)
            e->apply_slow(0.3, 2);
        if (i == 2)
            e->curse_mult = 1.5;
        if (i == 4)
            e->wanted = true;
        if (i == 5) {
            e->enraged = true;
            // A fresh state replaces whatever was there, so shield and ward are the values set
            // here.
            e->boss = std::make_unique<BossState>();
            e->boss->shield = 50;
            e->boss->ward_t = 2;
        }
        e->redraw();
    }
    ++row;
    return scene.render(static_cast<int>(CAPTION_W + CELL_W * moments), static_cast<int>(CELL_H * row), o.scale, o.out);
}

} // namespace

// The language is set before any name or label is fetched. A scene name other than "enemy-anims"
// gives the grid.
int EnemyShot::run(const EnemyShotOptions& options) {
    Loc::set_lang(options.lang);
    if (options.scene == "enemy-anims")
        return run_anims(options);
    return run_grid(options);
}
