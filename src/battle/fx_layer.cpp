#include "battle/fx_layer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

// Removes every entry whose age reached its life, keeping the order of the others.
template <class T> void drop_expired(std::deque<T>& list) {
    auto expired = [](const T& e) { return e.t >= e.dur; };
    // The lists are oldest first, so most of what runs out is near the front: popped there, the rest need not move.
    while (!list.empty() && expired(list.front())) {
        list.pop_front();
    }
    auto first = std::find_if(list.begin(), list.end(), expired);
    if (first == list.end()) {
        return;
    }
    auto last = std::find_if(list.rbegin(), list.rend(), expired).base();
    // The survivors close up toward whichever end makes fewer of them move; either way they keep their order.
    if (last - list.begin() < list.end() - first) {
        auto kept = std::remove_if(list.rbegin(), list.rend(), expired).base();
        list.erase(list.begin(), kept);
    } else {
        list.erase(std::remove_if(first, list.end(), expired), list.end());
    }
}

} // namespace

FxLayer::FxLayer() : Visual("FxLayer") {
    z_index = 40;
    blend = BlendMode::Add;
}

void FxLayer::on_enter() {
    if (_text_layer) {
        return;
    }
    // The text sublayer sits 2 above this layer; the other three stand at absolute depths between the units.
    _text_layer = add<Visual>("FxText");
    _text_layer->z_index = 2;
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
}

bool FxLayer::_anything_held() const {
    return !_effects.empty() || !_debris.empty() || !_smoke.empty() || !_decals.empty() || !_painted.empty();
}

void FxLayer::_add(EffectRecord&& record) {
    if (_effects.size() >= MAX_EFFECTS) {
        _effects.pop_front();
    }
    _effects.push_back(std::move(record));
}

void FxLayer::tick(double dt) {
    bool held_before = _anything_held();

    // Effect records: age, expire, then move with the new age. The damping factors apply once per tick.
    // Aged and moved in one pass (a record past its life moves too, but is dropped before anyone sees it).
    for (EffectRecord& e : _effects) {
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
    drop_expired(_effects);

    for (FxText& x : _texts) {
        x.t += dt;
    }
    drop_expired(_texts);
    for (FxText& x : _texts) {
        x.pos += x.vel * dt;
        if (x.pop) {
            x.vel *= 0.92;
        }
    }

    for (FxPainted& p : _painted) {
        p.t += dt;
    }
    drop_expired(_painted);

    for (FxDebris& d : _debris) {
        d.t += dt;
    }
    drop_expired(_debris);
    for (FxDebris& d : _debris) {
        if (d.rest) {
            continue;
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
    }

    for (FxSmoke& s : _smoke) {
        s.t += dt;
    }
    drop_expired(_smoke);
    for (FxSmoke& s : _smoke) {
        s.pos += s.vel * dt;
        s.vel *= 0.94;
    }

    for (FxDecal& d : _decals) {
        d.t += dt;
    }
    drop_expired(_decals);

    // A coin whose flight ended calls back (only coin 0 of a call carries one) and goes.
    std::vector<std::function<void()>> arrived;
    for (FxCoin& c : _coins) {
        c.t += dt;
        if (c.t >= c.dur && c.cb) {
            arrived.push_back(std::move(c.cb));
        }
    }
    drop_expired(_coins);
    for (auto& cb : arrived) {
        cb();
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
