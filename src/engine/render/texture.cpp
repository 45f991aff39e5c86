#include "engine/render/texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/render/gl_device.h"

namespace {
std::atomic<uint64_t> next_serial{1};

// The smaller levels of the bound texture, each the average of 2×2 pixels of the one above (the last row or column
// of an odd side is repeated). Small pictures (icons) build their chain here rather than by glGenerateMipmap: a
// software renderer compiles a whole blit pipeline for its first call, a tenth of a second at start-up, while such a
// chain takes well under a millisecond. Big pictures stay with the GPU, which builds theirs faster. The picture is
// premultiplied, so a plain average is the right one.
constexpr int64_t CPU_MIPMAP_PIXELS = 512 * 512;

void upload_mipmaps(const Image& base) {
    std::vector<uint8_t> above(base.data(), base.data() + static_cast<size_t>(base.width()) * base.height() * 4);
    std::vector<uint8_t> level;
    int w = base.width(), h = base.height();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (int n = 1; w > 1 || h > 1; n++) {
        const int lw = std::max(1, w / 2), lh = std::max(1, h / 2);
        level.assign(static_cast<size_t>(lw) * lh * 4, 0);
        for (int y = 0; y < lh; y++) {
            const uint8_t* r0 = above.data() + static_cast<size_t>(std::min(2 * y, h - 1)) * w * 4;
            const uint8_t* r1 = above.data() + static_cast<size_t>(std::min(2 * y + 1, h - 1)) * w * 4;
            uint8_t* out = level.data() + static_cast<size_t>(y) * lw * 4;
            for (int x = 0; x < lw; x++) {
                const int a = std::min(2 * x, w - 1) * 4, b = std::min(2 * x + 1, w - 1) * 4;
                for (int c = 0; c < 4; c++)
                    out[x * 4 + c] = static_cast<uint8_t>((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
            }
        }
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        above.swap(level);
        w = lw;
        h = lh;
    }
}

} // namespace

Texture::Texture(Key, int width, int height)
    : _width(std::max(0, width)), _height(std::max(0, height)), _serial(next_serial++) {}

std::shared_ptr<Texture> Texture::from_image(const Image& image) {
    auto tex = std::make_shared<Texture>(Key(), image.width(), image.height());
    tex->_image = image;
    tex->_image.premultiply();
    tex->_dirty_top = 0;
    tex->_dirty_bottom = tex->_height;
    return tex;
}

std::shared_ptr<Texture> Texture::blank(int width, int height) {
    auto tex = std::make_shared<Texture>(Key(), width, height);
    tex->_image = Image(tex->_width, tex->_height, true);
    tex->_dirty_top = 0;
    tex->_dirty_bottom = tex->_height;
    return tex;
}

Texture::~Texture() {
    GlDevice* device = GlDevice::current();
    if (_gl != 0 && device && device->generation() == _generation)
        glDeleteTextures(1, &_gl);
}

void Texture::update(const Image& src, int x, int y) {
    if (_gpu_only)
        return;
    _image.blit(src, x, y);
    int top = std::clamp(y, 0, _height), bottom = std::clamp(y + src.height(), 0, _height);
    if (bottom <= top)
        return;
    if (_dirty_bottom <= _dirty_top) {
        _dirty_top = top;
        _dirty_bottom = bottom;
    } else {
        _dirty_top = std::min(_dirty_top, top);
        _dirty_bottom = std::max(_dirty_bottom, bottom);
    }
    _mipmaps_stale = true;
}

unsigned Texture::gl_name(bool with_mipmaps) {
    GlDevice* device = GlDevice::current();
    if (!device || _width == 0 || _height == 0)
        return 0;
    if (_gl == 0 || _generation != device->generation()) {
        if (_gpu_only)
            return 0; // a render target's buffer died with its context
        glGenTextures(1, &_gl);
        _generation = device->generation();
        glBindTexture(GL_TEXTURE_2D, _gl);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _image.data());
        _dirty_top = _dirty_bottom = 0;
        _mipmaps = false;
        _mipmaps_stale = true;
    } else if (_dirty_bottom > _dirty_top) {
        glBindTexture(GL_TEXTURE_2D, _gl);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, _dirty_top, _width, _dirty_bottom - _dirty_top, GL_RGBA, GL_UNSIGNED_BYTE,
                        _image.data() + static_cast<size_t>(_dirty_top) * _width * 4);
        _dirty_top = _dirty_bottom = 0;
        _mipmaps_stale = true;
    }
    if (with_mipmaps && (!_mipmaps || _mipmaps_stale)) {
        glBindTexture(GL_TEXTURE_2D, _gl);
        if (!_image.empty() && static_cast<int64_t>(_width) * _height <= CPU_MIPMAP_PIXELS)
            upload_mipmaps(_image);
        else {
            // A render target's buffer is made with level 0 only; sampled as a picture it gets its whole chain.
            if (_gpu_only)
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        _mipmaps = true;
        _mipmaps_stale = false;
    }
    return _gl;
}
