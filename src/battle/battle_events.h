#pragma once
// What the night announces as it plays, one small struct per kind of moment. The battle emits them through its
// signals at the moment they happen, after its own state has changed; the battlefield's views and the HUD listen
// and draw. Nothing in here is kept: references live only for the emission, and no listener may change the
// night's rules through them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

class Enemy;
class Tower;
struct HitInfo;

// A tower built, raised a level, evolved, sold (gold: the refund), lost with a lost night, or cursed by a boss
// with a debuff it did not have (debuff: its kind).
struct TowerMoment {
    enum class Kind : uint8_t { Built, Upgraded, Evolved, Sold, Lost, Cursed };
    Kind kind;
    Tower& tower;
    int64_t gold = 0;
    std::string_view debuff{};
};

// A wall point built, hit by an enemy's blow, or broken by one.
struct WallMoment {
    enum class Kind : uint8_t { Built, Hit, Broken };
    Kind kind;
    int index = -1;
    Vec2 at{};
};

// A tower fires at its target: a shot leaves the muzzle, or a beam or flame reaches the target at once. Chains
// announce themselves as a ChainMoment instead.
struct ShotMoment {
    Tower& tower;
    Enemy& target;
    Vec2 muzzle;
};

// A chain's path: the tower's muzzle, then each enemy it jumps to, the first one first.
struct ChainMoment {
    Tower& tower;
    const std::vector<Vec2>& points;
};

// A shot, beam or flame lands at a point, before its damage is dealt; target is null when it died on the way.
struct HitMoment {
    Vec2 point;
    Enemy* target = nullptr;
    const HitInfo& hit;
};

// An enemy killed, still on the field and in `enemies`; gold is what it paid, last whether it was the night's
// last enemy.
struct KillMoment {
    Enemy& enemy;
    int64_t gold = 0;
    bool last = false;
};

// The hero's skill as it is cast: the enemies alive then, in the battle's order, with where they stood.
struct HeroMoment {
    const std::string& hero;
    Color color;
    int level = 1;
    const std::vector<Handle<Enemy>>& targets;
    const std::vector<Vec2>& at_cast;
    Vec2 core;
};

// A moment of a boss's kit the battlefield shows: its rise, rage and phases, its casts and what they strike.
struct BossCue {
    enum class Kind : uint8_t {
        Risen,
        Enraged,
        // A threshold of the anti-burst rules was crossed.
        Phase,
        HeadFallen,
        // The boss drank from a wall.
        Fed,
        // A dash that burns the ground from `at` to where the boss stands now.
        LavaTrail,
        // Focus fire is dampened, first time.
        Focus,
        ShieldBroken,
        ArmorBroken,
        // A cast winds up at `at` with reach `radius`; `count` 1 when the warning stands upright.
        CastWarning,
        Vomit,
        // A tower marked for the orbital strike.
        Marked,
        // A curse bolt from the boss to a tower; `count` 1 for the witch's frog curse.
        CurseBolt,
        Shielded,
        // `count` minions devoured.
        Devoured,
        Summoned,
        Warded,
        // The boss went under; `count` 1 for the bats, `at` where they fly to, `seconds` how long.
        Hidden,
        Surfaced,
        // A tentacle grabs a tower as the boss comes up.
        Grabbed,
        Emp,
        MissileFired,
        MissileLanded,
        RebuildFailed,
        Rebuilt,
        Hacked,
        // An enemy drained by the ritual.
        Drained,
        Ritual,
        Bitten,
        Dashed,
        // Towers within `radius` of `at` stunned.
        Stun,
        TowerStunned,
        // A minion called up beside the boss.
        Minion,
        OrbitalStrike,
    };
    Kind kind;
    Enemy& boss;
    Vec2 at{};
    Vec2 to{};
    Tower* tower = nullptr;
    Enemy* other = nullptr;
    double radius = 0.0;
    double seconds = 0.0;
    int count = 0;
};
