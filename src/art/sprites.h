#pragma once
// The battlefield's sprite atlas: every picture that the towers and enemies draw again and again (tower bodies,
// turrets and caps of every kind and level, the frost, mortar and curse towers' extra parts, every animation frame
// of the current campaign's enemies, and a few generic shapes) rendered once into one texture, with a region per
// picture. Towers and enemies register with it and then draw these pictures, and all their simple shapes, as
// textured quads of that one texture through a SpritePen; without an atlas the same pen draws the same things
// directly (the fallback mode).
//
// One instance, owned by Services. What the atlas is drawn for (the campaign and the tower theme) is passed in by
// the caller; the atlas bakes again when either changes. A bake takes two drawn frames; while it runs the previous
// atlas stays in force, and requests made meanwhile fold into one more bake. Without a display nothing is baked and
// everything draws through the fallbacks.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "art/baker.h"
#include "art/towers/tower_art.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"

class Canvas;
class Node;
class Texture;
class Visual;
class SpritePen;

// One picture to bake: its lookup key, the box it covers around its origin in its own drawing units (the origin is
// where it is later drawn, so the box reaches into negative coordinates), how it is drawn, and whether it gets the
// dark rim and shading of enemy frames.
struct AtlasEntry {
    std::string key;
    Rect2 box;
    std::function<void(Canvas&)> draw;
    bool outlined = false;
};

// Where a picture lies in the atlas, in pixels, and the box it is drawn back into, so that a picture keeps its size
// and origin whatever the bake's scale.
struct AtlasRegion {
    Rect2 source;
    Rect2 local;
};

// The offscreen baking the atlas runs on: the display's in the game, a fake in tests.
class AtlasBaker {
public:
    virtual ~AtlasBaker() = default;
    virtual bool can_bake() const = 0;
    // Pixels per drawing unit the atlas would like (the screen's density).
    virtual double render_scale() const = 0;
    // The largest texture side the renderer takes; 0 when it cannot tell.
    virtual int max_texture_size() const = 0;
    // Bakes content over rect at scale on a transparent background; done hears back later, on the main thread.
    virtual void bake(std::unique_ptr<Node> content, const Rect2& rect, double scale, Baker::Done done) = 0;

    // Baker's baking, carried by a node of the running tree.
    static std::shared_ptr<AtlasBaker> display();
    // The same baking at a density of the caller's choice instead of the screen's (tools and benchmarks); a scale
    // of 0 or less keeps the screen's.
    static std::shared_ptr<AtlasBaker> display_at(double scale);
    // Never bakes (a program without a display).
    static std::shared_ptr<AtlasBaker> none();
};

class Sprites {
public:
    // Width of the packing area and the gap around every box, drawing units.
    static constexpr double ATLAS_WIDTH = 1024;
    static constexpr double PAD = 8;
    // Neither side of the baked picture passes this many pixels.
    static constexpr int MAX_SIDE = 4096;
    // The group of the registered nodes.
    static constexpr std::string_view ATLAS_USERS = "atlas_users";

    struct Summon {
        std::string_view boss;
        std::string_view summon;
    };
    // Kinds a boss's kit calls up during a night, which are baked with the boss's campaign although its lists do not
    // name them.
    static constexpr std::array<Summon, 4> BOSS_SUMMONS = {{{"enemy_bio_boss", "enemy_bio_slime"},
                                                            {"enemy_swarm_boss", "enemy_swarm_wasp"},
                                                            {"enemy_orb_boss", "enemy_orb_trooper"},
                                                            {"enemy_hw_pumpkin_king", "enemy_hw_scarecrow"}}};

    explicit Sprites(std::shared_ptr<AtlasBaker> baker = AtlasBaker::display());
    ~Sprites();
    Sprites(const Sprites&) = delete;
    Sprites& operator=(const Sprites&) = delete;

    // The running instance, or null.
    static Sprites* get();

    // ---- theme and enemy lists ----
    // The tower theme of a campaign: the player's look when it is not "auto" and owned, else the campaign's "theme",
    // else "modern" for the modern group and "classic" for every other.
    static std::string tower_skin(std::string_view campaign, std::string_view look, bool look_owned);
    // A campaign's "enemies" list (every catalogue enemy when it has none), each id followed by the kind it splits
    // into when that one is not listed yet; no id twice.
    static std::vector<std::string> campaign_enemies(std::string_view campaign);
    // Every kind that can appear in a campaign's nights: campaign_enemies, then the kinds its waves name and the
    // kinds its bosses call up, each with the kind it splits into.
    static std::vector<std::string> atlas_enemies(std::string_view campaign);

    // ---- keeping the atlas fresh ----
    // Start-up: takes the campaign and theme and, when baking is possible, bakes at the start of the next frame.
    void start(std::string_view campaign, std::string_view theme);
    // The run moved to another campaign: the atlas is stale (it bakes at the next ensure_fresh).
    void on_campaign_changed(std::string_view campaign, std::string_view theme);
    // The player picked a look: the atlas is stale when the theme's name changed.
    void refresh_skin(std::string_view theme);
    // Before a battle: takes the campaign and theme and bakes when the atlas is stale.
    void ensure_fresh(std::string_view campaign, std::string_view theme);
    // Starts a bake unless one runs or baking is impossible; it goes on by itself.
    void bake_atlas();
    // From the start of a bake until its result has been installed, dropped or found empty.
    bool is_baking() const { return _baking; }
    // The installed atlas no longer matches the campaign or the theme.
    bool is_stale() const { return _stale; }
    const std::string& campaign() const { return _campaign; }
    const TowerTheme& theme() const { return _theme; }

    // ---- the installed atlas ----
    // Registers a node that draws through its pen: it joins ATLAS_USERS and, once an atlas is installed, blends
    // premultiplied (the atlas's material), which puts its pen in atlas mode.
    void attach(Visual& node);
    // An atlas is installed and the node carries its material.
    bool uses_atlas(const Visual& node) const;
    // The pen of a node redrawing on its canvas: atlas mode when uses_atlas, else the fallbacks.
    SpritePen pen(const Visual& node, Canvas& canvas) const;
    bool baked() const { return _installed != nullptr; }
    std::shared_ptr<Texture> atlas() const;
    // The installed region of a key, or null.
    const AtlasRegion* region(std::string_view key) const;
    size_t region_count() const;
    // Sent after each installation of a new atlas.
    Signal<> atlas_ready;

    // ---- the bake's steps, in order ----
    // The pictures to bake for the current campaign and theme, in build order.
    std::vector<AtlasEntry> entries() const;
    // Packed top-left corners of the entries after sort() and the atlas's packed height, in drawing units.
    struct Packing {
        std::vector<Vec2> corners;
        double height = 0;
    };
    // Tallest box first; entries of equal height keep their build order.
    static void sort(std::vector<AtlasEntry>& entries);
    // Shelf packing: rows left to right, PAD around every box, a new row when a box would end within PAD of the
    // right edge.
    static Packing pack(const std::vector<AtlasEntry>& entries);
    // The render scale, capped so that neither side passes MAX_SIDE nor the renderer's largest texture.
    static double bake_scale(double render_scale, double height, int max_texture_size);
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using RegionTable = std::unordered_map<std::string, AtlasRegion, KeyHash, std::equal_to<>>;
    // The regions of packed entries at a scale; the "white" source is inset to its central 40%.
    static RegionTable regions(const std::vector<AtlasEntry>& entries, const Packing& packing, double scale);
    // The node tree a bake renders: one node per entry at its packed place.
    std::unique_ptr<Node> content(std::vector<AtlasEntry> entries, const Packing& packing) const;

    // ---- colours ----
    // (r·a, g·a, b·a, a): the form every colour takes under the atlas's premultiplied blend.
    static constexpr Color pm(const Color& c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }
    // (r·a, g·a, b·a, 0): under the premultiplied blend it darkens nothing and adds its light.
    static constexpr Color glow(const Color& c) { return {c.r * c.a, c.g * c.a, c.b * c.a, 0}; }

    // The level star around the origin: an outer star, an inner one and a highlight.
    static void draw_star(Canvas& canvas);

    struct Installed;

private:
    void _apply_theme(std::string_view theme);
    void _bake_finished(std::shared_ptr<Texture> texture, std::shared_ptr<RegionTable> table);
    void _install(std::shared_ptr<Texture> texture, RegionTable table);
    std::shared_ptr<Texture> _shade_texture() const;

    std::shared_ptr<AtlasBaker> _baker;
    std::string _campaign;
    TowerTheme _theme;
    std::shared_ptr<const Installed> _installed;
    bool _baking = false;
    bool _rebake_pending = false;
    bool _stale = false;
    mutable std::shared_ptr<Texture> _shade;
    // Bakes and deferred starts hear back only while this lives.
    std::shared_ptr<char> _alive = std::make_shared<char>();
};

// The drawing operations of one node's redraw, on its canvas. Each replaces the canvas's transform with the one it
// needs and leaves it so; reset() restores the identity before anything is drawn directly. In atlas mode each
// operation is one textured quad of the atlas with a premultiplied colour; in fallback mode it draws the same with
// plain shapes and straight colours, apart from these differences: rings keep their baked width in atlas mode
// (2.5 × radius / 31) and the caller's width in fallback mode; soft glows add light only in atlas mode and are drawn
// at half alpha otherwise; part() tints only in atlas mode.
class SpritePen {
public:
    // A pen that always draws the fallbacks (previews, tools).
    explicit SpritePen(Canvas& canvas) : _canvas(&canvas) {}
    SpritePen(Canvas& canvas, const Sprites::Installed* atlas) : _canvas(&canvas), _atlas(atlas) {}

    bool atlas_mode() const { return _atlas != nullptr; }
    Canvas& canvas() { return *_canvas; }

    // The picture of key at pos, turned and scaled; in fallback mode, or when the atlas lacks the key, fallback
    // draws it under the same transform, untinted.
    template <class Fallback>
    void part(std::string_view key, Fallback&& fallback, Vec2 pos, double rotation = 0, Vec2 scale = {1, 1},
              const Color& color = {1, 1, 1, 1}) {
        _transform(Transform2D::from(pos, rotation, scale));
        if (!_atlas) {
            fallback(*_canvas);
            return;
        }
        if (_region(key, color))
            return;
        // A key the atlas lacks: its own drawing, in the premultiplied colours this node now blends with.
        size_t first = _vertices();
        fallback(*_canvas);
        _premultiply_from(first);
    }
    void rect(const Rect2& rect, const Color& color);
    // A straight band of that width from a to b with square ends.
    void line(Vec2 a, Vec2 b, double width, const Color& color);
    void disk(Vec2 center, double radius, const Color& color);
    void soft(Vec2 center, double radius, const Color& color, bool additive = true);
    void soft_ellipse(Vec2 center, Vec2 size, const Color& color, bool additive = true);
    // An ellipse outline of radii rx and ry; nothing for a radius ≤ 0.
    void ring_ellipse(Vec2 center, double rx, double ry, const Color& color, double width = 2.5);
    void shadow(Vec2 center, Vec2 size, double alpha = 1);
    void ring(Vec2 center, double radius, const Color& color, double width = 2.5);
    void star(Vec2 center, double scale = 1);
    // Pictures and strokes that are not atlas quads, drawn in the colours the node blends with (premultiplied in
    // atlas mode): an image over rect under a transform (an additive one adds its light in atlas mode and is drawn
    // at half alpha otherwise, like soft glows), a polyline, an arc from start to end (radians, clockwise on screen)
    // through points points.
    void image(const std::shared_ptr<Texture>& texture, const Rect2& rect, const Color& color = {1, 1, 1, 1},
               const Transform2D& transform = {}, bool additive = false);
    void polyline(const std::vector<Vec2>& points, double width, const Color& color);
    void arc(Vec2 center, double radius, double start, double end, int points, double width, const Color& color);
    void reset();

private:
    void _transform(const Transform2D& t);
    // Draws the key's region into its box; false when the atlas has no such key.
    bool _region(std::string_view key, const Color& color);
    bool _generic(const AtlasRegion* region, const Color& premultiplied);
    size_t _vertices() const;
    void _premultiply_from(size_t first);

    Canvas* _canvas;
    const Sprites::Installed* _atlas = nullptr;
};
