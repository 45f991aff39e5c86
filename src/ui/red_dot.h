#pragma once
// The pulsing red attention dot on a control's top-right corner, shown while a condition holds (a reward to claim,
// an upgrade to afford). The condition is asked every 0.4 s, hidden or not; the dot lives and dies with its target
// and draws above the target's other children and its neighbours.

#include <functional>
#include <memory>

#include "engine/ui/control.h"

class RedDot : public Control {
public:
    static constexpr double CHECK = 0.4;
    static constexpr double R = 9.0;

    // Adds a dot to target, placed and checked at once. When owner is given, the condition is only asked while
    // owner lives (it usually reads owner's state); once owner is gone the dot stays hidden.
    static RedDot* watch(Control* target, std::function<bool()> cond, Node* owner = nullptr);

    RedDot();

    std::function<bool()> cond;

    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    void _place();
    void _check();

    Handle<Node> _owner;
    bool _has_owner = false;
    double _time = 0;
    double _countdown = 0;
};
