/*
 * Looks up each enemy kind by its id and turns an animation clock into a picture of that kind.
 * KINDS is the master table; a row found there supplies the frame count, the cycle speed, the
 * atlas keys and the draw function. A clock goes through frame_for to a frame number, phase_of
 * gives the phase that frame is painted at, and draw_body passes a phase on to the row's drawer.
 * The id index and the key strings are built on first use and are only read afterwards. An id that
 * is not in the table falls back to one frame, speed 1 and a plain disc.
 */
#include "art/enemies/enemy_art.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "art/enemies/enemy_art_bio.h"
#include "art/enemies/enemy_art_first.h"
#include "art/enemies/enemy_art_halloween.h"
#include "art/enemies/enemy_art_hell.h"
#include "art/enemies/enemy_art_modern.h"
#include "art/enemies/enemy_art_sakura.h"
#include "engine/core/format.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"

// Frames, cycle speed and drawer of every kind. Bosses cycle slowly (1.5 to 3 rad/s); rotors and wings fast (the
// drone's 80 rad/s is a cycle of 0.079 s). The first boss and the caster are still pictures.
const std::array<EnemyArt::Kind, 82> EnemyArt::KINDS = {{
    {"enemy_wraith", 8, 9.0, "_wraith", enemy_bodies::_wraith},
    {"enemy_ghoul", 8, 7.0, "_ghoul", enemy_bodies::_ghoul},
    {"enemy_drone", 4, 80.0, "_drone", enemy_bodies::_drone},
    {"enemy_caster", 1, 1.0, "_caster", enemy_bodies::_caster},
    {"enemy_boss", 1, 1.0, "_boss_core", enemy_bodies::_boss_core},
    {"enemy_zombie_runner", 8, 11.0, "_zombie", enemy_bodies::_zombie_runner},
    {"enemy_zombie_walker", 8, 5.0, "_zombie", enemy_bodies::_zombie_walker},
    {"enemy_zombie_crow", 8, 12.0, "_crow", enemy_bodies::_crow},
    {"enemy_zombie_bloater", 8, 4.0, "_bloater", enemy_bodies::_bloater},
    {"enemy_zombie_maggot", 6, 9.0, "_maggot", enemy_bodies::_maggot},
    {"enemy_zombie_boss", 8, 3.0, "_zombie_boss", enemy_bodies::_zombie_boss},
    {"enemy_bio_hound", 8, 12.0, "_hound", enemy_bodies::_hound},
    {"enemy_bio_flesh", 8, 4.0, "_flesh", enemy_bodies::_flesh},
    {"enemy_bio_spore", 8, 3.0, "_spore", enemy_bodies::_spore},
    {"enemy_bio_slime", 8, 6.0, "_slime", enemy_bodies::_slime},
    {"enemy_bio_slimelet", 6, 8.0, "_slime", enemy_bodies::_slime},
    {"enemy_bio_boss", 8, 2.5, "_abomination", enemy_bodies::_abomination},
    {"enemy_cosmic_skitter", 6, 16.0, "_skitter", enemy_bodies::_skitter},
    {"enemy_cosmic_grunt", 8, 6.0, "_grunt", enemy_bodies::_grunt},
    {"enemy_cosmic_saucer", 6, 5.0, "_saucer", enemy_bodies::_saucer},
    {"enemy_cosmic_weaver", 8, 3.0, "_weaver", enemy_bodies::_weaver},
    {"enemy_cosmic_boss", 8, 2.0, "_brain", enemy_bodies::_brain},
    {"enemy_abyss_eel", 8, 8.0, "_eel", enemy_bodies::_eel},
    {"enemy_abyss_crab", 8, 6.0, "_crab", enemy_bodies::_crab},
    {"enemy_abyss_jelly", 8, 4.0, "_jelly", enemy_bodies::_jelly},
    {"enemy_abyss_squid", 8, 4.0, "_squid", enemy_bodies::_squid},
    {"enemy_abyss_boss", 8, 2.0, "_kraken", enemy_bodies::_kraken},
    {"enemy_hell_imp", 8, 13.0, "_imp", enemy_bodies::_imp},
    {"enemy_hell_golem", 8, 4.5, "_golem", enemy_bodies::_golem},
    {"enemy_hell_bat", 8, 13.0, "_hellbat", enemy_bodies::_hellbat},
    {"enemy_hell_priest", 8, 3.0, "_priest", enemy_bodies::_priest},
    {"enemy_hell_boss", 8, 2.0, "_demon_lord", enemy_bodies::_demon_lord},
    {"enemy_neon_runner", 8, 12.0, "_modern", modern_art::body<modern_art::Role::Fast, 0>},
    {"enemy_neon_enforcer", 8, 5.0, "_modern", modern_art::body<modern_art::Role::Heavy, 0>},
    {"enemy_neon_drone", 6, 40.0, "_modern", modern_art::body<modern_art::Role::Flyer, 0>},
    {"enemy_neon_tech", 8, 4.0, "_modern", modern_art::body<modern_art::Role::Support, 0>},
    {"enemy_neon_boss", 8, 2.0, "_modern", modern_art::body<modern_art::Role::Boss, 0>},
    {"enemy_swarm_rover", 6, 14.0, "_modern", modern_art::body<modern_art::Role::Fast, 1>},
    {"enemy_swarm_crawler", 8, 7.0, "_modern", modern_art::body<modern_art::Role::Heavy, 1>},
    {"enemy_swarm_wasp", 6, 50.0, "_modern", modern_art::body<modern_art::Role::Flyer, 1>},
    {"enemy_swarm_carrier", 6, 30.0, "_modern", modern_art::body<modern_art::Role::Support, 1>},
    {"enemy_swarm_boss", 8, 2.0, "_modern", modern_art::body<modern_art::Role::Boss, 1>},
    {"enemy_nano_bug", 6, 14.0, "_modern", modern_art::body<modern_art::Role::Fast, 2>},
    {"enemy_nano_mass", 8, 3.0, "_modern", modern_art::body<modern_art::Role::Heavy, 2>},
    {"enemy_nano_cloud", 8, 2.5, "_modern", modern_art::body<modern_art::Role::Flyer, 2>},
    {"enemy_nano_cell", 8, 3.0, "_modern", modern_art::body<modern_art::Role::Support, 2>},
    {"enemy_nano_boss", 8, 2.0, "_modern", modern_art::body<modern_art::Role::Boss, 2>},
    {"enemy_mech_scout", 8, 11.0, "_modern", modern_art::body<modern_art::Role::Fast, 3>},
    {"enemy_mech_walker", 8, 4.5, "_modern", modern_art::body<modern_art::Role::Heavy, 3>},
    {"enemy_mech_gunship", 6, 45.0, "_modern", modern_art::body<modern_art::Role::Flyer, 3>},
    {"enemy_mech_medic", 6, 8.0, "_modern", modern_art::body<modern_art::Role::Support, 3>},
    {"enemy_mech_boss", 8, 2.0, "_modern", modern_art::body<modern_art::Role::Boss, 3>},
    {"enemy_ai_shade", 8, 12.0, "_modern", modern_art::body<modern_art::Role::Fast, 4>},
    {"enemy_ai_sentinel", 8, 3.0, "_modern", modern_art::body<modern_art::Role::Heavy, 4>},
    {"enemy_ai_seeker", 8, 3.0, "_modern", modern_art::body<modern_art::Role::Flyer, 4>},
    {"enemy_ai_node", 8, 2.5, "_modern", modern_art::body<modern_art::Role::Support, 4>},
    {"enemy_ai_boss", 8, 1.5, "_modern", modern_art::body<modern_art::Role::Boss, 4>},
    {"enemy_orb_hound", 8, 12.0, "_modern", modern_art::body<modern_art::Role::Fast, 5>},
    {"enemy_orb_trooper", 8, 5.0, "_modern", modern_art::body<modern_art::Role::Heavy, 5>},
    {"enemy_orb_fighter", 6, 6.0, "_modern", modern_art::body<modern_art::Role::Flyer, 5>},
    {"enemy_orb_repair", 6, 30.0, "_modern", modern_art::body<modern_art::Role::Support, 5>},
    {"enemy_orb_boss", 8, 1.5, "_modern", modern_art::body<modern_art::Role::Boss, 5>},
    {"enemy_hw_pumpkin", 8, 10.0, "_halloween", halloween_art::body<halloween_art::Role::Fast, 0>},
    {"enemy_hw_scarecrow", 8, 5.0, "_halloween", halloween_art::body<halloween_art::Role::Heavy, 0>},
    {"enemy_hw_lantern", 8, 10.0, "_halloween", halloween_art::body<halloween_art::Role::Flyer, 0>},
    {"enemy_hw_mother", 8, 3.0, "_halloween", halloween_art::body<halloween_art::Role::Support, 0>},
    {"enemy_hw_pumpkin_king", 8, 2.0, "_halloween", halloween_art::body<halloween_art::Role::Boss, 0>},
    {"enemy_hw_fledgling", 8, 11.0, "_halloween", halloween_art::body<halloween_art::Role::Fast, 1>},
    {"enemy_hw_werewolf", 8, 6.0, "_halloween", halloween_art::body<halloween_art::Role::Heavy, 1>},
    {"enemy_hw_bat", 6, 14.0, "_halloween", halloween_art::body<halloween_art::Role::Flyer, 1>},
    {"enemy_hw_countess", 8, 3.0, "_halloween", halloween_art::body<halloween_art::Role::Support, 1>},
    {"enemy_hw_count", 8, 2.0, "_halloween", halloween_art::body<halloween_art::Role::Boss, 1>},
    {"enemy_hw_cat", 8, 12.0, "_halloween", halloween_art::body<halloween_art::Role::Fast, 2>},
    {"enemy_hw_cauldron", 8, 4.0, "_halloween", halloween_art::body<halloween_art::Role::Heavy, 2>},
    {"enemy_hw_broom", 8, 4.0, "_halloween", halloween_art::body<halloween_art::Role::Flyer, 2>},
    {"enemy_hw_hexwitch", 8, 3.0, "_halloween", halloween_art::body<halloween_art::Role::Support, 2>},
    {"enemy_hw_grand_witch", 8, 2.0, "_halloween", halloween_art::body<halloween_art::Role::Boss, 2>},
    {"enemy_sk_kitsune", 8, 12.0, "_sk_kitsune", sakura_art::kitsune},
    {"enemy_sk_oni", 8, 5.0, "_sk_oni", sakura_art::oni},
    {"enemy_sk_tengu", 8, 9.0, "_sk_tengu", sakura_art::tengu},
    {"enemy_sk_kappa", 8, 3.0, "_sk_kappa", sakura_art::kappa},
    {"enemy_sk_orochi", 8, 2.0, "_sk_orochi", sakura_art::orochi},
}};

// Variants by family: neon 0, swarm 1, nano 2, mech 3, ai 4, orb 5.
const std::array<EnemyArt::FamilyArt, 30> EnemyArt::MODERN_ART = {{
    {"enemy_neon_runner", "fast", 0},    {"enemy_neon_enforcer", "heavy", 0}, {"enemy_neon_drone", "flyer", 0},
    {"enemy_neon_tech", "support", 0},   {"enemy_neon_boss", "boss", 0},      {"enemy_swarm_rover", "fast", 1},
    {"enemy_swarm_crawler", "heavy", 1}, {"enemy_swarm_wasp", "flyer", 1},    {"enemy_swarm_carrier", "support", 1},
    {"enemy_swarm_boss", "boss", 1},     {"enemy_nano_bug", "fast", 2},       {"enemy_nano_mass", "heavy", 2},
    {"enemy_nano_cloud", "flyer", 2},    {"enemy_nano_cell", "support", 2},   {"enemy_nano_boss", "boss", 2},
    {"enemy_mech_scout", "fast", 3},     {"enemy_mech_walker", "heavy", 3},   {"enemy_mech_gunship", "flyer", 3},
    {"enemy_mech_medic", "support", 3},  {"enemy_mech_boss", "boss", 3},      {"enemy_ai_shade", "fast", 4},
    {"enemy_ai_sentinel", "heavy", 4},   {"enemy_ai_seeker", "flyer", 4},     {"enemy_ai_node", "support", 4},
    {"enemy_ai_boss", "boss", 4},        {"enemy_orb_hound", "fast", 5},      {"enemy_orb_trooper", "heavy", 5},
    {"enemy_orb_fighter", "flyer", 5},   {"enemy_orb_repair", "support", 5},  {"enemy_orb_boss", "boss", 5},
}};

// Variants: pumpkin patch 0, vampires 1, witches 2.
const std::array<EnemyArt::FamilyArt, 15> EnemyArt::HALLOWEEN_ART = {{
    {"enemy_hw_pumpkin", "fast", 0},
    {"enemy_hw_scarecrow", "heavy", 0},
    {"enemy_hw_lantern", "flyer", 0},
    {"enemy_hw_mother", "support", 0},
    {"enemy_hw_pumpkin_king", "boss", 0},
    {"enemy_hw_fledgling", "fast", 1},
    {"enemy_hw_werewolf", "heavy", 1},
    {"enemy_hw_bat", "flyer", 1},
    {"enemy_hw_countess", "support", 1},
    {"enemy_hw_count", "boss", 1},
    {"enemy_hw_cat", "fast", 2},
    {"enemy_hw_cauldron", "heavy", 2},
    {"enemy_hw_broom", "flyer", 2},
    {"enemy_hw_hexwitch", "support", 2},
    {"enemy_hw_grand_witch", "boss", 2},
}};

namespace {

// Rows by id, made once: the enemies ask for their row at every set-up.
const std::unordered_map<std::string_view, const EnemyArt::Kind*>& kinds_by_id() {
    // A function-local static is initialised on the first call, once even if several threads
    // arrive together. Later calls only read it.
    static const auto table = [] {
        std::unordered_map<std::string_view, const EnemyArt::Kind*> map;
        // The map stores pointers into KINDS and views of the ids held there, so it copies no row
        // and depends on the array staying in place. emplace keeps the first entry, so if two rows
        // had the same id, the later one could not be reached by id.
        for (const EnemyArt::Kind& k : EnemyArt::KINDS)
            map.emplace(k.id, &k);
        return map;
    }();
    return table;
}

// Every frame key of every kind, in the rows' order, made once so that no key is formatted per drawn frame.
const std::vector<std::vector<std::string>>& key_table() {
    // The outer index is the row's position in KINDS. frame_keys relies on that, so the loop must
    // add one entry for each row, in table order, and must not skip any.
    static const auto table = [] {
        std::vector<std::vector<std::string>> keys;
        keys.reserve(EnemyArt::KINDS.size());
        for (const EnemyArt::Kind& k : EnemyArt::KINDS) {
            // For enemy_drone with 4 frames this makes "enemy:enemy_drone:0" to
            // "enemy:enemy_drone:3". The id already starts with "enemy_", so the word appears
            // twice in a key.
            std::vector<std::string> row;
            for (int i = 0; i < k.frames; ++i)
                row.push_back(fmt("enemy:%s:%d", k.id, i));
            keys.push_back(std::move(row));
        }
        return keys;
    }();
    return table;
}

// A linear search shared by the two family tables, which differ in length; N lets one body serve
// both. The pointer it returns refers to the static table, so the caller neither owns nor frees
// it.
template <size_t N>
const EnemyArt::FamilyArt* find_family(const std::array<EnemyArt::FamilyArt, N>& table, std::string_view id) {
    for (const EnemyArt::FamilyArt& row : table)
        if (row.id == id)
            return &row;
    return nullptr;
}

// Gives a frame count that is at least 1, for a null row as well. phase_of divides by this number
// and frame_for takes a remainder by it, so a zero would break both.
int frames_of(const EnemyArt::Kind* kind) {
    return kind ? std::max(1, kind->frames) : 1;
}

} // namespace

// Uses find rather than the index operator, so asking for an unknown id adds nothing to the map.
// The row returned lives as long as KINDS, and callers may keep the pointer.
const EnemyArt::Kind* EnemyArt::kind(std::string_view id) {
    const auto& table = kinds_by_id();
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second;
}

// Searches the 30 rows of the modern families only. A halloween id gives null here, as does a kind
// such as enemy_wraith that belongs to neither family table.
const EnemyArt::FamilyArt* EnemyArt::modern_art(std::string_view id) {
    return find_family(MODERN_ART, id);
}

const EnemyArt::FamilyArt* EnemyArt::halloween_art(std::string_view id) {
    return find_family(HALLOWEEN_ART, id);
}

// An unknown id becomes a null row, which frames_of turns into 1, so callers can divide by the
// result without a check.
int EnemyArt::frame_count(std::string_view id) {
    return frames_of(kind(id));
}

// The fallback of 1.0 matches the speed that the still kinds carry in the table.
double EnemyArt::cycle_speed(std::string_view id) {
    const Kind* k = kind(id);
    return k ? k->speed : 1.0;
}

// Each call hashes the id to find the row. Code that already holds the row can use the other
// overload and skip the lookup.
int EnemyArt::frame_for(std::string_view id, double clock) {
    return frame_for(kind(id), clock);
}

// Accepts null: frames_of then reports one frame and the early return is taken before the row is
// read.
int EnemyArt::frame_for(const Kind* kind, double clock) {
    const int n = frames_of(kind);
    // This test also guards the pointer. kind->speed is read further down, so the return must stay
    // ahead of it.
    if (n <= 1)
        return 0;
    // In this order, in double: clock × speed, then ÷ 2π, then the fraction, then × n.
    const double cycles = clock * kind->speed / TAU;
    // Converting a NaN or an infinity to int is undefined behaviour, so such a clock is caught
    // here and shows frame 0.
    if (!std::isfinite(cycles))
        return 0;
    // Subtracting the floor gives a fraction that is right for negative clocks too. For
    // enemy_drone (4 frames, 80 rad/s), a clock of 0.03 s is 0.382 cycles, times 4 is 1.53, so
    // frame 1. A clock of -0.01 s is -0.127 cycles, whose floor is -1, leaving 0.873 and frame 3.
    // A tiny negative clock can leave exactly 1.0, which the remainder below brings back to frame
    // 0.
    const double f = cycles - std::floor(cycles);
    // A fraction a hair below 1 may round up to n.
    return static_cast<int>(std::floor(f * n)) % n;
}

// The counterpart of frame_for: that one picks the frame number, this one tells at which phase the
// frame is drawn.
double EnemyArt::phase_of(std::string_view id, int k) {
    const int n = frame_count(id);
    // The multiplication by TAU comes first, which makes the division a floating-point one; k / n
    // on its own would be an integer division and give 0. Frame 3 of 8 lies at 2π × 3 ÷ 8 = 2.356.
    // A k of 9 is held to 7, and a one-frame kind has phase 0.
    return TAU * std::clamp(k, 0, n - 1) / n;
}

// Returns a string of its own, unlike frame_keys, which hands out a view of the stored keys. For
// per-frame use the view saves the copy.
std::string EnemyArt::frame_key(std::string_view id, int k) {
    std::span<const std::string> keys = frame_keys(id);
    // The table has no keys for an unknown id, so the key is formatted on the spot. It ends in 0
    // whatever k was, in line with the single frame that frame_count reports for such an id.
    if (keys.empty())
        return fmt("enemy:%s:0", id);
    // The clamp happens in int, before the cast to size_t. A negative k cast first would become a
    // huge index.
    return keys[static_cast<size_t>(std::clamp(k, 0, static_cast<int>(keys.size()) - 1))];
}

// The span points into a table that lives until the program ends and is not changed once built, so
// it can be stored.
std::span<const std::string> EnemyArt::frame_keys(std::string_view id) {
    const Kind* k = kind(id);
    if (!k)
        return {};
    // The distance of the row from the start of KINDS is its index, and key_table has its rows in
    // the same order. This holds only for a pointer into KINDS itself; a copy of a row would give
    // a meaningless distance.
    return key_table()[static_cast<size_t>(k - KINDS.data())];
}

// The phase is passed on as it comes, without being wrapped or snapped to a frame, so a direct
// call may use values between those of the baked frames.
void EnemyArt::draw_body(Canvas& canvas, std::string_view id, double radius, const Color& color, double phase) {
    const Kind* k = kind(id);
    // Two cases end at the disc: an id without a row, and a row whose draw pointer is null.
    if (k && k->draw) {
        k->draw(canvas, radius, color, phase);
        return;
    }
    draw_stand_in(canvas, radius, color);
}

// Applies the same test as draw_body, and the two must stay in step or this answer would no longer
// tell which path the drawing takes.
bool EnemyArt::has_drawing(std::string_view id) {
    const Kind* k = kind(id);
    return k && k->draw;
}

// Centred on the origin like the bodies, so the caller's transform places it in the same way. It
// takes no phase and so looks the same in each frame.
void EnemyArt::draw_stand_in(Canvas& canvas, double radius, const Color& color) {
    canvas.draw_circle({0, 0}, radius, color, true, 1, true);
}

// The corners stand 20 degrees apart. Even ones lie on the full radius and odd ones at 0.7 of it:
// with a radius of 40 that is 40, 28, 40, 28 and so on, making nine spikes. The corner count must
// stay even, or two outer corners would meet where the outline closes.
void EnemyArt::draw_boss_spikes(Canvas& canvas, double radius, const Color& color) {
    std::vector<Vec2> points;
    points.reserve(18);
    for (int i = 0; i < 18; ++i)
        points.push_back(Vec2::from_angle(TAU * i / 18) * (i % 2 == 0 ? radius : 0.7 * radius));
    // The first corner is not repeated at the end; a filled polygon joins the last corner to the
    // first by itself.
    canvas.draw_polygon(points, color.darkened(0.45), true);
}

// Radius and line width are fixed numbers, so a link has the same size whatever the boss's radius.
// Its place comes from the canvas transform, as it is drawn around the origin.
void EnemyArt::draw_chain_link(Canvas& canvas) {
    // 10 points around: the last meets the first.
    canvas.draw_arc({0, 0}, 5, 0, TAU, 11, {0.6, 0.58, 0.6, 1}, 2.5, true);
}
