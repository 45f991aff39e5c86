/*
 * Builds a TowerData from one JSON record, starting from the struct's defaults and overwriting
 * field by field. Gold price, damage, reach and fire rate are read with an allowed range; the
 * other numbers pass none. Fire rate comes last because its range depends on another field.
 */
#include "data/tower_data.h"

#include "data/record_reader.h"

namespace {

// Values the game can play with; anything outside is a slip of the keyboard, and the field keeps its default.
constexpr RecordReader::Range COST_GOLD{0, 100000};
constexpr RecordReader::Range DAMAGE{0, 1e6};
// A tower that fires needs a rate above 0; an aura tower never fires, so 0 is fine there.
constexpr RecordReader::Range FIRE_RATE{0, 100, true};
constexpr RecordReader::Range AURA_RATE{0, 100};
constexpr RecordReader::Range RANGE{0, 10000};

} // namespace

TowerData TowerData::from_json(const Json& record, const std::string& where) {
    RecordReader r(record, where);
    TowerData d;
    d.read_common(r);
    d.cost_gold = r.integer("cost_gold", d.cost_gold, COST_GOLD);
    d.required_tech = r.text("required_tech");
    d.damage = r.number("damage", d.damage, DAMAGE);
    d.attack_range = r.number("attack_range", d.attack_range, RANGE);
    d.projectile_speed = r.number("projectile_speed", d.projectile_speed);
    d.hits_ground = r.flag("hits_ground", d.hits_ground);
    d.hits_air = r.flag("hits_air", d.hits_air);
    d.ignores_armor = r.flag("ignores_armor", d.ignores_armor);
    d.splash_radius = r.number("splash_radius", d.splash_radius);
    d.slow_percent = r.number("slow_percent", d.slow_percent);
    d.slow_duration = r.number("slow_duration", d.slow_duration);
    d.chain_count = r.integer("chain_count", d.chain_count);
    d.chain_range = r.number("chain_range", d.chain_range);
    d.chain_falloff = r.number("chain_falloff", d.chain_falloff);
    d.min_range = r.number("min_range", d.min_range);
    d.burn_dps = r.number("burn_dps", d.burn_dps);
    d.burn_duration = r.number("burn_duration", d.burn_duration);
    d.projectile_style = r.choice(
        "projectile_style", {"bolt", "orb", "shard", "bullet", "shell", "beam", "flame", "none"}, d.projectile_style);
    d.default_target = r.choice("default_target", {"first", "strong"}, d.default_target);
    d.aura_radius = r.number("aura_radius", d.aura_radius);
    d.aura_damage_bonus = r.number("aura_damage_bonus", d.aura_damage_bonus);
    // Must follow the aura_radius read, which is_aura() looks at; earlier, the default 0.0 would
    // make an aura tower pass for a firing one. A rate of 0 fits AURA_RATE, but without an aura it
    // falls outside FIRE_RATE and the default 1.0 stays.
    d.attack_rate = r.number("attack_rate", d.attack_rate, d.is_aura() ? AURA_RATE : FIRE_RATE);
    return d;
}
