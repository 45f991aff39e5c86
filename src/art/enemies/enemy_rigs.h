#pragma once
// The cut-out figures of the enemy kinds: how each kind is assembled from its part images (torso, arms, legs,
// wings, tails, weapons) when the packed content holds them. RIGS are the eleven hand-tuned figures of the first
// roster; DATA the generic figures of the other 71 kinds, each animated by the motion of its kind. Every fraction is
// of the figure's main image (its torso or body) unless said otherwise. Without part images a kind is drawn from its
// procedural body (EnemyArt), and these tables only size it in the menus' icons and pick its death animation.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

// The part images a figure can be made of; each is looked up as "<enemy id>_<name>".
enum class EnemyPart : uint8_t {
    Torso,
    Body,
    Head,
    Arm,
    Leg,
    Leg2,
    Cloth,
    Wing,
    Tail,
    Weapon,
    Cap,
    Tentacle,
    Core,
    TentacleA,
    TentacleB,
    TentacleC,
    Bell,
    StrandA,
    StrandB,
    StrandC,
    Foxtail,
    Coil,
    Neck,
    NeckClosed,
    Count
};

// The generic figures' motions.
enum class RigKind : uint8_t { None, Walker, Legged, Quad, Flyer, Floater, Blob };
enum class WeaponMode : uint8_t { Upright, Club, Shield };

// One further part image of a generic figure. A part the record does not list is never drawn, whatever images exist.
struct RigEntry {
    bool listed = false;
    // The point of the part's own image that sits on its joint, as a fraction of that image.
    Vec2 pivot{0.5, 0.05};
    // A fixed turn added to the animated one, radians.
    double angle = 0;
    // Mirrored about its pivot.
    bool flip = false;
    // The joint on the main image, for tails, a flyer's wing and cloth.
    Vec2 at;
    // The arm's hand point in its own image.
    Vec2 hand{0.5, 0.9};
};

struct RigWeapon {
    bool listed = false;
    // The point of the weapon image that is held (or mounted).
    Vec2 grip{0.5, 0.5};
    WeaponMode mode = WeaponMode::Upright;
    double tilt = 0;
    double size = 1;
    // A fixed arm angle that replaces the arm's swing.
    bool posed = false;
    double pose = 0;
    // A fixed mount on the main image in place of the hand (quads and floaters always mount).
    bool mounted = false;
    Vec2 at;
};

// A generic figure: a row of DATA.
struct RigRecord {
    std::string_view id;
    RigKind kind = RigKind::None;
    // Walker: the arms' and legs' joints and the joint of cloth and wing.
    Vec2 shoulder{0.5, 0.45};
    Vec2 hip{0.5, 0.9};
    // Walker and legged: the cloth and wing joint; quad: the back hip.
    Vec2 back{0.25, 0.35};
    // Legged: two or three hip joints.
    std::array<Vec2, 3> legs{};
    int leg_count = 0;
    // Quad: the front hip, whose height sets how high the body stands.
    Vec2 front{0.7, 0.75};
    RigEntry arm, leg, leg2, cloth, wing, tail;
    // A floater's tentacles: one image on up to four joints.
    RigEntry tentacle;
    std::array<Vec2, 4> tentacles{};
    int tentacle_count = 0;
    RigWeapon weapon;
};

// A hand-tuned figure of the first roster: walking, flying or crawling.
struct HandRig {
    enum class Form : uint8_t { Walk, Fly, Crawl };
    std::string_view id;
    Form form = Form::Walk;
    // Walking: the arms' joint, the legs' joint, the cape's and the head's joints (when has_back, has_neck), drawn
    // height from feet to the top of the torso in multiples of r, mirrored arms, no legs (it floats).
    Vec2 shoulder;
    Vec2 hip{0.5, 1.0};
    bool has_back = false;
    Vec2 back;
    bool has_neck = false;
    Vec2 neck;
    double h = 4.0;
    bool flip_arm = false;
    bool ghost = false;
    // Flying: the wing's joint on the body and pivot in the wing image, drawn width in multiples of r, wing scale.
    Vec2 wing;
    Vec2 wing_root;
    double w = 4.0;
    double wing_scale = 1.0;
    // Crawling: the tail's joint on the body and pivot in the tail image (w as above).
    Vec2 tail;
    Vec2 tail_root;
};

class EnemyRigs {
public:
    static const std::array<HandRig, 11> RIGS;
    static const std::array<RigRecord, 71> DATA;

    // Drawn size of a generic figure, in multiples of r, by kind.
    static double gen_size(RigKind kind);
    // A few kinds are drawn larger than their kind's size.
    static double gen_scale(std::string_view id);
    // Strips of the wave warp.
    static constexpr int WAVE_STRIPS = 12;

    static const HandRig* rig(std::string_view id);
    static const RigRecord* record(std::string_view id);
    // The kind of a kind's DATA row; None without one.
    static RigKind kind_of(std::string_view id);
    // The drawn size of a kind's generic figure: r × its kind's size (4 without a row) × its own scale.
    static double gen_extent(std::string_view id, double r);
    // The part-image name of a part ("torso", "tentacle_a", ...).
    static std::string_view part_name(EnemyPart part);
};
