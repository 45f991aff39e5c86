#pragma once
// What a cosmetic does to the towers: for each tower of a list one row with the tower at levels 1, 2 and 3 side by
// side in a look, each with its level stars under it, and, when a shot-trail style is given, each tower firing
// looping arcing shots whose trail is drawn in that style (without one the turrets sway). It previews a skin set
// without a card picture and a trail cosmetic (the collection's trail cards, the shop's offers and its large view).
// draw_trail draws a trail in any of the styles onto any canvas. Pointer-transparent; redrawn at most 30 times a
// second and only on screen.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/control.h"

class Canvas;

class TierPreview : public Control {
public:
    static constexpr double FRAME_TIME = 1.0 / 30.0;
    // Shots a second of each tower, and how far apart the columns fire (a fraction of a shot).
    static constexpr double SHOT_RATE = 0.85;
    static constexpr double COLUMN_STEP = 0.29;
    static constexpr int TRAIL_POINTS = 14;
    static constexpr double TRAIL_SPACING = 0.05;

    static std::unique_ptr<TierPreview> make(std::string skin, std::string trail, std::vector<std::string> towers,
                                             Vec2 size);

    TierPreview();

    // The look the towers wear; "" is the player's chosen set.
    std::string skin;
    // "ember", "petal", "void" or any other text for the plain trail in the tower's colour; "" fires no shots.
    std::string trail;
    // One row per tower, top to bottom.
    std::vector<std::string> towers = {"tower_cannon"};
    bool show_stars = true;

    // Newest point first; w scales every width; colour is the plain trail's and its head's.
    static void draw_trail(Canvas& canvas, const std::vector<Vec2>& points, const std::string& style, double w,
                           double t, const Color& colour);
    // The points of a shot from muzzle toward target at a phase 0..1 of its flight: the head first, then up to 13
    // more behind it along the arc, none below phase 0.
    static std::vector<Vec2> shot_points(Vec2 muzzle, Vec2 target, double s, double phase);
    // The phase of column k's shot at time t.
    static double shot_phase(double t, int k);
    // The player's chosen skin set: the profile's "skin", "auto" (the classic look) when missing.
    static std::string _player_skin();
    // The look the towers are drawn in: skin, or the player's set; "auto" draws the classic look.
    std::string shown_skin() const;
    // The base point of tower k of row r, and the scale it is drawn at, for a preview of that size.
    struct Column {
        Vec2 base;
        double scale = 1;
    };
    Column column(Vec2 size, size_t row, int k) const;

    void set_time(double t) { _time = t; }
    double time() const { return _time; }

    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    void _draw_shot(Canvas& canvas, Vec2 muzzle, Vec2 target, double s, int k, const Color& colour) const;

    double _time = 0;
    double _since_redraw = 0;
};
