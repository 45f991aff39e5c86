/*
 * Builds an offscreen framebuffer over one RGBA8 texture and reads pixels back from the GPU.
 * Target and texture both record the device's generation, and later calls compare it with the
 * current one before using their GL names. A target's own picture is read through the device,
 * while pixels() attaches a texture to a temporary framebuffer.
 */
#include "engine/render/render_target.h"

#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/render/gl_device.h"
#include "engine/render/texture.h"

std::unique_ptr<RenderTarget> RenderTarget::create(int width, int height) {
    GlDevice* device = GlDevice::current();
    if (!device || !device->ok() || width <= 0 || height <= 0 || width > device->max_texture_size() ||
        height > device->max_texture_size())
        return nullptr;
    auto target = std::make_unique<RenderTarget>(Key());
    target->_width = width;
    target->_height = height;
    // Set before the first early return below, so that an incomplete target still deletes its
    // framebuffer when it is destroyed.
    target->_generation = device->generation();
    target->_texture = std::make_shared<Texture>(Texture::Key(), width, height);
    Texture& tex = *target->_texture;
    tex._gpu_only = true;
    tex._generation = device->generation();
    glGenTextures(1, &tex._gl);
    glBindTexture(GL_TEXTURE_2D, tex._gl);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists; without this cap GL's default minifying filter would expect a full
    // mipmap chain and treat the texture as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &target->_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target->_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex._gl, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::error("GL: render target incomplete");
        return nullptr;
    }
    return target;
}

RenderTarget::RenderTarget(Key) {}

RenderTarget::~RenderTarget() {
    GlDevice* device = GlDevice::current();
    // Names die with their context: after a change of generation the same number may belong to
    // another framebuffer, so it is not deleted.
    if (_fbo && device && device->generation() == _generation)
        glDeleteFramebuffers(1, &_fbo);
}

Image RenderTarget::read_back() {
    GlDevice* device = GlDevice::current();
    if (!device || device->generation() != _generation)
        return Image();
    device->bind_target(this, _width, _height);
    Image image = device->read_pixels(0, 0, _width, _height);
    return image;
}

Image RenderTarget::pixels(const Texture& texture) {
    if (!texture._gpu_only)
        return texture._image;
    GlDevice* device = GlDevice::current();
    if (!device || texture._gl == 0 || texture._generation != device->generation())
        return Image();
    // Read through a framebuffer of its own, leaving the device's target bound.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    unsigned fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture._gl, 0);
    Image image(texture._width, texture._height, true);
    // RGBA rows are multiples of 4 bytes, so this alignment adds no padding and the rows land
    // tightly packed.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, texture._width, texture._height, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    const bool ok = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(bound));
    glDeleteFramebuffers(1, &fbo);
    return ok ? image : Image();
}
