#pragma once
// The animated head of every night-result popup: an emblem that tells the outcome at a glance (a rising sun for a
// won night, a crown for a won campaign, a cracked shield for a lost night, a skull for a fallen citadel), a large
// title and a one-line subtitle, an optional row of three stars that pop in one after another with a chime for
// each one earned, drifting sparks and, for the two happy outcomes, slowly turning rays. Pointer-transparent, of a
// fixed width; the result popup builders put it first. Its sparks come from a generator of its own, so a banner
// never changes any other random draw.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/ui/control.h"

class Label;
class Tween;

class ResultBanner : public Control {
public:
    enum Mood { DAWN = 0, VICTORY = 1, DEFEAT = 2, GAME_OVER = 3 };

    static constexpr double WIDTH = 596;
    static constexpr double EMBLEM_Y = 82;
    static constexpr double HEIGHT = 236;
    static constexpr double HEIGHT_STARS = 300;
    static constexpr int MAX_SPARKS = 24;
    static constexpr double SPARKS_PER_SECOND = 14;
    // The star row: a wait, then each slot pops over POP seconds; an earned one chimes when its pop ends.
    static constexpr double STAR_WAIT = 0.35;
    static constexpr double STAR_POP = 0.32;

    struct Spark {
        Vec2 position;
        Vec2 velocity;
        double age = 0;
        double life = 1;
    };

    // stars −1: no star row.
    static std::unique_ptr<ResultBanner> make(Mood mood, std::string title, std::string subtitle, const Color& colour,
                                              int stars = -1);

    ResultBanner();

    Mood mood = DAWN;
    Color accent{0.42, 0.8, 0.5, 1};
    int stars = -1;

    // Seconds since the banner came.
    double time() const { return _time; }
    // 0 (hidden) to 1 (full size) per star slot, overshooting while it pops.
    const std::array<double, 3>& pops() const { return _pop; }
    const std::vector<Spark>& sparks() const { return _sparks; }
    Label* title_label() const;
    Label* subtitle_label() const;
    // The emblem's centre.
    static Vec2 emblem_centre() { return {WIDTH / 2, EMBLEM_Y}; }
    // The 10 points of a star of outer radius r about c, the first straight up.
    static std::vector<Vec2> star_points(Vec2 c, double r);

    void on_enter() override;
    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    void _step_sparks(double dt);
    void _draw_sun(Canvas& canvas) const;
    void _draw_crown(Canvas& canvas) const;
    void _draw_shield(Canvas& canvas) const;
    void _draw_skull(Canvas& canvas) const;
    void _draw_stars(Canvas& canvas) const;

    double _time = 0;
    std::array<double, 3> _pop{0, 0, 0};
    std::vector<Spark> _sparks;
    Rng _rng;
    bool _popped = false;
    std::shared_ptr<Tween> _pop_tween;
    Handle<Label> _title;
    Handle<Label> _subtitle;
};
