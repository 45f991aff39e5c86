#pragma once
// The drawn prize wheel of the events screen's wheel page: a disc of the eight prize segments of LiveOps::WHEEL
// (the big prizes in gold with a star), each with its prize icon and amount, a studded rim of blinking bulbs, a
// gift hub and a fixed pointer at the top. It knows nothing of the spin rules: the page asks LiveOps for the
// result and tells the wheel where to stop; the wheel turns there in 3.6 s, slowing down, with a click for every
// segment boundary it passes, and calls back once. It redraws every frame (the bulbs blink while it is idle too).
//
//     wheel->spin_to(segments.back(), [this] { _celebrate(); });

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/ui/control.h"

class Label;

class FortuneWheel : public Control {
public:
    static constexpr Color SEG_COLORS[2] = {{0.42, 0.08, 0.12}, {0.16, 0.1, 0.2}};
    static constexpr Color BIG{1.0, 0.78, 0.3};
    // Seconds of a spin, whatever its distance.
    static constexpr double SPIN_TIME = 3.6;
    // Full turns added to every spin, and the share of a segment's width the stop may lie from its middle.
    static constexpr int TURNS = 5;
    static constexpr double LANDING_SPREAD = 0.3;
    static constexpr int BULBS = 24;
    // The page's minimum size for it.
    static constexpr double SIZE = 460;

    FortuneWheel();

    // The disc's rotation in radians; it grows (clockwise on screen) while spinning.
    double angle = 0;

    // Starts a spin that ends with the pointer over segment index, its stop drawn within the segment; done runs
    // once when it ends. A call while spinning starts again from the current angle and drops the earlier done.
    void spin_to(int index, std::function<void()> done);
    // The same with the stop at offset (−LANDING_SPREAD..LANDING_SPREAD of a segment) from the segment's middle.
    void spin_to_at(int index, double offset, std::function<void()> done);
    bool spinning() const { return _clock >= 0; }
    // The angle the running spin ends at.
    double target_angle() const { return _end; }
    // Seconds since it was made.
    double time() const { return _time; }
    // Segment boundaries passed (clicks played) since it was made.
    int64_t clicks() const { return _clicks; }

    // The segment count and the width of one segment in radians.
    static int segments();
    static double seg_angle();
    // The segment under the pointer at a rotation.
    static int segment_at(double angle);
    // Where a spin from angle `from` to segment index with that offset ends: between four and six turns ahead.
    static double spin_end(double from, int index, double offset);
    // Bulb k is lit at that time: neighbours alternate, swapping 8 times a second while spinning and 2 when idle.
    static bool bulb_lit(int k, double time, bool spinning);

    void on_enter() override;
    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    void _place_labels();

    double _time = 0;
    double _start = 0;
    double _end = 0;
    double _clock = -1;
    int64_t _boundary = 0;
    int64_t _clicks = 0;
    std::function<void()> _done;
    struct Prize {
        Handle<Control> icon;
        Handle<Label> amount;
    };
    std::vector<Prize> _prizes;
};
