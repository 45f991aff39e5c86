/*
 * Renders single notes and drum hits as stereo Sounds. Instruments::render() picks a function by
 * kind: sustained voices run oscillators through filters frame by frame, several of them by way of
 * saw_stack(), while plucked and struck ones combine ready-made Parts buffers. Sustained voices
 * make their buffer at least `length` plus release long, so the fade fits. The noise generator is
 * shared by reference, and a draw for a start phase or for noise shifts what later notes receive.
 */
#include "instruments.h"

#include "filter.h"
#include "noise.h"
#include "osc.h"
#include "parts.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double RATE = Sound::RATE;

// Turns an interval into a frequency factor: 100 cents are a semitone, so cents(1200) is 2 and
// cents(9) about 1.0052.
double cents(double c) {
    return std::pow(2.0, c / 1200.0);
}

// Detuned saws, two per side, through a lowpass whose cutoff follows `cutoff(t)`.
template <class Cutoff>
Sound saw_stack(double hz, double seconds, double attack, double length, double release, double spread_cents,
                double vibrato_depth, double vibrato_delay, double q, Cutoff cutoff, Noise& noise) {
    Sound s(seconds);
    // Braced initialisers are evaluated left to right, so the four random start phases are drawn
    // in a fixed order.
    Osc osc[4] = {Osc(noise.uniform()), Osc(noise.uniform()), Osc(noise.uniform()), Osc(noise.uniform())};
    // Entries 0 and 1 feed the left side, 2 and 3 the right, as mirror images: a spread of 9 gives
    // -9 and 3.6 cents on the left, -3.6 and 9 on the right. The sides drift against each other,
    // which makes the sound wide.
    const double detune[4] = {cents(-spread_cents), cents(spread_cents * 0.4), cents(-spread_cents * 0.4),
                              cents(spread_cents)};
    Filter fl(Filter::LOW, 1000, q), fr(Filter::LOW, 1000, q);
    Osc vib(noise.uniform());
    const double vib_rate = 4.8 + noise.uniform() * 0.8;
    for (long i = 0; i < s.frames(); ++i) {
        const double t = double(i) / RATE;
        // The vibrato is silent until its delay, then fades in over 0.3 s. For strings, with depth
        // 0.006 and delay 0.25, it is half open at 0.4 s, so the pitch sways by 0.3 percent.
        const double v =
            1.0 + vibrato_depth * std::min(1.0, std::max(0.0, (t - vibrato_delay) / 0.3)) * vib.sine(vib_rate);
        // New coefficients cost a tan() per filter, so they are computed on every eighth frame.
        // Frame 0 is included, which replaces the starting 1000 Hz before the first sample is
        // filtered.
        if ((i & 7) == 0) {
            const double c = cutoff(t);
            fl.set(c, q);
            fr.set(c, q);
        }
        const double env = Parts::note(t, length, attack, release);
        const double l = osc[0].saw(hz * detune[0] * v) + osc[1].saw(hz * detune[1] * v);
        const double r = osc[2].saw(hz * detune[2] * v) + osc[3].saw(hz * detune[3] * v);
        s.left[size_t(i)] = float(fl.process(l) * env * 0.5);
        s.right[size_t(i)] = float(fr.process(r) * env * 0.5);
    }
    return s;
}

Sound mono(const Parts::Mono& m, double gain = 1.0) {
    Sound s;
    s.add_mono(m, 0.0, gain);
    return s;
}

Sound pad(double hz, double length, double vel, Noise& n) {
    const double release = 1.2;
    // A random starting point for the slow sway of the cutoff, so that stacked pad notes do not
    // move in step; 6.28 is about one full turn. At 1.3 radians a second a cycle takes about 4.8
    // s.
    const double lfo = n.uniform() * 6.28;
    return saw_stack(
        hz, length + release, 0.45, length, release, 9.0, 0.0, 0.0, 0.6,
        [&](double t) { return (700.0 + 900.0 * vel) * (1.0 + 0.25 * std::sin(lfo + t * 1.3)) + hz * 1.5; }, n);
}

Sound strings(double hz, double length, double vel, Noise& n) {
    const double release = 0.35;
    return saw_stack(
        hz, length + release, 0.09, length, release, 6.0, 0.006, 0.25, 0.7,
        [&](double t) { return std::min(1.0, t / 0.15) * (1600.0 + 2200.0 * vel) + hz * 2.0 + 200.0; }, n);
}

Sound staccato(double hz, double length, double vel, Noise& n) {
    // Long notes are cut to 0.09 s and shorter ones kept: length 0.5 gives a 0.2 s buffer, length
    // 0.05 one of 0.16 s.
    const double hold = std::min(length, 0.09);
    const double release = 0.09;
    Sound s = saw_stack(
        hz, hold + release + 0.02, 0.004, hold, release, 5.0, 0.0, 0.0, 0.9,
        [&](double t) { return 600.0 + (2200.0 + 2400.0 * vel) * std::exp(-t / 0.05) + hz * 1.5; }, n);
    // bow noise on the attack
    auto scratch = Parts::burst(n, 0.05, Filter::BAND, 3500, 2500, 1.0, 0.001, 0.012);
    s.add_mono(scratch, 0.0, 0.12 * vel);
    return s;
}

Sound brass(double hz, double length, double vel, Noise& n) {
    const double release = 0.22;
    Sound s = saw_stack(
        hz, length + release, 0.045, length, release, 4.0, 0.004, 0.35, 1.1,
        [&](double t) {
            // The cutoff opens with a time constant of 0.06 s while `settle` sinks more slowly
            // towards three quarters, so the blare of the attack relaxes into a held tone. Louder
            // notes open further.
            const double open = 1.0 - std::exp(-t / 0.06);
            const double settle = 0.75 + 0.25 * std::exp(-t / 0.4);
            return 250.0 + hz * 1.2 + (900.0 + 2600.0 * vel) * open * settle;
        },
        n);
    for (long i = 0; i < s.frames(); ++i) {
        // Soft clipping: quiet samples are raised by about 1.23, and loud ones flatten out below
        // 0.77, which adds harmonics as the level grows.
        s.left[size_t(i)] = float(std::tanh(s.left[size_t(i)] * 1.6) / 1.3);
        s.right[size_t(i)] = float(std::tanh(s.right[size_t(i)] * 1.6) / 1.3);
    }
    return s;
}

Sound harp(double hz, double length, double vel, Noise& n) {
    auto m = Parts::pluck(n, std::max(length, 2.2), hz, 0.55 + 0.3 * vel, 2.4);
    Filter body(Filter::LOW, 5200, 0.7);
    for (float& v : m) {
        v = float(body.process(v));
    }
    // A decay of 10 s barely bends the level; this envelope mainly softens the attack, and the
    // fade comes from the pluck itself.
    Parts::shape(m, [&](double t) { return Parts::perc(t, 0.0015, 10.0); });
    return mono(m, 0.9);
}

Sound lute(double hz, double length, double vel, Noise& n) {
    // The buffer must cover the envelope below, which holds for at least 0.9 s and releases for
    // 0.2. Length 0.5 gives 1.3 s against 1.1, and length 2 gives 2.2 against 2.2.
    auto m = Parts::pluck(n, std::max(length, 1.1) + 0.2, hz, 0.35 + 0.25 * vel, 0.9);
    Filter body(Filter::PEAK, 380, 1.4);
    Filter top(Filter::LOW, 3800, 0.7);
    for (float& v : m) {
        v = float(top.process(body.process(v) * 0.6 + v * 0.4));
    }
    Parts::shape(m, [&](double t) { return Parts::note(t, std::max(length, 0.9), 0.0015, 0.2); });
    return mono(m, 0.9);
}

Sound celesta(double hz, double length, double vel, Noise& n) {
    (void)n;
    (void)length;
    // `vel` enters here and not in the final gain, so a harder note mainly changes in tone. The
    // 1.8 s buffer is the same for each note.
    auto a = Parts::bell(1.8, hz, 4.0, 1.1 * vel + 0.3, 0.45);
    auto b = Parts::tone(1.8, Parts::SINE, hz * 2.0, hz * 2.0, 0.0, 0.001, 0.25);
    return mono(Parts::mix(a, b, 0.25), 0.7);
}

Sound flute(double hz, double length, double vel, Noise& n) {
    const double release = 0.18;
    Sound s(length + release);
    Osc a(0.0), b(0.25), vib(n.uniform());
    Filter breath(Filter::BAND, hz * 2.0, 1.5);
    for (long i = 0; i < s.frames(); ++i) {
        const double t = double(i) / RATE;
        const double v = 1.0 + 0.005 * std::min(1.0, std::max(0.0, (t - 0.2) / 0.3)) * vib.sine(5.2);
        const double env = Parts::note(t, length, 0.07, release);
        const double tone = a.sine(hz * v) + 0.18 * b.triangle(hz * 2.0 * v);
        // The breath starts at 0.75 and settles to 0.25 with a time constant of 0.08 s, a puff at
        // the attack. It draws once per frame, so a longer flute note shifts the noise of whatever
        // is rendered next.
        const double air = breath.process(n.bipolar()) * (0.25 + 0.5 * std::exp(-t / 0.08));
        const double x = (tone * (0.8 + 0.2 * vel) + air * 0.35) * env * 0.55;
        s.left[size_t(i)] = float(x);
        s.right[size_t(i)] = float(x);
    }
    return s;
}

Sound bass(double hz, double length, double vel, Noise& n) {
    const double release = 0.1;
    Sound s(length + release);
    Osc saw(n.uniform()), sub(0.0);
    Filter f(Filter::LOW, 600, 0.9);
    for (long i = 0; i < s.frames(); ++i) {
        const double t = double(i) / RATE;
        if ((i & 7) == 0) {
            f.set(hz * 2.0 + (300.0 + 1100.0 * vel) * std::exp(-t / 0.12) + 120.0, 0.9);
        }
        const double env = Parts::note(t, length, 0.006, release);
        // The sine bypasses the filter, so the fundamental holds while the saw grows duller. At 55
        // Hz and `vel` 0.8 the cutoff falls from 1410 towards 230 Hz.
        const double x = (f.process(saw.saw(hz)) * 0.6 + sub.sine(hz) * 0.7) * env * 0.8;
        s.left[size_t(i)] = float(x);
        s.right[size_t(i)] = float(x);
    }
    return s;
}

Sound choir(double hz, double length, double vel, Noise& n) {
    const double release = 0.8;
    Sound s(length + release);
    Osc o[3] = {Osc(n.uniform()), Osc(n.uniform()), Osc(n.uniform())};
    Osc vib(n.uniform());
    // Three bands act as the formants of a vowel: they stay put whatever the note, so the voice
    // keeps its character across pitches. Slightly different centres on the right widen the image.
    Filter f1l(Filter::BAND, 750, 6), f2l(Filter::BAND, 1150, 7), f3l(Filter::BAND, 2700, 8);
    Filter f1r(Filter::BAND, 730, 6), f2r(Filter::BAND, 1180, 7), f3r(Filter::BAND, 2650, 8);
    for (long i = 0; i < s.frames(); ++i) {
        const double t = double(i) / RATE;
        const double v = 1.0 + 0.006 * vib.sine(5.0);
        const double env = Parts::note(t, length, 0.35, release);
        const double a = o[0].saw(hz * v * cents(-8));
        const double b = o[1].saw(hz * v * cents(8));
        const double c = o[2].saw(hz * v);
        const double breath = n.bipolar() * 0.08;
        const double l = a + c * 0.5 + breath;
        const double r = b + c * 0.5 + breath;
        const double yl = f1l.process(l) + 0.6 * f2l.process(l) + 0.25 * f3l.process(l);
        const double yr = f1r.process(r) + 0.6 * f2r.process(r) + 0.25 * f3r.process(r);
        s.left[size_t(i)] = float(yl * env * (0.6 + 0.4 * vel) * 0.9);
        s.right[size_t(i)] = float(yr * env * (0.6 + 0.4 * vel) * 0.9);
    }
    return s;
}

Sound kick(double vel, Noise& n) {
    auto body = Parts::tone(0.45, Parts::SINE, 150, 46, 0.07, 0.0008, 0.13);
    auto click = Parts::burst(n, 0.02, Filter::BAND, 3200, 2000, 0.8, 0.0003, 0.003);
    // Driving the body before the mix leaves the click undistorted.
    Parts::drive(body, 1.6);
    return mono(Parts::mix(body, click, 0.3), 0.95 * vel);
}

Sound snare(double vel, Noise& n) {
    auto tone = Parts::tone(0.2, Parts::TRIANGLE, 240, 180, 0.05, 0.0008, 0.05);
    auto rattle = Parts::burst(n, 0.3, Filter::BAND, 4200, 3000, 0.7, 0.0008, 0.09);
    auto snap = Parts::burst(n, 0.03, Filter::HIGH, 2000, 2000, 0.7, 0.0003, 0.006);
    auto m = Parts::mix(Parts::mix(tone, rattle, 0.9), snap, 0.5);
    return mono(m, 0.7 * vel);
}

Sound hat(double vel, bool open, Noise& n) {
    auto m = Parts::burst(n, open ? 0.45 : 0.08, Filter::HIGH, 7500, 9000, 0.8, 0.0005, open ? 0.14 : 0.018);
    Sound s;
    s.add_mono(m, 0.0, 0.35 * vel, 0.25);
    return s;
}

Sound shaker(double vel, Noise& n) {
    auto m = Parts::burst(n, 0.1, Filter::BAND, 6500, 6000, 1.1, 0.012, 0.03);
    Sound s;
    s.add_mono(m, 0.0, 0.3 * vel, -0.3);
    return s;
}

Sound taiko(double vel, Noise& n) {
    auto body = Parts::tone(1.2, Parts::SINE, 110, 62, 0.12, 0.001, 0.3);
    auto skin = Parts::burst(n, 0.5, Filter::LOW, 900, 200, 0.9, 0.0008, 0.07, Parts::PINK);
    auto slap = Parts::burst(n, 0.03, Filter::BAND, 1500, 1200, 1.0, 0.0003, 0.006);
    Parts::drive(body, 1.3);
    auto m = Parts::mix(Parts::mix(body, skin, 0.6), slap, 0.25);
    return mono(m, 0.95 * vel);
}

Sound frame_drum(double vel, Noise& n) {
    auto body = Parts::tone(0.4, Parts::SINE, 180, 140, 0.06, 0.001, 0.09);
    auto skin = Parts::burst(n, 0.2, Filter::BAND, 1800, 900, 0.9, 0.0008, 0.04);
    return mono(Parts::mix(body, skin, 0.4), 0.6 * vel);
}

Sound timpani(double hz, double vel, Noise& n) {
    // The pitch starts 2 percent sharp and sinks to `hz`, like a struck skin relaxing. The
    // partials above it decay sooner, 0.35 and 0.2 against 0.7, so the tone grows plainer as it
    // rings.
    auto a = Parts::tone(2.0, Parts::SINE, hz * 1.02, hz, 0.08, 0.002, 0.7);
    auto b = Parts::tone(2.0, Parts::SINE, hz * 1.5, hz * 1.5, 0.0, 0.002, 0.35);
    auto c = Parts::tone(2.0, Parts::SINE, hz * 1.99, hz * 1.99, 0.0, 0.002, 0.2);
    auto mallet = Parts::burst(n, 0.08, Filter::LOW, 1200, 400, 0.8, 0.0008, 0.015, Parts::PINK);
    auto m = Parts::mix(Parts::mix(Parts::mix(a, b, 0.35), c, 0.15), mallet, 0.5);
    return mono(m, 0.8 * vel);
}

Sound cymbal(double vel, Noise& n) {
    Sound s;
    // Two separate bursts, because a single one panned both ways would collapse to the centre.
    auto l = Parts::burst(n, 2.5, Filter::HIGH, 5000, 7000, 0.6, 0.002, 0.7);
    auto r = Parts::burst(n, 2.5, Filter::HIGH, 5200, 7200, 0.6, 0.002, 0.7);
    s.add_mono(l, 0.0, 0.25 * vel, -0.6);
    s.add_mono(r, 0.0, 0.25 * vel, 0.6);
    return s;
}

Sound tom(double hz, double vel, Noise& n) {
    auto body = Parts::tone(0.7, Parts::SINE, hz * 1.4, hz, 0.08, 0.001, 0.16);
    auto skin = Parts::burst(n, 0.15, Filter::BAND, 1200, 600, 1.0, 0.0005, 0.03);
    return mono(Parts::mix(body, skin, 0.35), 0.8 * vel);
}

} // namespace

// Note 69 is 440 Hz and 12 steps double it, so 57 gives 220 and 60 about 261.6. Fractional notes
// work too.
double Instruments::midi_hz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// How much of the request counts depends on the kind: from KICK on, the percussion ignores
// `length`, and of those just TIMPANI and TOM use `hz`. The result is often longer than `length`,
// so callers should mix it in rather than expect a fixed size.
Sound Instruments::render(Kind kind, double hz, double length, double vel, Noise& noise) {
    switch (kind) {
    case PAD:
        return pad(hz, length, vel, noise);
    case STRINGS:
        return strings(hz, length, vel, noise);
    case STACCATO:
        return staccato(hz, length, vel, noise);
    case BRASS:
        return brass(hz, length, vel, noise);
    case HARP:
        return harp(hz, length, vel, noise);
    case LUTE:
        return lute(hz, length, vel, noise);
    case CELESTA:
        return celesta(hz, length, vel, noise);
    case FLUTE:
        return flute(hz, length, vel, noise);
    case BASS:
        return bass(hz, length, vel, noise);
    case CHOIR:
        return choir(hz, length, vel, noise);
    case KICK:
        return kick(vel, noise);
    case SNARE:
        return snare(vel, noise);
    case HAT:
        return hat(vel, false, noise);
    case OPEN_HAT:
        return hat(vel, true, noise);
    case SHAKER:
        return shaker(vel, noise);
    case TAIKO:
        return taiko(vel, noise);
    case FRAME_DRUM:
        return frame_drum(vel, noise);
    case TIMPANI:
        return timpani(hz, vel, noise);
    case CYMBAL:
        return cymbal(vel, noise);
    case TOM:
        return tom(hz, vel, noise);
    }
    // Reached when `kind` matches no case; a new enumerator without a case would end up here.
    return Sound();
}
