#include "engine/core/tree.h"

#include <algorithm>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/tween.h"

namespace {

Tree* current_tree = nullptr;

// Synthetic events pushed by input handlers are dispatched in the same frame, but a handler that keeps pushing
// cannot hold the frame forever.
constexpr size_t MAX_EVENTS_PER_FRAME = 1024;
// On-exit hooks that keep freeing or changing scenes cannot hold the frame forever either.
constexpr int MAX_FREE_ROUNDS = 64;

struct Visit {
    Node* node;
    uint64_t id;
};

} // namespace

Tree::Tree() {
    current_tree = this;
}

Tree::~Tree() {
    _in_frame = true; // later set_root calls from exit hooks wait, and are dropped below
    if (_root) {
        if (_root->is_inside_tree())
            _root->_exit_tree();
        _root.reset();
    }
    for (size_t i = _persistent.size(); i-- > 0;) {
        if (i >= _persistent.size())
            continue;
        if (_persistent[i]->is_inside_tree())
            _persistent[i]->_exit_tree();
    }
    _persistent.clear();
    _pending_root.reset();
    _tweens.clear();
    _timers.clear();
    if (current_tree == this)
        current_tree = nullptr;
}

Tree* Tree::current() {
    return current_tree;
}

void Tree::make_current() {
    current_tree = this;
}

void Tree::set_root(std::unique_ptr<Node> root) {
    _pending_root = std::move(root);
    _root_pending = true;
    // During a frame the swap waits for the frees; during a swap (an exit hook changing scenes) it follows it.
    if (_in_frame || _swapping)
        return;
    for (int round = 0; round < MAX_FREE_ROUNDS && _root_pending; round++) {
        _root_pending = false;
        _swap_root(std::move(_pending_root));
    }
}

bool Tree::change_scene(const std::string& key) {
    if (!SceneRegistry::has(key)) {
        Log::error("Unknown scene: " + key);
        return false;
    }
    std::unique_ptr<Node> root = SceneRegistry::build(key);
    if (!root) {
        Log::error("Scene built nothing: " + key);
        return false;
    }
    change_scene_to(std::move(root), key);
    return true;
}

void Tree::change_scene_to(std::unique_ptr<Node> root, const std::string& key) {
    _pending_key = key;
    _key_pending = true;
    set_root(std::move(root));
}

Node* Tree::add_persistent(std::unique_ptr<Node> node) {
    if (!node)
        return nullptr;
    Node* raw = node.get();
    _persistent.push_back(std::move(node));
    raw->_enter_tree(this);
    if (raw->is_inside_tree())
        raw->_ready_tree();
    return raw;
}

std::vector<Node*> Tree::persistent_nodes() const {
    std::vector<Node*> out;
    for (const auto& n : _persistent)
        out.push_back(n.get());
    return out;
}

void Tree::frame(double dt) {
    if (_in_frame)
        return;
    if (!std::isfinite(dt) || dt < 0)
        dt = 0;
    make_current();
    _in_frame = true;
    const double cost_from = Clock::thread_cpu_msec();

    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(_post_mutex);
        posted.swap(_posted);
    }
    for (auto& fn : posted)
        if (fn)
            fn();

    size_t done = 0;
    while (done < _input_queue.size() && done < MAX_EVENTS_PER_FRAME) {
        // Copied out: a handler may push more events and move the queue.
        InputEvent event = _input_queue[done];
        done++;
        _dispatch_input(event);
    }
    _input_queue.erase(_input_queue.begin(), _input_queue.begin() + static_cast<std::ptrdiff_t>(done));

    if (_root)
        _update_node(_root.get(), PauseMode::Stop, dt);
    for (size_t i = 0; i < _persistent.size(); i++)
        _update_node(_persistent[i].get(), PauseMode::Stop, dt);

    _timers.step(dt);
    _step_tweens(dt);

    _run_hooks(_layout_hooks);
    _run_hooks(_draw_hooks);
    _run_hooks(_render_hooks);

    _flush_frees();

    _time += dt;
    _frame_count++;
    _last_frame_cost = Clock::thread_cpu_msec() - cost_from;
    _in_frame = false;
}

void Tree::post(std::function<void()> fn) {
    std::lock_guard lock(_post_mutex);
    _posted.push_back(std::move(fn));
}

void Tree::push_input(InputEvent event) {
    _input_queue.push_back(std::move(event));
}

uint64_t Tree::add_global_input_hook(Handle<Node> owner, InputHook fn) {
    uint64_t id = _next_hook_id++;
    _input_hooks.push_back({id, owner, owner.id() != 0, std::move(fn)});
    return id;
}

void Tree::remove_global_input_hook(uint64_t hook_id) {
    std::erase_if(_input_hooks, [&](const InputHookEntry& h) { return h.id == hook_id; });
}

void Tree::set_ui_dispatch(InputHook fn) {
    _ui_dispatch = std::move(fn);
}

uint64_t Tree::add_layout_hook(Hook fn) {
    uint64_t id = _next_hook_id++;
    _layout_hooks.push_back({id, std::move(fn)});
    return id;
}

uint64_t Tree::add_draw_hook(Hook fn) {
    uint64_t id = _next_hook_id++;
    _draw_hooks.push_back({id, std::move(fn)});
    return id;
}

uint64_t Tree::add_render_hook(Hook fn) {
    uint64_t id = _next_hook_id++;
    _render_hooks.push_back({id, std::move(fn)});
    return id;
}

void Tree::remove_hook(uint64_t hook_id) {
    for (auto* hooks : {&_layout_hooks, &_draw_hooks, &_render_hooks})
        std::erase_if(*hooks, [&](const HookEntry& h) { return h.id == hook_id; });
}

std::vector<Node*> Tree::nodes_in_group(const std::string& group) const {
    std::vector<Node*> out;
    auto it = _groups.find(group);
    if (it == _groups.end())
        return out;
    out.reserve(it->second.index.size());
    for (Node* n : it->second.nodes)
        if (n)
            out.push_back(n);
    return out;
}

size_t Tree::group_size(const std::string& group) const {
    auto it = _groups.find(group);
    return it == _groups.end() ? 0 : it->second.index.size();
}

void Tree::walk(const std::function<void(Node*)>& fn) const {
    if (_root)
        _walk(_root.get(), fn);
    for (const auto& n : _persistent)
        _walk(n.get(), fn);
}

uint64_t Tree::after(double seconds, Node* owner, std::function<void()> fn) {
    return _timers.after(seconds, owner, std::move(fn));
}

void Tree::add_tween(std::shared_ptr<Tween> tween) {
    if (tween)
        _tweens.push_back(std::move(tween));
}

void Tree::_node_entered(Node* node) {
    _node_count++;
    for (const auto& g : node->groups())
        _group_add(g, node);
}

void Tree::_node_exiting(Node* node) {
    _node_count--;
    for (const auto& g : node->groups())
        _group_remove(g, node);
}

void Tree::_group_add(const std::string& group, Node* node) {
    Group& g = _groups[group];
    if (g.index.count(node))
        return;
    g.index.emplace(node, g.nodes.size());
    g.nodes.push_back(node);
}

// Leaves a hole so the others keep their order; holes are squeezed out once they are the majority.
void Tree::_group_remove(const std::string& group, Node* node) {
    auto git = _groups.find(group);
    if (git == _groups.end())
        return;
    Group& g = git->second;
    auto it = g.index.find(node);
    if (it == g.index.end())
        return;
    g.nodes[it->second] = nullptr;
    g.index.erase(it);
    g.holes++;
    if (g.index.empty()) {
        _groups.erase(git);
        return;
    }
    if (g.holes * 2 > g.nodes.size()) {
        std::erase(g.nodes, nullptr);
        for (size_t i = 0; i < g.nodes.size(); i++)
            g.index[g.nodes[i]] = i;
        g.holes = 0;
    }
}

void Tree::_queue_free(Node* node) {
    _free_queue.push_back(node->id());
}

namespace {

// The nodes that may take input now, in tree order.
void collect_input_nodes(Node* node, PauseMode inherited, bool paused, std::vector<Visit>& out) {
    if (node->is_queued_for_free())
        return;
    PauseMode mode = node->pause_mode == PauseMode::Inherit ? inherited : node->pause_mode;
    if (!paused || mode == PauseMode::Always)
        out.push_back({node, node->id()});
    for (const auto& c : node->children())
        collect_input_nodes(c.get(), mode, paused, out);
}

} // namespace

void Tree::_dispatch_input(InputEvent& event) {
    // Global hooks first, in order of adding. A copy, since a hook may add or remove hooks.
    std::vector<InputHookEntry> hooks = _input_hooks;
    for (auto& h : hooks) {
        if (event.handled)
            break;
        auto live = std::find_if(_input_hooks.begin(), _input_hooks.end(),
                                 [&](const InputHookEntry& e) { return e.id == h.id; });
        if (live == _input_hooks.end())
            continue;
        if (h.owned && !h.owner.get()) {
            _input_hooks.erase(live);
            continue;
        }
        h.fn(event);
    }

    // The nodes' stages go topmost first: last in tree order is drawn on top.
    auto node_stage = [&](bool unhandled) {
        if (event.handled)
            return;
        std::vector<Visit> visits;
        if (_root)
            collect_input_nodes(_root.get(), PauseMode::Stop, paused, visits);
        for (const auto& n : _persistent)
            collect_input_nodes(n.get(), PauseMode::Stop, paused, visits);
        uint64_t epoch = Node::_destroy_epoch();
        for (size_t i = visits.size(); i-- > 0 && !event.handled;) {
            Node* n = visits[i].node;
            if (Node::_destroy_epoch() != epoch && Node::find(visits[i].id) != n)
                continue;
            if (n->tree() != this || n->is_queued_for_free())
                continue;
            if (unhandled)
                n->unhandled_input(event);
            else
                n->input(event);
        }
    };
    node_stage(false);

    if (!event.handled && _ui_dispatch) {
        InputHook ui = _ui_dispatch;
        ui(event);
    }

    node_stage(true);
}

// Walks children by index and finds its place again after each child, so children added, removed or freed by an
// update never leave the walk pointing at a dead node.
void Tree::_update_node(Node* node, PauseMode inherited, double dt) {
    if (node->is_queued_for_free())
        return;
    PauseMode mode = node->pause_mode == PauseMode::Inherit ? inherited : node->pause_mode;
    const uint64_t id = node->id();
    const uint64_t epoch = Node::_destroy_epoch();
    auto gone = [&] { return (Node::_destroy_epoch() != epoch && Node::find(id) != node) || node->tree() != this; };

    if (!paused || mode == PauseMode::Always) {
        node->update(dt);
        if (gone() || node->is_queued_for_free())
            return;
    }
    if (!node->update_children)
        return;
    const auto& kids = node->children();
    size_t i = 0;
    while (i < kids.size()) {
        Node* c = kids[i].get();
        // Siblings lie apart on the heap: fetching the next one's header now hides its load behind this one's update.
        if (i + 1 < kids.size()) {
            const char* next = reinterpret_cast<const char*>(kids[i + 1].get());
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
        }
        const uint64_t cid = c->id();
        _update_node(c, mode, dt);
        if (gone() || node->is_queued_for_free())
            return;
        if (i < kids.size() && kids[i]->id() == cid) {
            i++;
            continue;
        }
        auto it = std::find_if(kids.begin(), kids.end(), [&](const auto& k) { return k->id() == cid; });
        if (it != kids.end())
            i = static_cast<size_t>(it - kids.begin()) + 1;
        // else the child left; the next one has moved into slot i
    }
}

void Tree::_run_hooks(std::vector<HookEntry>& hooks) {
    std::vector<HookEntry> copy = hooks;
    for (auto& h : copy) {
        bool live = std::any_of(hooks.begin(), hooks.end(), [&](const HookEntry& e) { return e.id == h.id; });
        if (live)
            h.fn();
    }
}

void Tree::_step_tweens(double dt) {
    // Tweens made during this step start with the next frame.
    std::vector<std::shared_ptr<Tween>> running = _tweens;
    for (auto& t : running)
        t->step(dt);
    std::erase_if(_tweens, [](const std::shared_ptr<Tween>& t) { return !t->is_running(); });
}

void Tree::_flush_frees() {
    for (int round = 0; round < MAX_FREE_ROUNDS && (!_free_queue.empty() || _root_pending); round++) {
        std::vector<uint64_t> queue = std::move(_free_queue);
        _free_queue.clear();
        for (uint64_t id : queue)
            if (Node* n = Node::find(id))
                _free_node(n);
        if (_root_pending && _free_queue.empty()) {
            _root_pending = false;
            _swap_root(std::move(_pending_root));
        }
    }
}

void Tree::_free_node(Node* node) {
    if (Node* p = node->parent()) {
        p->remove_child(node);
        return;
    }
    if (node == _root.get()) {
        if (node->is_inside_tree())
            node->_exit_tree();
        // An exit hook may have replaced the root already.
        if (node == _root.get())
            _root.reset();
        return;
    }
    for (auto it = _persistent.begin(); it != _persistent.end(); ++it) {
        if (it->get() != node)
            continue;
        if (node->is_inside_tree())
            node->_exit_tree();
        auto again = std::find_if(_persistent.begin(), _persistent.end(), [&](auto& p) { return p.get() == node; });
        if (again != _persistent.end())
            _persistent.erase(again);
        return;
    }
    // A detached node without a parent belongs to whoever holds it; that owner frees it.
}

void Tree::_swap_root(std::unique_ptr<Node> root) {
    _swapping = true;
    if (_key_pending) {
        _scene_key = _pending_key;
        _key_pending = false;
    }
    if (_root) {
        if (_root->is_inside_tree())
            _root->_exit_tree();
        _root.reset();
#if defined(__GLIBC__)
        // The screen just freed (a battle's meshes, pools and pictures) leaves its pages in the allocator's free
        // lists, where the process keeps them resident: they go back to the system while the change is covered.
        malloc_trim(0);
#endif
    }
    _root = std::move(root);
    if (_root) {
        _root->_enter_tree(this);
        if (_root && _root->is_inside_tree())
            _root->_ready_tree();
    }
    _swapping = false;
}

void Tree::_walk(Node* node, const std::function<void(Node*)>& fn) const {
    fn(node);
    for (const auto& c : node->children())
        _walk(c.get(), fn);
}
