/*
 * Adds a room to a sound by feeding one mono mix of its channels to two banks of parallel combs,
 * one per side, whose sums each pass through all-passes in series. The sides differ only in delay
 * length, which is where the stereo width comes from. All state lives in the delay lines, so
 * samples must be processed in order and one object serves one continuous signal. The static
 * helpers each build a fresh, silent room.
 */
#include "reverb.h"

#include "sound.h"

#include <cmath>

namespace {

// Mutually prime delays in samples at TUNING_RATE, scaled to the rate the sounds are made at.
constexpr double TUNING_RATE = 44100.0;
const int COMB_TUNING[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
const int PASS_TUNING[4] = {556, 441, 341, 225};
constexpr int STEREO_SPREAD = 23;

size_t scaled(int samples) {
    // For example, 1116 samples become 1215 at 48 kHz, which keeps the delay the same in time.
    return size_t(std::lround(samples * Sound::RATE / TUNING_RATE));
}

} // namespace

Reverb::Reverb(double size, double damp, double width)
    : _feedback(float(0.7 + 0.28 * size)), _damp(float(damp * 0.4)), _wet1(float(0.5 * (1.0 + width))),
      _wet2(float(0.5 * (1.0 - width))) {
    for (int side = 0; side < 2; ++side) {
        for (int t : COMB_TUNING) {
            Comb c;
            c.line.assign(scaled(t + side * STEREO_SPREAD), 0.0f);
            _combs[side].push_back(std::move(c));
        }
        for (int t : PASS_TUNING) {
            AllPass a;
            a.line.assign(scaled(t + side * STEREO_SPREAD), 0.0f);
            _passes[side].push_back(std::move(a));
        }
    }
}

float Reverb::_comb(Comb& c, float x) {
    const float y = c.line[c.at];
    // A one-pole lowpass inside the feedback path: each trip round the line loses more treble, so
    // the tail darkens as it decays.
    c.store = y * (1.0f - _damp) + c.store * _damp;
    c.line[c.at] = x + c.store * _feedback;
    if (++c.at >= c.line.size()) {
        c.at = 0;
    }
    return y;
}

float Reverb::_allpass(AllPass& a, float x) {
    const float b = a.line[a.at];
    a.line[a.at] = x + b * 0.5f;
    if (++a.at >= a.line.size()) {
        a.at = 0;
    }
    return b - x;
}

void Reverb::process(float in_left, float in_right, float& out_left, float& out_right) {
    const float in = (in_left + in_right) * 0.015f;
    float l = 0.0f, r = 0.0f;
    for (auto& c : _combs[0]) {
        l += _comb(c, in);
    }
    for (auto& c : _combs[1]) {
        r += _comb(c, in);
    }
    for (auto& a : _passes[0]) {
        l = _allpass(a, l);
    }
    for (auto& a : _passes[1]) {
        r = _allpass(a, r);
    }
    out_left = l * _wet1 + r * _wet2;
    out_right = r * _wet1 + l * _wet2;
}

void Reverb::apply(Sound& sound, double size, double damp, double wet, double tail) {
    const long dry_frames = sound.frames();
    // Growing first lets the loop below run on over silence, which is what lets the room ring out.
    sound.resize(dry_frames + Sound::frames_of(tail));
    Reverb room(size, damp);
    for (long i = 0; i < sound.frames(); ++i) {
        float l, r;
        room.process(sound.left[size_t(i)], sound.right[size_t(i)], l, r);
        sound.left[size_t(i)] += float(l * wet);
        sound.right[size_t(i)] += float(r * wet);
    }
}

Sound Reverb::looped(const Sound& send, double size, double damp) {
    Reverb room(size, damp);
    const long n = send.frames();
    Sound wet;
    wet.resize(n);
    // `room` is not reset between passes: the first fills its delay lines and the second
    // overwrites `wet`. The second pass carries the tail of one earlier repeat, so the result is
    // closest to steady when the room dies away within one loop.
    for (int pass = 0; pass < 2; ++pass) {
        for (long i = 0; i < n; ++i) {
            room.process(send.left[size_t(i)], send.right[size_t(i)], wet.left[size_t(i)], wet.right[size_t(i)]);
        }
    }
    return wet;
}
