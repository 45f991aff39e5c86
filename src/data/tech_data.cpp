/*
 * Builds a TechData from one JSON record: the reader takes the shared fields first, then each
 * remaining field, with the struct's own default handed in as the fallback where there is one.
 */
#include "data/tech_data.h"

#include "data/record_reader.h"

TechData TechData::from_json(const Json& record, const std::string& where) {
    RecordReader r(record, where);
    TechData d;
    d.read_common(r);
    d.branch = r.choice("branch", {"magic", "mech", "hybrid"}, d.branch);
    d.cost = r.resources("cost", d.cost);
    d.requires_ = r.texts("requires");
    d.effect_key = r.choice(
        "effect_key",
        {"unlock_tower", "unlock_walls", "damage", "attack_rate", "splash", "core_hp", "wall_hp", "gold_bonus"},
        d.effect_key);
    d.effect_target = r.text("effect_target");
    d.effect_value = r.number("effect_value", d.effect_value);
    return d;
}
