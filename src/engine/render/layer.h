#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/node.h"

// An ordered drawing layer: everything below it draws after every layer of a lower order and before every layer
// of a higher one, whatever the z of the items (the HUD above the battlefield, popups above the HUD). Items
// outside any Layer are in layer 0. Its transform places its content on the stage (not nested in other layers).
class Layer : public Node {
public:
    Layer() { set_draw_role(DrawRole::Layer); }
    explicit Layer(int layer_order, std::string node_name = "") : Node(std::move(node_name)), order(layer_order) {
        set_draw_role(DrawRole::Layer);
    }
    // The node as a Layer, or null: the frame's walks ask this of every node.
    static Layer* of(Node* node) {
        return node && node->draw_role() == DrawRole::Layer ? static_cast<Layer*>(node) : nullptr;
    }

    int order = 0;
    Transform2D transform;
    bool visible = true;
};
