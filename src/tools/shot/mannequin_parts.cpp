/*
 * Builds simple outlined pictures of enemy body parts from signed distance functions. The basic
 * shapes are joined with min, or cut with max, and paint samples the result at each pixel centre
 * to make a texture. Sized helpers such as blob, limb and blade wrap that step, and three builders
 * use them to fill an EnemyParts. make picks one of the builders by the enemy's id; no state is
 * kept between calls.
 */
#include "tools/shot/mannequin_parts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "art/enemies/enemy_figure.h"
#include "art/enemies/enemy_rigs.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace {

using P = EnemyPart;
// Signed distance in pixels: negative inside.
using Shape = std::function<double(Vec2)>;

// Exact for a circle and along the short axis, but too small along the long one: with radii 54 and
// 39, a point 3 pixels inside the long end gives about -2.2, so paint's rim is slightly wider
// there. Both radii must be above zero.
double ellipse(Vec2 p, Vec2 c, Vec2 radii) {
    Vec2 q = (p - c) / radii;
    return (q.length() - 1) * std::min(radii.x, radii.y);
}

// Clamping t to the segment rounds the ends, and the same t blends the radius from ra to rb. The
// points a and b must differ, or t becomes zero divided by zero.
double capsule(Vec2 p, Vec2 a, Vec2 b, double ra, double rb) {
    Vec2 ab = b - a;
    double t = std::clamp((p - a).dot(ab) / ab.length_squared(), 0.0, 1.0);
    return (p - (a + ab * t)).length() - (ra + (rb - ra) * t);
}

// half already includes the rounded corners: round is taken off first and given back at the end.
// Keep half at least as large as round on both axes.
double box(Vec2 p, Vec2 c, Vec2 half, double round) {
    Vec2 d(std::fabs(p.x - c.x) - half.x + round, std::fabs(p.y - c.y) - half.y + round);
    Vec2 out(std::max(d.x, 0.0), std::max(d.y, 0.0));
    return out.length() + std::min(std::max(d.x, d.y), 0.0) - round;
}

double polygon(Vec2 p, const std::vector<Vec2>& pts) {
    double d = 1e9;
    bool inside = false;
    // j starts at the last point, so the closing edge is covered as well. With no points the loop
    // is skipped and 1e9, far outside, is returned.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        Vec2 a = pts[j], b = pts[i];
        Vec2 e = b - a;
        double t = std::clamp((p - a).dot(e) / e.length_squared(), 0.0, 1.0);
        d = std::min(d, (p - (a + e * t)).length());
        // The first test passes only if the edge's ends lie on different sides of p.y, so the
        // division can't be by zero. An odd number of crossings means inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * e.x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// The shape filled in colour with a darker 3-pixel rim and a light-to-shade ramp from top to bottom.
std::shared_ptr<Texture> paint(int w, int h, const Color& col, const Shape& shape, Vec2 eye = {-1, -1}) {
    Image img(w, h);
    const Color rim = col.darkened(0.6);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vec2 p(x + 0.5, y + 0.5);
            double d = shape(p);
            // The outline fades over one pixel: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5
            // gives 0. This replaces the colour's own alpha.
            double cover = std::clamp(0.5 - d, 0.0, 1.0);
            if (cover <= 0)
                continue;
            double shade = 0.25 - 0.45 * (static_cast<double>(y) / h);
            Color c = shade > 0 ? col.lightened(shade) : col.darkened(-shade);
            if (d > -3)
                c = rim;
            // Tested after the rim so that the eye covers it. A negative eye.x means no eye; the
            // radius is 12 for a width of 200.
            if (eye.x >= 0 && (p - eye).length() < std::max(3.0, w * 0.06))
                c = {1, 0.95, 0.7, 1};
            img.set_pixel(x, y, c.with_alpha(cover));
        }
    return Texture::from_image(img);
}

std::shared_ptr<Texture> blob(int w, int h, const Color& col, bool eye = true) {
    Vec2 c(w / 2.0, h / 2.0);
    return paint(
        w, h, col, [=](Vec2 p) { return ellipse(p, c, c - Vec2(1, 1)); },
        eye ? Vec2(w * 0.78, h * 0.38) : Vec2(-1, -1));
}

// Both ends stop one pixel short of the picture. At 30 by 80 with taper 0.4, the radii are 14 and
// 5.6 around y = 15 and y = 73.4, so the limb spans y = 1 to 79.
std::shared_ptr<Texture> limb(int w, int h, const Color& col, double taper = 1) {
    double ra = w / 2.0 - 1;
    return paint(w, h, col, [=](Vec2 p) {
        return capsule(p, {w / 2.0, ra + 1}, {w / 2.0, h - ra * taper - 1}, ra, ra * taper);
    });
}

std::shared_ptr<Texture> torso(int w, int h, const Color& col) {
    return paint(w, h, col,
                 [=](Vec2 p) {
                     return box(p, {w / 2.0, h / 2.0}, {w / 2.0 - 1, h / 2.0 - 1}, w * 0.3);
                 },
                 {w * 0.72, h * 0.14});
}

// A blade from a root point (a fraction of the picture) out to the far corner.
std::shared_ptr<Texture> blade(int w, int h, const Color& col, Vec2 root) {
    Vec2 a(root.x * w, root.y * h);
    // The tip goes to the side away from the root on each axis; a root at exactly 0.5 sends it to
    // 4.
    Vec2 b(root.x < 0.5 ? w - 4.0 : 4.0, root.y < 0.5 ? h - 4.0 : 4.0);
    Vec2 n = (b - a).normalized();
    Vec2 side(-n.y, n.x);
    double len = (b - a).length();
    std::vector<Vec2> pts = {a, a + n * (0.4 * len) + side * (0.28 * std::min(w, h)), b,
                             a + n * (0.55 * len) - side * (0.2 * std::min(w, h))};
    return paint(w, h, col, [pts](Vec2 p) { return polygon(p, pts); });
}

std::shared_ptr<Texture> cape(int w, int h, const Color& col) {
    std::vector<Vec2> pts = {{w * 0.3, 2}, {w * 0.7, 2}, {w - 2.0, h - 2.0}, {2, h - 2.0}};
    return paint(w, h, col, [pts](Vec2 p) { return polygon(p, pts); });
}

std::shared_ptr<Texture> neck(int w, int h, const Color& col, bool open) {
    double hr = w * 0.45;
    return paint(w, h, col,
                 [=](Vec2 p) {
                     double stalk = capsule(p, {w * 0.53, h - 12.0}, {w * 0.5, hr + 4}, w * 0.2, w * 0.24);
                     double head = ellipse(p, {w * 0.5, hr + 2}, {hr, hr * 0.8});
                     // When closed, 1e9 becomes -1e9 in the max below and cuts nothing. When open
                     // at w = 90, the cut spans x = 45 to 90 and y = 42.5 to 54.5, just under the
                     // eye; stalk and head stay the same.
                     double mouth = open ? box(p, {w * 0.75, hr + 8}, {w * 0.25, 6}, 2) : 1e9;
                     return std::max(std::min(stalk, head), -mouth);
                 },
                 {w * 0.62, hr - 4});
}

void add(EnemyParts& parts, P part, std::shared_ptr<Texture> image) {
    parts.set(part, std::move(image));
}

// Fly and Crawl return early, so the ghost, has_back and has_neck flags count only for the other
// forms.
void hand_rig(EnemyParts& parts, const HandRig& rig, const Color& col) {
    const Color dark = col.darkened(0.25);
    if (rig.form == HandRig::Form::Fly) {
        add(parts, P::Body, blob(110, 80, col));
        add(parts, P::Wing, blade(120, 90, dark, rig.wing_root));
        return;
    }
    if (rig.form == HandRig::Form::Crawl) {
        add(parts, P::Body, blob(130, 70, col));
        add(parts, P::Tail, limb(30, 80, dark, 0.4));
        return;
    }
    add(parts, P::Torso, torso(96, 150, col));
    add(parts, P::Arm, limb(26, 92, dark));
    if (!rig.ghost)
        add(parts, P::Leg, limb(32, 84, dark));
    if (rig.has_back)
        add(parts, P::Cloth, cape(70, 120, col.darkened(0.45)));
    if (rig.has_neck)
        add(parts, P::Head, blob(64, 64, col.lightened(0.1)));
}

// The kind picks the main part, then each listed limb is added whatever the kind. None returns
// before that, so its listed limbs are ignored.
void generic(EnemyParts& parts, const RigRecord& rec, const Color& col) {
    const Color dark = col.darkened(0.25);
    switch (rec.kind) {
    case RigKind::Walker:
        add(parts, P::Torso, torso(100, 150, col));
        break;
    case RigKind::Legged:
        add(parts, P::Torso, blob(160, 120, col));
        break;
    case RigKind::Quad:
        add(parts, P::Body, blob(200, 100, col));
        break;
    case RigKind::Flyer:
        add(parts, P::Body, blob(120, 90, col));
        break;
    case RigKind::Floater:
        add(parts, P::Body, blob(130, 120, col));
        break;
    case RigKind::Blob:
        add(parts, P::Body, blob(rec.id == "enemy_abyss_eel" ? 60 : 120, rec.id == "enemy_abyss_eel" ? 200 : 110, col));
        break;
    case RigKind::None:
        return;
    }
    if (rec.arm.listed)
        add(parts, P::Arm, limb(28, 96, dark));
    if (rec.leg.listed)
        add(parts, P::Leg, limb(30, 84, dark));
    if (rec.leg2.listed)
        add(parts, P::Leg2, limb(28, 76, dark.lightened(0.1)));
    if (rec.cloth.listed)
        add(parts, P::Cloth, cape(70, 120, col.darkened(0.45)));
    if (rec.wing.listed)
        add(parts, P::Wing, blade(140, 90, dark, rec.wing.pivot));
    if (rec.tail.listed)
        add(parts, P::Tail, limb(28, 100, dark, 0.35));
    if (rec.tentacle.listed)
        add(parts, P::Tentacle, limb(22, 100, dark, 0.3));
    if (rec.weapon.listed) {
        if (rec.weapon.mode == WeaponMode::Shield)
            add(parts, P::Weapon, blob(80, 110, {0.55, 0.6, 0.7, 1}, false));
        else if (rec.kind == RigKind::Quad || rec.kind == RigKind::Floater)
            add(parts, P::Weapon, blob(90, 60, dark.lightened(0.2), false));
        else
            add(parts, P::Weapon, paint(22, 150, {0.55, 0.4, 0.25, 1}, [](Vec2 p) {
                    // The shaft runs from y = 12 to 148 and the oval head from y = 2 to 26; they
                    // overlap, so min joins them without a gap.
                    return std::min(box(p, {11, 80}, {4, 68}, 2), ellipse(p, {11, 14}, {10, 12}));
                }));
    }
}

// An id without a branch here ends up with no parts, because make doesn't try the other builders
// once articulated_main has claimed it.
void articulated(EnemyParts& parts, std::string_view id, const Color& col) {
    const Color dark = col.darkened(0.25);
    if (id == "enemy_abyss_boss") {
        add(parts, P::Core, blob(470, 420, col));
        add(parts, P::TentacleA, limb(60, 300, dark, 0.25));
        add(parts, P::TentacleB, limb(54, 270, dark.lightened(0.1), 0.25));
        add(parts, P::TentacleC, limb(50, 320, dark.darkened(0.1), 0.25));
    } else if (id == "enemy_abyss_jelly") {
        add(parts, P::Bell,
            paint(340, 240, col.with_alpha(1),
                  [](Vec2 p) {
                      // The max keeps the part above y = 200, which cuts the ellipse flat through
                      // its centre into a dome.
                      return std::max(ellipse(p, {170, 200}, {168, 198}), p.y - 200);
                  },
                  {250, 120}));
        add(parts, P::StrandA, limb(24, 220, dark, 0.3));
        add(parts, P::StrandB, limb(20, 190, dark, 0.3));
        add(parts, P::StrandC, limb(22, 240, dark, 0.3));
    } else if (id == "enemy_sk_kitsune") {
        add(parts, P::Torso, blob(330, 190, col));
        add(parts, P::Leg, limb(40, 110, dark));
        add(parts, P::Leg2, limb(36, 110, dark.lightened(0.1)));
        add(parts, P::Foxtail, paint(240, 80, col.lightened(0.2), [](Vec2 p) {
                return capsule(p, {30, 44}, {220, 40}, 16, 30);
            }));
    } else if (id == "enemy_sk_orochi") {
        add(parts, P::Coil, blob(380, 300, dark, false));
        add(parts, P::Neck, neck(90, 280, col, true));
        add(parts, P::NeckClosed, neck(90, 280, col, false));
    }
}

} // namespace

std::shared_ptr<EnemyParts> MannequinParts::make(std::string_view id, const Color& color) {
    auto parts = std::make_shared<EnemyParts>();
    const Color col = color.with_alpha(1);
    // P::Count means no articulated main part. The order decides for an id known to several
    // sources: articulated, then hand rig, then record. An unknown id gets an empty EnemyParts,
    // not null.
    if (EnemyFigure::articulated_main(id) != P::Count) {
        articulated(*parts, id, col);
    } else if (const HandRig* rig = EnemyRigs::rig(id)) {
        hand_rig(*parts, *rig, col);
    } else if (const RigRecord* rec = EnemyRigs::record(id)) {
        generic(*parts, *rec, col);
    }
    return parts;
}
