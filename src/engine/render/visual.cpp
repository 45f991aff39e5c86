/*
 * Records a node's drawing on demand and works out its placement, visibility, tint, order and
 * filter from its ancestors. The results of the walks are not stored: each query climbs the
 * parents again, so a changed field counts at once. Placement, tint and z stop at the nearest
 * Layer, while visibility and filter look beyond it.
 */
#include "engine/render/visual.h"

#include <cmath>

#include "engine/render/layer.h"

Visual::Visual() {
    set_draw_role(DrawRole::Item);
}

Visual::Visual(std::string node_name) : Node(std::move(node_name)) {
    set_draw_role(DrawRole::Item);
}

void Visual::draw(Canvas& canvas) {
    if (on_draw)
        on_draw(canvas);
}

const Canvas& Visual::update_canvas(double pixels_per_unit) {
    if (_dirty) {
        // Cleared first, so a redraw() called from inside draw() asks for the next frame.
        _dirty = false;
        _canvas.clear();
        // The scale has to be in place before draw() records anything that is sized by it.
        _canvas.set_pixel_scale(pixels_per_unit);
        draw(_canvas);
    }
    return _canvas;
}

// A rotation of -0.0 takes the general path, because the sine keeps that sign and the zeros of the
// basis would differ.
Transform2D Visual::transform() const {
    // Most items are not turned: the same basis as from() gives with cos 0 = 1 and sin 0 = 0, without the two
    // calls, for every item each frame.
    if (rotation == 0 && !std::signbit(rotation))
        return {Vec2(1.0, 0.0) * scale.x, Vec2(-0.0, 1.0) * scale.y, position};
    return Transform2D::from(position, rotation, scale);
}

// Only origin, rotation and scale are kept; there is no field to hold a skew.
void Visual::set_transform(const Transform2D& t) {
    position = t.origin;
    rotation = t.get_rotation();
    scale = t.get_scale();
}

Transform2D Visual::global_transform() const {
    Transform2D t = transform();
    for (Node* p = parent(); p; p = p->parent()) {
        if (Visual* v = Visual::of(p)) {
            // The ancestor goes on the left, so the child's own transform applies first. A child
            // at (10, 0) under a parent at (100, 50) with scale 2 ends up at (120, 50).
            t = v->transform() * t;
        } else if (Layer* l = Layer::of(p)) {
            t = l->transform * t;
            break;
        }
    }
    return t;
}

// The nearest Visual's global transform already holds everything above it, so the walk stops
// there. Undoing it gives the local position: under a parent at (100, 50) with scale 2, the target
// (120, 50) becomes (10, 0).
void Visual::set_global_position(Vec2 p) {
    Transform2D parent_global;
    for (Node* n = parent(); n; n = n->parent()) {
        if (Visual* v = Visual::of(n)) {
            parent_global = v->global_transform();
            break;
        }
        if (Layer* l = Layer::of(n)) {
            parent_global = l->transform;
            break;
        }
    }
    position = parent_global.affine_inverse().xform(p);
}

Vec2 Visual::to_local(Vec2 global_point) const {
    return global_transform().affine_inverse().xform(global_point);
}

Vec2 Visual::to_global(Vec2 local_point) const {
    return global_transform().xform(local_point);
}

bool Visual::is_visible_in_tree() const {
    if (!visible)
        return false;
    for (Node* p = parent(); p; p = p->parent()) {
        if (Visual* v = Visual::of(p)) {
            if (!v->visible)
                return false;
        } else if (Layer* l = Layer::of(p)) {
            if (!l->visible)
                return false;
        }
    }
    return true;
}

// Ancestors add their tint but not their own_tint, which stays with their own drawing.
Color Visual::effective_tint() const {
    Color c = tint * own_tint;
    for (Node* p = parent(); p; p = p->parent()) {
        if (Visual* v = Visual::of(p))
            c = c * v->tint;
        else if (dynamic_cast<Layer*>(p))
            break;
    }
    return c;
}

int Visual::effective_z() const {
    int z = z_index;
    if (!z_relative)
        return z;
    for (Node* p = parent(); p; p = p->parent()) {
        if (Visual* v = Visual::of(p)) {
            // Added before the test, so an ancestor that stands alone still counts but ends the
            // sum: 2 under a standalone 5 under 10 gives 7.
            z += v->z_index;
            if (!v->z_relative)
                break;
        } else if (dynamic_cast<Layer*>(p)) {
            break;
        }
    }
    return z;
}

TextureFilter Visual::effective_filter() const {
    if (filter != TextureFilter::Inherit)
        return filter;
    for (Node* p = parent(); p; p = p->parent()) {
        if (Visual* v = Visual::of(p))
            if (v->filter != TextureFilter::Inherit)
                return v->filter;
    }
    return TextureFilter::Linear;
}

Layer* Visual::layer() const {
    for (Node* p = parent(); p; p = p->parent())
        if (Layer* l = Layer::of(p))
            return l;
    return nullptr;
}
