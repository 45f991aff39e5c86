#pragma once
// The shared sprite atlas of the battlefield. Until the atlas is built there is no instance: get() answers null
// and every caller skips its atlas step.

#include <string>

class Node;

class Sprites {
public:
    // The running atlas, or null when there is none.
    static Sprites* get();

    // Bakes the atlas again when the campaign or the tower look changed since its last bake.
    void ensure_fresh();
    // The look for all towers of the coming battle.
    std::string tower_skin() const;
    // Registers a node that draws from the atlas.
    void attach(Node* node);
};
