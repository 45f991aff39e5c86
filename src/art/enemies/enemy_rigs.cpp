/*
 * Holds the static geometry the enemy figure drawers pose their parts by, and answers lookups on
 * it by enemy id. Small constexpr builders fill one row at a time, and wrappers such as with_tail
 * or posed take a finished row by value and return a changed copy, so a table entry can be one
 * nested expression. Hand-tuned figures sit in RIGS and generic ones in DATA, and no id stands in
 * both. RIGS is scanned directly, while DATA is reached through an index built on the first
 * lookup. Sizes come from the row's kind times a per-id factor, and unknown ids get a null
 * pointer, RigKind::None or a neutral size.
 */
#include "art/enemies/enemy_rigs.h"

#include <unordered_map>

namespace {

using Form = HandRig::Form;

// Leaves form at HandRig's default, which therefore has to stay the walking one. Joints are
// fractions of an image with y pointing down, so a hip at y 0.97 lies almost at the lower edge of
// the torso.
constexpr HandRig walking(std::string_view id, Vec2 shoulder, Vec2 hip, double h) {
    HandRig r;
    r.id = id;
    r.shoulder = shoulder;
    r.hip = hip;
    r.h = h;
    return r;
}

// Sets the flag together with the point, so a row without a back joint can be told from one whose
// joint happens to be zero. Of the walking rows, the bloater is the one that goes without.
constexpr HandRig with_back(HandRig r, Vec2 back) {
    r.has_back = true;
    r.back = back;
    return r;
}

// Sized by its width w, where the walking rows give a height h; h keeps its default here, so code
// that sizes a figure has to look at form first. The crow's wing_scale of 0.55 against the drone's
// 1.0 sizes the wing apart from the body.
constexpr HandRig flying(std::string_view id, Vec2 wing, Vec2 wing_root, double w, double wing_scale) {
    HandRig r;
    r.id = id;
    r.form = Form::Fly;
    r.wing = wing;
    r.wing_root = wing_root;
    r.w = w;
    r.wing_scale = wing_scale;
    return r;
}

// Like the flying rows this one is sized by w. Two points describe the tail joint: tail and
// tail_root, the same pairing as wing and wing_root.
constexpr HandRig crawling(std::string_view id, Vec2 tail, Vec2 tail_root, double w) {
    HandRig r;
    r.id = id;
    r.form = Form::Crawl;
    r.tail = tail;
    r.tail_root = tail_root;
    r.w = w;
    return r;
}

// The special rows get a function of their own because ghost, neck and flip_arm are plain fields
// that no wrapper sets, and a table initialiser has no room for statements.
constexpr HandRig wraith() {
    HandRig r = with_back(walking("enemy_wraith", {0.45, 0.3}, {0.5, 1.0}, 5.6), {0.3, 0.2});
    r.ghost = true;
    return r;
}

// The hip sits at y 0.6, far higher than the 0.92 to 0.97 of most upright rows, and the neck joint
// needs has_neck beside it to count as given.
constexpr HandRig zombie_runner() {
    HandRig r = with_back(walking("enemy_zombie_runner", {0.45, 0.18}, {0.5, 0.6}, 5.8), {0.3, 0.2});
    r.has_neck = true;
    r.neck = {0.5, 0.03};
    return r;
}

constexpr HandRig first_boss() {
    HandRig r = with_back(walking("enemy_boss", {0.32, 0.4}, {0.55, 0.97}, 3.9), {0.3, 0.3});
    r.flip_arm = true;
    return r;
}

// ---- generic rows ----

constexpr RigEntry entry(Vec2 pivot = {0.5, 0.05}) {
    RigEntry e;
    e.listed = true;
    e.pivot = pivot;
    return e;
}

// For a part that hangs from a point of its own: at is that point on the figure, pivot the point
// of the part's own image that is put there.
constexpr RigEntry joint(Vec2 at, Vec2 pivot = {0.5, 0.05}) {
    RigEntry e = entry(pivot);
    e.at = at;
    return e;
}

// A two-legged walker; its arm hangs from its top edge with the hand near the bottom.
constexpr RigRecord walker(std::string_view id, Vec2 shoulder, Vec2 hip, Vec2 back, bool cloth) {
    RigRecord r;
    r.id = id;
    r.kind = RigKind::Walker;
    r.shoulder = shoulder;
    r.hip = hip;
    r.back = back;
    r.arm = entry({0.5, 0.07});
    // The hand is a point in the arm's image, so it moves with the arm as that turns; pivot and
    // hand lie 0.83 of the image height apart.
    r.arm.hand = {0.5, 0.9};
    r.leg = entry({0.45, 0.05});
    if (cloth)
        r.cloth = entry({0.3, 0.05});
    return r;
}

// Both legs share one image entry and differ in their joint alone. The third slot is filler, and
// leg_count keeps it from being read as a leg at the top left corner.
constexpr RigRecord legged(std::string_view id, Vec2 a, Vec2 b) {
    RigRecord r;
    r.id = id;
    r.kind = RigKind::Legged;
    r.legs = {a, b, Vec2()};
    r.leg_count = 2;
    r.leg = entry({0.5, 0.06});
    return r;
}

// Builds the two-legged row first to take over its kind and leg entry, then replaces the joints
// and the count together; changing one without the other would drop a leg or add a false one.
constexpr RigRecord legged3(std::string_view id, Vec2 a, Vec2 b, Vec2 c) {
    RigRecord r = legged(id, a, b);
    r.legs = {a, b, c};
    r.leg_count = 3;
    return r;
}

constexpr RigRecord quad(std::string_view id, Vec2 front, Vec2 back) {
    RigRecord r;
    r.id = id;
    r.kind = RigKind::Quad;
    r.front = front;
    r.back = back;
    r.leg = entry({0.5, 0.05});
    return r;
}

constexpr RigRecord plain(std::string_view id, RigKind kind) {
    RigRecord r;
    r.id = id;
    r.kind = kind;
    return r;
}

// A flyer whose wings hang from their inner edge.
constexpr RigRecord flyer(std::string_view id, Vec2 wing_at, bool wing = true) {
    RigRecord r = plain(id, RigKind::Flyer);
    // With wing false, wing_at is ignored and the wing stays unlisted, as for the broom, which
    // gets a cloth instead.
    if (wing)
        r.wing = joint(wing_at, {0.85, 0.3});
    return r;
}

constexpr RigRecord with_cloth(RigRecord r, Vec2 at) {
    r.cloth = joint(at, {0.5, 0.06});
    return r;
}

// The default pivot suits a tail hanging from its top edge. The hounds and the cat pass {0.15,
// 0.06} with flip set, for tail images attached near a corner; pivot and flip have to be tuned as
// a pair.
constexpr RigRecord with_tail(RigRecord r, Vec2 at, Vec2 pivot = {0.5, 0.05}, bool flip = false) {
    r.tail = joint(at, pivot);
    r.tail.flip = flip;
    return r;
}

// Uses the same inner-edge pivot as a flyer's wing but stores no joint, since the walkers it is
// applied to already carry a back point.
constexpr RigRecord with_wing(RigRecord r) {
    r.wing = entry({0.85, 0.3});
    return r;
}

// Lists a second leg image beside the one in leg; the row's joints are left as they are.
constexpr RigRecord with_leg2(RigRecord r, Vec2 pivot = {0.45, 0.05}) {
    r.leg2 = entry(pivot);
    return r;
}

// A weapon held in the hand with the arm at a fixed angle.
constexpr RigRecord posed(RigRecord r, Vec2 grip, WeaponMode mode, double tilt, double size, double pose) {
    r.weapon.listed = true;
    r.weapon.grip = grip;
    r.weapon.mode = mode;
    r.weapon.tilt = tilt;
    r.weapon.size = size;
    r.weapon.posed = true;
    r.weapon.pose = pose;
    return r;
}

// A weapon mounted on the main image.
constexpr RigRecord mounted(RigRecord r, Vec2 grip, WeaponMode mode, double size, Vec2 at) {
    r.weapon.listed = true;
    r.weapon.grip = grip;
    r.weapon.mode = mode;
    r.weapon.size = size;
    r.weapon.mounted = true;
    r.weapon.at = at;
    return r;
}

constexpr RigRecord bio_hound() {
    RigRecord r = with_leg2(quad("enemy_bio_hound", {0.7, 0.72}, {0.22, 0.72}), {0.4, 0.05});
    // Overrides the leg pivot that quad has just set, so it must come after that call; the second
    // leg has its own pivot of {0.4, 0.05}.
    r.leg.pivot = {0.55, 0.05};
    return with_tail(r, {0.04, 0.45}, {0.15, 0.06}, true);
}

constexpr RigRecord hw_lantern() {
    RigRecord r = plain("enemy_hw_lantern", RigKind::Flyer);
    r.wing = joint({0.45, 0.45}, {0.72, 0.04});
    // About half a turn in radians: the image is drawn hanging the other way round, so angle, flip
    // and the pivot near its top edge belong together.
    r.wing.angle = 3.14;
    r.wing.flip = true;
    return r;
}

constexpr RigRecord cosmic_saucer() {
    RigRecord r = plain("enemy_cosmic_saucer", RigKind::Floater);
    r.tentacle = entry({0.5, 0.05});
    // One tentacle image is repeated at three joints. The fourth slot is filler that
    // tentacle_count leaves out.
    r.tentacles = {Vec2(0.3, 0.78), Vec2(0.5, 0.84), Vec2(0.7, 0.78), Vec2()};
    r.tentacle_count = 3;
    return r;
}

constexpr WeaponMode UPRIGHT = WeaponMode::Upright;

} // namespace

// The first id that matches wins in rig(). The size is part of the type: a surplus row fails to
// compile, while a missing one leaves a default row at the end without any message, so change the
// count here and in the header along with the rows.
const std::array<HandRig, 11> EnemyRigs::RIGS = {{
    with_back(walking("enemy_ghoul", {0.3, 0.45}, {0.45, 0.97}, 4.4), {0.2, 0.25}),
    with_back(walking("enemy_caster", {0.32, 0.26}, {0.42, 0.97}, 4.6), {0.2, 0.15}),
    first_boss(),
    wraith(),
    with_back(walking("enemy_zombie_walker", {0.3, 0.35}, {0.45, 0.95}, 4.2), {0.15, 0.3}),
    zombie_runner(),
    walking("enemy_zombie_bloater", {0.28, 0.32}, {0.45, 0.6}, 4.0),
    with_back(walking("enemy_zombie_boss", {0.35, 0.3}, {0.5, 0.92}, 3.9), {0.2, 0.3}),
    flying("enemy_zombie_crow", {0.55, 0.38}, {0.06, 0.85}, 4.6, 0.55),
    flying("enemy_drone", {0.52, 0.2}, {0.05, 0.93}, 4.2, 1.0),
    crawling("enemy_zombie_maggot", {0.06, 0.6}, {0.06, 0.3}, 3.6),
}};

// Geometry tuned to fit figures of ordinary proportions: shoulders a little above the middle of the torso, hips at
// its foot, capes from the upper back.
const std::array<RigRecord, 71> EnemyRigs::DATA = {{
    // walkers (29)
    walker("enemy_ai_boss", {0.5, 0.4}, {0.5, 0.93}, {0.25, 0.35}, true),
    walker("enemy_ai_sentinel", {0.55, 0.42}, {0.5, 0.94}, {0.25, 0.35}, false),
    walker("enemy_ai_shade", {0.52, 0.38}, {0.48, 0.92}, {0.22, 0.3}, true),
    walker("enemy_bio_boss", {0.6, 0.45}, {0.5, 0.94}, {0.2, 0.4}, true),
    walker("enemy_cosmic_grunt", {0.5, 0.42}, {0.5, 0.92}, {0.25, 0.35}, true),
    walker("enemy_cosmic_weaver", {0.45, 0.4}, {0.5, 0.9}, {0.2, 0.3}, true),
    walker("enemy_hw_pumpkin_king", {0.55, 0.5}, {0.5, 0.94}, {0.2, 0.45}, true),
    walker("enemy_hw_scarecrow", {0.5, 0.36}, {0.5, 0.95}, {0.3, 0.3}, true),
    with_wing(walker("enemy_hw_count", {0.5, 0.38}, {0.5, 0.93}, {0.25, 0.3}, true)),
    posed(walker("enemy_hw_countess", {0.5, 0.4}, {0.5, 0.92}, {0.25, 0.32}, true), {0.5, 0.74}, UPRIGHT, 0, 1.25,
          -0.8),
    walker("enemy_hw_fledgling", {0.5, 0.42}, {0.5, 0.9}, {0.28, 0.35}, true),
    with_tail(walker("enemy_hw_werewolf", {0.62, 0.45}, {0.45, 0.93}, {0.2, 0.4}, false), {0.15, 0.7}),
    posed(walker("enemy_hw_grand_witch", {0.5, 0.45}, {0.5, 0.94}, {0.25, 0.4}, true), {0.5, 0.55}, UPRIGHT, 0.12, 1.0,
          -0.45),
    posed(walker("enemy_hw_hexwitch", {0.5, 0.44}, {0.5, 0.93}, {0.25, 0.4}, true), {0.5, 0.6}, UPRIGHT, 0.12, 1.0,
          -0.45),
    with_wing(walker("enemy_hell_boss", {0.58, 0.42}, {0.5, 0.94}, {0.2, 0.35}, true)),
    walker("enemy_hell_golem", {0.62, 0.5}, {0.5, 0.96}, {0.2, 0.45}, false),
    with_tail(walker("enemy_hell_imp", {0.55, 0.5}, {0.45, 0.9}, {0.2, 0.45}, false), {0.12, 0.75}),
    posed(walker("enemy_hell_priest", {0.5, 0.4}, {0.5, 0.94}, {0.25, 0.32}, true), {0.5, 0.72}, UPRIGHT, 0, 1.3, -0.8),
    walker("enemy_mech_boss", {0.6, 0.45}, {0.5, 0.94}, {0.22, 0.38}, true),
    walker("enemy_mech_medic", {0.5, 0.42}, {0.5, 0.92}, {0.25, 0.35}, true),
    walker("enemy_mech_scout", {0.55, 0.4}, {0.5, 0.9}, {0.25, 0.35}, false),
    walker("enemy_mech_walker", {0.65, 0.55}, {0.5, 0.95}, {0.2, 0.45}, false),
    walker("enemy_neon_boss", {0.58, 0.42}, {0.5, 0.94}, {0.22, 0.35}, true),
    mounted(walker("enemy_neon_enforcer", {0.55, 0.42}, {0.5, 0.93}, {0.25, 0.35}, false), {0.5, 0.5},
            WeaponMode::Shield, 0.95, {0.78, 0.68}),
    walker("enemy_neon_runner", {0.5, 0.38}, {0.5, 0.9}, {0.25, 0.3}, true),
    posed(walker("enemy_neon_tech", {0.5, 0.42}, {0.5, 0.92}, {0.25, 0.35}, true), {0.62, 0.72}, UPRIGHT, 0.5, 1.0,
          -0.9),
    walker("enemy_orb_trooper", {0.55, 0.42}, {0.5, 0.93}, {0.25, 0.35}, true),
    walker("enemy_sk_kappa", {0.5, 0.5}, {0.5, 0.92}, {0.25, 0.4}, false),
    posed(walker("enemy_sk_oni", {0.58, 0.42}, {0.5, 0.94}, {0.22, 0.35}, true), {0.6, 0.22}, WeaponMode::Club, 2.3,
          1.15, -0.6),
    // legged (8)
    legged3("enemy_ai_node", {0.2, 0.82}, {0.5, 0.88}, {0.8, 0.82}),
    legged("enemy_bio_flesh", {0.3, 0.85}, {0.7, 0.85}),
    with_tail(legged("enemy_cosmic_boss", {0.3, 0.88}, {0.7, 0.88}), {0.1, 0.6}),
    legged3("enemy_swarm_boss", {0.2, 0.8}, {0.5, 0.86}, {0.8, 0.8}),
    with_tail(legged("enemy_hw_mother", {0.32, 0.86}, {0.68, 0.86}), {0.1, 0.55}),
    legged3("enemy_hw_cauldron", {0.22, 0.84}, {0.5, 0.9}, {0.78, 0.84}),
    legged("enemy_nano_mass", {0.3, 0.8}, {0.7, 0.8}),
    legged("enemy_orb_boss", {0.3, 0.9}, {0.7, 0.9}),
    // quads (8)
    mounted(quad("enemy_abyss_crab", {0.7, 0.75}, {0.3, 0.75}), {0.08, 0.45}, UPRIGHT, 1.0, {0.82, 0.62}),
    bio_hound(),
    quad("enemy_cosmic_skitter", {0.72, 0.75}, {0.28, 0.75}),
    quad("enemy_swarm_crawler", {0.7, 0.8}, {0.28, 0.8}),
    with_tail(with_leg2(quad("enemy_hw_cat", {0.72, 0.78}, {0.25, 0.78})), {0.05, 0.4}, {0.15, 0.06}, true),
    quad("enemy_nano_bug", {0.7, 0.78}, {0.3, 0.78}),
    with_tail(with_leg2(quad("enemy_orb_hound", {0.72, 0.76}, {0.22, 0.76})), {0.04, 0.42}, {0.15, 0.06}, true),
    with_leg2(quad("enemy_sk_kitsune", {0.7, 0.8}, {0.25, 0.8})),
    // flyers (12)
    flyer("enemy_ai_seeker", {0.5, 0.4}),
    flyer("enemy_swarm_carrier", {0.5, 0.35}),
    flyer("enemy_swarm_wasp", {0.45, 0.35}),
    hw_lantern(),
    flyer("enemy_hw_bat", {0.5, 0.4}),
    flyer("enemy_hell_bat", {0.5, 0.42}),
    flyer("enemy_mech_gunship", {0.5, 0.45}),
    flyer("enemy_neon_drone", {0.5, 0.4}),
    flyer("enemy_orb_fighter", {0.55, 0.45}),
    flyer("enemy_orb_repair", {0.5, 0.4}),
    with_cloth(flyer("enemy_sk_tengu", {0.45, 0.35}), {0.4, 0.55}),
    with_cloth(flyer("enemy_hw_broom", {}, false), {0.35, 0.5}),
    // floaters (7)
    plain("enemy_abyss_boss", RigKind::Floater),
    plain("enemy_abyss_jelly", RigKind::Floater),
    mounted(plain("enemy_abyss_squid", RigKind::Floater), {0.5, 0.6}, UPRIGHT, 0.9, {0.82, 0.55}),
    plain("enemy_bio_spore", RigKind::Floater),
    cosmic_saucer(),
    plain("enemy_nano_boss", RigKind::Floater),
    plain("enemy_nano_cloud", RigKind::Floater),
    // blobs (7)
    plain("enemy_abyss_eel", RigKind::Blob),
    plain("enemy_bio_slime", RigKind::Blob),
    plain("enemy_bio_slimelet", RigKind::Blob),
    plain("enemy_nano_cell", RigKind::Blob),
    plain("enemy_swarm_rover", RigKind::Blob),
    plain("enemy_hw_pumpkin", RigKind::Blob),
    with_tail(plain("enemy_sk_orochi", RigKind::Blob), {0.1, 0.7}),
}};

namespace {

// Keys and values point into rows, so the array must outlive the map; the tables here have static
// storage. emplace keeps the first row of a repeated id and silently ignores later ones.
template <class Row, size_t N>
const std::unordered_map<std::string_view, const Row*> index_of(const std::array<Row, N>& rows) {
    std::unordered_map<std::string_view, const Row*> map;
    for (const Row& row : rows)
        map.emplace(row.id, &row);
    return map;
}

} // namespace

// Multiples of the body radius r. The switch has no default label, so a compiler that checks enum
// switches can point out a newly added kind; until it gets a case, that kind falls through to 4.0.
double EnemyRigs::gen_size(RigKind kind) {
    switch (kind) {
    case RigKind::Walker:
    case RigKind::Quad:
        return 4.4;
    case RigKind::Legged:
    case RigKind::Floater:
        return 3.8;
    case RigKind::Flyer:
        return 3.9;
    case RigKind::Blob:
        return 3.2;
    case RigKind::None:
        break;
    }
    return 4.0;
}

// Corrects single figures whose kind's size doesn't suit them. The eel, a blob, comes to 3.2 ×
// 1.25 = 4.0 times r.
double EnemyRigs::gen_scale(std::string_view id) {
    if (id == "enemy_hw_broom")
        return 1.4;
    if (id == "enemy_abyss_eel")
        return 1.25;
    return 1.0;
}

const HandRig* EnemyRigs::rig(std::string_view id) {
    for (const HandRig& r : RIGS)
        if (r.id == id)
            return &r;
    return nullptr;
}

const RigRecord* EnemyRigs::record(std::string_view id) {
    // Built once, on the first call, and kept for the rest of the run; the language makes this
    // initialisation thread-safe. Later lookups hash the id and allocate nothing.
    static const auto table = index_of(DATA);
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second;
}

// Covers the generic table alone, so a hand-tuned id such as enemy_ghoul also gives None.
RigKind EnemyRigs::kind_of(std::string_view id) {
    const RigRecord* r = record(id);
    return r ? r->kind : RigKind::None;
}

// For the broom with r = 10 this is 10 × 3.9 × 1.4 = 54.6. An id without a generic row still gets
// a usable extent, 4.0 × r.
double EnemyRigs::gen_extent(std::string_view id, double r) {
    return r * gen_size(kind_of(id)) * gen_scale(id);
}

// The names must stand in the order of the EnemyPart enumerators, because the value is the index.
// They become the suffix of the image names, so renaming one here means renaming the pictures too.
// An enumerator added without a name would yield an empty view.
std::string_view EnemyRigs::part_name(EnemyPart part) {
    static constexpr std::array<std::string_view, static_cast<size_t>(EnemyPart::Count)> NAMES = {
        "torso", "body",     "head",     "arm",      "leg",     "leg2",       "cloth",      "wing",
        "tail",  "weapon",   "cap",      "tentacle", "core",    "tentacle_a", "tentacle_b", "tentacle_c",
        "bell",  "strand_a", "strand_b", "strand_c", "foxtail", "coil",       "neck",       "neck_closed"};
    size_t i = static_cast<size_t>(part);
    // Count and values beyond it give an empty view instead of reading past the array.
    return i < NAMES.size() ? NAMES[i] : std::string_view();
}
