#pragma once

#include <cstdint>

// How a drawing meets what lies below it. Every colour in the pipeline is premultiplied: Mix premultiplies the
// drawing's straight colours (ordinary "over"), Premultiplied takes them as already premultiplied (a colour whose
// alpha is 0 then adds light), Add adds the premultiplied colour and leaves coverage alone.
enum class BlendMode : uint8_t { Mix, Add, Premultiplied };

// How a texture is sampled. Inherit takes the parent's filter (Linear at the top of the tree).
enum class TextureFilter : uint8_t { Inherit, Nearest, Linear, LinearMipmap };

// Whether texture coordinates outside 0..1 clamp to the edge or repeat the picture.
enum class TextureRepeat : uint8_t { Clamp, Repeat };

// One corner of a drawn triangle: position, texture coordinate and float colour (factors above 1 allowed).
// textured is 1 when the colour is multiplied by the bound texture and 0 for plain colour, so that untextured
// shapes can share a batch with any texture. The last three carry anti-aliasing in pixels: the fragment's
// coverage is clamp(edge_width − |edge|, 0, 1) · clamp(end, 0, 1), which is 1 for the defaults.
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;
    float textured = 0;
    float edge = 0, edge_width = 1, end = 1;
};
