#pragma once
// Enemies drawn from part images: the eleven hand-tuned figures, the generic figures animated by their kind's
// motion, and the four articulated bodies (the abyss boss, the jelly, the kitsune, the eight-headed boss). Each
// drawer works in the pixel space of its main image, mapped into the enemy's local frame by a base transform (feet
// or body anchor, a small turn, a scale k that sizes the figure in multiples of r, mirrored while facing left), and
// puts every other part on its joint with its own pivot and angle. Everything that moves is computed from the pose
// the caller passes, so a drawing keeps nothing between frames.

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "art/enemies/enemy_rigs.h"
#include "engine/core/color.h"
#include "engine/core/math.h"

class Canvas;
class Texture;

// The part images of one kind, each looked up once.
class EnemyParts {
public:
    EnemyParts() = default;
    // Every part image "<id>_<part>" of the painted art; none for an id outside [a-z0-9_] (it never becomes a path).
    static std::shared_ptr<const EnemyParts> load(std::string_view id);
    // Tools and tests give images of their own; an empty picture counts as missing.
    void set(EnemyPart part, std::shared_ptr<Texture> image);
    const std::shared_ptr<Texture>& get(EnemyPart part) const { return _images[static_cast<size_t>(part)]; }
    bool has(EnemyPart part) const { return get(part) != nullptr; }
    bool any() const;

private:
    std::array<std::shared_ptr<Texture>, static_cast<size_t>(EnemyPart::Count)> _images;
};

// The part images of each kind a battle has spawned, so that a spawn shares its kind's images instead of looking
// up every part under every folder again; forgotten when the content changes.
class EnemyPartsCache {
public:
    std::shared_ptr<const EnemyParts> get(std::string_view id);

private:
    std::unordered_map<std::string, std::shared_ptr<const EnemyParts>> _by_id;
    uint64_t _generation = 0;
};

// What a figure's motion is computed from.
struct FigurePose {
    // The enemy's animation clock, seconds.
    double anim = 0;
    // +1 facing right, −1 facing left.
    double facing = 1;
    // The forward lean of a walking figure, radians.
    double lean = 0;
    // The walk phase: the clock times the stride rate (stride_rate).
    double walk = 0;
    // Distance travelled along the path (the pumpkin rolls over it).
    double progress = 0;
    bool boss = false;
    // The eight-headed boss's fallen heads, and whether it is casting.
    int fallen = 0;
    bool casting = false;
    // Multiplies the colour of every image: the hit flash washes out toward white, the boss silhouette is forty
    // times over-bright.
    Color tint{1, 1, 1, 1};
    // The canvas blends premultiplied (the atlas's): image colours go in premultiplied form.
    bool premultiplied = false;
};

enum class FigureDrawer { None, Rig, Articulated, Gen };

class EnemyFigure {
public:
    // The colour factor of limbs on the far side of the body.
    static constexpr Color FAR_SIDE{0.55, 0.55, 0.6, 1};
    // The eight neck roots of the eight-headed boss on its coil, back row first.
    static const std::array<Vec2, 8> OROCHI_NECKS;
    static constexpr double NO_TOP = std::numeric_limits<double>::infinity();

    // The drawer a kind gets from the images it has: its hand-tuned figure when its main image exists, else its
    // articulated body when that body's images exist, else its generic figure when its kind's main image exists;
    // None leaves it to its procedural body.
    static FigureDrawer choose(std::string_view id, const EnemyParts& parts);
    // The main part image of an articulated body, or Count for an id that has none.
    static EnemyPart articulated_main(std::string_view id);
    // The main images a kind's figures stand on, in the order the drawers are tried.
    static std::vector<EnemyPart> main_parts(std::string_view id);
    // Every part image a drawer draws for a kind (its main image first; optional pictures such as a weapon or a cap
    // of a hand-tuned figure are left out).
    static std::vector<EnemyPart> parts_used(std::string_view id, FigureDrawer drawer);

    // The rate of the walk phase: stage units per second of speed quicken the stride; bosses stride at 3/4.
    static double stride_rate(double speed, bool boss) { return (2.4 + 0.055 * speed) * (boss ? 0.75 : 1.0); }

    struct Drawn {
        // Local y of the top of the drawn art (NO_TOP when nothing was drawn).
        double top = NO_TOP;
        // Local units per image pixel (0 when nothing was drawn).
        double k = 0;
    };
    // Draws a kind's figure with its body anchor at body (the enemy's local frame, y down). The canvas transform is
    // left set.
    static Drawn draw(Canvas& canvas, FigureDrawer drawer, std::string_view id, double r, Vec2 body,
                      const EnemyParts& parts, const FigurePose& pose);

    // The size a menu icon fits into its box, and the fraction of the box it fills: a hand-tuned figure's drawn
    // height (or width), a generic or articulated figure's extent, else a box of 4.4 r around the procedural body.
    struct Fit {
        double size = 0;
        double fraction = 1;
    };
    static Fit icon_fit(std::string_view id, double r, FigureDrawer drawer);
};
