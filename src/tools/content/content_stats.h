#pragma once
// What the content root holds, counted per kind, for korvelin-content stats.

#include "engine/core/json.h"

class ContentStats {
public:
    // One object of counts: records of each list that load, bosses, maps and campaigns present, their nights,
    // waves and spawn groups, and the entries of the English table.
    static Json collect();
};
