/*
 * Builds the creature sounds as layers of noise, tones, bells and filtered voices that are mixed
 * into one Sound. Each family recipe takes a noise source, a pitch factor and a size factor, and
 * two tables map names to a recipe with its numbers. EffectsBank::creature() picks the recipe for
 * a name, and boss_fall() wraps a family recipe inside a longer collapse. The layers draw from one
 * shared noise source, so the order in which they are built is part of the sound: moving, adding
 * or dropping a draw changes everything drawn after it. Levels are left rough here, because
 * EffectsBank::make() trims and normalises the result.
 */
#include "effects_bank.h"
#include "sound.h"

#include "noise.h"
#include "osc.h"
#include "parts.h"
#include "reverb.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using P = Parts;
using F = Filter;
constexpr double RATE = Sound::RATE;

// A voice through formant filters whose vowel slides from (f1a, f2a) to (f1b, f2b): growls, groans and wails.
P::Mono vocal(Noise& n, double seconds, double hz0, double hz1, double f1a, double f2a, double f1b, double f2b,
              double rasp, double attack, double decay) {
    // The caller must keep decay below seconds, since the envelope further down is given seconds -
    // decay. A growl of size 1 passes 0.75 and 0.35, which leaves 0.4.
    P::Mono out(Sound::frames_of(seconds));
    // Three draws, in a fixed order because declarators are initialised left to right. Two voices
    // built in a row therefore start differently.
    Osc a(n.uniform()), b(n.uniform()), wob(n.uniform());
    F f1(F::BAND, f1a, 5), f2(F::BAND, f2a, 6), low(F::LOW, 3000, 0.7);
    double jitter = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        const double x = t / seconds;
        // The vowel moves in steps of 32 samples, which saves recomputing both filters on each
        // one. Halfway through a growl the first formant stands at 465, between 550 and 380.
        if (i % 32 == 0) {
            f1.set(f1a + (f1b - f1a) * x, 5);
            f2.set(f2a + (f2b - f2a) * x, 6);
        }
        // A new random pitch offset is drawn at the first sample and then held for 240 samples, so
        // the pitch wavers in small steps instead of turning into noise.
        if (i % 240 == 0) {
            jitter = n.bipolar() * rasp * 0.08;
        }
        const double hz = P::glide(t, hz0, hz1, seconds) * (1.0 + jitter + 0.01 * wob.sine(7.0));
        // The second saw runs 0.6 % sharp, so the pair beats slowly: at 100 Hz, 0.6 times a
        // second. The noise is drawn on each sample whatever the rasp, so changing rasp does not
        // shift later draws.
        const double src = a.saw(hz) + 0.6 * b.saw(hz * 1.006) + n.bipolar() * rasp * 0.5;
        // Roughness: the throat flutters the amplitude.
        const double flutter = 1.0 - rasp * 0.35 * (0.5 + 0.5 * std::sin(2 * M_PI * 31.0 * t));
        // Both formants filter the same source side by side and are summed. Run in series, two
        // narrow bands at different frequencies would leave little.
        const double y = f1.process(src) + 0.7 * f2.process(src);
        out[i] = float(low.process(y) * flutter * P::note(t, seconds - decay, attack, decay) * 0.5);
    }
    return out;
}

// As in the other recipes, p multiplies frequencies and s stretches times. At 1.0 and 1.0 the wail
// slides from 720 to 170 Hz; at 1.3 and 0.9 it starts at 936 Hz and is a tenth shorter.
Sound ghost(Noise& n, double p, double s) {
    Sound out;
    P::Mono wail(Sound::frames_of(0.9 * s));
    Osc a, b, vib;
    for (size_t i = 0; i < wail.size(); ++i) {
        const double t = double(i) / RATE;
        const double hz = P::glide(t, 720 * p, 170 * p, 0.85 * s) * (1.0 + 0.025 * vib.sine(6.5));
        wail[i] = float((a.sine(hz) + 0.3 * b.triangle(hz * 2.01)) * P::note(t, 0.45 * s, 0.05, 0.4 * s));
    }
    auto air = P::burst(n, 0.9 * s, F::BAND, 2400 * p, 600 * p, 1.5, 0.05, 0.3 * s);
    out.add_mono(wail, 0.0, 0.55, -0.2);
    out.add_mono(air, 0.0, 0.5, 0.3);
    // Applied once to the finished mix, so the wail and the air sit in the same room.
    Reverb::apply(out, 0.85, 0.4, 0.35, 0.9);
    return out;
}

// The thud scales its start with the size, so a larger body lands later: 0.55 s at size 1 and
// about 1.05 s at size 1.9. The squelch keeps its fixed time and length, staying a short detail at
// the start.
Sound growl(Noise& n, double p, double s) {
    Sound out;
    auto v = vocal(n, 0.75 * s, 130 * p, 70 * p, 550, 950, 380, 700, 0.8, 0.02, 0.35 * s);
    auto squelch = P::burst(n, 0.25, F::LOW, 1200, 250, 1.5, 0.002, 0.06, P::PINK);
    auto thud = P::tone(0.3, P::SINE, 140 * p, 70 * p, 0.1, 0.001, 0.06);
    out.add_mono(v, 0.0, 1.0);
    out.add_mono(squelch, 0.02, 0.35, 0.2);
    out.add_mono(thud, 0.55 * s, 0.4);
    Reverb::apply(out, 0.45, 0.5, 0.1, 0.4);
    return out;
}

Sound bird(Noise& n, double p, double s) {
    Sound out;
    for (int k = 0; k < 2; ++k) {
        P::Mono caw(Sound::frames_of(0.22 * s));
        // Created afresh for each caw, so both begin from the same phase and differ only in level
        // and pan.
        Osc a, m;
        for (size_t i = 0; i < caw.size(); ++i) {
            const double t = double(i) / RATE;
            const double hz = P::glide(t, 1900 * p, 800 * p, 0.2 * s);
            // Frequency modulation: a modulator at half the carrier's frequency adds the hoarse
            // overtones. The carrier is computed directly from a.phase, which no oscillator call
            // moves here, so the next two lines must advance it and wrap it to stay between 0 and
            // 1.
            caw[i] = float(std::sin(2 * M_PI * a.phase + 2.2 * m.sine(hz * 0.5)) * P::perc(t, 0.006, 0.06 * s));
            a.phase += hz / RATE;
            a.phase -= std::floor(a.phase);
        }
        out.add_mono(caw, k * 0.16 * s, k ? 0.5 : 0.8, k ? 0.3 : -0.2);
    }
    auto feathers = P::burst(n, 0.3, F::BAND, 2500, 1500, 0.8, 0.01, 0.07);
    out.add_mono(feathers, 0.05, 0.3, 0.4);
    Reverb::apply(out, 0.4, 0.5, 0.12, 0.3);
    return out;
}

Sound bat(Noise& n, double p, double s) {
    Sound out;
    for (int k = 0; k < 3; ++k) {
        // Takes no noise, so the three squeaks are identical apart from level (0.5, 0.38, 0.26)
        // and side.
        auto squeak = P::tone(0.08, P::TRIANGLE, 4200 * p, 2600 * p, 0.07, 0.003, 0.02);
        out.add_mono(squeak, k * 0.07 * s, 0.5 - 0.12 * k, k % 2 ? 0.4 : -0.4);
    }
    for (int k = 0; k < 5; ++k) { // wing flaps
        // Built inside the loop so that each flap gets its own noise. At size 1 the last one
        // starts at 0.24 s with 0.4 of the first one's level.
        auto flap = P::burst(n, 0.06, F::BAND, 900, 600, 1.2, 0.004, 0.015);
        out.add_mono(flap, 0.02 + k * 0.055 * s, 0.45 * (1.0 - 0.15 * k));
    }
    Reverb::apply(out, 0.5, 0.4, 0.14, 0.3);
    return out;
}

Sound wet(Noise& n, double p, double s) {
    Sound out;
    P::Mono sq(Sound::frames_of(0.45 * s));
    F res(F::BAND, 900, 6);
    for (size_t i = 0; i < sq.size(); ++i) {
        const double t = double(i) / RATE;
        if (i % 16 == 0) {
            // The first pass already replaces the 900 the filter was built with. The band then
            // slides down from 1400 to 180 Hz, times p, which gives the squelch its falling gulp.
            res.set(P::glide(t, 1400 * p, 180 * p, 0.35 * s), 6);
        }
        sq[i] = float(res.process(n.pink() * 3.0) * P::perc(t, 0.004, 0.12 * s));
    }
    out.add_mono(sq, 0.0, 0.9);
    for (int k = 0; k < 4; ++k) { // bubbles popping
        // One draw a statement: the order of a call's arguments is the compiler's, and the sounds must not be.
        const double from = n.range(350, 700) * p;
        const double to = n.range(900, 1500) * p;
        auto pop = P::tone(0.06, P::SINE, from, to, 0.04, 0.002, 0.012);
        // The spread grows with the size while the 0.05 lead stays, so the pops always follow the
        // start of the squelch.
        const double at = 0.05 + n.uniform() * 0.3 * s;
        const double pan = n.bipolar() * 0.6;
        out.add_mono(pop, at, 0.3, pan);
    }
    auto splat = P::tone(0.2, P::SINE, 160 * p, 60 * p, 0.1, 0.001, 0.05);
    out.add_mono(splat, 0.0, 0.6);
    Reverb::apply(out, 0.35, 0.6, 0.08, 0.3);
    return out;
}

Sound water(Noise& n, double p, double s) {
    Sound out;
    auto splash = P::burst(n, 0.5 * s, F::BAND, 2200 * p, 700 * p, 0.8, 0.003, 0.12 * s);
    out.add_mono(splash, 0.0, 0.6);
    for (int k = 0; k < 9; ++k) { // bubbles rising
        const double base = n.range(300, 900) * p;
        auto b = P::tone(0.08, P::SINE, base, base * 2.2, 0.07, 0.003, 0.025);
        // Even spacing with a small random delay. The delay is not scaled, so at small sizes the
        // bubbles run together more irregularly than at large ones.
        const double at = 0.04 + k * 0.045 * s + n.uniform() * 0.02;
        const double pan = n.bipolar() * 0.7;
        out.add_mono(b, at, 0.35 * (1.0 - k * 0.07), pan);
    }
    auto gulp = P::tone(0.35, P::SINE, 220 * p, 90 * p, 0.2, 0.005, 0.08 * s);
    out.add_mono(gulp, 0.0, 0.5);
    Reverb::apply(out, 0.6, 0.7, 0.16, 0.4);
    // Under water the top is dull.
    F dull_l(F::LOW, 3500, 0.7), dull_r(F::LOW, 3500, 0.7);
    // Runs after the reverb so that its tail is dulled too. Each channel needs its own filter,
    // because a filter carries state from sample to sample.
    for (long i = 0; i < out.frames(); ++i) {
        out.left[size_t(i)] = float(dull_l.process(out.left[size_t(i)]));
        out.right[size_t(i)] = float(dull_r.process(out.right[size_t(i)]));
    }
    return out;
}

Sound shell(Noise& n, double p, double s) {
    // The water comes back with its reverb and dulling already applied. The cracks are added
    // afterwards so that they stay dry and bright; mixed in earlier, they would lose their edge.
    Sound out = water(n, p, s * 0.8);
    auto crack = P::burst(n, 0.08, F::BAND, 3000 * p, 1800 * p, 1.5, 0.0005, 0.012);
    auto crack2 = P::burst(n, 0.08, F::BAND, 2400 * p, 1500 * p, 1.5, 0.0005, 0.01);
    out.add_mono(crack, 0.0, 0.9, -0.2);
    out.add_mono(crack2, 0.05, 0.6, 0.3);
    return out;
}

Sound insect(Noise& n, double p, double s) {
    Sound out;
    P::Mono buzz(Sound::frames_of(0.5 * s));
    Osc a, am;
    F f(F::BAND, 1800 * p, 1.2);
    for (size_t i = 0; i < buzz.size(); ++i) {
        const double t = double(i) / RATE;
        const double hz = P::glide(t, 240 * p, 70 * p, 0.45 * s);
        // The wing beat swings the level between 0.2 and 1.0 and never quite closes it. Its rate
        // follows the pitch: 38 times a second at 1.0, about 65 at 1.7.
        const double wings = 0.6 + 0.4 * am.sine(38.0 * p);
        buzz[i] = float(f.process(a.saw(hz)) * wings * P::note(t, 0.3 * s, 0.005, 0.18 * s));
    }
    auto crunch = P::burst(n, 0.07, F::HIGH, 2500, 1800, 0.9, 0.0005, 0.012);
    out.add_mono(buzz, 0.0, 0.9, 0.1);
    out.add_mono(crunch, 0.0, 0.6, -0.1);
    out.add_mono(P::burst(n, 0.05, F::HIGH, 3000, 2500, 0.9, 0.0005, 0.008), 0.05, 0.4, 0.2);
    Reverb::apply(out, 0.3, 0.5, 0.07, 0.25);
    return out;
}

Sound mech(Noise& n, double p, double s) {
    Sound out;
    P::Mono down(Sound::frames_of(0.7 * s));
    Osc sq, saw;
    F f(F::LOW, 2000, 1.2);
    for (size_t i = 0; i < down.size(); ++i) {
        const double t = double(i) / RATE;
        const double hz = P::glide(t, 520 * p, 45 * p, 0.6 * s);
        if (i % 16 == 0) {
            // The cutoff falls with the motor: 2600 at the start, about 1209 after 0.2 s at size
            // 1, then on towards 400.
            f.set(400 + 2200 * std::exp(-t / (0.2 * s)), 1.2);
        }
        down[i] =
            float(f.process(sq.square(hz, 0.3) * 0.6 + saw.saw(hz * 0.5) * 0.4) * P::note(t, 0.45 * s, 0.003, 0.2 * s));
    }
    // Two bells may be built inside one call because neither draws from the noise; the unspecified
    // order of arguments cannot change the result.
    auto clank = P::mix(P::bell(0.6, 410 * p, 1.41, 3.0, 0.1), P::bell(0.6, 655 * p, 2.31, 2.0, 0.08), 0.7);
    auto sparks = P::crackle(n, 0.5 * s, 70, 4200, 0.15 * s);
    auto hiss = P::burst(n, 0.5 * s, F::HIGH, 5000, 3000, 0.7, 0.02, 0.12 * s);
    out.add_mono(down, 0.0, 0.55);
    out.add_mono(clank, 0.0, 0.5, -0.2);
    out.add_mono(sparks, 0.03, 0.35, 0.4);
    out.add_mono(hiss, 0.08, 0.15, 0.2);
    Reverb::apply(out, 0.45, 0.4, 0.12, 0.35);
    return out;
}

Sound digital(Noise& n, double p, double s) {
    Sound out;
    P::Mono g(Sound::frames_of(0.5 * s));
    Osc sq;
    double hz = 1600 * p, held = 0.0;
    int hold = 0;
    for (size_t i = 0; i < g.size(); ++i) {
        const double t = double(i) / RATE;
        // Also true at the first sample, so the opening note is already one step away from 1600 *
        // p: 1312 or 1920 at pitch 1. The step length does not scale, so a longer sound plays more
        // steps rather than slower ones.
        if (i % 1800 == 0) { // steps down a broken arpeggio
            hz *= n.uniform() < 0.7 ? 0.82 : 1.2;
        }
        const double x = sq.square(hz, 0.25) * P::note(t, 0.3 * s, 0.002, 0.18 * s);
        // Sample-and-hold: the coarse, crushed grain of a dying machine.
        if (hold-- <= 0) {
            // Rounds to sixths: 0.4 becomes 0.333. The value then lasts hold + 1 samples, since
            // the counter is tested before it is lowered: 4 samples at the start, 16 after half a
            // second, so the grain coarsens as the machine dies.
            held = std::round(x * 6.0) / 6.0;
            hold = 3 + int(t * 24.0);
        }
        g[i] = float(held);
    }
    F soft(F::LOW, 6000, 0.7);
    // Smooths the hard edges left by the rounding and holding, so it has to run on the finished
    // buffer.
    for (float& v : g) {
        v = float(soft.process(v));
    }
    auto stat = P::burst(n, 0.35 * s, F::HIGH, 3000, 6000, 0.7, 0.002, 0.08 * s);
    out.add_mono(g, 0.0, 0.45, -0.15);
    out.add_mono(stat, 0.0, 0.3, 0.3);
    Reverb::apply(out, 0.4, 0.3, 0.1, 0.3);
    return out;
}

Sound cosmic(Noise& n, double p, double s) {
    Sound out;
    P::Mono w(Sound::frames_of(0.8 * s));
    Osc a, vib;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / RATE;
        // The wobble speeds up with real time, not with the share of the sound played: from 14 Hz
        // to 22 at the end of a size 1 death, but to 30 at size 2.
        const double hz = P::glide(t, 1400 * p, 120 * p, 0.7 * s) * (1.0 + 0.08 * vib.sine(14.0 + 10.0 * t));
        w[i] = float((a.sine(hz) + 0.25 * std::sin(4 * M_PI * a.phase)) * P::note(t, 0.4 * s, 0.003, 0.35 * s));
    }
    auto shimmer = P::burst(n, 0.6 * s, F::HIGH, 6000, 9000, 0.6, 0.01, 0.15 * s);
    out.add_mono(w, 0.0, 0.6, -0.1);
    out.add_mono(shimmer, 0.05, 0.25, 0.4);
    auto pop = P::tone(0.2, P::SINE, 200 * p, 70 * p, 0.1, 0.001, 0.04);
    out.add_mono(pop, 0.0, 0.5);
    Reverb::apply(out, 0.8, 0.25, 0.25, 0.7);
    return out;
}

Sound magic(Noise& n, double p, double s) {
    Sound out;
    // Multiples of 700 * p, falling one octave in five steps: 1400, 1176, 1050, 882 and 700 Hz at
    // pitch 1. The swirl below rises meanwhile.
    const double notes[5] = {2.0, 1.68, 1.5, 1.26, 1.0};
    for (int k = 0; k < 5; ++k) {
        auto b = P::bell(0.7, 700 * p * notes[k], 2.0, 1.2, 0.14);
        out.add_mono(b, k * 0.06 * s, 0.35, k % 2 ? 0.45 : -0.45);
    }
    auto swirl = P::burst(n, 0.8 * s, F::BAND, 600 * p, 3200 * p, 3.0, 0.05, 0.2 * s);
    auto poof = P::burst(n, 0.3, F::LOW, 2500, 500, 0.8, 0.003, 0.06, P::PINK);
    out.add_mono(swirl, 0.0, 0.45);
    out.add_mono(poof, 0.0, 0.45);
    Reverb::apply(out, 0.8, 0.3, 0.3, 0.8);
    return out;
}

Sound fire(Noise& n, double p, double s) {
    Sound out;
    // These four layers all take from the noise, in this order. The add_mono() calls below can be
    // reordered without changing any draw; these lines cannot.
    auto burst = P::burst(n, 0.6 * s, F::BAND, 1400 * p, 300 * p, 0.8, 0.005, 0.15 * s, P::PINK);
    auto hiss = P::burst(n, 0.7 * s, F::HIGH, 4500, 2500, 0.7, 0.01, 0.2 * s);
    auto crack = P::crackle(n, 0.7 * s, 60, 3000, 0.25 * s);
    auto snarl = vocal(n, 0.5 * s, 200 * p, 110 * p, 600, 1100, 450, 800, 0.9, 0.01, 0.25 * s);
    out.add_mono(burst, 0.0, 0.7);
    out.add_mono(hiss, 0.0, 0.25, 0.3);
    out.add_mono(crack, 0.02, 0.35, -0.3);
    out.add_mono(snarl, 0.0, 0.45);
    Reverb::apply(out, 0.45, 0.5, 0.1, 0.35);
    return out;
}

Sound rock(Noise& n, double p, double s) {
    Sound out;
    auto crunch = P::burst(n, 0.7 * s, F::LOW, 2500 * p, 300 * p, 0.8, 0.002, 0.15 * s, P::PINK);
    auto stones = P::crackle(n, 0.9 * s, 35, 1500 * p, 0.35 * s);
    auto thud = P::tone(0.6, P::SINE, 90 * p, 40 * p, 0.2, 0.001, 0.14 * s);
    // Driven before mixing, so only the thud distorts and the stones and crunch keep their detail.
    P::drive(thud, 1.5);
    out.add_mono(crunch, 0.0, 0.7);
    out.add_mono(stones, 0.05, 0.5, 0.3);
    out.add_mono(thud, 0.0, 0.8);
    Reverb::apply(out, 0.55, 0.6, 0.1, 0.4);
    return out;
}

Sound pumpkin(Noise& n, double p, double s) {
    Sound out;
    auto knock = P::tone(0.3, P::SINE, 210 * p, 150 * p, 0.1, 0.001, 0.05);
    auto hollow = P::burst(n, 0.2, F::BAND, 420 * p, 380 * p, 6.0, 0.001, 0.05);
    out.add_mono(knock, 0.0, 0.7);
    out.add_mono(hollow, 0.0, 0.5);
    // wet() brings its own reverb, so none is applied here and the knock and hollow stay dry in
    // front. Those two also keep their length at any size; only the squash grows.
    Sound squash = wet(n, p * 0.9, s * 0.8);
    out.add(squash, 0.03, 0.6);
    return out;
}

Sound straw(Noise& n, double p, double s) {
    Sound out;
    auto rustle = P::burst(n, 0.6 * s, F::HIGH, 2500, 4000, 0.8, 0.03, 0.15 * s);
    P::Mono grain(rustle.size());
    for (size_t i = 0; i < grain.size(); ++i) {
        // Breaks the smooth hiss into grains: about a quarter of the samples pass whole and the
        // rest at a fifth, which averages 0.4 of the level.
        grain[i] = rustle[i] * float(n.uniform() < 0.25 ? 1.0 : 0.2);
    }
    auto creak = P::tone(0.35, P::SAW, 140 * p, 95 * p, 0.3, 0.02, 0.1);
    F body(F::BAND, 700, 3.0);
    for (float& v : creak) {
        v = float(body.process(v));
    }
    auto snap = P::burst(n, 0.05, F::BAND, 1800, 1200, 1.5, 0.0004, 0.008);
    out.add_mono(grain, 0.0, 0.6, 0.2);
    out.add_mono(creak, 0.05, 0.5, -0.2);
    out.add_mono(snap, 0.18 * s, 0.7);
    Reverb::apply(out, 0.4, 0.5, 0.1, 0.3);
    return out;
}

Sound glass(Noise& n, double p, double s) {
    Sound out;
    for (int k = 0; k < 10; ++k) {
        // Each draw gets its own statement, for the same reason as in wet(): three draws inside
        // the bell() call could be taken in any order.
        const double hz = n.range(2500, 6000) * p;
        const double ratio = n.range(1.3, 3.7);
        const double decay = n.range(0.03, 0.08);
        auto shard = P::bell(0.3, hz, ratio, 1.0, decay);
        const double at = n.uniform() * 0.25 * s;
        const double pan = n.bipolar() * 0.8;
        out.add_mono(shard, at, 0.25, pan);
    }
    auto smash = P::burst(n, 0.2, F::HIGH, 4000, 2500, 0.8, 0.0005, 0.03);
    auto puff = P::burst(n, 0.4, F::BAND, 900, 400, 0.8, 0.01, 0.1, P::PINK);
    out.add_mono(smash, 0.0, 0.6);
    out.add_mono(puff, 0.02, 0.4);
    Reverb::apply(out, 0.55, 0.3, 0.16, 0.4);
    return out;
}

Sound vampire(Noise& n, double p, double s) {
    Sound out;
    auto hiss = P::burst(n, 0.6 * s, F::HIGH, 4500, 3000, 1.0, 0.02, 0.2 * s);
    auto shriek = vocal(n, 0.55 * s, 700 * p, 380 * p, 900, 2300, 600, 1700, 0.5, 0.02, 0.3 * s);
    out.add_mono(hiss, 0.0, 0.45, -0.2);
    out.add_mono(shriek, 0.03, 0.75, 0.1);
    // Fixed pitch and size on purpose of scale: the bats stay small however large the vampire is,
    // and only their start moves with s. They arrive with their own reverb and pass through the
    // one below as well.
    Sound bats = bat(n, 1.1, 1.2);
    out.add(bats, 0.2 * s, 0.4);
    Reverb::apply(out, 0.75, 0.4, 0.22, 0.6);
    return out;
}

Sound cat(Noise& n, double p, double s) {
    Sound out;
    // Unlike in the growls, the two formants move towards each other (500 up to 900, 1800 down to
    // 1300), which makes the vowel change inside the yowl.
    auto yowl = vocal(n, 0.6 * s, 520 * p, 300 * p, 500, 1800, 900, 1300, 0.25, 0.04, 0.3 * s);
    auto hiss = P::burst(n, 0.2, F::HIGH, 5000, 4000, 1.0, 0.01, 0.05);
    out.add_mono(yowl, 0.0, 0.85);
    out.add_mono(hiss, 0.45 * s, 0.35, 0.3);
    Reverb::apply(out, 0.4, 0.5, 0.12, 0.3);
    return out;
}

Sound cauldron(Noise& n, double p, double s) {
    Sound out;
    auto clang = P::mix(P::bell(1.0, 230 * p, 2.76, 3.0, 0.25), P::bell(1.0, 370 * p, 1.59, 2.0, 0.18), 0.7);
    out.add_mono(clang, 0.0, 0.6);
    // Only the bubbles carry the reverb and the dull top from water(); the clang stays bright and
    // dry.
    Sound bubbles = water(n, p * 0.7, s);
    out.add(bubbles, 0.05, 0.6);
    return out;
}

Sound broom(Noise& n, double p, double s) {
    Sound out;
    auto whoosh = P::burst(n, 0.5 * s, F::BAND, 500 * p, 2500 * p, 1.5, 0.12 * s, 0.12 * s);
    auto crack = P::burst(n, 0.08, F::BAND, 1600, 1000, 1.4, 0.0005, 0.014);
    auto knock = P::tone(0.1, P::SINE, 600 * p, 380 * p, 0.05, 0.0005, 0.02);
    out.add_mono(whoosh, 0.0, 0.7, -0.4);
    // Starts together with the knock below, so the two are heard as one snap of wood. Change both
    // times together.
    out.add_mono(crack, 0.25 * s, 0.7, 0.2);
    out.add_mono(knock, 0.25 * s, 0.5);
    Reverb::apply(out, 0.45, 0.5, 0.1, 0.3);
    return out;
}

Sound serpent(Noise& n, double p, double s) {
    Sound out;
    auto hiss = P::burst(n, 0.8 * s, F::HIGH, 5000, 3500, 1.2, 0.05, 0.3 * s);
    P::Mono rattle(Sound::frames_of(0.8 * s));
    for (size_t i = 0; i < rattle.size(); ++i) {
        const double t = double(i) / RATE;
        // The sine gates the noise 22 times a second and is above 0.3 for about 40 % of each turn.
        // The noise is drawn while the gate is shut too, so the gate can be retuned without
        // disturbing the draws of the voice below.
        rattle[i] = float(n.bipolar() * (std::sin(2 * M_PI * 22.0 * t) > 0.3 ? 1.0 : 0.0) * P::perc(t, 0.02, 0.3 * s));
    }
    F f(F::BAND, 3500, 1.5);
    // Filtering after the gate rounds off its abrupt edges; before it, they would click.
    for (float& v : rattle) {
        v = float(f.process(v));
    }
    auto body = vocal(n, 0.7 * s, 90 * p, 55 * p, 400, 800, 300, 600, 0.9, 0.03, 0.35 * s);
    out.add_mono(hiss, 0.0, 0.5, 0.2);
    out.add_mono(rattle, 0.05, 0.4, -0.3);
    out.add_mono(body, 0.0, 0.6);
    Reverb::apply(out, 0.6, 0.5, 0.14, 0.5);
    return out;
}

Sound fox(Noise& n, double p, double s) {
    Sound out;
    // The decay of 0.12 does not scale with s. A size below 0.48 would make it longer than the yip
    // and break the rule in vocal().
    auto yip = vocal(n, 0.25 * s, 900 * p, 600 * p, 800, 2000, 700, 1500, 0.2, 0.01, 0.12);
    out.add_mono(yip, 0.0, 0.7);
    auto bell = P::bell(1.2, 1318 * p, 3.0, 1.5, 0.3);
    out.add_mono(bell, 0.08, 0.4, 0.3);
    Sound spirit = magic(n, p * 1.2, s * 0.8);
    out.add(spirit, 0.1, 0.5);
    return out;
}

Sound oni(Noise& n, double p, double s) {
    // The growl is finished, reverb included, before the drum is added, so the drum stays dry. Its
    // pitch is fixed; only its start follows the size.
    Sound out = growl(n, p * 0.8, s * 1.1);
    auto drum = P::tone(0.8, P::SINE, 100, 58, 0.12, 0.001, 0.22);
    P::drive(drum, 1.3);
    out.add_mono(drum, 0.35 * s, 0.8);
    return out;
}

Sound tengu(Noise& n, double p, double s) {
    Sound out = bird(n, p * 0.8, s * 1.2);
    auto gust = P::burst(n, 0.7 * s, F::BAND, 400, 1600, 1.0, 0.15, 0.2 * s, P::PINK);
    out.add_mono(gust, 0.0, 0.6, -0.4);
    return out;
}

using Recipe = Sound (*)(Noise&, double, double);

// A row of either table below. The pitch is a factor in both, but size differs: deaths() holds a
// factor for the recipe's times, while boss_deaths() holds seconds for boss_fall().
struct Death {
    Recipe recipe;
    double pitch;
    double size;
};

// Each kind's death: its family's recipe, pitched and sized to the creature (small fliers high and short, brutes
// low and long).
const std::map<std::string, Death>& deaths() {
    // Built on first use. A new row is enough to add a sound: enemy_ids() reads the keys, and
    // EffectsBank::names() lists a "death_" name for each. A repeated key would be ignored without
    // an error, keeping the first row.
    static const std::map<std::string, Death> TABLE = {
        {"wraith", {ghost, 1.0, 1.0}},
        {"ghoul", {growl, 1.0, 1.0}},
        {"drone", {mech, 1.3, 0.8}},
        {"caster", {magic, 1.0, 1.0}},
        {"boss", {growl, 0.6, 1.8}},
        {"zombie_runner", {growl, 1.2, 0.8}},
        {"zombie_walker", {growl, 0.9, 1.2}},
        {"zombie_crow", {bird, 1.0, 1.0}},
        {"zombie_bloater", {wet, 0.7, 1.5}},
        {"zombie_maggot", {wet, 1.5, 0.6}},
        {"zombie_boss", {growl, 0.55, 1.9}},
        {"bio_hound", {growl, 1.35, 0.8}},
        {"bio_flesh", {wet, 0.9, 1.1}},
        {"bio_spore", {wet, 1.4, 0.8}},
        {"bio_slime", {wet, 1.0, 1.0}},
        {"bio_slimelet", {wet, 1.6, 0.6}},
        {"bio_boss", {wet, 0.5, 2.0}},
        {"cosmic_skitter", {insect, 1.4, 0.7}},
        {"cosmic_grunt", {cosmic, 0.8, 1.1}},
        {"cosmic_saucer", {cosmic, 1.3, 0.9}},
        {"cosmic_weaver", {magic, 1.3, 1.0}},
        {"cosmic_boss", {cosmic, 0.5, 2.0}},
        {"abyss_eel", {water, 1.2, 0.9}},
        {"abyss_crab", {shell, 1.0, 1.0}},
        {"abyss_jelly", {wet, 1.3, 0.9}},
        {"abyss_squid", {water, 0.8, 1.2}},
        {"abyss_boss", {water, 0.5, 2.0}},
        {"hell_imp", {fire, 1.3, 0.8}},
        {"hell_golem", {rock, 0.8, 1.4}},
        {"hell_bat", {bat, 0.9, 1.0}},
        {"hell_priest", {magic, 0.6, 1.2}},
        {"hell_boss", {fire, 0.55, 2.0}},
        {"neon_runner", {digital, 1.2, 0.8}},
        {"neon_enforcer", {mech, 0.8, 1.2}},
        {"neon_drone", {mech, 1.4, 0.7}},
        {"neon_tech", {digital, 1.0, 1.0}},
        {"neon_boss", {digital, 0.55, 2.0}},
        {"swarm_rover", {mech, 1.1, 0.9}},
        {"swarm_crawler", {insect, 1.0, 1.0}},
        {"swarm_wasp", {insect, 1.5, 0.7}},
        {"swarm_carrier", {mech, 0.7, 1.4}},
        {"swarm_boss", {insect, 0.5, 2.0}},
        {"nano_bug", {insect, 1.7, 0.6}},
        {"nano_mass", {wet, 0.8, 1.3}},
        {"nano_cloud", {digital, 1.5, 1.1}},
        {"nano_cell", {digital, 1.2, 0.8}},
        {"nano_boss", {digital, 0.6, 2.0}},
        {"mech_scout", {mech, 1.25, 0.8}},
        {"mech_walker", {mech, 0.85, 1.3}},
        {"mech_gunship", {mech, 1.0, 1.2}},
        {"mech_medic", {mech, 1.15, 0.9}},
        {"mech_boss", {mech, 0.5, 2.0}},
        {"ai_shade", {ghost, 1.3, 0.9}},
        {"ai_sentinel", {mech, 0.9, 1.1}},
        {"ai_seeker", {digital, 1.4, 0.8}},
        {"ai_node", {digital, 0.9, 1.0}},
        {"ai_boss", {digital, 0.5, 2.0}},
        {"orb_hound", {mech, 1.2, 0.8}},
        {"orb_trooper", {cosmic, 0.9, 1.0}},
        {"orb_fighter", {cosmic, 1.4, 0.8}},
        {"orb_repair", {mech, 1.35, 0.8}},
        {"orb_boss", {cosmic, 0.45, 2.0}},
        {"hw_pumpkin", {pumpkin, 1.0, 1.0}},
        {"hw_scarecrow", {straw, 1.0, 1.0}},
        {"hw_lantern", {glass, 1.0, 1.0}},
        {"hw_mother", {pumpkin, 0.7, 1.4}},
        {"hw_pumpkin_king", {pumpkin, 0.5, 2.0}},
        {"hw_fledgling", {bat, 1.2, 0.8}},
        {"hw_werewolf", {growl, 1.1, 1.2}},
        {"hw_bat", {bat, 1.0, 1.0}},
        {"hw_countess", {vampire, 1.1, 1.0}},
        {"hw_count", {vampire, 0.7, 1.5}},
        {"hw_cat", {cat, 1.0, 1.0}},
        {"hw_cauldron", {cauldron, 1.0, 1.0}},
        {"hw_broom", {broom, 1.0, 1.0}},
        {"hw_hexwitch", {magic, 0.85, 1.1}},
        {"hw_grand_witch", {magic, 0.6, 1.8}},
        {"sk_kitsune", {fox, 1.0, 1.0}},
        {"sk_oni", {oni, 1.0, 1.0}},
        {"sk_tengu", {tengu, 1.0, 1.0}},
        {"sk_kappa", {water, 1.1, 1.0}},
        {"sk_orochi", {serpent, 0.7, 1.6}},
    };
    return TABLE;
}

// A boss's fall: its family's cry made huge, a roar, the crash of the body on the ground and the rumble after.
// The battle times the fall animation by this sound's length, so the crash sits late.
Sound boss_fall(Noise& n, Recipe family, double pitch, double seconds) {
    Sound out;
    // The cry always uses size 2.0, whatever the length of the fall, and drops the pitch further:
    // 0.6 in the table reaches the recipe as 0.48.
    Sound cry = family(n, pitch * 0.8, 2.0);
    out.add(cry, 0.0, 0.7);
    auto roar = vocal(n, seconds * 0.55, 95, 48, 600, 1000, 350, 650, 1.0, 0.04, seconds * 0.3);
    P::drive(roar, 1.8);
    out.add_mono(roar, 0.05, 0.6, -0.1);
    // For 2.7 seconds the crash comes at about 1.67, and the rumble runs 1.35 more, to about 3.02
    // before reverb. So seconds sets the proportions, not the exact length; EffectsBank::make()
    // caps these sounds at 3.2.
    const double crash = seconds * 0.62;
    auto thump = P::tone(1.2, P::SINE, 80, 28, 0.35, 0.001, 0.35);
    P::drive(thump, 2.2);
    auto blast = P::burst(n, 1.0, F::LOW, 3500, 120, 0.8, 0.002, 0.2, P::PINK);
    auto debris = P::crackle(n, seconds * 0.45, 40, 1800, 0.4);
    auto rumble = P::burst(n, seconds * 0.5, F::LOW, 200, 50, 0.7, 0.05, seconds * 0.18, P::BROWN);
    out.add_mono(thump, crash, 0.9);
    out.add_mono(blast, crash, 0.6, 0.2);
    out.add_mono(debris, crash + 0.05, 0.35, -0.3);
    out.add_mono(rumble, crash, 0.8);
    Reverb::apply(out, 0.85, 0.5, 0.18, 0.6);
    return out;
}

// The boss deaths the battle can ask for by their kind's own death sound.
const std::map<std::string, Death>& boss_deaths() {
    // Keys are whole sound names here, prefix included. Unlike the rows of deaths(), these are not
    // added to EffectsBank::names(), so a new one must also go into TABLE_SOUNDS to be listed.
    static const std::map<std::string, Death> TABLE = {
        {"bossdie_boss", {growl, 0.7, 2.7}},
        {"bossdie_zombie_boss", {growl, 0.6, 2.8}},
        {"bossdie_bio_boss", {wet, 0.6, 2.8}},
        {"bossdie_cosmic_boss", {cosmic, 0.6, 2.7}},
        {"bossdie_abyss_boss", {water, 0.55, 2.8}},
        {"bossdie_hell_boss", {fire, 0.6, 2.8}},
        {"bossdie_hw_count", {vampire, 0.8, 2.6}},
        {"bossdie_hw_grand_witch", {magic, 0.7, 2.7}},
        {"bossdie_hw_pumpkin_king", {pumpkin, 0.6, 2.7}},
        {"bossdie_mech_boss", {mech, 0.6, 2.9}},
        {"bossdie_nano_boss", {digital, 0.6, 2.6}},
        {"bossdie_neon_boss", {digital, 0.7, 2.6}},
        {"bossdie_orb_boss", {cosmic, 0.5, 2.8}},
        {"bossdie_sk_orochi", {serpent, 0.7, 3.0}},
        {"bossdie_swarm_boss", {insect, 0.55, 2.7}},
        {"bossdie_ai_boss", {digital, 0.5, 2.9}},
    };
    return TABLE;
}

Sound boss_roar(Noise& n) {
    Sound out;
    // The two voices lie about a fifth apart (85 and 128 Hz) and enter 30 ms apart on opposite
    // sides, so they sound like one huge throat. Both formants rise, as if the jaws were opening.
    auto a = vocal(n, 2.0, 85, 62, 500, 900, 700, 1150, 1.0, 0.12, 0.8);
    auto b = vocal(n, 2.0, 128, 92, 520, 950, 720, 1200, 1.0, 0.15, 0.8);
    P::drive(a, 2.0);
    P::drive(b, 2.0);
    auto breath = P::burst(n, 2.0, F::BAND, 900, 500, 0.8, 0.15, 0.6, P::PINK);
    auto sub = P::tone(1.8, P::SINE, 55, 40, 1.5, 0.2, 0.7);
    out.add_mono(a, 0.0, 0.8, -0.3);
    out.add_mono(b, 0.03, 0.6, 0.3);
    out.add_mono(breath, 0.0, 0.4);
    out.add_mono(sub, 0.0, 0.5);
    Reverb::apply(out, 0.85, 0.5, 0.2, 0.8);
    return out;
}

// The killing blow on a boss: a heavy hit with a whoosh, heard under the hit-stop.
Sound boss_kill(Noise& n) {
    // No prefix in MAX_LENGTH matches this name, so its ring and reverb are shortened only by the
    // tail trim in EffectsBank::make().
    Sound out;
    auto impact = P::tone(0.9, P::SINE, 120, 35, 0.25, 0.0008, 0.22);
    P::drive(impact, 2.5);
    auto crack = P::burst(n, 0.1, F::HIGH, 2500, 1500, 0.7, 0.0003, 0.012);
    auto whoosh = P::burst(n, 0.8, F::BAND, 3000, 400, 1.2, 0.01, 0.2);
    auto ring = P::bell(1.2, 330, 1.41, 2.0, 0.3);
    out.add_mono(impact, 0.0, 0.9);
    out.add_mono(crack, 0.0, 0.6);
    out.add_mono(whoosh, 0.0, 0.4, 0.3);
    out.add_mono(ring, 0.0, 0.25, -0.3);
    Reverb::apply(out, 0.8, 0.5, 0.18, 0.7);
    return out;
}

} // namespace

// The ids come out in alphabetical order, because they are read from a std::map.
// EffectsBank::names() cuts the first six characters off each, so the "enemy_" prefix must keep
// that length.
const std::vector<std::string>& EffectsBank::enemy_ids() {
    static const std::vector<std::string> IDS = [] {
        std::vector<std::string> ids;
        for (const auto& [id, death] : deaths()) {
            ids.push_back("enemy_" + id);
        }
        return ids;
    }();
    return IDS;
}

// Returns false for a name it does not know and then leaves both out and noise untouched. That
// matters because EffectsBank::make() hands the same two objects on to interface().
bool EffectsBank::creature(const std::string& name, Noise& noise, Sound& out) {
    if (name == "boss_roar") {
        out = boss_roar(noise);
        return true;
    }
    if (name == "boss_kill") {
        out = boss_kill(noise);
        return true;
    }
    if (name == "boss_death") {
        out = boss_fall(noise, growl, 0.65, 2.7);
        return true;
    }
    if (auto it = boss_deaths().find(name); it != boss_deaths().end()) {
        out = boss_fall(noise, it->second.recipe, it->second.pitch, it->second.size);
        return true;
    }
    // rfind() with position 0 tests only the start of the name, so "boss_death" could not match
    // here. "death_hell_bat" is looked up as "hell_bat" and calls bat() with 0.9 and 1.0; an
    // unknown kind falls through to false.
    if (name.rfind("death_", 0) == 0) {
        auto it = deaths().find(name.substr(6));
        if (it != deaths().end()) {
            out = it->second.recipe(noise, it->second.pitch, it->second.size);
            return true;
        }
    }
    return false;
}
