#pragma once

#include "sound.h"

#include "filter.h"

#include <vector>

class Noise;

// The building blocks of every sound: tones, noise bursts, plucked strings, bells and the envelopes that shape
// them. Each returns a mono signal at 48 kHz that starts and ends at rest.
class Parts {
public:
    using Mono = std::vector<float>;
    enum Wave { SINE, TRIANGLE, SAW, SQUARE };

    // Percussive envelope: a rise over `attack` seconds, then an exponential fall with time constant `decay`.
    static double perc(double t, double attack, double decay);
    // Held note: rise, hold until `length`, fall over `release` (all seconds); smooth at every joint.
    static double note(double t, double length, double attack, double release);
    // Exponential glide from f0 to f1 over `seconds` (f1 from then on).
    static double glide(double t, double f0, double f1, double seconds);

    // A tone gliding from f0 to f1, with a percussive envelope.
    static Mono tone(double seconds, Wave wave, double f0, double f1, double glide_seconds, double attack,
                     double decay);
    // Noise through a filter whose cutoff glides from c0 to c1, with a percussive envelope.
    enum Colour { WHITE, PINK, BROWN };
    static Mono burst(Noise& noise, double seconds, Filter::Mode mode, double c0, double c1, double q, double attack,
                      double decay, Colour colour = WHITE);
    // A plucked string (Karplus-Strong): `bright` 0..1, `sustain` seconds for the tone to fall 60 dB.
    static Mono pluck(Noise& noise, double seconds, double hz, double bright, double sustain);
    // A two-operator FM bell: partials at `ratio` times the pitch, brightness falling with the envelope.
    static Mono bell(double seconds, double hz, double ratio, double index, double decay);
    // Sparse random clicks (crackle of fire, sparks, debris); `density` clicks a second, filtered by `cutoff`.
    static Mono crackle(Noise& noise, double seconds, double density, double cutoff, double decay);
    // Soft saturation of a signal by `drive` (1 = gentle).
    static void drive(Mono& signal, double drive);
    // Multiplies a signal by an envelope function of time.
    template <class F> static void shape(Mono& signal, F envelope) {
        for (size_t i = 0; i < signal.size(); ++i) {
            signal[i] = float(signal[i] * envelope(double(i) / Sound::RATE));
        }
    }
    static Mono mix(const Mono& a, const Mono& b, double gb = 1.0);
    static void add(Mono& into, const Mono& part, double at, double gain = 1.0);
};
