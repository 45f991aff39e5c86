#pragma once

#include <vector>

// A stereo sound being built: two float channels at the tool's sample rate, with the few operations every recipe
// needs (adding a part at a time, panning, shaping the ends, normalising).
class Sound {
public:
    static constexpr int RATE = 48000;

    Sound() = default;
    explicit Sound(double seconds);
    static long frames_of(double seconds);

    long frames() const { return long(left.size()); }
    double seconds() const { return double(frames()) / RATE; }
    void resize(long frames);

    // Adds a mono signal at `at` seconds, panned (-1 left … +1 right, equal power), growing the sound as needed.
    void add_mono(const std::vector<float>& mono, double at = 0.0, double gain = 1.0, double pan = 0.0);
    // Adds another stereo sound at `at` seconds.
    void add(const Sound& other, double at = 0.0, double gain = 1.0);
    // Adds a sound whose end runs past `frames()` back onto the start, for music that loops without a seam.
    void add_wrapped(const Sound& other, long at_frame, double gain = 1.0);

    void scale(double gain);
    double peak() const;
    // Scales so the loudest sample sits at `peak_db` below full scale.
    void normalise(double peak_db);
    // Cuts trailing silence below `floor_db`, keeping a short margin.
    void trim_tail(double floor_db = -66.0);
    // Takes out any offset and rumble below ~20 Hz. A looping sound is filtered in its steady state (two passes) so
    // the seam stays continuous.
    void remove_dc(bool looped = false);
    // Root-mean-square level in dB of the whole sound.
    double rms_db() const;
    // Loudness in LUFS, as the game's meter reads it.
    double loudness() const;
    // Brings the loudness to `lufs`. Where that gain would push peaks above `ceiling_db` they are rounded off by a
    // soft saturation and the level is measured again, as a limiter would: a few passes meet the target closely.
    void level(double lufs, double ceiling_db);
    // Fades the sound out over its last `fade` seconds once it is longer than `seconds`, and cuts it there.
    void limit_length(double seconds, double fade);
    // Short fades at both ends so no sound starts or stops on a step.
    void soften_ends(double in_seconds = 0.002, double out_seconds = 0.012);

    std::vector<float> left;
    std::vector<float> right;
};
