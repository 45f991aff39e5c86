/*
 * Builds the game's interface and event sounds from nothing but code, picked by name. interface()
 * looks the name up and runs one recipe, which layers generated tones, noise bursts and instrument
 * notes at chosen times, gains and pans into a stereo Sound, in most cases closing with a reverb
 * pass over the whole mix. The state that recipes share is the Noise generator, passed by
 * reference: a draw moves it on, so the order of the statements that use it is part of the sound.
 */
#include "effects_bank.h"

#include "instruments.h"
#include "noise.h"
#include "osc.h"
#include "parts.h"
#include "reverb.h"
#include "score.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

using P = Parts;
using F = Filter;
using K = Instruments;

// Plays one instrument note into a sound at `at` seconds.
void play(Sound& s, Noise& n, K::Kind kind, const char* pitch, double at, double length, double vel, double pan = 0.0) {
    // The rendered note can outlast `length`: brass adds a 0.22 s release, and a celesta note is
    // 1.8 s whatever is asked. Any noise it needs is drawn here, so the order of play() calls
    // matters too.
    Sound note = K::render(kind, K::midi_hz(Score::pitch(pitch)), length, vel, n);
    if (pan != 0.0) {
        // Equal-power pan: the angle runs from 0 at pan -1 to a quarter turn at pan 1, and the
        // root of two brings the centre back to unity gain. Pan -0.4 gives an angle of 0.471, so
        // left is scaled by about 1.26 and right by 0.64. At pan 0 both factors would be 1, so
        // that case can skip the loop.
        const double angle = (pan + 1.0) * M_PI / 4.0;
        for (long i = 0; i < note.frames(); ++i) {
            note.left[size_t(i)] = float(note.left[size_t(i)] * std::cos(angle) * M_SQRT2);
            note.right[size_t(i)] = float(note.right[size_t(i)] * std::sin(angle) * M_SQRT2);
        }
    }
    s.add(note, at);
}

// Spreads the notes evenly from left to right in the order listed: four notes land near -0.4,
// -0.13, 0.13 and 0.4. Each gets the full `vel`, so adding notes adds level.
void chord(Sound& s, Noise& n, K::Kind kind, std::initializer_list<const char*> pitches, double at, double length,
           double vel) {
    double pan = -0.4;
    for (const char* p : pitches) {
        play(s, n, kind, p, at, length, vel, pan);
        // The max() keeps a one-note chord from dividing by zero; that note sits at -0.4. An empty
        // list does not reach this line, where size() - 1 would wrap around.
        pan += 0.8 / double(std::max<size_t>(1, pitches.size() - 1));
    }
}

Sound click(Noise& n) {
    Sound s;
    auto blip = P::tone(0.06, P::SINE, 1500, 1100, 0.02, 0.0015, 0.012);
    auto tick = P::burst(n, 0.02, F::HIGH, 5000, 5000, 0.7, 0.0003, 0.003);
    s.add_mono(blip, 0.0, 0.8);
    s.add_mono(tick, 0.0, 0.3);
    return s;
}

Sound popup(Noise& n) {
    Sound s;
    auto bloop = P::tone(0.18, P::SINE, 420, 860, 0.08, 0.004, 0.05);
    auto air = P::burst(n, 0.12, F::BAND, 1500, 3500, 1.0, 0.02, 0.03);
    s.add_mono(bloop, 0.0, 0.8);
    s.add_mono(air, 0.0, 0.2, 0.2);
    Reverb::apply(s, 0.3, 0.5, 0.08, 0.15);
    return s;
}

Sound denied(Noise& n) {
    (void)n;
    Sound s;
    for (int k = 0; k < 2; ++k) {
        auto buzz = P::tone(0.12, P::SQUARE, k ? 185 : 220, k ? 175 : 210, 0.1, 0.004, 0.05);
        // A new filter for each buzz starts from zeroed states, so the first buzz cannot ring into
        // the second. The lowpass dulls the square wave's upper harmonics.
        F f(F::LOW, 1400, 0.8);
        for (float& v : buzz) {
            v = float(f.process(v));
        }
        s.add_mono(buzz, k * 0.1, 0.6);
    }
    return s;
}

Sound coin(Noise& n) {
    (void)n;
    Sound s;
    auto a = P::mix(P::tone(0.4, P::SINE, 2637, 2637, 0.0, 0.001, 0.06),
                    P::tone(0.4, P::SINE, 3951, 3951, 0.0, 0.001, 0.04), 0.5);
    auto b = P::mix(P::tone(0.5, P::SINE, 3520, 3520, 0.0, 0.001, 0.1),
                    P::tone(0.5, P::SINE, 5274, 5274, 0.0, 0.001, 0.06), 0.4);
    s.add_mono(a, 0.0, 0.6, -0.2);
    s.add_mono(b, 0.065, 0.7, 0.2);
    Reverb::apply(s, 0.4, 0.3, 0.1, 0.2);
    return s;
}

Sound sell(Noise& n) {
    Sound s;
    const double freqs[5] = {3951, 3520, 3136, 2637, 3520};
    for (int k = 0; k < 5; ++k) {
        auto c = P::mix(P::tone(0.3, P::SINE, freqs[k], freqs[k], 0.0, 0.001, 0.05),
                        P::tone(0.3, P::SINE, freqs[k] * 1.5, freqs[k] * 1.5, 0.0, 0.001, 0.03), 0.4);
        // One draw a statement: the order of a call's arguments is the compiler's, and the sounds must not be.
        const double at = k * 0.055 + n.uniform() * 0.01;
        // Drawn after `at`: swapping the two statements would hand each the other's number. With
        // uniform() between 0 and 1 the jitter stays within 0.01 s, less than the 0.055 s step, so
        // the pings keep their order.
        const double pan = n.bipolar() * 0.6;
        s.add_mono(c, at, 0.45, pan);
    }
    auto whoosh = P::burst(n, 0.3, F::BAND, 3000, 800, 1.2, 0.02, 0.07);
    s.add_mono(whoosh, 0.0, 0.3);
    Reverb::apply(s, 0.4, 0.4, 0.1, 0.25);
    return s;
}

Sound spawn(Noise& n) {
    Sound s;
    auto rise = P::burst(n, 0.55, F::BAND, 300, 2200, 2.0, 0.3, 0.08);
    auto hum = P::tone(0.55, P::SINE, 110, 165, 0.5, 0.25, 0.1);
    s.add_mono(rise, 0.0, 0.6, -0.2);
    s.add_mono(hum, 0.0, 0.4, 0.2);
    Reverb::apply(s, 0.6, 0.4, 0.14, 0.3);
    return s;
}

Sound leak(Noise& n) {
    Sound s;
    auto thud = P::tone(0.6, P::SINE, 110, 45, 0.15, 0.001, 0.15);
    P::drive(thud, 2.0);
    // The two bells are a tritone apart, 880 / 622 being about 1.41, which makes the alarm sound
    // unresolved. They are added 20 ms late, so the thud speaks first.
    auto alarm = P::mix(P::bell(0.8, 622, 1.0, 1.5, 0.22), P::bell(0.8, 880, 1.0, 1.5, 0.22), 0.8);
    auto crack = P::burst(n, 0.2, F::BAND, 1500, 500, 1.0, 0.001, 0.05, P::PINK);
    s.add_mono(thud, 0.0, 0.8);
    s.add_mono(alarm, 0.02, 0.45);
    s.add_mono(crack, 0.0, 0.4);
    Reverb::apply(s, 0.6, 0.5, 0.14, 0.4);
    return s;
}

Sound wall_hit(Noise& n) {
    Sound s;
    auto thud = P::tone(0.25, P::SINE, 170, 90, 0.08, 0.0008, 0.04);
    auto wood = P::burst(n, 0.15, F::BAND, 650, 450, 2.0, 0.0008, 0.03);
    auto dust = P::burst(n, 0.25, F::HIGH, 2500, 1500, 0.7, 0.005, 0.06);
    s.add_mono(thud, 0.0, 0.8);
    s.add_mono(wood, 0.0, 0.6);
    s.add_mono(dust, 0.01, 0.15, 0.3);
    return s;
}

Sound wall_break(Noise& n) {
    Sound s;
    auto crash = P::burst(n, 1.0, F::LOW, 5000, 250, 0.8, 0.001, 0.2, P::PINK);
    auto splinters = P::crackle(n, 1.0, 45, 1800, 0.35);
    auto thud = P::tone(0.8, P::SINE, 100, 38, 0.25, 0.001, 0.2);
    P::drive(thud, 2.0);
    auto rumble = P::burst(n, 1.2, F::LOW, 250, 70, 0.7, 0.03, 0.35, P::BROWN);
    s.add_mono(crash, 0.0, 0.7);
    s.add_mono(splinters, 0.03, 0.5, 0.3);
    s.add_mono(thud, 0.0, 0.8);
    s.add_mono(rumble, 0.05, 0.7, -0.2);
    Reverb::apply(s, 0.65, 0.55, 0.12, 0.5);
    return s;
}

// Building a tower: three hammer strikes on metal and wood, and the thump of it settling.
Sound build_tower(Noise& n) {
    Sound s;
    // Strikes fall at 0, 0.12 and 0.24 s with rings at 880, 940 and 1000 Hz, panned left, right,
    // left. The settling thump waits until 0.38 s, when the last knock's 0.1 s buffer has ended.
    for (int k = 0; k < 3; ++k) {
        auto ring = P::bell(0.3, 880 + 60 * k, 2.4, 2.0, 0.05);
        auto knock = P::tone(0.1, P::SINE, 400, 250, 0.04, 0.0005, 0.02);
        s.add_mono(ring, k * 0.12, 0.35, k % 2 ? 0.3 : -0.3);
        s.add_mono(knock, k * 0.12, 0.6);
    }
    auto settle = P::tone(0.5, P::SINE, 130, 60, 0.12, 0.001, 0.1);
    auto dust = P::burst(n, 0.4, F::LOW, 2000, 400, 0.7, 0.005, 0.1, P::PINK);
    s.add_mono(settle, 0.38, 0.8);
    s.add_mono(dust, 0.38, 0.4);
    Reverb::apply(s, 0.5, 0.5, 0.1, 0.3);
    return s;
}

Sound build_wall(Noise& n) {
    Sound s;
    auto thud = P::tone(0.5, P::SINE, 120, 55, 0.12, 0.001, 0.1);
    auto grind = P::burst(n, 0.35, F::BAND, 900, 600, 1.5, 0.02, 0.08);
    auto stones = P::crackle(n, 0.4, 30, 1400, 0.15);
    s.add_mono(grind, 0.0, 0.5, -0.2);
    s.add_mono(thud, 0.12, 0.9);
    s.add_mono(stones, 0.12, 0.5, 0.3);
    Reverb::apply(s, 0.45, 0.55, 0.1, 0.3);
    return s;
}

Sound build_building(Noise& n) {
    // Starts from the finished tower sound, reverb included, and runs a second reverb over the sum
    // below. The hammering thus passes through two reverbs and the chime through one, and a change
    // to build_tower changes this effect as well.
    Sound s = build_tower(n);
    Sound chime;
    // Celesta ignores the length of 0.8; each note dies away by itself.
    chord(chime, n, K::CELESTA, {"C6", "E6", "G6"}, 0.0, 0.8, 0.6);
    s.add(chime, 0.5, 0.5);
    Reverb::apply(s, 0.6, 0.4, 0.1, 0.3);
    return s;
}

Sound upgrade(Noise& n) {
    Sound s;
    const char* notes[4] = {"C5", "E5", "G5", "C6"};
    for (int k = 0; k < 4; ++k) {
        // The pan climbs with the pitch through -0.3, -0.1, 0.1 and 0.3. Notes start 0.07 s apart
        // but ring on, so the run piles up into a C major chord.
        play(s, n, K::CELESTA, notes[k], k * 0.07, 0.3, 0.7, -0.3 + 0.2 * k);
    }
    auto sweep = P::burst(n, 0.5, F::BAND, 1200, 6000, 2.0, 0.05, 0.12);
    s.add_mono(sweep, 0.0, 0.25);
    Reverb::apply(s, 0.7, 0.3, 0.18, 0.5);
    return s;
}

Sound research(Noise& n) {
    Sound s;
    chord(s, n, K::PAD, {"F4", "A4", "C5", "E5"}, 0.0, 0.6, 0.6);
    const char* notes[6] = {"F5", "A5", "C6", "E6", "F6", "A6"};
    for (int k = 0; k < 6; ++k) {
        play(s, n, K::CELESTA, notes[k], 0.05 + k * 0.08, 0.4, 0.6, -0.5 + 0.2 * k);
    }
    auto shimmer = P::burst(n, 1.0, F::HIGH, 6000, 9000, 0.7, 0.2, 0.3);
    s.add_mono(shimmer, 0.1, 0.15);
    Reverb::apply(s, 0.8, 0.3, 0.22, 0.8);
    return s;
}

Sound streak(Noise& n) {
    Sound s;
    const char* notes[3] = {"G5", "B5", "D6"};
    for (int k = 0; k < 3; ++k) {
        play(s, n, K::CELESTA, notes[k], k * 0.06, 0.25, 0.75, -0.3 + 0.3 * k);
    }
    play(s, n, K::CELESTA, "G6", 0.2, 0.5, 0.8, 0.0);
    Reverb::apply(s, 0.6, 0.3, 0.16, 0.4);
    return s;
}

Sound hero_cast(Noise& n) {
    Sound s;
    auto rise = P::burst(n, 0.7, F::BAND, 300, 4000, 2.5, 0.3, 0.15);
    auto power = P::tone(0.9, P::SAW, 110, 220, 0.5, 0.2, 0.25);
    F f(F::LOW, 1500, 1.0);
    for (float& v : power) {
        v = float(f.process(v));
    }
    s.add_mono(rise, 0.0, 0.5, -0.2);
    s.add_mono(power, 0.0, 0.35, 0.2);
    // The chord enters at 0.3 s, as the noise swell with its 0.3 s attack reaches its peak, and
    // the boom below shares that time. Move all three together.
    chord(s, n, K::BRASS, {"D4", "A4", "D5", "F#5"}, 0.3, 0.4, 0.7);
    auto boom = P::tone(0.6, P::SINE, 120, 50, 0.15, 0.001, 0.15);
    s.add_mono(boom, 0.3, 0.6);
    Reverb::apply(s, 0.75, 0.4, 0.18, 0.6);
    return s;
}

Sound chest_open(Noise& n) {
    Sound s;
    auto creak = P::tone(0.45, P::SAW, 180, 260, 0.4, 0.05, 0.15);
    F body(F::BAND, 900, 4.0);
    for (float& v : creak) {
        v = float(body.process(v));
    }
    auto latch = P::burst(n, 0.05, F::BAND, 2500, 2000, 1.5, 0.0005, 0.008);
    s.add_mono(latch, 0.0, 0.6);
    s.add_mono(creak, 0.05, 0.5, -0.2);
    const char* notes[6] = {"C6", "G5", "E6", "C6", "G6", "C7"};
    for (int k = 0; k < 6; ++k) {
        // The pan is the one draw in this call, and celesta takes none, so the order in which the
        // arguments are evaluated cannot alter the result.
        play(s, n, K::CELESTA, notes[k], 0.4 + k * 0.07, 0.4, 0.6, n.bipolar() * 0.6);
    }
    auto sparkle = P::burst(n, 0.8, F::HIGH, 7000, 9000, 0.7, 0.1, 0.3);
    s.add_mono(sparkle, 0.4, 0.15);
    Reverb::apply(s, 0.75, 0.3, 0.2, 0.7);
    return s;
}

Sound shatter(Noise& n) {
    Sound s;
    for (int k = 0; k < 14; ++k) {
        // Separate statements fix the order of the draws. Ratios between 1.3 and 3.9 mostly miss
        // whole numbers, so a shard's partials clash like glass instead of blending into a note.
        // The low gain of 0.22 leaves room for 14 overlapping shards.
        const double hz = n.range(2000, 7000);
        const double ratio = n.range(1.3, 3.9);
        const double decay = n.range(0.02, 0.06);
        auto shard = P::bell(0.25, hz, ratio, 1.2, decay);
        const double at = n.uniform() * 0.18;
        const double pan = n.bipolar() * 0.9;
        s.add_mono(shard, at, 0.22, pan);
    }
    auto smash = P::burst(n, 0.25, F::HIGH, 3500, 2000, 0.7, 0.0004, 0.04);
    s.add_mono(smash, 0.0, 0.6);
    Reverb::apply(s, 0.5, 0.3, 0.12, 0.3);
    return s;
}

Sound slam(Noise& n) {
    Sound s;
    auto thump = P::tone(0.6, P::SINE, 110, 40, 0.15, 0.0008, 0.12);
    P::drive(thump, 2.5);
    auto smack = P::burst(n, 0.15, F::BAND, 1800, 700, 0.9, 0.0004, 0.025);
    auto dust = P::burst(n, 0.5, F::LOW, 3000, 300, 0.7, 0.005, 0.12, P::PINK);
    s.add_mono(thump, 0.0, 0.9);
    s.add_mono(smack, 0.0, 0.6);
    s.add_mono(dust, 0.0, 0.4, 0.2);
    Reverb::apply(s, 0.6, 0.5, 0.12, 0.4);
    return s;
}

// A war horn over a taiko hit: the wave is coming.
Sound wave_start(Noise& n) {
    Sound s;
    // TAIKO ignores both pitch and length; "C2" is there because play() still parses a pitch. The
    // softer second hit leads into the higher horn call at 0.45 s.
    play(s, n, K::TAIKO, "C2", 0.0, 1.0, 1.0);
    play(s, n, K::TAIKO, "C2", 0.32, 1.0, 0.7);
    play(s, n, K::BRASS, "D3", 0.05, 0.9, 0.8, -0.2);
    play(s, n, K::BRASS, "A3", 0.05, 0.9, 0.7, 0.2);
    play(s, n, K::BRASS, "D4", 0.45, 0.7, 0.85, 0.0);
    play(s, n, K::BRASS, "A3", 0.45, 0.7, 0.7, 0.3);
    Reverb::apply(s, 0.85, 0.5, 0.2, 0.9);
    return s;
}

// A bright little fanfare: the wave is beaten.
Sound wave_clear(Noise& n) {
    Sound s;
    play(s, n, K::BRASS, "G4", 0.0, 0.14, 0.7, -0.2);
    play(s, n, K::BRASS, "C5", 0.15, 0.14, 0.75, 0.0);
    chord(s, n, K::BRASS, {"E4", "G4", "C5", "E5"}, 0.3, 0.6, 0.8);
    play(s, n, K::CELESTA, "C6", 0.3, 0.5, 0.6, 0.3);
    play(s, n, K::TIMPANI, "C2", 0.3, 0.5, 0.7);
    Reverb::apply(s, 0.8, 0.4, 0.2, 0.8);
    return s;
}

Sound night_win(Noise& n) {
    Sound s;
    const double b = 0.3; // seconds a beat
    play(s, n, K::BRASS, "C4", 0.0, b * 0.9, 0.7);
    play(s, n, K::BRASS, "E4", b, b * 0.9, 0.75);
    play(s, n, K::BRASS, "G4", 2 * b, b * 0.9, 0.8);
    // The chords sit end to end on beats 3, 5 and 6 and move from F through G to C, a cadence that
    // closes the phrase. The last holds for four beats, from 1.8 to 3.0 s, plus its release.
    chord(s, n, K::BRASS, {"F3", "A3", "C4", "F4"}, 3 * b, 2 * b, 0.7);
    chord(s, n, K::BRASS, {"G3", "B3", "D4", "G4"}, 5 * b, b, 0.75);
    chord(s, n, K::BRASS, {"C3", "G3", "C4", "E4", "C5"}, 6 * b, 4 * b, 0.85);
    chord(s, n, K::STRINGS, {"C4", "E4", "G4", "C5"}, 6 * b, 4 * b, 0.5);
    play(s, n, K::TIMPANI, "C2", 0.0, b, 0.6);
    play(s, n, K::TIMPANI, "G1", 3 * b, b, 0.6);
    play(s, n, K::TIMPANI, "C2", 6 * b, b, 0.9);
    play(s, n, K::CYMBAL, "C2", 6 * b, b, 0.6);
    Reverb::apply(s, 0.85, 0.4, 0.22, 1.2);
    return s;
}

Sound night_lose(Noise& n) {
    Sound s;
    const double b = 0.42;
    play(s, n, K::STRINGS, "E5", 0.0, b * 0.95, 0.6);
    play(s, n, K::STRINGS, "D5", b, b * 0.95, 0.55);
    play(s, n, K::STRINGS, "C5", 2 * b, b * 0.95, 0.5);
    // The melody steps down E, D, C and stops on B, held for two beats against the A minor chord
    // that enters with it at 1.26 s. B rubs against the chord's A and C, which keeps the ending
    // unsettled.
    play(s, n, K::STRINGS, "B4", 3 * b, 2 * b, 0.5);
    chord(s, n, K::STRINGS, {"A3", "E4", "A4", "C5"}, 3 * b, 4 * b, 0.45);
    chord(s, n, K::BRASS, {"A2", "E3"}, 3 * b, 3 * b, 0.5);
    play(s, n, K::TIMPANI, "A1", 3 * b, b, 0.7);
    play(s, n, K::HARP, "A3", 5 * b, b, 0.5);
    Reverb::apply(s, 0.9, 0.5, 0.25, 1.5);
    return s;
}

Sound victory(Noise& n) {
    Sound s;
    const double b = 0.28;
    play(s, n, K::TIMPANI, "C2", 0.0, b, 0.8);
    play(s, n, K::TIMPANI, "C2", b * 0.5, b, 0.6);
    play(s, n, K::BRASS, "G4", 0.0, b * 0.5, 0.7);
    play(s, n, K::BRASS, "G4", b * 0.5, b * 0.5, 0.7);
    play(s, n, K::BRASS, "G4", b, b * 0.5, 0.75);
    chord(s, n, K::BRASS, {"C4", "E4", "C5"}, 1.5 * b, 1.5 * b, 0.85);
    chord(s, n, K::BRASS, {"Bb3", "D4", "Bb4"}, 3 * b, 1.5 * b, 0.8);
    chord(s, n, K::BRASS, {"C4", "F4", "A4", "D5"}, 4.5 * b, 1.5 * b, 0.85);
    // One beat long where the chords before it take one and a half, so that it ends at beat 7, or
    // 1.96 s, where the final chord starts. Start times are written out by hand: a changed length
    // means moving everything after it.
    chord(s, n, K::BRASS, {"C4", "E4", "G4", "E5"}, 6 * b, 1.0 * b, 0.85);
    chord(s, n, K::BRASS, {"C3", "G3", "C4", "E4", "G4", "C5"}, 7 * b, 6 * b, 0.95);
    chord(s, n, K::STRINGS, {"C4", "G4", "C5", "E5", "G5"}, 7 * b, 6 * b, 0.6);
    chord(s, n, K::CHOIR, {"C4", "E4", "G4", "C5"}, 7 * b, 6 * b, 0.55);
    const char* harp[8] = {"C5", "E5", "G5", "C6", "E6", "G6", "C7", "E7"};
    for (int k = 0; k < 8; ++k) {
        // The harp climbs across the stereo field from -0.6 to 0.59 in 0.42 s. Its length of 1.0
        // is raised to the instrument's minimum of 2.2 s, so the eight notes ring together.
        play(s, n, K::HARP, harp[k], 7 * b + k * 0.06, 1.0, 0.5, -0.6 + 0.17 * k);
    }
    play(s, n, K::TIMPANI, "C2", 7 * b, b, 1.0);
    play(s, n, K::CYMBAL, "C2", 7 * b, b, 0.8);
    Reverb::apply(s, 0.9, 0.4, 0.22, 1.5);
    return s;
}

Sound game_over(Noise& n) {
    Sound s;
    // A funeral bell tolls twice over a sinking minor chord.
    for (int k = 0; k < 2; ++k) {
        // Two bells an octave apart; the upper one's ratio of 2.41 makes it clang. Each lasts 3.0
        // s, so the second toll at 1.3 s, timed with the second chord, sounds over the first.
        auto bell = P::mix(P::bell(3.0, 196, 2.41, 2.5, 1.2), P::bell(3.0, 98, 1.0, 0.5, 1.5), 0.6);
        s.add_mono(bell, k * 1.3, 0.45, k ? 0.2 : -0.2);
    }
    chord(s, n, K::STRINGS, {"D3", "A3", "D4", "F4"}, 0.0, 1.3, 0.5);
    chord(s, n, K::STRINGS, {"Bb2", "F3", "D4", "F4"}, 1.3, 1.1, 0.45);
    chord(s, n, K::STRINGS, {"A2", "E3", "C#4", "E4"}, 2.4, 0.8, 0.4);
    chord(s, n, K::STRINGS, {"D2", "A2", "D3", "F3"}, 3.2, 1.6, 0.45);
    chord(s, n, K::CHOIR, {"D3", "F3", "A3"}, 3.2, 1.6, 0.4);
    play(s, n, K::TIMPANI, "D2", 0.0, 1.0, 0.7);
    play(s, n, K::TIMPANI, "D1", 3.2, 1.0, 0.8);
    Reverb::apply(s, 0.92, 0.5, 0.25, 1.8);
    return s;
}

} // namespace

// For an unknown name this returns false with `out` and `noise` untouched, so a caller can go on
// to try another bank. A recipe that draws noise depends on where the generator stands, so a
// second call with the same name need not give the same samples.
bool EffectsBank::interface(const std::string& name, Noise& noise, Sound& out) {
    // Built once, on the first call. A recipe is reached from outside by its key here, so a new
    // one needs an entry as well as a function, and the Noise& parameter even if it draws nothing.
    static const std::map<std::string, std::function<Sound(Noise&)>> RECIPES = {
        {"spawn", spawn},
        {"leak", leak},
        {"wall_hit", wall_hit},
        {"wall_break", wall_break},
        {"build_tower", build_tower},
        {"upgrade", upgrade},
        {"sell", sell},
        {"build_wall", build_wall},
        {"build_building", build_building},
        {"research", research},
        {"click", click},
        {"popup", popup},
        {"denied", denied},
        {"wave_start", wave_start},
        {"wave_clear", wave_clear},
        {"slam", slam},
        {"night_win", night_win},
        {"night_lose", night_lose},
        {"victory", victory},
        {"game_over", game_over},
        {"coin", coin},
        {"shatter", shatter},
        {"hero_cast", hero_cast},
        {"streak", streak},
        {"chest_open", chest_open},
    };
    auto it = RECIPES.find(name);
    if (it == RECIPES.end()) {
        return false;
    }
    out = it->second(noise);
    return true;
}
