#pragma once

#include "sound.h"

class Noise;

// The band: every pitched and drum voice that the music and the stingers play. A note is rendered whole into a
// stereo sound that starts at its onset; `length` is how long it is held (seconds), `vel` 0..1 its strength.
class Instruments {
public:
    enum Kind {
        PAD,      // warm detuned saws, slow swell
        STRINGS,  // bowed section, vibrato
        STACCATO, // short bowed strokes for ostinatos
        BRASS,    // horns: a filter that opens with the attack
        HARP,     // plucked, long ring
        LUTE,     // plucked, short, woody
        CELESTA,  // small bright bell
        FLUTE,    // breathy sine
        BASS,     // round saw bass with a sub
        CHOIR,    // vowel "ah" from formant filters
        KICK,     // drums below take no pitch
        SNARE,
        HAT,
        OPEN_HAT,
        SHAKER,
        TAIKO,
        FRAME_DRUM,
        TIMPANI, // pitched drum
        CYMBAL,
        TOM, // pitched drum
    };

    static Sound render(Kind kind, double hz, double length, double vel, Noise& noise);
    static double midi_hz(double midi);
};
