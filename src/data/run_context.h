#pragma once
// What the catalogue's questions about "the current run" are answered from. The run state implements it and
// registers itself with ItemDB::set_run for as long as it lives; without one the catalogue answers for the first
// campaign at tier 0 and night 1, with no weekend rule.

#include <string_view>

struct DailyMod;

class RunContext {
public:
    // The campaign or mode id that an empty id means.
    virtual std::string_view run_campaign() const = 0;
    // The difficulty tier 0..3.
    virtual int run_tier() const = 0;
    // The night being fought (the weekly tower's per-floor modifier follows it).
    virtual int run_night() const = 0;
    // The weekend event's campaign modifier while it applies to battles, or null.
    virtual const DailyMod* run_weekend_mod() const = 0;

protected:
    ~RunContext() = default;
};
