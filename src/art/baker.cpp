#include "art/baker.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/node.h"
#include "engine/core/tree.h"
#include "engine/platform/display.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/gl_device.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace {

constexpr double MIN_RENDER_SCALE = 1.0;
constexpr double MAX_RENDER_SCALE = 2.5;

// One bake under way: the content (kept out of the scene, so the screen never shows it), its render target and
// its own renderer. Counts the tree's drawn frames: renders in the first and, once that drawing has had a frame to
// finish, delivers the target's picture in the second.
class BakeJob : public Node {
public:
    BakeJob(std::unique_ptr<Node> content, std::unique_ptr<RenderTarget> target, const Transform2D& view,
            bool transparent, Baker::Done done)
        : Node("BakeJob"), _content(std::move(content)), _target(std::move(target)), _view(view),
          _transparent(transparent), _done(std::move(done)) {
        // A bake is one large drawing: in batches the device's streams already hold, so that they stay that size.
        _renderer.fit_device_streams = true;
        // Drawn now, so that the picture is the one of the moment the bake was asked for, whatever changes before
        // it is rendered.
        _renderer.redraw(_content.get(), _view);
    }

    ~BakeJob() override { _unhook(); }

    void on_enter() override {
        _unhook();
        _hooked = tree();
        _hook = _hooked->add_render_hook([this] { _frame_drawn(); });
    }

    void on_exit() override { _unhook(); }

private:
    void _unhook() {
        if (_hooked && _hook)
            _hooked->remove_hook(_hook);
        _hooked = nullptr;
        _hook = 0;
    }

    void _frame_drawn() {
        if (!_done)
            return;
        ++_frames;
        if (_frames == 1) {
            Color clear = _transparent ? Color{0, 0, 0, 0} : Color{0, 0, 0, 1};
            _renderer.render({_content.get()}, _target.get(), _target->width(), _target->height(), _view, clear);
            return;
        }
        // The target's own colour buffer is the picture: read back and uploaded again it would cost a copy each way
        // and keep a second one in main memory for as long as the picture lives.
        std::shared_ptr<Texture> texture = _target->texture();
        // The target and the content go with this node at the end of the frame. done may free the host at once, so
        // nothing of this node is touched after it.
        Baker::Done done = std::move(_done);
        _done = nullptr;
        _unhook();
        free_later();
        done(std::move(texture));
    }

    std::unique_ptr<Node> _content;
    std::unique_ptr<RenderTarget> _target;
    Transform2D _view;
    bool _transparent = true;
    Baker::Done _done;
    CanvasRenderer _renderer;
    Tree* _hooked = nullptr;
    uint64_t _hook = 0;
    int _frames = 0;
};

} // namespace

bool Baker::can_bake() {
    return !Display::is_headless();
}

double Baker::render_scale() {
    return clamp_render_scale(Display::window_scale());
}

double Baker::clamp_render_scale(double window_scale) {
    if (!std::isfinite(window_scale))
        return MIN_RENDER_SCALE;
    return std::clamp(window_scale, MIN_RENDER_SCALE, MAX_RENDER_SCALE);
}

BakeSize Baker::target_size(const Rect2& rect, double scale) {
    // A hair below a whole number is that number: 4096 / h × h must not round up to 4097.
    auto side = [scale](double units) {
        double px = std::ceil(units * scale - 1e-9);
        return std::isfinite(px) && px > 0 ? static_cast<int>(std::min(px, 1e9)) : 0;
    };
    return {side(rect.size.x), side(rect.size.y)};
}

Transform2D Baker::placement(const Rect2& rect, double scale) {
    return Transform2D(Vec2(scale, 0), Vec2(0, scale), rect.position * -scale);
}

void Baker::bake(Node& host, std::unique_ptr<Node> content, const Rect2& rect, double scale, bool transparent,
                 Done done) {
    if (!done)
        return;
    BakeSize size = target_size(rect, scale);
    std::unique_ptr<RenderTarget> target;
    if (content && can_bake() && host.is_inside_tree() && std::isfinite(scale) && scale > 0 && size.width > 0 &&
        size.height > 0)
        target = RenderTarget::create(size.width, size.height);
    if (!target) {
        done(nullptr);
        return;
    }
    host.add_child(std::make_unique<BakeJob>(std::move(content), std::move(target), placement(rect, scale), transparent,
                                             std::move(done)));
}
