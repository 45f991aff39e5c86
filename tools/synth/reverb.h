#pragma once

#include <cstddef>
#include <vector>

class Sound;

// A stereo room: eight damped comb filters and four all-passes per side, with the right side's delays offset so
// the tail is wide. `size` 0..1 sets the decay, `damp` 0..1 darkens it.
class Reverb {
public:
    Reverb(double size, double damp, double width = 1.0);

    void process(float in_left, float in_right, float& out_left, float& out_right);
    // Adds the room to a sound at `wet`, growing it by `tail` seconds for the ring-out.
    static void apply(Sound& sound, double size, double damp, double wet, double tail);
    // The steady-state room of a looping sound, wet only: the loop is run through twice and the second pass is
    // kept, so the tail of the end rings on into the start.
    static Sound looped(const Sound& send, double size, double damp);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t at = 0;
    };
    float _comb(Comb& c, float x);
    static float _allpass(AllPass& a, float x);

    std::vector<Comb> _combs[2];
    std::vector<AllPass> _passes[2];
    float _feedback;
    float _damp;
    float _wet1;
    float _wet2;
};
