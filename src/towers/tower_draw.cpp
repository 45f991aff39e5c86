// Tower: the drawing half. Each tick the tower paints itself in its own coordinates (origin at the slot's centre,
// y down), in one of two modes: from its look's painted images (art mode), or from the sprite atlas with TowerArt's
// drawings as the fallbacks (procedural mode). Over either come the kind's live extras, the shot flash, the upgrade
// burst, the stun and hack markers, the curses and the level stars. Everything goes through the tower's pen, so in
// atlas mode a tower is a handful of quads of the one atlas texture.

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "art/sprites.h"
#include "art/towers/tower_art.h"
#include "art/towers/tower_debuff_art.h"
#include "enemies/enemy.h"
#include "engine/core/format.h"
#include "engine/render/texture.h"
#include "towers/tower.h"

namespace {

const Color WHITE{1, 1, 1, 1};
// The glow under a painted tower, whatever its look, and the shot flash drawn from it.
const Color ART_GLOW{0.35, 0.9, 0.9, 1};
const Color UPGRADE_GOLD{1.0, 0.9, 0.5, 1};
const Color SHEEN_GOLD{1.0, 0.8, 0.4, 1};
const Color SHEEN_VIOLET{0.85, 0.55, 1.0, 1};
const Color RING_GOLD{1.0, 0.82, 0.4, 1};
const Color EVOLVED_VIOLET{0.75, 0.45, 1.0, 1};
const Color LINK_GREEN{0.55, 1.0, 0.8, 1};
constexpr double STAR_GAP = 13;
constexpr double STAR_Y = 24;

// Rounding down keeps the result in 0 up to 1 for negative input too: fract(-0.25) is 0.75. The
// looping effects below use it to turn the clock into a phase that restarts at 0.
double fract(double v) {
    return v - std::floor(v);
}

// The theme of a program without the atlas service (tools, tests): the classic one.
const TowerTheme& classic_theme() {
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const TowerTheme classic;
    return classic;
}

// A painted image of a drawn width, centred on the origin of a transform; squash scales it after sizing.
void centred_image(SpritePen& pen, const std::shared_ptr<Texture>& tex, const Transform2D& at, double width,
                   Vec2 squash = {1, 1}, const Color& color = WHITE) {
    // A missing image draws nothing, so callers may pass a part that the look lacks. The width
    // test also protects the division below.
    if (!tex || tex->width() <= 0)
        return;
    // The height follows the image's proportions: a 200 by 100 image drawn 50 wide is 25 high.
    // Squash then scales both sides about the centre, because the rectangle starts at minus half
    // the final size.
    Vec2 size(width, tex->height() * width / tex->width());
    size = size * squash;
    pen.image(tex, Rect2(-size / 2, size), color, at);
}

} // namespace

// ---- looks and keys ------------------------------------------------------------------------------------------

void Tower::_refresh_look() const {
    std::string now = look();
    // The flag is needed beside the name: the stored name starts out empty, so a look named ""
    // would otherwise pass for one already looked up.
    if (_parts_ready && now == _parts_look) {
        return;
    }
    // The name is moved out here, so the lookup below must read _parts_look and no longer the
    // local string.
    _parts_look = std::move(now);
    _parts = data ? TowerLook::parts(_parts_look, data->id) : TowerLook::Parts{};
    _parts_ready = true;
}

const TowerLook::Parts& Tower::art_parts() const {
    // Only the first use resolves the look here. Later calls return what the last drawing found,
    // so a changed look reaches the muzzle and the layout at the next draw. The reference points
    // at a member that the next refresh overwrites.
    if (!_parts_ready) {
        _refresh_look();
    }
    return _parts;
}

TowerLook::Layout Tower::_art_layout() const {
    return TowerLook::layout(art_parts(), TowerLook::level_scale(level, evolved));
}

void Tower::_refresh_keys() {
    const int lv = std::clamp(level, 1, 3);
    // The stored level starts at 0, which the clamped level can never be, so the first call with a
    // record builds the keys. Only the level is compared, not the kind.
    if (_keys.level == lv || !data) {
        return;
    }
    const std::string& id = data->id;
    _keys.level = lv;
    // A level 2 archer gets "body:tower_archer:2".
    _keys.body = fmt("body:%s:%d", id, lv);
    _keys.cap = fmt("cap:%s:%d", id, lv);
    // The crystal and tube keys carry no kind, since just one kind draws each of them: frost the
    // crystal, mortar the tube.
    _keys.crystal = fmt("crystal:%d", lv);
    _keys.tube = fmt("tube:%d", lv);
    // All three frames get a key whatever the kind, so every value turret_frame can return is a
    // valid index.
    for (int f = 0; f < static_cast<int>(_keys.turret.size()); ++f) {
        _keys.turret[static_cast<size_t>(f)] = fmt("turret:%s:%d:%d", id, lv, f);
    }
}

double Tower::_recoil_kick() const {
    if (data) {
        // The table comes before the drawing mode, so a listed kind kicks equally in both. The
        // flame's row of 0 matters: without it the flame would fall through to the art mode kick
        // of 4.
        for (const RecoilRow& row : RECOIL_KICK) {
            if (row.kind == data->id) {
                return row.kick;
            }
        }
    }
    return art_mode() ? ART_RECOIL_KICK : 0.0;
}

int Tower::turret_frame() const {
    if (!data) {
        return 0;
    }
    if (data->id == "tower_archer") {
        // Recoil is 1 at the shot and falls to 0, so the released frame covers the first part of
        // that fall.
        return _recoil >= 0.5 ? 1 : 0;
    }
    if (data->id == "tower_gatling") {
        // The three barrels repeat every 120°: three 40° steps.
        double step = TAU / 9;
        // With a spin of 2.5 radians, taking off a third of a turn (2.094) leaves 0.406, less than
        // one step of 0.698, so frame 0; a spin of 1.0 gives frame 1. A negative spin counts as 0,
        // and the clamp below catches a quotient rounded up to 3.
        int f = static_cast<int>(std::fmod(std::max(0.0, _spin), TAU / 3) / step);
        return std::clamp(f, 0, 2);
    }
    return 0;
}

void Tower::set_pose(double anim, double aim, double spin, double recoil, double upgrade) {
    _anim = anim;
    _aim = aim;
    // Drops any sweep or target goal, under which _aim counts as stale and the angle given here
    // would not be the one drawn.
    _goal = AimGoal::None;
    _goal_fresh = false;
    _spin = spin;
    _recoil = recoil;
    _upgrade_t = upgrade;
    // The sum can reach 1.47 with recoil and upgrade both at 1; draw clamps it before using it as
    // an opacity.
    _glow_alpha = 0.35 + 0.12 * std::sin(2.0 * anim) + 0.4 * recoil + 0.6 * upgrade;
    // A pose draws the same sparks every time.
    _sparks.seed(std::bit_cast<uint64_t>(anim));
    redraw();
}

// ---- the frame -----------------------------------------------------------------------------------------------

void Tower::draw(Canvas& canvas) {
    if (!data) {
        return;
    }
    Sprites* sprites = Sprites::get();
    // Without the sprite service the pen draws straight on the canvas and the classic theme stands
    // in, so a tower can be drawn in a program that never set the service up.
    SpritePen pen = sprites ? sprites->pen(*this, canvas) : SpritePen(canvas);
    const TowerTheme& theme = sprites ? sprites->theme() : classic_theme();
    const double t = _anim, r = _recoil, u = _upgrade_t;

    // The frog replaces the body, aura, flash, markers and stars alike; only the debuff overlays
    // and icons are still painted over it. This path resets the pen itself because it leaves
    // before the reset at the end.
    if (!preview && has_debuff("frog")) {
        TowerDebuffArt::draw_frog(pen, t, Enemy::pm_tex("fx_tw_frog"));
        _draw_debuffs(pen);
        pen.reset();
        return;
    }

    // Both refreshes must come before the painting: the mode is read from _parts just below, and
    // the procedural half takes its level and picture keys from _keys.
    _refresh_look();
    _refresh_keys();
    const bool art = _parts.art_mode();
    const Color c = data->placeholder_color;

    if (data->is_aura() && !preview) {
        const double p = 0.5 + 0.5 * std::sin(2.5 * t);
        // The ring shows the radius from the kind's record as it stands, with no run modifier or
        // debuff applied.
        const double radius = data->aura_radius;
        pen.disk({}, radius, c.with_alpha(0.1 + 0.05 * p));
        pen.part(
            "aura", [&](Canvas& cc) { TowerArt::draw_aura_ring(cc, c, radius); }, {}, -0.4 * t);
        pen.ring({}, radius, c.lightened(0.15).with_alpha(0.6 + 0.2 * p), 3.5);
        pen.ring({}, radius - 6, c.with_alpha(0.25), 2);
    }

    const Color glow = art ? ART_GLOW : c;
    pen.soft({0, -10}, 46, glow.with_alpha(std::clamp(_glow_alpha, 0.0, 1.0)));

    if (art) {
        _draw_painted(pen);
    } else {
        _draw_procedural(pen, theme);
    }

    // The flash does not fade: it holds one opacity while recoil is above 0.55, then vanishes.
    if (r > 0.55) {
        pen.soft(muzzle_local(), 26, glow.lightened(0.5).with_alpha(0.9));
    }

    // The pulse runs from 1 down to 0, so the burst grows as it fades: at 0.5 the ring has radius
    // 45 and the six sparks sit 40 from its centre.
    if (u > 0) {
        const Vec2 at(0, -10);
        pen.ring(at, 30 + 30 * (1 - u), UPGRADE_GOLD.with_alpha(u), 3);
        for (int k = 0; k < 6; ++k) {
            Vec2 d = Vec2::from_angle(k * PI / 3 + 3 * t);
            pen.disk(at + d * (20 + 40 * (1 - u)), 3, Color{1.0, 0.95, 0.6, u});
        }
    }

    if (!preview) {
        _draw_markers(pen);
        _draw_debuffs(pen);
        if (evolved) {
            // Painted before the stars so that they stand on top of the glow.
            pen.soft({0, STAR_Y}, 30, EVOLVED_VIOLET.with_alpha(0.8));
        }
        const int stars = std::clamp(level, 1, 3);
        for (int i = 0; i < stars; ++i) {
            // Dividing by 2.0 keeps the half step that centres an even row: two stars stand at x
            // -6.5 and 6.5, three at -13, 0 and 13.
            pen.star({(i - (stars - 1) / 2.0) * STAR_GAP, STAR_Y});
        }
    }
    pen.reset();
}

// ---- procedural mode -----------------------------------------------------------------------------------------

void Tower::_draw_procedural(SpritePen& pen, const TowerTheme& theme) {
    const std::string& id = data->id;
    const Color c = data->placeholder_color;
    // Taken from the keys rather than from the tower's level, so a fallback drawing always shows
    // the level that its key names.
    const int lv = _keys.level;
    const double t = _anim, r = _recoil, turret_aim = aim();

    pen.part(_keys.body, [&](Canvas& cc) { TowerArt::draw_body(cc, theme, id, c, lv); }, {});

    if (has_turret()) {
        const int frame = turret_frame();
        // The turret slides back against its aim: an archer at full recoil moves 5 units, at half
        // recoil 2.5.
        const Vec2 at = turret_pivot() - Vec2::from_angle(turret_aim) * (r * _recoil_kick());
        pen.part(
            _keys.turret[static_cast<size_t>(frame)],
            [&](Canvas& cc) { TowerArt::draw_turret(cc, theme, id, c, lv, frame); }, at, turret_aim);
        // The cap goes on after the turret, so it covers the turret's axis.
        if (TowerArt::has_cap(id)) {
            pen.part(_keys.cap, [&](Canvas& cc) { TowerArt::draw_cap(cc, theme, id, c, lv); }, {});
        }
    }

    if (id == "tower_cannon") {
        pen.disk(turret_pivot(), 6, Color{1.0, 0.7, 0.95, 0.6 + 0.4 * std::sin(4 * t)});
    } else if (id == "tower_frost") {
        const Vec2 center(0, -22 + 3 * std::sin(2 * t));
        // Shards behind the crystal first, then the crystal, then those in front of it.
        auto shards = [&](bool front) {
            for (int k = 0; k < 3; ++k) {
                double a = 1.5 * t + k * TAU / 3;
                // With y pointing down, a positive sine puts a shard lower on the screen, which
                // reads as nearer. The two passes use opposite tests, so each shard is painted
                // exactly once.
                if ((std::sin(a) > 0) != front) {
                    continue;
                }
                pen.part(
                    "shard", [&](Canvas& cc) { TowerArt::draw_shard(cc, theme, c); },
                    center + Vec2(22 * std::cos(a), 8 * std::sin(a)));
            }
        };
        shards(false);
        pen.part(
            _keys.crystal, [&](Canvas& cc) { TowerArt::draw_crystal(cc, theme, c, lv); }, center);
        shards(true);
        if (r > 0.3) {
            pen.disk(center, 16 * r, Color{0.9, 0.97, 1.0, 0.4 * r});
        }
    } else if (id == "tower_lightning") {
        const Vec2 orb(0, -46);
        pen.soft(orb, 18 + 6 * r, c.lightened(0.3).with_alpha(0.5));
        pen.disk(orb, 9 + 3 * r, c.lightened(0.3));
        pen.disk(orb, 5, WHITE);
        // The arc shows for the first 0.18 of every half second and also while recoil is above
        // 0.3. Its ends and its bend are drawn anew on each paint, which makes it flicker.
        if (std::fmod(t, 0.5) < 0.18 || r > 0.3) {
            double a = _sparks.randf_range(0, TAU);
            Vec2 from = orb + Vec2::from_angle(a) * 8;
            Vec2 to = orb + Vec2::from_angle(a + _sparks.randf_range(-0.6, 0.6)) * 20;
            Vec2 mid = from.lerp(to, 0.5) + Vec2(_sparks.randf_range(-4, 4), _sparks.randf_range(-4, 4));
            const Color spark{0.9, 0.85, 1.0, 0.9};
            pen.line(from, mid, 1.5, spark);
            pen.line(mid, to, 1.5, spark);
        }
    } else if (id == "tower_curse") {
        const Vec2 at(0, -22);
        // The eye opens between 0.55 and 1 of its height; the iris and pupil shrink by the same
        // factor, so they stay in proportion to the lid.
        const double o = 0.55 + 0.45 * std::fabs(std::sin(0.9 * t));
        pen.part("eye", [](Canvas& cc) { TowerArt::draw_eye(cc); }, at, 0, {1, o});
        pen.disk(at, 4.5 * o, c.lightened(0.1));
        pen.disk(at, 2 * o, Color{0.1, 0, 0, 1});
    } else if (id == "tower_sniper") {
        // The red dot is on for 0.6 and off for 0.6. It is measured from the pivot without the
        // recoil, so it does not jump back with the barrel.
        if (std::fmod(t, 1.2) < 0.6) {
            pen.disk(turret_pivot() + Vec2::from_angle(turret_aim) * 48, 2, Color{1.0, 0.2, 0.2, 0.9});
        }
    } else if (id == "tower_flame") {
        // The radius flickers between 2 and 5 at rest and reaches at most 9 at the moment of a
        // shot.
        const double f = 3.5 + 1.5 * std::sin(18 * t) + 4 * r;
        const Vec2 at = muzzle_local();
        pen.disk(at, f, Color{1.0, 0.55, 0.15, 0.9});
        pen.disk(at, f / 2, Color{1.0, 0.9, 0.5, 1});
    } else if (id == "tower_mortar") {
        const double kick = 6 * r;
        // At full recoil the kick is 6: the tube shortens to 0.86 of its length while its centre
        // drops 3 units, so it seems to sink into its base.
        pen.part(_keys.tube, [&](Canvas& cc) { TowerArt::draw_mortar_tube(cc, theme, c, lv); }, {0, -10 + kick / 2}, 0,
                 {1, (30 - 0.7 * kick) / 30});
        if (r > 0.4) {
            pen.soft({4, -48 + kick}, 14 * r, Color{0.7, 0.65, 0.6, 0.6 * r}, false);
        }
    }
}

// ---- art mode ------------------------------------------------------------------------------------------------

void Tower::_draw_painted(SpritePen& pen) {
    // Reached only in art mode, which is why the row is used without a null test.
    const TowerArtRow& row = *_parts.row;
    const std::string& id = data->id;
    const double lk = TowerLook::level_scale(level, evolved);
    const TowerLook::Layout lay = TowerLook::layout(_parts, lk);
    // An evolved tower counts as a fourth level here, for the sheen, rings and motes; the stars in
    // draw still stop at three.
    const int display_level = evolved ? 4 : std::clamp(level, 1, 3);
    const double t = _anim, r = _recoil, turret_aim = aim();

    if (!preview) {
        // Links and ground rings come before the base image so that they lie beneath the tower.
        _draw_links(pen);
        if (display_level >= 2) {
            _draw_ground_rings(pen, display_level);
        }
    }

    pen.image(_parts.base, lay.base);
    if (display_level >= 2) {
        const double s = display_level == 2 ? 0.16 : (display_level == 3 ? 0.26 : 0.32);
        Color gold = SHEEN_GOLD;
        if (display_level == 4) {
            gold = SHEEN_VIOLET.lerp(SHEEN_GOLD, 0.5 + 0.5 * std::sin(1.5 * t));
        }
        // The sheen's strength goes into the colour and its alpha stays 1. The factor swings
        // between half of s and s: 0.13 to 0.26 at level 3.
        const double k = s * (0.75 + 0.25 * std::sin(2.2 * t));
        pen.image(_parts.base, lay.base, Color{gold.r * k, gold.g * k, gold.b * k, 1}, {}, true);
    }

    if (_parts.has_turret()) {
        const Vec2 back = -Vec2::from_angle(turret_aim) * (r * _recoil_kick());
        if (row.head > 0 && _parts.head) {
            // The quarter turn is added because the images point up: an aim of -PI/2 gives a turn
            // of 0. The cannon's head keeps a fixed angle instead of following the aim, and no
            // head takes part in the recoil.
            const double turn = id == "tower_cannon" ? PI : turret_aim + PI / 2;
            centred_image(pen, _parts.head, Transform2D::from(lay.base_top, turn), row.head * lk);
        }
        const Vec2 size = lay.turret_size;
        // The pivot is a fraction of the image's size. Shifting the rectangle by it puts that
        // point on the transform's origin, so the turret turns about its own axis rather than its
        // middle.
        pen.image(_parts.turret, Rect2(-size * row.pivot, size), WHITE,
                  Transform2D::from(lay.base_top + back, turret_aim + PI / 2));
    } else {
        const double bob = id == "tower_frost" ? 3 * std::sin(2 * t) : 0;
        const Vec2 center(0, lay.base_top.y - row.focus_y * lk + bob);
        if (row.ring > 0 && _parts.ring) {
            // Flattened, then turned about the centre.
            const Vec2 size(row.ring * lk, _parts.ring->height() * row.ring * lk / std::max(1, _parts.ring->width()));
            Transform2D xf =
                Transform2D::from(center, 0) * Transform2D::from({}, 0, {1, 0.55}) * Transform2D::from({}, 0.6 * t);
            pen.image(_parts.ring, Rect2(-size / 2, size), WHITE.with_alpha(0.75), xf);
        }
        if (row.head > 0) {
            centred_image(pen, _parts.head, Transform2D::from(center, 0), row.head * lk);
        }
        Vec2 squash{1, 1};
        if (id == "tower_curse") {
            // The factor 1.8 with the clamp holds the eye fully open for about 62% of the cycle,
            // then shuts it quickly, never below a fifth of its height.
            squash.y = std::clamp(1.8 * std::fabs(std::sin(0.45 * t)), 0.2, 1.0);
        } else if (id == "tower_frost") {
            squash = Vec2(1, 1) * (1 + 0.15 * r);
        }
        centred_image(pen, _parts.focus, Transform2D::from(center, 0), row.focus * lk, squash);
    }

    if (!preview) {
        if (display_level >= 3) {
            _draw_motes(pen);
        }
        if (id == "tower_cannon" || id == "tower_mortar") {
            _draw_charge(pen);
        }
    }
}

void Tower::_draw_ground_rings(SpritePen& pen, int display_level) {
    const Color col = fx_color();
    const double t = _anim;
    const double p = 0.75 + 0.25 * std::sin(2 * t);
    const double radius = display_level == 2 ? 42 : (display_level == 3 ? 50 : 58);
    const Vec2 foot(0, 18);
    pen.soft_ellipse(foot, {2.4 * radius, 2.4 * 0.42 * radius}, col.with_alpha((display_level == 2 ? 0.45 : 0.6) * p));
    pen.ring_ellipse(foot, 38, 16, col.lightened(0.2).with_alpha(0.5 * p));
    if (display_level >= 3) {
        pen.ring_ellipse(foot, 42, 17.6, RING_GOLD.with_alpha(0.9));
        // The ring widens from 30 to 52 while its opacity falls to 0, so it has already vanished
        // when the phase jumps back to the start.
        const double q = fract(0.6 * t);
        const double hx = lerpd(30, 52, q);
        pen.ring_ellipse(foot, hx, 0.42 * hx, RING_GOLD.with_alpha(0.7 * (1 - q)));
    }
    if (display_level >= 4) {
        pen.soft_ellipse(foot, {150, 64}, EVOLVED_VIOLET.with_alpha(0.45 * p));
        pen.ring_ellipse(foot, 48, 20, EVOLVED_VIOLET.with_alpha(0.8));
        const double q = fract(0.9 * t + 0.5);
        const double hx = lerpd(24, 60, q);
        pen.ring_ellipse(foot, hx, 0.42 * hx, EVOLVED_VIOLET.lightened(0.3).with_alpha(0.7 * (1 - q)));
    }
}

void Tower::_draw_links(SpritePen& pen) {
    const double t = _anim;
    const Vec2 from(0, 8);
    for (const Vec2& partner : synergy.links) {
        // Partners are stored in stage units; subtracting this tower's position makes them local.
        // Both ends are lowered by 8, so the line joins the same point on each tower.
        const Vec2 to = partner - position + Vec2(0, 8);
        pen.line(from, to, 2.5, LINK_GREEN.with_alpha(0.3 + 0.1 * std::sin(3 * t)));
        for (int k = 0; k < 3; ++k) {
            const double q = fract(0.5 * t + k / 3.0);
            // The opacity is 0 at both ends of the line, which hides a bead's jump from the
            // partner back to this tower.
            const double a = std::sin(q * PI);
            const Vec2 at = from.lerp(to, q);
            pen.soft(at, 8, LINK_GREEN.with_alpha(0.6 * a));
            pen.disk(at, 2.8, LINK_GREEN.lightened(0.4).with_alpha(0.95 * a));
        }
    }
}

void Tower::_draw_motes(SpritePen& pen) {
    const double t = _anim;
    const Color col = fx_color().lerp(evolved ? Color{0.8, 0.5, 1.0, 1} : Color{1.0, 0.85, 0.45, 1}, 0.5);
    for (int i = 0; i < 4; ++i) {
        // Four motes a quarter of a cycle apart climb from y 16 to y -54; the sine below fades
        // them out at both ends, so the restart is not seen.
        const double ph = fract(0.55 * t + 0.25 * i);
        const Vec2 at(24 * std::sin(1.3 * t + 1.9 * i), 16 - 70 * ph);
        const double a = 0.9 * std::sin(ph * PI);
        pen.soft(at, 7, col.with_alpha(0.7 * a));
        pen.disk(at, 1.6, WHITE.with_alpha(a));
    }
}

void Tower::_draw_charge(SpritePen& pen) {
    // The floor on the rate keeps the division finite when a debuff or a kind brings it to 0; the
    // period is then 100 seconds.
    const double period = 1.0 / std::max(0.01, attack_rate());
    // The share of the reload that is done. The rate is read afresh while the cooldown may have
    // been set at another rate, so the quotient can pass 1 and needs the clamp.
    const double k = std::clamp(1.0 - cooldown / period, 0.0, 1.0);
    if (k < 0.35) {
        return;
    }
    // Spreads the last 65% of the reload over 0 to 1. At 2 shots per second with 0.2 seconds left,
    // k is 0.6, p about 0.38 and the glow's base radius about 7.8.
    const double p = (k - 0.35) / 0.65;
    const double rho = 4 + 10 * p;
    const Color col = fx_color();
    const Vec2 at = muzzle_local();
    const double t = _anim;
    constexpr double SIZES[4] = {1.6, 1.3, 1.0, 0.7};
    constexpr double WEIGHTS[4] = {0.5, 1.0, 1.5, 2.0};
    // The discs shrink as their opacity grows, so the stack looks like one glow that is brightest
    // in the middle.
    for (int i = 0; i < 4; ++i) {
        pen.disk(at, rho * SIZES[i], col.with_alpha((0.08 + 0.1 * p) * WEIGHTS[i]));
    }
    pen.disk(at, 1.5 + 3.5 * p, col.lightened(0.6).with_alpha(0.6 + 0.4 * p));
    for (int i = 0; i < 5; ++i) {
        // Each spark starts 18 units out and reaches the muzzle as its phase ends, so the charge
        // seems to be drawn inwards.
        const double q = fract(1.6 * t + i / 5.0);
        pen.disk(at + Vec2::from_angle(i * TAU / 5 + 3 * t) * (18 * (1 - q)), 1.6, col.lightened(0.4).with_alpha(p));
    }
}

// ---- markers and curses --------------------------------------------------------------------------------------

void Tower::_draw_markers(SpritePen& pen) {
    const double t = _anim;
    if (stun_t > 0) {
        if (auto image = Enemy::status_tex("stun")) {
            const double side = 40 * (1 + 0.08 * std::sin(12 * t));
            pen.image(image, Rect2(Vec2(0, -70) - Vec2(side, side) / 2, {side, side}), WHITE.with_alpha(0.95));
        }
    }
    const bool hacked = hack_t > 0;
    // Looked up only while hacked; when there is no image, the pink dot at the end of this method
    // marks the hack instead.
    std::shared_ptr<Texture> hack_image = hacked ? Enemy::status_tex("hack") : nullptr;
    if (hack_image) {
        pen.image(hack_image, Rect2(-19, -89, 38, 38), WHITE.with_alpha(0.6 + 0.4 * std::sin(10 * t)));
    }
    if (stun_t > 0) {
        const Vec2 center(0, -30);
        for (int k = 0; k < 3; ++k) {
            // Each spark is lit for half of its cycle, seven cycles a second; the offset of 1.3
            // per spark keeps the three from blinking together.
            if (fract(7 * t + 1.3 * k) >= 0.5) {
                continue;
            }
            const double a = _sparks.randf_range(0, TAU);
            const Vec2 from = center + Vec2::from_angle(a) * 12;
            const Vec2 to = from + Vec2::from_angle(a + _sparks.randf_range(-0.8, 0.8)) * 16;
            pen.line(from, to, 2, Color{0.6, 0.9, 1.0, 0.95});
        }
        pen.soft(center, 26, Color{0.5, 0.8, 1.0, 0.5});
    }
    if (hacked && !hack_image) {
        const double q = 0.6 + 0.4 * std::sin(10 * t);
        pen.soft({0, -62}, 14, Color{1.0, 0.3, 0.85, q});
        pen.disk({0, -62}, 4, Color{1.0, 0.6, 0.95, q});
    }
}

void Tower::_draw_debuffs(SpritePen& pen) {
    // Entries that have run out may still be in the list, so the live ones are counted first: the
    // icon layout needs the total before it can place the first icon.
    int n = 0;
    for (const auto& [kind, left] : debuffs) {
        if (left > 0) {
            ++n;
        }
    }
    if (n == 0) {
        return;
    }
    const double t = _anim;
    // Overlays get a loop of their own before the icons, so no overlay can cover the icon of
    // another debuff.
    for (const auto& [kind, left] : debuffs) {
        const DebuffRow* row = debuff_row(kind);
        if (left <= 0 || !row || !TowerDebuffArt::has_overlay(kind)) {
            continue;
        }
        TowerDebuffArt::draw_overlay(pen, kind, row->color, t, _sparks, Enemy::pm_tex("fx_tw_" + kind));
    }
    int i = 0;
    for (const auto& [kind, left] : debuffs) {
        if (left <= 0) {
            continue;
        }
        const DebuffRow* row = debuff_row(kind);
        // The index advances only for live debuffs, which leaves no gaps in the row. A kind
        // without a table row still gets an icon, in white, though the loop above gives it no
        // overlay.
        TowerDebuffArt::draw_icon(pen, TowerDebuffArt::icon_position(i++, n), row ? row->color : WHITE, left,
                                  Enemy::pm_tex("status_tw_" + kind));
    }
}
