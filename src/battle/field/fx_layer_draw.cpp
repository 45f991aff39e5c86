// The drawing of FxLayer's five surfaces. Every surface draws all of its entries in one pass through an FxBrush, so
// its glows, discs and strokes are one run of one texture (the atlas, or the glow picture without one): the main
// layer, the text sublayer and the ground sublayer each cost one draw call, plus one per distinct picture the effect
// records and painted entries bring. k is an entry's age over its life, 0 to 1.

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "art/fx_brush.h"
#include "art/sprites.h"
#include "battle/field/fx_layer.h"
#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"

namespace {

const Color WHITE{1, 1, 1, 1};
const Color BLACK{0, 0, 0, 1};

// The whole part of x (toward zero), held to lo..hi first; a NaN gives lo.
int whole(double x, int lo, int hi) {
    if (!(x >= lo))
        return lo;
    if (x >= hi)
        return hi;
    return static_cast<int>(x);
}

double frac(double x) {
    return x - std::floor(x);
}

// The perpendicular (y, −x) of a vector.
Vec2 perp(Vec2 v) {
    return {v.y, -v.x};
}

Vec2 unit(double a) {
    return Vec2::from_angle(a);
}

// The arc points of a ring of this radius.
int ring_points(double radius) {
    return whole(radius / 6.0, 32, 128);
}

// A picture scaled to a width (its height in proportion), centred on the frame's origin.
Rect2 centred(const Texture& tex, double width) {
    double h = tex.width() > 0 ? width * tex.height() / tex.width() : width;
    return Rect2(-width / 2, -h / 2, width, h);
}

bool draws_a_picture(const EffectRecord& e) {
    return (e.type == FxType::Image || e.type == FxType::Streak) && e.tex && e.tex->width() > 0;
}

} // namespace

// ---- main layer ---------------------------------------------------------------------------------------------

void FxLayer::draw(Canvas& canvas) {
    FxBrush b(canvas);
    // Additive light adds up the same in any order, so the records that bring a picture of their own come after
    // everything else, grouped by picture: the rest stays one run of one texture.
    for (const EffectRecord& e : _effects) {
        if (!draws_a_picture(e)) {
            _draw_effect(b, e);
        }
    }
    _draw_coins(b);
    _picture_order.clear();
    for (size_t i = 0; i < _effects.size(); ++i) {
        if (draws_a_picture(_effects[i])) {
            _picture_order.push_back(i);
        }
    }
    std::stable_sort(_picture_order.begin(), _picture_order.end(),
                     [this](size_t a, size_t c) { return _effects[a].tex->serial() < _effects[c].tex->serial(); });
    for (size_t i : _picture_order) {
        _draw_effect(b, _effects[i]);
    }
    b.unframe();
}

void FxLayer::_draw_effect(FxBrush& b, const EffectRecord& e) {
    const double k = std::clamp(e.k(), 0.0, 1.0);
    const double t = e.t;
    const Color& c = e.color;
    switch (e.type) {
    case FxType::Burst: {
        double r = e.radius * (0.4 + 0.8 * k);
        b.glow(e.pos, 1.6 * r, c.with_alpha(0.8 * (1 - k)));
        b.disc(e.pos, 0.35 * r * (1 - k), WHITE.with_alpha(0.8 * (1 - k)));
        break;
    }
    case FxType::Ring: {
        double s = e.sq.value_or(1.0);
        double rr = e.radius * (0.2 + 0.9 * k);
        double width = std::max(4.0, e.radius / 50.0) * (1 - k) + 1;
        b.frame(e.pos, 0, {1, s});
        // A ring lying on the ground shows its front half here, over the units; the ground draws the back half.
        b.arc({0, 0}, rr, 0, s >= 1 ? TAU : PI, ring_points(e.radius), width, c.with_alpha(0.8 * (1 - k)));
        b.unframe();
        break;
    }
    case FxType::Image: {
        b.frame(e.pos, e.phase);
        b.picture(e.tex, centred(*e.tex, e.size * (0.55 + 0.6 * k)), WHITE.with_alpha(1 - k * k));
        b.unframe();
        break;
    }
    case FxType::Spark:
        b.line(e.pos - e.vel * 0.04, e.pos, 2.5, c.lightened(0.3).with_alpha(1 - k));
        break;
    case FxType::Soul: {
        double a = 0.8 * (1 - k);
        b.glow(e.pos, 14, c.with_alpha(a));
        b.disc(e.pos, 3, WHITE.with_alpha(a));
        break;
    }
    case FxType::Petal:
        b.frame(e.pos, 6 * t + e.phase, {1, 0.55});
        b.disc({0, 0}, 4, c.with_alpha(0.9 * (1 - k)));
        b.unframe();
        break;
    case FxType::BigSoul: {
        double a = 0.85 * (1 - k);
        // A head and a waving tail hanging below it, each glow smaller and fainter.
        for (int j = 0; j < 4; ++j) {
            Vec2 p = e.pos + Vec2(6 * std::sin(4 * t + e.phase - 0.5 * j), 9.0 * j);
            b.glow(p, 16 * (1 - 0.2 * j), c.with_alpha(a * (1 - 0.22 * j)));
        }
        b.disc(e.pos + Vec2(-3, -2), 1.8, WHITE.with_alpha(a));
        b.disc(e.pos + Vec2(3, -2), 1.8, WHITE.with_alpha(a));
        break;
    }
    case FxType::Ash: {
        double f = 0.6 + 0.4 * std::sin(14 * t + e.phase);
        b.disc(e.pos, 2.2 * (1 - 0.5 * k), c.with_alpha(0.8 * (1 - k) * f));
        break;
    }
    case FxType::Flame: {
        // Always fire-coloured, whatever the record's colour.
        double fr = e.size * (0.6 + 1.2 * k);
        b.glow(e.from.lerp(e.to, k), 1.4 * fr, Color{1, 0.45 + 0.3 * (1 - k), 0.1, 0.85 * (1 - k)});
        break;
    }
    case FxType::Meteor: {
        Vec2 head = e.from.lerp(e.to, k * k);
        Vec2 back = (e.from - e.to).normalized();
        double len = 90 * (1 - 0.4 * k);
        b.line(head, head + back * len, 18, c.with_alpha(0.25));
        b.line(head, head + back * (0.75 * len), 10, c.lightened(0.3).with_alpha(0.55));
        b.line(head, head + back * (0.5 * len), 4, Color{1, 0.9, 0.5, 0.85});
        b.glow(head, 30, c.with_alpha(0.9));
        b.disc(head, 8, Color{1, 0.75, 0.25, 1});
        b.disc(head, 4.5, Color{1, 0.97, 0.8, 1});
        break;
    }
    case FxType::Flake: {
        if (t < 0) {
            break;
        }
        double f = std::min(1.0, 5 * t) * (1 - k);
        b.glow(e.pos, 2.4 * e.size, c.with_alpha(0.55 * f));
        b.disc(e.pos, e.size, WHITE.with_alpha(0.9 * f));
        break;
    }
    case FxType::Lava: {
        double l = 1 - k;
        double lr = e.size * (0.6 + 0.6 * l);
        b.glow(e.pos, 2.6 * lr, Color{1, 0.4, 0.05, 0.75 * l});
        b.disc(e.pos, lr, Color{1, 0.62, 0.15, 0.95 * l});
        b.disc(e.pos, 0.5 * lr, Color{1, 0.95, 0.6, l});
        b.line(e.pos, e.pos - e.vel * 0.035, 0.9 * lr, Color{1, 0.45, 0.08, 0.7 * l});
        break;
    }
    case FxType::Leaf:
        b.frame(e.pos, 9 * t + e.phase, {1, 0.45});
        // A rhombus 12 long (7 ahead of the centre, 5 behind) and 8 wide.
        _pts.assign({{7, 0}, {0, 4}, {-5, 0}, {0, -4}});
        b.polygon(_pts, c.with_alpha(0.95 * (1 - k)));
        b.unframe();
        break;
    case FxType::Rays: {
        double ease = 1 - (1 - k) * (1 - k);
        double inner = e.radius * (0.15 + 0.3 * ease);
        for (int i = 0; i < e.n; ++i) {
            Vec2 d = unit(e.phase + TAU * i / e.n);
            // Long and short rays alternate.
            double outer = e.radius * (0.45 + 0.75 * ease) * (i % 2 == 1 ? 0.7 : 1.0);
            b.line(e.pos + d * inner, e.pos + d * outer, 3.5 * (1 - k) + 1, c.with_alpha(0.85 * (1 - k)));
            b.line(e.pos + d * inner, e.pos + d * (0.8 * outer), 1.2, WHITE.with_alpha(0.8 * (1 - k)));
        }
        break;
    }
    case FxType::Shards: {
        double ease = 1 - (1 - k) * (1 - k);
        double s = 0.26 * e.radius * (1 - 0.55 * k);
        for (int i = 0; i < e.n; ++i) {
            Vec2 d = unit(e.phase + TAU * i / e.n + 0.25 * std::sin(12.9898 * i));
            double dist = e.radius * (0.2 + 0.85 * ease) * (0.8 + 0.2 * std::sin(7.7 * i));
            Vec2 mid = e.pos + d * dist;
            Vec2 side = perp(d) * (0.32 * s);
            Vec2 tip = mid + d * s;
            _pts.assign({tip, mid + side, mid - d * (0.5 * s), mid - side});
            b.polygon(_pts, c.with_alpha(0.9 * (1 - k * k)));
            b.line(tip, mid - d * (0.3 * s), 1, WHITE.with_alpha(0.7 * (1 - k)));
        }
        break;
    }
    case FxType::Pixels: {
        double ease = 1 - (1 - k) * (1 - k);
        for (int i = 0; i < e.n; ++i) {
            Vec2 d = unit(e.phase + 2.399963 * i);
            double dist = e.radius * (0.25 + 0.85 * ease) * (0.45 + 0.55 * frac(43758.5 * std::sin(91.7 * i)));
            double side = (3 + 3 * frac(999 * std::sin(12.3 * i))) * (1 - 0.7 * k);
            Vec2 p = e.pos + d * dist;
            double a = 0.95 * (1 - k) * (0.6 + 0.4 * (i % 2));
            b.rect(Rect2(p - Vec2(side, side) / 2, Vec2(side, side)), c.with_alpha(a));
        }
        break;
    }
    case FxType::Implode: {
        if (k < 0.7) {
            // The points turn and fall inward.
            double m = k / 0.7;
            for (int i = 0; i < e.n; ++i) {
                Vec2 p = e.pos + unit(e.phase + TAU * i / e.n + 3 * k) * (e.radius * (1 - m * m));
                b.glow(p, 7, c.with_alpha(0.9));
                b.disc(p, 2, WHITE.with_alpha(0.9));
            }
        } else {
            double m = (k - 0.7) / 0.3;
            b.glow(e.pos, 1.4 * e.radius * (0.4 + 0.5 * m), c.with_alpha(0.9 * (1 - m)));
        }
        break;
    }
    case FxType::Cracks: {
        double g = std::min(1.0, 3.5 * k);
        double fade = 1 - std::max(0.0, (k - 0.3) / 0.7);
        b.frame(e.pos, 0, {1, 0.6});
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < e.n; ++i) {
                Vec2 d = unit(e.phase + TAU * i / e.n);
                Vec2 end = d * (e.radius * g);
                _pts.assign({{0, 0}, d * (0.5 * e.radius * g) + perp(d) * (6 * std::sin(5.1 * i)), end});
                // A glowing seam inside a dark edge.
                if (pass == 0) {
                    b.polyline(_pts, 7, c.with_alpha(0.35 * fade));
                } else {
                    b.polyline(_pts, 2, Color{1, 0.85, 0.5, 0.95 * fade});
                }
            }
        }
        b.unframe();
        break;
    }
    case FxType::Bolt:
        b.polyline(e.points, 10, c.with_alpha(0.55 * (1 - k)));
        b.polyline(e.points, 2.5, WHITE.with_alpha(1 - k));
        break;
    case FxType::Lightning: {
        double l = 1 - k * k;
        double f = 0.7 + 0.3 * std::sin(90 * t);
        for (const LightningLine& line : e.lines) {
            double w = line.weight * e.thick;
            b.polyline(line.points, 9 * w, c.with_alpha(0.38 * l * f));
            b.polyline(line.points, 4 * w, c.with_alpha(0.95 * l));
            b.polyline(line.points, 1.6 * w + 0.3, c.lightened(0.7).with_alpha(0.98 * l));
        }
        b.glow(e.to, 14, c.with_alpha(0.6 * l));
        break;
    }
    case FxType::Beam:
        b.line(e.from, e.to, 9 * (1 - k) + 1, c.with_alpha(0.6 * (1 - k)));
        b.line(e.from, e.to, 2.5, WHITE.with_alpha(1 - k));
        break;
    case FxType::Streak: {
        const double w = e.tex->width(), h = e.tex->height();
        const Vec2 d = e.to - e.from;
        const double sa = std::abs(std::sin(e.axis)), ca = std::abs(std::cos(e.axis));
        const bool diagonal = sa > 0.2 && ca > 0.2;
        const bool upright = !diagonal && sa > 0.5;
        const double length = diagonal ? std::sqrt(w * w + h * h) : (upright ? h : w);
        const double stretch = d.length() / std::max(1.0, length);
        Vec2 scale{stretch, stretch};
        if (!diagonal) {
            // It thins as it fades.
            double cross = std::clamp(stretch, 0.6, 1.3) * e.thick * (1 - 0.5 * k);
            scale = upright ? Vec2(cross, stretch) : Vec2(stretch, cross);
        }
        b.frame(Transform2D::from(e.from.lerp(e.to, 0.5), d.angle() - e.axis, scale));
        b.picture(e.tex, Rect2(-w / 2, -h / 2, w, h), WHITE.with_alpha(1 - k * k));
        b.unframe();
        break;
    }
    case FxType::Warn: {
        double blink = 0.55 + 0.45 * std::sin(18 * t);
        double s = e.sq.value_or(1.0);
        double end = s >= 1 ? TAU : PI;
        b.frame(e.pos, 0, {1, s});
        if (s >= 1) {
            b.disc({0, 0}, e.radius, c.with_alpha(0.1 * blink));
        }
        // The outline keeps its strength to the end while the inner circle closes on the centre.
        b.arc({0, 0}, e.radius, 0, end, 64, 3, c.with_alpha(0.85 * blink));
        b.arc({0, 0}, e.radius * (1 - k), 0, end, 48, 2, c.lightened(0.3).with_alpha(0.7));
        b.unframe();
        break;
    }
    case FxType::Pillar: {
        // It rises from half to full height in the first third of its life, and narrows.
        double height = e.h * (0.5 + 0.5 * std::min(1.0, 3 * k));
        double half = 26 * (1 - k);
        b.glow_rect(Rect2(e.pos.x - half, e.pos.y - height, 2 * half, height + 20), c.with_alpha(0.7 * (1 - k)));
        b.rect(Rect2(e.pos.x - 0.15 * half, e.pos.y - height, 0.3 * half, height), WHITE.with_alpha(0.6 * (1 - k)));
        break;
    }
    case FxType::SkyBeam: {
        double g = std::min(1.0, 8 * k);
        double f = 1 - std::max(0.0, (k - 0.3) / 0.7);
        struct Layer {
            double w0;
            Color color;
            double a0;
        };
        const Layer layers[] = {{46, c, 0.16}, {26, c, 0.32}, {13, c.lightened(0.45), 0.65}, {5, WHITE, 0.95}};
        const double x = e.pos.x, ground = e.pos.y, waist = e.pos.y - 260, top = e.pos.y - 950;
        for (const Layer& layer : layers) {
            double w = layer.w0 * (0.55 + 0.45 * g) * (0.35 + 0.65 * f);
            double a = layer.a0 * f;
            Color at_waist = layer.color.with_alpha(0.55 * a);
            _pts.assign({{x - 0.75 * w, waist}, {x + 0.75 * w, waist}, {x + w, ground}, {x - w, ground}});
            _cols.assign({at_waist, at_waist, layer.color.with_alpha(a), layer.color.with_alpha(a)});
            b.polygon(_pts, _cols);
            _pts.assign({{x - 0.4 * w, top}, {x + 0.4 * w, top}, {x + 0.75 * w, waist}, {x - 0.75 * w, waist}});
            _cols.assign({layer.color.with_alpha(0), layer.color.with_alpha(0), at_waist, at_waist});
            b.polygon(_pts, _cols);
        }
        // The splash where the beam meets the ground.
        Vec2 splash = Vec2(140, 80) * (1 + 0.4 * g);
        b.glow_rect(Rect2(e.pos - splash / 2, splash), c.with_alpha(0.8 * f));
        break;
    }
    case FxType::None:
        break;
    }
}

void FxLayer::_draw_coins(FxBrush& b) {
    for (const FxCoin& coin : _coins) {
        if (coin.t < 0) {
            continue;
        }
        double q = coin.dur > 0 ? std::clamp(coin.t / coin.dur, 0.0, 1.0) : 1.0;
        double s = q * q * (3 - 2 * q);
        // The quadratic curve from `from` to `to` bowed by its control point.
        Vec2 p = coin.from * ((1 - s) * (1 - s)) + coin.ctrl * (2 * (1 - s) * s) + coin.to * (s * s);
        double cr = 7 * (1 - 0.4 * s);
        b.glow(p, 2 * cr, Color{1, 0.75, 0.25, 0.7});
        // The coin spins: its width narrows and widens.
        b.frame(p, 0, {std::abs(std::cos(14 * coin.t)) * 0.7 + 0.3, 1});
        b.disc({0, 0}, 0.55 * cr, Color{1, 0.85, 0.35, 1});
        b.disc({0, 0}, 0.3 * cr, Color{1, 1, 0.8, 1});
        b.unframe();
    }
}

// ---- sublayers ----------------------------------------------------------------------------------------------

void FxLayer::_draw_texts(Canvas& canvas) {
    if (_texts.empty()) {
        return;
    }
    std::shared_ptr<Font> font = Art::bold_font();
    if (!font) {
        // The texts draw nothing; the miss is told once.
        Log::error_once("FxLayer: thiếu phông chữ đậm, không vẽ được chữ");
        return;
    }
    for (const FxText& x : _texts) {
        double k = x.dur > 0 ? std::clamp(x.t / x.dur, 0.0, 1.0) : 1.0;
        double a = 1 - k * k;
        // A damage number pops from 1.6 times its size down to its size in 0.12 s.
        double s = x.pop ? 1 + 0.6 * std::max(0.0, 1 - x.t / 0.12) : 1.0;
        double w = font->string_width(x.label, x.size);
        canvas.set_transform(x.pos, 0, {s, s});
        Vec2 at(-w / 2, 0);
        canvas.draw_string_outline(font.get(), at, x.label, x.size, x.pop ? 3 : 5, BLACK.with_alpha(a));
        canvas.draw_string(font.get(), at, x.label, x.size, x.color.with_alpha(a));
    }
    canvas.reset_transform();
}

void FxLayer::_draw_debris(Canvas& canvas) {
    // This surface blends premultiplied: the pictures are stored premultiplied, and so the tints are made.
    FxBrush b(canvas);
    for (const FxDebris& d : _debris) {
        double k = d.dur > 0 ? std::clamp(d.t / d.dur, 0.0, 1.0) : 1.0;
        double a = k < 0.6 ? 1.0 : 1 - (k - 0.6) / 0.4;
        Color col = Sprites::pm(d.tint.with_alpha(a));
        Rect2 box(d.size * -0.5, d.size);
        b.frame(d.pos, d.rot);
        if (d.tex) {
            b.picture(d.tex, box, col, d.flip);
        } else {
            b.rect(box, col);
        }
    }
    b.unframe();
}

void FxLayer::_draw_smoke(Canvas& canvas) {
    FxBrush b(canvas);
    for (const FxPainted& p : _painted) {
        if (!p.tex || p.tex->width() <= 0) {
            continue;
        }
        double k = p.dur > 0 ? std::clamp(p.t / p.dur, 0.0, 1.0) : 1.0;
        if (!p.fly) {
            // A cubic ease-out from 0.7 to 1.15 of its width in the first 40% of its life.
            double u = 1 - std::min(1.0, 2.5 * k);
            double pop = 0.7 + 0.45 * (1 - u * u * u);
            double a = k < 0.6 ? 1.0 : 1 - (k - 0.6) / 0.4;
            b.frame(p.pos, p.phase);
            b.picture(p.tex, centred(*p.tex, p.size * pop), WHITE.with_alpha(a));
            continue;
        }
        double q = p.ease ? k * k : k;
        double a = p.ease ? 1.0 : std::clamp(std::min(6 * k, 5 * (1 - k)), 0.0, 1.0);
        b.frame(p.from.lerp(p.to, q), p.phase);
        b.picture(p.tex, centred(*p.tex, p.size), WHITE.with_alpha(a), p.flip);
    }
    b.unframe();
    for (const FxSmoke& s : _smoke) {
        double k = s.dur > 0 ? std::clamp(s.t / s.dur, 0.0, 1.0) : 1.0;
        // A quick fade-in, then it swells and thins out.
        b.glow(s.pos, s.r * (0.6 + 1.2 * k), s.color.with_alpha(0.55 * (1 - k) * std::min(1.0, 6 * k)));
    }
}

void FxLayer::_draw_ground(Canvas& canvas) {
    FxBrush b(canvas);
    for (const FxDecal& d : _decals) {
        double k = d.dur > 0 ? std::clamp(d.t / d.dur, 0.0, 1.0) : 1.0;
        double a = k < 0.5 ? 0.55 : 0.55 * (1 - (k - 0.5) / 0.5);
        b.frame(d.pos, d.rot, {1, 0.55});
        if (d.color) {
            b.glow({0, 0}, d.r, d.color->darkened(0.3).with_alpha(1.2 * a));
            b.glow({0, 0}, 0.45 * d.r, d.color->lightened(0.3).with_alpha(0.8 * a));
        } else {
            b.glow({0, 0}, d.r, Color{0.05, 0.03, 0.02, a});
            b.glow({0, 0}, 0.5 * d.r, Color{0.02, 0.01, 0.0, a});
            // A cooling ember core.
            if (d.t < 0.8) {
                b.glow({0, 0}, 0.35 * d.r, Color{1, 0.4, 0.1, 0.5 * (1 - d.t / 0.8)});
            }
        }
    }
    // The back halves, under the units, of rings and warnings that lie on the ground.
    for (const EffectRecord& e : _effects) {
        if ((e.type != FxType::Ring && e.type != FxType::Warn) || !e.sq || *e.sq >= 1) {
            continue;
        }
        const double k = std::clamp(e.k(), 0.0, 1.0);
        b.frame(e.pos, 0, {1, *e.sq});
        if (e.type == FxType::Ring) {
            double rr = e.radius * (0.2 + 0.9 * k);
            double width = std::max(4.0, e.radius / 50.0) * (1 - k) + 1;
            b.arc({0, 0}, rr, PI, TAU, 64, width, e.color.with_alpha(0.8 * (1 - k)));
        } else {
            double blink = 0.55 + 0.45 * std::sin(18 * e.t);
            b.disc({0, 0}, e.radius, e.color.with_alpha(0.12 * blink));
            b.arc({0, 0}, e.radius, PI, TAU, 64, 3, e.color.with_alpha(0.85 * blink));
            b.arc({0, 0}, e.radius * (1 - k), PI, TAU, 48, 2, e.color.lightened(0.3).with_alpha(0.7));
        }
    }
    b.unframe();
}
