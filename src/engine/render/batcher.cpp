#include "engine/render/batcher.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/render/texture.h"

Vertex* Batcher::_grow_vertices(size_t n) {
    if (_vertex_count + n > _vertices.size())
        _vertices.resize(std::max(_vertex_count + n, _vertices.size() * 2));
    Vertex* at = _vertices.data() + _vertex_count;
    _vertex_count += n;
    return at;
}

uint32_t* Batcher::_grow_indices(size_t n) {
    if (_index_count + n > _indices.size())
        _indices.resize(std::max(_index_count + n, _indices.size() * 2));
    uint32_t* at = _indices.data() + _index_count;
    _index_count += n;
    return at;
}

DrawCall& Batcher::_call_for(unsigned texture, TextureFilter filter, TextureRepeat repeat, GpuBlend blend,
                             const ScissorRect& scissor) {
    if (!_calls.empty()) {
        DrawCall& last = _calls.back();
        if (last.blend == blend && last.scissor == scissor) {
            if (texture == 0)
                return last;
            if (last.texture == 0) {
                last.texture = texture;
                last.filter = filter;
                last.repeat = repeat;
                return last;
            }
            if (last.texture == texture && last.filter == filter && last.repeat == repeat)
                return last;
        }
    }
    DrawCall call;
    call.texture = texture;
    call.filter = filter;
    call.repeat = repeat;
    call.blend = blend;
    call.scissor = scissor;
    call.first_index = static_cast<uint32_t>(_index_count);
    _calls.push_back(call);
    return _calls.back();
}

void Batcher::prefetch(const Canvas& canvas) {
    // The first lines of each array: the hardware's own prefetching follows on from there.
    const std::span<const Vertex> v = canvas.vertices();
    const char* bytes = reinterpret_cast<const char*>(v.data());
    const size_t size = v.size_bytes();
    for (size_t at = 0; at < size && at < 512; at += 64)
        __builtin_prefetch(bytes + at);
    __builtin_prefetch(canvas.indices().data());
    __builtin_prefetch(canvas.segments().data());
}

void Batcher::add(const Canvas& canvas, const Transform2D& xf, const Color& tint, BlendMode blend, bool clipped,
                  TextureFilter filter, const ScissorRect& scissor) {
    const std::span<const Vertex> src = canvas.vertices();
    const std::span<const uint32_t> idx = canvas.indices();
    if (src.empty() || idx.empty())
        return;
    GpuBlend gpu = blend == BlendMode::Add ? (clipped ? GpuBlend::ClipAdd : GpuBlend::Add)
                                           : (clipped ? GpuBlend::ClipOver : GpuBlend::Over);
    if (filter == TextureFilter::Inherit)
        filter = TextureFilter::Linear;

    // Colours: straight vertex colour × tint, then premultiplied; a Premultiplied item's colours already are,
    // so only the tint's alpha scales them as a whole.
    const bool premul_input = blend == BlendMode::Premultiplied;
    const float tr = static_cast<float>(tint.r), tg = static_cast<float>(tint.g), tb = static_cast<float>(tint.b),
                ta = static_cast<float>(tint.a);
    const float ax = static_cast<float>(xf.x.x), ay = static_cast<float>(xf.x.y);
    const float bx = static_cast<float>(xf.y.x), by = static_cast<float>(xf.y.y);
    const float ox = static_cast<float>(xf.origin.x), oy = static_cast<float>(xf.origin.y);

    const uint32_t base = static_cast<uint32_t>(_vertex_count);
    Vertex* out = _grow_vertices(src.size());
    for (const Vertex& v : src) {
        out->x = ax * v.x + bx * v.y + ox;
        out->y = ay * v.x + by * v.y + oy;
        out->u = v.u;
        out->v = v.v;
        out->textured = v.textured;
        out->edge = v.edge;
        out->edge_width = v.edge_width;
        out->end = v.end;
        if (premul_input) {
            out->r = v.r * tr * ta;
            out->g = v.g * tg * ta;
            out->b = v.b * tb * ta;
            out->a = v.a * ta;
        } else {
            float a = v.a * ta;
            out->r = v.r * tr * a;
            out->g = v.g * tg * a;
            out->b = v.b * tb * a;
            out->a = a;
        }
        ++out;
    }

    for (const CanvasSegment& seg : canvas.segments()) {
        if (seg.index_count == 0)
            continue;
        unsigned name = 0;
        if (seg.texture)
            name = seg.texture->gl_name(filter == TextureFilter::LinearMipmap);
        DrawCall& call = _call_for(name, filter, seg.repeat, gpu, scissor);
        uint32_t* dst = _grow_indices(seg.index_count);
        const uint32_t* from = idx.data() + seg.first_index;
        for (uint32_t i = 0; i < seg.index_count; ++i)
            dst[i] = from[i] + base;
        call.index_count += seg.index_count;
    }
}

void Batcher::add_quad(const std::shared_ptr<Texture>& texture, const Rect2& rect, const Color& premultiplied,
                       GpuBlend blend, const ScissorRect& scissor) {
    unsigned name = texture ? texture->gl_name(false) : 0;
    const uint32_t base = static_cast<uint32_t>(_vertex_count);
    const float x0 = static_cast<float>(rect.position.x), y0 = static_cast<float>(rect.position.y);
    const float x1 = static_cast<float>(rect.end().x), y1 = static_cast<float>(rect.end().y);
    const float r = static_cast<float>(premultiplied.r), g = static_cast<float>(premultiplied.g),
                b = static_cast<float>(premultiplied.b), a = static_cast<float>(premultiplied.a);
    const float t = name ? 1.0f : 0.0f;
    Vertex* v = _grow_vertices(4);
    v[0] = {x0, y0, 0, 0, r, g, b, a, t, 0, 1, 1};
    v[1] = {x1, y0, 1, 0, r, g, b, a, t, 0, 1, 1};
    v[2] = {x1, y1, 1, 1, r, g, b, a, t, 0, 1, 1};
    v[3] = {x0, y1, 0, 1, r, g, b, a, t, 0, 1, 1};
    DrawCall& call = _call_for(name, TextureFilter::Nearest, TextureRepeat::Clamp, blend, scissor);
    uint32_t* idx = _grow_indices(6);
    const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        idx[i] = base + quad[i];
    call.index_count += 6;
}

void Batcher::flush(GlDevice* device) {
    if (device && !_calls.empty())
        device->submit(_vertices.data(), _vertex_count, _indices.data(), _index_count, _calls);
    clear();
}

void Batcher::clear() {
    _vertex_count = 0;
    _index_count = 0;
    _calls.clear();
}
