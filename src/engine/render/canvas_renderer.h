#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/batcher.h"
#include "engine/render/image.h"

class Node;
class RenderTarget;
class Tree;
class Visual;
class GlDevice;
class Texture;

// What the last render did.
struct RenderStats {
    int draw_calls = 0;
    int items = 0;
    int clip_groups = 0;
    // Passes through a scratch target that the clip groups took: groups that reach no pixel of each other's share
    // one.
    int clip_passes = 0;
    size_t vertices = 0;
    // CPU time of the last render, none of it waiting for the drawing to finish: gathering, sorting and batching
    // the items; handing the batches to the GL driver (submit = upload of vertices and indices + issuing the
    // state and draw calls; on a software renderer issuing includes its vertex processing and triangle set-up,
    // GPU work on real hardware).
    double batch_us = 0;
    double submit_us = 0;
    double upload_us = 0;
    double issue_us = 0;
};

// Draws scene trees: re-records the canvases of Visuals that asked for a redraw, then renders every visible
// Visual in one pass sorted by (layer, effective z, tree order), batched through the GL device, into the
// window or a render target. Without a GL device it still records, and renders nothing.
class CanvasRenderer {
public:
    CanvasRenderer();
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Installs the draw hook (redraws) and the render hook (draws the tree into the screen target) on the tree.
    void attach(Tree& tree);
    void detach();

    // The screen target: stage units to window pixels, and the framebuffer size.
    void set_screen(const Transform2D& view, int width, int height);
    const Transform2D& view() const { return _view; }
    Color clear_color{0, 0, 0, 1};
    // No submission holds more than half the device's vertex stream, so that the stream never grows for it. The
    // device keeps its streams for the whole program, sized to a few of the largest batches it was given: a render
    // done once (a bake) and drawn in one large batch would hold tens of megabytes for good.
    bool fit_device_streams = false;

    // Re-records every Visual of the tree that asked for a redraw.
    void redraw_tree(const Tree& tree);
    void redraw(Node* root, const Transform2D& view);
    // Draws the tree's scene and persistent nodes into the screen target.
    void render_tree(const Tree& tree);
    // Draws the subtrees into target (null: the window) of that size through view, cleared first when asked.
    void render(const std::vector<Node*>& roots, RenderTarget* target, int width, int height, const Transform2D& view,
                std::optional<Color> clear);
    // Redraws and renders a subtree offscreen and reads it back: a transparent background gives premultiplied
    // colour, else the background colour. Empty without GL.
    Image render_to_image(Node* root, int width, int height, const Transform2D& view, bool transparent,
                          const Color& background = {0, 0, 0, 1});
    Image render_to_image(const std::vector<Node*>& roots, int width, int height, const Transform2D& view,
                          bool transparent, const Color& background = {0, 0, 0, 1});

    // Renders content once into a texture: the rectangle of content's own coordinates at scale pixels per unit,
    // on a transparent background (premultiplied) or an opaque one. The target is ceil(size × scale) pixels.
    // Null without GL or for an empty or too large target.
    static std::shared_ptr<Texture> bake(Node* content, const Rect2& rect, double scale, bool transparent,
                                         const Color& background = {0, 0, 0, 1});
    // Asks every Visual below node to draw again (the window's scale changed).
    static void redraw_all(Node* node);

    const RenderStats& stats() const { return _stats; }

private:
    struct Item;
    struct Group;
    struct State;
    struct SortKey;

    // Pixels of the target, [x0, x1) × [y0, y1).
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool meets(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    // A clip group held back at the top level: the target pixels it composites onto (area) and every pixel its
    // drawing can reach in the scratch target (reach).
    struct Deferred {
        Item* item = nullptr;
        PixelBox area;
        PixelBox reach;
    };

    void _collect(Node* node, const State& state, std::vector<Item>& list, bool in_group);
    // Draws the items in order (empty: as they lie).
    void _draw_list(std::span<Item> list, std::span<const SortKey> order, bool clipped);
    void _draw_group(Item& item, bool clipped);
    // The target pixels a group composites onto; false when its owner draws nothing there.
    bool _group_area(const Group& group, PixelBox& area) const;
    // Holds a top-level group back to be drawn with its neighbours; false when it must be drawn on its own.
    bool _defer_group(Item& item);
    // Draws the held-back groups into one scratch target in one pass and composites each onto its area.
    void _draw_deferred();
    // Adds a canvas to the batch, submitting the batch first when fit_device_streams asks it to.
    void _add(const Canvas& canvas, const Transform2D& xf, const Color& tint, BlendMode blend, bool clipped,
              TextureFilter filter, const ScissorRect& scissor);
    RenderTarget* _scratch_target(size_t depth);
    void _flush(GlDevice* device);

    Tree* _tree = nullptr;
    uint64_t _draw_hook = 0;
    uint64_t _render_hook = 0;
    Transform2D _view;
    int _screen_w = 0;
    int _screen_h = 0;
    Batcher _batcher;
    RenderStats _stats;
    uint32_t _order = 0;
    int _layer_serial = 0;
    // The target being drawn (null: window) and its size; clip groups push scratch targets.
    RenderTarget* _target = nullptr;
    int _target_w = 0;
    int _target_h = 0;
    size_t _group_depth = 0;
    std::vector<std::unique_ptr<RenderTarget>> _scratch;
    std::vector<std::unique_ptr<Group>> _groups;
    std::vector<Item> _items;
    std::vector<SortKey> _keys;
    std::vector<Deferred> _deferred;
    size_t _groups_used = 0;
    double _submit_time = 0;
};
