#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/easing.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"

// A property animation on real time, bound to an owner: it stops when the owner is freed (or queued for free).
// Steps run one after another; parallel() makes the next step start together with the previous one. Property steps
// write through setters, which may capture the owner: a tween never runs once its owner is gone. The tree steps
// every live tween once a frame, after update; pausing the tree does not stop tweens.
//
//     auto tw = Tween::create(enemy);
//     tw->tween_property([enemy](Vec2 s) { enemy->scale = s; }, enemy->scale, {1.35, 0.15}, 0.35)
//         .with_trans(Trans::Bounce).with_ease(Ease::Out);
//     tw->parallel().tween_method([enemy](double a) { enemy->own_tint.a = a; }, 1.0, 0.0, 0.5).with_delay(0.15);
//     tw->tween_callback([enemy] { enemy->free_later(); });
class Tween {
    struct Key {
        explicit Key() = default;
    };

public:
    // Made through create() only; the key keeps the constructor out of reach.
    explicit Tween(Key) {}

    // A tween owned by owner (null: unbound), registered with the owner's tree or else the current tree.
    static std::shared_ptr<Tween> create(Node* owner);
    // A tween that no tree steps; call step() yourself.
    static std::shared_ptr<Tween> create_detached(Node* owner);

    // Property steps: setter(from → to) over duration seconds with the eased progress.
    Tween& tween_property(std::function<void(double)> setter, double from, double to, double duration);
    Tween& tween_property(std::function<void(Vec2)> setter, Vec2 from, Vec2 to, double duration);
    Tween& tween_property(std::function<void(Color)> setter, Color from, Color to, double duration);
    // Property steps from the value getter reads at the moment the step starts.
    Tween& tween_property(std::function<double()> getter, std::function<void(double)> setter, double to,
                          double duration);
    Tween& tween_property(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, double duration);
    Tween& tween_property(std::function<Color()> getter, std::function<void(Color)> setter, Color to, double duration);
    // Calls fn with the eased value from → to every frame of the step (tween_method(fn, 0, 1, d) gives t 0..1).
    Tween& tween_method(std::function<void(double)> fn, double from, double to, double duration);
    // A pause of seconds in the sequence.
    Tween& tween_interval(double seconds);
    // Calls fn once when the sequence reaches it.
    Tween& tween_callback(std::function<void()> fn);

    // Modifiers of the step added last.
    Tween& with_trans(Trans trans);
    Tween& with_ease(Ease ease);
    // Seconds after the step's group starts before this step begins.
    Tween& with_delay(double seconds);

    // The next step starts together with the previous one.
    Tween& parallel();
    // When on, every step added afterwards runs together with the previous one.
    Tween& set_parallel(bool on = true);
    // How often the whole sequence runs; 0 runs it endlessly. Default 1.
    Tween& set_loops(int loops);
    // Default curve of steps added afterwards (Linear, In at first).
    Tween& set_trans(Trans trans);
    Tween& set_ease(Ease ease);
    // Factor on the time the tween receives (1 at first).
    Tween& set_speed_scale(double scale);

    // Stops the tween where it is; nothing more is called, finished is not emitted.
    void kill();
    // Neither finished nor killed.
    bool is_running() const { return !_done; }
    // Loops completed so far.
    int loops_done() const { return _loops_done; }
    Node* owner() const { return _owner.get(); }

    // Advances by dt seconds; returns false once the tween is finished, killed or its owner is gone.
    bool step(double dt);

    // Emitted once when the last loop ends (not on kill or when the owner goes).
    Signal<> finished;

private:
    enum class Kind { Property, Interval, Callback };
    struct Step {
        Kind kind = Kind::Interval;
        double duration = 0;
        double delay = 0;
        Trans trans = Trans::Linear;
        Ease ease = Ease::In;
        // Applies the eased progress 0..1; for "from current" steps begin() first reads the start value.
        std::function<void(double)> apply;
        std::function<void()> begin;
        std::function<void()> callback;
        bool started = false;
        bool ended = false;
    };
    // Steps are held by pointer so that a step keeps its place while callbacks add more.
    struct Group {
        std::vector<std::unique_ptr<Step>> steps;
    };

    Tween& _add(std::unique_ptr<Step> step);
    Tween& _add_apply(std::function<void(double)> apply, std::function<void()> begin, double duration);
    Step* _last();
    bool _owner_gone() const;
    void _restart_loop();
    double _length() const;
    static double _group_length(const Group& group);
    // Runs the current group by dt; returns the time left over once the group ends, or a negative value while it
    // still runs.
    double _advance_group(double dt);

    Handle<Node> _owner;
    bool _owned = false;
    std::vector<Group> _groups;
    size_t _group = 0;
    double _group_time = 0;
    int _loops = 1;
    int _loops_done = 0;
    Trans _trans = Trans::Linear;
    Ease _ease = Ease::In;
    double _speed = 1;
    bool _parallel_next = false;
    bool _parallel_all = false;
    bool _done = false;
    bool _in_step = false;
};
