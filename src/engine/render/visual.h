#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_state.h"

class Layer;

// A node that draws. Its drawing is recorded into its own Canvas by draw() and replayed every frame until
// redraw() asks for a new recording; moving, turning, tinting or hiding it needs no redraw. Placement and tint
// pass to the children; "global" coordinates are stage coordinates (through the enclosing Layer's transform).
// Plain Nodes between Visuals pass placement through unchanged.
class Visual : public Node {
public:
    Visual();
    explicit Visual(std::string node_name);
    // The node as a Visual, or null: the frame's walks ask this of every node.
    static Visual* of(Node* node) {
        return node && node->draw_role() == DrawRole::Item ? static_cast<Visual*>(node) : nullptr;
    }

    Vec2 position;
    // Radians, clockwise on screen.
    double rotation = 0;
    Vec2 scale{1, 1};
    // A hidden Visual hides its children too.
    bool visible = true;
    // Multiplies the colours of this Visual and its children; channels may exceed 1 (a hit flash).
    Color tint{1, 1, 1, 1};
    // Multiplies this Visual's own drawing only.
    Color own_tint{1, 1, 1, 1};
    // Drawing order among items of the same layer: higher draws later; ties keep tree order.
    int z_index = 0;
    // z_index adds to the parent's effective z (true) or stands alone (false).
    bool z_relative = true;
    BlendMode blend = BlendMode::Mix;
    TextureFilter filter = TextureFilter::Inherit;
    // Children draw only where this Visual's own drawing has coverage (and as much as it has).
    bool clip_children = false;
    // Scissor for this Visual and its children, in its own coordinates (the screen-aligned bounds of it when
    // turned).
    std::optional<Rect2> clip_rect;
    // Drawing callback for Visuals that are not subclassed; draw() calls it.
    std::function<void(Canvas&)> on_draw;

    // Asks for draw() to run again before the next render.
    void redraw() { _dirty = true; }
    bool needs_redraw() const { return _dirty; }
    // Records the drawing: the default calls on_draw. Runs with the canvas cleared and its transform at identity;
    // a transform left set at the end changes nothing already drawn.
    virtual void draw(Canvas& canvas);
    // The canvas as last recorded.
    const Canvas& canvas() const { return _canvas; }
    // Records now when a redraw is pending (pixels_per_unit sizes fringes and hairlines) and returns the canvas.
    const Canvas& update_canvas(double pixels_per_unit = 1);

    // Scale, then rotation, then position. Virtual so that a Control can scale and turn about its pivot.
    virtual Transform2D transform() const;
    void set_transform(const Transform2D& t);
    // Up the tree to the stage, through Visual ancestors and the enclosing Layer's transform.
    Transform2D global_transform() const;
    Vec2 global_position() const { return global_transform().origin; }
    void set_global_position(Vec2 p);
    Vec2 to_local(Vec2 global_point) const;
    Vec2 to_global(Vec2 local_point) const;
    // Visible itself and every Visual and Layer above it.
    bool is_visible_in_tree() const;
    // The tint this Visual's own drawing gets: the ancestors' and own tint times own_tint.
    Color effective_tint() const;
    int effective_z() const;
    TextureFilter effective_filter() const;
    // The Layer this Visual draws in (null: the default layer).
    Layer* layer() const;

private:
    Canvas _canvas;
    bool _dirty = true;
};
