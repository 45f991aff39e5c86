/*
 * Runs animations as a list of groups: steps in one group share a clock, and the next group starts
 * once the longest of them ends. Builder calls append steps and return the tween, so their order
 * shapes the sequence. step() feeds scaled time to the current group, carries the rest into the
 * next one and counts loops at the end of the list. Setters and callbacks may kill the tween, free
 * its owner or add steps, so that state is checked again after they return.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/tree.h"

namespace {

// A huge frame time on a short endless loop must not spin for ever inside one step.
constexpr int MAX_PASSES_PER_STEP = 1000;

// Negative, NaN and infinite seconds become 0, so a bad value makes a step instant instead of
// blocking its group for ever.
double clean_duration(double d) {
    return std::isfinite(d) && d > 0 ? d : 0;
}

template <class V> V mix(const V& a, const V& b, double t) {
    return a.lerp(b, t);
}
template <> double mix(const double& a, const double& b, double t) {
    return a + (b - a) * t;
}

template <class V>
std::pair<std::function<void(double)>, std::function<void()>> from_current(std::function<V()> getter,
                                                                           std::function<void(V)> setter, V to) {
    // Shared by both functions: begin fills it when the step starts and apply reads it afterwards,
    // so begin has to run first. A loop restart clears started, so each loop reads the start value
    // afresh.
    auto start = std::make_shared<V>();
    auto apply = [setter = std::move(setter), start, to](double p) { setter(mix(*start, to, p)); };
    auto begin = [getter = std::move(getter), start] { *start = getter(); };
    return {apply, begin};
}

} // namespace

// An owner outside any tree falls back to the current tree. With neither, the tween is still
// returned, but nothing steps it unless the caller does.
std::shared_ptr<Tween> Tween::create(Node* owner) {
    std::shared_ptr<Tween> tween = create_detached(owner);
    Tree* tree = owner && owner->tree() ? owner->tree() : Tree::current();
    if (tree)
        tree->add_tween(tween);
    return tween;
}

std::shared_ptr<Tween> Tween::create_detached(Node* owner) {
    auto tween = std::make_shared<Tween>(Key{});
    tween->_owner = Handle<Node>(owner);
    // An empty handle can't tell an unbound tween from one whose owner was freed; this flag can,
    // and _owner_gone() relies on it.
    tween->_owned = owner != nullptr;
    return tween;
}

Tween& Tween::tween_property(std::function<void(double)> setter, double from, double to, double duration) {
    return tween_method(std::move(setter), from, to, duration);
}

Tween& Tween::tween_property(std::function<void(Vec2)> setter, Vec2 from, Vec2 to, double duration) {
    return _add_apply([setter = std::move(setter), from, to](double p) { setter(from.lerp(to, p)); }, nullptr,
                      duration);
}

Tween& Tween::tween_property(std::function<void(Color)> setter, Color from, Color to, double duration) {
    return _add_apply([setter = std::move(setter), from, to](double p) { setter(from.lerp(to, p)); }, nullptr,
                      duration);
}

Tween& Tween::tween_property(std::function<double()> getter, std::function<void(double)> setter, double to,
                             double duration) {
    auto [apply, begin] = from_current<double>(std::move(getter), std::move(setter), to);
    return _add_apply(std::move(apply), std::move(begin), duration);
}

Tween& Tween::tween_property(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, double duration) {
    auto [apply, begin] = from_current<Vec2>(std::move(getter), std::move(setter), to);
    return _add_apply(std::move(apply), std::move(begin), duration);
}

Tween& Tween::tween_property(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                             double duration) {
    auto [apply, begin] = from_current<Color>(std::move(getter), std::move(setter), to);
    return _add_apply(std::move(apply), std::move(begin), duration);
}

Tween& Tween::tween_method(std::function<void(double)> fn, double from, double to, double duration) {
    return _add_apply([fn = std::move(fn), from, to](double p) { fn(from + (to - from) * p); }, nullptr, duration);
}

Tween& Tween::tween_interval(double seconds) {
    auto step = std::make_unique<Step>();
    step->kind = Kind::Interval;
    step->duration = clean_duration(seconds);
    return _add(std::move(step));
}

Tween& Tween::tween_callback(std::function<void()> fn) {
    auto step = std::make_unique<Step>();
    step->kind = Kind::Callback;
    step->callback = std::move(fn);
    return _add(std::move(step));
}

Tween& Tween::with_trans(Trans trans) {
    if (Step* s = _last())
        s->trans = trans;
    return *this;
}

Tween& Tween::with_ease(Ease ease) {
    if (Step* s = _last())
        s->ease = ease;
    return *this;
}

Tween& Tween::with_delay(double seconds) {
    if (Step* s = _last())
        s->delay = clean_duration(seconds);
    return *this;
}

// Holds for one step: _add() clears the flag even when there was no group to join.
Tween& Tween::parallel() {
    _parallel_next = true;
    return *this;
}

Tween& Tween::set_parallel(bool on) {
    _parallel_all = on;
    return *this;
}

Tween& Tween::set_loops(int loops) {
    // Negative counts become 0, which means endless.
    _loops = std::max(loops, 0);
    return *this;
}

Tween& Tween::set_trans(Trans trans) {
    _trans = trans;
    return *this;
}

Tween& Tween::set_ease(Ease ease) {
    _ease = ease;
    return *this;
}

Tween& Tween::set_speed_scale(double scale) {
    _speed = std::isfinite(scale) && scale > 0 ? scale : 0;
    return *this;
}

// Only sets the flag, so a setter or callback may call it: the running step() sees it once that
// function returns and goes no further.
void Tween::kill() {
    _done = true;
}

bool Tween::step(double dt) {
    if (_done)
        return false;
    if (_owner_gone()) {
        _done = true;
        return false;
    }
    // A step from inside one of this tween's own callbacks does nothing.
    if (_in_step)
        return true;
    double left = std::isfinite(dt) && dt > 0 ? dt * _speed : 0;
    _in_step = true;
    int passes = 0;
    bool ran = false;
    while (!_done) {
        if (_group >= _groups.size()) {
            _loops_done++;
            if (_loops != 0 && _loops_done >= _loops) {
                // Both flags are settled before the signal, so a handler sees is_running() false
                // and a step() made from it returns false.
                _done = true;
                _in_step = false;
                finished.emit();
                return false;
            }
            // With a 0.001 s loop and a 5 s frame, the cap below stops after 1000 passes and drops
            // the time left. The check for instant steps covers counted loops too: three loops of
            // undelayed callbacks take three step() calls.
            _restart_loop();
            // An endless loop of nothing but instant steps runs once a frame.
            if (++passes >= MAX_PASSES_PER_STEP || (ran && _length() <= 0))
                break;
        }
        // Example: 0.25 s into a 0.3 s group, 0.1 s more leaves about 0.05 s, which the next group
        // gets in this same call, so the sequence keeps time at any frame rate.
        double rest = _advance_group(left);
        ran = true;
        if (rest < 0 || _done || _owner_gone())
            break;
        left = rest;
        _group++;
        _group_time = 0;
    }
    _in_step = false;
    // The loop also breaks when a callback frees the owner, without setting _done there; settling
    // it here lets the caller get false at once.
    if (!_done && _owner_gone())
        _done = true;
    return !_done;
}

Tween& Tween::_add(std::unique_ptr<Step> step) {
    // Defaults are copied now, so a later set_trans() or set_ease() leaves this step alone.
    step->trans = _trans;
    step->ease = _ease;
    bool together = (_parallel_next || _parallel_all) && !_groups.empty();
    _parallel_next = false;
    if (!together)
        _groups.emplace_back();
    _groups.back().steps.push_back(std::move(step));
    return *this;
}

Tween& Tween::_add_apply(std::function<void(double)> apply, std::function<void()> begin, double duration) {
    auto step = std::make_unique<Step>();
    step->kind = Kind::Property;
    step->duration = clean_duration(duration);
    step->apply = std::move(apply);
    step->begin = std::move(begin);
    return _add(std::move(step));
}

Tween::Step* Tween::_last() {
    if (_groups.empty() || _groups.back().steps.empty())
        return nullptr;
    return _groups.back().steps.back().get();
}

// A node queued for free counts as gone while it still exists, so the tween stops writing to it
// before the actual free.
bool Tween::_owner_gone() const {
    if (!_owned)
        return false;
    Node* n = _owner.get();
    return n == nullptr || n->is_queued_for_free();
}

void Tween::_restart_loop() {
    // Without this, _advance_group() would skip the ended steps and not call begin() again.
    for (auto& g : _groups)
        for (auto& s : g.steps)
            s->started = s->ended = false;
    _group = 0;
    _group_time = 0;
}

double Tween::_length() const {
    double total = 0;
    for (const auto& g : _groups)
        total += _group_length(g);
    return total;
}

// Delay counts towards the length: a 0.35 s step beside a 0.5 s step delayed by 0.15 s makes a
// group of 0.65 s.
double Tween::_group_length(const Group& group) {
    double len = 0;
    for (const auto& s : group.steps)
        len = std::max(len, s->delay + s->duration);
    return len;
}

double Tween::_advance_group(double dt) {
    _group_time += dt;
    const double t = _group_time;
    const size_t group = _group;
    // By index: a callback may add steps to this group.
    for (size_t i = 0; i < _groups[group].steps.size(); i++) {
        Step* s = _groups[group].steps[i].get();
        if (s->ended || t < s->delay)
            continue;
        if (!s->started) {
            s->started = true;
            if (s->begin)
                s->begin();
            if (_done || _owner_gone())
                return -1;
        }
        const double end = s->delay + s->duration;
        switch (s->kind) {
        case Kind::Callback:
            s->ended = true;
            if (s->callback)
                s->callback();
            break;
        case Kind::Interval:
            s->ended = t >= end;
            break;
        case Kind::Property: {
            // Deciding the end first gives the last call a progress of exactly 1 before easing,
            // even when a long frame jumps over the whole step. It also keeps a zero duration away
            // from the division: past the delay test, such a step is already at its end.
            s->ended = t >= end;
            double local = s->ended ? 1 : (t - s->delay) / s->duration;
            s->apply(ease(s->trans, s->ease, local));
            break;
        }
        }
        if (_done || _owner_gone())
            return -1;
    }
    // Measured after the loop because callbacks may have added steps. When t equals the length the
    // result is 0, not negative, so the next group starts in the same call.
    const double len = _group_length(_groups[group]);
    return t >= len ? t - len : -1;
}
