/*
 * Turns a tower kind, and optionally a look, into images, sizes and points to draw. Two fixed
 * tables hold the drawn sizes, one for the classic art and one for the looks, and the row used has
 * to come from the same source as the images, because pivots and sizes differ between them.
 * Callers go from parts() to layout() to muzzle(), passing the same level scale to the last two,
 * since the muzzle is measured from the scaled base top and turret. The menu preview runs its own
 * shorter path over the same tables and layout arithmetic. Nothing is kept here between calls.
 */
#include "art/towers/tower_look.h"

#include <algorithm>
#include <string>

#include "art/painted_art.h"
#include "art/skin_fx.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace {

// The classic painted art of each kind.
constexpr std::array<TowerArtRow, 9> ART = {{
    {.kind = "tower_archer", .base = 64, .turret = 56, .pivot = {0.5, 0.5}},
    {.kind = "tower_cannon", .base = 66, .head = 34, .turret = 30, .pivot = {0.5, 0.48}},
    {.kind = "tower_gatling", .base = 66, .turret = 38, .pivot = {0.45, 0.5}},
    {.kind = "tower_sniper", .base = 34, .head = 14, .turret = 9, .pivot = {0.5, 0.75}},
    {.kind = "tower_flame", .base = 62, .head = 34, .turret = 18, .pivot = {0.5, 0.78}},
    {.kind = "tower_frost", .base = 56, .focus = 30, .focus_y = 26, .ring = 54},
    {.kind = "tower_lightning", .base = 34, .focus = 30, .focus_y = 4, .ring = 40},
    {.kind = "tower_curse", .base = 60, .head = 46, .focus = 20, .focus_y = 26, .ring = 62},
    {.kind = "tower_mortar", .base = 70, .focus = 32, .focus_y = 14},
}};

// The looks' painted images of each kind.
constexpr std::array<TowerArtRow, 9> SKIN_ART = {{
    {.kind = "tower_archer", .base = 64, .turret = 54, .pivot = {0.5, 0.55}},
    {.kind = "tower_cannon", .base = 66, .head = 34, .turret = 30, .pivot = {0.5, 0.55}},
    {.kind = "tower_gatling", .base = 66, .turret_h = 50, .pivot = {0.5, 0.62}},
    {.kind = "tower_sniper", .base = 34, .head = 16, .turret_h = 64, .pivot = {0.5, 0.78}},
    {.kind = "tower_flame", .base = 62, .head = 30, .turret = 18, .pivot = {0.5, 0.5}},
    {.kind = "tower_frost", .base = 56, .focus = 26, .focus_y = 26, .ring = 54},
    {.kind = "tower_lightning", .base = 34, .focus = 28, .focus_y = 4, .ring = 40},
    {.kind = "tower_curse", .base = 58, .head = 46, .focus = 20, .focus_y = 26, .ring = 62},
    {.kind = "tower_mortar", .base = 70, .focus = 32, .focus_y = 14},
}};

struct FxColorRow {
    std::string_view kind;
    Color color;
};

// The colour of shots and hits of a kind drawn in the classic painted art.
constexpr std::array<FxColorRow, 9> FX_COLOR = {{
    {"tower_cannon", {0.3, 0.95, 0.95}},
    {"tower_archer", {0.55, 0.85, 0.9}},
    {"tower_gatling", {0.45, 0.9, 1.0}},
    {"tower_sniper", {0.3, 0.9, 0.95}},
    {"tower_frost", {0.6, 0.9, 1.0}},
    {"tower_lightning", {0.4, 0.95, 1.0}},
    {"tower_curse", {0.95, 0.15, 0.25}},
    {"tower_flame", {1.0, 0.5, 0.15}},
    {"tower_mortar", {0.85, 0.75, 0.6}},
}};

// The result points into a constant table, so callers may hold it for the whole run. An unknown
// kind gives null.
const TowerArtRow* find_row(const std::array<TowerArtRow, 9>& rows, std::string_view kind) {
    for (const TowerArtRow& row : rows)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

// An image scaled evenly to a width, or to a height when by_height.
Vec2 sized(Vec2 pixels, double length, bool by_height) {
    // A zero or negative side gives a zero size, which also keeps the division below from dividing
    // by zero. An image of 100 by 200 becomes 50 by 100 for a width of 50, but 25 by 50 for a
    // height of 50.
    if (pixels.x <= 0 || pixels.y <= 0)
        return {};
    return by_height ? Vec2(pixels.x * length / pixels.y, length) : Vec2(length, pixels.y * length / pixels.x);
}

// An image of a given drawn width, centred on a point.
void centred(Canvas& c, const std::shared_ptr<Texture>& tex, Vec2 at, double width, Vec2 squash = {1, 1},
             const Color& color = {1, 1, 1, 1}) {
    // Optional parts such as the ring are passed in unchecked, so a missing image is simply not
    // drawn.
    if (!tex)
        return;
    // The squash comes after the even scaling: a square image at width 54 squashed by {1, 0.55} is
    // drawn 54 by 29.7.
    Vec2 size = sized(tex->size(), width, false) * squash;
    c.draw_texture_rect(tex, Rect2(at - size / 2, size), color);
}

} // namespace

const TowerArtRow* TowerLook::art_row(std::string_view kind) {
    return find_row(ART, kind);
}

const TowerArtRow* TowerLook::skin_art_row(std::string_view kind) {
    return find_row(SKIN_ART, kind);
}

// The colour is written on a match alone, so a caller's preset value survives a miss.
bool TowerLook::classic_fx_color(std::string_view kind, Color& out) {
    for (const FxColorRow& row : FX_COLOR)
        if (row.kind == kind) {
            out = row.color;
            return true;
        }
    return false;
}

double TowerLook::level_scale(int level, bool evolved) {
    if (evolved)
        return EVOLVED_SCALE;
    // Clamped before the cast, because a level of 0 would otherwise wrap to a huge index. Level 0
    // reads the first entry and level 7 the third.
    return LEVEL_SCALE[static_cast<size_t>(std::clamp(level, 1, 3) - 1)];
}

std::shared_ptr<Texture> TowerLook::skin_tex(std::string_view look, std::string_view kind, std::string_view part) {
    if (!SkinFx::has(look))
        return nullptr;
    std::string rel = "assets/battle/skins/";
    rel.append(look).append("/").append(kind).append("_").append(part).append(".png");
    return TextureCache::load_content(rel);
}

std::shared_ptr<Texture> TowerLook::classic_part(std::string_view kind, std::string_view part) {
    std::string key(kind);
    key.append("_").append(part);
    return PaintedArt::find(key);
}

// The base image alone decides the source. Once it is found, the other parts come from that same
// source, and one missing there stays null instead of being borrowed from the other art.
TowerLook::Parts TowerLook::parts(std::string_view look, std::string_view kind) {
    Parts p;
    if (!art_row(kind))
        return p;
    if (auto base = skin_tex(look, kind, "base")) {
        p.skinned = true;
        // Both tables list the same nine kinds, so a kind that passed the check above has a row
        // here too. A new kind needs a row in each.
        p.row = skin_art_row(kind);
        p.base = std::move(base);
        p.head = skin_tex(look, kind, "head");
        p.turret = skin_tex(look, kind, "turret");
        p.focus = skin_tex(look, kind, "focus");
        p.ring = skin_tex(look, kind, "ring");
        return p;
    }
    p.row = art_row(kind);
    p.base = classic_part(kind, "base");
    // The row stays set here although there is no base, so callers should ask art_mode() and not
    // test the row alone.
    if (!p.base)
        return p;
    p.head = classic_part(kind, "head");
    p.turret = classic_part(kind, "turret");
    p.focus = classic_part(kind, "focus");
    p.ring = classic_part(kind, "ring");
    return p;
}

TowerLook::Layout TowerLook::layout(const TowerArtRow& row, Vec2 base_pixels, Vec2 turret_pixels, double lk) {
    Layout out;
    if (base_pixels.x > 0 && base_pixels.y > 0) {
        // The tighter of the width and height limits wins, and the level scale is applied
        // afterwards, so an evolved tower may stand taller than BASE_MAX_HEIGHT. A cannon base of
        // 64 by 128 pixels gets min(66/64, 92/128) = 0.71875 and is drawn 46 by 92 at scale 1.
        double k = std::min(row.base / base_pixels.x, BASE_MAX_HEIGHT / base_pixels.y) * lk;
        Vec2 size = base_pixels * k;
        out.base = Rect2(-size.x / 2, BASE_FOOT - size.y, size.x, size.y);
        // The mounting point lies nearer the top edge on tall, narrow bases. The 46 by 92 base
        // above counts as tall (92 > 69), so its point is 11.04 below its top edge at -70, at y =
        // -58.96.
        double share = size.y > 1.5 * size.x ? 0.12 : 0.25;
        out.base_top = {0, out.base.position.y + size.y * share};
    }
    // A height in the row takes precedence over a width. The looks' gatling at scale 1.14 is 57
    // high, and its width follows from the image.
    if (turret_pixels.x > 0 && turret_pixels.y > 0 && row.has_turret())
        out.turret_size = row.turret_h > 0 ? sized(turret_pixels, row.turret_h * lk, true)
                                           : sized(turret_pixels, row.turret * lk, false);
    return out;
}

TowerLook::Layout TowerLook::layout(const Parts& parts, double lk) {
    if (!parts.row)
        return {};
    return layout(*parts.row, parts.base ? parts.base->size() : Vec2(), parts.turret ? parts.turret->size() : Vec2(),
                  lk);
}

// With a turret, the distance from pivot to top edge is the drawn height times pivot.y: a turret
// drawn 56 high with its pivot at 0.5 fires from 28 along the aim.
Vec2 TowerLook::muzzle(const Parts& parts, const Layout& layout, std::string_view kind, double aim, double lk) {
    if (parts.has_turret())
        return layout.base_top + Vec2::from_angle(aim) * (layout.turret_size.y * parts.row->pivot.y);
    // The classic mortar fires from 14 + 14 = 28 above its base top at scale 1, whatever the aim.
    double rise = (parts.row ? parts.row->focus_y : 20) + (kind == "tower_mortar" ? MORTAR_MUZZLE_RISE : 0);
    return layout.base_top - Vec2(0, rise * lk);
}

// Unlike parts(), this does not fall back to the classic art when a known look lacks a base for
// the kind; the caller gets false.
bool TowerLook::draw_skin_preview(Canvas& c, std::string_view look, std::string_view kind, Vec2 foot, double scale,
                                  double aim) {
    const bool classic = !SkinFx::has(look);
    const TowerArtRow* row = classic ? art_row(kind) : skin_art_row(kind);
    auto part = [&](std::string_view name) { return classic ? classic_part(kind, name) : skin_tex(look, kind, name); };
    std::shared_ptr<Texture> base = row ? part("base") : nullptr;
    if (!base)
        return false;
    std::shared_ptr<Texture> turret = row->has_turret() ? part("turret") : nullptr;
    Layout lay = layout(*row, base->size(), turret ? turret->size() : Vec2(), scale);
    // The layout stands on BASE_FOOT; the preview stands on foot.
    const Transform2D outer = c.transform();
    // For a foot at (100, 200) the shift is (100, 178), which puts the layout's bottom edge, y =
    // 22, at 200.
    const Vec2 shift = foot - Vec2(0, BASE_FOOT);
    // Each placement starts from the transform captured on entry, so successive calls replace one
    // another and do not add up.
    auto place = [&](Vec2 at, double rotation) { c.set_transform(outer * Transform2D::from(shift + at, rotation)); };
    place({}, 0);
    c.draw_texture_rect(base, lay.base);
    if (turret) {
        if (row->head > 0)
            if (auto head = part("head")) {
                // The cannon's head stays upright while its turret turns; other heads turn with
                // the turret.
                place(lay.base_top, kind == "tower_cannon" ? 0 : aim + PI / 2);
                centred(c, head, {}, row->head * scale);
            }
        // An aim of 0 points right while the turret images point up, hence the quarter turn.
        place(lay.base_top, aim + PI / 2);
        // Offsetting by the pivot puts that point of the image on the origin, which the rotation
        // turns about. A turret 64 high with pivot.y 0.78 reaches from -49.92 to 14.08.
        c.draw_texture_rect(turret, Rect2(-lay.turret_size * row->pivot, lay.turret_size));
    } else if (auto focus = part("focus")) {
        const Vec2 center = lay.base_top - Vec2(0, row->focus_y * scale);
        place(center, 0);
        // Drawn first so that the head and focus cover it, flattened and partly transparent.
        if (row->ring > 0)
            centred(c, part("ring"), {}, row->ring * scale, {1, 0.55}, {1, 1, 1, 0.75});
        if (row->head > 0)
            centred(c, part("head"), {}, row->head * scale);
        centred(c, focus, {}, row->focus * scale);
    }
    c.set_transform(Transform2D());
    return true;
}
