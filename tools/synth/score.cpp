/*
 * Collects notes and part settings, then renders them into one seamless loop. Text lines are
 * parsed into the same note list that single notes go to, and nothing sounds until `render`. There
 * each note is synthesised and wrapped into its part's buffer, the parts are mixed into a dry sum
 * and a reverb send, and the looped room is added back before the final levelling. Steps after the
 * notes are placed must also respect the loop, or its seam would become audible.
 */
#include "score.h"

#include "noise.h"
#include "reverb.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

Score::Score(double bpm, int bars, int beats_per_bar) : _bpm(bpm), _bars(bars), _beats_per_bar(beats_per_bar) {}

// Grows the list up to `part`, leaving default settings in the gaps. The index must not be
// negative, and a later call may move the list, so the reference should not be kept.
Score::Part& Score::_part(int part) {
    if (part >= int(_parts.size())) {
        _parts.resize(size_t(part) + 1);
    }
    return _parts[size_t(part)];
}

void Score::part(int part, double gain, double pan, double send) {
    Part& p = _part(part);
    p.gain = gain;
    p.pan = pan;
    p.send = send;
}

void Score::note(int part, Instruments::Kind kind, double midi, double beat, double beats, double vel, double pan) {
    // Makes sure the part exists, since `render` uses the note's part number as an index without
    // checking it.
    _part(part);
    _notes.push_back(Note{part, kind, midi, beat, beats, vel, pan});
}

int Score::pitch(const std::string& name) {
    // Semitones above C, because octave numbers change at C while the letters start at A.
    static const int STEPS[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2) {
        return -1;
    }
    const char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') {
        return -1;
    }
    int semis = STEPS[letter - 'A'];
    size_t at = 1;
    // Accidentals add up, and only characters after the first are read here, so "Bb2" is the
    // letter B and one flat.
    while (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
        semis += name[at] == '#' ? 1 : -1;
        ++at;
    }
    if (at >= name.size()) {
        return -1;
    }
    const int octave = std::atoi(name.c_str() + at);
    // "F#4" gives 12 * 5 + 6 = 66, and "Bb2" gives 12 * 3 + 10 = 46.
    return 12 * (octave + 1) + semis;
}

// `beat` is a cursor moved on by each token's length. The header's example started at beat 0
// places notes at 0, 1.5 and 3 and returns 5. Tokens are split at whitespace, so a chord must be
// written without spaces.
double Score::line(int part, Instruments::Kind kind, const std::string& text, double beat, double vel, double pan) {
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token == "|") {
            continue; // bar lines are for the reader
        }
        const auto colon = token.rfind(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string what = token.substr(0, colon);
        const double length = std::atof(token.c_str() + colon + 1);
        if (what != "r") {
            std::vector<std::string> pitches;
            if (what.size() > 2 && what.front() == '[' && what.back() == ']') {
                std::stringstream list(what.substr(1, what.size() - 2));
                std::string p;
                while (std::getline(list, p, ',')) {
                    pitches.push_back(p);
                }
            } else {
                pitches.push_back(what);
            }
            for (const std::string& p : pitches) {
                const int midi = pitch(p);
                // A name that is not a pitch is dropped silently, but its length still counts, so
                // the notes after it stay in time.
                if (midi >= 0) {
                    note(part, kind, midi, beat, length, vel, pan);
                }
            }
        }
        beat += length;
    }
    return beat;
}

Sound Score::render(uint64_t seed, double room, double damp) const {
    const long loop = Sound::frames_of(beats() * beat_seconds());
    std::vector<Sound> parts(_parts.size());
    for (Sound& p : parts) {
        p.resize(loop);
    }
    // One generator serves the timing, the strength and the instruments, in note order. Adding or
    // moving a note therefore shifts the draws of all the notes after it, even with the same seed.
    Noise noise(seed);
    for (const Note& n : _notes) {
        const double hz = Instruments::midi_hz(n.midi);
        // A touch of human timing and strength so repeated notes do not sound stamped.
        const double vel = std::clamp(n.vel * (1.0 + 0.06 * noise.bipolar()), 0.0, 1.0);
        const double onset = n.beat * beat_seconds() + 0.003 * noise.bipolar();
        Sound note = Instruments::render(n.kind, hz, n.beats * beat_seconds(), vel, noise);
        // At the centre both factors would be cos(45°) * √2 = 1, so skipping the work changes
        // nothing.
        if (n.pan != 0.0) {
            const double angle = (std::clamp(n.pan, -1.0, 1.0) + 1.0) * M_PI / 4.0;
            for (long i = 0; i < note.frames(); ++i) {
                note.left[size_t(i)] = float(note.left[size_t(i)] * std::cos(angle) * M_SQRT2);
                note.right[size_t(i)] = float(note.right[size_t(i)] * std::sin(angle) * M_SQRT2);
            }
        }
        // An onset pushed before the loop is held at frame 0; otherwise the first note's attack
        // would wrap round to the loop's end.
        parts[size_t(n.part)].add_wrapped(note, Sound::frames_of(std::max(0.0, onset)));
    }
    Sound dry, send;
    dry.resize(loop);
    send.resize(loop);
    for (size_t p = 0; p < parts.size(); ++p) {
        const Part& part = _parts[p];
        const double angle = (std::clamp(part.pan, -1.0, 1.0) + 1.0) * M_PI / 4.0;
        const double gl = part.gain * std::cos(angle) * M_SQRT2;
        const double gr = part.gain * std::sin(angle) * M_SQRT2;
        for (long i = 0; i < loop; ++i) {
            const float l = float(parts[p].left[size_t(i)] * gl);
            const float r = float(parts[p].right[size_t(i)] * gr);
            dry.left[size_t(i)] += l;
            dry.right[size_t(i)] += r;
            // The send is taken after gain and pan, so turning a part down lowers its reverb as
            // well.
            send.left[size_t(i)] += float(l * part.send);
            send.right[size_t(i)] += float(r * part.send);
        }
    }
    Sound wet = Reverb::looped(send, room, damp);
    dry.add(wet, 0.0, 3.0);
    dry.remove_dc(true);
    // Glue: a gentle saturation takes the sharpest peaks off before the final level is set.
    dry.normalise(0.0);
    for (long i = 0; i < loop; ++i) {
        dry.left[size_t(i)] = float(std::tanh(dry.left[size_t(i)] * 1.4) / std::tanh(1.4));
        dry.right[size_t(i)] = float(std::tanh(dry.right[size_t(i)] * 1.4) / std::tanh(1.4));
    }
    dry.normalise(-1.0);
    return dry;
}
