#include "art/enemies/enemy_art.h"

#include <cmath>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"

const std::array<EnemyArt::Frames, 82> EnemyArt::FRAMES = {{
    {"enemy_wraith", 8},         {"enemy_ghoul", 8},          {"enemy_drone", 4},           {"enemy_caster", 1},
    {"enemy_boss", 1},           {"enemy_zombie_runner", 8},  {"enemy_zombie_walker", 8},   {"enemy_zombie_crow", 8},
    {"enemy_zombie_bloater", 8}, {"enemy_zombie_maggot", 6},  {"enemy_zombie_boss", 8},     {"enemy_bio_hound", 8},
    {"enemy_bio_flesh", 8},      {"enemy_bio_spore", 8},      {"enemy_bio_slime", 8},       {"enemy_bio_slimelet", 6},
    {"enemy_bio_boss", 8},       {"enemy_cosmic_skitter", 6}, {"enemy_cosmic_grunt", 8},    {"enemy_cosmic_saucer", 6},
    {"enemy_cosmic_weaver", 8},  {"enemy_cosmic_boss", 8},    {"enemy_abyss_eel", 8},       {"enemy_abyss_crab", 8},
    {"enemy_abyss_jelly", 8},    {"enemy_abyss_squid", 8},    {"enemy_abyss_boss", 8},      {"enemy_hell_imp", 8},
    {"enemy_hell_golem", 8},     {"enemy_hell_bat", 8},       {"enemy_hell_priest", 8},     {"enemy_hell_boss", 8},
    {"enemy_neon_runner", 8},    {"enemy_neon_enforcer", 8},  {"enemy_neon_drone", 6},      {"enemy_neon_tech", 8},
    {"enemy_neon_boss", 8},      {"enemy_swarm_rover", 6},    {"enemy_swarm_crawler", 8},   {"enemy_swarm_wasp", 6},
    {"enemy_swarm_carrier", 6},  {"enemy_swarm_boss", 8},     {"enemy_nano_bug", 6},        {"enemy_nano_mass", 8},
    {"enemy_nano_cloud", 8},     {"enemy_nano_cell", 8},      {"enemy_nano_boss", 8},       {"enemy_mech_scout", 8},
    {"enemy_mech_walker", 8},    {"enemy_mech_gunship", 6},   {"enemy_mech_medic", 6},      {"enemy_mech_boss", 8},
    {"enemy_ai_shade", 8},       {"enemy_ai_sentinel", 8},    {"enemy_ai_seeker", 8},       {"enemy_ai_node", 8},
    {"enemy_ai_boss", 8},        {"enemy_orb_hound", 8},      {"enemy_orb_trooper", 8},     {"enemy_orb_fighter", 6},
    {"enemy_orb_repair", 6},     {"enemy_orb_boss", 8},       {"enemy_hw_pumpkin", 8},      {"enemy_hw_scarecrow", 8},
    {"enemy_hw_lantern", 8},     {"enemy_hw_mother", 8},      {"enemy_hw_pumpkin_king", 8}, {"enemy_hw_fledgling", 8},
    {"enemy_hw_werewolf", 8},    {"enemy_hw_bat", 6},         {"enemy_hw_countess", 8},     {"enemy_hw_count", 8},
    {"enemy_hw_cat", 8},         {"enemy_hw_cauldron", 8},    {"enemy_hw_broom", 8},        {"enemy_hw_hexwitch", 8},
    {"enemy_hw_grand_witch", 8}, {"enemy_sk_kitsune", 8},     {"enemy_sk_oni", 8},          {"enemy_sk_tengu", 8},
    {"enemy_sk_kappa", 8},       {"enemy_sk_orochi", 8},
}};

int EnemyArt::frame_count(std::string_view id) {
    for (const Frames& f : FRAMES)
        if (f.id == id)
            return f.count;
    return 1;
}

double EnemyArt::phase_of(std::string_view id, int k) {
    return TAU * k / frame_count(id);
}

std::string EnemyArt::frame_key(std::string_view id, int k) {
    return fmt("enemy:%s:%d", id, k);
}

void EnemyArt::draw_body(Canvas& canvas, std::string_view id, double radius, const Color& color, double phase) {
    (void)id;
    (void)phase;
    canvas.draw_circle({0, 0}, radius, color, true, 1, true);
}

void EnemyArt::draw_boss_spikes(Canvas& canvas, double radius, const Color& color) {
    std::vector<Vec2> points;
    points.reserve(18);
    for (int i = 0; i < 18; ++i)
        points.push_back(Vec2::from_angle(TAU * i / 18) * (i % 2 == 0 ? radius : 0.7 * radius));
    canvas.draw_polygon(points, color.darkened(0.45), true);
}

void EnemyArt::draw_chain_link(Canvas& canvas) {
    // 10 points around: the last meets the first.
    canvas.draw_arc({0, 0}, 5, 0, TAU, 11, {0.6, 0.58, 0.6, 1}, 2.5, true);
}
