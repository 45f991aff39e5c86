#pragma once
// Offscreen baking: a tree of drawing nodes rendered once into a texture, so that a costly drawing is shown
// afterwards as one textured rectangle (the sprite atlas, the battlefield's static layer, the menus' backdrop).
// A bake records its drawing at once, renders it in the next drawn frame and reads it back in the one after, so its
// caller hears back two drawn frames later while the game goes on. Without a display nothing is baked: callers ask
// can_bake first and keep drawing live.

#include <functional>
#include <memory>

#include "engine/core/math.h"

class Node;
class Texture;

struct BakeSize {
    int width = 0;
    int height = 0;
    bool operator==(const BakeSize&) const = default;
};

class Baker {
public:
    // What a bake hands back: the picture, or null when nothing could be rendered or read.
    using Done = std::function<void(std::shared_ptr<Texture>)>;

    // False when the program runs without a display ("headless").
    static bool can_bake();
    // Screen pixels per unit of the stage in the window, held to 1.0..2.5 so that baked pictures stay sharp on dense
    // screens without growing without bound.
    static double render_scale();
    static double clamp_render_scale(double window_scale);
    // The render target of a bake: each side of the rectangle times the scale, rounded up.
    static BakeSize target_size(const Rect2& rect, double scale);
    // Where the content goes in the target: the rectangle's top-left corner on pixel (0, 0), one content unit
    // covering scale pixels.
    static Transform2D placement(const Rect2& rect, double scale);

    // Bakes the rectangle of content's own coordinates at scale pixels per unit, over a transparent background
    // (premultiplied colour) or an opaque black one. The bake is carried by a child of host, which must be in the
    // tree; the content is consumed. done runs on the main thread two drawn frames later. When the host is freed
    // first the bake is dropped and done never runs; without a display, with a host outside a tree or for an empty
    // or oversized target, done(null) runs at once.
    static void bake(Node& host, std::unique_ptr<Node> content, const Rect2& rect, double scale, bool transparent,
                     Done done);
};
