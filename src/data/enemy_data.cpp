#include "data/enemy_data.h"

#include "data/record_reader.h"

EnemyData EnemyData::from_json(const Json& record, const std::string& where) {
    RecordReader r(record, where);
    EnemyData d;
    d.read_common(r);
    d.max_hp = r.number("max_hp", d.max_hp);
    d.move_speed = r.number("move_speed", d.move_speed);
    d.armor = r.number("armor", d.armor);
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
