#pragma once
// The main menu's drawn scene around the game's title: a starry night with the backdrop's moon and its rays, three
// ridges of hills and a far castle, the besieged citadel with its seven towers on a cliff above the title, horizon
// haze, bats, drifting fog, dark side cliffs with a dead tree, a raven and two gravestones, a vignette, and around
// the title a heraldic shield with crossed swords between two burning torches, with a bronze divider under the
// taglines. Every element is placed from the title's rectangle at each drawing, so the scene follows the title
// through the menu's layout and intro. It lies over a backdrop drawn without its city.
//
// In art mode (the painted menu layers are packed) it lies between the painted castle and the painted foreground
// and draws only mist, bats, rising embers, lightning flashes, a dark pool behind the title, the vignette, the
// crest with its torches and the divider. It fills its parent and lets every touch through.
//
// On screen the scene is drawn as runs of children, in its order: a run of still pieces (stone, hills, haze, the
// vignette) is recorded again only when the title, the view or the moon's colour moves; a run of moving pieces
// (stars, lights, flames, fog, bats) between them every second frame. Recorded outside a tree (a test's canvas) it
// draws the whole scene into its own canvas.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/control.h"

class Texture;

class CitadelScenery : public Control {
public:
    // Generator seeds: the scenery's stars, bats and embers; its ridges far to near; the citadel's own ridge; the
    // left and right cliffs.
    static constexpr uint64_t SEED = 77;
    static constexpr uint64_t RIDGE_SEEDS[3] = {21, 33, 47};
    static constexpr uint64_t CITADEL_RIDGE_SEED = 9;
    static constexpr uint64_t LEFT_CLIFF_SEED = 5;
    static constexpr uint64_t RIGHT_CLIFF_SEED = 8;
    static constexpr int EMBERS = 34;
    static constexpr int STARS = 70;
    static constexpr int BATS = 5;
    // The backdrop's moon: its centre from the top right corner; no star within this distance of it.
    static constexpr Vec2 MOON_FROM_TOP_RIGHT{200, 300};
    static constexpr double STAR_CLEAR = 150;
    // The citadel is drawn larger than its plan about its base point.
    static constexpr double CITADEL_SCALE = 1.22;
    // Torches stay this far inside the edges.
    static constexpr double TORCH_MARGIN = 40;
    static constexpr double DIVIDER_HALF = 220;
    // Art mode: seconds to the first lightning flash.
    static constexpr double FIRST_FLASH = 4;

    static constexpr Color STONE{0.028, 0.017, 0.032};
    static constexpr Color STONE_MID{0.045, 0.027, 0.05};
    static constexpr Color RIM{0.75, 0.18, 0.16, 0.4};

    struct Ember {
        Vec2 at;
        double speed = 0;
        double size = 0;
        double phase = 0;
    };
    struct Star {
        // Fractions of the view; y within the upper half.
        Vec2 at;
        double radius = 0;
        double phase = 0;
        double twinkle = 0;
    };
    struct Bat {
        double speed = 0;
        double height = 0;
        double phase = 0;
        double size = 0;
        double wobble = 0;
    };

    CitadelScenery();
    ~CitadelScenery() override;

    // ---- settings ----
    // The widget whose rectangle anchors the scene; nothing is drawn without it.
    Handle<Control> title;
    // The divider is drawn under this widget; none: no divider.
    Handle<Control> divider_under;
    // The moon's halo, its rays and the horizon haze; the menu passes the backdrop's themed moon colour.
    Color moon_color{0.85, 0.25, 0.25};
    bool art_mode = false;

    // ---- state, for tests ----
    const std::vector<Star>& stars() const { return _stars; }
    const std::vector<Bat>& bats() const { return _bats; }
    const std::vector<Ember>& embers() const { return _embers; }
    double clock() const { return _clock; }
    void set_clock(double t) { _clock = t; }
    double flash() const { return _flash; }
    double next_flash() const { return _next_flash; }
    // The title's rectangle in the scenery's own units (empty without a title).
    Rect2 title_rect() const;
    // Where the two torches stand for a title rectangle in a view of width w.
    static Vec2 torch_position(const Rect2& title, double w, double side);

    // The shared vignette: clear to 0.55 of the way from (0.5, 0.45) to (1.05, 1.0), black at 0.85 at the end.
    static std::shared_ptr<Texture> vignette();

    // The runs drawn on screen, in order (none before the first frame in a tree): true for a moving one.
    std::vector<bool> run_kinds() const;

    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    class Pen;
    void _generate();
    // The whole scene, through the pen: each piece goes into its run.
    void _draw_scene(Pen& p) const;
    void _make_runs();
    void _draw_full(Pen& p, Vec2 view, const Rect2& title) const;
    void _draw_art(Pen& p, Vec2 view, const Rect2& title) const;
    void _draw_crest_runs(Pen& p, Vec2 view, const Rect2& title) const;
    void _draw_stars(Canvas& c, Vec2 view) const;
    void _draw_ridges(Canvas& c, Vec2 view, Vec2 b) const;
    void _draw_far_castle(Canvas& c, Vec2 b) const;
    void _draw_far_lights(Canvas& c, Vec2 b) const;
    void _draw_moon_light(Canvas& c, Vec2 view) const;
    void _draw_citadel(Pen& p, Vec2 view, Vec2 b) const;
    void _draw_wall(Canvas& c, double x0, double x1, double g, double h) const;
    void _draw_wall_lights(Canvas& c, double x0, double x1, double g, double h) const;
    void _draw_tower(Canvas& c, double x, double g, double w, double h, int kind) const;
    void _draw_tower_lights(Canvas& c, double x, double g, double w, double h, int kind) const;
    void _draw_keep_banner(Canvas& c, double x, double top) const;
    void _draw_rose(Canvas& c, double x, double top) const;
    void _draw_haze(Canvas& c, Vec2 view, double base) const;
    void _draw_bats(Canvas& c, Vec2 view) const;
    void _draw_fog(Canvas& c, Vec2 view, double base) const;
    void _draw_foreground(Canvas& c, Vec2 view, Vec2 b) const;
    void _draw_crest_glow(Canvas& c, const Rect2& title) const;
    void _draw_crest(Canvas& c, Vec2 view, const Rect2& title) const;
    void _draw_torch(Canvas& c, Vec2 p, double side) const;
    void _draw_flame(Canvas& c, Vec2 p, double side) const;
    void _draw_divider(Canvas& c, Vec2 view) const;

    // What the still runs are drawn from: when it changes they are drawn again.
    struct StillKey {
        Vec2 view;
        Rect2 title;
        double divider_y = 0;
        Color moon;
        bool operator==(const StillKey&) const = default;
    };
    StillKey _still_key() const;

    std::vector<Ember> _embers;
    std::vector<Star> _stars;
    std::vector<Bat> _bats;
    bool _generated = false;
    double _clock = 0;
    uint64_t _frames = 0;
    double _next_flash = FIRST_FLASH;
    double _flash = 0;
    // The runs on screen, made for art mode or not, and the key their still runs were last drawn for.
    std::vector<Handle<Visual>> _runs;
    std::vector<bool> _run_kinds;
    bool _runs_art = false;
    StillKey _drawn_for;
};
