#pragma once

#include <memory>

#include "engine/render/image.h"

class Texture;

// An offscreen picture to draw into (bakes, screenshots, clip groups): a framebuffer with one RGBA8 colour
// texture, rows from the top. Needs a GL device.
class RenderTarget {
public:
    // Null without a GL device, for a size outside 1..max texture size, or when the framebuffer is incomplete.
    static std::unique_ptr<RenderTarget> create(int width, int height);
    class Key {
        friend class RenderTarget;
        Key() = default;
    };
    explicit RenderTarget(Key);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    unsigned framebuffer() const { return _fbo; }
    // The colour buffer, to be drawn like any texture (premultiplied).
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // The premultiplied pixels; empty when the read fails.
    Image read_back();
    // The premultiplied pixels of any texture: its copy in main memory, or for a render target's colour buffer
    // (which keeps none) what the GPU holds, read back. Empty when neither is there.
    static Image pixels(const Texture& texture);

private:
    int _width = 0;
    int _height = 0;
    unsigned _fbo = 0;
    uint64_t _generation = 0;
    std::shared_ptr<Texture> _texture;
};
