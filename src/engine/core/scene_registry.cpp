/*
 * Keeps one process-wide map from key to factory behind a mutex, held for each access to the map.
 * Registering with an empty factory erases the entry, and unregistering goes through that path.
 * Building holds the lock only for the lookup.
 */
#include "engine/core/scene_registry.h"

#include <map>
#include <mutex>

#include "engine/core/node.h"

namespace {

struct Factories {
    std::mutex mutex;
    std::map<std::string, SceneRegistry::Factory> by_key;
};

Factories& factories() {
    // Constructed at the first call, so registering works even during static initialisation.
    static Factories f;
    return f;
}

} // namespace

void SceneRegistry::register_scene(const std::string& key, Factory factory) {
    Factories& f = factories();
    std::lock_guard lock(f.mutex);
    if (factory)
        f.by_key[key] = std::move(factory);
    else
        f.by_key.erase(key);
}

void SceneRegistry::unregister_scene(const std::string& key) {
    // Must not hold the mutex here: register_scene locks it, and std::mutex is not recursive.
    register_scene(key, nullptr);
}

bool SceneRegistry::has(const std::string& key) {
    Factories& f = factories();
    std::lock_guard lock(f.mutex);
    return f.by_key.count(key) != 0;
}

std::unique_ptr<Node> SceneRegistry::build(const std::string& key) {
    Factory factory;
    {
        Factories& f = factories();
        std::lock_guard lock(f.mutex);
        auto it = f.by_key.find(key);
        if (it == f.by_key.end())
            return nullptr;
        // A copy stays callable if another thread replaces or erases the entry after the unlock.
        factory = it->second;
    }
    // Built outside the lock: a factory may itself look at the registry.
    return factory();
}

std::vector<std::string> SceneRegistry::keys() {
    Factories& f = factories();
    std::lock_guard lock(f.mutex);
    std::vector<std::string> out;
    for (const auto& [key, factory] : f.by_key)
        out.push_back(key);
    return out;
}

void SceneRegistry::clear() {
    Factories& f = factories();
    std::lock_guard lock(f.mutex);
    f.by_key.clear();
}
