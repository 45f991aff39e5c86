/*
 * Paints five folklore creatures from flat shapes, each function building an EnemyPen from canvas
 * and r and working from the back layer to the front. Positions and radii are multiples of r,
 * whereas line widths are canvas units and so are mostly written as a factor times r. Many parts
 * are drawn twice, a wide dark stroke or shape under a narrower light one, to get an outline.
 * Motion is computed afresh from phase on each call, with no stored state.
 */
#include "art/enemies/enemy_art_sakura.h"

#include <cmath>
#include <vector>

#include "art/enemies/enemy_pen.h"

namespace sakura_art {

namespace {

using V2 = Vec2;

const Color WHITE{1, 1, 1, 1};

V2 along(double dist, double angle) {
    return V2::from_angle(angle) * dist;
}

// A fox fire: a tongue leaning back 2 to 2.5 rad above the ball, the ball, a white highlight. c and rad in
// multiples of r.
void foxfire(const EnemyPen& p, V2 c, double rad, const Color& col, double flicker) {
    // The tongue goes first so that the ball covers its foot. Offsets are in ball radii: with rad
    // 0.13 and flicker 1 the tip is 0.325 above the centre.
    p.poly({c + V2(-1, 0) * rad, c + V2(-0.2, -(2 + 0.5 * flicker)) * rad, c + V2(0.4, -0.9) * rad, c + V2(1, 0) * rad},
           col.with_alpha(0.75));
    p.disc(c, rad, col.with_alpha(0.85));
    p.disc(c + V2(-0.2, -0.1) * rad, 0.5 * rad, WHITE.with_alpha(0.9));
}

} // namespace

void kitsune(Canvas& canvas, double r, const Color& col, double phase) {
    const EnemyPen p{canvas, r};
    const double g = std::sin(phase);
    for (int k = 0; k < 3; ++k) {
        // The three tails fan out around π, straight back, 0.45 rad apart, and wag together by
        // 0.12 rad.
        const double a = PI + 0.45 * (k - 1) + 0.12 * g;
        const V2 b{-0.45, -0.05};
        // The middle point is turned 0.35 rad away from the tip's direction, which bends the tail
        // into a curve instead of a straight spoke.
        const V2 m = b + along(0.55, a - 0.35), t = b + along(1.0, a);
        p.polyline({b, m, t}, col.darkened(0.3), 0.36 * r);
        p.polyline({b, m, t}, col, 0.26 * r);
        // The white tip starts halfway along the outer segment and is slightly narrower than the
        // coloured stroke, so a coloured edge remains.
        p.line((m + t) * 0.5, t, WHITE, 0.24 * r);
        foxfire(p, t + V2(0, -0.05), 0.13, FOXFIRE, 0.5 + 0.5 * std::sin(phase + k));
    }
    for (int k = 0; k < 4; ++k) {
        // Alternate legs get opposite signs of g, so neighbours swing against each other; the body
        // painted next covers the hips.
        const double x = -0.35 + 0.25 * k, w = k % 2 == 0 ? g : -g;
        p.line({x, 0.15}, {x + 0.3 * w, 0.68}, col.darkened(0.25), 0.12 * r);
    }
    p.ngon({0, 0}, 0.62, 16, col, 0.5);
    p.ngon({0.05, 0.08}, 0.45, 14, WHITE.with_alpha(0.85), 0.35);
    const V2 h{0.6, -0.3};
    p.poly({h + V2(-0.25, -0.18), h + V2(0.45, 0.06), h + V2(-0.15, 0.25)}, col);
    p.disc(h, 0.26, col);
    for (int s : {-1, 1}) {
        // e is the middle of the ear's base. The −0.05 shifts both ears back a little, and the
        // outer and inner triangles share e so they stay aligned.
        const V2 e = h + V2(0.1 * s - 0.05, -0.18);
        p.poly({e + V2(-0.1, 0), e + V2(0, -0.32), e + V2(0.1, 0)}, col);
        p.poly({e + V2(-0.05, -0.02), e + V2(0, -0.22), e + V2(0.05, -0.02)}, {0.95, 0.5, 0.55, 1});
    }
    p.line(h + V2(-0.02, -0.08), h + V2(0.2, -0.02), {0.9, 0.15, 0.2, 1}, 0.06 * r);
    p.disc(h + V2(0.08, -0.06), 0.05, {0.15, 0.05, 0.1, 1});
    p.disc(h + V2(0.44, 0.06), 0.05, {0.15, 0.1, 0.12, 1});
}

void oni(Canvas& canvas, double r, const Color& col, double phase) {
    const EnemyPen p{canvas, r};
    const double g = std::sin(phase);
    const Color d = col.darkened(0.4);
    // The legs shift by opposite amounts of g, so one sinks as the other rises; the trunk laid
    // over them hides their upper ends.
    p.rect(-0.5, 0.45 + 0.08 * g, 0.34, 0.55, d);
    p.rect(0.16, 0.45 - 0.08 * g, 0.34, 0.55, d);
    const V2 a{0.45, 0.2}, b{0.95, -0.95 + 0.05 * g};
    p.line(a, b, {0.22, 0.2, 0.24, 1}, 0.26 * r);
    for (int k = 0; k < 4; ++k) {
        // The studs are placed along the line from a to b, at 0.35, 0.53, 0.71 and 0.89 of it, so
        // they follow the club as its tip bobs.
        const V2 q = a + (b - a) * (0.35 + 0.18 * k);
        p.disc(q + V2(0.14, 0), 0.06, {0.75, 0.75, 0.8, 1});
        p.disc(q - V2(0.14, 0), 0.06, {0.75, 0.75, 0.8, 1});
    }
    p.ngon({0, -0.05}, 0.82, 16, d, 0.9);
    p.ngon({0, -0.1}, 0.7, 16, col, 0.9);
    p.disc({-0.25, -0.2}, 0.18, col.lightened(0.12));
    p.rect(-0.62, 0.18, 1.24, 0.35, {0.98, 0.78, 0.2, 1});
    for (int k = 0; k < 4; ++k) {
        const double x = -0.5 + 0.33 * k;
        p.line({x, 0.2}, {x + 0.1, 0.5}, {0.12, 0.08, 0.05, 1}, 0.07 * r);
    }
    const V2 h{0, -0.72};
    p.disc(h, 0.36, col);
    for (int s : {-1, 1}) {
        // The horns come before the hair, which then covers their roots.
        p.poly({h + V2(0.14 * s, -0.25), h + V2(0.34 * s, -0.62), h + V2(0.3 * s, -0.2)}, {0.98, 0.92, 0.78, 1});
        p.disc(h + V2(0.14 * s, -0.03), 0.08, {1.0, 0.92, 0.3, 1});
        p.disc(h + V2(0.14 * s, -0.03), 0.035, {0.1, 0.02, 0.02, 1});
    }
    p.ngon(h + V2(0, -0.25), 0.3, 9, {0.12, 0.08, 0.1, 1}, 0.45);
    p.line(h + V2(-0.16, 0.17), h + V2(0.16, 0.17), {0.2, 0.02, 0.02, 1}, 0.07 * r);
    for (int s : {-1, 1})
        p.poly({h + V2(0.12 * s, 0.14), h + V2(0.08 * s, 0.3), h + V2(0.04 * s, 0.14)}, WHITE);
}

void tengu(Canvas& canvas, double r, const Color& col, double phase) {
    const EnemyPen p{canvas, r};
    const double g = std::sin(phase);
    const Color feather{0.1, 0.08, 0.12, 1};
    // The wing's reach varies from 0.95 to 1.65. The points where the wing meets the body leave it
    // out, so only the outer edge beats.
    const double span = 1.3 + 0.35 * g;
    for (int s : {-1, 1}) {
        std::vector<V2> wing = {{-0.05, 0.15 * s}};
        for (int i = 0; i < 4; ++i) {
            const double t = i / 3.0;
            // The bracket shapes the edge: the four points reach 0.82, 0.97, 0.88 and 0.73 of
            // span, widest at the second. Points run from front to back, and the rear root added
            // after the loop completes the outline.
            wing.push_back({-(0.1 + 0.6 * t), s * span * (0.55 + 0.45 * (1 - std::fabs(t - 0.4)))});
        }
        wing.push_back({-0.55, 0.2 * s});
        p.poly(wing, feather);
        for (int k = 0; k < 3; ++k)
            p.line({-0.15, 0.25 * s}, {-(0.25 + 0.2 * k), 0.8 * span * s}, {0.3, 0.28, 0.35, 1}, 1.2);
    }
    p.ngon({-0.05, 0}, 0.42, 14, {0.95, 0.93, 0.88, 1}, 0.85);
    p.line({-0.4, -0.1}, {0.3, 0.15}, {0.85, 0.15, 0.15, 1}, 0.1 * r);
    const V2 h{0.35, 0};
    p.disc(h, 0.28, col);
    p.poly({h + V2(0.1, -0.06), h + V2(0.62, 0), h + V2(0.1, 0.08)}, col.lightened(0.1));
    for (int s : {-1, 1}) {
        p.disc(h + V2(0.02, 0.13 * s), 0.12, {0.98, 0.95, 0.9, 1});
        p.disc(h + V2(0.12, 0.1 * s), 0.045, {0.1, 0.05, 0.05, 1});
    }
    p.ngon(h + V2(-0.12, 0), 0.12, 6, {0.08, 0.06, 0.08, 1});
}

void kappa(Canvas& canvas, double r, const Color& col, double phase) {
    const EnemyPen p{canvas, r};
    // Added to the arms, shell and head alike so that they rise as one piece. The legs leave it
    // out, which keeps the feet planted.
    const double bob = 0.05 * std::sin(phase);
    const Color water{0.55, 0.85, 1.0, 0.9};
    for (int k = 0; k < 3; ++k) {
        const double a = phase + TAU * k / 3;
        // The drops circle on a flattened ellipse and are painted first, so they pass behind the
        // body.
        const V2 c{0.95 * std::cos(a), 0.45 * std::sin(a) + 0.1};
        p.poly({c + V2(-0.08, 0), c + V2(0, -0.18), c + V2(0.08, 0)}, water);
        p.disc(c, 0.08, water);
    }
    for (int s : {-1, 1}) {
        p.line({0.3 * s, 0.5}, {0.4 * s, 0.9}, col.darkened(0.3), 0.14 * r);
        p.line({0.5 * s, bob}, {0.8 * s, 0.3 + bob}, col.darkened(0.2), 0.12 * r);
    }
    p.ngon({0, 0.15 + bob}, 0.7, 14, {0.42, 0.32, 0.18, 1}, 0.95);
    p.ngon({0, 0.15 + bob}, 0.55, 6, {0.55, 0.44, 0.24, 1}, 0.95, PI / 6);
    p.ngon({0, 0.2 + bob}, 0.38, 14, {0.88, 0.85, 0.55, 1});
    const V2 h{0, -0.45 + bob};
    p.disc(h, 0.36, col);
    p.ngon(h + V2(0, -0.25), 0.36, 12, {0.15, 0.3, 0.2, 1}, 0.5);
    // Rim and water share a centre, with the water smaller and painted second, so the rim shows
    // all around it.
    p.ngon(h + V2(0, -0.32), 0.24, 14, {0.9, 0.95, 0.95, 1}, 0.4);
    p.ngon(h + V2(0, -0.32), 0.18, 14, {0.45, 0.8, 1.0, 1}, 0.32);
    p.ngon(h + V2(0, 0.12), 0.16, 10, {1.0, 0.8, 0.25, 1}, 0.55);
    for (int s : {-1, 1}) {
        p.disc(h + V2(0.14 * s, -0.05), 0.07, WHITE);
        p.disc(h + V2(0.14 * s + 0.01, -0.04), 0.035, {0.05, 0.05, 0.05, 1});
    }
}

void orochi(Canvas& canvas, double r, const Color& col, double phase) {
    const EnemyPen p{canvas, r};
    const Color d = col.darkened(0.35);
    const double pulse = 0.7 + 0.3 * std::sin(2 * phase);
    for (int k = 0; k < 8; ++k) {
        // Eight necks, 45 degrees apart, start from straight up. The 0.9k offset makes them sway
        // one after another.
        const double a = TAU * k / 8 - PI / 2 + 0.18 * std::sin(phase + 0.9 * k);
        std::vector<V2> neck;
        for (int i = 0; i <= 5; ++i) {
            const double t = i / 5.0;
            // The bend is multiplied by t, so it is zero at the root and strongest at the head.
            // The root, 0.35 from the centre, lies under the body painted later.
            neck.push_back(along(0.35 + 0.62 * t, a + 0.25 * t * std::sin(1.3 * phase + 3 * t + k)));
        }
        p.polyline(neck, d, 0.2 * r);
        p.polyline(neck, col, 0.13 * r);
        // dir is the direction of the neck's last segment and nrm its perpendicular, so head, eyes
        // and tongue turn with the neck. The last two points differ in distance from the centre by
        // 0.124, so the vector being normalised can't be zero.
        const V2 q = neck[5], dir = (q - neck[4]).normalized(), nrm{-dir.y, dir.x};
        p.poly({q - nrm * 0.12, q + dir * 0.22, q + nrm * 0.12, q - dir * 0.08}, col.lightened(0.1));
        const Color eye{1.0, 0.15, 0.15, pulse};
        p.disc(q + dir * 0.04 + nrm * 0.06, 0.035, eye);
        p.disc(q + dir * 0.04 - nrm * 0.06, 0.035, eye);
        if (k % 2 == 0)
            p.line(q + dir * 0.2, q + dir * 0.32, {0.9, 0.2, 0.3, 1}, 1.5);
    }
    p.ngon({0, 0}, 0.5, 18, d, 0.9);
    p.ngon({0, -0.03}, 0.42, 18, col, 0.9);
    for (int k = 0; k < 6; ++k) {
        // Each scale is a half circle starting at its own angle a, so the six form a rosette
        // around the glowing core.
        const double a = TAU * k / 6 + 0.3;
        p.arc(along(0.24, a), 0.1, a, a + PI, col.lightened(0.25), 1.5);
    }
    p.disc({0, -0.03}, 0.14, {0.95, 0.75, 0.3, pulse});
    // Petals: ellipses lying along their own angle, 0.07 along it and 0.042 across.
    for (int k = 0; k < 5; ++k) {
        // Over a full cycle the ring turns by 0.6 of a circle, exactly three of its five spacings,
        // so the petals land on one another's places and the loop shows no jump.
        const double a = 0.6 * phase + TAU * k / 5;
        const V2 c = along(1.02, a), u = V2::from_angle(a), w{-u.y, u.x};
        std::vector<V2> petal;
        for (int i = 0; i < 12; ++i) {
            const double t = TAU * i / 12;
            // u and w are perpendicular unit vectors, so scaling them by cosine and sine traces
            // the ellipse already turned to the petal's angle.
            petal.push_back(c + u * (0.07 * std::cos(t)) + w * (0.042 * std::sin(t)));
        }
        p.poly(petal, SAKURA.with_alpha(0.9));
    }
}

} // namespace sakura_art
