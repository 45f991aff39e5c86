#include "ui/item_preview.h"

#include "art/painted_art.h"

std::shared_ptr<Texture> ItemPreview::art(std::string_view key) {
    return PaintedArt::find(key);
}
