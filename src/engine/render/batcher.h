#pragma once

#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/draw_state.h"
#include "engine/render/gl_device.h"

class Canvas;
class Texture;

// Collects the triangles of many canvases into one vertex stream, placed in target pixels with their final
// premultiplied colours, and merges consecutive draws that share texture, sampler, blend and scissor into one
// draw call. Plain-colour triangles join whatever texture is bound.
class Batcher {
public:
    // Appends a canvas placed by xf (item units to target pixels), tinted, in a blend mode; clipped draws only
    // where the target already has coverage (the children of a clipping parent).
    void add(const Canvas& canvas, const Transform2D& xf, const Color& tint, BlendMode blend, bool clipped,
             TextureFilter filter, const ScissorRect& scissor);
    // A textured rectangle in target pixels with a premultiplied colour (compositing a clip group).
    void add_quad(const std::shared_ptr<Texture>& texture, const Rect2& rect, const Color& premultiplied,
                  GpuBlend blend, const ScissorRect& scissor);
    // Submits everything collected to the device and starts over. Without a device it only starts over.
    void flush(GlDevice* device);
    // Asks the CPU to start loading a canvas's mesh that is about to be added.
    static void prefetch(const Canvas& canvas);
    void clear();

    size_t vertex_count() const { return _vertex_count; }
    size_t call_count() const { return _calls.size(); }

private:
    DrawCall& _call_for(unsigned texture, TextureFilter filter, TextureRepeat repeat, GpuBlend blend,
                        const ScissorRect& scissor);

    // Grown, never shrunk: only the first counts are in use, so that a frame writes each vertex once.
    Vertex* _grow_vertices(size_t n);
    uint32_t* _grow_indices(size_t n);

    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    size_t _vertex_count = 0;
    size_t _index_count = 0;
    // Calls name textures by GL name only: the canvases (and the renderer's scratch targets) keep them alive
    // until the batch is submitted within the same render.
    std::vector<DrawCall> _calls;
};
