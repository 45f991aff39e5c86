/*
 * Reads a building record field by field, passing the member defaults of BuildingData as
 * fallbacks.
 */
#include "data/building_data.h"

#include "data/record_reader.h"

BuildingData BuildingData::from_json(const Json& record, const std::string& where) {
    RecordReader r(record, where);
    BuildingData d;
    // Sets only name, description and colour; the id is still empty when the result is returned.
    d.read_common(r);
    d.cost = r.resources("cost", d.cost);
    d.max_level = r.integer("max_level", d.max_level);
    d.income_per_level = r.resources("income_per_level", d.income_per_level);
    d.tower_damage_bonus_per_level = r.number("tower_damage_bonus_per_level", d.tower_damage_bonus_per_level);
    d.loss_protection_per_level = r.number("loss_protection_per_level", d.loss_protection_per_level);
    d.core_hp_per_level = r.integer("core_hp_per_level", d.core_hp_per_level);
    return d;
}
