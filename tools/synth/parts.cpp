/*
 * Generates the raw mono material sample by sample: a source (oscillator, noise or delay line) is
 * run at the sample rate and multiplied by an envelope of the time in seconds. The envelope and
 * glide functions keep no state, so the generators can evaluate them at whatever time they need.
 * Noise-based generators draw from the caller's generator, so the order in which they are called
 * affects what each one gets. The remaining functions combine or saturate finished signals without
 * limiting their level.
 */
#include "parts.h"
#include "sound.h"

#include "noise.h"
#include "osc.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double RATE = Sound::RATE;

size_t frames_of(double seconds) {
    return size_t(std::max(0.0, std::round(seconds * RATE)));
}

} // namespace

double Parts::perc(double t, double attack, double decay) {
    if (t < 0.0) {
        return 0.0;
    }
    // An attack of 0 never enters this branch, so there is no division by zero and the envelope
    // starts at 1. Otherwise smoothstep gives 0.5 halfway through the rise.
    if (t < attack) {
        const double x = t / attack;
        return x * x * (3.0 - 2.0 * x);
    }
    return std::exp(-(t - attack) / decay);
}

double Parts::note(double t, double length, double attack, double release) {
    if (t < 0.0) {
        return 0.0;
    }
    double level = 1.0;
    if (t < attack) {
        const double x = t / attack;
        level = x * x * (3.0 - 2.0 * x);
    }
    // The fall multiplies the rise instead of replacing it, so a note shorter than its attack is
    // released from the level it had reached. The clamp holds the level at 0 once the release is
    // over.
    if (t > length) {
        const double x = std::min(1.0, (t - length) / release);
        level *= (1.0 - x) * (1.0 - x);
    }
    return level;
}

double Parts::glide(double t, double f0, double f1, double seconds) {
    if (t >= seconds || seconds <= 0.0) {
        return f1;
    }
    // Equal times give equal pitch ratios: from 200 to 800 Hz, halfway is 400, not 500. Both
    // frequencies must be nonzero and of the same sign.
    return f0 * std::pow(f1 / f0, t / seconds);
}

Parts::Mono Parts::tone(double seconds, Wave wave, double f0, double f1, double glide_seconds, double attack,
                        double decay) {
    Mono out(frames_of(seconds));
    Osc osc;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        const double hz = glide(t, f0, f1, glide_seconds);
        double v = 0.0;
        switch (wave) {
        case SINE:
            v = osc.sine(hz);
            break;
        case TRIANGLE:
            v = osc.triangle(hz);
            break;
        case SAW:
            v = osc.saw(hz);
            break;
        case SQUARE:
            v = osc.square(hz);
            break;
        }
        out[i] = float(v * perc(t, attack, decay));
    }
    return out;
}

Parts::Mono Parts::burst(Noise& noise, double seconds, Filter::Mode mode, double c0, double c1, double q, double attack,
                         double decay, Colour colour) {
    Mono out(frames_of(seconds));
    Filter f(mode, c0, q);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        // The cutoff is moved once every 16 samples, a third of a millisecond, which saves
        // recomputing the filter for each sample. The glide spans the whole burst.
        if ((i & 15) == 0) {
            f.set(glide(t, c0, c1, seconds), q);
        }
        const double n = colour == PINK ? noise.pink() * 2.5 : colour == BROWN ? noise.brown() : noise.bipolar();
        out[i] = float(f.process(n) * perc(t, attack, decay));
    }
    return out;
}

Parts::Mono Parts::pluck(Noise& noise, double seconds, double hz, double bright, double sustain) {
    Mono out(frames_of(seconds));
    // The loop's two-point average adds half a sample of delay; a first-order all-pass takes the fraction.
    const double period = RATE / hz - 0.5;
    const size_t n = std::max<size_t>(2, size_t(period));
    const double frac = std::clamp(period - double(n), 0.05, 0.95);
    // Coefficient of a first-order all-pass that delays low frequencies by `frac` samples: 0.25
    // gives 0.75 / 1.25 = 0.6. The clamp above keeps it between about 0.03 and 0.9, short of the
    // extremes.
    const double ap = (1.0 - frac) / (1.0 + frac);
    std::vector<double> line(n);
    // Excite with filtered noise: brighter plucks keep more of the high end.
    Filter shape(Filter::LOW, 800.0 + bright * 9000.0, 0.6);
    for (size_t i = 0; i < n; ++i) {
        line[i] = shape.process(noise.bipolar());
    }
    // The averaging in the loop leaves a constant offset untouched, so any mean left in the
    // excitation would fade only by `loss` and outlast the higher partials.
    double mean = 0.0;
    for (double v : line) {
        mean += v;
    }
    mean /= double(n);
    for (double& v : line) {
        v -= mean;
    }
    // Loop gain per pass so the tone falls 60 dB in `sustain` seconds.
    const double loss = std::pow(10.0, -3.0 / (sustain * hz));
    const double blend = 0.5 - 0.45 * bright * 0.5; // lowpass in the loop: 0.5 is darkest
    size_t at = 0;
    double ap_state = 0.0, ap_prev = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double cur = line[at];
        const double next = line[(at + 1) % n];
        double v = (cur * (1.0 - blend) + next * blend) * loss;
        // fractional delay
        const double y = ap * (v - ap_state) + ap_prev;
        ap_prev = v;
        ap_state = y;
        // Written only after `cur` and `next` are read, so each pass works on the samples of the
        // previous one.
        line[at] = y;
        at = (at + 1) % n;
        out[i] = float(cur);
    }
    return out;
}

Parts::Mono Parts::bell(double seconds, double hz, double ratio, double index, double decay) {
    Mono out(frames_of(seconds));
    Osc carrier, modulator;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        const double env = perc(t, 0.002, decay);
        // The modulation depth never falls below 30% of `index`, so the bell keeps some overtones
        // as it fades.
        const double m = modulator.sine(hz * ratio) * index * (0.3 + 0.7 * env);
        // The carrier is advanced by hand because the modulation has to be added to its angle,
        // which `Osc::sine` has no argument for.
        const double p = carrier.phase;
        carrier.phase += hz / RATE;
        carrier.phase -= std::floor(carrier.phase);
        out[i] = float(std::sin(2.0 * M_PI * p + m) * env);
    }
    return out;
}

Parts::Mono Parts::crackle(Noise& noise, double seconds, double density, double cutoff, double decay) {
    Mono out(frames_of(seconds));
    Filter f(Filter::BAND, cutoff, 1.2);
    // Chance per sample: 48 clicks a second gives 0.001.
    const double chance = density / RATE;
    double click = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        if (noise.uniform() < chance) {
            // A new click replaces what is left of the last one, so close clicks do not pile up at
            // the filter's input.
            click = noise.bipolar() > 0 ? 1.0 : -1.0;
            click *= 0.4 + 0.6 * noise.uniform();
        }
        const double v = f.process(click);
        // The click shrinks to about 1% in nine samples; what is heard after that is the filter
        // ringing.
        click *= 0.6;
        out[i] = float(v * std::exp(-t / decay) * 3.0);
    }
    return out;
}

void Parts::drive(Mono& signal, double drive) {
    // Dividing by tanh(drive) keeps full scale at full scale: with drive 2, a sample of 1 stays 1
    // and 0.5 rises to 0.79. `drive` must not be 0, which would divide zero by zero.
    const double norm = std::tanh(drive);
    for (float& s : signal) {
        s = float(std::tanh(s * drive) / norm);
    }
}

Parts::Mono Parts::mix(const Mono& a, const Mono& b, double gb) {
    Mono out(std::max(a.size(), b.size()), 0.0f);
    for (size_t i = 0; i < a.size(); ++i) {
        out[i] += a[i];
    }
    for (size_t i = 0; i < b.size(); ++i) {
        out[i] += float(b[i] * gb);
    }
    return out;
}

void Parts::add(Mono& into, const Mono& part, double at, double gain) {
    // A negative `at` becomes frame 0, so the part is then added from the start, not cut.
    const size_t start = frames_of(at);
    if (into.size() < start + part.size()) {
        into.resize(start + part.size(), 0.0f);
    }
    for (size_t i = 0; i < part.size(); ++i) {
        into[start + i] += float(part[i] * gain);
    }
}
