#pragma once
// One walking or flying enemy of a night, in the battle's enemy layer, positioned in stage units, or the one enemy
// a menu's icon shows (a preview). Its logic half: its state, set-up from a definition record, speed, damage with
// armour, healing, burning and slowing with their timers, the per-step status tick and its last animations (death,
// shatter, boss fall, absorb), each of which frees the enemy when it ends. The battle moves it, routes damage to it
// and kills it; the boss rules steer bosses through the fields marked below. Its drawing half (enemy_draw.cpp)
// paints the whole enemy in its own frame from the same fields: shadow, glow, boss rings and aura, status marks,
// the body (from part images when the content has them, else its baked atlas frame or procedural twin) and the
// health bar. Drawing keeps nothing between frames but the scale of its part images.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "art/enemies/enemy_art.h"
#include "art/enemies/enemy_figure.h"
#include "enemies/boss_state.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/visual.h"

struct EnemyData;
class EnemyFx;
class SpritePen;
class Texture;

class Enemy : public Visual {
public:
    // The scale at which a boss that is not a preview is drawn.
    static constexpr double BOSS_SCALE = 1.3;
    // Drawing depths of ground and flying enemies; effects and debris are layered against these.
    static constexpr int GROUND_Z = 20;
    static constexpr int FLYING_Z = 30;
    // A hasted enemy walks this much faster.
    static constexpr double HASTE_FACTOR = 1.3;
    static constexpr double SPAWN_GROW_TIME = 0.4;
    // A smaller sideways move keeps the facing.
    static constexpr double FACING_MIN_MOVE = 0.05;
    // A boss fall lasts at least this long, and at most the longer one: a death sound of no sensible length never
    // keeps a boss on the field.
    static constexpr double FALL_MIN = 0.8;
    static constexpr double FALL_MAX = 10.0;
    // The fall of a boss without a death sound.
    static constexpr double FALL_DEFAULT = 2.5;
    // The eight directions and the width of a boss's white rim.
    static constexpr std::array<Vec2, 8> OUTLINE_DIRS = {
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7, 0.7}, {-0.7, 0.7}, {0.7, -0.7}, {-0.7, -0.7}}};
    static constexpr double OUTLINE_PX = 2.6;

    Enemy();

    // The fields the battle's walk reads or writes for every enemy every step come first, together with the private
    // ones it needs, in three cache lines of their own (those it needs least in the last), so that the walk touches
    // as few lines of each enemy as it can.

    // The distance walked and the length of its route; set by the battle at spawn.
    alignas(64) double progress = 0.0;
    double path_length = 1.0;
    // The segment of its route it was last placed on, where the next placement looks first.
    size_t route_segment = 0;
    // Kept by the battle's curse pass: within the square root of curse_clear_r2 of curse_clear_at (0: no such
    // circle known) the same curse auras of generation curse_clear_generation reach a point, for curse_clear_mult.
    Vec2 curse_clear_at;
    double curse_clear_r2 = 0.0;
    double curse_clear_mult = 1.0;
    // Factor on every damage taken, rewritten by the battle's curse auras each step.
    double curse_mult = 1.0;
    // Laid by nearby bosses' passives and reset every step.
    double aura_speed = 1.0;
    double aura_armor = 0.0;
    // A boss's own speed factor: 0 while rising or casting.
    double boss_speed = 1.0;
    // A hasted enemy walks 1.3 times as fast.
    double haste_t = 0.0;
    // Counted down by the battle's enemy step together with the burn damage.
    double burn_time = 0.0;

private:
    // The kind's speed times the night's speed factor, and its regeneration; kept at set-up.
    double _base_speed = 0.0;
    double _regen = 0.0;
    double _slow_factor = 1.0;
    double _slow_time = 0.0;
    double _spawn_t = 0.0;
    // Of the kind's record, kept at set-up: the step asks for them many times over.
    bool _flying = false;
    bool _boss = false;
    bool _healer = false;

public:
    // False once killed, leaked or devoured; a dead enemy takes no damage and no healing.
    bool alive = true;
    // Towers do not target it and no damage reaches it.
    bool untargetable = false;
    // Nothing draws this enemy (a battle in its simulation mode): the status tick leaves its look alone.
    bool headless = false;
    // Its route: a position in the battle's curves; set by the battle at spawn.
    int path_index = 0;
    uint32_t curse_clear_generation = 0;
    // May fall below 0 on the killing hit.
    double hp = 1.0;
    double max_hp = 1.0;
    double burn_dps = 0.0;
    // The definition record; set by setup.
    const EnemyData* data = nullptr;

    // Seconds until the next blow at a wall, and whether a wall holds it in this step.
    double attack_cooldown = 0.0;
    bool is_attacking_wall = false;
    // The boss state of a boss with a kit; null for every other enemy, which thus costs no allocation of its own.
    std::unique_ptr<BossState> boss;
    bool immune_slow = false;
    bool immune_burn = false;
    bool enraged = false;
    // Live-event marks.
    bool elite = false;
    bool wanted = false;
    // Damage gathered for the next floating number, the wait until it may show, and whether it holds a big hit.
    double dmg_acc = 0.0;
    double dmg_tick = 0.0;
    bool dmg_big = false;

    // Prepares a new enemy before it joins the scene; hp_scale is the night's hit-point factor (1 for bosses).
    void setup(const EnemyData* enemy_data, double hp_scale, bool preview = false);

    // Distance still to walk.
    double remaining() const { return path_length - progress; }
    // Walking speed in units per second along the route. Inline: the walk asks for it for every enemy every step.
    // The factors in the order base, slow, aura, boss, haste; one that does not apply is left out rather than
    // multiplied in as 1, which gives the same number.
    double current_speed() const {
        double speed = _base_speed;
        if (_slow_time > 0.0) {
            speed *= _slow_factor;
        }
        speed *= aura_speed;
        speed *= boss_speed;
        if (haste_t > 0.0) {
            speed *= HASTE_FACTOR;
        }
        return speed;
    }
    // Hit points regained per second while not burning, and whether it heals those around it (of its kind).
    double regen_rate() const { return _regen; }
    bool is_healer() const { return _healer; }
    bool is_slowed() const { return _slow_time > 0.0; }
    bool is_burning() const { return burn_time > 0.0; }
    bool is_flying() const { return _flying; }
    bool is_boss() const { return _boss; }
    double body_radius() const { return _radius; }
    const std::string& kind_id() const;

    // Applies one hit and returns the damage dealt (which may exceed the hit points left).
    double take_damage(double amount, bool ignore_armor = false, bool flash = true);
    void heal(double amount);
    // The strongest rate and the longest time win, together.
    void apply_burn(double dps, double duration);
    // percent is a fraction: 0.3 slows by 30 %.
    void apply_slow(double percent, double duration);
    // What a step of dt seconds takes off the status timers, worked out once for all the enemies of that step.
    struct StepTimes {
        double dt = 0.0;
        double grow = 0.0;
        double squash = 0.0;
        double lunge = 0.0;
    };
    static StepTimes step_times(double dt);
    // Timers, slow and appearance of one battle step; called before the enemy moves. Inline: the walk runs it for
    // every enemy every step, and without a drawing (headless) it is only the timers that change the game.
    void tick_status(double dt) { tick_status(step_times(dt)); }
    void tick_status(const StepTimes& step) {
        const double dt = step.dt;
        // Most timers stand at their end: tested first, they cost a compare each.
        if (_spawn_t < 1.0) {
            _spawn_t = std::min(1.0, _spawn_t + step.grow);
        }
        if (haste_t > 0.0) {
            haste_t = std::max(0.0, haste_t - dt);
        }
        if (_slow_time > 0.0) {
            _slow_time -= dt;
            if (_slow_time <= 0.0) {
                _slow_factor = 1.0;
            }
        }
        if (!headless) {
            _tick_look(step);
        }
    }

    // Grow-in progress 0..1 (split children start half grown).
    double spawn_progress() const { return _spawn_t; }
    void set_spawn_progress(double t) { _spawn_t = t; }
    double speed_factor() const { return _speed_mult; }
    double armor_bonus() const { return _armor_bonus; }
    double slow_factor() const { return _slow_factor; }
    double facing() const { return _facing; }
    bool is_preview() const { return _preview; }
    bool is_dying() const { return _dying; }
    bool has_shattered() const { return _shattered; }

    // Last animations. Each runs once (a second call of any of them does nothing) and frees the enemy at its end.
    // The ordinary death: a short pop, squash or spin by kind, or a quick fade after a shatter.
    void play_death();
    // A boss's fall for max(duration, 0.8) seconds.
    void play_boss_death(double duration);
    // Drawn into a point (the core on a leak): 0.25 seconds.
    void play_absorb(Vec2 target);
    // Seconds the death animation of this enemy lasts, as play_death would choose it now.
    double death_duration() const;
    // Throws the enemy's part images as debris into the battle's effects (a blob splats, a floater bursts into a
    // ring and smoke); true only when pieces were thrown. Never for bosses, previews and the wraith.
    bool shatter(EnemyFx& fx);
    // The wall-strike pose, which the status tick lets decay.
    void lunge();
    // A boss's fall style by its id ("topple_fwd" for any other id).
    static std::string boss_fall_style(std::string_view id);
    // A fall that accelerates to the ground at ti and rebounds one and a half times, at most about 5 %, by t = 1.
    static double fall_curve(double t, double ti = 0.55);
    // One step of a boss fall at t in 0..1: a turn about the feet, a scale, an offset in stage units, an alpha and a
    // colour factor. dir is the side the boss walks away from (−facing); r its body radius, col its base colour.
    struct FallPose {
        double turn = 0;
        Vec2 scale{1, 1};
        Vec2 offset;
        double alpha = 1;
        Color tint{1, 1, 1, 1};
    };
    static FallPose fall_pose(std::string_view style, double t, double dir, double r, const Color& col);

    // Advances the last animation, which runs on real time.
    void update(double delta) override;
    // Ends the last animation now and frees the enemy; nothing when none runs.
    void end_last();

    // The cached premultiplied image "assets/battle/<name>.png", or null; each name is looked up once, and a name
    // outside [a-z0-9_] never becomes a path.
    static std::shared_ptr<Texture> pm_tex(std::string_view name);
    static std::shared_ptr<Texture> status_tex(std::string_view kind);
    // The pictures an enemy may draw on every frame over its body.
    enum class Mark { Regen, Burn, Slow, Curse, Enrage, Shield, Veil, Count };
    // pm_tex() of a mark, held by the enemy (a miss too) until the content changes, so that a crowd of marked
    // enemies costs no name building and no look-up per frame.
    const std::shared_ptr<Texture>& mark_tex(Mark mark);

    // ---- drawing ----
    // Joins the sprite atlas's users when something draws it (not a preview, not headless).
    void on_enter() override;
    void draw(Canvas& canvas) override;
    // The animation clock, seconds; a menu's icon and the tools move it themselves.
    double anim() const { return _anim; }
    void set_anim(double seconds) { _anim = seconds; }
    // The stage units one part-image pixel covers now; 0 while the body never came from part images.
    double art_scale() const { return _draw_k * std::fabs(scale.y); }
    // The part images of its kind, looked up on the first drawing; tools and tests may give their own.
    const EnemyParts& parts();
    void set_parts(std::shared_ptr<const EnemyParts> parts) { _parts = std::move(parts); }
    // Which drawer the body takes from the part images its kind has (None: its atlas frame or procedural body).
    FigureDrawer figure_drawer() { return EnemyFigure::choose(kind_id(), parts()); }
    // How a menu's icon of side `box` shows this enemy: the scale that fits its figure (0.86 of the box for a
    // hand-tuned one, 0.84 for a generic or articulated one) or a box of 4.4 r around its procedural body, and the
    // point of the icon its path point goes to (half the width; half the height for flyers, 0.56 for others).
    struct IconPlacement {
        double scale = 1;
        Vec2 at;
    };
    IconPlacement icon_placement(double box);
    // The factor of the hit flash on the body's colours: 3 right after a hit, back to 1 within 0.08 s.
    double flash_factor() const { return 1.0 + 2.5 * std::clamp(10.0 * _flash, 0.0, 0.85); }

private:
    enum class Last { None, Death, BossFall, Absorb };
    // The ordinary death's form, chosen when it starts.
    enum class DeathForm { Pop, Faded, Drone, Ghoul, Boss, Blob };
    void _start_last(Last kind, double duration);
    // The drawn part of the status tick: the look's timers, facing, body scale, fade-in and trail.
    void _tick_look(const StepTimes& step);
    void _pose_last(double t);
    void _boss_fall(double t);

    // The body at the body anchor by the drawer its images allow; the local y of the top of the drawn art, or
    // infinity when the drawer cannot tell (an atlas or procedural frame).
    double _draw_body(Canvas& canvas, SpritePen& pen, Vec2 body, double lean, const Color& tint, int frame);
    void _draw_boss_aura(Canvas& canvas, SpritePen& pen, double r);
    void _draw_marks(Canvas& canvas, SpritePen& pen, Vec2 body, double top_y, double art_top);
    void _draw_health_bar(SpritePen& pen, Vec2 body, double art_top);
    // An image's colour on this enemy's canvas: premultiplied when it blends like the atlas.
    Color _image_color(const Color& c) const;

    double _speed_mult = 1.0;
    double _armor_bonus = 0.0;
    bool _preview = false;
    Last _last = Last::None;
    double _radius = 14.0;
    double _flash = 0.0;
    double _anim = 0.0;
    double _squash = 0.0;
    double _lunge = 0.0;
    Vec2 _last_pos;
    bool _has_last_pos = false;
    bool _dying = false;
    bool _shattered = false;
    double _facing = 1.0;
    double _glow_alpha = 0.45;
    std::vector<Vec2> _trail;
    double _fall_dur = 2.5;
    // The last animation (its kind is with the fields above): its form, real seconds since it started and its length,
    // and where it started from.
    DeathForm _form = DeathForm::Pop;
    double _last_t = 0.0;
    double _last_dur = 0.0;
    Vec2 _from_pos;
    Vec2 _from_scale;
    double _from_rotation = 0.0;
    double _from_alpha = 1.0;
    Vec2 _to_pos;
    std::vector<Vec2> _jolts;
    std::string _fall_style;
    Vec2 _fall_feet;

    // Drawing: the kind's art row and frame keys (a key of its own for a kind in no table), its part images, and
    // the scale its last part-image drawer used.
    const EnemyArt::Kind* _art = nullptr;
    std::span<const std::string> _keys;
    std::string _own_key;
    std::shared_ptr<const EnemyParts> _parts;
    double _draw_k = 0.0;
    // mark_tex()'s pictures, which of them were looked up, and the content generation they belong to.
    std::array<std::shared_ptr<Texture>, static_cast<size_t>(Mark::Count)> _marks;
    std::array<bool, static_cast<size_t>(Mark::Count)> _marks_known{};
    uint64_t _marks_generation = 0;
};
