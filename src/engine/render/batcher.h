#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/draw_state.h"
#include "engine/render/gl_device.h"

class Canvas;
class Texture;

// Collects the triangles of many canvases into one vertex stream, placed in target pixels with their final
// premultiplied colours, and merges draws that share texture, sampler, blend and scissor into one draw call.
// Plain-colour triangles join whatever texture is bound. A draw also joins an earlier call of its state when
// none of the calls after that one reaches any pixel it covers: draws that touch no common pixel give the same
// picture in either order, so a scene of small things in alternating states (a shot's additive glow, then its
// plain body, then the next shot's glow) still draws in a call per state.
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
    size_t call_count() const { return _used; }

    // How many of the latest calls a draw looks back through for one of its state.
    static constexpr size_t LOOK_BACK = 32;

private:
    // Target pixels a draw can reach: the box of its vertices, edges included.
    struct Box {
        float x0, y0, x1, y1;
        bool meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
        void grow(const Box& o);
    };
    // A call as it is collected: its state, the pixels its draws reach so far and its own indices, laid end to
    // end into one index stream when the batch is submitted.
    struct Pending {
        DrawCall call;
        Box box{};
        // Only the first count are this batch's: the storage is kept, so that adding to it neither allocates
        // nor clears once it has grown.
        std::vector<uint32_t> indices;
        size_t count = 0;
        // Room for n more indices at the end.
        uint32_t* grow(size_t n) {
            if (count + n > indices.size())
                indices.resize(std::max(count + n, 2 * indices.size()));
            uint32_t* at = indices.data() + count;
            count += n;
            return at;
        }
    };

    // The call a draw of this state over box goes into: the latest one of its state that no later call stands
    // in front of, else a new one.
    Pending& _call_for(unsigned texture, TextureFilter filter, TextureRepeat repeat, GpuBlend blend,
                       const ScissorRect& scissor, const Box& box);

    // Room for n more vertices: in the device's vertex stream when it lends one, else in _vertices.
    Vertex* _grow_vertices(size_t n) {
        if (_vertex_count + n > _capacity)
            _make_room(n);
        Vertex* at = _out + _vertex_count;
        _vertex_count += n;
        return at;
    }
    void _make_room(size_t n);
    // Ends a mapping of the device's stream that is not submitted.
    void _drop_mapping();

    // Where this batch's vertices go: the device's mapped stream (written once, never copied), or _vertices (grown,
    // never shrunk) without a device or when a batch outgrows its mapping.
    Vertex* _out = nullptr;
    size_t _capacity = 0;
    GlDevice* _mapped = nullptr;
    std::vector<Vertex> _vertices;
    size_t _vertex_count = 0;
    // The most vertices a batch has had: the room a new mapping asks for.
    size_t _largest = 0;
    // Calls name textures by GL name only: the canvases (and the renderer's scratch targets) keep them alive
    // until the batch is submitted within the same render. The first _used are this batch's; the rest keep their
    // index storage for the next one.
    std::vector<Pending> _pending;
    size_t _used = 0;
    // The submitted form: the calls in order and their indices end to end.
    std::vector<DrawCall> _calls;
    std::vector<uint32_t> _indices;
};
