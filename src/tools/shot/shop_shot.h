#pragma once
// korvelin-shot's shop on a profile with currency to spend and a few purchases made, so that every card state
// shows (owned and equipped, bought out for the week, discounted, too dear): one of its tabs, the tower looks, or the
// purchase confirmation or a bundle's detail open over the featured page.

#include <memory>
#include <string_view>

class Node;

class ShopShot {
public:
    static constexpr int FRAMES = 40;

    // "shop", "shop-looks" (the decor tab's tower looks), "shop-confirm" (the purchase of a look set) and
    // "shop-bundle" (the starter bundle's contents).
    static bool handles(std::string_view scene);
    // The shop's root on tab (0 to 3).
    static std::unique_ptr<Node> build(std::string_view scene, int tab);
};
