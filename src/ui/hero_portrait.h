#pragma once
// The circular portrait of a hero or of the player's avatar: the hero's face (a painted image, or a drawn bust over
// an elemental backdrop) in the colour of the hero or of the outfit it wears, inside the chosen portrait frame (a
// painted frame image or one of the drawn frame styles), with a pulsing glow while the skill is ready, a dark veil
// and a white charge ring while it recharges, and a grey veil when the hero is locked. It also holds the lookups
// of the interface's larger painted pictures (faces, frames, banners, look cards) and the frame painter that the
// collection and the profile use around any round picture.
//
// The drawing is designed as a disc of radius 60 units and reaches beyond the widget's square (the ready glow to
// 1.5 R, the drawn frames' ornaments to about 1.5 R): nothing is clipped, and callers leave room around it.
//
// The class is split by concern: hero_portrait.cpp (the widget and lookups), hero_portrait_busts.cpp (backdrops
// and busts) and hero_portrait_frames.cpp (the frame styles).

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/ui/control.h"

class Texture;
class UnitPen;

class HeroPortrait : public Control {
public:
    // Outfit key to the portrait colour it gives.
    struct OutfitColor {
        std::string_view key;
        Color color;
    };
    static constexpr std::array<OutfitColor, 4> OUTFIT_COLORS = {{{"gold", {1.0, 0.78, 0.3}},
                                                                  {"night", {0.55, 0.4, 0.95}},
                                                                  {"azure", {0.3, 0.6, 1.0}},
                                                                  {"shadow", {0.62, 0.3, 0.88}}}};
    // Half the side of a painted frame image, in portrait radii.
    static constexpr double FRAME_HALF = 1.08;
    // Diameter of a painted frame's transparent centre, in 256ths of the image's side.
    struct FrameHole {
        std::string_view frame;
        double hole;
    };
    static constexpr std::array<FrameHole, 11> FRAME_HOLE = {{{"blood", 196},
                                                              {"bone", 194},
                                                              {"celestial", 180},
                                                              {"dragon", 206},
                                                              {"ember", 176},
                                                              {"frost", 182},
                                                              {"gold", 165},
                                                              {"pumpkin", 181},
                                                              {"sakura", 171},
                                                              {"storm", 173},
                                                              {"void", 196}}};
    static constexpr double FRAME_HOLE_DEFAULT = 170;

    // A portrait of the hero, size × size, letting pointer input through.
    static std::unique_ptr<HeroPortrait> make(std::string hero_id, double size = 120);
    // The player's avatar: its hero, and its outfit value ("" follows the hero's equipped outfit, "-" the plain
    // hero, any other value an outfit key).
    static std::unique_ptr<HeroPortrait> make_avatar(double size = 120);

    // "storm", "frost", "pyro" or "guardian"; any other id draws as "storm".
    std::string hero_id = "storm";
    // The skill's charge: 1 or more is ready.
    double charge = 1.0;
    bool locked = false;
    // Shown instead of the player's chosen frame when not empty.
    std::string frame_override;
    // Shown instead of the hero's equipped outfit when not empty; "-" shows the hero without any outfit.
    std::string outfit_override;
    // Redraws every that many frames (at least 1).
    int anim_every = 3;

    // ---- painted pictures ----
    // The picture "assets/ui/<name>.png" of the packed content, or null. Only a plain [a-z0-9_] name becomes a
    // path; pictures and misses are remembered for the program's run.
    static std::shared_ptr<Texture> _ui_tex(std::string_view name);
    // The painted face of a hero in an outfit ("key" or "hero:key"; "" and "-" mean none): "hero_<id>_<key>",
    // then "hero_<id>".
    static std::shared_ptr<Texture> face_tex(std::string_view hero_id, std::string_view outfit);
    // The painted frame "frame_<name>"; null for the empty name.
    static std::shared_ptr<Texture> frame_tex(std::string_view frame);

    // ---- what a redraw shows (computed from the fields and the profile) ----
    // The hero drawn: hero_id when it is one of the four, else "storm".
    std::string shown_hero() const;
    // The outfit key shown: outfit_override, else the hero's equipped outfit.
    std::string shown_outfit() const;
    // The portrait colour: the outfit's colour when the table has it, else the hero's.
    Color portrait_color() const;
    // The frame name shown: frame_override, else the player's chosen frame ("default" without a profile).
    std::string shown_frame() const;
    // Radius of the picture disc for a portrait radius, with or without a painted frame of that name.
    static double picture_radius(double radius, std::string_view frame, bool painted_frame);

    // ---- frames ----
    // Paints the frame style of that name around centre c at radius R with unit u at time t; only the default
    // bronze style (every name without a style of its own) is tinted by col.
    static void draw_frame(Canvas& canvas, std::string_view frame, Vec2 c, double radius, double u, double t,
                           const Color& col = {1.0, 0.8, 0.4});
    // The shaded ring of radius rr (units about the pen's centre) in a style's palette, w units wide.
    static void _ring(const UnitPen& pen, double rr, const Color& dark, const Color& mid, const Color& light, double w);
    // A cut gem of size s at p.
    static void _gem(const UnitPen& pen, Vec2 p, double s, const Color& color);
    // A four-pointed sparkle reaching s from p.
    static void _glint(const UnitPen& pen, Vec2 p, double s, double alpha);
    // A rhombus leaf along angle a with its vein.
    static void _leaf(const UnitPen& pen, Vec2 p, double a, double s, const Color& color, const Color& vein);
    // A three-pointed crown standing on b.
    static void _crown(const UnitPen& pen, Vec2 b, double s, const Color& color, const Color& gem);
    // A drop pointing up.
    static void _drop(const UnitPen& pen, Vec2 p, double s, const Color& color);
    // The 16 points of an ellipse.
    static std::vector<Vec2> _almond(Vec2 c, double w, double h);
    // A fan of ice shards from p along angle a, one per length.
    static void _shards(const UnitPen& pen, Vec2 p, double a, const std::vector<double>& lengths);
    // A six-armed snowflake.
    static void _snowflake(const UnitPen& pen, Vec2 p, double s, double rotation);

    // The bust's chest: neck half-width n, shoulder line s, closed along the bottom by an arc of radius 53.
    static void _shoulders(const UnitPen& pen, double n, double s, const Color& color);

    // Seconds since creation.
    double time() const { return _time; }

    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    // The elemental backdrop of radius rho and the drawn bust of a hero.
    static void _backdrop(const UnitPen& pen, std::string_view hero, double rho, const Color& col, double t);
    static void _bust(const UnitPen& pen, std::string_view hero, const Color& col, double t);

    double _time = 0;
};
