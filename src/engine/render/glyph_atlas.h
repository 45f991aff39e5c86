#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"

class Image;
class Texture;

// The shared pages into which every font's glyphs are rasterised (white, premultiplied), packed on shelves.
// Sharing pages lets texts of different faces and sizes fall into the same draw call.
class GlyphAtlas {
public:
    static constexpr int PAGE_SIZE = 1024;

    struct Slot {
        std::shared_ptr<Texture> page;
        // Pixel rectangle of the glyph on its page.
        int x = 0, y = 0, w = 0, h = 0;
    };

    static GlyphAtlas& instance();
    // Copies a premultiplied glyph picture onto a page (a new page when the last one is full; a glyph larger
    // than a page gets a page of its own).
    Slot add(const Image& glyph);
    size_t page_count() const { return _pages.size(); }
    // Starts over on fresh pages; pictures already handed out keep their pages alive while they are drawn.
    void clear() { _pages.clear(); }

private:
    struct Page {
        std::shared_ptr<Texture> texture;
        int shelf_y = 0;
        int shelf_h = 0;
        int cursor_x = 0;
    };
    std::vector<Page> _pages;
};
