#pragma once

#include "instruments.h"
#include "sound.h"

#include <cstdint>
#include <string>
#include <vector>

// A little sequencer: notes on parts, placed by beat, rendered into one loop. A note that rings past the end of
// the loop carries on at its start, and the room is the loop's steady state, so the track repeats without a seam.
class Score {
public:
    Score(double bpm, int bars, int beats_per_bar = 4);

    double beat_seconds() const { return 60.0 / _bpm; }
    double beats() const { return double(_bars * _beats_per_bar); }

    // Sets a part's level, pan and reverb send (parts are created on first use with gain 1, centre, send 0.2).
    void part(int part, double gain, double pan, double send);
    // One note: `midi` pitch (ignored by unpitched drums), onset and hold in beats.
    void note(int part, Instruments::Kind kind, double midi, double beat, double beats, double vel, double pan = 0.0);
    // A line of notes written as "D5:1.5 E5:0.5 r:1 [D4,F4,A4]:2": pitch (or a bracketed chord, or r for a rest) and
    // its length in beats. Returns the beat after the last note.
    double line(int part, Instruments::Kind kind, const std::string& text, double beat, double vel, double pan = 0.0);
    // Renders the loop. `room` and `damp` shape the shared reverb.
    Sound render(uint64_t seed, double room, double damp) const;

    // MIDI number of a name like "F#4" or "Bb2"; -1 when it is not a pitch.
    static int pitch(const std::string& name);

private:
    struct Note {
        int part;
        Instruments::Kind kind;
        double midi;
        double beat;
        double beats;
        double vel;
        double pan;
    };
    struct Part {
        double gain = 1.0;
        double pan = 0.0;
        double send = 0.2;
    };
    Part& _part(int part);

    double _bpm;
    int _bars;
    int _beats_per_bar;
    std::vector<Note> _notes;
    std::vector<Part> _parts;
};
