#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Node;

// The factories that build each screen's root node, keyed by the scene constants ("scenes/menu/main_menu" ...).
// Process-wide; the game registers its scenes at start-up. build() may run on a worker thread (heavy loading);
// the built root then enters the tree on the main thread.
class SceneRegistry {
public:
    using Factory = std::function<std::unique_ptr<Node>()>;

    // Registers (or replaces) the factory of key; an empty factory removes it.
    static void register_scene(const std::string& key, Factory factory);
    static void unregister_scene(const std::string& key);
    static bool has(const std::string& key);
    // The new root of scene key, or null for an unknown key or a factory that built nothing.
    static std::unique_ptr<Node> build(const std::string& key);
    // Registered keys in sorted order.
    static std::vector<std::string> keys();
    // Forgets every factory (tests).
    static void clear();
};
