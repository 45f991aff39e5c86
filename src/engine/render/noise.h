#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/image.h"

enum class NoiseKind : uint8_t {
    // Smooth gradient (Perlin-type) noise.
    Gradient,
    // Distance to the nearest cell point divided by the distance to the second nearest (F1/F2).
    Cellular
};

// Seeded fractal noise of our own, the same on every device: octaves each at lacunarity times the frequency and
// gain times the amplitude of the one before. Frequency is in lattice cells per pixel.
class Noise {
public:
    explicit Noise(uint32_t seed = 7) : seed(seed) {}

    uint32_t seed;
    double frequency = 0.01;
    int octaves = 4;
    double lacunarity = 2.0;
    double gain = 0.5;
    NoiseKind kind = NoiseKind::Gradient;

    // The fractal value at a pixel position: about −1..1 for gradient noise, 0..1 for cellular.
    double sample(double x, double y) const;
    // Values of every pixel (sampled at pixel centres), rows from the top, normalised to 0..1 over the picture.
    // Seamless makes the picture tile: its lattice wraps at the edges (the frequency is rounded to whole cells).
    std::vector<double> values(int width, int height, bool seamless = false) const;
    // values() through a colour ramp (0 → first stop, 1 → last).
    Image image(int width, int height, const Gradient& ramp, bool seamless = false) const;

private:
    double _octave(double x, double y, uint32_t octave_seed, int period_x, int period_y) const;
};
