/*
 * Composes the four tracks as lists of notes and renders each to a stereo Sound. A track function
 * builds its own Score, sets up its parts, walks a list of 16 chords bar by bar to place the
 * accompaniment, lays written melodies over it with line(), and renders last. Positions count
 * beats from the top, four to a bar, so a track spans beats 0 to 64 and its second half starts at
 * 32. Pitches are MIDI numbers, 12 to the octave. The tracks share the constant CHORDS table,
 * which is only read, as main.cpp calls make() from several threads.
 */
#include "music_bank.h"

#include "noise.h"
#include "score.h"

#include <cmath>
#include <map>

namespace {

using K = Instruments;

// Chord voicings by name, low to high (MIDI).
const std::map<std::string, std::vector<int>> CHORDS = {
    {"Dm", {50, 57, 62, 65}},  {"Bb", {46, 53, 62, 65}},   {"F", {53, 57, 60, 65}},  {"C", {48, 55, 60, 64}},
    {"Gm", {43, 55, 58, 62}},  {"A", {45, 52, 61, 64}},    {"Am", {45, 52, 60, 64}}, {"G", {43, 55, 59, 62}},
    {"E", {40, 52, 56, 59}},   {"Em", {40, 52, 55, 59}},   {"D", {50, 54, 57, 62}},  {"B", {47, 54, 59, 63}},
    {"C/E", {52, 55, 60, 64}}, {"Bb/D", {50, 53, 58, 62}},
};

// Takes the lowest voiced note, which is the root only for plain names: "Dm" gives 50, but "C/E"
// gives 52, an E. A name missing from CHORDS makes at() throw.
int root_of(const std::string& chord) {
    return CHORDS.at(chord).front();
}

// Holds each chord of `bars` for a bar on `part`, the lowest note dropped when `upper` is set.
void chords(Score& s, int part, K::Kind kind, const std::vector<std::string>& bars, double vel, bool upper,
            int shift = 0, double start = 0.0) {
    // `start` is in beats and `shift` in semitones: with start 32 the third chord enters at beat
    // 40. A chord repeated in the next bar is struck again, not tied.
    for (size_t b = 0; b < bars.size(); ++b) {
        const auto& v = CHORDS.at(bars[b]);
        for (size_t i = upper ? 1 : 0; i < v.size(); ++i) {
            s.note(part, kind, v[i] + shift, start + double(b) * 4.0, 4.0, vel);
        }
    }
}

// ---- menu: the citadel's theme. D minor, 80 BPM; harp arpeggios under strings, horns take the tune. ----
Sound menu() {
    Score s(80, 16);
    // These number the track's parts and are separate from the instruments in K: the PAD part here
    // plays K::STRINGS.
    enum { PAD, HARP, LOW, TIMP, MELODY, HORN, CHOIR };
    s.part(PAD, 0.38, 0.0, 0.35);
    s.part(HARP, 0.5, 0.15, 0.35);
    s.part(LOW, 0.55, -0.05, 0.2);
    s.part(TIMP, 0.5, 0.0, 0.3);
    s.part(MELODY, 0.42, -0.1, 0.4);
    s.part(HORN, 0.48, 0.1, 0.4);
    s.part(CHOIR, 0.22, 0.0, 0.5);
    const std::vector<std::string> bars = {"Dm", "Bb", "F", "C",  "Dm", "Bb", "Gm", "A",
                                           "Bb", "F",  "C", "Dm", "Bb", "F",  "Gm", "A"};
    // The lowest chord note is left out because the LOW part plays it an octave down.
    chords(s, PAD, K::STRINGS, bars, 0.45, true);
    // Harp: up and back down the chord in eighths, two octaves.
    for (size_t b = 0; b < bars.size(); ++b) {
        const auto& v = CHORDS.at(bars[b]);
        const int r = v[0] + 12;
        // v[2] is lifted an octave when it lies less than 12 above the lowest note. F has 60 over
        // 53, so it becomes 72; Bb has 62 over 46 and stays. The Bb bar then runs 58 65 70 74 77
        // 74 70 65.
        const int third = v[2] - v[0] < 12 ? v[2] + 12 : v[2];
        const int pattern[8] = {r, v[1] + 12, r + 12, third + 12, v[1] + 24, third + 12, r + 12, v[1] + 12};
        for (int i = 0; i < 8; ++i) {
            s.note(HARP, K::HARP, pattern[i], double(b) * 4.0 + i * 0.5, 0.5, i == 0 ? 0.75 : 0.55);
        }
        // Bass strings on the root, held half a bar each.
        s.note(LOW, K::STRINGS, root_of(bars[b]) - 12, double(b) * 4.0, 2.0, 0.6);
        s.note(LOW, K::STRINGS, root_of(bars[b]) - 12, double(b) * 4.0 + 2.0, 2.0, 0.5);
        // The first bar of each four-bar group gets the strong stroke.
        s.note(TIMP, K::TIMPANI, root_of(bars[b]) - 12, double(b) * 4.0, 1.0, b % 4 == 0 ? 0.7 : 0.4);
    }
    // The turn back to the top: a timpani figure under the dominant.
    for (double at : {29.0, 29.5, 30.0, 30.5, 31.0, 31.5, 61.0, 61.5, 62.0, 62.5, 63.0, 63.5}) {
        // The subtraction gives the beat within the bar, so both rolls swell alike: 0.36 at beat
        // 29 or 61, up to 0.51 at 31.5 or 63.5. Both sit in bars whose chord is A, hence the fixed
        // pitch 33.
        s.note(TIMP, K::TIMPANI, 45 - 12, at, 0.5, 0.3 + 0.06 * (at - std::floor(at / 4) * 4));
    }
    // Each group between bar lines must add up to 4 beats to stay on the chords. These four bars
    // fill beats 16 to 32, ending just where the horn enters.
    s.line(MELODY, K::STRINGS, "D5:1.5 E5:0.5 F5:1 A5:1 | Bb5:2 A5:1 F5:1 | G5:1.5 F5:0.5 E5:1 D5:1 | C#5:2 E5:2", 16.0,
           0.6);
    s.line(HORN, K::BRASS,
           "F4:1 Bb4:1 D5:2 | C5:1.5 A4:0.5 F4:2 | E4:1 G4:1 C5:1 E5:1 | D5:3 r:1 | "
           "D5:1 C5:1 Bb4:1 A4:1 | A4:1.5 G4:0.5 F4:2 | G4:1 A4:1 Bb4:1 D5:1 | C#5:2 A4:2",
           32.0, 0.6);
    // The choir joins for the second half only.
    chords(s, CHOIR, K::CHOIR, {"Bb", "F", "C", "Dm", "Bb", "F", "Gm", "A"}, 0.5, true, 0, 32.0);
    // The first draw from a generator seeded with the track's name is the same number on every
    // run, which keeps the output repeatable.
    return s.render(Noise::from_name("menu").next(), 0.85, 0.45);
}

// ---- day: the city at work. F major, 96 BPM; lute and flute over a frame drum and shaker. ----
Sound day() {
    Score s(96, 16);
    enum { LUTE, FLUTE, BASS, DRUM, SHAKE, PAD, BELL };
    s.part(LUTE, 0.55, 0.2, 0.22);
    s.part(FLUTE, 0.45, -0.15, 0.3);
    s.part(BASS, 0.5, 0.0, 0.08);
    s.part(DRUM, 0.55, -0.05, 0.15);
    s.part(SHAKE, 0.45, 0.3, 0.1);
    s.part(PAD, 0.22, 0.0, 0.35);
    s.part(BELL, 0.22, 0.3, 0.4);
    const std::vector<std::string> bars = {"F",  "C",  "Dm", "Bb", "F",  "C",  "Bb", "C",
                                           "Dm", "Bb", "F",  "C",  "Dm", "Bb", "Gm", "C"};
    chords(s, PAD, K::PAD, bars, 0.35, true);
    for (size_t b = 0; b < bars.size(); ++b) {
        const auto& v = CHORDS.at(bars[b]);
        const double at = double(b) * 4.0;
        // Lute: a lilting broken chord with a push on the "and" of two.
        const int low = v[0] + 12;
        // For F (53 57 60 65) this gives 65 72 77 72 69 77 72 77: the low note on one, v[1] on
        // three, the upper notes between.
        const int pattern[8] = {low, v[2] + 12, v[3] + 12, v[2] + 12, v[1] + 12, v[3] + 12, v[2] + 12, v[3] + 12};
        const double vel[8] = {0.8, 0.5, 0.6, 0.45, 0.7, 0.5, 0.6, 0.45};
        for (int i = 0; i < 8; ++i) {
            s.note(LUTE, K::LUTE, pattern[i], at + i * 0.5, 0.5, vel[i]);
        }
        // Bass: root and fifth.
        s.note(BASS, K::BASS, v[0] - 12, at, 1.5, 0.6);
        // -5 is the fifth above the bass root, 7 semitones over v[0] - 12: for F, 48 over 41.
        s.note(BASS, K::BASS, v[0] - 5, at + 2.0, 1.0, 0.5);
        s.note(BASS, K::BASS, v[0] - 12, at + 3.0, 0.5, 0.45);
        // Frame drum on one and three, a soft ghost before three; shaker on every off-beat.
        s.note(DRUM, K::FRAME_DRUM, 0, at, 0.5, 0.8);
        s.note(DRUM, K::FRAME_DRUM, 0, at + 1.75, 0.25, 0.35);
        s.note(DRUM, K::FRAME_DRUM, 0, at + 2.0, 0.5, 0.65);
        for (int i = 0; i < 8; ++i) {
            // The quarter-beat offset puts the strokes between the lute's eighths, with every
            // second one louder.
            s.note(SHAKE, K::SHAKER, 0, at + i * 0.5 + 0.25, 0.25, i % 2 ? 0.7 : 0.45);
        }
    }
    s.line(FLUTE, K::FLUTE,
           "A5:1 G5:0.5 F5:0.5 C5:2 | E5:1 F5:0.5 G5:0.5 E5:2 | F5:1 E5:0.5 D5:0.5 A4:2 | Bb4:1 C5:1 D5:1 F5:1 | "
           "A5:1.5 Bb5:0.5 C6:2 | G5:1 A5:0.5 G5:0.5 E5:2 | D5:1 F5:1 Bb5:1 A5:1 | G5:3 r:1",
           0.0, 0.7);
    s.line(FLUTE, K::FLUTE,
           "r:1 D5:1 E5:1 F5:1 | D5:2 Bb4:2 | C5:1 A4:1 F5:2 | E5:3 r:1 | "
           "F5:1 E5:1 D5:1 A5:1 | F5:2 D5:2 | Bb4:1 C5:1 D5:1 Bb4:1 | C5:2 E5:1 G5:1",
           32.0, 0.62);
    // A town bell now and then.
    for (double at : {0.0, 32.0}) {
        // F5 then C5, at the start of each half.
        s.note(BELL, K::CELESTA, 77, at, 1.0, 0.5);
        s.note(BELL, K::CELESTA, 72, at + 1.0, 1.0, 0.4);
    }
    return s.render(Noise::from_name("day").next(), 0.6, 0.5);
}

// ---- night: the battle. A minor, 120 BPM; string ostinato, taiko and low brass. ----
Sound night() {
    Score s(120, 16);
    enum { OSTINATO, TAIKO, BRASS, PAD, BASS, HAT, HIGH, TOMS, MELODY };
    s.part(OSTINATO, 0.42, 0.15, 0.2);
    s.part(TAIKO, 0.7, 0.0, 0.25);
    s.part(BRASS, 0.38, -0.1, 0.3);
    s.part(PAD, 0.2, 0.0, 0.45);
    s.part(BASS, 0.45, 0.0, 0.05);
    s.part(HAT, 0.3, 0.35, 0.1);
    s.part(HIGH, 0.3, -0.2, 0.45);
    s.part(TOMS, 0.5, 0.1, 0.25);
    s.part(MELODY, 0.42, -0.05, 0.35);
    const std::vector<std::string> bars = {"Am", "Am", "F",  "G",  "Am", "Am", "Dm", "E",
                                           "F",  "G",  "Am", "Am", "F",  "G",  "E",  "E"};
    chords(s, PAD, K::CHOIR, bars, 0.4, true, -12);
    for (size_t b = 0; b < bars.size(); ++b) {
        const std::string& c = bars[b] == "Dm" ? "Dm" : bars[b];
        const auto& v = CHORDS.at(c);
        const double at = double(b) * 4.0;
        // Lifts the low voicings so that the ostinato stays in one register: E goes from 40 to 52
        // and G from 43 to 55, while Am keeps 45. The roots used here end up between 45 and 55.
        const int r = v[0] < 45 ? v[0] + 12 : v[0];
        // Sixteenth ostinato: the root hammered with the fifth and third between.
        const int pattern[16] = {r, r,      v[1] + (v[1] < r ? 12 : 0), r, r, v[2], r,      v[1] + (v[1] < r ? 12 : 0),
                                 r, r + 12, v[1] + (v[1] < r ? 12 : 0), r, r, v[2], r + 12, v[1]};
        // An Am bar plays 45 45 52 45 45 60 45 52 45 57 52 45 45 60 57 52. The accent falls on the
        // four beats.
        for (int i = 0; i < 16; ++i) {
            s.note(OSTINATO, K::STACCATO, pattern[i], at + i * 0.25, 0.25, i % 4 == 0 ? 0.8 : 0.5);
        }
        // Taiko: one, the "and" of two, three, and a pair of sixteenths into the next bar.
        s.note(TAIKO, K::TAIKO, 0, at, 1.0, 0.95);
        s.note(TAIKO, K::TAIKO, 0, at + 1.5, 0.5, 0.55);
        s.note(TAIKO, K::TAIKO, 0, at + 2.0, 1.0, 0.8);
        s.note(TAIKO, K::TAIKO, 0, at + 3.5, 0.25, 0.5);
        s.note(TAIKO, K::TAIKO, 0, at + 3.75, 0.25, 0.6);
        for (int i = 0; i < 8; ++i) {
            // Starting half a beat late, strokes with odd i land on the beats, the last on the
            // next bar's first, and are the louder ones.
            s.note(HAT, K::HAT, 0, at + i * 0.5 + 0.5, 0.25, i % 2 ? 0.6 : 0.35);
        }
        // Comes out as r - 12 for every chord: Am gives 33, and G stays at 43 because its voicing
        // is already low.
        s.note(BASS, K::BASS, v[0] - 12 + (v[0] < 45 ? 12 : 0), at, 0.5, 0.7);
        s.note(BASS, K::BASS, v[0] - 12 + (v[0] < 45 ? 12 : 0), at + 1.5, 0.5, 0.5);
        s.note(BASS, K::BASS, v[0] - 12 + (v[0] < 45 ? 12 : 0), at + 2.0, 1.0, 0.6);
        if (b % 2 == 0) {
            for (size_t i = 0; i < 3; ++i) {
                // Notes above 55 drop an octave to keep the horns low: Am's 45 52 60 becomes 45 52
                // 48. The chord's top note is left out.
                s.note(BRASS, K::BRASS, v[i] - (v[i] > 55 ? 12 : 0), at, 1.5, 0.55);
            }
        }
    }
    // Toms roll into the second half and into the top of the loop.
    for (double base : {30.0, 62.0}) {
        const int pitches[8] = {50, 50, 47, 47, 43, 43, 40, 40};
        for (int i = 0; i < 8; ++i) {
            // Eight sixteenths fill the last two beats of the half, growing from 0.5 to 0.85.
            s.note(TOMS, K::TOM, pitches[i], base + i * 0.25, 0.25, 0.5 + 0.05 * i);
        }
    }
    // One long note a bar covers the first half only; the brass tune takes over at beat 32.
    s.line(HIGH, K::STRINGS, "E5:4 | C5:4 | A4:4 | B4:4 | E5:4 | C5:4 | D5:4 | B4:2 G#4:2", 0.0, 0.45);
    s.line(MELODY, K::BRASS,
           "A4:1.5 C5:0.5 F5:1 E5:1 | D5:1.5 B4:0.5 G4:2 | A4:1 C5:1 E5:2 | D5:1 C5:1 B4:2 | "
           "C5:1.5 A4:0.5 F4:1 A4:1 | B4:1.5 D5:0.5 G5:2 | G#4:1 B4:1 E5:2 | E5:2 D5:1 B4:1",
           32.0, 0.65);
    return s.render(Noise::from_name("night").next(), 0.7, 0.5);
}

// ---- boss: E phrygian, 144 BPM; choir, driving drums, a heavy bass and horns over a relentless ostinato. ----
Sound boss() {
    Score s(144, 16);
    enum { OSTINATO, KICKS, SNARES, TAIKO, HATS, CHOIR, BRASS, BASS, TOMS, CRASH };
    s.part(OSTINATO, 0.4, 0.2, 0.18);
    s.part(KICKS, 0.65, 0.0, 0.05);
    s.part(SNARES, 0.45, 0.05, 0.25);
    s.part(TAIKO, 0.55, -0.1, 0.25);
    s.part(HATS, 0.28, 0.35, 0.1);
    s.part(CHOIR, 0.32, 0.0, 0.45);
    s.part(BRASS, 0.45, -0.15, 0.3);
    s.part(BASS, 0.5, 0.0, 0.05);
    s.part(TOMS, 0.5, 0.15, 0.25);
    s.part(CRASH, 0.35, 0.0, 0.3);
    const std::vector<std::string> bars = {"Em", "F", "Em", "F", "Em", "C", "D", "B",
                                           "Em", "F", "Em", "F", "Am", "F", "B", "B"};
    chords(s, CHOIR, K::CHOIR, bars, 0.55, true);
    // Differs from root_of() for Em, whose voicing starts at 40: 52 here puts it a half step below
    // F. A chord added to `bars` needs a row here as well as in CHORDS, or at() throws.
    const std::map<std::string, int> ROOT = {{"Em", 52}, {"F", 53}, {"C", 48}, {"D", 50}, {"B", 47}, {"Am", 45}};
    for (size_t b = 0; b < bars.size(); ++b) {
        const double at = double(b) * 4.0;
        const int r = ROOT.at(bars[b]);
        // Pedal ostinato: the chord's root against the phrygian half step above it.
        const int pattern[16] = {r, r, r + 12, r, r + 1, r, r + 7, r, r, r, r + 12, r, r + 3, r + 1, r, r + 7};
        // On Em the root 52 is set against 53 (r + 1), 55, 59 and 64.
        for (int i = 0; i < 16; ++i) {
            s.note(OSTINATO, K::STACCATO, pattern[i], at + i * 0.25, 0.25, i % 4 == 0 ? 0.85 : 0.55);
        }
        for (double k : {0.0, 0.75, 1.5, 2.0, 2.75}) {
            s.note(KICKS, K::KICK, 0, at + k, 0.25, k == 0.0 || k == 2.0 ? 0.95 : 0.7);
        }
        s.note(SNARES, K::SNARE, 0, at + 1.0, 0.5, 0.8);
        s.note(SNARES, K::SNARE, 0, at + 3.0, 0.5, 0.85);
        s.note(TAIKO, K::TAIKO, 0, at, 1.0, 0.8);
        s.note(TAIKO, K::TAIKO, 0, at + 2.5, 0.5, 0.6);
        for (int i = 0; i < 8; ++i) {
            s.note(HATS, K::HAT, 0, at + i * 0.5, 0.25, i % 2 ? 0.65 : 0.4);
        }
        for (int i = 0; i < 8; ++i) {
            // Two octaves under the ostinato, with the seventh eighth jumping up one: 28 and then
            // 40 on Em. Holding 0.4 of each half beat leaves a gap between notes.
            s.note(BASS, K::BASS, r - 24 + (i == 6 ? 12 : 0), at + i * 0.5, 0.4, i % 2 ? 0.55 : 0.8);
        }
    }
    for (double base : {28.0, 60.0}) {
        for (int i = 0; i < 16; ++i) {
            // A full bar falling by half steps from 52 to 37 while the strength climbs from 0.45
            // to 0.9. Each roll runs into a crash, the second by way of the loop.
            s.note(TOMS, K::TOM, 52 - i, base + i * 0.25, 0.25, 0.45 + 0.03 * i);
        }
    }
    s.note(CRASH, K::CYMBAL, 0, 0.0, 4.0, 0.8);
    s.note(CRASH, K::CYMBAL, 0, 32.0, 4.0, 0.8);
    s.line(BRASS, K::BRASS,
           "E4:1 F4:1 G4:1 B4:1 | A4:1.5 G4:0.5 F4:2 | E4:1 G4:1 B4:1 E5:1 | F5:2 E5:1 C5:1 | "
           "E5:1.5 D5:0.5 B4:2 | C5:1.5 B4:0.5 G4:2 | A4:1 B4:1 C5:1 D5:1 | D#5:2 B4:2",
           0.0, 0.6);
    // Pitches in brackets share one length, so the horns play in two voices in the second half.
    s.line(BRASS, K::BRASS,
           "[E4,B4]:1 [F4,C5]:1 [G4,E5]:2 | [A4,F5]:1.5 [G4,E5]:0.5 [F4,C5]:2 | [E4,B4]:1 [G4,E5]:1 [B4,G5]:2 | "
           "[C5,A5]:2 [B4,G5]:1 [A4,F5]:1 | [A4,E5]:2 [C5,A5]:2 | [A4,F5]:2 [C5,A5]:2 | [B4,F#5]:2 [D#5,A5]:2 | "
           "[D#5,B5]:4",
           32.0, 0.7);
    return s.render(Noise::from_name("boss").next(), 0.7, 0.55);
}

} // namespace

// main.cpp makes its jobs from this list, so a name added here also needs a branch in make().
const std::vector<std::string>& MusicBank::names() {
    static const std::vector<std::string> NAMES = {"menu", "day", "night", "boss"};
    return NAMES;
}

Sound MusicBank::make(const std::string& name) {
    if (name == "menu") {
        return menu();
    }
    if (name == "day") {
        return day();
    }
    if (name == "night") {
        return night();
    }
    if (name == "boss") {
        return boss();
    }
    // main.cpp sees zero frames, reports "no recipe" and exits with 1.
    return Sound();
}
