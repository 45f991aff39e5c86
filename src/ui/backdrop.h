#pragma once
// The full-screen night behind the start-up screen, campaign select, the city and every menu page: a graded sky, a
// large cratered moon and a ruined city's skyline on its ground line (the static layer), with forked lightning,
// flickering windows and drifting embers, snow or petals over it (the live layer). The static layer is baked into
// one picture per size and colours and shared through BakeCache, so screens that open in turn reuse it at once;
// until the picture arrives, or where nothing can be baked, it is drawn directly.
//
// The creating screen sets the colours and the ground line before adding it; when it enters the screen it applies
// the player's equipped menu theme (unless use_theme is off) and lays out its skyline from a fixed seed, so that
// every backdrop of the same width has the same city. It fills its parent and lets every touch through.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/control.h"

class Node;
class Texture;

class Backdrop : public Control {
public:
    // The skyline's generator seed, and the width the skyline covers at the least.
    static constexpr uint64_t SEED = 1337;
    static constexpr double MIN_SKYLINE_WIDTH = 720;
    static constexpr int PARTICLES = 40;
    // The moon: its centre from the top right corner, and its radius.
    static constexpr Vec2 MOON_FROM_TOP_RIGHT{200, 300};
    static constexpr double MOON_RADIUS = 90;
    // Seconds to the first strike.
    static constexpr double FIRST_STRIKE = 1.6;
    // A pending re-strike fires once the flash has faded below this.
    static constexpr double RESTRIKE_BELOW = 0.22;

    struct Building {
        double x = 0;
        double w = 0;
        double h = 0;
        bool broken = false;
        bool spire = false;
        // Where along the top a broken building's break falls, 0.2 to 0.8 of its width.
        double cut = 0.5;
        // Lit windows, each from the building's left edge and top.
        std::vector<Vec2> windows;
    };
    struct FarTower {
        double x = 0;
        double w = 0;
        double h = 0;
    };
    struct Particle {
        Vec2 pos;
        // Pixels per second.
        double speed = 0;
        double size = 0;
        double phase = 0;
    };
    struct Bolt {
        std::vector<Vec2> points;
        double width = 0;
    };
    // Everything the static layer is drawn from, copied into a bake so that it draws the same whatever the
    // backdrop does meanwhile.
    struct Scene {
        Color sky_top;
        Color sky_bottom;
        Color moon_color;
        double skyline_y = 0.62;
        bool show_city = true;
        std::vector<Building> buildings;
        std::vector<FarTower> towers;
    };

    Backdrop();
    ~Backdrop() override;

    // ---- settings, set before the backdrop is added ----
    Color sky_top{0.04, 0.03, 0.07};
    Color sky_bottom{0.22, 0.07, 0.12};
    // The moon's tint and glow; the main menu passes the themed value on to its scenery.
    Color moon_color{0.85, 0.25, 0.25};
    // The ground line, a fraction of the view's height.
    double skyline_y = 0.62;
    // The skyline, far towers, ground and haze.
    bool show_city = true;
    // Apply the player's equipped menu theme when shown.
    bool use_theme = true;
    // "ember", "snow" or "petal"; themes set it.
    std::string particle = "ember";

    // Colours and particles of a menu theme value ("bluemoon", "snow", "bloom"); any other value ("" when no theme
    // is equipped) brings back the colours and particles the backdrop had when it was shown (before it is shown it
    // changes nothing). On a backdrop already shown the static layer is baked again (or taken from the cache) for
    // the new colours.
    void apply_theme(std::string_view t);

    // The size drawn: the backdrop's own, or the viewport's while its width is still 0.
    Vec2 view_size() const;
    // The key of the shared picture of the static layer at the current settings and view size.
    std::string bake_key() const;

    // ---- state, for the screens' tests ----
    bool shown() const { return _shown; }
    const std::vector<Building>& buildings() const { return _scene.buildings; }
    const std::vector<FarTower>& far_towers() const { return _scene.towers; }
    const std::vector<Particle>& particles() const { return _particles; }
    const std::vector<Bolt>& bolts() const { return _bolts; }
    double flash() const { return _flash; }
    double next_strike() const { return _next_strike; }
    int pending_restrikes() const { return _restrikes; }
    // The baked picture in use, or null while the static layer is drawn directly.
    const std::shared_ptr<Texture>& baked() const { return _baked; }
    // The skyline width for a viewport width.
    static double skyline_width(double viewport_width);

    // ---- drawing, shared with the bake and the benchmark ----
    // The scene of the current settings and generated skyline.
    Scene scene() const;
    // The static layer of a scene for a view: sky, moon, and the city when shown.
    static void draw_static(Canvas& canvas, const Scene& scene, Vec2 view);
    // A node drawing the static layer, to be baked.
    static std::unique_ptr<Node> static_layer(const Scene& scene, Vec2 view);
    // The skyline and far towers over a skyline width and the particles of a view height, in the fixed seed's
    // order of draws.
    static void generate(double width, double height, std::vector<Building>& buildings, std::vector<FarTower>& towers,
                         std::vector<Particle>& particles);

    void update(double dt) override;
    void draw(Canvas& canvas) override;

protected:
    void size_changed() override;

private:
    void _show();
    void _step_particles(double dt, Vec2 view);
    void _step_lightning(double dt);
    void _strike();
    void _request_bake();
    void _bake();
    void _use_baked(std::shared_ptr<Texture> picture, Vec2 view);
    void _draw_live(Canvas& canvas, Vec2 view) const;

    // The colours and particles the backdrop was shown with, before the equipped theme.
    struct OwnLook {
        Color sky_top, sky_bottom, moon_color;
        std::string particle;
    };
    void _keep_own_look();
    std::optional<OwnLook> _own;

    Scene _scene;
    std::vector<Particle> _particles;
    std::vector<Bolt> _bolts;
    double _clock = 0;
    double _flash = 0;
    double _next_strike = FIRST_STRIKE;
    int _restrikes = 0;
    uint64_t _frames = 0;
    bool _shown = false;
    // A bake waits for the end of the frame it was asked in (layout has given the size by then).
    bool _bake_wanted = false;
    uint64_t _bake_frame = 0;
    // The view size the static layer was last baked for (zero: none, or the colours changed since).
    Vec2 _baked_for;
    // The picture in use and the view size it covers.
    std::shared_ptr<Texture> _baked;
    Vec2 _baked_view;
};
