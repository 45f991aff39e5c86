#include "enemies/enemy.h"

#include <algorithm>
#include <cmath>

#include "data/enemy_data.h"
#include "data/item_db.h"
#include "data/tiers.h"
#include "enemies/enemy_host.h"
#include "engine/core/easing.h"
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

} // namespace

Enemy::Enemy() : Visual("Enemy") {}

const std::string& Enemy::kind_id() const {
    static const std::string none;
    return data ? data->id : none;
}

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
        _speed_mult = ItemDB::mod("mod_speed", 1.0) * Tiers::speed_mult(ItemDB::current_tier());
        _armor_bonus = ItemDB::mod("mod_armor", 0.0);
    }
    _base_speed = (data ? data->move_speed : 0.0) * _speed_mult;
    _regen = data ? data->regen_per_sec : 0.0;
    _healer = data && data->heal_per_sec > 0.0;
    max_hp = (data ? data->max_hp : 1.0) * hp_scale;
    hp = max_hp;
    // Cosmetic phase: the process-wide generator, never the battle's seeded one.
    _anim = Rng::global().randf_range(0.0, TAU);
    z_index = is_flying() ? FLYING_Z : GROUND_Z;
    if (!preview) {
        filter = TextureFilter::LinearMipmap;
    }
}

double Enemy::take_damage(double amount, bool ignore_armor, bool flash) {
    if (!alive || amount <= 0.0) {
        return 0.0;
    }
    double dealt = amount;
    if (!ignore_armor) {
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

void Enemy::apply_burn(double dps, double duration) {
    if (dps <= 0.0 || immune_burn) {
        return;
    }
    double current = burn_time > 0.0 ? burn_dps : 0.0;
    burn_dps = std::max(current, dps);
    burn_time = std::max(burn_time, duration);
}

void Enemy::apply_slow(double percent, double duration) {
    if (percent <= 0.0 || immune_slow) {
        return;
    }
    double current = _slow_time > 0.0 ? _slow_factor : 1.0;
    _slow_factor = std::min(current, 1.0 - percent);
    _slow_time = std::max(_slow_time, duration);
}

Enemy::StepTimes Enemy::step_times(double dt) {
    return {dt, dt / SPAWN_GROW_TIME, 7.0 * dt, 4.0 * dt};
}

void Enemy::_tick_look(const StepTimes& step) {
    const double dt = step.dt;
    _anim += dt;
    _squash = std::max(0.0, _squash - step.squash);
    _lunge = std::max(0.0, _lunge - step.lunge);
    _flash = std::max(0.0, _flash - dt);
    // The enemy moves after this tick, so the facing follows the previous step's move.
    if (_has_last_pos) {
        double dx = position.x - _last_pos.x;
        if (std::fabs(dx) > FACING_MIN_MOVE) {
            _facing = dx > 0.0 ? 1.0 : -1.0;
        }
    }
    _last_pos = position;
    _has_last_pos = true;

    // Body scale: a cubic grow-in, the hit squash and a small idle motion by kind.
    double g = 1.0 - _spawn_t;
    double grow = 1.0 - g * g * g;
    double sq = _squash > 0.0 ? std::sin(_squash * PI) * 0.18 : 0.0;
    double idle;
    if (is_boss()) {
        idle = std::sin(_anim * 1.6) * 0.035;
    } else if (is_flying()) {
        idle = std::sin(_anim * 5.0) * 0.03;
    } else {
        idle = std::fabs(std::sin(_anim * 7.0)) * 0.07 - 0.035;
    }
    double k = is_boss() && !_preview ? BOSS_SCALE : 1.0;
    scale = Vec2(grow * (1.0 + sq - 0.6 * idle) * k, grow * (1.0 - sq + idle) * k);
    tint.a = untargetable ? _spawn_t * 0.25 : _spawn_t;

    if (_trail.empty() || _trail.front().distance_squared_to(position) > TRAIL_STEP * TRAIL_STEP) {
        _trail.insert(_trail.begin(), position);
        if (_trail.size() > TRAIL_POINTS) {
            _trail.resize(TRAIL_POINTS);
        }
    }
    redraw();
}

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

bool Enemy::shatter(FxLayer& fx) {
    (void)fx;
    // Only enemies drawn from cut-out part images break apart, and no kind has those part images yet; bosses and
    // previews never do.
    return false;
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
        _to_pos = position + Vec2(Rng::global().randf_range(-30.0, 30.0), 40.0);
    } else if (id == "enemy_ghoul") {
        _form = DeathForm::Ghoul;
    } else if (id == "enemy_boss") {
        _form = DeathForm::Boss;
        // Six jolts one after another; the sixth starts the growth and the fade.
        _jolts.clear();
        for (int i = 0; i < 6; ++i) {
            double x = Rng::global().randf_range(-8.0, 8.0);
            double y = Rng::global().randf_range(-6.0, 6.0);
            _jolts.push_back(position + Vec2(x, y));
        }
    } else {
        _form = DeathForm::Pop;
        _to_pos = position + Vec2(0.0, -18.0);
    }
    _start_last(Last::Death, death_duration());
}

void Enemy::play_boss_death(double duration) {
    if (_dying) {
        return;
    }
    _glow_alpha = 0.5;
    _fall_dur = std::max(duration, 0.8);
    // The pose of each fall style belongs to the drawing; here the fall takes its time and then ends the boss.
    _start_last(Last::BossFall, _fall_dur);
}

void Enemy::play_absorb(Vec2 target) {
    if (_dying) {
        return;
    }
    _to_pos = target + Vec2(0.0, -36.0);
    _start_last(Last::Absorb, 0.25);
}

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
    _last = Last::None;
    free_later();
}

void Enemy::_pose_last(double t) {
    auto part = [t](double from, double length) { return std::clamp((t - from) / length, 0.0, 1.0); };
    if (_last == Last::Absorb) {
        double k = part(0.0, 0.25);
        position = _from_pos.lerp(_to_pos, k);
        scale = _from_scale.lerp(Vec2(0.2, 0.2), k);
        tint.a = lerpd(_from_alpha, 0.0, k);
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

std::shared_ptr<Texture> Enemy::pm_tex(const std::string& name) {
    return TextureCache::load_content("assets/battle/" + name + ".png");
}
