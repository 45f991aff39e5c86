#pragma once
// Where a tower kind's painted images are found and how they are laid out around the tower's foot. A kind is drawn
// in a look (a folder of painted images per look, "assets/battle/skins/<look>/<kind>_<part>.png"), in the classic
// painted art (the image keys "<kind>_<part>" of PaintedArt), or procedurally when neither has a base image. From
// the images' sizes and the kind's layout row follow the base rectangle, the point where the turret or focus sits,
// the turret's size, the art-mode turret pivot and the muzzle point. Also the static preview the menus draw of a
// kind in a look. Tower-local coordinates: origin at the slot's centre, y down. Images and misses stay in the
// engine's texture cache, so every look-up after the first is one hash.

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/math.h"

class Canvas;
class Texture;

// The drawn sizes of one kind's painted parts. A part's width (0 = the row has no such part); "turret_h" sizes the
// turret by its height instead; the turret pivot as fractions of the turret image; the focus centre's height
// above the base top.
struct TowerArtRow {
    std::string_view kind;
    double base = 0;
    double head = 0;
    double turret = 0;
    double turret_h = 0;
    Vec2 pivot{0.5, 0.5};
    double focus = 0;
    double focus_y = 20;
    double ring = 0;

    bool has_turret() const { return turret > 0 || turret_h > 0; }
};

class TowerLook {
public:
    // The base image's bottom edge, tower-local y; its tallest drawn height before the level scale.
    static constexpr double BASE_FOOT = 22;
    static constexpr double BASE_MAX_HEIGHT = 92;
    static constexpr std::array<double, 3> LEVEL_SCALE = {1.0, 1.07, 1.14};
    static constexpr double EVOLVED_SCALE = 1.2;
    // The mortar's muzzle sits this much higher over its focus.
    static constexpr double MORTAR_MUZZLE_RISE = 14;

    // The classic painted art's rows and the looks' rows.
    static const TowerArtRow* art_row(std::string_view kind);
    static const TowerArtRow* skin_art_row(std::string_view kind);
    // The effect colour of a kind in the classic painted art; false for a kind without one.
    static bool classic_fx_color(std::string_view kind, Color& out);
    // 1, 1.07 or 1.14 by level (clamped to 1..3), 1.2 when evolved.
    static double level_scale(int level, bool evolved);

    // A look's image of a kind's part: none when the look has no images ("" or a look without hit effects) or the
    // file is missing.
    static std::shared_ptr<Texture> skin_tex(std::string_view look, std::string_view kind, std::string_view part);
    // The classic painted part: the image key "<kind>_<part>".
    static std::shared_ptr<Texture> classic_part(std::string_view kind, std::string_view part);

    // The painted parts a kind wears in a look: the look's own when it has a base image for the kind (skinned),
    // else the classic art's; with the matching layout row. Without a base image the kind draws procedurally.
    struct Parts {
        const TowerArtRow* row = nullptr;
        bool skinned = false;
        std::shared_ptr<Texture> base, head, turret, focus, ring;
        bool art_mode() const { return base != nullptr && row != nullptr; }
        bool has_turret() const { return art_mode() && turret && row->has_turret(); }
    };
    static Parts parts(std::string_view look, std::string_view kind);

    // The painted base's rectangle, the point the turret or focus sits on, and the turret's drawn size (zero
    // without a turret part).
    struct Layout {
        Rect2 base;
        Vec2 base_top;
        Vec2 turret_size;
    };
    // From the images' pixel sizes at level scale lk; a zero turret size means no turret image.
    static Layout layout(const TowerArtRow& row, Vec2 base_pixels, Vec2 turret_pixels, double lk);
    static Layout layout(const Parts& parts, double lk);
    // Where the shots leave, for a tower in art mode: the turret image's top edge along the aim, or over the focus.
    static Vec2 muzzle(const Parts& parts, const Layout& layout, std::string_view kind, double aim, double lk);

    // The menus' still picture of a kind in a look at scale, its base's bottom edge centred on foot, turned to aim:
    // base, then head and turret or ring, head and focus. False, drawing nothing, without a base image or a row.
    static bool draw_skin_preview(Canvas& canvas, std::string_view look, std::string_view kind, Vec2 foot, double scale,
                                  double aim);
};
