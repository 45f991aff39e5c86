#pragma once
// Baked pictures of whole scenes shared by key (the menus' backdrop, baked once per size and colours and reused by
// every screen that opens with the same settings), and the baking that makes them. Only the last few keys used are
// kept: on a desktop every window size bakes a full-screen picture, and keeping all of them would hold one more
// screen's worth of memory per resize. A picture still shown by its user stays alive after it leaves the cache.
//
// One instance, owned by Services; without one (tools that build no services) users bake for themselves and share
// nothing.

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "art/baker.h"
#include "engine/core/math.h"

class AtlasBaker;
class Node;
class Texture;

class BakeCache {
public:
    // Pictures kept: the last four keys used.
    static constexpr size_t CAPACITY = 4;

    // Bakes through the given baking (the sprite atlas's: the display's, a fake in tests, or none).
    explicit BakeCache(std::shared_ptr<AtlasBaker> baker, size_t capacity = CAPACITY);
    ~BakeCache();
    BakeCache(const BakeCache&) = delete;
    BakeCache& operator=(const BakeCache&) = delete;

    // The running instance, or null.
    static BakeCache* get();

    bool can_bake() const;
    // Pixels per stage unit that bakes should use (the screen's density).
    double render_scale() const;
    // Bakes content over rect at scale; done hears back later on the main thread with the picture or null. It is
    // called even when the one who asked is gone, so it must check that itself.
    void bake(std::unique_ptr<Node> content, const Rect2& rect, double scale, Baker::Done done);

    // The picture under key, which becomes the most recently used; null when absent.
    std::shared_ptr<Texture> find(std::string_view key);
    // Keeps a picture under key as the most recently used, dropping the least recently used beyond the capacity.
    // A null picture is not kept.
    void store(std::string_view key, std::shared_ptr<Texture> picture);
    size_t size() const { return _entries.size(); }
    size_t capacity() const { return _capacity; }
    bool contains(std::string_view key) const;

private:
    std::shared_ptr<AtlasBaker> _baker;
    size_t _capacity;
    // Most recently used first; a handful of entries, so a list walk is the whole look-up.
    std::list<std::pair<std::string, std::shared_ptr<Texture>>> _entries;
};
