// BattleViews: what a boss's kit shows (its rise, rage, phases, casts and what they strike) and the timed effects of
// its fall.

#include <string>

#include "art/painted_art.h"
#include "battle/battle.h"
#include "battle/boss_ai.h"
#include "battle/field/battle_views.h"
#include "battle/field/fx_layer.h"
#include "data/enemy_data.h"
#include "enemies/enemy.h"
#include "engine/core/format.h"
#include "engine/core/rng.h"
#include "engine/render/texture.h"
#include "loc/loc.h"
#include "services/sfx.h"
#include "towers/tower.h"

namespace {

constexpr Color CAST_WARNING{1.0, 0.2, 0.25, 1.0};
constexpr Color STUN_BLUE{0.5, 0.85, 1.0, 1.0};
// Painted images drawn without their random tilt.
constexpr double UPRIGHT = 0.0;

// White stands in when the enemy carries no data, so cue effects can ask for a colour without a
// check.
Color kind_color(const Enemy& e) {
    return e.data ? e.data->placeholder_color : Color{1, 1, 1, 1};
}

} // namespace

// One switch draws every cue, and the cue's fields change meaning with its kind. The count, for
// instance, is a multiplier for Devoured but picks a variant for CastWarning and Hidden, and for
// CurseBolt it adds extra effects when it is 1. Check the case here before changing what a cue
// carries.
void BattleViews::_on_boss_cue(const BossCue& cue) {
    FxLayer& fx = *_fx;
    Enemy& boss = cue.boss;
    Vec2 pos = boss.position;
    // Draws at the boss's feet, not its centre, with the ground factor that the boss's warnings
    // also use. It captures by reference, so it may be called only during this call and never
    // handed to _after.
    auto ground_ring = [&](Color color, double radius, double dur) {
        fx.shockwave(BossAI::feet(boss), color, radius, dur, BossAI::GROUND);
    };
    // Cues about a tower aim at it; without one the cue's own point is used, so the cases below
    // need no null check.
    Vec2 tower_at = cue.tower ? cue.tower->position : cue.at;
    using K = BossCue::Kind;
    switch (cue.kind) {
    case K::Risen:
        ground_ring(Color{1.0, 0.3, 0.25}, 170.0, 0.5);
        fx.burst(pos, Color{1.0, 0.4, 0.3}, 100.0, 0.5);
        break;
    case K::Enraged:
        ground_ring(Color{1.0, 0.25, 0.2}, 160.0, 0.5);
        fx.burst(pos, Color{1.0, 0.3, 0.2}, 90.0, 0.5);
        break;
    case K::Phase:
        ground_ring(Color{1.0, 0.85, 0.4}, 120.0, 0.35);
        break;
    case K::HeadFallen:
        fx.text(pos + Vec2(0.0, -90.0), Loc::t("Một đầu gục!"), Color{1.0, 0.8, 0.5}, 20);
        break;
    case K::Fed:
        fx.soul(pos, Color{0.9, 0.15, 0.2});
        break;
    case K::LavaTrail:
        // Six marks at even steps from the cue's point to the boss, both ends included. Over a
        // distance of 100 they lie 20 apart, closer than their size of 26, so the trail reads as
        // one band.
        for (double f : {0.0, 0.2, 0.4, 0.6, 0.8, 1.0}) {
            fx.scorch(cue.at.lerp(pos, f), 26.0);
        }
        break;
    case K::Focus:
        fx.text(pos + Vec2(0.0, -110.0), Loc::t("Ý Chí Chúa Tể!"), Color{1.0, 0.75, 0.4}, 22);
        break;
    case K::ShieldBroken:
        fx.burst(pos, Color{0.6, 0.9, 1.0}, 70.0, 0.35);
        fx.chunks(pos + Vec2(0.0, -20.0), Color{0.55, 0.6, 0.7}, 8, 240.0);
        break;
    case K::ArmorBroken:
        fx.burst(pos, Color{0.5, 0.8, 1.0}, 80.0, 0.4);
        fx.text(pos + Vec2(0.0, -100.0), Loc::t("Giáp Ảo vỡ!"), Color{0.6, 0.9, 1.0}, 22);
        break;
    case K::CastWarning:
        // A count of 1 places the warning at the cue's point with a factor of 1.0; any other count
        // places it under the boss with the ground factor. Both last exactly the cast time, so the
        // ring ends when the cast is due.
        if (cue.count == 1) {
            fx.warning(cue.at, cue.radius, BossAI::CAST_TIME, CAST_WARNING, 1.0);
        } else {
            fx.warning(BossAI::feet(boss), cue.radius, BossAI::CAST_TIME, CAST_WARNING, BossAI::GROUND);
        }
        break;
    case K::Vomit:
        fx.painted(pos + Vec2(0.0, 10.0), PaintedArt::find("fx_boss_vomit"), 300.0, 0.8, 0.0);
        fx.smoke(pos, Color{0.45, 0.6, 0.2}, 10, 70.0, 1.0);
        break;
    case K::Marked:
        // Lasts as long as the cue says, unlike the cast warning with its fixed time.
        fx.warning(tower_at + Vec2(0.0, 14.0), 60.0, cue.seconds, Color{1.0, 0.25, 0.25}, BossAI::GROUND);
        break;
    case K::CurseBolt:
        // The bolt needs a curse row for this boss and a colour that is not fully transparent, so
        // a row with zero alpha curses without a bolt. The burst and smoke below do not depend on
        // the row.
        if (const TowerCurse* row = BossAI::curse_of(boss.kind_id()); row && row->bolt_color.a > 0.0) {
            fx.bolt({pos + Vec2(0.0, -row->bolt_from), tower_at + Vec2(0.0, -row->bolt_to)}, row->bolt_color);
        }
        if (cue.count == 1) {
            fx.burst(tower_at + Vec2(0.0, -30.0), Color{0.5, 1.0, 0.4}, 60.0, 0.4);
            fx.smoke(tower_at, Color{0.4, 0.8, 0.3}, 6, 30.0, 0.7);
        }
        break;
    case K::Shielded:
        ground_ring(Color{0.7, 0.85, 1.0}, 120.0, 0.45);
        break;
    case K::Devoured:
        // Each count is worth 3 percent, so a count of 4 reads "+12%". The factor is written here
        // and does not follow a change in the boss's rules.
        fx.text(pos + Vec2(0.0, -90.0), fmt("+%d%%", 3 * cue.count), Color{0.5, 1.0, 0.5}, 22);
        break;
    case K::Summoned:
        ground_ring(kind_color(boss).lightened(0.3), 140.0, 0.45);
        break;
    case K::Warded:
        ground_ring(Color{0.75, 0.5, 1.0}, 130.0, 0.5);
        break;
    case K::Hidden:
        fx.smoke(pos, cue.count == 1 ? Color{0.2, 0.2, 0.25} : Color{0.25, 0.4, 0.5}, 8, 30.0, 0.9);
        // A count of 1 turns the boss to ash and sends bats to the cue's target for the cue's
        // duration; any other count shows the dive image, which Surfaced shows again on return.
        if (cue.count == 1) {
            fx.kill_style(pos, "ash");
            fx.painted_flight(pos + Vec2(0.0, -40.0), cue.to, PaintedArt::find("fx_boss_bats"), 190.0, cue.seconds,
                              false, false);
        } else {
            fx.painted(pos, PaintedArt::find("fx_boss_dive"), 150.0, 0.7);
        }
        break;
    case K::Surfaced:
        fx.painted(pos, PaintedArt::find("fx_boss_dive"), 150.0, 0.6);
        break;
    case K::Grabbed:
        fx.painted(tower_at + Vec2(0.0, -10.0), PaintedArt::find("fx_boss_tentacle"), 120.0, 0.6, UPRIGHT);
        break;
    case K::Emp:
        // The size is twice the radius, so the image spans the full width of the struck area: a
        // radius of 80 gives 160.
        fx.painted(pos + Vec2(0.0, 10.0), PaintedArt::find("fx_boss_emp"), 2.0 * cue.radius, 0.45);
        fx.painted(pos + Vec2(0.0, -30.0), PaintedArt::find("fx_attack_zap"), 150.0, 0.4);
        break;
    case K::MissileFired:
        // Prefers the painted missile and falls back to the sniper tower's shot image; with
        // neither, nothing flies. Both take the same flight time, so the choice of art does not
        // shift the moment of arrival. The impact is a separate cue.
        if (auto tex = PaintedArt::find("fx_boss_missile")) {
            fx.painted_flight(cue.at, cue.to, tex, 30.0, BossAI::MISSILE_FLIGHT, true, true);
        } else if (auto shot = Tower::fx_tex("tower_sniper", "shot", _b().art_skin)) {
            fx.streak(cue.at, cue.to, shot, tex_axis(shot.get()), BossAI::MISSILE_FLIGHT, 1.4);
        }
        break;
    case K::MissileLanded:
        fx.burst(cue.at, Color{1.0, 0.6, 0.3}, 80.0, 0.4);
        fx.chunks(cue.at, Color{0.5, 0.45, 0.4}, 8, 260.0);
        fx.painted(cue.at, PaintedArt::find("fx_attack_smash"), 110.0, 0.35);
        break;
    case K::RebuildFailed:
        fx.text(pos + Vec2(0.0, -90.0), Loc::t("Thất bại!"), Color{1.0, 0.6, 0.3}, 22);
        break;
    case K::Rebuilt:
        ground_ring(Color{0.5, 1.0, 0.8}, 120.0, 0.5);
        break;
    case K::Hacked:
        fx.bolt({pos + Vec2(0.0, -50.0), tower_at + Vec2(0.0, -30.0)}, Color{1.0, 0.3, 0.8});
        break;
    case K::Drained:
        // The drained enemy may be absent, and then no soul is drawn.
        if (cue.other) {
            fx.soul(cue.other->position, Color{0.9, 0.2, 0.3});
        }
        break;
    case K::Ritual:
        ground_ring(Color{0.85, 0.2, 0.35}, 200.0, 0.5);
        break;
    case K::Bitten:
        fx.painted(tower_at + Vec2(0.0, -20.0), PaintedArt::find("fx_attack_bite"), 80.0, 0.35, UPRIGHT);
        fx.burst(tower_at, Color{1.0, 0.85, 0.5}, 40.0, 0.3);
        break;
    case K::Dashed:
        fx.burst(pos, kind_color(boss).lightened(0.2), 80.0, 0.4);
        break;
    case K::Stun:
        fx.shockwave(cue.at, STUN_BLUE, cue.radius, 0.45);
        break;
    case K::TowerStunned:
        fx.sparks(tower_at + Vec2(0.0, -20.0), STUN_BLUE, 8, 140.0);
        break;
    case K::Minion:
        if (cue.other) {
            fx.burst(cue.other->position, kind_color(boss), 30.0, 0.3);
        }
        break;
    case K::OrbitalStrike:
        fx.sky_beam(tower_at + Vec2(0.0, 6.0), Color{1.0, 0.3, 0.3}, 0.6);
        fx.painted(tower_at + Vec2(0.0, -34.0), PaintedArt::find("fx_boss_orbital"), 160.0, 0.5, UPRIGHT);
        fx.burst(tower_at, Color{1.0, 0.35, 0.3}, 70.0, 0.4);
        break;
    }
}

// Schedules the whole fall at once as delayed calls. Their times are fractions of the death
// sound's length, so picture and sound stay together when a sound is replaced: with a sound of 2
// seconds, 0.55 means 1.1 seconds after the kill. A style that matches no branch adds nothing.
void BattleViews::_boss_fall(Enemy& e) {
    if (!e.data) {
        return;
    }
    std::string style = Enemy::boss_fall_style(e.kind_id());
    Sfx* sfx = Sfx::get();
    // Without the sound service a fixed length is used, so the effects keep their spacing on a
    // silent night.
    double d = sfx ? sfx->length(Battle::death_sound_of(*e.data)) : Sfx::MISSING_LENGTH;
    double r = e.body_radius();
    // Fixed at the moment of the kill. Effects on the ground use this point, while those on the
    // body ask boss_pos when they run.
    Vec2 feet = e.position + Vec2(0.0, 0.7 * r);
    const Color dust{0.45, 0.4, 0.36, 1.0};
    Color col = e.data->placeholder_color;
    // The callbacks run later, when the boss may already have been freed, so they hold a handle
    // and never the reference.
    Handle<Enemy> boss(&e);
    // Draws an even random offset from -a to a. The callbacks call it when they run, so each burst
    // lands somewhere else.
    auto spread = [](double a) { return Rng::presentation().randf_range(-a, a); };
    // "At the boss" means where it is when the effect runs.
    auto boss_pos = [boss, at = e.position] {
        // Once the boss is gone, its position at the kill takes over.
        Enemy* b = boss.get();
        return b ? b->position : at;
    };
    // A local copy lets the callbacks capture the layer by value; those that also shake the battle
    // capture this as well.
    FxLayer* fx = _fx;

    // These styles end with a body hitting the ground: ring, smoke, chunks and a shake at one
    // moment. The swaying fall lands later, at 0.75 of the sound, and the forward topple shakes
    // harder, with 12 instead of 8.
    if (style == "kneel_back" || style == "topple_fwd" || style == "roll" || style == "collapse" ||
        style == "sway_fall") {
        double at = style == "sway_fall" ? 0.75 : 0.55;
        double amp = style == "topple_fwd" ? 12.0 : 8.0;
        _after(at * d, [this, fx, feet, r, dust, amp] {
            fx->shockwave(feet, dust, 3.0 * r, 0.5, 0.45);
            fx->smoke(feet, dust, 7, 0.9 * r, 1.1);
            fx->chunks(feet, dust.darkened(0.2), 5, 150.0);
            _b().shake(amp);
        });
        if (style == "collapse") {
            // Sparks run up to the impact at 0.55 and once past it; with a sound of 2 seconds they
            // come at 0.3, 0.6, 0.9 and 1.2 seconds, around the landing at 1.1.
            for (double f : {0.15, 0.30, 0.45, 0.60}) {
                _after(f * d, [fx, boss_pos, r, spread] {
                    fx->sparks(boss_pos() + Vec2(spread(r), -0.4 * r), Color{1.0, 0.8, 0.4, 1.0}, 8, 160.0);
                });
            }
        }
        if (style == "topple_fwd") {
            // Uses the same 0.55 as the impact above, so the two must be moved together.
            _after(0.55 * d, [fx, feet] { fx->sparks(feet, Color{1.0, 0.5, 0.2, 1.0}, 14, 200.0); });
        }
    } else if (style == "melt" || style == "jelly") {
        _after(0.3 * d, [fx, feet, r, col] { fx->splat(feet, 1.8 * r, col); });
        // The second splat is smaller, darker and shifted sideways, so it reads as spreading from
        // the first.
        _after(0.6 * d, [fx, feet, r, col, spread] {
            fx->splat(feet + Vec2(spread(0.6 * r), 0.0), 1.2 * r, col.darkened(0.15));
            fx->smoke(feet, col.darkened(0.3), 4, 0.8 * r, 1.0);
        });
    } else if (style == "sink") {
        for (int k = 0; k <= 4; ++k) {
            // Five ripples at 0.1, 0.26, 0.42, 0.58 and 0.74 of the sound. Ring and burst each
            // draw their own offset, so they do not share a centre.
            _after((0.1 + 0.16 * k) * d, [fx, feet, r, spread] {
                fx->shockwave(feet + Vec2(spread(0.7 * r), 0.3 * r), Color{0.5, 0.8, 0.9, 1.0}, 1.2 * r, 0.5, 0.4);
                fx->burst(feet + Vec2(spread(0.7 * r), 0.0), Color{0.6, 0.9, 1.0, 0.8}, 0.4 * r, 0.3);
            });
        }
    } else if (style == "dissolve") {
        for (int k = 0; k <= 4; ++k) {
            // Captures k by value, since the loop has ended before the first call runs. Each round
            // starts 8 higher: with a radius of 40 the sparks climb from 20 to 52 above the
            // centre.
            _after((0.1 + 0.15 * k) * d, [fx, boss_pos, r, k, spread] {
                fx->sparks(boss_pos() + Vec2(spread(0.6 * r), -0.5 * r - 8.0 * k), Color{0.85, 0.75, 1.0, 1.0}, 10,
                           90.0);
            });
        }
    } else if (style == "dust") {
        for (int k = 0; k <= 3; ++k) {
            _after((0.1 + 0.2 * k) * d, [fx, feet, r, spread] {
                fx->smoke(feet + Vec2(spread(0.6 * r), -0.4 * r), Color{0.35, 0.25, 0.3, 1.0}, 4, 0.7 * r, 1.0);
            });
        }
    } else if (style == "spin_fall") {
        // A single late landing, placed 40 below the usual feet point.
        _after(0.9 * d, [fx, feet, r, dust] {
            fx->shockwave(feet + Vec2(0.0, 40.0), dust, 2.0 * r, 0.4, 0.45);
            fx->smoke(feet + Vec2(0.0, 40.0), dust, 4, 0.7 * r, 0.8);
        });
    } else if (style == "glitch" || style == "glitch_fall") {
        // Seven bursts from 0.05 to 0.65 of the sound. The offset reaches a full radius upward but
        // only 0.4 downward, which keeps the sparks on the body.
        for (int k = 0; k <= 6; ++k) {
            _after((0.05 + 0.1 * k) * d, [fx, boss_pos, r, spread] {
                Vec2 off{spread(r), Rng::presentation().randf_range(-r, 0.4 * r)};
                fx->sparks(boss_pos() + off, Color{0.4, 1.0, 1.0, 1.0}, 6, 140.0);
            });
        }
        // Adds an impact at 0.55, between the last two bursts at 0.55 and 0.65 and before the
        // sound has ended.
        if (style == "glitch_fall") {
            _after(0.55 * d, [this, fx, feet, r, dust] {
                fx->shockwave(feet, dust, 2.4 * r, 0.4, 0.45);
                _b().shake(8.0);
            });
        }
    } else if (style == "crt") {
        // Two flashes, the second less than half the size of the first and close to the end of the
        // sound.
        _after(0.5 * d, [fx, boss_pos, r] { fx->burst(boss_pos(), Color{0.8, 1.0, 1.0, 1.0}, 1.2 * r, 0.3); });
        _after(0.95 * d, [fx, boss_pos, r] { fx->burst(boss_pos(), Color{1.0, 1.0, 1.0, 1.0}, 0.5 * r, 0.25); });
    }
}
