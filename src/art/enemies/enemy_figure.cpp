/*
 * Draws enemies as jointed paper figures: part images hung by a pivot on joints of a main image,
 * under one base transform that scales, places and mirrors the whole. EnemyPartsCache supplies an
 * id's images, choose picks the drawer whose main image is present, and draw runs it and returns
 * the scale and the y of the figure's top. Joints are worked out in image pixels and the base
 * turns them into stage units. The motion comes from sines of the pose's walk and anim values, so
 * no state is kept between frames. Depth is the order of the calls, far limbs first.
 */
#include "art/enemies/enemy_figure.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/painted_art.h"
#include "art/sprites.h"
#include "engine/core/files.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"

// Roots of the necks as fractions of the coil image, sorted by height so that lower, nearer necks
// are painted over higher ones. The index carries meaning in draw_orochi: 0 to 3 form the dimmer
// back row, and heads fall in this order.
const std::array<Vec2, 8> EnemyFigure::OROCHI_NECKS = {
    {{0.41, 0.15}, {0.59, 0.16}, {0.3, 0.22}, {0.73, 0.25}, {0.19, 0.27}, {0.47, 0.3}, {0.84, 0.33}, {0.32, 0.36}}};

namespace {

using P = EnemyPart;

// Image pixels that each articulated body's design maps onto its drawn size, whatever the image's own size.
constexpr double CORE_DESIGN = 470;
constexpr double BELL_DESIGN = 340;
constexpr double KITSUNE_DESIGN = 330;
constexpr double COIL_DESIGN = 380;

// Accepts lowercase letters, digits and underscores, and refuses an empty id. The id becomes the
// front of an image key, so a dot, slash or capital letter in it must not get as far as the
// lookup.
bool valid_key(std::string_view id) {
    if (id.empty())
        return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

Transform2D translate(Vec2 p) {
    return Transform2D::from(p, 0);
}

Transform2D rotate(double a) {
    return Transform2D::from({}, a);
}

Transform2D scaling(Vec2 s) {
    return Transform2D::from({}, 0, s);
}

// Multiplies the colour channels but takes the alpha as given: neither input's alpha enters the
// result.
Color times(const Color& a, const Color& b, double alpha) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, alpha};
}

// Draws the images of one figure under its base transform.
class Painter {
public:
    // Keeps references to the canvas, parts and pose, so these must outlive the painter. The far
    // side's shade is worked out once and is opaque, whatever the tint's alpha.
    Painter(Canvas& canvas, const EnemyParts& parts, const FigurePose& pose)
        : _c(canvas), _parts(parts), _pose(pose), _tint(pose.tint), _far(times(EnemyFigure::FAR_SIDE, pose.tint, 1)) {}

    const Color& tint() const { return _tint; }
    const Color& far() const { return _far; }
    Color tint_alpha(double a) const { return _tint.with_alpha(a); }
    // The cape's shade: 0.9 × the tint, opaque.
    Color cape() const { return {0.9 * _tint.r, 0.9 * _tint.g, 0.9 * _tint.b, 1}; }

    const std::shared_ptr<Texture>& image(P part) const { return _parts.get(part); }
    // A missing image measures zero. Drawers may therefore add up sizes without asking first, but
    // must test a sum before dividing by it.
    Vec2 size(P part) const {
        const auto& t = _parts.get(part);
        return t ? t->size() : Vec2();
    }

    // The image drawn with its pivot (a fraction of its size) on `at`, mirrored about that point's vertical when
    // flip, turned by angle about it, and shaped by extra about the joint, all under base.
    void part(const Transform2D& base, P p, Vec2 at, double angle, Vec2 pivot, const Color& color, bool flip = false,
              const Transform2D& extra = Transform2D()) {
        const auto& tex = _parts.get(p);
        if (!tex)
            return;
        Vec2 sz = tex->size();
        // Reads from right to left: the pivot goes to the origin, then come the mirroring, the
        // turn, extra, the move to the joint and base. A 100×200 image with pivot {0.5, 0.06} has
        // its pixel (50, 12) on the joint at any angle. Mirroring before the turn keeps the sense
        // of the angle the same for flipped parts, and extra after the turn stretches along the
        // joint's axes, not the image's.
        _c.set_transform(base * translate(at) * extra * rotate(angle) * scaling({flip ? -1.0 : 1.0, 1.0}) *
                         translate(-(pivot * sz)));
        _c.draw_texture_rect(tex, Rect2({0, 0}, sz), paint(color));
    }

    // The whole image with its top-left corner at top, under base.
    void main(const Transform2D& base, P p, Vec2 top, const Color& color) {
        const auto& tex = _parts.get(p);
        if (!tex)
            return;
        _c.set_transform(base * translate(top));
        _c.draw_texture_rect(tex, Rect2({0, 0}, tex->size()), paint(color));
    }

    // An image with a given point of it at the origin of xf, at a given drawn size.
    void held(const Transform2D& xf, P p, Vec2 grip, Vec2 drawn, const Color& color) {
        // Here the transform's origin is the grip itself. A grip of {0.5, 0.9} on a 40×100 drawing
        // puts the rectangle's corner at (-20, -90), so a turn in xf swings the image around the
        // hand.
        const auto& tex = _parts.get(p);
        if (!tex)
            return;
        _c.set_transform(xf);
        _c.draw_texture_rect(tex, Rect2(-(grip * drawn), drawn), paint(color));
    }

    // A strip of an image (source rows y0 to its bottom) at a place of xf.
    void strip(const Transform2D& xf, P p, double y0, Vec2 at, const Color& color) {
        const auto& tex = _parts.get(p);
        if (!tex)
            return;
        // The source and target rectangles have the same size, so the strip keeps the scale of the
        // full image and can lie exactly over an earlier drawing of it.
        Vec2 sz = tex->size();
        _c.set_transform(xf);
        _c.draw_texture_rect_region(tex, Rect2(at, {sz.x, sz.y - y0}), Rect2(0, y0, sz.x, sz.y - y0), paint(color));
    }

    // The strip-wave warp: the image cut into horizontal strips, each shifted sideways on a wave.
    enum class Wave { Plain, Bottom, Top, Slither };
    // amp is a fraction of the image width: 0.05 on an image 400 pixels wide shifts a strip by at
    // most 20 pixels. The strips share one transform, and the shift happens in image space, before
    // the base's turn and scale.
    void wave(const Transform2D& base, P p, Vec2 top, const Color& color, Wave mode, double amp) {
        const auto& tex = _parts.get(p);
        if (!tex)
            return;
        const double W = tex->width(), H = tex->height();
        const int n = EnemyRigs::WAVE_STRIPS;
        const double h = H / n;
        const Color col = paint(color);
        _c.set_transform(base);
        for (int i = 0; i < n; ++i) {
            // v is the height of the strip's middle, from 0 at the top to 1 at the bottom.
            // Subtracting v in the phase makes the wave run downwards as anim grows, adding it
            // makes it run upwards.
            const double v = (i + 0.5) / n;
            double ph = 3 * _pose.anim - 4 * v;
            double w = 1;
            if (mode == Wave::Bottom) {
                // The upper 40 % stays still and the sway grows towards the lower edge: v = 0.7
                // gives 0.5 to the power 1.4, about 0.38.
                w = std::pow(std::clamp((v - 0.4) / 0.6, 0.0, 1.0), 1.4);
            } else if (mode == Wave::Top) {
                // The reverse of Bottom: full sway at the upper edge, half at v = 0.31 and none
                // from 0.62 down, so the base of the body stays planted.
                w = std::clamp((0.62 - v) / 0.62, 0.0, 1.0);
                ph = 2.2 * _pose.anim + 5 * v;
            } else if (mode == Wave::Slither) {
                ph = 9 * _pose.anim - 7 * v;
                // The whole length moves, but the top end, which leads the way, swings with about
                // a third of the strength of the other end.
                w = 0.35 + 0.65 * v;
            }
            const double dx = std::sin(ph) * amp * W * w;
            // One pixel taller than its source, so that neighbouring strips overlap and no seam shows.
            _c.draw_texture_rect_region(tex, Rect2(top.x + dx, top.y + i * h - 0.5, W, h + 1), Rect2(0, i * h, W, h),
                                        col);
        }
    }

private:
    // Each drawing method sends its colour through here once, so callers pass plain colours and
    // must not convert them beforehand.
    Color paint(const Color& c) const { return _pose.premultiplied ? Sprites::pm(c) : c; }

    Canvas& _c;
    const EnemyParts& _parts;
    const FigurePose& _pose;
    Color _tint;
    Color _far;
};

// ---- the hand-tuned figures ----

double draw_rig_walk(Painter& pt, const HandRig& row, double r, Vec2 body, const FigurePose& pose, double& k) {
    const Vec2 T = pt.size(P::Torso);
    const double W = T.x, H = T.y;
    const double leg_h = 0.92 * pt.size(P::Leg).y;
    const Vec2 hip = row.hip;
    // The standing height in image pixels: torso down to the hip, plus most of a leg and a head,
    // the shortened shares allowing for overlap at the joints. A 200 pixel torso with hip.y 0.9, a
    // 100 pixel leg and an 80 pixel head give 180 + 92 + 68 = 340, so h = 68 makes k 0.2. With
    // none of these images k is 0.
    const double F = H * hip.y + leg_h + 0.85 * pt.size(P::Head).y;
    const double h = r * row.h;
    k = F > 0 ? h / F : 0;
    const Vec2 feet = body + Vec2(0, 0.8 * r);
    const Transform2D base = Transform2D::from(feet, 0.6 * pose.lean, {pose.facing * k, k});
    const double p = pose.walk, s = std::sin(p);
    // Image pixels, negative being up. The body is highest, by 7, when the legs pass each other
    // (sin p = 0) and lowest when they are furthest apart. A ghost also hovers about 20 pixels up
    // and drifts by 8 on the anim clock, so it moves while standing still.
    const double lift =
        row.ghost ? -std::fabs(std::cos(p)) * 3 + 8 * std::sin(2 * pose.anim) - 20 : -std::fabs(std::cos(p)) * 7;
    // Chosen so that the hip lies on the vertical through the feet and one leg's length above
    // them. The other joints are measured from this corner and so follow the lift.
    const Vec2 top(-hip.x * W, -(H * hip.y + leg_h) + lift);
    const Vec2 hip_at = top + hip * T;
    const Vec2 sh = top + row.shoulder * T;
    const Vec2 arm_pivot(0.5, 0.06), leg_pivot(0.45, 0.05);

    // From here on the order is depth: cape, far leg, far arm, near leg, torso, head, weapon, near
    // arm, cap. Far limbs swing against their near partners, and each arm against the leg on its
    // own side.
    if (row.has_back)
        pt.part(base, P::Cloth, top + row.back * T, 0.25 + 0.12 * std::sin(3 * pose.anim) + 0.05 * s, {0.3, 0.04},
                pt.cape(), true);
    if (!row.ghost)
        pt.part(base, P::Leg, hip_at + Vec2(-6, 0), -0.45 * s, leg_pivot, pt.far());
    pt.part(base, P::Arm, sh + Vec2(6, 0), 0.4 * s - 0.2, arm_pivot, pt.far(), row.flip_arm);
    if (!row.ghost)
        pt.part(base, P::Leg, hip_at, 0.45 * s, leg_pivot, pt.tint());
    pt.main(base * rotate(0.03 * std::sin(2 * p)), P::Torso, top, pt.tint());
    if (row.has_neck)
        pt.part(base, P::Head, top + row.neck * T, 0.08 * std::sin(p), {0.5, 0.92}, pt.tint());
    const double a = -0.4 * s - 0.15;
    if (pt.image(P::Weapon) && pt.image(P::Arm)) {
        // Turns the vector from shoulder to hand by the arm's own angle, so the weapon stays in
        // the hand through the swing. The caster's weapon turns fully with the arm. Others follow
        // by 0.3 around a raised hold: as a runs from -0.55 to 0.25, the weapon's angle runs from
        // -0.665 to -0.425.
        const Vec2 hand = sh + Vec2(0, 0.8 * pt.size(P::Arm).y).rotated(a);
        if (row.id == "enemy_caster")
            pt.part(base, P::Weapon, hand, a, {0.3, 0.55}, pt.tint());
        else
            pt.part(base, P::Weapon, hand, 0.3 * a - 0.5, {0.28, 0.62}, pt.tint());
    }
    pt.part(base, P::Arm, sh, a, arm_pivot, pt.tint(), row.flip_arm);
    pt.part(base, P::Cap, sh, 0.3 * a, {0.5, 0.45}, pt.tint());
    // The top is taken from the nominal height plus a gap of 10 and leaves out the lift, so
    // whatever is placed there does not bob with each step.
    return feet.y - h - 10;
}

double draw_rig_fly(Painter& pt, const HandRig& row, double r, Vec2 body, const FigurePose& pose, double& k) {
    const Vec2 B = pt.size(P::Body);
    const double w = r * row.w;
    // Flying figures are sized by the width of the body image, not by its height, and are centred
    // on the body point instead of standing on feet.
    k = B.x > 0 ? w / B.x : 0;
    const Transform2D base = Transform2D::from(body, 0.08 * std::sin(3 * pose.anim), {pose.facing * k, k});
    const Vec2 top = -(B / 2);
    const Vec2 J = top + row.wing * B;
    const Transform2D wing_scale = scaling({row.wing_scale, row.wing_scale});
    const double f = std::sin(30 * pose.anim);
    // The far wing beats 0.6 rad ahead of the near one and is shifted a little, so that it shows
    // behind the body instead of being hidden by its twin.
    pt.part(base, P::Wing, J + Vec2(-0.06 * B.x, 0.03 * B.y), 0.35 - 0.55 * std::sin(30 * pose.anim + 0.6),
            row.wing_root, pt.far().with_alpha(0.85), true, wing_scale);
    pt.main(base, P::Body, top, pt.tint());
    // A faint copy of the near wing at exactly the opposite angle of the strong one below: at f =
    // 1 they stand at 0.4 and -0.4. The pair reads as the blur of a fast beat.
    pt.part(base, P::Wing, J, -0.15 + 0.55 * f, row.wing_root, pt.tint_alpha(0.25), true, wing_scale);
    pt.part(base, P::Wing, J, 0.15 - 0.55 * f, row.wing_root, pt.tint_alpha(0.95), true, wing_scale);
    return body.y - w / 2;
}

double draw_rig_crawl(Painter& pt, const HandRig& row, double r, Vec2 body, const FigurePose& pose, double& k) {
    const Vec2 B = pt.size(P::Body);
    const double w = r * row.w;
    k = B.x > 0 ? w / B.x : 0;
    const double i = std::sin(9 * pose.anim);
    // The body stretches 8 % as it flattens 6 %.
    const Transform2D base =
        Transform2D::from(body + Vec2(0, 0.3 * r), 0, {pose.facing * k * (1 + 0.08 * i), k * (1 - 0.06 * i)});
    // The origin is the middle of the image's lower edge, so the flattening in the base lowers the
    // back while the belly stays on the ground.
    const Vec2 top(-B.x / 2, -B.y);
    pt.part(base, P::Tail, top + row.tail * B, 0.4 + 0.35 * std::sin(6 * pose.anim), row.tail_root, pt.tint(), true);
    pt.main(base, P::Body, top, pt.tint());
    return body.y - B.y * k;
}

// ---- the generic figures ----

// The part of an entry, when the record lists it.
void gpart(Painter& pt, const RigEntry& e, P p, const Transform2D& base, Vec2 at, double angle, const Color& color,
           const Transform2D& extra = Transform2D()) {
    // The record's rest angle, pivot and mirroring join in here, so callers pass just the motion.
    // An unlisted entry draws nothing, which is why the drawers below call this without asking
    // first.
    if (e.listed)
        pt.part(base, p, at, angle + e.angle, e.pivot, color, e.flip, extra);
}

// Follows the arm image from its pivot to its marked hand, turned by the swing. With hand {0.5,
// 0.9}, pivot {0.5, 0.1} and a 40×100 arm the hand is 80 pixels below the shoulder at a = 0.
// Without an arm the shoulder itself serves as the hand.
Vec2 hand_point(const Painter& pt, const RigRecord& rec, Vec2 shoulder, double a) {
    Vec2 arm = pt.size(P::Arm);
    if (!rec.arm.listed || arm.x <= 0)
        return shoulder;
    return shoulder + ((rec.arm.hand - rec.arm.pivot) * arm).rotated(a);
}

// The weapon keeps its own tilt and takes over a share of the arm's swing, the smallest for a
// shield. A club with tilt 0.5 at a = -0.45 is held at 0.365. The scaling by wp.size is about the
// grip, so a larger weapon still sits in the hand.
void draw_weapon(Painter& pt, const RigRecord& rec, const Transform2D& base, Vec2 grip, double a) {
    const RigWeapon& wp = rec.weapon;
    double angle = wp.tilt;
    if (wp.mode == WeaponMode::Club)
        angle += 0.3 * a;
    else if (wp.mode == WeaponMode::Shield)
        angle += 0.15 * a;
    else
        angle += 0.25 * a;
    pt.held(base * Transform2D::from(grip, angle, {wp.size, wp.size}), P::Weapon, wp.grip, pt.size(P::Weapon),
            pt.tint());
}

// The hand and the end of the forearm over a held weapon's grip, exactly where the near arm drew them.
void draw_fist(Painter& pt, const RigRecord& rec, const Transform2D& base, Vec2 shoulder, double a) {
    const Vec2 arm = pt.size(P::Arm);
    if (arm.x <= 0)
        return;
    // The strip begins a little above the hand. With hand.y 0.9, pivot.y 0.1 and an arm 100 pixels
    // high it covers rows 77 to 100 and starts 67 pixels below the shoulder, the same place the
    // whole arm puts those rows.
    const double y0 = std::clamp(rec.arm.hand.y - 0.13, 0.0, 1.0) * arm.y;
    pt.strip(base * Transform2D::from(shoulder, a), P::Arm, y0,
             {-rec.arm.pivot.x * arm.x, y0 - rec.arm.pivot.y * arm.y}, pt.tint());
}

double draw_gen_standing(Painter& pt, const RigRecord& rec, double ext, Vec2 body, const FigurePose& pose, double r,
                         double& k) {
    const bool walker = rec.kind == RigKind::Walker;
    const Vec2 T = pt.size(P::Torso);
    const double W = T.x, H = T.y;
    // Counts the leg from its pivot down, less 5 %. A record without a leg stands on its lowest
    // hip line instead.
    const double leg_h = rec.leg.listed ? pt.size(P::Leg).y * (1 - rec.leg.pivot.y) * 0.95 : 0;
    std::array<Vec2, 3> hips{rec.hip, Vec2(), Vec2()};
    int n = 1;
    // A legged body has up to three hips, each carrying a near and a far leg. With no count in the
    // record it falls back to the single hip, as a walker does.
    if (!walker && rec.leg_count > 0) {
        hips = rec.legs;
        n = std::min(rec.leg_count, 3);
    }
    // The lowest hip decides how high the body stands. For hips at 0.7 and 0.9 of a 200 pixel
    // torso, the sum below uses 180 pixels plus the leg.
    double low = 0;
    for (int i = 0; i < n; ++i)
        low = std::max(low, hips[static_cast<size_t>(i)].y);
    const double denom = H * low + leg_h;
    k = denom > 0 ? ext / denom : 0;
    const Vec2 feet = body + Vec2(0, 0.8 * r);
    const Transform2D base = Transform2D::from(feet, 0.6 * pose.lean, {pose.facing * k, k});
    const double p = pose.walk, s = std::sin(p);
    const double lift = -std::fabs(std::cos(p)) * (walker ? 7 : 4);
    const double cx = walker ? rec.hip.x : 0.5;
    // A walker balances over its hip, a legged body over the middle of its torso. The corner is
    // raised by the lowest hip and the leg, which brings the feet to the origin of the base.
    const Vec2 top(-cx * W, -(H * low + leg_h) + lift);
    const Vec2 Q = top + rec.back * T;

    gpart(pt, rec.wing, P::Wing, base, Q + Vec2(0.12 * W, 0), 0.18 * std::sin(5 * pose.anim), pt.far());
    gpart(pt, rec.cloth, P::Cloth, base, Q, 0.1 * std::sin(3 * pose.anim) + 0.05 * s, pt.cape());
    gpart(pt, rec.tail, P::Tail, base, top + rec.tail.at * T, 0.2 * std::sin(4 * pose.anim), pt.tint());

    if (walker) {
        const Vec2 hip_at = top + rec.hip * T;
        const Vec2 sh = top + rec.shoulder * T;
        gpart(pt, rec.leg, P::Leg, base, hip_at + Vec2(-5, 0), -0.45 * s, pt.far());
        gpart(pt, rec.arm, P::Arm, base, sh + Vec2(5, 0), 0.4 * s - 0.15, pt.far());
        gpart(pt, rec.leg, P::Leg, base, hip_at + Vec2(4, 0), 0.45 * s, pt.tint());
        pt.main(base * rotate(0.025 * std::sin(2 * p)), P::Torso, top, pt.tint());
        // A posed arm holds still with a slight sway.
        const double a = rec.weapon.posed ? rec.weapon.pose - 0.08 * s : -0.35 * s - 0.1;
        // The grip comes from the same angle a that draws the near arm. A mounted weapon ignores
        // the hand and sits at a fixed point of the torso, though it still turns with a share of
        // a.
        Vec2 grip = hand_point(pt, rec, sh, a);
        if (rec.weapon.mounted)
            grip = top + rec.weapon.at * T;
        gpart(pt, rec.arm, P::Arm, base, sh, a, pt.tint());
        if (rec.weapon.listed) {
            // A held weapon sits between arm and hand; a shield hangs in front.
            draw_weapon(pt, rec, base, grip, a);
            if (rec.weapon.mode != WeaponMode::Shield && rec.arm.listed)
                draw_fist(pt, rec, base, sh, a);
        }
    } else {
        // The far legs need a loop of their own before the torso, and the near ones another after
        // it, or some would land on the wrong side of the body. Neighbouring hips are 1.7 rad
        // apart in the step, and the two legs of one hip swing in opposite directions.
        for (int i = 0; i < n; ++i)
            gpart(pt, rec.leg, P::Leg, base, top + hips[static_cast<size_t>(i)] * T + Vec2(-6, -2),
                  -0.4 * std::sin(p + 1.7 * i), pt.far());
        pt.main(base, P::Torso, top, pt.tint());
        for (int i = 0; i < n; ++i)
            gpart(pt, rec.leg, P::Leg, base, top + hips[static_cast<size_t>(i)] * T, 0.4 * std::sin(p + 1.7 * i),
                  pt.tint());
    }
    return feet.y - ext - 10;
}

double draw_gen_quad(Painter& pt, const RigRecord& rec, double ext, Vec2 body, const FigurePose& pose, double r,
                     double& k) {
    const Vec2 B = pt.size(P::Body);
    const double W = B.x, H = B.y;
    // Four-legged bodies are sized by width, so a long, low one fills the same extent as a short
    // one and comes out lower.
    k = W > 0 ? ext / W : 0;
    const Vec2 leg = pt.size(P::Leg);
    // Without a leg image the body is still held up, by 0.3 of its own height.
    const double leg_h = rec.leg.listed && leg.y > 0 ? leg.y * (1 - rec.leg.pivot.y) * 0.9 : 0.3 * H;
    const Vec2 feet = body + Vec2(0, 0.8 * r);
    const Transform2D base = Transform2D::from(feet, 0, {pose.facing * k, k});
    const double p = pose.walk, s = std::sin(p);
    const double bob = -4 * std::fabs(std::sin(2 * p));
    const double fy = rec.front.y;
    // Places the front joint, not the lower edge of the image, one leg's length above the ground.
    const Vec2 top(-W / 2, -H * fy - leg_h + bob);
    const Vec2 F = top + rec.front * B, Bk = top + rec.back * B;
    // The front legs use their own entry and image when the record has them, otherwise the hind
    // leg's. Entry and image must be switched together, since the pivot belongs to the picture.
    const bool own_front = rec.leg2.listed;
    const RigEntry& front = own_front ? rec.leg2 : rec.leg;
    const P front_image = own_front ? P::Leg2 : P::Leg;

    gpart(pt, rec.tail, P::Tail, base, top + rec.tail.at * B, 0.25 * std::sin(6 * pose.anim), pt.tint());
    // The swings make a trot: the far front leg moves with the near hind one, and the other
    // diagonal moves against them.
    gpart(pt, front, front_image, base, F + Vec2(-8, -2), -0.5 * s, pt.far());
    gpart(pt, rec.leg, P::Leg, base, Bk + Vec2(-8, -2), 0.5 * s, pt.far());
    // The lower part of the body sways like loose cloth or fur, unless the record lists a
    // tentacle; then the image is drawn whole and still.
    if (rec.tentacle.listed)
        pt.main(base, P::Body, top, pt.tint());
    else
        pt.wave(base, P::Body, top, pt.tint(), Painter::Wave::Bottom, 0.05);
    if (rec.weapon.listed)
        pt.held(base * Transform2D::from(top + rec.weapon.at * B, 0.12 * std::sin(3 * pose.anim)), P::Weapon,
                rec.weapon.grip, pt.size(P::Weapon), pt.tint());
    gpart(pt, front, front_image, base, F, 0.5 * s, pt.tint());
    gpart(pt, rec.leg, P::Leg, base, Bk, -0.5 * s, pt.tint());
    return feet.y - (H * fy + leg_h) * k;
}

double draw_gen_flyer(Painter& pt, const RigRecord& rec, double ext, Vec2 body, const FigurePose& pose, double& k) {
    const Vec2 B = pt.size(P::Body);
    const double side = std::max(B.x, B.y);
    // The longer side sets the scale, so a tall flyer and a wide one both stay within the extent.
    k = side > 0 ? ext / side : 0;
    const Transform2D base = Transform2D::from(body, 0.08 * std::sin(3 * pose.anim), {pose.facing * k, k});
    const Vec2 top = -(B / 2);
    const double f = std::sin(22 * pose.anim);
    gpart(pt, rec.cloth, P::Cloth, base, top + rec.cloth.at * B, 0.15 * std::sin(3 * pose.anim), pt.tint());
    const Vec2 J = rec.wing.listed ? top + rec.wing.at * B : Vec2();
    gpart(pt, rec.wing, P::Wing, base, J + Vec2(-0.05 * B.x, 0), 0.1 + 0.45 * std::sin(22 * pose.anim + 0.6),
          pt.far().with_alpha(0.85));
    pt.main(base, P::Body, top, pt.tint());
    // As in draw_rig_fly, the near wing is painted twice, faintly and then strongly, swinging in
    // opposite directions around slightly different rest angles.
    gpart(pt, rec.wing, P::Wing, base, J, 0.2 - 0.45 * f, pt.tint_alpha(0.25));
    gpart(pt, rec.wing, P::Wing, base, J, -0.1 + 0.45 * f, pt.tint_alpha(0.95));
    // With a body 200 pixels high and k = 0.3 this is 36 above the centre, 6 beyond the edge of
    // the unturned image.
    return body.y - 0.6 * B.y * k;
}

double draw_gen_floater(Painter& pt, const RigRecord& rec, double ext, Vec2 body, const FigurePose& pose, double r,
                        double& k) {
    const Vec2 B = pt.size(P::Body);
    k = B.y > 0 ? ext / B.y : 0;
    // Hangs half a radius above the body point, bobs by 3 stage units and breathes 3 % in height.
    // The top returned below leaves all three motions out.
    const Transform2D base =
        Transform2D::from(body + Vec2(0, -0.5 * r + 3 * std::sin(2 * pose.anim)), 0.06 * std::sin(1.5 * pose.anim),
                          {pose.facing * k, k * (1 + 0.03 * std::sin(2.5 * pose.anim))});
    const Vec2 top = -(B / 2);
    // The first tentacle takes the far shade. Each one trails or leads its neighbour by 1.7 rad,
    // so they do not wave in step.
    for (int i = 0; i < std::min(rec.tentacle_count, 4); ++i)
        gpart(pt, rec.tentacle, P::Tentacle, base, top + rec.tentacles[static_cast<size_t>(i)] * B,
              0.3 * std::sin(3 * pose.anim + 1.7 * i), i == 0 ? pt.far() : pt.tint());
    pt.main(base, P::Body, top, pt.tint());
    if (rec.weapon.listed)
        pt.held(base * Transform2D::from(top + rec.weapon.at * B, 0.1 * std::sin(2 * pose.anim)), P::Weapon,
                rec.weapon.grip, pt.size(P::Weapon) * rec.weapon.size, pt.tint());
    return body.y - 0.5 * r - 0.55 * B.y * k;
}

double draw_gen_blob(Painter& pt, const RigRecord& rec, double ext, Vec2 body, const FigurePose& pose, double r,
                     double& k) {
    const Vec2 B = pt.size(P::Body);
    const double W = B.x, H = B.y;
    const double side = std::max(W, H);
    k = side > 0 ? ext / side : 0;
    double sq = std::sin(8 * pose.anim);
    Vec2 feet = body + Vec2(0, 0.8 * r);
    double turn = 0;
    if (rec.id == "enemy_hw_pumpkin") {
        // A wheel of the drawn half-width rolled over the distance travelled.
        turn = pose.progress / std::max(1.0, 0.5 * W * k) * pose.facing;
        // A squash would be applied along the rolling image's own axes and make the wheel wobble,
        // so it is switched off. In its place comes a hop of up to 2 units, about every 39 units
        // travelled.
        sq = 0;
        feet.y -= 2 * std::fabs(std::sin(0.08 * pose.progress));
    }
    const Vec2 top = -(B / 2);
    if (rec.id == "enemy_abyss_eel") {
        // Never mirrored: a quarter turn toward the facing points the top of its image along its way.
        const Transform2D base = Transform2D::from(feet + Vec2(0, -0.5 * W * k - 4), PI / 2 * pose.facing, {k, k});
        pt.wave(base, P::Body, top, pt.tint(), Painter::Wave::Slither, 0.16);
        // After the quarter turn the image's width is its height on the stage: W = 100 at k = 0.4
        // gives a top 46 above the feet line.
        return feet.y - W * k - 6;
    }
    const Transform2D base =
        Transform2D::from(feet + Vec2(0, -0.5 * H * k), turn, {pose.facing * k * (1 + 0.06 * sq), k * (1 - 0.06 * sq)});
    gpart(pt, rec.tail, P::Tail, base, top + rec.tail.at * B, 0.25 * std::sin(5 * pose.anim), pt.tint());
    if (rec.id == "enemy_sk_orochi")
        pt.wave(base, P::Body, top, pt.tint(), Painter::Wave::Top, 0.05);
    else
        pt.main(base, P::Body, top, pt.tint());
    return feet.y - H * k;
}

double draw_gen(Painter& pt, const RigRecord& rec, double r, Vec2 body, const FigurePose& pose, double& k) {
    // Bosses are drawn at nine tenths of their extent. The articulated branch of draw uses the
    // same factor, so both ways of drawing an id agree in size.
    const double ext = EnemyRigs::gen_extent(rec.id, r) * (pose.boss ? 0.9 : 1.0);
    switch (rec.kind) {
    case RigKind::Walker:
    case RigKind::Legged:
        return draw_gen_standing(pt, rec, ext, body, pose, r, k);
    case RigKind::Quad:
        return draw_gen_quad(pt, rec, ext, body, pose, r, k);
    case RigKind::Flyer:
        return draw_gen_flyer(pt, rec, ext, body, pose, k);
    case RigKind::Floater:
        return draw_gen_floater(pt, rec, ext, body, pose, r, k);
    case RigKind::Blob:
        return draw_gen_blob(pt, rec, ext, body, pose, r, k);
    case RigKind::None:
        break;
    }
    return EnemyFigure::NO_TOP;
}

// ---- the articulated bodies ----

double draw_kraken(Painter& pt, double ext, Vec2 body, const FigurePose& pose, double r, double& k) {
    const Vec2 C = pt.size(P::Core);
    // Scaled by the fixed design size, not by the image, so a core image with more pixels is also
    // drawn larger. The other articulated bodies do the same with their own constants.
    k = ext / CORE_DESIGN;
    const Vec2 centre = body + Vec2(0, -0.9 * r + 3 * std::sin(2 * pose.anim));
    const Transform2D base = Transform2D::from(centre, 0.05 * std::sin(1.5 * pose.anim), {pose.facing * k, k});
    const Vec2 top(-C.x / 2, -0.62 * C.y);
    static constexpr P TENTACLES[3] = {P::TentacleA, P::TentacleB, P::TentacleC};
    // Seven roots run from 0.16 to 0.82 of the core's width. The angle spreads them outwards, from
    // about 0.31 rad on the left to -0.29 on the right, and two sines of different speeds keep the
    // motion from looking regular. The three images take turns at sizes 0.85, 0.925 and 1, and the
    // first four, left of the middle, are mirrored. The core is painted afterwards and covers the
    // roots.
    for (int i = 0; i < 7; ++i) {
        const double u = 0.16 + 0.11 * i;
        const int m = i % 3;
        const double s = 0.85 + 0.075 * m;
        const double angle =
            -0.9 * (u - 0.5) + 0.28 * std::sin(2.4 * pose.anim + 1.1 * i) + 0.1 * std::sin(1.1 * pose.anim + i);
        pt.part(base, TENTACLES[m], top + Vec2(u * C.x, 0.86 * C.y), angle, {0.5, 0.03},
                i % 2 == 0 ? pt.far() : pt.tint(), u < 0.5, scaling({s, s}));
    }
    pt.main(base, P::Core, top, pt.tint());
    return centre.y - 0.62 * C.y * k;
}

double draw_jelly(Painter& pt, double ext, Vec2 body, const FigurePose& pose, double r, double& k) {
    const Vec2 B = pt.size(P::Bell);
    k = ext / BELL_DESIGN;
    // One pulse drives everything. At 1 the body is 4 units lower, the bell 5 % wider and 7 %
    // flatter, and the strand joints 6 pixels higher, so the strands stay attached as the bell
    // changes shape.
    const double pulse = std::sin(3 * pose.anim);
    const Vec2 centre = body + Vec2(0, -1.1 * r + 4 * pulse);
    const Transform2D base = Transform2D::from(centre, 0.05 * std::sin(1.3 * pose.anim), {pose.facing * k, k});
    static constexpr P STRANDS[3] = {P::StrandA, P::StrandB, P::StrandC};
    for (int i = 0; i < 6; ++i) {
        const double u = 0.22 + 0.112 * i;
        // The strands rise as the bell swells; the stretch comes after the turn.
        const Vec2 joint((u - 0.5) * 0.9 * B.x, 0.22 * B.y - 6 * pulse);
        // The strands fan slightly outwards and lag behind the pulse by 0.8 rad, plus 0.5 more for
        // each strand, so the beat seems to travel across them.
        const double angle = (0.5 - u) * 0.25 + 0.22 * std::sin(3 * pose.anim - 0.8 - 0.5 * i);
        pt.part(base, STRANDS[i % 3], joint, angle, {0.5, 0.02}, pt.tint_alpha(0.85), false, scaling({1, 1.25}));
    }
    pt.main(base * scaling({1 + 0.05 * pulse, 1 - 0.07 * pulse}), P::Bell, {-B.x / 2, -0.62 * B.y},
            pt.tint_alpha(0.95));
    return centre.y - 0.62 * B.y * k;
}

double draw_kitsune(Painter& pt, double ext, Vec2 body, const FigurePose& pose, double r, double& k) {
    const Vec2 T = pt.size(P::Torso);
    k = ext / KITSUNE_DESIGN;
    const double p = pose.walk, s = std::sin(p);
    // Without a leg image the body is still raised by 40 image pixels.
    const double leg_h = pt.image(P::Leg) ? 0.85 * pt.size(P::Leg).y : 40;
    const Vec2 feet = body + Vec2(0, 0.8 * r);
    const Transform2D base = Transform2D::from(feet, 0, {pose.facing * k, k});
    const double bob = -4 * std::fabs(std::sin(2 * p));
    const Vec2 top(-0.55 * T.x, -0.86 * T.y - leg_h + bob);
    // Joints on the torso image: front leg, hind leg and the common root of the tails. They
    // include the bob, so legs and tails rise and sink with the body.
    const Vec2 F = top + Vec2(0.66, 0.84) * T, B = top + Vec2(0.34, 0.86) * T, R = top + Vec2(0.2, 0.62) * T;
    for (int i = 0; i < 9; ++i) {
        // A fan from −0.15 to 1.45 rad, each tail's wag 0.7 rad ahead of the one before.
        const double sc = 0.72 + 0.08 * std::sin(1.7 * i);
        pt.part(base, P::Foxtail, R, -0.15 + 0.2 * i + 0.14 * std::sin(3.2 * pose.anim + 0.7 * i), {0.12, 0.55},
                i % 2 == 0 ? pt.far() : pt.tint(), true, scaling({sc, sc}));
    }
    const Vec2 pivot(0.35, 0.08);
    // The same trot as in draw_gen_quad: diagonal legs swing together.
    pt.part(base, P::Leg2, F + Vec2(-8, -2), -0.5 * s, pivot, pt.far());
    pt.part(base, P::Leg, B + Vec2(-8, -2), 0.5 * s, pivot, pt.far());
    pt.main(base, P::Torso, top, pt.tint());
    pt.part(base, P::Leg2, F, 0.5 * s, pivot, pt.tint());
    pt.part(base, P::Leg, B, -0.5 * s, pivot, pt.tint());
    return feet.y - (0.86 * T.y + leg_h) * k;
}

double draw_orochi(Painter& pt, double ext, Vec2 body, const FigurePose& pose, double r, double& k) {
    const Vec2 C = pt.size(P::Coil);
    k = ext / COIL_DESIGN;
    const Vec2 feet = body + Vec2(0, 0.8 * r);
    const Transform2D base = Transform2D::from(feet, 0, {pose.facing * k, k});
    const Vec2 top(-C.x / 2, -C.y);
    // The coil goes first, so the necks grow out of it in front. Their roots are set 5 % of its
    // height below the table's points.
    pt.main(base, P::Coil, top, pt.tint());
    const Color back_row = times({0.8, 0.8, 0.85, 1}, pt.tint(), pt.tint().a);
    for (int i = 0; i < 8; ++i) {
        const Vec2 frac = EnemyFigure::OROCHI_NECKS[static_cast<size_t>(i)];
        const Vec2 root = top + frac * C + Vec2(0, 0.05 * C.y);
        // Each neck leans away from the middle: a root at 0.19 leans 0.217 rad to the left, one at
        // 0.84 about 0.24 to the right.
        double lean = (frac.x - 0.5) * 0.7;
        double sway = 0.16 * std::sin(1.8 * pose.anim + 1.3 * i);
        // As 5 and 8 share no factor, 5i mod 8 takes each value from 0 to 7 once, in the order 0,
        // 5, 2, 7, 4, 1, 6, 3. Sizes from 0.82 to 1 are thus mixed over the necks instead of
        // growing along the row.
        const double sc = 0.82 + 0.18 * ((5 * i) % 8) / 7.0;
        Color col = i >= 4 ? pt.tint() : back_row;
        // Each mouth opens near the peak of its own slow sine; casting opens them together. The
        // test for lost heads comes afterwards and overrides this, so a fallen head stays shut
        // even during a cast.
        P image = std::sin(1.1 * pose.anim + 2 * i) > 0.55 || pose.casting ? P::Neck : P::NeckClosed;
        if (i < pose.fallen) {
            // A lost head droops to its side, dimmed and shut.
            lean = lean >= 0 ? 1.4 : -1.4;
            sway *= 0.2;
            col = {col.r * 0.45, col.g * 0.45, col.b * 0.45, 1};
            image = P::NeckClosed;
        } else if (pose.casting) {
            lean -= 0.35;
        }
        pt.part(base, image, root, lean + sway, {0.53, 0.98}, col, false, scaling({sc, sc}));
    }
    return feet.y - (0.8 * C.y + 0.9 * pt.size(P::Neck).y) * k;
}

} // namespace

// ---- EnemyParts ---------------------------------------------------------------------------------------------

std::shared_ptr<const EnemyParts> EnemyParts::load(std::string_view id) {
    // Returns a set in every case: a refused id or missing images give empty places, not a null
    // pointer. Count is the end of the loop and has no image of its own.
    auto parts = std::make_shared<EnemyParts>();
    if (!valid_key(id))
        return parts;
    std::string key;
    for (size_t i = 0; i < static_cast<size_t>(EnemyPart::Count); ++i) {
        const EnemyPart part = static_cast<EnemyPart>(i);
        key.assign(id).append("_").append(EnemyRigs::part_name(part));
        parts->set(part, PaintedArt::find(key));
    }
    return parts;
}

// A new content generation empties the whole cache, so replaced images are picked up at the next
// call. Sets that callers still hold stay alive through their shared pointers. A set without
// images is remembered too, which spares an id without art from being looked up again on each
// call.
std::shared_ptr<const EnemyParts> EnemyPartsCache::get(std::string_view id) {
    const uint64_t generation = Files::content_generation();
    if (generation != _generation) {
        _by_id.clear();
        _generation = generation;
    }
    std::shared_ptr<const EnemyParts>& parts = _by_id[std::string(id)];
    if (!parts)
        parts = EnemyParts::load(id);
    return parts;
}

// A part outside the array, Count included, is ignored. An image without width or height is stored
// as none, so a drawer is not picked for a picture that could not be scaled.
void EnemyParts::set(EnemyPart part, std::shared_ptr<Texture> image) {
    const size_t i = static_cast<size_t>(part);
    if (i >= _images.size())
        return;
    if (image && (image->width() <= 0 || image->height() <= 0))
        image.reset();
    _images[i] = std::move(image);
}

bool EnemyParts::any() const {
    return std::any_of(_images.begin(), _images.end(), [](const auto& t) { return t != nullptr; });
}

// ---- EnemyFigure --------------------------------------------------------------------------------------------

EnemyPart EnemyFigure::articulated_main(std::string_view id) {
    // Count stands for "no articulated body"; callers must test for it before using the result as
    // a part.
    if (id == "enemy_abyss_boss")
        return P::Core;
    if (id == "enemy_abyss_jelly")
        return P::Bell;
    if (id == "enemy_sk_kitsune")
        return P::Torso;
    if (id == "enemy_sk_orochi")
        return P::Coil;
    return P::Count;
}

// The main images an id could be drawn from, in the order choose tries them and without repeats: a
// walking rig that also has a walker record gives Torso once.
std::vector<EnemyPart> EnemyFigure::main_parts(std::string_view id) {
    std::vector<EnemyPart> out;
    if (const HandRig* row = EnemyRigs::rig(id))
        out.push_back(row->form == HandRig::Form::Walk ? P::Torso : P::Body);
    const EnemyPart articulated = articulated_main(id);
    if (articulated != P::Count && std::find(out.begin(), out.end(), articulated) == out.end())
        out.push_back(articulated);
    const RigKind kind = EnemyRigs::kind_of(id);
    if (kind != RigKind::None) {
        const EnemyPart main = kind == RigKind::Walker || kind == RigKind::Legged ? P::Torso : P::Body;
        if (std::find(out.begin(), out.end(), main) == out.end())
            out.push_back(main);
    }
    return out;
}

std::vector<EnemyPart> EnemyFigure::parts_used(std::string_view id, FigureDrawer drawer) {
    std::vector<EnemyPart> out;
    switch (drawer) {
    case FigureDrawer::Rig:
        if (const HandRig* row = EnemyRigs::rig(id)) {
            if (row->form == HandRig::Form::Fly)
                out = {P::Body, P::Wing};
            else if (row->form == HandRig::Form::Crawl)
                out = {P::Body, P::Tail};
            else {
                out = {P::Torso, P::Arm};
                if (!row->ghost)
                    out.push_back(P::Leg);
                if (row->has_back)
                    out.push_back(P::Cloth);
                if (row->has_neck)
                    out.push_back(P::Head);
            }
        }
        break;
    case FigureDrawer::Articulated:
        // These lists repeat the images that the articulated drawers ask for by name, so a part
        // added to one of those drawers has to be added here as well.
        if (id == "enemy_abyss_boss")
            out = {P::Core, P::TentacleA, P::TentacleB, P::TentacleC};
        else if (id == "enemy_abyss_jelly")
            out = {P::Bell, P::StrandA, P::StrandB, P::StrandC};
        else if (id == "enemy_sk_kitsune")
            out = {P::Torso, P::Leg, P::Leg2, P::Foxtail};
        else if (id == "enemy_sk_orochi")
            out = {P::Coil, P::Neck, P::NeckClosed};
        break;
    case FigureDrawer::Gen:
        if (const RigRecord* rec = EnemyRigs::record(id)) {
            out.push_back(rec->kind == RigKind::Walker || rec->kind == RigKind::Legged ? P::Torso : P::Body);
            // Goes by what the record lists, not by which images exist, so the result can name a
            // part that has no picture.
            const std::pair<const RigEntry*, P> entries[] = {
                {&rec->arm, P::Arm},   {&rec->leg, P::Leg},   {&rec->leg2, P::Leg2},        {&rec->cloth, P::Cloth},
                {&rec->wing, P::Wing}, {&rec->tail, P::Tail}, {&rec->tentacle, P::Tentacle}};
            for (const auto& [entry, part] : entries)
                if (entry->listed)
                    out.push_back(part);
            if (rec->weapon.listed)
                out.push_back(P::Weapon);
        }
        break;
    case FigureDrawer::None:
        break;
    }
    return out;
}

// Tries the hand-tuned rig, then the articulated body, then the generic record, and moves on when
// the main image is missing. The serpent also needs its neck image, since the coil alone would
// show no heads; without it the generic record gets its chance.
FigureDrawer EnemyFigure::choose(std::string_view id, const EnemyParts& parts) {
    if (const HandRig* row = EnemyRigs::rig(id))
        if (parts.has(row->form == HandRig::Form::Walk ? P::Torso : P::Body))
            return FigureDrawer::Rig;
    const EnemyPart main = articulated_main(id);
    if (main != P::Count && parts.has(main) && (id != "enemy_sk_orochi" || parts.has(P::Neck)))
        return FigureDrawer::Articulated;
    const RigKind kind = EnemyRigs::kind_of(id);
    if (kind != RigKind::None)
        if (parts.has(kind == RigKind::Walker || kind == RigKind::Legged ? P::Torso : P::Body))
            return FigureDrawer::Gen;
    return FigureDrawer::None;
}

// Expects the drawer that choose returned for the same id and parts. If the id has no row or
// record for that drawer, nothing is painted and the result keeps its defaults. The canvas is left
// with the transform of the last image, so the caller sets its own before drawing on.
EnemyFigure::Drawn EnemyFigure::draw(Canvas& canvas, FigureDrawer drawer, std::string_view id, double r, Vec2 body,
                                     const EnemyParts& parts, const FigurePose& pose) {
    Painter pt(canvas, parts, pose);
    Drawn out;
    switch (drawer) {
    case FigureDrawer::Rig: {
        const HandRig* row = EnemyRigs::rig(id);
        if (!row)
            break;
        if (row->form == HandRig::Form::Fly) {
            out.top = draw_rig_fly(pt, *row, r, body, pose, out.k);
        } else if (row->form == HandRig::Form::Crawl) {
            out.top = draw_rig_crawl(pt, *row, r, body, pose, out.k);
        } else {
            out.top = draw_rig_walk(pt, *row, r, body, pose, out.k);
        }
        break;
    }
    case FigureDrawer::Articulated: {
        const double ext = EnemyRigs::gen_extent(id, r) * (pose.boss ? 0.9 : 1.0);
        if (id == "enemy_abyss_boss")
            out.top = draw_kraken(pt, ext, body, pose, r, out.k);
        else if (id == "enemy_abyss_jelly")
            out.top = draw_jelly(pt, ext, body, pose, r, out.k);
        else if (id == "enemy_sk_kitsune")
            out.top = draw_kitsune(pt, ext, body, pose, r, out.k);
        else if (id == "enemy_sk_orochi")
            out.top = draw_orochi(pt, ext, body, pose, r, out.k);
        break;
    }
    case FigureDrawer::Gen:
        if (const RigRecord* rec = EnemyRigs::record(id))
            out.top = draw_gen(pt, *rec, r, body, pose, out.k);
        break;
    case FigureDrawer::None:
        break;
    }
    return out;
}

// The first value is the size the drawers aim for: the height of a walking rig, the width of other
// rigs, the generated extent otherwise. A rig with h = 3.4 at r = 20 gives 68. The boss factor is
// not applied here, and an id without a figure falls back to 4.4 radii.
EnemyFigure::Fit EnemyFigure::icon_fit(std::string_view id, double r, FigureDrawer drawer) {
    if (drawer == FigureDrawer::Rig)
        if (const HandRig* row = EnemyRigs::rig(id))
            return {r * (row->form == HandRig::Form::Walk ? row->h : row->w), 0.86};
    if (drawer == FigureDrawer::Gen || drawer == FigureDrawer::Articulated)
        return {EnemyRigs::gen_extent(id, r), 0.84};
    return {4.4 * r, 1.0};
}
