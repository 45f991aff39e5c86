/*
 * Looks up a look's presence and colour and a tower kind's weight in two small constant tables.
 * Each query scans its table for an exact name match and answers with a fixed fallback when there
 * is none, so unknown names are valid input.
 */
#include "art/skin_fx.h"

namespace {

struct SkinRow {
    std::string_view skin;
    Color color;
};

// has() and color() both read this table, so one row makes a look known to both.
constexpr SkinRow SKIN_FX[] = {
    {"blood", {0.95, 0.15, 0.2, 1.0}},    {"frost", {0.6, 0.85, 1.0, 1.0}}, {"halloween", {1.0, 0.55, 0.15, 1.0}},
    {"holy", {1.0, 0.85, 0.4, 1.0}},      {"jade", {0.35, 0.95, 0.6, 1.0}}, {"modern", {0.3, 0.95, 0.95, 1.0}},
    {"obsidian", {1.0, 0.52, 0.12, 1.0}}, {"sakura", {1.0, 0.6, 0.8, 1.0}}, {"void", {0.7, 0.4, 1.0, 1.0}},
};

struct PowerRow {
    std::string_view tower_id;
    double power;
};

// Relative weights: a gatling hit counts a third of a mortar's, 0.45 / 1.35.
constexpr PowerRow POWER[] = {
    {"tower_gatling", 0.45}, {"tower_archer", 0.65}, {"tower_flame", 0.6},
    {"tower_frost", 0.85},   {"tower_curse", 0.8},   {"tower_lightning", 0.7},
    {"tower_cannon", 1.1},   {"tower_mortar", 1.35}, {"tower_sniper", 1.2},
};

constexpr double DEFAULT_POWER = 0.8;

} // namespace

bool SkinFx::has(std::string_view skin) {
    if (skin.empty()) {
        return false;
    }
    for (const SkinRow& row : SKIN_FX) {
        if (row.skin == skin) {
            return true;
        }
    }
    return false;
}

Color SkinFx::color(std::string_view skin) {
    for (const SkinRow& row : SKIN_FX) {
        if (row.skin == skin) {
            return row.color;
        }
    }
    return Color{1.0, 1.0, 1.0, 1.0};
}

double SkinFx::power(std::string_view tower_id) {
    for (const PowerRow& row : POWER) {
        if (row.tower_id == tower_id) {
            return row.power;
        }
    }
    return DEFAULT_POWER;
}
