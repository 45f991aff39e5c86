/*
 * Keeps finished pictures in a list ordered by use and passes bakes on to the baker. The two are
 * not linked here: a baked picture enters the cache only when someone calls store with it.
 */
#include "art/bake_cache.h"

#include <algorithm>

#include "art/sprites.h"
#include "engine/core/node.h"
#include "engine/render/texture.h"

namespace {
BakeCache* g_bake_cache = nullptr;
}

// A null baker becomes AtlasBaker::none() and a capacity of 0 becomes 1, so the methods below
// check neither.
BakeCache::BakeCache(std::shared_ptr<AtlasBaker> baker, size_t capacity)
    : _baker(baker ? std::move(baker) : AtlasBaker::none()), _capacity(std::max<size_t>(capacity, 1)) {
    g_bake_cache = this;
}

BakeCache::~BakeCache() {
    // A newer instance may have taken over, and it must stay registered.
    if (g_bake_cache == this)
        g_bake_cache = nullptr;
}

BakeCache* BakeCache::get() {
    return g_bake_cache;
}

bool BakeCache::can_bake() const {
    return _baker->can_bake();
}

double BakeCache::render_scale() const {
    return _baker->render_scale();
}

void BakeCache::bake(std::unique_ptr<Node> content, const Rect2& rect, double scale, Baker::Done done) {
    if (!done)
        return;
    _baker->bake(std::move(content), rect, scale, std::move(done));
}

std::shared_ptr<Texture> BakeCache::find(std::string_view key) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e.first == key; });
    if (it == _entries.end())
        return nullptr;
    _entries.splice(_entries.begin(), _entries, it);
    return _entries.front().second;
}

void BakeCache::store(std::string_view key, std::shared_ptr<Texture> picture) {
    if (!picture)
        return;
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e.first == key; });
    if (it != _entries.end())
        _entries.erase(it);
    _entries.emplace_front(std::string(key), std::move(picture));
    // With room for 4, storing E on D, C, B, A leaves E, D, C, B. The capacity is at least 1, so
    // the new picture stays.
    while (_entries.size() > _capacity)
        _entries.pop_back();
}

// Leaves the order of use alone, unlike find.
bool BakeCache::contains(std::string_view key) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const auto& e) { return e.first == key; });
}
