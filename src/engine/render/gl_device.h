#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/draw_state.h"
#include "engine/render/image.h"

class RenderTarget;

// The blend equations the device knows, on premultiplied colours. Over serves both Mix and Premultiplied drawing;
// the Clip pair draws only where the target already has coverage (children clipped to what their parent drew)
// and leaves that coverage unchanged.
enum class GpuBlend : uint8_t { Over, Add, ClipOver, ClipAdd };

// A pixel rectangle of the current target, top-left origin; an empty rectangle means no scissor.
struct ScissorRect {
    int x = 0, y = 0, w = -1, h = -1;
    bool enabled() const { return w >= 0 && h >= 0; }
    bool operator==(const ScissorRect&) const = default;
};

// One draw call of a submitted batch: a run of indices under one texture, sampler, blend and scissor.
struct DrawCall {
    unsigned texture = 0;
    TextureFilter filter = TextureFilter::Linear;
    TextureRepeat repeat = TextureRepeat::Clamp;
    GpuBlend blend = GpuBlend::Over;
    ScissorRect scissor;
    uint32_t first_index = 0;
    uint32_t index_count = 0;
};

// Our OpenGL 3.3 core pipeline: one shader for textured, vertex-coloured triangles with float colours, the
// samplers for every filter and repeat, the blend equations, render target binding, scissor and read-back.
// Exactly one device exists per GL context; GlDevice::current() is null when the program has no GL (headless).
class GlDevice {
public:
    // Builds the pipeline on the GL context that is current; check ok() afterwards.
    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    static GlDevice* current();
    bool ok() const { return _ok; }
    // Changes whenever a context is made, so that GL names of an older one are never used.
    uint64_t generation() const { return _generation; }
    int max_texture_size() const { return _max_texture_size; }
    const std::string& renderer_name() const { return _renderer; }

    // Draws into the render target (null: the window's framebuffer of the given size) from now on.
    void bind_target(RenderTarget* target, int width, int height);
    int target_width() const { return _target_w; }
    int target_height() const { return _target_h; }
    // Clears the bound target, or only the scissor rectangle when one is given.
    void clear(const Color& color, const ScissorRect& area = {});
    // Uploads the vertices and indices and issues the calls in order. Vertex positions are target pixels.
    void submit(const Vertex* vertices, size_t vertex_count, const uint32_t* indices, size_t index_count,
                const std::vector<DrawCall>& calls);
    // Room for at least count vertices in the vertex stream itself, for a batch to write into as it is collected,
    // so that its vertices are written once and never copied; capacity gets how many fit. Null when the driver
    // gives no mapping or one is open already. The mapping ends with submit_mapped or unmap_vertices.
    Vertex* map_vertices(size_t count, size_t& capacity);
    // Keeps the first vertex_count vertices written into the mapping, uploads the indices and issues the calls.
    void submit_mapped(size_t vertex_count, const uint32_t* indices, size_t index_count,
                       const std::vector<DrawCall>& calls);
    // Ends a mapping and keeps nothing of it.
    void unmap_vertices();
    // Vertices the vertex stream's store holds as it stands (its smallest store before the first batch).
    size_t vertex_stream_room() const;
    // Premultiplied pixels of the bound target, rows from the top.
    Image read_pixels(int x, int y, int width, int height);
    // Waits until the GPU has finished every command (benchmarks and read-back).
    void finish();

    // Draw calls issued since the last reset, and the CPU time spent in submit(): handing the vertices and
    // indices to the driver, and setting state and issuing the calls. Neither waits for the drawing to finish;
    // on a software renderer the issue time holds its vertex processing and triangle set-up.
    int draw_calls() const { return _draw_calls; }
    double upload_us() const { return _upload_us; }
    double issue_us() const { return _issue_us; }
    // The calling thread's CPU time spent in the driver's calls since the device was made, in microseconds:
    // binding targets, clearing, mapping and uploading the streams, setting state and issuing the calls. Unlike
    // the wall-clock spans above it excludes the time the thread waited for a core, so that it stays a share of
    // the thread's own CPU on a loaded machine. Never reset: callers take differences.
    double driver_cpu_us() const { return _driver_cpu_us; }
    void reset_stats() {
        _draw_calls = 0;
        _upload_us = 0;
        _issue_us = 0;
    }

private:
    friend class GlContext;
    // Which device draws: the one of the context made current last, or none.
    static void set_current(GlDevice* device);
    void _apply(const DrawCall& call);
    // A buffer kept from batch to batch: each batch is written after the last one, and only when one no longer
    // fits is the store handed back to the driver (orphaned) and written from the start, so that a frame neither
    // reallocates nor waits for the drawing of the one before.
    struct Stream {
        unsigned buffer = 0;
        unsigned target = 0;
        size_t capacity = 0;
        size_t used = 0;
    };
    // Writes bytes into the stream and returns their offset in it, or -1 when the driver gives no mapping.
    long _stream(Stream& stream, const void* data, size_t bytes);
    // Where the next batch starts in the stream: at its end when bytes fit after the last batch, else at 0 on a
    // fresh store; sets the access bits that mapping it needs.
    size_t _stream_place(Stream& stream, size_t bytes, unsigned& access);
    // Binds the pipeline and places pixels on the bound target.
    void _prepare();
    // Issues the calls, their indices at index_at in the index stream and their vertices at vertex_at.
    void _draw(long vertex_at, long index_at, const std::vector<DrawCall>& calls);

    bool _ok = false;
    uint64_t _generation = 0;
    int _max_texture_size = 0;
    std::string _renderer;
    unsigned _program = 0;
    int _u_view = -1;
    unsigned _vao = 0;
    Stream _vertex_stream;
    Stream _index_stream;
    // The open mapping of the vertex stream: where it starts, or -1 when none is open.
    long _mapped_at = -1;
    unsigned _samplers[3][2] = {};
    unsigned _white = 0;
    bool _default_target = true;
    int _target_w = 0;
    int _target_h = 0;
    int _draw_calls = 0;
    double _upload_us = 0;
    double _issue_us = 0;
    double _driver_cpu_us = 0;
};
