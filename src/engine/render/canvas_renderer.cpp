#include "engine/render/canvas_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <span>

#include "engine/core/tree.h"
#include "engine/render/gl_device.h"
#include "engine/render/layer.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"

struct CanvasRenderer::State {
    Transform2D xf;
    Color tint{1, 1, 1, 1};
    int z = 0;
    int layer = 0;
    int layer_serial = 0;
    TextureFilter filter = TextureFilter::Linear;
    ScissorRect scissor;
};

struct CanvasRenderer::Item {
    Visual* visual = nullptr;
    Transform2D xf;
    Color tint;
    int layer = 0;
    int layer_serial = 0;
    int z = 0;
    uint32_t order = 0;
    TextureFilter filter = TextureFilter::Linear;
    ScissorRect scissor;
    // Set for a clipping Visual: its own drawing and everything below it, drawn together.
    Group* group = nullptr;
};

// An item's place in the drawing order, (layer, layer serial, z, tree order), and where it is in the list.
struct CanvasRenderer::SortKey {
    int layer = 0;
    int layer_serial = 0;
    int z = 0;
    uint32_t order = 0;
    uint32_t index = 0;
};

struct CanvasRenderer::Group {
    std::vector<Item> items;
    // Target pixels the group's drawing can reach: only they are cleared and composited.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
};

namespace {

double pixel_scale_of(const Transform2D& xf) {
    double det = std::abs(xf.x.cross(xf.y));
    return std::isfinite(det) && det > 0 ? std::sqrt(det) : 1.0;
}

ScissorRect scissor_of(const Transform2D& xf, const Rect2& r, const ScissorRect& outer) {
    Vec2 c[4] = {xf.xform(r.position), xf.xform({r.end().x, r.position.y}), xf.xform(r.end()),
                 xf.xform({r.position.x, r.end().y})};
    double x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    auto clampi = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
    int ix0 = clampi(std::floor(x0)), iy0 = clampi(std::floor(y0));
    int ix1 = clampi(std::ceil(x1)), iy1 = clampi(std::ceil(y1));
    if (outer.enabled()) {
        ix0 = std::max(ix0, outer.x);
        iy0 = std::max(iy0, outer.y);
        ix1 = std::min(ix1, outer.x + outer.w);
        iy1 = std::min(iy1, outer.y + outer.h);
    }
    ix0 = std::max(ix0, 0);
    iy0 = std::max(iy0, 0);
    return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

// Every target pixel a canvas placed by xf can touch, with a pixel to spare on each side.
template <class Box>
Box pixels_of(const Canvas& canvas, const Transform2D& xf) {
    Rect2 b = canvas.bounds();
    const Vec2 corners[4] = {xf.xform(b.position), xf.xform({b.end().x, b.position.y}), xf.xform(b.end()),
                             xf.xform({b.position.x, b.end().y})};
    double x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    // A position that is not a number could land anywhere.
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)))
        return {-100000000, -100000000, 100000000, 100000000};
    auto clampi = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
    return {clampi(std::floor(x0)) - 1, clampi(std::floor(y0)) - 1, clampi(std::ceil(x1)) + 1,
            clampi(std::ceil(y1)) + 1};
}

template <class Box>
Box merged(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool draws_before(const auto& a, const auto& b) {
    if (a.layer != b.layer)
        return a.layer < b.layer;
    if (a.layer_serial != b.layer_serial)
        return a.layer_serial < b.layer_serial;
    if (a.z != b.z)
        return a.z < b.z;
    return a.order < b.order;
}

std::vector<Node*> roots_of(const Tree& tree) {
    std::vector<Node*> roots;
    if (tree.root())
        roots.push_back(tree.root());
    for (Node* n : tree.persistent_nodes())
        roots.push_back(n);
    return roots;
}

} // namespace

CanvasRenderer::CanvasRenderer() = default;

CanvasRenderer::~CanvasRenderer() {
    detach();
}

void CanvasRenderer::attach(Tree& tree) {
    detach();
    _tree = &tree;
    _draw_hook = tree.add_draw_hook([this] { redraw_tree(*_tree); });
    _render_hook = tree.add_render_hook([this] { render_tree(*_tree); });
}

void CanvasRenderer::detach() {
    if (!_tree)
        return;
    _tree->remove_hook(_draw_hook);
    _tree->remove_hook(_render_hook);
    _tree = nullptr;
}

void CanvasRenderer::set_screen(const Transform2D& view, int width, int height) {
    _view = view;
    _screen_w = width;
    _screen_h = height;
}

void CanvasRenderer::redraw_tree(const Tree& tree) {
    for (Node* root : roots_of(tree))
        redraw(root, _view);
}

void CanvasRenderer::redraw(Node* node, const Transform2D& xf) {
    if (!node)
        return;
    Transform2D child_xf = xf;
    Visual* v = Visual::of(node);
    if (Layer* layer = v ? nullptr : Layer::of(node)) {
        if (!layer->visible)
            return;
        child_xf = _view * layer->transform;
    } else if (v) {
        // Hidden ones keep their request until they show.
        if (!v->visible)
            return;
        child_xf = xf * v->transform();
        if (v->needs_redraw())
            v->update_canvas(pixel_scale_of(child_xf));
    }
    for (size_t i = 0; i < node->child_count(); ++i)
        redraw(node->child(i), child_xf);
}

void CanvasRenderer::render_tree(const Tree& tree) {
    if (!GlDevice::current() || _screen_w <= 0 || _screen_h <= 0)
        return;
    render(roots_of(tree), nullptr, _screen_w, _screen_h, _view, clear_color);
}

void CanvasRenderer::_collect(Node* node, const State& st, std::vector<Item>& list, bool in_group) {
    State s = st;
    Visual* v = Visual::of(node);
    if (Layer* layer = v ? nullptr : Layer::of(node)) {
        if (!layer->visible)
            return;
        if (!in_group) {
            s.xf = _view * layer->transform;
            s.layer = layer->order;
            s.layer_serial = ++_layer_serial;
            s.z = 0;
            s.tint = {1, 1, 1, 1};
            s.scissor = ScissorRect{};
        }
    } else if (v) {
        if (!v->visible)
            return;
        s.xf = st.xf * v->transform();
        s.tint = st.tint * v->tint;
        s.z = v->z_relative ? st.z + v->z_index : v->z_index;
        if (v->filter != TextureFilter::Inherit)
            s.filter = v->filter;
        if (v->clip_rect)
            s.scissor = scissor_of(s.xf, *v->clip_rect, st.scissor);
        Item item;
        item.visual = v;
        item.xf = s.xf;
        item.tint = s.tint * v->own_tint;
        item.layer = s.layer;
        item.layer_serial = s.layer_serial;
        item.z = s.z;
        item.order = _order++;
        item.filter = s.filter;
        item.scissor = s.scissor;
        if (v->clip_children) {
            if (_groups_used == _groups.size())
                _groups.push_back(std::make_unique<Group>());
            Group* group = _groups[_groups_used++].get();
            group->items.clear();
            group->items.push_back(item);
            item.group = group;
            for (size_t i = 0; i < node->child_count(); ++i)
                _collect(node->child(i), s, group->items, true);
            // Only the owner's own drawing can show: the children are clipped to it.
            group->any = false;
            if (!v->canvas().empty()) {
                Rect2 b = v->canvas().bounds();
                const Vec2 corners[4] = {b.position, {b.end().x, b.position.y}, b.end(), {b.position.x, b.end().y}};
                for (const Vec2& c : corners) {
                    Vec2 p = s.xf.xform(c);
                    if (!group->any) {
                        group->x0 = group->x1 = p.x;
                        group->y0 = group->y1 = p.y;
                        group->any = true;
                    }
                    group->x0 = std::min(group->x0, p.x);
                    group->y0 = std::min(group->y0, p.y);
                    group->x1 = std::max(group->x1, p.x);
                    group->y1 = std::max(group->y1, p.y);
                }
            }
            list.push_back(item);
            return;
        }
        if (!v->canvas().empty())
            list.push_back(item);
    }
    for (size_t i = 0; i < node->child_count(); ++i)
        _collect(node->child(i), s, list, in_group);
}

void CanvasRenderer::render(const std::vector<Node*>& roots, RenderTarget* target, int width, int height,
                            const Transform2D& view, std::optional<Color> clear) {
    using Clock = std::chrono::steady_clock;
    auto started = Clock::now();
    _stats = RenderStats{};
    _submit_time = 0;
    Transform2D saved_view = _view;
    _view = view;
    _order = 0;
    _layer_serial = 0;
    _groups_used = 0;
    // The lists are kept between renders so that a frame allocates nothing once they have grown.
    std::vector<Item>& list = _items;
    list.clear();
    State root_state;
    root_state.xf = view;
    for (Node* root : roots)
        if (root)
            _collect(root, root_state, list, false);
    _view = saved_view;
    // Tree order is unique, so a plain sort gives the one order. Small keys are sorted rather than the items,
    // which are large and are drawn through the keys where they lie.
    _keys.resize(list.size());
    for (uint32_t i = 0; i < _keys.size(); ++i)
        _keys[i] = {list[i].layer, list[i].layer_serial, list[i].z, list[i].order, i};
    std::sort(_keys.begin(), _keys.end(), [](const SortKey& a, const SortKey& b) { return draws_before(a, b); });
    _stats.items = static_cast<int>(list.size());

    GlDevice* device = GlDevice::current();
    if (!device || width <= 0 || height <= 0)
        return;
    int calls_before = device->draw_calls();
    double upload_before = device->upload_us(), issue_before = device->issue_us();
    _target = target;
    _target_w = width;
    _target_h = height;
    device->bind_target(target, width, height);
    if (clear)
        device->clear(*clear);
    _draw_list(list, _keys, false);
    _draw_deferred();
    _flush(device);
    _stats.draw_calls = device->draw_calls() - calls_before;
    double total = std::chrono::duration<double, std::micro>(Clock::now() - started).count();
    _stats.submit_us = _submit_time;
    _stats.upload_us = device->upload_us() - upload_before;
    _stats.issue_us = device->issue_us() - issue_before;
    _stats.batch_us = total - _submit_time;
}

void CanvasRenderer::_flush(GlDevice* device) {
    auto started = std::chrono::steady_clock::now();
    _stats.vertices += _batcher.vertex_count();
    _batcher.flush(device);
    _submit_time += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
}

void CanvasRenderer::_draw_list(std::span<Item> list, std::span<const SortKey> order, bool clipped) {
    auto at = [&](size_t i) -> Item& { return order.empty() ? list[i] : list[order[i].index]; };
    // The canvases lie all over the heap: their meshes are asked for a few items ahead, so that batching does
    // not wait on each one in turn.
    constexpr size_t AHEAD = 8;
    for (size_t i = 0; i < list.size() && i < AHEAD; ++i)
        Batcher::prefetch(at(i).visual->canvas());
    // Clip groups of the top level wait to be drawn together (see _defer_group); whatever would cover a pixel of
    // one that waits draws it first.
    const bool top = !clipped && _group_depth == 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i + AHEAD < list.size())
            Batcher::prefetch(at(i + AHEAD).visual->canvas());
        Item& item = at(i);
        if (item.group) {
            if (!top || !_defer_group(item)) {
                _draw_deferred();
                _draw_group(item, clipped);
            }
            continue;
        }
        if (top && !_deferred.empty()) {
            const PixelBox box = pixels_of<PixelBox>(item.visual->canvas(), item.xf);
            for (const Deferred& d : _deferred)
                if (d.area.meets(box)) {
                    _draw_deferred();
                    break;
                }
        }
        _add(item.visual->canvas(), item.xf, item.tint, item.visual->blend, clipped, item.filter, item.scissor);
    }
}

bool CanvasRenderer::_group_area(const Group& group, PixelBox& area) const {
    // The pixels the owner covers (one more each side for the filtering of the composite).
    area.x0 = std::max(0, static_cast<int>(std::floor(group.x0)) - 1);
    area.y0 = std::max(0, static_cast<int>(std::floor(group.y0)) - 1);
    area.x1 = std::min(_target_w, static_cast<int>(std::ceil(group.x1)) + 1);
    area.y1 = std::min(_target_h, static_cast<int>(std::ceil(group.y1)) + 1);
    return group.any && area.x1 > area.x0 && area.y1 > area.y0;
}

// Each clip group on its own costs a round trip through the scratch target: everything before it is drawn, the
// target switches, the group is drawn and must be finished before it is composited. Groups of the top level are
// held back instead, as long as no two of them reach each other's pixels and nothing drawn after one covers a
// pixel it composites onto; then every pixel sees the very same drawing in the very same order, and a scene of
// many small clipped pictures (the sprite atlas) switches targets twice in all.
bool CanvasRenderer::_defer_group(Item& item) {
    Group& group = *item.group;
    PixelBox area;
    if (!_group_area(group, area))
        return true; // the owner drew nothing on the target, so nothing of the group shows
    if (!GlDevice::current())
        return false;
    PixelBox reach = area;
    for (size_t k = 1; k < group.items.size(); ++k) {
        // A group within it needs a scratch target of its own while this one's is being drawn.
        if (group.items[k].group)
            return false;
        reach = merged(reach, pixels_of<PixelBox>(group.items[k].visual->canvas(), group.items[k].xf));
    }
    for (const Deferred& d : _deferred)
        if (d.area.meets(reach) || d.reach.meets(area)) {
            _draw_deferred();
            break;
        }
    _deferred.push_back({&item, area, reach});
    return true;
}

void CanvasRenderer::_draw_deferred() {
    if (_deferred.empty())
        return;
    // Taken out first: nothing drawn below waits again.
    std::vector<Deferred> groups;
    groups.swap(_deferred);
    GlDevice* device = GlDevice::current();
    // Everything before the groups is drawn first: making a scratch target binds another framebuffer.
    _flush(device);
    RenderTarget* scratch = device ? _scratch_target(0) : nullptr;
    if (!scratch) {
        for (Deferred& d : groups)
            _draw_group(*d.item, false);
        return;
    }
    ++_stats.clip_passes;
    RenderTarget* saved = _target;
    _target = scratch;
    ++_group_depth;
    device->bind_target(scratch, _target_w, _target_h);
    PixelBox all = groups.front().area;
    for (const Deferred& d : groups)
        all = merged(all, d.area);
    device->clear({0, 0, 0, 0}, {all.x0, all.y0, all.x1 - all.x0, all.y1 - all.y0});
    for (Deferred& d : groups) {
        std::vector<Item>& items = d.item->group->items;
        std::stable_sort(items.begin() + 1, items.end(),
                         [](const Item& a, const Item& b) { return a.z != b.z ? a.z < b.z : a.order < b.order; });
        ++_stats.clip_groups;
        const Item& owner = items.front();
        _add(owner.visual->canvas(), owner.xf, owner.tint, owner.visual->blend, false, owner.filter,
                     owner.scissor);
        _draw_list(std::span<Item>(items).subspan(1), {}, true);
    }
    _flush(device);
    --_group_depth;
    _target = saved;
    device->bind_target(saved, _target_w, _target_h);
    for (const Deferred& d : groups) {
        GpuBlend blend =
            d.item->group->items.front().visual->blend == BlendMode::Add ? GpuBlend::Add : GpuBlend::Over;
        _batcher.add_quad(scratch->texture(), Rect2(0, 0, _target_w, _target_h), {1, 1, 1, 1}, blend,
                          {d.area.x0, d.area.y0, d.area.x1 - d.area.x0, d.area.y1 - d.area.y0});
    }
    _flush(device);
}

void CanvasRenderer::_add(const Canvas& canvas, const Transform2D& xf, const Color& tint, BlendMode blend,
                          bool clipped, TextureFilter filter, const ScissorRect& scissor) {
    if (fit_device_streams && _batcher.vertex_count() > 0)
        if (GlDevice* device = GlDevice::current())
            // Half: the batcher maps a quarter more than its largest batch yet, and that must fit as well.
            if (_batcher.vertex_count() + canvas.vertices().size() > device->vertex_stream_room() / 2)
                _flush(device);
    _batcher.add(canvas, xf, tint, blend, clipped, filter, scissor);
}

RenderTarget* CanvasRenderer::_scratch_target(size_t depth) {
    if (_scratch.size() <= depth)
        _scratch.resize(depth + 1);
    auto& rt = _scratch[depth];
    if (!rt || rt->width() != _target_w || rt->height() != _target_h)
        rt = RenderTarget::create(_target_w, _target_h);
    return rt.get();
}

void CanvasRenderer::_draw_group(Item& item, bool clipped) {
    GlDevice* device = GlDevice::current();
    Group& group = *item.group;
    Item& owner = group.items.front();
    PixelBox box;
    if (!_group_area(group, box))
        return; // the owner drew nothing on the target, so nothing of the group shows
    ScissorRect area{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    std::stable_sort(group.items.begin() + 1, group.items.end(),
                     [](const Item& a, const Item& b) { return a.z != b.z ? a.z < b.z : a.order < b.order; });
    ++_stats.clip_groups;
    _flush(device);
    RenderTarget* scratch = device ? _scratch_target(_group_depth) : nullptr;
    if (!scratch) {
        // No offscreen target: draw unclipped rather than not at all.
        _add(owner.visual->canvas(), owner.xf, owner.tint, owner.visual->blend, clipped, owner.filter,
                     owner.scissor);
        _draw_list(std::span<Item>(group.items).subspan(1), {}, clipped);
        return;
    }
    ++_stats.clip_passes;
    RenderTarget* saved = _target;
    _target = scratch;
    ++_group_depth;
    device->bind_target(scratch, _target_w, _target_h);
    device->clear({0, 0, 0, 0}, area);
    _add(owner.visual->canvas(), owner.xf, owner.tint, owner.visual->blend, false, owner.filter, owner.scissor);
    _draw_list(std::span<Item>(group.items).subspan(1), {}, true);
    _flush(device);
    --_group_depth;
    _target = saved;
    device->bind_target(saved, _target_w, _target_h);
    GpuBlend blend = owner.visual->blend == BlendMode::Add ? (clipped ? GpuBlend::ClipAdd : GpuBlend::Add)
                                                           : (clipped ? GpuBlend::ClipOver : GpuBlend::Over);
    _batcher.add_quad(scratch->texture(), Rect2(0, 0, _target_w, _target_h), {1, 1, 1, 1}, blend, area);
    _flush(device);
}

Image CanvasRenderer::render_to_image(Node* root, int width, int height, const Transform2D& view, bool transparent,
                                      const Color& background) {
    if (!root)
        return Image();
    return render_to_image(std::vector<Node*>{root}, width, height, view, transparent, background);
}

Image CanvasRenderer::render_to_image(const std::vector<Node*>& roots, int width, int height, const Transform2D& view,
                                      bool transparent, const Color& background) {
    Transform2D saved = _view;
    _view = view;
    for (Node* root : roots)
        redraw(root, view);
    _view = saved;
    if (!GlDevice::current())
        return Image();
    std::unique_ptr<RenderTarget> target = RenderTarget::create(width, height);
    if (!target)
        return Image();
    Color bg = transparent ? Color{0, 0, 0, 0} : background.with_alpha(1);
    render(roots, target.get(), width, height, view, bg);
    return target->read_back();
}

std::shared_ptr<Texture> CanvasRenderer::bake(Node* content, const Rect2& rect, double scale, bool transparent,
                                              const Color& background) {
    if (!content || !GlDevice::current() || !(scale > 0) || !std::isfinite(scale))
        return nullptr;
    double w = std::ceil(rect.size.x * scale - 1e-9), h = std::ceil(rect.size.y * scale - 1e-9);
    if (!(w >= 1 && h >= 1) || w > GlDevice::current()->max_texture_size() ||
        h > GlDevice::current()->max_texture_size())
        return nullptr;
    // The rectangle's top-left corner lands on pixel (0, 0), one content unit covering scale pixels.
    Transform2D view(Vec2(scale, 0), Vec2(0, scale), rect.position * -scale);
    CanvasRenderer renderer;
    Image image =
        renderer.render_to_image(content, static_cast<int>(w), static_cast<int>(h), view, transparent, background);
    if (image.empty())
        return nullptr;
    return Texture::from_image(image);
}

void CanvasRenderer::redraw_all(Node* node) {
    if (!node)
        return;
    if (Visual* v = Visual::of(node))
        v->redraw();
    for (size_t i = 0; i < node->child_count(); ++i)
        redraw_all(node->child(i));
}
