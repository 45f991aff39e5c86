/*
 * Gathers canvases and quads into few draw calls. Vertices are transformed and coloured into one
 * running store, either mapped device memory or main memory, while indices collect in pending
 * calls grouped by state. A draw may join an earlier call only if nothing drawn in between
 * overlaps it, which preserves the visible paint order. flush() joins the index lists, submits
 * everything at once and empties the batch.
 */
#include "engine/render/batcher.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/canvas.h"
#include "engine/render/texture.h"

// On return _out has room for n more vertices and still holds those already written, wherever the
// storage now lies.
void Batcher::_make_room(size_t n) {
    const size_t need = _vertex_count + n;
    // A mapping is taken only by an empty batch; one begun in main memory stays there until
    // clear().
    if (!_mapped && _vertex_count == 0) {
        if (GlDevice* device = GlDevice::current()) {
            // A little more than the largest batch yet, so that a busier frame still fits.
            size_t capacity = 0;
            // With a largest batch of 1000 this asks for at least 1250, so a batch of 1100 still
            // fits without moving.
            if (Vertex* at = device->map_vertices(std::max(need, _largest + _largest / 4), capacity)) {
                if (capacity >= need) {
                    _out = at;
                    _capacity = capacity;
                    _mapped = device;
                    return;
                }
                // Too small to be of use, so it is handed back and main memory serves instead.
                device->unmap_vertices();
            }
        }
    }
    // Doubling keeps repeated growth cheap: at 1000 entries a need of 1001 resizes to 2000. It
    // comes before the copy below, which needs the room.
    if (_vertices.size() < need)
        _vertices.resize(std::max(need, _vertices.size() * 2));
    if (_mapped) {
        // The batch outgrew its mapping: it goes on in main memory and is uploaded as a whole.
        std::copy(_out, _out + _vertex_count, _vertices.data());
        // Only after the copy, since unmapping ends access to the memory behind _out.
        _drop_mapping();
    }
    // Set again each time, because resizing may have moved the storage.
    _out = _vertices.data();
    _capacity = _vertices.size();
}

void Batcher::_drop_mapping() {
    if (_mapped)
        _mapped->unmap_vertices();
    _mapped = nullptr;
    _out = nullptr;
    _capacity = 0;
}

void Batcher::Box::grow(const Box& o) {
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

// Looks back from the newest call over at most LOOK_BACK entries. With calls A (texture 5) and B
// (texture 7), a draw with texture 5 joins A if its box misses B; if it meets B, it would wrongly
// slip beneath it, so a third call is opened.
Batcher::Pending& Batcher::_call_for(unsigned texture, TextureFilter filter, TextureRepeat repeat, GpuBlend blend,
                                     const ScissorRect& scissor, const Box& box) {
    // Takes the state when it fits: plain colour fits any texture, and a plain call takes on the first texture.
    auto fits = [&](DrawCall& c) {
        // Blend and scissor hold for a whole call, so they must match even for plain colour.
        if (c.blend != blend || !(c.scissor == scissor))
            return false;
        if (texture == 0)
            return true;
        // This changes the call while answering, so fits may be asked only where a true answer is
        // followed by joining that call.
        if (c.texture == 0) {
            c.texture = texture;
            c.filter = filter;
            c.repeat = repeat;
            return true;
        }
        return c.texture == texture && c.filter == filter && c.repeat == repeat;
    };
    const size_t stop = _used > LOOK_BACK ? _used - LOOK_BACK : 0;
    // The comparison comes before the decrement, so the unsigned index never wraps when stop is 0.
    for (size_t i = _used; i-- > stop;) {
        Pending& p = _pending[i];
        // Tested before the overlap, because indices appended to the same call are drawn after
        // those already in it. The box grows so that later draws are checked against the new area
        // too.
        if (fits(p.call)) {
            p.box.grow(box);
            return p;
        }
        if (p.box.meets(box))
            break;
    }
    // Entries past _used are left from earlier batches and are reused, so every field of the call
    // is set afresh.
    if (_used == _pending.size())
        _pending.emplace_back();
    Pending& p = _pending[_used++];
    p.call = DrawCall{};
    p.call.texture = texture;
    p.call.filter = filter;
    p.call.repeat = repeat;
    p.call.blend = blend;
    p.call.scissor = scissor;
    p.box = box;
    // Old indices may remain in the entry; count alone says how many are valid.
    p.count = 0;
    return p;
}

void Batcher::prefetch(const Canvas& canvas) {
    // The first lines of each array: the hardware's own prefetching follows on from there.
    const std::span<const Vertex> v = canvas.vertices();
    const char* bytes = reinterpret_cast<const char*>(v.data());
    const size_t size = v.size_bytes();
    // At most eight steps of 64 bytes; an array of 100 bytes gets two, at 0 and 64.
    for (size_t at = 0; at < size && at < 512; at += 64)
        __builtin_prefetch(bytes + at);
    __builtin_prefetch(canvas.indices().data());
    __builtin_prefetch(canvas.segments().data());
}

// Writes all vertices of the canvas once, then gives each segment's indices, shifted to their new
// place, to a matching call.
void Batcher::add(const Canvas& canvas, const Transform2D& xf, const Color& tint, BlendMode blend, bool clipped,
                  TextureFilter filter, const ScissorRect& scissor) {
    const std::span<const Vertex> src = canvas.vertices();
    const std::span<const uint32_t> idx = canvas.indices();
    if (src.empty() || idx.empty())
        return;
    // Light that is added is drawn "over" with its coverage zeroed: over then adds the colour and keeps what lies
    // below at full strength, the very sum the additive equations give (colour and coverage alike, clipped or
    // not), and the light can share calls with everything drawn over.
    const bool additive = blend == BlendMode::Add;
    const GpuBlend gpu = clipped ? GpuBlend::ClipOver : GpuBlend::Over;
    if (filter == TextureFilter::Inherit)
        filter = TextureFilter::Linear;

    // Colours: straight vertex colour × tint, then premultiplied; a Premultiplied item's colours already are,
    // so only the tint's alpha scales them as a whole.
    const bool premul_input = blend == BlendMode::Premultiplied;
    // A straight colour (1, 0.5, 0, 0.5) under a white tint of alpha 0.5 gets a = 0.25 and becomes
    // (0.25, 0.125, 0, 0.25). A premultiplied (0.5, 0.25, 0, 0.5) is only halved, to the same
    // result. Additive blending stores the first with alpha 0.
    const float tr = static_cast<float>(tint.r), tg = static_cast<float>(tint.g), tb = static_cast<float>(tint.b),
                ta = static_cast<float>(tint.a);
    const float ax = static_cast<float>(xf.x.x), ay = static_cast<float>(xf.x.y);
    const float bx = static_cast<float>(xf.y.x), by = static_cast<float>(xf.y.y);
    const float ox = static_cast<float>(xf.origin.x), oy = static_cast<float>(xf.origin.y);

    Vertex* out = _grow_vertices(src.size());
    // The count already includes the new vertices, hence the subtraction: with 100 stored before,
    // base is 100 and canvas index 2 becomes 102.
    const uint32_t base = static_cast<uint32_t>(_vertex_count - src.size());
    // Written whole and never read back: the store may be the driver's write-combined memory. Every channel is
    // worked out in the same order of operations in either form, so both give the same bits.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
#if defined(__SSE2__)
    {
        const __m128 mx = _mm_setr_ps(ax, ay, 0, 0), my = _mm_setr_ps(bx, by, 0, 0), mo = _mm_setr_ps(ox, oy, 0, 0);
        // The alpha lane is 1 for premultiplied input because alpha4 scales all four lanes
        // afterwards; using ta here would apply it twice.
        const __m128 tint4 = _mm_setr_ps(tr, tg, tb, premul_input ? 1.0f : ta);
        const __m128 alpha4 = _mm_set1_ps(ta);
        // Lane masks: all bits set keeps a lane, zero clears it.
        const __m128 rgb = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
        const __m128 keep_a = additive ? _mm_setzero_ps() : _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, -1));
        __m128 lo = _mm_set1_ps(INFINITY), hi = _mm_set1_ps(-INFINITY);
        for (const Vertex& v : src) {
            // Each load takes four neighbouring floats, so Vertex must keep its order: x, y, u, v,
            // then r, g, b, a, then textured and the three edge values. A reordered or inserted
            // field breaks this form without a compile error.
            const __m128 xyuv = _mm_loadu_ps(&v.x);
            const __m128 px = _mm_shuffle_ps(xyuv, xyuv, _MM_SHUFFLE(0, 0, 0, 0));
            const __m128 py = _mm_shuffle_ps(xyuv, xyuv, _MM_SHUFFLE(1, 1, 1, 1));
            const __m128 pos = _mm_add_ps(_mm_add_ps(_mm_mul_ps(mx, px), _mm_mul_ps(my, py)), mo);
            lo = _mm_min_ps(pos, lo);
            hi = _mm_max_ps(pos, hi);
            const __m128 tinted = _mm_mul_ps(_mm_loadu_ps(&v.r), tint4);
            __m128 colour;
            if (premul_input) {
                colour = _mm_mul_ps(tinted, alpha4);
            } else {
                const __m128 a = _mm_shuffle_ps(tinted, tinted, _MM_SHUFFLE(3, 3, 3, 3));
                // Colour lanes come from the product and the alpha lane from a itself; taking the
                // product there too would square it, turning 0.5 into 0.25.
                colour = _mm_or_ps(_mm_and_ps(_mm_mul_ps(tinted, a), rgb), _mm_and_ps(a, keep_a));
            }
            // Joins the new x and y with the untouched u and v.
            _mm_storeu_ps(&out->x, _mm_shuffle_ps(pos, xyuv, _MM_SHUFFLE(3, 2, 1, 0)));
            _mm_storeu_ps(&out->r, colour);
            _mm_storeu_ps(&out->textured, _mm_loadu_ps(&v.textured));
            ++out;
        }
        alignas(16) float l[4], h[4];
        _mm_store_ps(l, lo);
        _mm_store_ps(h, hi);
        x0 = l[0];
        y0 = l[1];
        x1 = h[0];
        y1 = h[1];
    }
#else
    for (const Vertex& v : src) {
        const float x = ax * v.x + bx * v.y + ox;
        const float y = ay * v.x + by * v.y + oy;
        out->x = x;
        out->y = y;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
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
            out->a = additive ? 0.0f : a;
        }
        ++out;
    }
#endif
    // A position that is not a number could land anywhere: such a draw keeps its place behind everything.
    Box box{x0, y0, x1, y1};
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)))
        box = Box{-INFINITY, -INFINITY, INFINITY, INFINITY};

    for (const CanvasSegment& seg : canvas.segments()) {
        if (seg.index_count == 0)
            continue;
        unsigned name = 0;
        if (seg.texture)
            name = seg.texture->gl_name(filter == TextureFilter::LinearMipmap);
        // The box is that of the whole canvas, not of this segment, so the overlap test may split
        // calls needlessly but errs on the side of keeping order.
        uint32_t* to = _call_for(name, filter, seg.repeat, gpu, scissor, box).grow(seg.index_count);
        const uint32_t* from = idx.data() + seg.first_index;
        uint32_t i = 0;
#if defined(__SSE2__)
        // Four indices at a time, the rest singly: of 10, eight go here and two in the loop below.
        const __m128i shift = _mm_set1_epi32(static_cast<int>(base));
        for (; i + 4 <= seg.index_count; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                             _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)), shift));
#endif
        for (; i < seg.index_count; ++i)
            to[i] = from[i] + base;
    }
}

// Takes the rectangle and colour as final: no transform or tint is applied, and the colour must be
// premultiplied already.
void Batcher::add_quad(const std::shared_ptr<Texture>& texture, const Rect2& rect, const Color& premultiplied,
                       GpuBlend blend, const ScissorRect& scissor) {
    unsigned name = texture ? texture->gl_name(false) : 0;
    const float x0 = static_cast<float>(rect.position.x), y0 = static_cast<float>(rect.position.y);
    const float x1 = static_cast<float>(rect.end().x), y1 = static_cast<float>(rect.end().y);
    const float r = static_cast<float>(premultiplied.r), g = static_cast<float>(premultiplied.g),
                b = static_cast<float>(premultiplied.b), a = static_cast<float>(premultiplied.a);
    // Decided by the GL name, so a texture whose name is 0 is drawn as plain colour.
    const float t = name ? 1.0f : 0.0f;
    Vertex* v = _grow_vertices(4);
    const uint32_t base = static_cast<uint32_t>(_vertex_count - 4);
    v[0] = {x0, y0, 0, 0, r, g, b, a, t, 0, 1, 1};
    v[1] = {x1, y0, 1, 0, r, g, b, a, t, 0, 1, 1};
    v[2] = {x1, y1, 1, 1, r, g, b, a, t, 0, 1, 1};
    v[3] = {x0, y1, 0, 1, r, g, b, a, t, 0, 1, 1};
    // Ordered by min and max, so a rectangle with negative size still gives a proper box.
    const Box box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    uint32_t* idx = _call_for(name, TextureFilter::Nearest, TextureRepeat::Clamp, blend, scissor, box).grow(6);
    // Two triangles sharing the diagonal from corner 0 to 2; base 40 gives 40, 41, 42 and 40, 42,
    // 43.
    for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
        *idx++ = base + corner;
}

// With a null device, or when no call is pending, the batch is simply discarded.
void Batcher::flush(GlDevice* device) {
    if (_mapped && _mapped != device)
        _make_room(0); // into main memory: the mapping is not the submitting device's
    if (device && _used > 0) {
        _calls.clear();
        // Summed first so that the index array grows at most once. It never shrinks, so total
        // rather than its size is submitted.
        size_t total = 0;
        for (size_t i = 0; i < _used; ++i)
            total += _pending[i].count;
        if (_indices.size() < total)
            _indices.resize(total);
        size_t at = 0;
        for (size_t i = 0; i < _used; ++i) {
            const Pending& from = _pending[i];
            DrawCall call = from.call;
            // Each call starts where the one before ended: counts of 6, 12 and 3 start at 0, 6 and
            // 18.
            call.first_index = static_cast<uint32_t>(at);
            call.index_count = static_cast<uint32_t>(from.count);
            std::copy(from.indices.begin(), from.indices.begin() + static_cast<std::ptrdiff_t>(from.count),
                      _indices.begin() + static_cast<std::ptrdiff_t>(at));
            at += from.count;
            _calls.push_back(call);
        }
        if (_mapped == device) {
            // Forgotten before submitting, since submit_mapped deals with the mapping; otherwise
            // clear() would unmap it a second time.
            _mapped = nullptr;
            device->submit_mapped(_vertex_count, _indices.data(), total, _calls);
        } else {
            device->submit(_vertices.data(), _vertex_count, _indices.data(), total, _calls);
        }
    }
    clear();
}

void Batcher::clear() {
    // Recorded before the count is reset, as the next mapping is sized from it.
    _largest = std::max(_largest, _vertex_count);
    _drop_mapping();
    _vertex_count = 0;
    // The pending entries stay allocated, so the next batch can reuse their index storage.
    _used = 0;
}
