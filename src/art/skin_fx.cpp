#include "art/skin_fx.h"

namespace {

struct SkinRow {
    std::string_view skin;
    Color color;
};

constexpr SkinRow SKIN_FX[] = {
    {"blood", {0.95, 0.15, 0.2, 1.0}},    {"frost", {0.6, 0.85, 1.0, 1.0}}, {"halloween", {1.0, 0.55, 0.15, 1.0}},
    {"holy", {1.0, 0.85, 0.4, 1.0}},      {"jade", {0.35, 0.95, 0.6, 1.0}}, {"modern", {0.3, 0.95, 0.95, 1.0}},
    {"obsidian", {1.0, 0.52, 0.12, 1.0}}, {"sakura", {1.0, 0.6, 0.8, 1.0}}, {"void", {0.7, 0.4, 1.0, 1.0}},
};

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

void SkinFx::impact(FxLayer& fx, Vec2 pos, std::string_view skin, std::string_view tower_id, double splash) {
    // The per-look recipes come with the battlefield drawing; until then a look's hit shows nothing extra.
    (void)fx;
    (void)pos;
    (void)skin;
    (void)tower_id;
    (void)splash;
}
