#include "battle/field/fx_layer.h"

#include <cmath>
#include <utility>

namespace {

// An entry whose age reached its life; the lists drop it in the tick that gets it there.
constexpr auto expired = [](const auto& e) { return e.t >= e.dur; };

// Ages an effect record by dt and moves it with its new age; the damping factors apply once per tick.
void age_and_move(EffectRecord& e, double dt) {
    e.t += dt;
    double t = e.t;
    switch (e.motion) {
    case FxMotion::Spark:
        e.pos += e.vel * dt;
        e.vel *= 0.9;
        break;
    case FxMotion::Petal:
        e.pos += e.vel * dt;
        e.vel = e.vel * 0.93 + Vec2(20.0 * std::sin(6.0 * t + e.phase), 40.0) * dt;
        break;
    case FxMotion::Leaf:
        e.pos += e.vel * dt;
        e.vel = e.vel * 0.92 + Vec2(60.0 * std::sin(9.0 * t + e.phase), 70.0) * dt;
        break;
    case FxMotion::Ash:
        e.pos += (e.vel + Vec2(14.0 * std::sin(5.0 * t + e.phase), 0.0)) * dt;
        e.vel *= 0.97;
        break;
    case FxMotion::Lava:
        e.pos += e.vel * dt;
        e.vel.y += 700.0 * dt;
        break;
    case FxMotion::Flake:
        if (t > 0.0) {
            e.pos += (e.vel + Vec2(18.0 * std::sin(3.0 * t + e.phase), 0.0)) * dt;
        }
        break;
    case FxMotion::Soul:
        e.pos += Vec2(30.0 * std::sin(8.0 * t + e.phase), -70.0) * dt;
        break;
    case FxMotion::BigSoul:
        e.pos += Vec2(22.0 * std::sin(4.0 * t + e.phase), -55.0) * dt;
        break;
    case FxMotion::Still:
        break;
    }
}

} // namespace

FxLayer::FxLayer() : Visual("FxLayer") {
    z_index = 40;
    blend = BlendMode::Add;
    // Atlas glows and discs are drawn far smaller than they were baked: sampled from mipmaps, the small ones keep
    // their round shape. The sublayers take this too, but for the texts, whose glyphs are drawn at their own size.
    filter = TextureFilter::LinearMipmap;
}

void FxLayer::on_enter() {
    if (_text_layer) {
        return;
    }
    // The text sublayer sits 2 above this layer; the other three stand at absolute depths between the units.
    _text_layer = add<Visual>("FxText");
    _text_layer->z_index = 2;
    _text_layer->filter = TextureFilter::Linear;
    _smoke_layer = add<Visual>("FxSmoke");
    _smoke_layer->z_index = 36;
    _smoke_layer->z_relative = false;
    _debris_layer = add<Visual>("FxDebris");
    _debris_layer->z_index = 25;
    _debris_layer->z_relative = false;
    _debris_layer->blend = BlendMode::Premultiplied;
    _debris_layer->filter = TextureFilter::LinearMipmap;
    _ground_layer = add<Visual>("FxGround");
    _ground_layer->z_index = 5;
    _ground_layer->z_relative = false;
    // The sublayers are this layer's children and go with it.
    _text_layer->on_draw = [this](Canvas& c) { _draw_texts(c); };
    _smoke_layer->on_draw = [this](Canvas& c) { _draw_smoke(c); };
    _debris_layer->on_draw = [this](Canvas& c) { _draw_debris(c); };
    _ground_layer->on_draw = [this](Canvas& c) { _draw_ground(c); };
}

bool FxLayer::_anything_held() const {
    return !_effects.empty() || !_debris.empty() || !_smoke.empty() || !_decals.empty() || !_painted.empty();
}

EffectRecord& FxLayer::_record() {
    // Filled in its slot: a whole record moved in would cost more than all it holds.
    if (_effects.size() >= MAX_EFFECTS) {
        _effects.pop_front();
    }
    EffectRecord& r = _effects.push_back_slot();
    r.reset();
    return r;
}

void FxLayer::tick(double dt) {
    bool held_before = _anything_held();

    // One pass per list ages each entry, moves it and drops it if it ran out (remove_if calls once per entry,
    // oldest first). An effect record past its life moves too, but is dropped before anyone sees it; the side lists
    // drop theirs unmoved.
    const bool still = headless;
    _effects.remove_if([dt, still](EffectRecord& e) {
        if (still) {
            e.t += dt;
        } else {
            age_and_move(e, dt);
        }
        return expired(e);
    });

    _texts.remove_if([dt, still](FxText& x) {
        x.t += dt;
        if (expired(x)) {
            return true;
        }
        if (still) {
            return false;
        }
        x.pos += x.vel * dt;
        if (x.pop) {
            x.vel *= 0.92;
        }
        return false;
    });

    _painted.remove_if([dt](FxPainted& p) {
        p.t += dt;
        return expired(p);
    });

    _debris.remove_if([dt, still](FxDebris& d) {
        d.t += dt;
        if (expired(d)) {
            return true;
        }
        if (d.rest || still) {
            return false;
        }
        d.vel.y += 900.0 * dt;
        d.pos += d.vel * dt;
        d.rot += d.spin * dt;
        if (d.pos.y >= d.floor && d.vel.y > 0.0) {
            d.pos.y = d.floor;
            if (d.vel.y < 160.0) {
                d.rest = true;
            }
            d.vel = Vec2(0.5 * d.vel.x, -0.35 * d.vel.y);
            d.spin *= 0.4;
        }
        return false;
    });

    _smoke.remove_if([dt, still](FxSmoke& s) {
        s.t += dt;
        if (expired(s)) {
            return true;
        }
        if (still) {
            return false;
        }
        s.pos += s.vel * dt;
        s.vel *= 0.94;
        return false;
    });

    _decals.remove_if([dt](FxDecal& d) {
        d.t += dt;
        return expired(d);
    });

    // A coin whose flight ended calls back (only coin 0 of a call carries one) and goes; the callbacks run once
    // the list is up to date, oldest coin first.
    _coins.remove_if([this, dt](FxCoin& c) {
        c.t += dt;
        if (!expired(c)) {
            return false;
        }
        if (c.cb) {
            _arrived.push_back(std::move(c.cb));
        }
        return true;
    });
    if (!_arrived.empty()) {
        // Taken out while they run, so that a callback starting more coins (or a tick) finds an empty list.
        std::vector<std::function<void()>> arrived = std::move(_arrived);
        for (auto& cb : arrived) {
            cb();
        }
        arrived.clear();
        _arrived = std::move(arrived);
    }

    if (headless) {
        return;
    }
    redraw();
    if (_text_layer) {
        _text_layer->redraw();
    }
    // The other three surfaces redraw while something is held, and once more after the last entry went.
    if (held_before || _anything_held()) {
        for (Visual* v : {_debris_layer, _smoke_layer, _ground_layer}) {
            if (v) {
                v->redraw();
            }
        }
    }
}

void FxLayer::clear() {
    _effects.clear();
    _texts.clear();
    _debris.clear();
    _smoke.clear();
    _decals.clear();
    _painted.clear();
    _coins.clear();
    redraw();
    for (Visual* v : {_text_layer, _debris_layer, _smoke_layer, _ground_layer}) {
        if (v) {
            v->redraw();
        }
    }
}
