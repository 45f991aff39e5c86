#pragma once
// Buff cards: run-long bonuses offered three at a time after every third won night. This class holds the constant
// card table and the seeded draw of an offer; the run state keeps the picks and applies their effects.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct BuffCard {
    std::string_view id;
    std::string_view name;
    std::string_view description;
    // Icon of the UI kit's icon set; the card view prefers an image "card_" + id when one exists.
    std::string_view icon;
    // Changes only how the card is shown, never the odds of the draw.
    bool rare;
};

class BuffCards {
public:
    // An offer is made after every EVERY-th won night.
    static constexpr int EVERY = 3;

    // The table in draw-pool order.
    static const std::array<BuffCard, 10> LIST;
    static const std::vector<std::string> IDS;

    // The card of an id, or null when the table has none. Callers holding an id from elsewhere check this first.
    static const BuffCard* find(std::string_view id);
    // Translated name and description; "" for an id outside the table.
    static std::string name_of(std::string_view id);
    static std::string desc_of(std::string_view id);
    static std::string icon_of(std::string_view id);
    static bool rare(std::string_view id);
    // Three different ids drawn from the pool by a generator seeded with `seed`; the same seed, the same offer.
    static std::vector<std::string> offer(uint64_t seed);
};
