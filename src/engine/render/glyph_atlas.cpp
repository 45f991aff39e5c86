/*
 * Packs glyph pictures onto square textures in rows called shelves, left to right and then
 * downward. Only the last page is tried, and a new one is started when it has no room left.
 */
#include "engine/render/glyph_atlas.h"

#include <algorithm>

#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace {
// Transparent pixels between glyphs, so that linear filtering never reaches a neighbour.
constexpr int GAP = 2;
} // namespace

GlyphAtlas& GlyphAtlas::instance() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::Slot GlyphAtlas::add(const Image& glyph) {
    Slot slot;
    slot.w = glyph.width();
    slot.h = glyph.height();
    int need_w = slot.w + GAP, need_h = slot.h + GAP;
    if (need_w > PAGE_SIZE || need_h > PAGE_SIZE) {
        slot.page = Texture::blank(slot.w + 2 * GAP, slot.h + 2 * GAP);
        slot.x = slot.y = GAP;
        slot.page->update(glyph, slot.x, slot.y);
        return slot;
    }
    // May close the current shelf and open the next before answering, so a call can change the
    // page.
    auto fits = [&](Page& p) {
        if (p.cursor_x + need_w > PAGE_SIZE) {
            p.shelf_y += p.shelf_h;
            p.shelf_h = 0;
            p.cursor_x = GAP;
        }
        return p.shelf_y + need_h <= PAGE_SIZE;
    };
    if (_pages.empty() || !fits(_pages.back())) {
        Page page;
        page.texture = Texture::blank(PAGE_SIZE, PAGE_SIZE);
        page.shelf_y = GAP;
        page.cursor_x = GAP;
        _pages.push_back(page);
    }
    Page& p = _pages.back();
    slot.page = p.texture;
    slot.x = p.cursor_x;
    slot.y = p.shelf_y;
    p.cursor_x += need_w;
    // Glyphs 10 and 14 pixels high leave shelf_h at 16, so the next shelf starts 16 pixels lower.
    p.shelf_h = std::max(p.shelf_h, need_h);
    p.texture->update(glyph, slot.x, slot.y);
    return slot;
}
