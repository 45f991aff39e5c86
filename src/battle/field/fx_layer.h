#pragma once
// Every short-lived visual of a night as plain records in seven capped lists: flashes, rings, sparks and other
// particles, bolts and beams (effect records), floating texts and damage numbers, falling debris, smoke, painted
// images and flights, ground decals and coins flying to the gold counter. Asking for an effect only appends
// records; tick() ages and moves them with the battle's step, and five surfaces (this node and four sublayers)
// draw them. Positions are stage units, y down; times are seconds of battle time. Every random value comes from
// the process-wide unseeded generator, never from the battle's seeded one.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/field/record_ring.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/visual.h"

class FxBrush;
class Texture;
using TexturePtr = std::shared_ptr<Texture>;

// One polyline of a lightning record with its width weight.
struct LightningLine {
    std::vector<Vec2> points;
    double weight = 1.0;
};

// How an effect record moves in tick(); the operation that makes a record of a moving type sets it.
enum class FxMotion : uint8_t { Still, Spark, Petal, Leaf, Ash, Lava, Flake, Soul, BigSoul };

// What an effect record shows; None only in a record not yet filled.
enum class FxType : uint8_t {
    None,
    Burst,
    Ring,
    Image,
    Spark,
    Soul,
    Petal,
    BigSoul,
    Ash,
    Flame,
    Meteor,
    Flake,
    Lava,
    Leaf,
    Shards,
    Rays,
    Pixels,
    Implode,
    Cracks,
    Bolt,
    Lightning,
    Beam,
    Streak,
    Warn,
    Pillar,
    SkyBeam,
};

// The plain values of an effect record, which a new record takes from here in one assignment.
struct EffectValues {
    // What every tick reads comes first, in 64 bytes together.
    FxMotion motion = FxMotion::Still;
    double t = 0.0;
    double dur = 0.0;
    Vec2 pos;
    Vec2 vel;
    double phase = 0.0;
    Color color{1, 1, 1, 1};
    Vec2 from;
    Vec2 to;
    double radius = 0.0;
    double size = 0.0;
    // Vertical squash of rings and warnings; absent means 1.
    std::optional<double> sq;
    double h = 0.0;
    double thick = 1.0;
    double axis = 0.0;
    int n = 0;
};

// One entry of the effects list. `type` selects the drawing (and goes with the record's motion).
struct EffectRecord : EffectValues {
    FxType type = FxType::None;
    TexturePtr tex;
    std::vector<Vec2> points;
    std::vector<LightningLine> lines;

    // 0..1 through its life.
    double k() const { return dur > 0.0 ? t / dur : 1.0; }
    // Back to a new record's values; the lists keep their room for the next record in this slot.
    void reset() {
        static_cast<EffectValues&>(*this) = EffectValues{};
        type = FxType::None;
        tex.reset();
        points.clear();
        lines.clear();
    }
};

// A floating text or damage number.
struct FxText {
    Vec2 pos;
    std::string label;
    Color color{1, 1, 1, 1};
    int size = 22;
    double t = 0.0;
    double dur = 0.9;
    Vec2 vel;
    // Present only on damage numbers.
    bool pop = false;
};

// A thrown piece: a part image, or a plain chunk without one.
struct FxDebris {
    TexturePtr tex;
    Vec2 pos;
    Vec2 size;
    Vec2 vel;
    double rot = 0.0;
    double spin = 0.0;
    double floor = 0.0;
    bool flip = false;
    Color tint{1, 1, 1, 1};
    double t = 0.0;
    double dur = 0.9;
    bool rest = false;
};

struct FxSmoke {
    Vec2 pos;
    Vec2 vel;
    double r = 0.0;
    Color color{1, 1, 1, 1};
    double t = 0.0;
    double dur = 0.9;
};

// A splat (with a colour) or a scorch (without).
struct FxDecal {
    Vec2 pos;
    double r = 0.0;
    double rot = 0.0;
    double t = 0.0;
    double dur = 3.0;
    std::optional<Color> color;
};

// A still painted image, or a flight when `fly` is set.
struct FxPainted {
    Vec2 pos;
    TexturePtr tex;
    double size = 0.0;
    double t = 0.0;
    double dur = 0.45;
    double phase = 0.0;
    bool fly = false;
    Vec2 from;
    Vec2 to;
    bool flip = false;
    bool ease = false;
};

struct FxCoin {
    Vec2 from;
    Vec2 to;
    Vec2 ctrl;
    // Starts at 0 or below: a start delay.
    double t = 0.0;
    double dur = 0.6;
    std::function<void()> cb;
};

class FxLayer : public Visual {
public:
    static constexpr size_t MAX_EFFECTS = 260;
    static constexpr size_t MAX_TEXTS = 60;
    // Plain damage numbers are refused from this many text entries on.
    static constexpr size_t TEXT_NUMBER_LIMIT = 28;
    static constexpr size_t MAX_DEBRIS = 70;
    static constexpr size_t MAX_SMOKE = 80;
    static constexpr size_t MAX_DECALS = 24;
    static constexpr size_t MAX_PAINTED = 40;
    static constexpr size_t MAX_COINS = 40;
    // More effect records than this and the look effects cut themselves down.
    static constexpr size_t BUSY = 150;

    FxLayer();

    // Nothing draws this layer: every list ages, expires and is capped as in play,
    // but nothing moves.
    bool headless = false;

    // Ages and moves every list by dt seconds of battle time.
    void tick(double dt);
    // True while the effects list holds more than BUSY records.
    bool busy() const { return _effects.size() > BUSY; }
    // Empties every list; no coin callback runs.
    void clear();

    // Flashes, rings and particles.
    void burst(Vec2 pos, Color color, double radius = 30.0, double duration = 0.3);
    void shockwave(Vec2 pos, Color color, double radius, double duration = 0.6, double squash = 1.0);
    void image(Vec2 pos, TexturePtr tex, double size, double duration = 0.35, std::optional<double> angle = {});
    void sparks(Vec2 pos, Color color, int count = 8, double speed = 180.0);
    void soul(Vec2 pos, Color color);
    void kill_style(Vec2 pos, std::string_view style);
    void flame(Vec2 from, Vec2 to, Color color);
    void meteor(Vec2 from, Vec2 to, double dur = 0.45, Color color = {1.0, 0.5, 0.1, 1.0});
    void snowfall(Rect2 area, Color color, int count, double dur = 1.8, bool rising = false, double size = 2.6);
    void lava_drops(Vec2 pos, int count, double speed);
    void leaves(Vec2 pos, Color color, int count = 6);
    // kind is Rays, Shards, Pixels, Implode or Cracks; any other kind lives and counts but draws nothing.
    void radial(FxType kind, Vec2 pos, Color color, double radius, double dur = 0.4, int n = 8);

    // Bolts, beams and markers.
    void bolt(const std::vector<Vec2>& points, Color color);
    void lightning(Vec2 from, Vec2 to, Color color, std::string_view variant = "wire", double thick = 1.0);
    void beam(Vec2 from, Vec2 to, Color color);
    void streak(Vec2 from, Vec2 to, TexturePtr tex, double axis, double dur = 0.2, double thick = 1.0);
    void warning(Vec2 pos, double radius, double dur, Color color, double squash = 1.0);
    void pillar(Vec2 pos, Color color, double height = 120.0);
    void sky_beam(Vec2 pos, Color color, double dur = 0.6);

    // Texts, debris, smoke, painted images, decals and coins.
    void text(Vec2 pos, std::string label, Color color, int size = 22);
    void damage_number(Vec2 pos, double amount, Color color, bool big = false);
    void debris(Vec2 pos, TexturePtr tex, Vec2 size, Vec2 vel, double floor_y, bool flip = false,
                Color tint = {1, 1, 1, 1}, double dur = 0.9);
    void chunks(Vec2 pos, Color color, int count, double speed);
    void smoke(Vec2 pos, Color color, int count = 5, double radius = 18.0, double dur = 0.9);
    void splat(Vec2 pos, double radius, Color color);
    void scorch(Vec2 pos, double radius);
    void painted(Vec2 pos, TexturePtr tex, double size, double duration = 0.45, std::optional<double> angle = {});
    void painted_flight(Vec2 from, Vec2 to, TexturePtr tex, double size, double duration = 0.3, bool nose_up = true,
                        bool ease_in = true);
    void coins(Vec2 from, Vec2 to, int count, std::function<void()> on_arrive = {});

    // The lists, oldest first, for the drawing and for tests.
    const RecordRing<EffectRecord>& effects() const { return _effects; }
    const RecordRing<FxText>& texts() const { return _texts; }
    const RecordRing<FxDebris>& debris_pieces() const { return _debris; }
    const RecordRing<FxSmoke>& smoke_puffs() const { return _smoke; }
    const RecordRing<FxDecal>& decals() const { return _decals; }
    const RecordRing<FxPainted>& painted_entries() const { return _painted; }
    const RecordRing<FxCoin>& coin_flights() const { return _coins; }

    // The four sublayers (text, smoke, debris, ground), made on entering the scene.
    Visual* text_layer() const { return _text_layer; }
    Visual* smoke_layer() const { return _smoke_layer; }
    Visual* debris_layer() const { return _debris_layer; }
    Visual* ground_layer() const { return _ground_layer; }

    void on_enter() override;
    // The main layer: the effect records in list order, then the coins, with additive blending.
    void draw(Canvas& canvas) override;

private:
    void _draw_effect(FxBrush& b, const EffectRecord& e);
    void _draw_coins(FxBrush& b);
    void _draw_texts(Canvas& canvas);
    void _draw_debris(Canvas& canvas);
    // Painted images and flights, then smoke puffs.
    void _draw_smoke(Canvas& canvas);
    // Decals, then the back halves of rings and warnings that lie on the ground.
    void _draw_ground(Canvas& canvas);

    // A new record, appended through the cap (the oldest gives way) and reset, for the caller to fill.
    EffectRecord& _record();
    bool _anything_held() const;

    RecordRing<EffectRecord> _effects{MAX_EFFECTS};
    RecordRing<FxText> _texts{MAX_TEXTS};
    RecordRing<FxDebris> _debris{MAX_DEBRIS};
    RecordRing<FxSmoke> _smoke{MAX_SMOKE};
    RecordRing<FxDecal> _decals{MAX_DECALS};
    // Flights take no cap, so this list may grow past MAX_PAINTED (the ring then grows with it).
    RecordRing<FxPainted> _painted{MAX_PAINTED};
    RecordRing<FxCoin> _coins{MAX_COINS};
    // The callbacks of coins that arrived in this tick; kept between ticks so that its room is made only once.
    std::vector<std::function<void()>> _arrived;

    // Corners and points of the shapes being drawn, kept between frames so that drawing allocates nothing.
    std::vector<Vec2> _pts;
    std::vector<Color> _cols;
    // The records that draw a picture of their own, by picture.
    std::vector<size_t> _picture_order;

    Visual* _text_layer = nullptr;
    Visual* _smoke_layer = nullptr;
    Visual* _debris_layer = nullptr;
    Visual* _ground_layer = nullptr;
};
