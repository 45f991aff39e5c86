#include "engine/render/texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>

#include "engine/render/gl_device.h"

namespace {
std::atomic<uint64_t> next_serial{1};
}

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
        glGenerateMipmap(GL_TEXTURE_2D);
        _mipmaps = true;
        _mipmaps_stale = false;
    }
    return _gl;
}
