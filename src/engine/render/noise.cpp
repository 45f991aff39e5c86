/*
 * Computes fractal noise by hashing lattice cells into gradients or cell points and summing
 * octaves of the result. sample() evaluates one position, while values() fills a whole picture,
 * split into bands of rows that may run on several threads, and then stretches it to 0..1. image()
 * feeds those values through a colour ramp, again in bands. Both rely on each band writing only
 * its own rows, which is why no locks are needed.
 */
#include "engine/render/noise.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <thread>
#include <vector>

namespace {

// Each step can be undone (a shift-xor or a multiplication by an odd number), so two different
// inputs never give the same output.
uint32_t mix32(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// x is mixed in before y is added, so swapping the coordinates leads to a different hash. Negative
// cells are converted to unsigned, where multiplication wraps instead of overflowing.
uint32_t hash_cell(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9U;
    h = mix32(h ^ static_cast<uint32_t>(x) * 0x85EBCA6BU);
    h = mix32(h ^ static_cast<uint32_t>(y) * 0xC2B2AE35U);
    return h;
}

int32_t wrap(int64_t v, int period) {
    if (period <= 0)
        return static_cast<int32_t>(v);
    // The remainder takes the sign of v, so -1 with period 4 gives -1 and is lifted to 3. A period
    // of 0 means no wrapping.
    int64_t m = v % period;
    return static_cast<int32_t>(m < 0 ? m + period : m);
}

// Rises from 0 to 1 with first and second derivatives of 0 at both ends, so neighbouring cells
// join without a visible crease.
double fade(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Sixteen unit directions for the lattice gradients, as constants so that every device gets the same bits.
constexpr double DIRECTIONS[16][2] = {{1, 0},
                                      {0.92387953251128674, 0.38268343236508978},
                                      {0.70710678118654757, 0.70710678118654746},
                                      {0.38268343236508984, 0.92387953251128674},
                                      {6.123233995736766e-17, 1},
                                      {-0.38268343236508973, 0.92387953251128674},
                                      {-0.70710678118654746, 0.70710678118654757},
                                      {-0.92387953251128674, 0.38268343236508989},
                                      {-1, 1.2246467991473532e-16},
                                      {-0.92387953251128685, -0.38268343236508967},
                                      {-0.70710678118654768, -0.70710678118654746},
                                      {-0.38268343236509034, -0.92387953251128652},
                                      {-1.8369701987210297e-16, -1},
                                      {0.38268343236509, -0.92387953251128663},
                                      {0.70710678118654735, -0.70710678118654768},
                                      {0.92387953251128652, -0.38268343236509039}};

double gradient_dot(uint32_t h, double dx, double dy) {
    // The low four bits of the hash choose one of the sixteen directions.
    const double* d = DIRECTIONS[h & 15u];
    return d[0] * dx + d[1] * dy;
}

// A picture with fewer samples (pixels times octaves, a cellular one counting four times) is made in the calling
// thread: threads would cost more than they save.
constexpr long long SHARED_WORK = 1 << 17;
// Also the length of the per-band arrays in values(), which are indexed by band number.
constexpr unsigned MAX_BANDS = 8;
// Keeps bands from becoming too thin: 20 rows make at most 2 bands, and fewer than 16 stay in one.
constexpr int MIN_BAND_ROWS = 8;

// Runs band(first_row, end_row, index) over bands of rows, the first in the calling thread and the others each on
// its own thread when the work is large enough; returns the number of bands. Every pixel's value is its own and
// the bands meet only in bounds that any order gives alike, so the picture has the same bits however it was split.
// A thread that cannot be had leaves its band to the calling thread.
template <class Band> unsigned in_bands(int height, long long work, Band band) {
    unsigned bands = 1;
    if (work >= SHARED_WORK) {
        unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        bands = std::min({cores, MAX_BANDS, static_cast<unsigned>(std::max(1, height / MIN_BAND_ROWS))});
    }
    // Neighbouring bands share a bound, so every row is covered exactly once: 10 rows in 3 bands
    // split at 0, 3, 6 and 10.
    auto rows = [&](unsigned i) { return static_cast<int>(static_cast<long long>(height) * i / bands); };
    std::vector<std::thread> threads;
    std::vector<unsigned> left;
    for (unsigned i = 1; i < bands; ++i) {
        try {
            // The index is captured by value because the loop goes on changing it. The references
            // stay valid because the threads are joined before this function returns.
            threads.emplace_back([&band, &rows, i] { band(rows(i), rows(i + 1), i); });
        } catch (const std::exception&) {
            left.push_back(i);
        }
    }
    band(rows(0), rows(1), 0);
    for (unsigned i : left)
        band(rows(i), rows(i + 1), i);
    // Destroying a thread that is still joinable would end the program, and the caller reads the
    // results as soon as this returns.
    for (std::thread& t : threads)
        t.join();
    return bands;
}

} // namespace

// One octave at a lattice position, with a period of 0 for an endless lattice. Gradient noise
// blends the four corners of the cell; cellular noise compares the distances to nearby cell
// points.
double Noise::_octave(double x, double y, uint32_t octave_seed, int period_x, int period_y) const {
    double fx = std::floor(x), fy = std::floor(y);
    int64_t ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
    double tx = x - fx, ty = y - fy;
    if (kind == NoiseKind::Gradient) {
        // Only the cell number is wrapped for the hash; the offsets stay those of the real
        // position, so the pattern runs on smoothly across the edge of a tile.
        auto corner = [&](int64_t cx, int64_t cy, double dx, double dy) {
            return gradient_dot(hash_cell(wrap(cx, period_x), wrap(cy, period_y), octave_seed), dx, dy);
        };
        double n00 = corner(ix, iy, tx, ty);
        double n10 = corner(ix + 1, iy, tx - 1, ty);
        double n01 = corner(ix, iy + 1, tx, ty - 1);
        double n11 = corner(ix + 1, iy + 1, tx - 1, ty - 1);
        double u = fade(tx), v = fade(ty);
        double a = n00 + (n10 - n00) * u;
        double b = n01 + (n11 - n01) * u;
        // Perlin noise in 2D reaches about ±0.7; scaled to about ±1.
        return (a + (b - a) * v) * 1.41421356;
    }
    // Each cell holds one point, and the sample's own cell and its eight neighbours are searched
    // for the two nearest.
    double d1 = std::numeric_limits<double>::max(), d2 = d1;
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
            int64_t cx = ix + ox, cy = iy + oy;
            uint32_t h = hash_cell(wrap(cx, period_x), wrap(cy, period_y), octave_seed);
            // The low 16 bits place the point across its cell and the high 16 bits down it, both
            // in 0..1 without reaching 1, measured from the corner of the sample's cell.
            double px = ox + (h & 0xFFFF) / 65536.0, py = oy + (h >> 16) / 65536.0;
            double d = std::sqrt((px - tx) * (px - tx) + (py - ty) * (py - ty));
            if (d < d1) {
                // The former nearest becomes the second nearest: distances 0.5 and then 0.3 leave
                // d1 = 0.3 and d2 = 0.5, a ratio of 0.6.
                d2 = d1;
                d1 = d;
            } else if (d < d2) {
                d2 = d;
            }
        }
    // The result is 0 on a cell point and 1 where two points are equally near. The test avoids 0 /
    // 0 when both distances are 0.
    return d2 > 0 ? d1 / d2 : 0;
}

double Noise::sample(double x, double y) const {
    double sum = 0, amp = 1, total = 0, f = frequency;
    int n = std::clamp(octaves, 1, 16);
    for (int o = 0; o < n; ++o) {
        // Every octave gets its own seed, since with a shared one they would all repeat the same
        // lattice at different scales.
        sum += amp * _octave(x * f, y * f, seed + static_cast<uint32_t>(o) * 1013u, 0, 0);
        total += amp;
        amp *= gain;
        f *= lacunarity;
    }
    // Dividing by the summed amplitudes keeps the range independent of the octave count; four
    // octaves at gain 0.5 sum to 1.875.
    return total > 0 ? sum / total : 0;
}

std::vector<double> Noise::values(int width, int height, bool seamless) const {
    width = std::max(0, width);
    height = std::max(0, height);
    std::vector<double> out(static_cast<size_t>(width) * height, 0.0);
    if (out.empty())
        return out;
    int n = std::clamp(octaves, 1, 16);
    // Per octave: the scale from pixels to lattice units, and the lattice period when seamless.
    std::vector<double> sx(n), sy(n), amps(n);
    std::vector<int> px(n, 0), py(n, 0);
    double base_cells_x = std::max(1.0, std::round(frequency * width));
    double base_cells_y = std::max(1.0, std::round(frequency * height));
    double f = frequency, amp = 1, total = 0;
    for (int o = 0; o < n; ++o) {
        if (seamless) {
            double scale = std::pow(lacunarity, o);
            // Whole cells per picture are what let the lattice close: frequency 0.01 over 256
            // pixels is 2.56, rounded to 3 cells, and the next octave at lacunarity 2 has 6. The
            // cap keeps the conversion to int in range.
            px[o] = static_cast<int>(std::min(1e6, std::max(1.0, std::round(base_cells_x * scale))));
            py[o] = static_cast<int>(std::min(1e6, std::max(1.0, std::round(base_cells_y * scale))));
            sx[o] = static_cast<double>(px[o]) / width;
            sy[o] = static_cast<double>(py[o]) / height;
        } else {
            sx[o] = sy[o] = f;
        }
        amps[o] = amp;
        total += amp;
        amp *= gain;
        f *= lacunarity;
    }
    const long long work = static_cast<long long>(width) * height * n * (kind == NoiseKind::Cellular ? 4 : 1);
    // One slot per band, so threads never write the same element.
    std::vector<double> lows(MAX_BANDS, std::numeric_limits<double>::max());
    std::vector<double> highs(MAX_BANDS, -std::numeric_limits<double>::max());
    const unsigned bands = in_bands(height, work, [&](int y0, int y1, unsigned band) {
        double lo = std::numeric_limits<double>::max(), hi = -lo;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x) {
                double sum = 0;
                for (int o = 0; o < n; ++o)
                    sum += amps[o] * _octave((x + 0.5) * sx[o], (y + 0.5) * sy[o],
                                             seed + static_cast<uint32_t>(o) * 1013u, px[o], py[o]);
                double v = total > 0 ? sum / total : 0;
                out[static_cast<size_t>(y) * width + x] = v;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        lows[band] = lo;
        highs[band] = hi;
    });
    // Only the first slots, one for each band that ran, hold results; the rest still have their
    // starting extremes.
    const double lo = *std::min_element(lows.begin(), lows.begin() + bands);
    const double hi = *std::max_element(highs.begin(), highs.begin() + bands);
    double span = hi - lo;
    // Lowest becomes 0 and highest 1: between -0.4 and 0.6, a value of 0.1 becomes 0.5. A flat
    // picture has no span to divide by and becomes all 0.
    for (double& v : out)
        v = span > 1e-12 ? (v - lo) / span : 0.0;
    return out;
}

Image Noise::image(int width, int height, const Gradient& ramp, bool seamless) const {
    std::vector<double> v = values(width, height, seamless);
    Image image(width, height);
    const int w = image.width();
    // The work counts one unit per pixel, so 256 × 256 stays in the calling thread while 512 × 512
    // may be shared.
    in_bands(image.height(), static_cast<long long>(v.size()), [&](int y0, int y1, unsigned) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x)
                image.set_pixel(x, y, ramp.sample(v[static_cast<size_t>(y) * w + x]));
    });
    return image;
}
