#include "effects_bank.h"
#include "sound.h"

#include "noise.h"
#include "osc.h"
#include "parts.h"
#include "reverb.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

using P = Parts;
using F = Filter;

// Crossbow: a taut string's twang, the bolt's whip through the air and the knock of the stock.
Sound crossbow(Noise& n) {
    Sound s;
    auto twang = P::pluck(n, 0.4, 165, 0.9, 0.28);
    P::shape(twang, [](double t) { return P::perc(t, 0.001, 0.12); });
    auto whip = P::burst(n, 0.2, F::BAND, 5500, 900, 2.2, 0.003, 0.045);
    auto knock = P::tone(0.09, P::SINE, 520, 260, 0.03, 0.0006, 0.016);
    s.add_mono(twang, 0.0, 0.9, -0.1);
    s.add_mono(whip, 0.006, 0.55, 0.2);
    s.add_mono(knock, 0.0, 0.7);
    Reverb::apply(s, 0.3, 0.5, 0.08, 0.25);
    return s;
}

// Cannon: a deep boom with a bright crack and a rolling, smoky tail.
Sound cannon(Noise& n) {
    Sound s;
    auto body = P::tone(1.0, P::SINE, 150, 40, 0.2, 0.0008, 0.22);
    P::drive(body, 2.2);
    auto blast = P::burst(n, 0.9, F::LOW, 5000, 160, 0.8, 0.0008, 0.13, P::PINK);
    auto crack = P::burst(n, 0.05, F::HIGH, 2500, 2500, 0.7, 0.0004, 0.007);
    auto rumble = P::burst(n, 1.3, F::LOW, 320, 70, 0.7, 0.03, 0.35, P::BROWN);
    s.add_mono(body, 0.0, 0.9);
    s.add_mono(blast, 0.0, 0.7, -0.15);
    s.add_mono(crack, 0.0, 0.5, 0.1);
    s.add_mono(rumble, 0.02, 0.7, 0.2);
    Reverb::apply(s, 0.65, 0.6, 0.12, 0.6);
    return s;
}

// Explosion: a thump in the chest, a wide blast and debris raining down.
Sound explode(Noise& n) {
    Sound s;
    auto sub = P::tone(1.4, P::SINE, 95, 28, 0.45, 0.001, 0.3);
    P::drive(sub, 2.5);
    auto blast_l = P::burst(n, 1.3, F::LOW, 7000, 140, 0.9, 0.001, 0.22, P::PINK);
    auto blast_r = P::burst(n, 1.3, F::LOW, 6500, 150, 0.9, 0.001, 0.22, P::PINK);
    auto debris = P::crackle(n, 1.2, 55, 2600, 0.35);
    auto rumble = P::burst(n, 1.6, F::LOW, 220, 60, 0.7, 0.05, 0.5, P::BROWN);
    s.add_mono(sub, 0.0, 0.9);
    s.add_mono(blast_l, 0.0, 0.6, -0.6);
    s.add_mono(blast_r, 0.0, 0.6, 0.6);
    s.add_mono(debris, 0.08, 0.35, 0.3);
    s.add_mono(rumble, 0.03, 0.8);
    Reverb::apply(s, 0.75, 0.55, 0.14, 0.7);
    return s;
}

// Gatling: a tight mechanical pop; plays in fast bursts, so it is short and dry.
Sound gatling(Noise& n) {
    Sound s;
    auto pop = P::burst(n, 0.09, F::BAND, 2400, 900, 1.3, 0.0004, 0.016);
    auto thump = P::tone(0.08, P::SINE, 230, 95, 0.03, 0.0005, 0.018);
    auto tick = P::tone(0.02, P::SQUARE, 2900, 2700, 0.01, 0.0002, 0.0025);
    auto shell = P::tone(0.12, P::SINE, 4200, 4100, 0.1, 0.001, 0.02); // a spent casing's ring
    s.add_mono(pop, 0.0, 0.8);
    s.add_mono(thump, 0.0, 0.7);
    s.add_mono(tick, 0.0, 0.25, 0.3);
    s.add_mono(shell, 0.035, 0.06, 0.5);
    Reverb::apply(s, 0.2, 0.6, 0.05, 0.1);
    return s;
}

// Sniper: one sharp crack that echoes off distant walls.
Sound sniper(Noise& n) {
    Sound dry;
    auto crack = P::burst(n, 0.06, F::HIGH, 3000, 1500, 0.6, 0.0002, 0.006);
    auto boom = P::tone(0.5, P::SINE, 170, 55, 0.12, 0.0006, 0.08);
    P::drive(boom, 3.0);
    auto tail = P::burst(n, 0.9, F::LOW, 2600, 350, 0.7, 0.008, 0.2, P::PINK);
    dry.add_mono(crack, 0.0, 0.9);
    dry.add_mono(boom, 0.0, 0.8);
    dry.add_mono(tail, 0.0, 0.3);
    Sound s = dry;
    Sound echo = dry;
    echo.scale(0.28);
    s.add(echo, 0.15, 1.0);
    echo.scale(0.45);
    s.add(echo, 0.34, 1.0);
    Reverb::apply(s, 0.8, 0.6, 0.16, 0.8);
    return s;
}

// Flame: a roaring whoosh that swells and crackles.
Sound flame(Noise& n) {
    Sound s;
    auto roar = P::burst(n, 0.65, F::BAND, 450, 1400, 0.9, 0.08, 0.22, P::PINK);
    auto hiss = P::burst(n, 0.6, F::BAND, 3000, 4500, 0.9, 0.06, 0.15);
    auto crack = P::crackle(n, 0.55, 45, 3200, 0.3);
    auto low = P::burst(n, 0.6, F::LOW, 300, 200, 0.7, 0.05, 0.2, P::BROWN);
    s.add_mono(roar, 0.0, 0.9, -0.2);
    s.add_mono(hiss, 0.0, 0.15, 0.3);
    s.add_mono(crack, 0.02, 0.3, 0.1);
    s.add_mono(low, 0.0, 0.7);
    Reverb::apply(s, 0.35, 0.5, 0.07, 0.2);
    return s;
}

// Mortar: a hollow thoomp from the tube and the rising whistle of the shell.
Sound mortar(Noise& n) {
    Sound s;
    auto thoomp = P::tone(0.6, P::SINE, 115, 48, 0.1, 0.001, 0.13);
    P::drive(thoomp, 1.8);
    auto tube = P::burst(n, 0.3, F::BAND, 400, 260, 5.0, 0.001, 0.06);
    auto puff = P::burst(n, 0.4, F::LOW, 1800, 300, 0.8, 0.002, 0.08, P::PINK);
    auto whistle = P::tone(0.55, P::SINE, 900, 1800, 0.55, 0.15, 0.25);
    s.add_mono(thoomp, 0.0, 0.9);
    s.add_mono(tube, 0.0, 0.6);
    s.add_mono(puff, 0.0, 0.5, 0.2);
    s.add_mono(whistle, 0.06, 0.06, -0.3);
    Reverb::apply(s, 0.5, 0.55, 0.1, 0.35);
    return s;
}

// Frost shot: a crystalline shimmer of high, slightly out-of-tune partials over an icy breath.
Sound frost_shot(Noise& n) {
    Sound s;
    const double freqs[5] = {1568, 2349, 3136, 3951, 4699};
    for (int i = 0; i < 5; ++i) {
        auto p = P::tone(0.7, P::SINE, freqs[i] * 1.03, freqs[i], 0.25, 0.003 + 0.004 * i, 0.32 - 0.04 * i);
        s.add_mono(p, 0.01 * i, 0.22, i % 2 ? 0.5 : -0.5);
    }
    auto breath = P::burst(n, 0.4, F::BAND, 3200, 1300, 2.0, 0.012, 0.08);
    auto sparkle = P::burst(n, 0.3, F::BAND, 8000, 9000, 1.0, 0.002, 0.09);
    s.add_mono(breath, 0.0, 0.5);
    s.add_mono(sparkle, 0.0, 0.1, 0.3);
    Reverb::apply(s, 0.75, 0.3, 0.2, 0.6);
    return s;
}

// Frost hit: a glassy chime and the crunch of ice.
Sound frost_hit(Noise& n) {
    Sound s;
    auto a = P::bell(0.6, 2093, 3.51, 2.0, 0.11);
    auto b = P::bell(0.6, 2794, 2.76, 1.5, 0.08);
    auto crunch = P::burst(n, 0.08, F::HIGH, 3500, 2000, 0.8, 0.0005, 0.014);
    auto tink = P::tone(0.12, P::SINE, 5274, 5274, 0.0, 0.0005, 0.025);
    s.add_mono(a, 0.0, 0.5, -0.2);
    s.add_mono(b, 0.004, 0.35, 0.3);
    s.add_mono(crunch, 0.0, 0.6);
    s.add_mono(tink, 0.01, 0.15, 0.5);
    Reverb::apply(s, 0.6, 0.3, 0.16, 0.4);
    return s;
}

// Zap: a crackling arc — a jittering buzz, ring-modulated, gated by random sparks, over a falling "pew".
Sound zap(Noise& n) {
    const double seconds = 0.4;
    P::Mono buzz(Sound::frames_of(seconds));
    Osc saw, ring;
    F arc(F::BAND, 2800, 1.4);
    double hz = 90, gate = 1.0;
    for (size_t i = 0; i < buzz.size(); ++i) {
        const double t = double(i) / Sound::RATE;
        if (i % 144 == 0) {
            hz = n.range(60, 170);
            gate = n.uniform() < 0.75 ? 1.0 : 0.15;
        }
        const double b = saw.saw(hz) * ring.sine(1150);
        // Two draws in two statements: the operands of a product may be evaluated in either order.
        const double crackle = arc.process(n.bipolar());
        const double sparks = crackle * (n.uniform() < 0.3 ? 1.6 : 0.4);
        buzz[i] = float((b * 0.7 + sparks * 0.6) * gate * P::perc(t, 0.002, 0.12));
    }
    P::drive(buzz, 2.0);
    F tame(F::LOW, 6500, 0.7);
    for (float& v : buzz) {
        v = float(tame.process(v));
    }
    auto pew = P::tone(0.3, P::SAW, 2000, 280, 0.14, 0.0005, 0.06);
    F soft(F::LOW, 4000, 0.7);
    for (float& v : pew) {
        v = float(soft.process(v));
    }
    Sound s;
    s.add_mono(buzz, 0.0, 0.75, 0.15);
    s.add_mono(pew, 0.0, 0.35, -0.15);
    Reverb::apply(s, 0.4, 0.5, 0.08, 0.2);
    return s;
}

// Hit: a short, soft thud for every shot that lands; heard often, so it stays small.
Sound hit(Noise& n) {
    Sound s;
    auto thud = P::tone(0.12, P::SINE, 280, 115, 0.04, 0.0005, 0.022);
    auto snap = P::burst(n, 0.05, F::BAND, 2600, 1500, 1.0, 0.0003, 0.007);
    s.add_mono(thud, 0.0, 0.9);
    s.add_mono(snap, 0.0, 0.5, 0.1);
    return s;
}

} // namespace

bool EffectsBank::weapon(const std::string& name, Noise& noise, Sound& out) {
    static const std::map<std::string, std::function<Sound(Noise&)>> RECIPES = {
        {"shoot_crossbow", crossbow},
        {"shoot_cannon", cannon},
        {"explode", explode},
        {"shoot_gatling", gatling},
        {"shoot_sniper", sniper},
        {"flame", flame},
        {"shoot_mortar", mortar},
        {"shoot_frost", frost_shot},
        {"hit_frost", frost_hit},
        {"zap", zap},
        {"hit", hit},
    };
    auto it = RECIPES.find(name);
    if (it == RECIPES.end()) {
        return false;
    }
    out = it->second(noise);
    return true;
}
