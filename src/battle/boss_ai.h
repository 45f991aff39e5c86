#pragma once
// The bosses' rules: their kits, the rise, passives, enrage, thresholds with their guard, the focus reduction,
// shields, casts and every skill with the tower curse that follows it. The battle calls in at four places: when a
// boss spawns, every step before the enemies move, on every hit, and after a hit or a wall blow.
//
// Class-level only and never instantiated: all state of one boss lives in the BossState of its Enemy. The rules
// a test may switch off are the battle's options (BattleOptions).
//
// The concerns are split over boss_ai.cpp (kits and the boss state), boss_ai_behaviour.cpp (set-up, the step,
// hits, walls, the start of a cast and the passives' table), boss_ai_skills.cpp (the skills' table, the delayed
// strikes, jumps, stuns and summons) and boss_ai_curses.cpp (tower pickers, debuffs and the tower-curse table).

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

class Battle;
class Enemy;
class Tower;
struct BossState;

// Enemies a kit's skill calls up: the kind, how many, and where ("at", "core" or "ahead").
struct BossSummon {
    std::string_view id;
    int count = 0;
    std::string_view placement;
};

// One boss's kit: its passive rule, its skill and the skill's parameters. Texts are Vietnamese sources.
struct BossKit {
    std::string_view boss;
    std::string_view passive;
    std::string_view passive_name;
    std::string_view passive_desc;
    std::string_view skill;
    std::string_view skill_name;
    std::string_view skill_desc;
    // Base cooldown, seconds.
    double cd = 0.0;
    // Hit-point factor; 0 stands for HP_FACTOR.
    double hp = 0.0;
    BossSummon summon{};
    // Distance jumped along the path, and seconds hidden before the jump.
    double dash = 0.0;
    double hide = 0.0;
    // Radius of the skill's area, seconds of stun, and towers affected.
    double radius = 0.0;
    double stun = 0.0;
    int count = 0;

    bool empty() const { return boss.empty(); }
    double hp_factor() const;
};

// What one passive does at each moment of a boss's life where it works; null where it does nothing.
struct BossPassive {
    std::string_view passive;
    // At spawn, once the boss state is made.
    void (*spawn)(Enemy& boss) = nullptr;
    // Every step once risen, before enrage and the boss's timers.
    void (*step)(Battle& battle, Enemy& boss, BossState& s, double dt) = nullptr;
    // On a hit that reaches the boss's rules, before the ward, the guard, the focus and the shields: the damage
    // left; source is the firing tower or null.
    double (*hit)(Battle& battle, Enemy& boss, BossState& s, double amount, Tower* source) = nullptr;
    // After a hit that left the boss alive and after the thresholds, with the share of its hit points lost.
    void (*after_hit)(Battle& battle, Enemy& boss, BossState& s, double lost) = nullptr;
    // After each blow at a wall.
    void (*wall_hit)(Battle& battle, Enemy& boss) = nullptr;
    // At the end of a jump along the path that started at from.
    void (*dash)(Battle& battle, Enemy& boss, Vec2 from) = nullptr;
};

// One skill: the warning of its wind-up, and what it does when the wind-up ends.
struct BossSkill {
    std::string_view skill;
    // An upright warning stands around the cast's target with the radius warning (the kit's radius when 0); any
    // other lies flat at the boss's feet, 2.4 body radii wide.
    bool upright = false;
    double warning = 0.0;
    // The cast aims at a random tower near the boss, and is dropped when there is none.
    bool at_tower = false;
    // When the wind-up ends.
    void (*execute)(Battle& battle, Enemy& boss, const BossKit& kit) = nullptr;
    // When a boss that hid for the skill comes up again, after its jump.
    void (*surface)(Battle& battle, Enemy& boss) = nullptr;
};

// How a boss's tower curse picks its towers.
enum class CursePick { STRONGEST, NEAREST, RANDOM, MARK, STRETCH };

// One row of the tower-curse table: which towers a boss curses after every cast, with what and for how long, and
// the bolt drawn from the boss to each (when bolt_color has alpha).
struct TowerCurse {
    std::string_view boss;
    CursePick pick = CursePick::NEAREST;
    int count = 0;
    double reach = 0.0;
    std::string_view debuff;
    double seconds = 0.0;
    Color bolt_color{0, 0, 0, 0};
    // Heights of the bolt's ends above the boss and above the tower.
    double bolt_from = 0.0;
    double bolt_to = 0.0;
};

class BossAI {
public:
    static constexpr double CAST_TIME = 1.0;
    static constexpr double MISSILE_FLIGHT = 0.45;
    static constexpr double FIRST_CAST = 6.0;
    static constexpr double RISE_TIME = 2.0;
    static constexpr std::array<double, 3> THRESHOLDS = {0.75, 0.5, 0.25};
    static constexpr double GUARD_TIME = 1.2;
    static constexpr double GUARD_MULT = 0.4;
    static constexpr int FOCUS_FREE = 3;
    static constexpr double FOCUS_STEP = 0.05;
    static constexpr double FOCUS_MAX = 0.3;
    static constexpr double FOCUS_WINDOW = 1.0;
    // Vertical squash of rings and warnings drawn on the ground at a boss's feet.
    static constexpr double GROUND = 0.5;
    static constexpr double HP_FACTOR = 0.9;
    static constexpr double ENRAGE_SPEED = 1.15;
    static constexpr double ENRAGE_CD = 0.75;
    // Beyond this a tower is far for the "orbital_shield" passive.
    static constexpr double FAR_TOWER = 260.0;
    static constexpr std::string_view SCARECROW = "enemy_hw_scarecrow";
    // The rules every boss shares, as the player reads them.
    static constexpr std::string_view COMMON_RULES =
        "Mọi trùm: trồi lên 2 giây không bị bắn rồi tung chiêu ngay; tụt 75%, 50%, 25% máu là tung chiêu và gồng "
        "mình giây lát; Ý Chí Chúa Tể: càng nhiều tháp cùng bắn, trùm càng chịu đòn tốt (tối đa giảm 30%).";

    static const std::array<BossKit, 16> KITS;
    // One row per passive and one per skill, in the order of the kits.
    static const std::array<BossPassive, 16> PASSIVES;
    static const std::array<BossSkill, 13> SKILLS;
    static const std::vector<TowerCurse> TOWER_CURSES;

    // ---- kits and state ----
    // The kit of an enemy id; an empty kit when there is none.
    static const BossKit& kit(std::string_view id);
    // True when the enemy's kind is a boss with a kit.
    static bool has_kit(const Enemy* enemy);
    static bool has_kit(const Enemy& enemy) { return has_kit(&enemy); }
    // The kit's passive id; "" for no enemy or one without a kit.
    static std::string passive_id(const Enemy* enemy);
    // Where ground rings and warnings of a boss are centred.
    static Vec2 feet(const Enemy& enemy);
    // A fresh boss state for a boss of that maximum hit points at the current tier.
    static BossState new_state(double max_hp);
    // The rows of a passive id and of a skill id, or null.
    static const BossPassive* passive_of(std::string_view passive);
    static const BossSkill* skill_of(std::string_view skill);

    // ---- behaviour ----
    // Gives a fresh boss its kit's hit points, its boss state and its starting flags.
    static void init_boss(Battle& battle, Enemy& enemy);
    // Clears every aura (enemy speed and armour, tower range) before the bosses lay them again.
    static void reset_auras(Battle& battle);
    // The tower half of that (the battle clears the enemies' half in its own pass over them).
    static void reset_tower_auras(Battle& battle);
    // One step of one living boss.
    static void tick(Battle& battle, Enemy& enemy, double dt);
    // The damage left of amount for any enemy (0 when it cannot be hit now); source is the firing tower or null.
    static double on_hit(Battle& battle, Enemy& enemy, double amount, Tower* source);
    // Threshold and passive reactions after a hit that left a boss alive.
    static void after_hit(Battle& battle, Enemy& enemy, double hp_before);
    // After each blow of a boss at a wall.
    static void on_wall_hit(Battle& battle, Enemy& enemy);
    // The full cooldown: the kit's, shortened while enraged, times the tier's factor.
    static double cd(const BossKit& kit, const Enemy& enemy);
    // A living pumpkin king stands near the enemy.
    static bool king_near(const Battle& battle, const Enemy& enemy);
    static void begin_cast(Battle& battle, Enemy& enemy);

    // ---- skills ----
    // The skill, then the tower curse, then the battle hears the cast is over.
    static void execute(Battle& battle, Enemy& boss);
    static void resurface(Battle& battle, Enemy& boss);
    static void dash(Battle& battle, Enemy& boss, double distance);
    // Stuns the towers within radius of the point for the seconds (a longer stun already on one stays).
    static void stun_area(Battle& battle, Enemy& boss, Vec2 point, double radius, double seconds);
    static void spawn_near(Battle& battle, Enemy& boss, std::string_view id, int count, std::string_view placement);
    // The orbital strike on the marked tower, when it still stands.
    static void orbital_strike(Battle& battle, Enemy& boss);
    static void missile_land(Battle& battle, Enemy& boss);

    // ---- tower curses and pickers ----
    static void tower_curse(Battle& battle, Enemy& boss);
    // Lays one debuff; nothing when the tower is null or no longer stands.
    static void curse(Battle& battle, Tower* tower, std::string_view kind, double seconds);
    static constexpr double ANYWHERE = std::numeric_limits<double>::infinity();
    static std::vector<Tower*> nearest_towers(const Battle& battle, Vec2 point, int n, double max_dist);
    static std::vector<Tower*> strongest_towers(const Battle& battle, Vec2 point, int n, double max_dist);
    // Draws from the battle's seeded generator.
    static std::vector<Tower*> random_towers(Battle& battle, Vec2 point, int n, double max_dist);
    static Tower* random_tower(Battle& battle, const Enemy& boss, double max_dist);
    // The tower of that node id while it still stands in the battle; null otherwise.
    static Tower* tower_by_id(const Battle& battle, uint64_t id);
    // The row of the tower-curse table for a boss id, or null.
    static const TowerCurse* curse_of(std::string_view boss_id);
};
