#pragma once
// The battlefield of one night beneath everything that moves: the ground, the decor, the roads of the night's
// active routes, the rubble, dark bands and barricades of the paths closed tonight, the tower slots and the entry
// portals. Everything that stays fixed during the night is one static layer, rendered once into a picture and then
// shown as one textured rectangle (without a display the live layer stays and looks the same). Above it the view
// keeps the animated overlay (portal swirls, sealed marks, flow arrows, slot markers, the highlighted slot, walls,
// build markers, the range preview and the lightning flash), the lights' glows, the core view, the ambient
// particles, three drifting fog sheets and the vignette.
//
// A night on a display makes one as the battle's first child and hands it the battle and the night's map through
// setup() (BattleViews); the view builds
// itself on entering the tree. Without a battle every path counts as active, there are no flow arrows, every slot
// is empty and every wall point counts as on a road. The view draws in stage units (the battle carries the stage
// transform) and animates on real frame time: the battle's speed, pause, hit-stop and slow motion never touch it.
// Every random choice of the static layer is seeded from the map id, so a map always looks the same.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/decor_art.h"
#include "data/map_data.h"
#include "engine/core/handle.h"
#include "engine/core/rng.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/visual.h"

class Battle;
class CoreView;
class Texture;

// The range circle the overlay shows around a tower or an empty slot.
struct RangePreview {
    Vec2 pos;
    double radius = 0;
    bool operator==(const RangePreview&) const = default;
};

// A pile of stones on a path that is closed tonight.
struct RubblePile {
    Vec2 pos;
    // In [0, 1): scatters, sizes and turns the pile's stones.
    double seed = 0;
    bool operator==(const RubblePile&) const = default;
};

// The look of a wall: body, dark and spike colours, spike length and count, triangles (ice) or strokes.
struct WallPalette {
    Color body;
    Color dark;
    Color spike;
    double spike_length = 12;
    int spikes = 3;
    bool ice = false;
};

// The ambient particles of a map's kind: the emitter's settings and whether they add light.
struct AmbientLook {
    ParticleSettings settings;
    bool additive = false;
};

class MapView : public Visual {
public:
    // A closed path's samples farther than this from every active route get rubble (0.75 × PATH_WIDTH).
    static constexpr double RUBBLE_CLEARANCE = 42.0;
    // Arc-length step of a closed path's samples.
    static constexpr double RUBBLE_STEP = 18.0;
    // Seconds to the first lightning flash on a rainy map, the flash's length, and the spread of later ones.
    static constexpr double FIRST_FLASH = 6.0;
    static constexpr double FLASH_TIME = 0.35;
    static constexpr double FLASH_GAP_MIN = 5.0;
    static constexpr double FLASH_GAP_MAX = 11.0;
    // Seconds a wall takes to grow when it is built.
    static constexpr double WALL_BUILD_TIME = 0.45;
    // Depths of the view's children above the battle's units.
    static constexpr int CORE_Z = 8;
    static constexpr int FOG_Z = 45;
    static constexpr int AMBIENT_Z = 46;
    static constexpr int VIGNETTE_Z = 50;

    MapView();
    ~MapView() override;

    // The equipped wall look ("spike", "ice" or ""), set by the battle before set-up.
    std::string wall_style;
    // The equipped core look, handed to the core view the view makes.
    std::string core_style;
    // Pixels per stage unit of the static layer's bake; 0 takes the display's render scale (tools that render at
    // another size than the window set it).
    double bake_scale = 0;
    // A view that nothing draws yet (set before set-up): the pictures (the static layer's ground, roads
    // and props, its bake, the fog sheets, the vignette and the ambient particles) are made at the first frame that
    // draws the view, not at set-up; until then the static layer is an empty stand-in.
    bool headless = false;

    // Takes the battle (or nothing) and the night's map; called before the view enters the tree.
    void setup(Battle* battle, const MapData& map);
    // The viewport the battlefield is fitted into (visible and safe rectangles, as MapLayout takes them). Unless
    // one is set, the display's. Setting another one after the view was built fits everything that depends on the
    // screen's size anew (the decor band below the stage, the static layer and its bake, the weather).
    void set_viewport(const Rect2& visible, const Rect2& safe);

    void on_enter() override;
    void update(double dt) override;
    // Records nothing of its own; the first time a headless view is drawn, its pictures are made for the next frame.
    void draw(Canvas& canvas) override;
    // The pictures are made (always, unless headless and never drawn yet).
    bool has_pictures() const { return _pictures; }

    // Starts (or restarts from nothing) the growing of a wall that was just built.
    void play_wall_build(int index);
    // The range circle to show, none to hide it; the overlay redraws at once.
    void set_preview(std::optional<RangePreview> preview);
    const std::optional<RangePreview>& preview() const { return _preview; }
    // The slot a menu is open for (−1: none); outlined while no tower stands on it; the overlay redraws at once.
    void set_highlight_slot(int slot);
    int highlight_slot() const { return _highlight_slot; }
    // The baked picture has replaced the live static layer.
    bool is_static_baked() const { return _static_baked; }
    // The map's painted image of that name ("ground", "road", "slot", "prop_1" …), or null.
    std::shared_ptr<Texture> map_art(std::string_view name) const;
    // Made by the view at set-up, placed on the core.
    CoreView* core_view() const { return _core_view; }

    // ---- what the view was built from ----
    const MapData& map() const { return _map; }
    // Indices of the map's paths open tonight, in route order.
    const std::vector<int>& active_routes() const { return _routes; }
    const std::vector<DecorItem>& decor() const { return _decor; }
    // The decor items that carry a light (none when the theme has prop images).
    const std::vector<DecorItem>& lights() const { return _lights; }
    // One entry point per active route, in route order.
    const std::vector<Vec2>& portals() const { return _portals; }
    // At most one barricade per closed path.
    const std::vector<Vec2>& sealed() const { return _sealed; }
    const std::vector<RubblePile>& rubble() const { return _rubble; }
    // The dark bands over the closed paths' stretches away from every active route.
    std::vector<std::vector<Vec2>> sealed_bands() const;
    // The visible screen in stage units, and the spare height below the stage.
    const Rect2& screen_rect() const { return _screen; }
    double extra_height() const { return _extra; }
    double time() const { return _time; }
    // Seconds of lightning flash left, and to the next flash.
    double flash() const { return _flash; }
    double next_flash() const { return _next_flash; }
    // Running wall builds: wall index → progress 0..1.
    const std::map<int, double>& wall_builds() const { return _wall_build; }
    // The static layer (live, or the sprite of its picture once baked), the overlay, the glow decor, the rune lines,
    // the fog sheets and the vignette.
    Visual* static_layer() const { return _static_layer; }
    Visual* overlay() const { return _dynamic; }
    Visual* glow_decor() const { return _glow_decor; }
    const std::vector<Visual*>& rune_lines() const { return _rune_lines; }
    const std::vector<Visual*>& fog() const { return _fog; }
    ParticleEmitter* ambient() const { return _ambient; }
    Visual* vignette() const { return _vignette; }
    // Builds a static layer like the one the view shows (the bake renders such a copy).
    std::unique_ptr<Visual> make_static_layer() const;
    // Starts making the generated pictures a view of the map draws (its ground, grit and road stones where the map
    // has no painted ones, and the fog sheets) on worker threads, so that the view's first frame finds them made.
    static void make_pictures_ahead(const MapData& map);

    // ---- the rules, as plain functions of the map ----
    // The map id's string hash as a non-negative 32-bit value: the seed of all of the map's scenery.
    static uint32_t map_hash(const MapData& map);
    // Where a slot image's flat top face lies, as a fraction of its height, by decor (0.43 for an unknown one).
    static double slot_face(std::string_view decor);
    // The point keeps margin clear of every path (active or not), every slot and the core.
    static bool free_spot(const MapData& map, Vec2 p, double margin);
    // The decor items of a map, seeded from its id: up to 121 in the field, then more in the band below the stage
    // when the screen has more than 8 units of spare height there.
    static std::vector<DecorItem> place_decor(const MapData& map, double extra_height);
    // Where a route's enemies come in: 18 units below the point where it first crosses the top bar's lower edge
    // downward, or its first point when it never does.
    static Vec2 entry_point(const std::vector<Vec2>& points);
    // A wall stands across the first segment of any path that passes within 2 units of it: upright across a road
    // that runs more across than down, level otherwise; upright when no path passes.
    static bool wall_is_vertical(const MapData& map, Vec2 point);
    // The wall's length factor at build progress p: a back ease-out, 0 at 0, about 1.10 near 0.58, 1 at 1.
    static double wall_grow(double progress);
    static WallPalette wall_palette(std::string_view style);
    // The particles of an ambient kind ("ash", "rain", "spores", "embers", "stars", "bubbles", "data", "leaves",
    // "petals"; any other is "ash") over a screen rectangle in stage units, tinted by the map's accent where the kind
    // says so. Wider screens get more data bits, leaves and petals, taller ones longer lives, so that particles still
    // cross the whole screen.
    static AmbientLook ambient_look(std::string_view ambient, const Rect2& screen, const Color& accent);
    // The rubble piles of a closed path and its barricade (none when no sample is far enough below y 144).
    static void collect_rubble(const MapData& map, int path, const std::vector<int>& routes,
                               std::vector<RubblePile>& rubble, std::vector<Vec2>& sealed);
    // The runs of a closed path's samples farther than 42 units from every active route, two points or more.
    static std::vector<std::vector<Vec2>> sealed_segments(const MapData& map, int path, const std::vector<int>& routes);

    struct StaticScene;

private:
    void _build();
    void _fit();
    void _build_decor();
    void _bake_static_layer();
    void _bake_done(std::shared_ptr<Texture> texture, uint64_t live_id, uint64_t generation);
    void _replace_static_layer(std::unique_ptr<Visual> layer);
    std::shared_ptr<const StaticScene> _scene() const;
    std::pair<Rect2, Rect2> _viewport() const;

    // The overlay and the glow decor.
    void _draw_dynamic(Canvas& c) const;
    void _draw_glow_decor(Canvas& c) const;
    void _draw_wall(Canvas& c, Vec2 p, bool vertical, double ratio, double grow) const;
    void _draw_build_marker(Canvas& c, Vec2 p, bool vertical) const;
    void _add_seg(Vec2 a, Vec2 b, const Color& color) const;
    void _add_arc(Vec2 center, double radius, double start, double span, int chords, const Color& color) const;

    // The static layer, its bake and the weather, at set-up or (headless) at the first drawn frame.
    void _make_pictures();
    // Ambient particles, fog and vignette.
    void _add_weather();
    void _fit_weather();
    void _refit_ambient();
    void _move_fog(double dt);

    Handle<Battle> _battle;
    MapData _map;
    bool _set_up = false;
    bool _built = false;
    bool _pictures = false;
    bool _drawn = false;
    std::optional<RangePreview> _preview;
    int _highlight_slot = -1;

    std::vector<int> _routes;
    Rect2 _screen;
    double _extra = 0;
    std::optional<std::pair<Rect2, Rect2>> _fixed_viewport;

    Visual* _static_layer = nullptr;
    bool _static_baked = false;
    // Counts the static layers built: a bake of an older one is dropped.
    uint64_t _static_generation = 0;
    Visual* _glow_decor = nullptr;
    Visual* _dynamic = nullptr;
    std::vector<Visual*> _rune_lines;
    double _rune_strength = 1;
    CoreView* _core_view = nullptr;
    ParticleEmitter* _ambient = nullptr;
    std::vector<Visual*> _fog;
    Visual* _vignette = nullptr;

    std::vector<DecorItem> _decor;
    std::vector<DecorItem> _lights;
    std::vector<Vec2> _portals;
    std::vector<Vec2> _sealed;
    std::vector<RubblePile> _rubble;
    // Wall orientations, worked out once: the paths do not change.
    std::vector<bool> _wall_vertical;

    double _time = 0;
    double _flash = 0;
    double _next_flash = FIRST_FLASH;
    std::map<int, double> _wall_build;
    uint64_t _frame = 0;
    // The lightning's cosmetic draws: never the battle's generator, nor the process-wide one that a seeded
    // simulation relies on.
    Rng _sky;

    // The overlay's thin strokes, gathered for one batched draw.
    mutable std::vector<Vec2> _segs;
    mutable std::vector<Color> _seg_colors;
};
