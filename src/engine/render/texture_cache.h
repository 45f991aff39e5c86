#pragma once

#include <memory>
#include <string>
#include <string_view>

class Texture;

// Images loaded from files as premultiplied textures, once per path for the program's life. A miss is remembered
// too, so that optional art that is absent costs one look-up.
class TextureCache {
public:
    // The image at a path (absolute or from the working folder); null when it is missing or damaged.
    static std::shared_ptr<Texture> load(const std::string& path);
    // load() of a path inside the packed content; null for a refused name.
    static std::shared_ptr<Texture> load_content(std::string_view rel);
    // Whether the path was looked up already (hit or miss).
    static bool is_cached(const std::string& path);
    // Forgets everything (tests).
    static void clear();
};
