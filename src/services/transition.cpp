#include "services/transition.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "art/sprites.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/tree.h"
#include "engine/render/layer.h"
#include "engine/ui/color_rect.h"

namespace {

Transition* g_transition = nullptr;

// The cover's layer; it steps the service every frame, paused or not.
class TransitionLayer : public Layer {
public:
    TransitionLayer() : Layer(Transition::LAYER, "Transition") { pause_mode = PauseMode::Always; }
    void update(double dt) override {
        if (owner)
            owner->update(dt);
    }
    Transition* owner = nullptr;
};

} // namespace

// What the loading thread hands back. The thread holds it too, so a build that finishes after the change was given
// up (or the service is gone) still has somewhere to put its scene, which then dies with it.
struct Transition::Load {
    std::mutex mutex;
    bool done = false;
    std::unique_ptr<Node> root;
};

Transition::Transition() {
    g_transition = this;
}

Transition::~Transition() {
    if (auto* layer = dynamic_cast<TransitionLayer*>(_node.get())) {
        layer->owner = nullptr;
        layer->free_later();
    }
    if (g_transition == this)
        g_transition = nullptr;
}

Transition* Transition::get() {
    return g_transition;
}

Control* Transition::cover() const {
    return _cover.get();
}

bool Transition::_ensure_node() {
    if (_node.get() && _tree == Tree::current())
        return true;
    // Another tree runs now (tests make several): the old layer stops stepping this service.
    if (auto* old = dynamic_cast<TransitionLayer*>(_node.get())) {
        old->owner = nullptr;
        old->free_later();
    }
    _tree = Tree::current();
    if (!_tree)
        return false;
    auto* layer = _tree->add_persistent<TransitionLayer>();
    layer->owner = this;
    auto* cover = layer->add<ColorRect>(COVER);
    cover->name = "Cover";
    cover->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    cover->mouse_filter = MouseFilter::Ignore;
    cover->visible = false;
    _node = layer;
    _cover = cover;
    return true;
}

void Transition::_set_alpha(double a) {
    _alpha = std::clamp(a, 0.0, 1.0);
    if (Control* c = _cover.get()) {
        c->tint.a = _alpha;
        c->visible = _alpha > 0;
    }
}

void Transition::go(std::string_view scene, Json handover) {
    if (busy())
        return;
    if (!_ensure_node()) {
        Log::error("Transition: không có cây cảnh để chuyển sang " + std::string(scene));
        return;
    }
    _phase = Phase::FADE_OUT;
    _target = std::string(scene);
    _handover = handover.is_object() ? std::move(handover) : Json::object();
    if (Control* c = _cover.get())
        c->mouse_filter = MouseFilter::Stop;

    // The build starts now and runs during the fade. An unknown scene, or a thread that cannot be had, is built in
    // the foreground after the fade (where an unknown one is reported).
    _load.reset();
    _load_wait = 0;
    if (SceneRegistry::has(_target)) {
        auto load = std::make_shared<Load>();
        try {
            std::thread([load, key = _target] {
                std::unique_ptr<Node> root;
                try {
                    root = SceneRegistry::build(key);
                } catch (const std::exception&) {
                    root.reset();
                }
                std::lock_guard lock(load->mutex);
                load->root = std::move(root);
                load->done = true;
            }).detach();
            _load = std::move(load);
        } catch (const std::exception&) {
            _load.reset();
        }
    }
}

void Transition::update(double dt) {
    switch (_phase) {
    case Phase::IDLE:
        return;
    case Phase::FADE_OUT:
        _set_alpha(_alpha + dt / DURATION);
        if (_alpha >= 1) {
            _phase = Phase::LOAD;
            _load_wait = 0;
            // A load already over switches in this very frame.
            update(0);
        }
        return;
    case Phase::LOAD: {
        if (!_load) {
            _switch(nullptr);
            return;
        }
        std::unique_ptr<Node> built;
        bool done = false;
        {
            std::lock_guard lock(_load->mutex);
            done = _load->done;
            built = std::move(_load->root);
        }
        if (done) {
            _load.reset();
            _switch(std::move(built));
            return;
        }
        _load_wait += dt;
        if (_load_wait > LOAD_LIMIT) {
            // The thread keeps the build and drops it when it ends; nothing of it enters the tree.
            _load.reset();
            _give_up("Transition: cảnh " + _target + " tải quá lâu; giữ màn hình hiện tại");
        }
        return;
    }
    case Phase::SETTLE: {
        _settle_frames++;
        _settle_msec += dt * 1000;
        // The frame before this one, whole: its updates, layout, drawing and submission.
        const double cost = _tree ? _tree->last_frame_cost_msec() : dt * 1000;
        const Sprites* sprites = Sprites::get();
        if (sprites && sprites->is_baking())
            _calm = 0;
        else if (_settle_frames > SKIPPED_FRAMES && cost < CALM_MSEC)
            _calm++;
        else
            _calm = 0;
        if (_calm >= CALM_FRAMES || _settle_msec > SETTLE_MSEC || _settle_frames >= SETTLE_FRAMES) {
            _phase = Phase::FADE_IN;
            _reveal();
        }
        return;
    }
    case Phase::FADE_IN:
        _set_alpha(_alpha - dt / DURATION);
        if (_alpha <= 0)
            _end();
        return;
    }
}

void Transition::_switch(std::unique_ptr<Node> built) {
    if (!built) {
        // The background build gave nothing (or was never asked for): once more in the foreground, by the path.
        if (!SceneRegistry::has(_target)) {
            _give_up("Transition: không có cảnh " + _target + "; giữ màn hình hiện tại");
            return;
        }
        try {
            built = SceneRegistry::build(_target);
        } catch (const std::exception&) {
            built.reset();
        }
        if (!built) {
            _give_up("Transition: không dựng được cảnh " + _target + "; giữ màn hình hiện tại");
            return;
        }
    }
    if (!_tree) {
        _give_up("Transition: không có cây cảnh để chuyển sang " + _target);
        return;
    }
    _tree->change_scene_to(std::move(built), _target);
    _phase = Phase::SETTLE;
    _settle_frames = 0;
    _settle_msec = 0;
    _calm = 0;
}

void Transition::_give_up(const std::string& why) {
    Log::error(why);
    _phase = Phase::FADE_IN;
    _reveal();
}

void Transition::when_revealed(Node& owner, std::function<void()> fn) {
    if (!fn)
        return;
    if (!hides_screen()) {
        fn();
        return;
    }
    _on_reveal.push_back({Handle<Node>(&owner), std::move(fn)});
}

void Transition::on_reveal(Node& owner, std::function<void()> fn) {
    if (Transition* t = get())
        t->when_revealed(owner, std::move(fn));
    else if (fn)
        fn();
}

void Transition::_reveal() {
    // Taken out first: an opening may ask for another.
    std::vector<Waiting> waiting;
    waiting.swap(_on_reveal);
    for (Waiting& w : waiting) {
        Node* owner = w.owner.get();
        if (owner && !owner->is_queued_for_free())
            w.fn();
    }
}

void Transition::_end() {
    _phase = Phase::IDLE;
    _set_alpha(0);
    if (Control* c = _cover.get())
        c->mouse_filter = MouseFilter::Ignore;
}
