#include "data/enemy_data.h"

#include "data/record_reader.h"

namespace {

// Values the game can play with; anything outside is a slip of the keyboard, and the field keeps its default. An
// enemy of no hit points or no speed would die at its spawn or never reach the core.
constexpr RecordReader::Range MAX_HP{0, 1e9, true};
constexpr RecordReader::Range MOVE_SPEED{0, 10000, true};
constexpr RecordReader::Range ARMOR{0, 1e6};

} // namespace

EnemyData EnemyData::from_json(const Json& record, const std::string& where) {
    RecordReader r(record, where);
    EnemyData d;
    d.read_common(r);
    d.max_hp = r.number("max_hp", d.max_hp, MAX_HP);
    d.move_speed = r.number("move_speed", d.move_speed, MOVE_SPEED);
    d.armor = r.number("armor", d.armor, ARMOR);
    d.flying = r.flag("flying", d.flying);
    d.leak_damage = r.integer("leak_damage", d.leak_damage);
    d.reward = r.resources("reward", d.reward);
    d.attack_damage = r.number("attack_damage", d.attack_damage);
    d.attack_interval = r.number("attack_interval", d.attack_interval);
    d.heal_per_sec = r.number("heal_per_sec", d.heal_per_sec);
    d.heal_radius = r.number("heal_radius", d.heal_radius);
    d.is_boss = r.flag("is_boss", d.is_boss);
    d.regen_per_sec = r.number("regen_per_sec", d.regen_per_sec);
    d.split_into = r.text("split_into");
    d.split_count = r.integer("split_count", d.split_count);
    d.death_sound = r.text("death_sound");
    d.body_radius = r.number("body_radius", d.body_radius);
    return d;
}
