#include "towers/tower.h"

#include <algorithm>
#include <cmath>

#include <bit>

#include "art/painted_art.h"
#include "art/skin_fx.h"
#include "art/sprites.h"
#include "data/enemy_data.h"
#include "data/tower_data.h"
#include "enemies/enemy.h"
#include "engine/core/rng.h"
#include "engine/core/tween.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "services/game_state.h"
#include "services/profile.h"
#include "towers/tower_host.h"

namespace {

constexpr Color STUN_TINT{0.55, 0.6, 0.75, 1.0};
constexpr Color HACK_TINT{1.0, 0.75, 1.0, 1.0};
constexpr Color WHITE{1.0, 1.0, 1.0, 1.0};
// Share of the way toward each active debuff's colour.
constexpr double DEBUFF_TINT = 0.35;
constexpr double SHOT_SPIN = 1.2;
constexpr double BUILD_OVERSHOOT = 1.70158;

bool same_bits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

bool same_bits(Vec2 a, Vec2 b) {
    return same_bits(a.x, b.x) && same_bits(a.y, b.y);
}

} // namespace

const std::vector<TurretRow> Tower::TURRETS = {
    {"tower_archer", 11.0, {0.0, -14.0}, 30.0},  {"tower_cannon", 6.5, {0.0, -12.0}, 33.0},
    {"tower_gatling", 14.0, {0.0, -14.0}, 34.0}, {"tower_sniper", 5.0, {0.0, -16.0}, 44.0},
    {"tower_flame", 9.0, {0.0, -14.0}, 30.0},
};

const std::vector<EvolveRow> Tower::EVOLVE = {
    {"tower_archer", "Nỏ Liên Hoàn", "+45% tốc độ bắn", 0.45},
    {"tower_gatling", "Súng Máy Bão Thép", "+40% tốc độ bắn, +10% sát thương", 0.4, 0.1},
    {"tower_cannon", "Pháo Hồn Vương", "+25% sát thương, vùng nổ +40%", 0.0, 0.25, 0.4},
    {"tower_mortar", "Cối Động Đất", "+25% sát thương, vùng nổ +40%", 0.0, 0.25, 0.4},
    {"tower_sniper", "Súng Tỉa Diệt Hồn", "+60% sát thương, +10% tầm bắn", 0.0, 0.6, 0.0, 0.1},
    {"tower_flame", "Lò Hoả Ngục", "+20% sát thương, thiêu đốt +60%", 0.0, 0.2, 0.0, 0.0, 0.6},
    {"tower_frost", "Tháp Băng Vĩnh Cửu", "+20% tầm, làm chậm thêm 10%", 0.0, 0.0, 0.0, 0.2, 0.0, 0.1},
    {"tower_lightning", "Tháp Lôi Thần", "+15% sát thương, nảy thêm 2 quái", 0.0, 0.15, 0.0, 0.0, 0.0, 0.0, 2},
    {"tower_curse", "Tháp Đại Nguyền", "Hào quang +15%, vùng +15%", 0.0, 0.0, 0.0, 0.15, 0.0, 0.0, 0, 0.15},
};

const std::vector<DebuffRow> Tower::DEBUFFS = {
    {"chain", 1.0, 0.5, 1.0, false, false, {0.75, 0.8, 0.9, 1.0}, "Xiềng Xích"},
    {"corrode", 0.7, 1.0, 1.0, false, false, {0.55, 0.85, 0.25, 1.0}, "Ăn Mòn"},
    {"slime", 1.0, 0.6, 1.0, false, false, {0.4, 0.95, 0.5, 1.0}, "Dính Nhầy"},
    {"dazzle", 1.0, 1.0, 0.65, false, false, {1.0, 0.95, 0.7, 1.0}, "Chói Mắt"},
    {"grab", 1.0, 1.0, 1.0, true, false, {0.35, 0.75, 0.85, 1.0}, "Bị Quấn"},
    {"heat", 1.0, 0.7, 1.0, false, false, {1.0, 0.45, 0.15, 1.0}, "Quá Nhiệt"},
    {"swarm", 1.0, 1.0, 0.6, false, false, {1.0, 0.8, 0.2, 1.0}, "Bầy Ong"},
    {"nano", 1.0, 1.0, 1.0, false, false, {0.35, 1.0, 0.9, 1.0}, "Nhiễm Nano"},
    {"lock", 1.0, 1.0, 1.0, true, false, {1.0, 0.25, 0.25, 1.0}, "Bị Khoá"},
    {"vines", 1.0, 0.5, 1.0, false, true, {0.45, 0.75, 0.2, 1.0}, "Trói Rễ"},
    {"fear", 1.0, 1.0, 1.0, true, false, {0.7, 0.35, 0.9, 1.0}, "Hoảng Sợ"},
    {"frog", 1.0, 1.0, 1.0, true, false, {0.45, 0.9, 0.35, 1.0}, "Hoá Ếch"},
};

const std::vector<ShotFxRow> Tower::SHOT_FX = {
    {.kind = "tower_archer", .muzzle_art = "fx_gatling_hit", .muzzle_size = 20.0},
    {.kind = "tower_gatling", .muzzle_art = "fx_gatling_hit", .muzzle_size = 22.0, .shoot_sound = "shoot_gatling"},
    {.kind = "tower_cannon",
     .muzzle_art = "fx_cannon_hit",
     .muzzle_size = 30.0,
     .shoot_sound = "shoot_cannon",
     .hit_sound = "explode",
     .blast = true},
    {.kind = "tower_mortar",
     .muzzle_art = "fx_mortar_hit",
     .muzzle_size = 34.0,
     .shoot_sound = "shoot_mortar",
     .hit_sound = "explode",
     .blast = true,
     .blast_shake = 3.0},
    {.kind = "tower_frost",
     .muzzle_art = "fx_frost_hit",
     .muzzle_size = 26.0,
     .shoot_sound = "shoot_frost",
     .hit_sound = "hit_frost"},
    {.kind = "tower_flame", .muzzle_art = "fx_flame_hit", .muzzle_size = 22.0, .jet = true, .hit_sound = ""},
    {.kind = "tower_sniper", .muzzle_art = "fx_sniper_hit", .muzzle_size = 30.0, .hit_sound = ""},
};

Tower::Tower() : Visual("Tower") {}

void Tower::setup(const TowerData* tower_data, int tower_slot, int tower_level, std::string_view mode) {
    data = tower_data;
    slot = tower_slot;
    level = tower_level;
    target_mode = std::find(TARGET_MODES.begin(), TARGET_MODES.end(), mode) != TARGET_MODES.end()
                      ? std::string(mode)
                      : std::string("first");
    _turret = data ? turret_row(data->id) : nullptr;
    _evolve = data ? evolve_row(data->id) : nullptr;
    _goal = AimGoal::None;
    _goal_fresh = false;
    z_index = TOWER_Z;
    // The rules' process-wide stream, never the battle's seeded one: besides the look, the phase sets where an idle
    // turret points when a target comes, and so when it first fires.
    _anim = Rng::global().randf_range(0.0, TAU);
    // The drawing's sparks follow from that phase, so drawing takes nothing more from any shared generator.
    _sparks.seed(std::bit_cast<uint64_t>(_anim));
    filter = TextureFilter::LinearMipmap;
    _keys.level = 0;
    _parts_ready = false;
    if (Sprites* sprites = Sprites::get()) {
        sprites->attach(*this);
    }
}

// ---- stats ---------------------------------------------------------------------------------------------------

RunModifiers Tower::live_modifiers() const {
    RunModifiers m;
    GameState* gs = GameState::get();
    if (gs && data) {
        m.damage = gs->tower_damage_mult(data->id);
        m.rate = gs->tower_rate_mult(data->id);
        m.range = gs->tower_range_mult();
        m.splash = gs->tower_splash_mult(data->id);
    }
    return m;
}

void Tower::set_run_modifiers(const RunModifiers& mods) {
    _run = mods;
    _has_run = true;
}

const EvolveRow* Tower::evolve_row(std::string_view kind) {
    for (const EvolveRow& row : EVOLVE) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

const TurretRow* Tower::turret_row(std::string_view kind) {
    for (const TurretRow& row : TURRETS) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

const ShotFxRow& Tower::shot_fx(std::string_view kind) {
    static const ShotFxRow PLAIN{};
    for (const ShotFxRow& row : SHOT_FX) {
        if (row.kind == kind) {
            return row;
        }
    }
    return PLAIN;
}

const DebuffRow* Tower::debuff_row(std::string_view kind) {
    for (const DebuffRow& row : DEBUFFS) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

double Tower::_ev(double EvolveRow::*field) const {
    if (!evolved || !data) {
        return 0.0;
    }
    return _evolve ? _evolve->*field : 0.0;
}

double Tower::damage() const {
    if (!data) {
        return 0.0;
    }
    double mult = _mods().damage;
    double base = data->damage * (1.0 + 0.5 * (level - 1)) * mult * (1.0 + _ev(&EvolveRow::dmg) + synergy.dmg);
    // Without debuffs their product is 1, and a product by 1 is the number itself.
    return debuffs.empty() ? base : base * _debuff_mult("dmg");
}

double Tower::attack_rate() const {
    if (!data) {
        return 0.0;
    }
    double mult = _mods().rate;
    double base = data->attack_rate * mult * (1.0 + _ev(&EvolveRow::rate) + synergy.rate) * (1.0 - 0.1 * chain_stacks);
    return debuffs.empty() ? base : base * _debuff_mult("rate");
}

double Tower::attack_range() const {
    if (!data) {
        return 0.0;
    }
    double mult = _mods().range;
    double base =
        data->attack_range * (1.0 + 0.08 * (level - 1)) * mult * (1.0 + _ev(&EvolveRow::range)) * range_debuff;
    return debuffs.empty() ? base : base * _debuff_mult("range");
}

double Tower::splash_radius() const {
    if (!data) {
        return 0.0;
    }
    double mult = _mods().splash;
    return data->splash_radius * mult * (1.0 + _ev(&EvolveRow::splash));
}

double Tower::aura_bonus() const {
    if (!data) {
        return 0.0;
    }
    return data->aura_damage_bonus + 0.1 * (level - 1) + _ev(&EvolveRow::aura);
}

int Tower::chain_count() const {
    if (!data || data->chain_count == 0) {
        return 0;
    }
    int ev = 0;
    if (evolved) {
        ev = _evolve ? _evolve->chain : 0;
    }
    return data->chain_count + ev + synergy.chain;
}

double Tower::burn_dps() const {
    if (!data) {
        return 0.0;
    }
    return data->burn_dps * (1.0 + _ev(&EvolveRow::burn));
}

double Tower::slow_percent() const {
    if (!data || data->slow_percent == 0.0) {
        return 0.0;
    }
    return std::min(0.9, data->slow_percent + _ev(&EvolveRow::slow));
}

Json Tower::stats_at(int at_level, bool at_evolved) {
    int keep_level = level;
    bool keep_evolved = evolved;
    level = at_level;
    evolved = at_evolved;
    Json out = {{"damage", damage()},        {"rate", attack_rate()}, {"range", attack_range()},
                {"splash", splash_radius()}, {"aura", aura_bonus()},  {"chain", chain_count()},
                {"burn", burn_dps()},        {"slow", slow_percent()}};
    level = keep_level;
    evolved = keep_evolved;
    return out;
}

// ---- debuffs -------------------------------------------------------------------------------------------------

void Tower::add_debuff(std::string_view kind, double seconds) {
    if (preview || !debuff_row(kind)) {
        return;
    }
    for (auto& [k, left] : debuffs) {
        if (k == kind) {
            left = std::max(left, seconds);
            return;
        }
    }
    debuffs.emplace_back(std::string(kind), seconds);
}

bool Tower::has_debuff(std::string_view kind) const {
    for (const auto& [k, left] : debuffs) {
        if (k == kind && left > 0.0) {
            return true;
        }
    }
    return false;
}

double Tower::_debuff_mult(std::string_view key) const {
    double m = 1.0;
    for (const auto& [k, left] : debuffs) {
        if (left <= 0.0) {
            continue;
        }
        const DebuffRow* row = debuff_row(k);
        if (!row) {
            continue;
        }
        if (key == "dmg") {
            m *= row->dmg;
        } else if (key == "rate") {
            m *= row->rate;
        } else if (key == "range") {
            m *= row->range;
        }
    }
    return m;
}

bool Tower::debuff_off() const {
    for (const auto& [k, left] : debuffs) {
        const DebuffRow* row = debuff_row(k);
        if (left > 0.0 && row && row->off) {
            return true;
        }
    }
    return false;
}

Color Tower::status_tint() const {
    if (stun_t > 0.0) {
        return STUN_TINT;
    }
    if (!debuffs.empty()) {
        Color c = WHITE;
        for (const auto& [k, left] : debuffs) {
            if (const DebuffRow* row = debuff_row(k)) {
                c = c.lerp(row->color, DEBUFF_TINT);
            }
        }
        return c;
    }
    return hack_t > 0.0 ? HACK_TINT : WHITE;
}

// ---- geometry ------------------------------------------------------------------------------------------------

bool Tower::can_hit(const Enemy& enemy) const {
    return can_hit_flying(enemy.is_flying());
}

bool Tower::has_turret() const {
    return _turret != nullptr;
}

double Tower::_turn_speed() const {
    return _turret ? _turret->turn_speed : 0.0;
}

bool Tower::_sweep_holds(double dt) const {
    // A step that stands still leaves the sweep where it was.
    if (dt == 0.0) {
        return true;
    }
    // The sweep turns at most 0.49 rad/s, far under any turret's turn: a turret on it reaches the next point in the
    // step, and since two points of a step lie within a factor of 2 of each other (all within 0.7 of straight up),
    // their difference and the turn by it are exact, so it lands exactly on the sweep again. A step so short that
    // rounding of the clock could outweigh it, or a clock run so far, is taken the long way.
    return dt >= 1e-6 && dt <= 0.25 && _anim < 1e6 && _turn_speed() >= 1.0;
}

bool Tower::_track_holds(Vec2 from, Vec2 at, double dt) const {
    // Only from the very point it aimed from.
    if (!same_bits(from, _track_from)) {
        return false;
    }
    // The same point: the same angle.
    if (same_bits(at, _track_at)) {
        return true;
    }
    // The target moved by m, seen from the turret at u. The angle it turns through is at most π/2 · |m| / |u|
    // (taken as 1.6, with room for the rounding of the angles): the turret must turn that far within the step,
    // and the two angles must be close enough to each other, and far enough from the turn's seam, that their
    // difference is exact. The sine of the angle, |u.y| / |u|, is a lower bound of its distance from both 0 and
    // ±π, so an angle change under a third of it keeps the pair within a factor of 2 and on one side of the seam.
    // Points far off the stage, and moves too small for the margins, are taken the long way.
    Vec2 u = _track_at - from;
    Vec2 m = at - _track_at;
    double u2 = u.length_squared();
    double m2 = m.length_squared();
    if (!(dt > 0.0) || !(u2 >= 1.0 && u2 <= 1e8) || std::fabs(from.x) > 1e4 || std::fabs(from.y) > 1e4 ||
        !(m2 >= 1e-16 * u2)) {
        return false;
    }
    double turn = 0.99 * _turn_speed() * dt - 1e-9;
    return turn > 0.0 && 11.0 * m2 <= u.y * u.y && 2.56 * m2 <= turn * turn * u2;
}

double Tower::aim() const {
    switch (_goal) {
    case AimGoal::Sweep:
        return sweep_angle(_sweep_anim);
    case AimGoal::Track:
        return _track_from.angle_to_point(_track_at);
    case AimGoal::None:
        break;
    }
    return _aim;
}

void Tower::_settle_aim() {
    if (_goal != AimGoal::None) {
        _aim = aim();
        _goal = AimGoal::None;
    }
}

Vec2 Tower::turret_pivot() const {
    if (art_parts().has_turret()) {
        return _art_layout().base_top;
    }
    return _turret ? _turret->pivot : DEFAULT_PIVOT;
}

Vec2 Tower::muzzle_local() const {
    if (!data) {
        return DEFAULT_PIVOT;
    }
    const std::string& id = data->id;
    if (art_parts().art_mode()) {
        return TowerLook::muzzle(_parts, _art_layout(), id, aim(), TowerLook::level_scale(level, evolved));
    }
    if (id == "tower_frost") {
        // The bobbing crystal.
        return {0.0, -22.0 + 3.0 * std::sin(2.0 * _anim)};
    }
    if (id == "tower_lightning") {
        return {0.0, -46.0};
    }
    if (id == "tower_mortar") {
        return {0.0, -40.0};
    }
    if (_turret) {
        return _turret->pivot + Vec2::from_angle(aim()) * _turret->barrel;
    }
    return DEFAULT_PIVOT;
}

Color Tower::fx_color() const {
    if (!data) {
        return WHITE;
    }
    if (art_parts().skinned) {
        return SkinFx::color(_parts_look);
    }
    Color classic;
    if (_parts.art_mode() && TowerLook::classic_fx_color(data->id, classic)) {
        return classic;
    }
    return data->placeholder_color;
}

Enemy* Tower::held_target() const {
    return _target.get();
}

// ---- looks ---------------------------------------------------------------------------------------------------

std::string Tower::skin_for(std::string_view kind, std::string_view art_skin) {
    if (Profile* p = Profile::get()) {
        std::string own = p->tower_skin_of(kind);
        if (!own.empty()) {
            return own;
        }
    }
    return std::string(art_skin);
}

std::shared_ptr<Texture> Tower::skin_tex(std::string_view look, std::string_view kind, std::string_view part) {
    return TowerLook::skin_tex(look, kind, part);
}

std::string Tower::look() const {
    if (!skin_override.empty()) {
        return skin_override;
    }
    return data ? skin_for(data->id, art_skin) : art_skin;
}

std::shared_ptr<Texture> Tower::fx_tex(std::string_view kind, std::string_view effect, std::string_view art_skin) {
    if (auto own = skin_tex(skin_for(kind, art_skin), kind, effect)) {
        return own;
    }
    std::string_view bare = kind;
    if (bare.substr(0, 6) == "tower_") {
        bare.remove_prefix(6);
    }
    return PaintedArt::find("fx_" + std::string(bare) + "_" + std::string(effect));
}

// ---- the step ------------------------------------------------------------------------------------------------

void Tower::_advance_body(double dt) {
    if (_build_t < 1.0) {
        _build_t = std::min(1.0, _build_t + dt / BUILD_TIME);
        double t = _build_t;
        double c = BUILD_OVERSHOOT;
        double u = t - 1.0;
        // An ease-out with overshoot: the tower springs up past full height and settles.
        scale = Vec2(1.0 + 0.15 * (1.0 - t) * std::sin(t * PI), 1.0 + (c + 1.0) * u * u * u + c * u * u);
    } else if (_upgrade_t > 0.0) {
        _upgrade_t = std::max(0.0, _upgrade_t - 2.5 * dt);
        double p = 0.18 * std::sin(_upgrade_t * PI);
        scale = Vec2(1.0 + p, 1.0 + p);
    } else if (scale != Vec2(1.0, 1.0)) {
        scale = Vec2(1.0, 1.0);
    }
}

Enemy* Tower::_acquire_target(double dt, TowerHost& battle) {
    _scan_t += dt;
    Enemy* held = _target.get();
    bool lost = false;
    if (held) {
        double d2 = held->position.distance_squared_to(position);
        double range = attack_range();
        double min_range = data ? data->min_range : 0.0;
        if (!held->alive || d2 > range * range || d2 < min_range * min_range) {
            held = nullptr;
            lost = true;
        }
    } else if (_target.id() != 0) {
        // The held enemy was freed.
        lost = true;
    }
    if (lost) {
        _target.reset();
    }
    if (lost || _scan_t >= TARGET_SCAN) {
        held = battle.find_target(*this);
        _target = held;
        _scan_t = 0.0;
    }
    return held;
}

void Tower::tick(double dt, TowerHost& battle) {
    // Only a step that follows one which ended on the turret's goal may take it for granted.
    bool fresh = _goal_fresh;
    _goal_fresh = false;
    _anim += dt;
    _recoil = std::max(0.0, _recoil - 4.0 * dt);
    if (!headless) {
        _glow_alpha = 0.35 + 0.12 * std::sin(2.0 * _anim) + 0.4 * _recoil + 0.6 * _upgrade_t;
    }
    if (!_dying && (_build_t < 1.0 || _upgrade_t > 0.0 || scale != Vec2(1.0, 1.0))) {
        _advance_body(dt);
    }
    redraw();

    hack_t = std::max(0.0, hack_t - dt);
    for (auto& d : debuffs) {
        d.second -= dt;
    }
    debuffs.erase(std::remove_if(debuffs.begin(), debuffs.end(), [](const auto& d) { return d.second <= 0.0; }),
                  debuffs.end());
    if (chain_decay > 0.0) {
        chain_decay -= dt;
        if (chain_decay <= 0.0) {
            chain_stacks = 0;
        }
    }

    // A stun stops aiming and firing, and the cooldown waits, also in the step in which it runs out.
    if (stun_t > 0.0) {
        stun_t -= dt;
        own_tint = stun_t > 0.0 ? STUN_TINT : WHITE;
        return;
    }

    // Not stunned here: with no debuff and no hack the tint is plain.
    own_tint = debuffs.empty() && hack_t <= 0.0 ? WHITE : status_tint();
    if (!debuffs.empty() && debuff_off()) {
        return;
    }

    if (!data || data->is_aura() || _dying) {
        return;
    }

    cooldown -= dt;
    Enemy* target = _acquire_target(dt, battle);

    if (has_turret()) {
        bool rooted = !debuffs.empty() && has_debuff("vines");
        bool may_hold = fresh && !rooted;
        if (!target && may_hold && _goal == AimGoal::Sweep && _sweep_holds(dt)) {
            // Still on the sweep: its angle at this clock is the aim, worked out when someone reads it.
            _sweep_anim = _anim;
            _goal_fresh = true;
            cooldown = std::max(cooldown, 0.0);
            return;
        }
        Vec2 from = target ? position + turret_pivot() : Vec2();
        if (target && may_hold && _goal == AimGoal::Track && _track_holds(from, target->position, dt)) {
            // Still exactly on its target, and so well within the tolerance.
            _track_at = target->position;
            _goal_fresh = true;
        } else {
            _settle_aim();
            double wanted = target ? from.angle_to_point(target->position) : sweep_angle(_anim);
            if (!rooted) {
                _aim = rotate_toward(_aim, wanted, _turn_speed() * dt);
            }
            bool on_goal = !rooted && same_bits(_aim, wanted);
            if (!target) {
                if (on_goal) {
                    _goal = AimGoal::Sweep;
                    _goal_fresh = true;
                    _sweep_anim = _anim;
                }
                cooldown = std::max(cooldown, 0.0);
                return;
            }
            if (on_goal) {
                _goal = AimGoal::Track;
                _goal_fresh = true;
                _track_from = from;
                _track_at = target->position;
            }
            if (std::fabs(angle_difference(_aim, wanted)) > AIM_TOLERANCE) {
                cooldown = std::max(cooldown, 0.0);
                return;
            }
        }
    }

    if (cooldown > 0.0 || !target) {
        cooldown = std::max(cooldown, 0.0);
        return;
    }

    _recoil = 1.0;
    _spin += SHOT_SPIN;
    cooldown = 1.0 / std::max(0.01, attack_rate());
    battle.tower_fire(*this, *target);
}

// ---- animations ----------------------------------------------------------------------------------------------

void Tower::play_build() {
    _build_t = 0.0;
    scale = Vec2(1.0, 0.0);
}

void Tower::play_upgrade() {
    _upgrade_t = 1.0;
}

void Tower::play_remove() {
    if (_dying) {
        return;
    }
    _dying = true;
    auto tw = Tween::create(this);
    tw->set_parallel(true);
    tw->tween_property([this] { return scale; }, [this](Vec2 s) { scale = s; }, Vec2(1.25, 0.0), 0.3)
        .with_trans(Trans::Back)
        .with_ease(Ease::In);
    tw->tween_property([this] { return tint.a; }, [this](double a) { tint.a = a; }, 0.0, 0.3);
    tw->set_parallel(false);
    tw->tween_callback([this] { free_later(); });
}
