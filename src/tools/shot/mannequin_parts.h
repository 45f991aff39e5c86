#pragma once
// Stand-in part images for korvelin-shot: plain outlined shapes in a kind's colour (a rounded torso, capsule limbs,
// blade wings, a dome bell, ...), one for every part a kind's figure lists, so that the cut-out figures, their
// joints and their motion can be looked at before any painted part images exist.

#include <memory>
#include <string_view>

#include "engine/core/color.h"

class EnemyParts;

class MannequinParts {
public:
    // The parts a kind's figure uses (its hand-tuned, articulated or generic figure); none for a kind without one.
    static std::shared_ptr<EnemyParts> make(std::string_view id, const Color& color);
};
