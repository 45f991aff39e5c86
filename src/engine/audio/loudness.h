#pragma once
// Loudness of a stereo sound as broadcast meters measure it (ITU-R BS.1770): K-weighted, in 400 ms blocks that
// overlap by three quarters, gated at −70 LUFS and then 10 LU below the mean of the blocks that pass. A sound shorter
// than one block (a click) is measured as one block of its own length. Plain C++ with no other dependency, so that
// the build-time sound generator compiles it too and levels its sounds with the same meter the tests read them with.

#include <cstddef>

class Loudness {
public:
    Loudness() = delete;

    // Integrated loudness in LUFS of `frames` samples per channel at `rate` Hz; −infinity for silence.
    static double integrated(const float* left, const float* right, size_t frames, int rate);
};
