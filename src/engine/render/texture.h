#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/image.h"

// A picture the GPU samples. It keeps a premultiplied copy in main memory (so it survives a lost context, can be
// read back and can be patched, as the glyph atlas does) and uploads it on first use or after a change. Textures
// work without GL: drawing then records them, and nothing is uploaded. Shared by shared_ptr.
class Texture {
public:
    // The picture premultiplied (a straight image is converted, a premultiplied one taken as it is).
    static std::shared_ptr<Texture> from_image(const Image& image);
    // A transparent picture to be filled through update().
    static std::shared_ptr<Texture> blank(int width, int height);
    // Made only through the factories above (and by RenderTarget); the key keeps others out.
    class Key {
        friend class Texture;
        friend class RenderTarget;
        Key() = default;
    };
    Texture(Key, int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    Vec2 size() const { return {static_cast<double>(_width), static_cast<double>(_height)}; }
    // The premultiplied copy in main memory; empty for the colour buffer of a render target.
    const Image& image() const { return _image; }
    // Writes a premultiplied picture into the copy at (x, y) and marks those rows for upload.
    void update(const Image& src, int x, int y);
    // A unique number for sorting and batching (never reused).
    uint64_t serial() const { return _serial; }

    // The GL name, uploading (and building mipmaps when asked) first; 0 without a GL device.
    unsigned gl_name(bool with_mipmaps);

private:
    friend class RenderTarget;

    int _width = 0;
    int _height = 0;
    uint64_t _serial = 0;
    Image _image;
    unsigned _gl = 0;
    uint64_t _generation = 0;
    int _dirty_top = 0;
    int _dirty_bottom = 0;
    bool _mipmaps = false;
    bool _mipmaps_stale = true;
    bool _gpu_only = false;
};
