#pragma once
// The review sheets of the menus' drawn widgets on the 720 × 1280 stage. art-icons: every icon by kind and the
// grey fallback, the medal and charm at their UI sizes, every portrait frame style, a portrait per hero with its
// ready, charging, locked and dressed states, a moving preview per tower (and frozen looks), and a few enemies.
// art-items: the item previews of every cosmetic and consumable, the bundles and the kinds' default pictures.

#include <memory>

class Node;

class ArtIconsShot {
public:
    static std::unique_ptr<Node> build_icons();
    static std::unique_ptr<Node> build_items();
};
