#include "ui/item_preview.h"

#include "art/painted_art.h"
#include "engine/core/files.h"

std::shared_ptr<Texture> ItemPreview::art(std::string_view key) {
    // Keys are built from profile and content data: only a plain id may become part of a path.
    if (!Files::is_valid_id(key))
        return nullptr;
    return PaintedArt::find(key);
}
