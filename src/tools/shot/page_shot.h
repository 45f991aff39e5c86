#pragma once
// korvelin-shot's menu pages on a profile that has played a while, so that every card state shows: the heroes
// (one chosen, one raised past the charm step, one at the top level, one locked), the sanctum (upgrades at no
// level, some levels, the top level, affordable or not) and the collection on one of its tabs.

#include <memory>
#include <string_view>

class Node;

class PageShot {
public:
    static constexpr int FRAMES = 40;

    static bool handles(std::string_view scene);
    // The page's root; tab picks the collection's tab (0 to 3).
    static std::unique_ptr<Node> build(std::string_view scene, int tab);
};
