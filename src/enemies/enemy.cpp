/*
 * Runs one enemy's body: its numbers at setup, damage and status effects, the look at each step,
 * and the closing animation. setup resolves data and art; damage, burn and slow then change state,
 * while _tick_look turns timers into scale, facing, alpha and trail. The closing animations share
 * _start_last, which records the starting pose; update advances their clock, _pose_last derives
 * the pose from it and end_last frees the node. shatter has to run before play_death, because the
 * flag it sets picks the short fade. Cosmetic randomness is drawn from the presentation stream.
 */
#include "enemies/enemy.h"

#include <algorithm>
#include <cmath>

#include "art/sprites.h"
#include "data/enemy_data.h"
#include "data/item_db.h"
#include "data/tiers.h"
#include "enemies/enemy_fx.h"
#include "enemies/enemy_host.h"
#include "engine/core/easing.h"
#include "engine/core/files.h"
#include "engine/core/rng.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace {

struct FallRow {
    std::string_view id;
    std::string_view style;
};

// Each boss's fall; any other id falls "topple_fwd".
constexpr FallRow BOSS_FALL[] = {
    {"enemy_boss", "kneel_back"},      {"enemy_zombie_boss", "melt"},         {"enemy_bio_boss", "jelly"},
    {"enemy_cosmic_boss", "dissolve"}, {"enemy_abyss_boss", "sink"},          {"enemy_hell_boss", "topple_fwd"},
    {"enemy_hw_count", "dust"},        {"enemy_hw_grand_witch", "spin_fall"}, {"enemy_hw_pumpkin_king", "roll"},
    {"enemy_mech_boss", "collapse"},   {"enemy_nano_boss", "glitch"},         {"enemy_neon_boss", "glitch_fall"},
    {"enemy_orb_boss", "spin_fall"},   {"enemy_sk_orochi", "sway_fall"},      {"enemy_swarm_boss", "collapse"},
    {"enemy_ai_boss", "crt"},
};

constexpr double FLASH_TIME = 0.08;
constexpr double TRAIL_STEP = 6.0;
constexpr size_t TRAIL_POINTS = 7;

// The part images a shattered enemy throws, a name twice for two pieces of one image; an articulated body throws
// its main image, its legs and three tails instead.
constexpr EnemyPart SHATTER_PARTS[] = {EnemyPart::Torso,  EnemyPart::Body, EnemyPart::Head, EnemyPart::Cloth,
                                       EnemyPart::Arm,    EnemyPart::Arm,  EnemyPart::Leg,  EnemyPart::Leg,
                                       EnemyPart::Weapon, EnemyPart::Wing, EnemyPart::Wing, EnemyPart::Tail};
constexpr EnemyPart SHATTER_ARTICULATED[] = {EnemyPart::Leg, EnemyPart::Leg2, EnemyPart::Foxtail, EnemyPart::Foxtail,
                                             EnemyPart::Foxtail};

// Accepts lower-case ASCII letters, digits and underscores. A slash or a dot fails, so a path
// built from the name stays inside its folder.
bool valid_name(std::string_view name) {
    if (name.empty())
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Runs from 0 to 1 with no slope at either end. e0 and e1 must differ, since their difference is
// the divisor.
double smoothstep(double e0, double e1, double x) {
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double sign(double x) {
    return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0);
}

} // namespace

Enemy::Enemy() : Visual("Enemy") {}

// Returns a reference, so the case without data needs a string that outlives the call.
const std::string& Enemy::kind_id() const {
    static const std::string none;
    return data ? data->id : none;
}

// Keeps the pointer, not a copy, so the data must outlive the enemy. Null data gives radius 14, no
// movement and 1 × hp_scale health. A preview leaves out the item and tier modifiers, but hp_scale
// still applies to it.
void Enemy::setup(const EnemyData* enemy_data, double hp_scale, bool preview) {
    data = enemy_data;
    _preview = preview;
    _flying = data && data->flying;
    _boss = data && data->is_boss;
    _radius = data ? data->body_radius : 14.0;
    if (preview) {
        _speed_mult = 1.0;
        _armor_bonus = 0.0;
    } else {
        // The two factors multiply: an item modifier of 1.2 on tier 2 gives 1.2 × 1.18 = 1.416.
        _speed_mult = ItemDB::mod("mod_speed", 1.0) * Tiers::speed_mult(ItemDB::current_tier());
        _armor_bonus = ItemDB::mod("mod_armor", 0.0);
    }
    _base_speed = (data ? data->move_speed : 0.0) * _speed_mult;
    _regen = data ? data->regen_per_sec : 0.0;
    _healer = data && data->heal_per_sec > 0.0;
    max_hp = (data ? data->max_hp : 1.0) * hp_scale;
    hp = max_hp;
    // Cosmetic phase: the presentation stream, so that a drawn night and a simulated one draw the same rules.
    _anim = Rng::presentation().randf_range(0.0, TAU);
    const std::string& id = kind_id();
    _art = EnemyArt::kind(id);
    _keys = EnemyArt::frame_keys(id);
    // _keys is a view. For a kind without listed frames it points at this object's own _own_key,
    // which must then stay in place and unchanged while _keys is in use.
    if (_keys.empty()) {
        _own_key = EnemyArt::frame_key(id, 0);
        _keys = std::span<const std::string>(&_own_key, 1);
    }
    // Drops the images of an earlier kind; parts() loads the new ones on first use.
    _parts.reset();
    _draw_k = 0.0;
    z_index = is_flying() ? FLYING_Z : GROUND_Z;
    if (!preview) {
        filter = TextureFilter::LinearMipmap;
    }
}

// Returns the damage dealt after armour and curse, or 0 for a dead enemy or a non-positive amount.
// hp may end below zero and alive is not touched here, so the caller has to act on the result.
double Enemy::take_damage(double amount, bool ignore_armor, bool flash) {
    if (!alive || amount <= 0.0) {
        return 0.0;
    }
    double dealt = amount;
    if (!ignore_armor) {
        // The three armour sources add up and are subtracted flat. A hit of 20 against 5 armour
        // deals 15; against 18 it deals the floor of 5 instead of 2. The curse multiplies
        // afterwards, so a factor of 1.5 turns that 5 into 7.5.
        double armor = (data ? data->armor : 0.0) + _armor_bonus + aura_armor;
        // Armour never stops more than three quarters of a hit.
        dealt = std::max(amount - armor, 0.25 * amount);
    }
    dealt *= curse_mult;
    hp -= dealt;
    if (flash) {
        _flash = FLASH_TIME;
        _squash = 1.0;
    }
    return dealt;
}

void Enemy::heal(double amount) {
    if (!alive) {
        return;
    }
    hp = std::min(max_hp, hp + amount);
}

// Burns do not add up: the stronger rate and the longer time win separately. A burn of 10 per
// second with 1 s left, hit by 4 per second for 3 s, becomes 10 per second for 3 s. An expired
// burn counts as 0, so its old rate cannot return.
void Enemy::apply_burn(double dps, double duration) {
    if (dps <= 0.0 || immune_burn) {
        return;
    }
    double current = burn_time > 0.0 ? burn_dps : 0.0;
    burn_dps = std::max(current, dps);
    burn_time = std::max(burn_time, duration);
}

// percent is a fraction and the factor is what remains of the speed, so the smaller factor wins. A
// factor of 0.7 with 1 s left, hit by 0.5 for 0.4 s, becomes 0.5 for the full second. An expired
// slow counts as 1.
void Enemy::apply_slow(double percent, double duration) {
    if (percent <= 0.0 || immune_slow) {
        return;
    }
    double current = _slow_time > 0.0 ? _slow_factor : 1.0;
    _slow_factor = std::min(current, 1.0 - percent);
    _slow_time = std::max(_slow_time, duration);
}

// Depends on dt alone, so one result can serve all enemies advanced by the same step.
Enemy::StepTimes Enemy::step_times(double dt) {
    return {dt, dt / SPAWN_GROW_TIME, 7.0 * dt, 4.0 * dt};
}

// Reads _spawn_t as the progress of the grow-in but does not advance it. The timers are reduced
// first, so the scale below already shows this step's values.
void Enemy::_tick_look(const StepTimes& step) {
    const double dt = step.dt;
    _anim += dt;
    _squash = std::max(0.0, _squash - step.squash);
    _lunge = std::max(0.0, _lunge - step.lunge);
    _flash = std::max(0.0, _flash - dt);
    // The enemy moves after this tick, so the facing follows the previous step's move.
    if (_has_last_pos) {
        double dx = position.x - _last_pos.x;
        // A vertical move or a tiny sideways one keeps the old facing, so the sprite does not
        // flicker between sides.
        if (std::fabs(dx) > FACING_MIN_MOVE) {
            _facing = dx > 0.0 ? 1.0 : -1.0;
        }
    }
    _last_pos = position;
    _has_last_pos = true;

    // Body scale: a cubic grow-in, the hit squash and a small idle motion by kind.
    double g = 1.0 - _spawn_t;
    // Fast at first: halfway through the grow-in the body already has 1 − 0.5³ = 0.875 of its
    // size.
    double grow = 1.0 - g * g * g;
    // Half a sine wave: nothing at 1, the peak of 0.18 at 0.5 and nothing again at 0, so a hit's
    // squash begins and ends without a jump.
    double sq = _squash > 0.0 ? std::sin(_squash * PI) * 0.18 : 0.0;
    double idle;
    if (is_boss()) {
        idle = std::sin(_anim * 1.6) * 0.035;
    } else if (is_flying()) {
        idle = std::sin(_anim * 5.0) * 0.03;
    } else {
        // The absolute sine gives two bumps per cycle, like steps; the subtraction centres it on
        // −0.035 to 0.035.
        idle = std::fabs(std::sin(_anim * 7.0)) * 0.07 - 0.035;
    }
    double k = is_boss() && !_preview ? BOSS_SCALE : 1.0;
    // Width and height change in opposite directions, so the body seems to keep its volume: at the
    // squash peak, without idle motion, it is 1.18 wide and 0.82 high.
    scale = Vec2(grow * (1.0 + sq - 0.6 * idle) * k, grow * (1.0 - sq + idle) * k);
    tint.a = untargetable ? _spawn_t * 0.25 : _spawn_t;

    // The newest point is in front. A point is added after more than 6 units of travel, compared
    // squared to avoid a root, so a standing enemy adds none; the eighth drops off the end.
    if (_trail.empty() || _trail.front().distance_squared_to(position) > TRAIL_STEP * TRAIL_STEP) {
        _trail.insert(_trail.begin(), position);
        if (_trail.size() > TRAIL_POINTS) {
            _trail.resize(TRAIL_POINTS);
        }
    }
    redraw();
}

// A squash of 0.6 starts near the peak of the sine, at about 0.17, so the widening shows at once;
// a hit starts at 1.0 and swells into it.
void Enemy::lunge() {
    _lunge = 1.0;
    _squash = 0.6;
}

std::string Enemy::boss_fall_style(std::string_view id) {
    for (const FallRow& row : BOSS_FALL) {
        if (row.id == id) {
            return std::string(row.style);
        }
    }
    return "topple_fwd";
}

// True means that image pieces were thrown and the body itself should vanish quickly. False does
// not mean that nothing was drawn: a blob splashes and a floater puffs, yet both keep their
// ordinary death animation. Bosses, previews and ghost rigs are turned away before any effect.
bool Enemy::shatter(EnemyFx& fx) {
    if (_boss || _preview || !data) {
        return false;
    }
    const std::string& id = kind_id();
    const HandRig* rig = EnemyRigs::rig(id);
    if (rig && rig->ghost) {
        return false;
    }
    const double r = _radius;
    const Color col = data->placeholder_color;
    // The general rig kind is consulted when no hand-made rig exists; kinds other than these three
    // go on to throw pieces.
    if (!rig) {
        const RigKind kind = EnemyRigs::kind_of(id);
        if (kind == RigKind::Blob) {
            fx.chunks(position + Vec2(0.0, -0.6 * r), col.lightened(0.2), 10, 260.0);
            fx.splat(position + Vec2(0.0, 0.5 * r), 1.6 * r, col);
            return false;
        }
        if (kind == RigKind::Floater) {
            fx.shockwave(position, col.lightened(0.3), 4.0 * r, 0.45);
            fx.smoke(position, col.darkened(0.3), 4, r, 0.8);
            return false;
        }
        if (kind == RigKind::None) {
            return false;
        }
    }
    const double k = art_scale();
    if (k <= 0.0) {
        return false;
    }
    // Where the pieces land. With radius 14 the floor lies 36 units below a flyer's position but
    // 11.2 below a walker's.
    const double floor_y = position.y + (_flying ? r + 22.0 : 0.8 * r);
    const Vec2 centre = position + Vec2(0.0, _flying ? -0.2 * r : -1.2 * r);
    const bool flip = _facing < 0.0;
    const EnemyParts& images = parts();
    Rng& rng = Rng::presentation();
    int thrown = 0;
    // A missing image returns before any random draw and is not counted. Negative y is up: heavy
    // pieces rise at 56 to 140 units per second, the others at 128 to 320 and with a wider
    // sideways spread.
    auto throw_piece = [&](EnemyPart part) {
        const std::shared_ptr<Texture>& image = images.get(part);
        if (!image) {
            return;
        }
        const bool heavy = part == EnemyPart::Torso || part == EnemyPart::Body;
        const double u1 = rng.randf_range(-1.0, 1.0);
        const double u2 = rng.randf_range(-1.0, -0.4);
        const Vec2 vel = heavy ? Vec2(u1 * 40.0, u2 * 140.0) : Vec2(u1 * 150.0, u2 * 320.0);
        const double ox = rng.randf_range(-0.4, 0.4);
        const double oy = rng.randf_range(-0.6, 0.3);
        const double floor_at = floor_y + rng.randf_range(-4.0, 8.0);
        const double life = rng.randf_range(0.8, 1.1);
        fx.debris(centre + Vec2(ox, oy) * r, image, image->size() * k, vel, floor_at, flip, Color{1, 1, 1, 1}, life);
        ++thrown;
    };
    const EnemyPart main = EnemyFigure::articulated_main(id);
    // Count stands for no articulated main image; such a kind uses the plain part list.
    if (main != EnemyPart::Count) {
        throw_piece(main);
        for (EnemyPart part : SHATTER_ARTICULATED) {
            throw_piece(part);
        }
    } else {
        for (EnemyPart part : SHATTER_PARTS) {
            throw_piece(part);
        }
    }
    // Without a single image the body must stay for its normal death, so the flag is left unset.
    if (thrown == 0) {
        return false;
    }
    fx.smoke(centre, col.darkened(0.5), 3, 0.9 * r, 0.6);
    _shattered = true;
    redraw();
    return true;
}

double Enemy::death_duration() const {
    if (_shattered) {
        return 0.06;
    }
    const std::string& id = kind_id();
    if (id == "enemy_drone") {
        return 0.45;
    }
    if (id == "enemy_ghoul") {
        return 0.65;
    }
    if (id == "enemy_boss") {
        return 1.0;
    }
    return 0.35;
}

// Records the pose at the moment of death, from which the later poses are interpolated. position,
// scale and alpha must therefore hold their final living values when this is called.
void Enemy::_start_last(Last kind, double duration) {
    _dying = true;
    _last = kind;
    _last_t = 0.0;
    _last_dur = duration;
    _from_pos = position;
    _from_scale = scale;
    _from_rotation = rotation;
    _from_alpha = tint.a;
    // Real time: the game speed, hit-stop, slow motion and pause of the battle do not touch it.
    pause_mode = PauseMode::Always;
    // In a battle the layer does not walk its living enemies: this one needs its frame updates from now on.
    if (auto* layer = dynamic_cast<EnemyHost*>(parent())) {
        layer->add_dying(*this, duration);
    }
}

// The shattered case is tested first, as in death_duration, so that a shattered drone fades in
// 0.06 s instead of spinning. Repeated calls do nothing once a closing animation has begun.
void Enemy::play_death() {
    if (_dying) {
        return;
    }
    _glow_alpha = 0.9;
    const std::string& id = kind_id();
    if (_shattered) {
        _form = DeathForm::Faded;
        _flash = 0.1;
    } else if (id == "enemy_drone") {
        _form = DeathForm::Drone;
        _to_pos = position + Vec2(Rng::presentation().randf_range(-30.0, 30.0), 40.0);
    } else if (id == "enemy_ghoul") {
        _form = DeathForm::Ghoul;
    } else if (id == "enemy_boss") {
        _form = DeathForm::Boss;
        // Six jolts one after another; the sixth starts the growth and the fade.
        _jolts.clear();
        for (int i = 0; i < 6; ++i) {
            double x = Rng::presentation().randf_range(-8.0, 8.0);
            double y = Rng::presentation().randf_range(-6.0, 6.0);
            _jolts.push_back(position + Vec2(x, y));
        }
    } else {
        _form = DeathForm::Pop;
        _to_pos = position + Vec2(0.0, -18.0);
    }
    _start_last(Last::Death, death_duration());
    redraw();
}

void Enemy::play_boss_death(double duration) {
    if (_dying) {
        return;
    }
    _glow_alpha = 0.5;
    // A sound of unknown length falls the default time; none falls for ever.
    double d = std::isnan(duration) ? FALL_DEFAULT : duration;
    // NaN had to be replaced before this, since it compares false with both limits and would pass
    // through the clamp.
    _fall_dur = std::clamp(d, FALL_MIN, FALL_MAX);
    _fall_style = boss_fall_style(kind_id());
    // The feet's offset below the centre, at the scale the boss has now: radius 40 at scale 1.5
    // gives 42 units. _boss_fall turns the body about this point.
    _fall_feet = Vec2(0.0, 0.7 * _radius * std::fabs(scale.y));
    _start_last(Last::BossFall, _fall_dur);
    // Sets the first pose at once, so the fall's tint does not wait for the next update.
    _boss_fall(0.0);
}

void Enemy::play_absorb(Vec2 target) {
    if (_dying) {
        return;
    }
    _to_pos = target + Vec2(0.0, -36.0);
    // The same 0.25 s that _pose_last divides by, so the enemy arrives just as the animation ends.
    _start_last(Last::Absorb, 0.25);
    redraw();
}

// Living enemies leave at the first test. A long frame is cut to the full duration, so the last
// pose is reached before the node is released.
void Enemy::update(double delta) {
    if (_last == Last::None) {
        return;
    }
    _last_t += delta;
    _pose_last(std::min(_last_t, _last_dur));
    if (_last_t >= _last_dur) {
        end_last();
    }
}

void Enemy::end_last() {
    if (_last == Last::None) {
        return;
    }
    // Cleared first, so a second call returns early and the node is queued for freeing once.
    // _dying stays set, which keeps another closing animation from starting.
    _last = Last::None;
    free_later();
}

// The pose follows from t and the recorded start, not from the previous frame, so uneven frames
// add no error.
void Enemy::_pose_last(double t) {
    // Progress of a stage that begins at `from`: part(0.15, 0.5) is 0 until 0.15 s, 0.5 at 0.4 s
    // and 1 from 0.65 s.
    auto part = [t](double from, double length) { return std::clamp((t - from) / length, 0.0, 1.0); };
    if (_last == Last::Absorb) {
        double k = part(0.0, 0.25);
        position = _from_pos.lerp(_to_pos, k);
        scale = _from_scale.lerp(Vec2(0.2, 0.2), k);
        tint.a = lerpd(_from_alpha, 0.0, k);
        return;
    }
    if (_last == Last::BossFall) {
        _boss_fall(_last_dur > 0.0 ? t / _last_dur : 1.0);
        return;
    }
    if (_last != Last::Death) {
        return;
    }
    switch (_form) {
    case DeathForm::Faded:
        tint.a = lerpd(_from_alpha, 0.0, part(0.0, 0.06));
        return;
    case DeathForm::Drone: {
        double k = part(0.0, 0.45);
        rotation = lerpd(_from_rotation, 3.0 * PI, k);
        position = _from_pos.lerp(_to_pos, k);
        scale = _from_scale.lerp(Vec2(0.4, 0.4), k);
        tint.a = lerpd(_from_alpha, 0.0, k);
        return;
    }
    case DeathForm::Ghoul:
        scale = _from_scale.lerp(Vec2(1.35, 0.15), ease(Trans::Bounce, Ease::Out, part(0.0, 0.35)));
        tint.a = lerpd(_from_alpha, 0.0, part(0.15, 0.5));
        return;
    case DeathForm::Boss: {
        // Each jolt takes 0.08 s. At t = 0.2 this is segment 2, half done, so the boss is midway
        // between the second and third points. From 0.48 s the cap holds the index at 5 and the
        // boss rests on the last point.
        int seg = std::min(5, static_cast<int>(t / 0.08));
        Vec2 from = seg == 0 ? _from_pos : _jolts[static_cast<size_t>(seg - 1)];
        position = from.lerp(_jolts[static_cast<size_t>(seg)], part(0.08 * seg, 0.08));
        double k = part(0.4, 0.6);
        scale = _from_scale.lerp(Vec2(2.0, 2.0), k);
        tint.a = lerpd(_from_alpha, 0.0, k);
        return;
    }
    case DeathForm::Pop: {
        double k = part(0.0, 0.35);
        scale = _from_scale.lerp(Vec2(1.7, 1.7), k);
        position = _from_pos.lerp(_to_pos, k);
        tint.a = lerpd(_from_alpha, 0.0, k);
        return;
    }
    }
}

// How far the body has fallen: it speeds up as a square until the impact at ti, then settles with
// a fading wobble around 1, such as 1.03 halfway through the rest. ti must stay below 1, or the
// division fails at t = 1.
double Enemy::fall_curve(double t, double ti) {
    if (t < ti) {
        double u = t / ti;
        return u * u;
    }
    double u = (t - ti) / (1.0 - ti);
    return 1.0 - 0.06 * std::sin(3.0 * PI * u) * (1.0 - u);
}

// Keeps no state, so a pose can be computed for any t from 0 to 1. A positive turn is clockwise
// and dir is the backward side. The fade set up here starts at 0.72; styles with their own alpha
// replace it.
Enemy::FallPose Enemy::fall_pose(std::string_view style, double t, double dir, double r, const Color& col) {
    FallPose p;
    const double F = fall_curve(t);
    const double fade = 1.0 - smoothstep(0.72, 1.0, t);
    p.alpha = fade;
    auto late = [](double t0, double t, double len) { return std::clamp((t - t0) / len, 0.0, 1.0); };
    if (style == "kneel_back") {
        p.turn = dir * 1.45 * fall_curve(late(0.15, t, 0.85));
        p.scale.y = 1.0 - 0.14 * std::sin(std::min(t / 0.3, 1.0) * PI / 2.0) * (1.0 - F);
        p.tint = {0.85, 0.95, 1.2, 1};
    } else if (style == "melt") {
        // Quick at first, slow at the end: at half time m is 0.75, so the body is 1.45 wide and
        // 0.295 high.
        double m = 1.0 - (1.0 - t) * (1.0 - t);
        p.scale = {1.0 + 0.6 * m, 1.0 - 0.94 * m};
        p.tint = Color{1, 1, 1, 1}.lerp(Color{1.2 * col.r, 1.4 * col.g, col.b, 1}, 0.6 * m);
    } else if (style == "jelly") {
        double c = late(0.35, t, 0.65);
        double m = 1.0 - (1.0 - c) * (1.0 - c);
        // The wobble runs from the start and dies away, while the collapse in c waits until 0.35.
        double w = std::sin(28.0 * t) * (1.0 - t);
        p.scale = {(1.0 - 0.1 * w) * (1.0 + 0.65 * m), (1.0 + 0.12 * w) * (1.0 - 0.93 * m)};
        p.tint = {0.8, 1.2, 0.8, 1};
    } else if (style == "dissolve") {
        p.scale = {1.0 + 0.14 * t, 1.0 + 0.14 * t};
        p.offset = {0.0, -48.0 * t};
        p.alpha = std::pow(1.0 - t, 1.4) * (0.85 + 0.15 * std::sin(60.0 * t));
        p.tint = {1.3, 1.2, 1.5, 1};
    } else if (style == "sink") {
        p.turn = 0.14 * std::sin(18.0 * t) * (1.0 - t);
        p.scale.y = 1.0 - 0.3 * t;
        p.offset = {0.0, 2.4 * r * std::pow(t, 1.4)};
        p.alpha = 1.0 - smoothstep(0.35, 1.0, t);
        p.tint = {0.8, 1.0, 1.1, 1};
    } else if (style == "dust") {
        double m = 1.0 - std::pow(1.0 - t, 5.0 / 3.0);
        p.scale = {1.0 + 0.15 * t, 1.0 - 0.92 * m};
        p.alpha = 1.0 - std::pow(t, 1.5);
        p.tint = {0.9, 0.78, 0.75, 1};
    } else if (style == "spin_fall") {
        // Three turns anticlockwise, whatever the facing.
        p.turn = -6.0 * PI * std::pow(t, 1.2);
        double s = 1.0 - 0.85 * std::pow(t, 1.5);
        p.scale = {s, s};
        p.offset = {0.0, 70.0 * t * t};
    } else if (style == "roll") {
        p.turn = dir * 1.57 * F;
        p.scale.y = 1.0 - 0.1 * std::fabs(std::sin(3.0 * PI * t)) * (1.0 - t);
        p.offset = {dir * 34.0 * F, 0.0};
        p.tint = {1.1, 0.9, 0.7, 1};
    } else if (style == "collapse") {
        p.turn = dir * 0.22 * smoothstep(0.1, 0.6, t);
        p.scale.y = 1.0 - 0.55 * smoothstep(0.2, 0.7, t);
        // A shudder that calms after the knees give, with sparking flashes.
        p.offset = {5.0 * std::sin(70.0 * t) * (1.0 - t) * (t < 0.55 ? 1.0 : 0.4), 0.0};
        double spark = std::sin(55.0 * t) > 0.7 ? 1.0 + 0.6 * (1.0 - t) : 1.0;
        p.tint = {1.0 * spark, 0.9 * spark, 0.8 * spark, 1};
    } else if (style == "glitch") {
        // Taking the sign of the sine makes the width jump between two values instead of swinging;
        // the jumps shrink to nothing by the end.
        p.scale.x = 1.0 + 0.25 * sign(std::sin(77.0 * t)) * (1.0 - t);
        p.offset = {8.0 * (1.0 - t) * sign(std::sin(130.0 * t)), 0.0};
        // Multiplying two sines of different speed gives an uneven flicker, between full alpha and
        // 0.35 of it.
        double on = std::sin(90.0 * t + 1.3) * std::sin(37.0 * t) > -0.2 ? 1.0 : 0.0;
        p.alpha = (0.35 + 0.65 * on) * fade;
        p.tint = {0.7, 1.4, 1.4, 1};
    } else if (style == "glitch_fall") {
        p.turn = dir * 1.45 * fall_curve(late(0.3, t, 0.7));
        double g = 1.0 - smoothstep(0.3, 0.6, t);
        p.offset = {7.0 * g * sign(std::sin(120.0 * t)), 0.0};
        double off = std::sin(90.0 * t + 0.4) * std::sin(41.0 * t) > 0.3 ? 1.0 : 0.0;
        p.alpha = (1.0 - 0.6 * g * off) * fade;
        p.tint = {1.4, 0.8, 1.4, 1};
    } else if (style == "crt") {
        // The picture shrinks to a line, then the line to a point; it never fades.
        if (t < 0.5) {
            p.scale = {1.0 + 0.05 * t, 1.0 - 0.97 * (1.0 - std::pow(1.0 - 2.0 * t, 2.5))};
        } else {
            double u = 2.0 * t - 1.0;
            p.scale = {1.05 * (1.0 - u * u), 0.03};
        }
        p.alpha = 1.0;
        double b = 1.0 + 1.5 * smoothstep(0.2, 0.55, t);
        p.tint = {b, b, b, 1};
    } else if (style == "sway_fall") {
        double f = smoothstep(0.4, 1.0, t);
        // The sway builds up over the first third and gives way to the fall as f rises from 0.4
        // on.
        p.turn = dir * (0.18 * std::sin(16.0 * t) * std::min(1.0, 3.0 * t) * (1.0 - f) + 1.45 * fall_curve(f, 0.7));
    } else {
        // topple_fwd, and any style not known: falls forward.
        p.turn = -dir * 1.45 * F;
        p.scale.y = 1.0 - 0.08 * std::sin(std::min(t / 0.25, 1.0) * PI);
        p.tint = {1.0, 0.8, 0.7, 1};
    }
    return p;
}

void Enemy::_boss_fall(double t) {
    // A boss facing right passes −1, and topple_fwd negates it again, so the turn is clockwise and
    // the boss falls the way it faces.
    const FallPose p = fall_pose(_fall_style, std::clamp(t, 0.0, 1.0), -_facing, _radius,
                                 data ? data->placeholder_color : Color{1, 1, 1, 1});
    // The feet stay where they stood, apart from the offset; the boss turns and squashes about them.
    position = _from_pos + p.offset + _fall_feet - (_fall_feet * p.scale).rotated(p.turn);
    scale = _from_scale * p.scale;
    rotation = p.turn;
    tint = Color{p.tint.r, p.tint.g, p.tint.b, p.alpha};
    redraw();
}

// Gives null for a refused name and for an image without pixels, so one null test covers both.
std::shared_ptr<Texture> Enemy::pm_tex(std::string_view name) {
    if (!valid_name(name)) {
        return nullptr;
    }
    std::string rel;
    rel.reserve(14 + name.size() + 4);
    rel.append("assets/battle/").append(name).append(".png");
    std::shared_ptr<Texture> tex = TextureCache::load_content(rel);
    if (tex && (tex->width() <= 0 || tex->height() <= 0)) {
        return nullptr;
    }
    return tex;
}

std::shared_ptr<Texture> Enemy::status_tex(std::string_view kind) {
    std::string name;
    name.reserve(7 + kind.size());
    name.append("status_").append(kind);
    return pm_tex(name);
}

// NAMES follows the order of Mark. A failed load is remembered as well, so a missing image is not
// requested again until the content generation changes, which empties the cache.
const std::shared_ptr<Texture>& Enemy::mark_tex(Mark mark) {
    static constexpr std::array<std::string_view, static_cast<size_t>(Mark::Count)> NAMES = {
        "status_regen",   "status_burn",    "status_slow", "status_curse",
        "fx_boss_enrage", "fx_boss_shield", "fx_boss_veil"};
    const uint64_t generation = Files::content_generation();
    if (generation != _marks_generation) {
        _marks = {};
        _marks_known = {};
        _marks_generation = generation;
    }
    const size_t i = static_cast<size_t>(mark);
    if (!_marks_known[i]) {
        _marks[i] = pm_tex(NAMES[i]);
        _marks_known[i] = true;
    }
    return _marks[i];
}

const EnemyParts& Enemy::parts() {
    if (!_parts) {
        _parts = EnemyParts::load(kind_id());
    }
    return *_parts;
}

void Enemy::on_enter() {
    Visual::on_enter();
    // Previews and headless runs are not attached to Sprites.
    if (_preview || headless) {
        return;
    }
    if (Sprites* sprites = Sprites::get()) {
        sprites->attach(*this);
    }
}
