/*
 * Draws batches of coloured, optionally textured triangles through one OpenGL program, streaming
 * their data into two long-lived buffers. A target is bound first, because its size and row
 * direction shape the clip transform, scissor and read-back of what follows. A batch then arrives
 * either whole through submit, or by writing straight into memory lent by map_vertices and closing
 * it with submit_mapped. Both paths place data in the streams, bind the pipeline, then set state
 * and draw call by call. The context the device was built on must be current throughout.
 */
#include "engine/render/gl_device.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/render/render_target.h"

namespace {

// Not an owner: the constructor and set_current point it at a device, and the destructor clears it
// only if it still points at the one being destroyed.
GlDevice* current_device = nullptr;
// The stream buffers' smallest store.
constexpr size_t STREAM_MIN_BYTES = size_t{1} << 20;
// Starts at 1, so the member's default of 0 never equals a generation handed out here. Each
// constructor takes the next number, even when the set-up then fails.
std::atomic<uint64_t> next_generation{1};

// Adds the calling thread's CPU time from here to the end of the scope to a total in microseconds: what the
// driver's calls cost the thread, however loaded the machine (a wall-clock span also counts the time the thread
// waited for a core).
class DriverTime {
public:
    explicit DriverTime(double& total_us) : _total_us(total_us), _from_ms(Clock::thread_cpu_msec()) {}
    // Milliseconds become microseconds: 0.25 ms of CPU time adds 250. The total is held by
    // reference and must outlive the scope. Early returns are counted too, since the destructor
    // runs on them. Helpers such as _stream and _draw open no scope of their own, as their time
    // would then be added twice.
    ~DriverTime() { _total_us += (Clock::thread_cpu_msec() - _from_ms) * 1000.0; }
    DriverTime(const DriverTime&) = delete;
    DriverTime& operator=(const DriverTime&) = delete;

private:
    double& _total_us;
    double _from_ms;
};

// The locations 0 to 4 must match the attribute indices the constructor sets up. u_view holds the
// scale in xy and the offset in zw, as _prepare fills them.
const char* VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_textured;
layout(location = 4) in vec3 a_aa;
uniform vec4 u_view;
out vec2 v_uv;
out vec4 v_color;
flat out float v_textured;
out vec3 v_aa;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_textured = a_textured;
    v_aa = a_aa;
    gl_Position = vec4(a_pos * u_view.xy + u_view.zw, 0.0, 1.0);
}
)";

// The sample is always taken (mipmap selection needs derivatives in uniform control flow) and mixed away for
// untextured triangles. Anti-aliased edges fade over one pixel by the coverage ramps of the vertices.
const char* FRAGMENT_SHADER = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
flat in float v_textured;
in vec3 v_aa;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    vec4 t = mix(vec4(1.0), texture(u_texture, v_uv), v_textured);
    float coverage = clamp(v_aa.y - abs(v_aa.x), 0.0, 1.0) * clamp(v_aa.z, 0.0, 1.0);
    o_color = t * v_color * coverage;
}
)";

// Returns 0 on failure, which GL never uses as a shader name, so the caller can test the result
// directly. The compile log is cut to the 1024-byte buffer.
unsigned compile(GLenum kind, const char* source) {
    unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::error(std::string("GL shader: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// Each early return leaves _ok false and the former device current. While _ok is false, submit,
// map_vertices and read_pixels do nothing and return empty results.
GlDevice::GlDevice() {
    _generation = next_generation++;
    // glGetString gives null when no context is current, which makes it a cheap first test before
    // any other GL call.
    const GLubyte* renderer = glGetString(GL_RENDERER);
    if (!renderer) {
        Log::error("GL: no current context");
        return;
    }
    _renderer = reinterpret_cast<const char*>(renderer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_max_texture_size);

    unsigned vs = compile(GL_VERTEX_SHADER, VERTEX_SHADER);
    unsigned fs = compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    if (!vs || !fs)
        return;
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // The linked program keeps what it needs. GL only marks attached shaders for deletion and
    // frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int linked = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        Log::error("GL: the canvas shader does not link");
        return;
    }
    // glUniform calls act on the program in use, so this comes before the sampler uniform is set.
    // That uniform stays at texture unit 0 for good, the unit _apply binds to.
    glUseProgram(_program);
    _u_view = glGetUniformLocation(_program, "u_view");
    glUniform1i(glGetUniformLocation(_program, "u_texture"), 0);

    glGenVertexArrays(1, &_vao);
    // The vertex array records the index buffer binding and, at each glVertexAttribPointer, the
    // buffer bound to GL_ARRAY_BUFFER. Both buffers must therefore be bound after it and before
    // the attributes. Growing a stream later replaces the store under the same buffer name, so
    // this set-up stays valid.
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vertex_stream.buffer);
    glGenBuffers(1, &_index_stream.buffer);
    _vertex_stream.target = GL_ARRAY_BUFFER;
    _index_stream.target = GL_ELEMENT_ARRAY_BUFFER;
    glBindBuffer(GL_ARRAY_BUFFER, _vertex_stream.buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _index_stream.buffer);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, textured)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, edge)));

    // Row f is the filter index _apply computes: 0 nearest, 1 linear, 2 linear with mipmaps.
    // Magnification has no mipmap modes, so its last entry is plain linear.
    const GLint mins[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
    const GLint mags[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR};
    for (int f = 0; f < 3; ++f) {
        for (int r = 0; r < 2; ++r) {
            glGenSamplers(1, &_samplers[f][r]);
            GLint wrap = r == 0 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
            glSamplerParameteri(_samplers[f][r], GL_TEXTURE_MIN_FILTER, mins[f]);
            glSamplerParameteri(_samplers[f][r], GL_TEXTURE_MAG_FILTER, mags[f]);
            glSamplerParameteri(_samplers[f][r], GL_TEXTURE_WRAP_S, wrap);
            glSamplerParameteri(_samplers[f][r], GL_TEXTURE_WRAP_T, wrap);
        }
    }

    // Untextured batches still bind something complete.
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Only level 0 exists. Without this limit the texture would count as incomplete under a mipmap
    // filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // GL holds an error until it is read, so one check here covers the whole set-up above.
    _ok = glGetError() == GL_NO_ERROR;
    if (!_ok)
        Log::error("GL: setting up the canvas pipeline failed");
    current_device = this;
}

// The deletes act on whichever context is current, so the device's own must be current here;
// GlContext's destructor sees to that before it drops the device.
GlDevice::~GlDevice() {
    if (current_device == this)
        current_device = nullptr;
    if (_program)
        glDeleteProgram(_program);
    for (Stream* stream : {&_vertex_stream, &_index_stream})
        if (stream->buffer)
            glDeleteBuffers(1, &stream->buffer);
    if (_vao)
        glDeleteVertexArrays(1, &_vao);
    for (auto& per_filter : _samplers)
        for (unsigned s : per_filter)
            if (s)
                glDeleteSamplers(1, &s);
    if (_white)
        glDeleteTextures(1, &_white);
}

GlDevice* GlDevice::current() {
    return current_device;
}

void GlDevice::set_current(GlDevice* device) {
    current_device = device;
}

// The width and height arguments count only for a null target; a render target brings its own
// size. Until the first call the stored size is 0 and submit draws nothing.
void GlDevice::bind_target(RenderTarget* target, int width, int height) {
    DriverTime spent(_driver_cpu_us);
    _default_target = target == nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer() : 0);
    _target_w = target ? target->width() : width;
    _target_h = target ? target->height() : height;
    glViewport(0, 0, _target_w, _target_h);
}

void GlDevice::clear(const Color& color, const ScissorRect& area) {
    DriverTime spent(_driver_cpu_us);
    // Only a negative width or height turns the scissor off. A rectangle of zero size stays
    // enabled and clears nothing.
    if (area.enabled()) {
        glEnable(GL_SCISSOR_TEST);
        // GL counts window rows from the bottom: in a window 600 high, an area at y 10 with height
        // 50 starts at GL row 600 - 60 = 540.
        int y = _default_target ? _target_h - (area.y + area.h) : area.y;
        glScissor(area.x, y, area.w, area.h);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glClearColor(static_cast<float>(color.r), static_cast<float>(color.g), static_cast<float>(color.b),
                 static_cast<float>(color.a));
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// Sets texture, sampler, blend and scissor afresh for every call, so no call inherits state from
// the one before it.
void GlDevice::_apply(const DrawCall& call) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, call.texture ? call.texture : _white);
    int f = call.filter == TextureFilter::Nearest ? 0 : (call.filter == TextureFilter::LinearMipmap ? 2 : 1);
    if (!call.texture)
        f = 0;
    // A bound sampler object overrides the texture's own filter and wrap settings, so one texture
    // can be drawn with different filters within a batch.
    glBindSampler(0, _samplers[f][call.repeat == TextureRepeat::Repeat ? 1 : 0]);
    switch (call.blend) {
    case GpuBlend::Over:
        // Colours are premultiplied, so the source is added unscaled: 0.5 at alpha 0.5 over 0.8
        // gives 0.5 + 0.8 × 0.5 = 0.9.
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case GpuBlend::Add:
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        break;
    case GpuBlend::ClipOver:
        // The source is scaled by the target's alpha, so it adds nothing where that is 0. The
        // alpha factors zero and one keep the target's coverage as it was.
        glBlendFuncSeparate(GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        break;
    case GpuBlend::ClipAdd:
        glBlendFuncSeparate(GL_DST_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
    if (call.scissor.enabled()) {
        glEnable(GL_SCISSOR_TEST);
        // The window's framebuffer counts rows from the bottom; our render targets are drawn upright.
        int y = _default_target ? _target_h - (call.scissor.y + call.scissor.h) : call.scissor.y;
        glScissor(call.scissor.x, y, call.scissor.w, call.scissor.h);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// Must run before the indices are streamed: binding the index buffer changes the vertex array that
// is bound at that moment, which has to be ours.
void GlDevice::_prepare() {
    glUseProgram(_program);
    glBindVertexArray(_vao);
    // Pixels to clip space; render targets keep row 0 at the top so that read-back and sampling are upright.
    float sy = (_default_target ? -2.0f : 2.0f) / static_cast<float>(_target_h);
    // For a window 800 by 600, x 200 maps to 200 × 2/800 - 1 = -0.5. There y 0 maps to +1, the
    // top, and y 600 to -1; on a render target the two ends swap.
    glUniform4f(_u_view, 2.0f / static_cast<float>(_target_w), sy, -1.0f, _default_target ? 1.0f : -1.0f);
}

void GlDevice::_draw(long vertex_at, long index_at, const std::vector<DrawCall>& calls) {
    // Exact, because _stream_place starts batches on a whole vertex. A batch placed 8 vertices
    // into the store gets base 8, so its index 3 reads vertex 11.
    const GLint base_vertex = static_cast<GLint>(static_cast<size_t>(vertex_at) / sizeof(Vertex));
    const uintptr_t first_byte = static_cast<uintptr_t>(index_at);
    for (const DrawCall& call : calls) {
        if (call.index_count == 0)
            continue;
        _apply(call);
        glDrawElementsBaseVertex(
            GL_TRIANGLES, static_cast<GLsizei>(call.index_count), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(first_byte + static_cast<uintptr_t>(call.first_index) * sizeof(uint32_t)),
            base_vertex);
        ++_draw_calls;
    }
    glDisable(GL_SCISSOR_TEST);
}

// Not for use while a mapping from map_vertices is open, since a GL buffer can be mapped only once
// at a time.
void GlDevice::submit(const Vertex* vertices, size_t vertex_count, const uint32_t* indices, size_t index_count,
                      const std::vector<DrawCall>& calls) {
    if (!_ok || vertex_count == 0 || index_count == 0 || calls.empty() || _target_w <= 0 || _target_h <= 0)
        return;
    DriverTime spent(_driver_cpu_us);
    _prepare();
    using Clock = std::chrono::steady_clock;
    // Wall-clock time: the local alias hides the engine's Clock, which DriverTime uses for CPU
    // time.
    auto started = Clock::now();
    const long vertex_at = _stream(_vertex_stream, vertices, vertex_count * sizeof(Vertex));
    const long index_at = _stream(_index_stream, indices, index_count * sizeof(uint32_t));
    if (vertex_at < 0 || index_at < 0)
        return;
    auto uploaded = Clock::now();
    _upload_us += std::chrono::duration<double, std::micro>(uploaded - started).count();
    _draw(vertex_at, index_at, calls);
    _issue_us += std::chrono::duration<double, std::micro>(Clock::now() - uploaded).count();
}

Vertex* GlDevice::map_vertices(size_t count, size_t& capacity) {
    capacity = 0;
    if (!_ok || _mapped_at >= 0 || count == 0)
        return nullptr;
    DriverTime spent(_driver_cpu_us);
    using Clock = std::chrono::steady_clock;
    auto started = Clock::now();
    Stream& stream = _vertex_stream;
    glBindBuffer(stream.target, stream.buffer);
    unsigned access = 0;
    const size_t at = _stream_place(stream, count * sizeof(Vertex), access);
    // Everything after the start is free: the whole rest of the store is lent, and only what is kept is flushed.
    size_t bytes = stream.capacity - at;
    // Trimmed to whole vertices. At least count still fit, because _stream_place made sure of room
    // for them from this offset.
    bytes -= bytes % sizeof(Vertex);
    void* to = glMapBufferRange(stream.target, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes),
                                access | GL_MAP_FLUSH_EXPLICIT_BIT);
    _upload_us += std::chrono::duration<double, std::micro>(Clock::now() - started).count();
    if (!to)
        return nullptr;
    _mapped_at = static_cast<long>(at);
    capacity = bytes / sizeof(Vertex);
    return static_cast<Vertex*>(to);
}

// The stream's used mark is left alone, so the next batch may take the same place again.
void GlDevice::unmap_vertices() {
    if (_mapped_at < 0)
        return;
    DriverTime spent(_driver_cpu_us);
    glBindBuffer(_vertex_stream.target, _vertex_stream.buffer);
    glUnmapBuffer(_vertex_stream.target);
    _mapped_at = -1;
}

void GlDevice::submit_mapped(size_t vertex_count, const uint32_t* indices, size_t index_count,
                             const std::vector<DrawCall>& calls) {
    if (_mapped_at < 0)
        return;
    DriverTime spent(_driver_cpu_us);
    using Clock = std::chrono::steady_clock;
    auto started = Clock::now();
    const long vertex_at = _mapped_at;
    const size_t bytes = vertex_count * sizeof(Vertex);
    glBindBuffer(_vertex_stream.target, _vertex_stream.buffer);
    // The flush offset counts from the start of the mapping, not of the buffer. It has to come
    // before the unmap, or the written vertices would be undefined.
    if (bytes > 0)
        glFlushMappedBufferRange(_vertex_stream.target, 0, static_cast<GLsizeiptr>(bytes));
    glUnmapBuffer(_vertex_stream.target);
    _mapped_at = -1;
    // Advances only past the vertices kept, so the unused rest of the lent room serves the next
    // batch. This and the unmap precede the checks below, so that a batch with nothing to draw
    // still closes its mapping.
    _vertex_stream.used = static_cast<size_t>(vertex_at) + bytes;
    if (!_ok || vertex_count == 0 || index_count == 0 || calls.empty() || _target_w <= 0 || _target_h <= 0)
        return;
    _prepare();
    const long index_at = _stream(_index_stream, indices, index_count * sizeof(uint32_t));
    if (index_at < 0)
        return;
    auto uploaded = Clock::now();
    _upload_us += std::chrono::duration<double, std::micro>(uploaded - started).count();
    _draw(vertex_at, index_at, calls);
    _issue_us += std::chrono::duration<double, std::micro>(Clock::now() - uploaded).count();
}

// Counts the whole store, not what is left after the last batch.
size_t GlDevice::vertex_stream_room() const {
    return std::max(_vertex_stream.capacity, STREAM_MIN_BYTES) / sizeof(Vertex);
}

size_t GlDevice::_stream_place(Stream& stream, size_t bytes, unsigned& access) {
    // Vertices start on a whole vertex, so that the batch's indices address them through a base vertex.
    constexpr size_t ALIGN = sizeof(Vertex) * sizeof(uint32_t);
    // Rounds up to a multiple of four vertices: with used one byte past ALIGN, the batch starts at
    // 2 × ALIGN. The index stream shares this rule, which also keeps its offsets on whole indices.
    size_t at = (stream.used + ALIGN - 1) / ALIGN * ALIGN;
    // Unsynchronized mapping skips the wait for the GPU. That holds because the range lies past
    // everything written to this store, so no issued draw reads it.
    access = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
    if (bytes > stream.capacity) {
        // Room for a few batches of the largest one yet, so that starting over stays rare.
        stream.capacity = std::max(bytes * 4, STREAM_MIN_BYTES);
        glBufferData(stream.target, static_cast<GLsizeiptr>(stream.capacity), nullptr, GL_STREAM_DRAW);
        at = 0;
    } else if (at + bytes > stream.capacity) {
        // The earlier batches may still be drawing from the store: the driver gives a fresh one.
        access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
        at = 0;
    }
    return at;
}

long GlDevice::_stream(Stream& stream, const void* data, size_t bytes) {
    glBindBuffer(stream.target, stream.buffer);
    unsigned access = 0;
    const size_t at = _stream_place(stream, bytes, access);
    void* to = glMapBufferRange(stream.target, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), access);
    if (!to) {
        Log::error("GL: the stream buffer could not be mapped");
        return -1;
    }
    // The copy must end before the unmap, after which the pointer is invalid, and GL must not draw
    // from a buffer that is still mapped.
    std::memcpy(to, data, bytes);
    glUnmapBuffer(stream.target);
    stream.used = at + bytes;
    return static_cast<long>(at);
}

Image GlDevice::read_pixels(int x, int y, int width, int height) {
    Image image(width, height, true);
    if (!_ok || image.empty())
        return Image();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // For the window, the rows are counted from the bottom here and also arrive bottom first, so
    // the image is flipped afterwards. Render targets already hold row 0 at the top.
    int gl_y = _default_target ? _target_h - (y + height) : y;
    glReadPixels(x, gl_y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    if (_default_target)
        image.flip_vertical();
    if (glGetError() != GL_NO_ERROR)
        return Image();
    return image;
}

void GlDevice::finish() {
    if (_ok)
        glFinish();
}
