#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/input_event.h"
#include "engine/core/node.h"
#include "engine/core/timer.h"

class Tween;

// The scene tree: the current scene's root, the nodes that persist across scenes (global services), and the
// frame. frame(dt) runs, in this order: work posted from other threads, input (global hooks and the nodes' input(),
// then the UI dispatcher, then unhandled_input), update in tree order, timers and tweens, the layout hooks, the draw
// hooks, the render hooks, and last the frees and a pending scene change. The layers above install their work as hooks.
class Tree {
public:
    using InputHook = std::function<void(InputEvent&)>;
    using Hook = std::function<void()>;

    Tree();
    ~Tree();
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    // The running tree: the one made last (or made current, or running a frame); null when there is none.
    static Tree* current();
    void make_current();

    // The current scene's root (null when there is none).
    Node* root() const { return _root.get(); }
    // Replaces the scene: the old root leaves the tree and is freed, the new one enters. During a frame the swap
    // waits for the end of the frame, so nothing running now loses its objects.
    void set_root(std::unique_ptr<Node> root);
    // Builds the scene of key through SceneRegistry and makes it the root at the end of this frame (at once
    // outside a frame). False, and the scene stays, when no factory is registered for key or it built nothing.
    bool change_scene(const std::string& key);
    // Same with a root built beforehand (by a background load); key is only remembered.
    void change_scene_to(std::unique_ptr<Node> root, const std::string& key = "");
    // Key of the scene last changed to ("" before any).
    const std::string& scene_key() const { return _scene_key; }

    // Nodes that live across scene changes (global services); they come after the scene in tree order.
    Node* add_persistent(std::unique_ptr<Node> node);
    template <class T, class... A> T* add_persistent(A&&... args) {
        auto node = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = node.get();
        add_persistent(std::move(node));
        return raw;
    }
    std::vector<Node*> persistent_nodes() const;

    // One frame of dt real seconds (negative or NaN counts as 0). A frame() called from inside a frame is ignored.
    void frame(double dt);
    bool in_frame() const { return _in_frame; }
    // Frames completed since the tree was made.
    uint64_t frame_count() const { return _frame_count; }
    // Real seconds stepped so far.
    double time() const { return _time; }
    // The main thread's CPU time of the last finished frame() in milliseconds (Clock::thread_cpu_msec): the
    // frame's own work, drawing submitted included, without the wait for the display that follows it.
    double last_frame_cost_msec() const { return _last_frame_cost; }

    // Runs fn on the main thread at the start of the next frame, before input. Any thread may call it: this is how
    // background loads and network completions hand their results back.
    void post(std::function<void()> fn);

    // Queues an event for the input stage of the next frame. Events pushed by an input handler (synthetic
    // pointer events) are dispatched in the same frame, after the ones already queued.
    void push_input(InputEvent event);
    // Sees every event before the UI; may mark it handled. Dropped by itself when owner is freed.
    uint64_t add_global_input_hook(Handle<Node> owner, InputHook fn);
    void remove_global_input_hook(uint64_t hook_id);
    // The UI layer's dispatcher: the stage between the global hooks and unhandled input.
    void set_ui_dispatch(InputHook fn);

    // Hooks of the layers above, called once a frame in order of adding. Each returns an id for remove_hook.
    uint64_t add_layout_hook(Hook fn);
    uint64_t add_draw_hook(Hook fn);
    uint64_t add_render_hook(Hook fn);
    void remove_hook(uint64_t hook_id);

    // While paused, nodes whose effective pause mode is Stop get no update and no input. Timers and tweens keep
    // running.
    bool paused = false;

    // Nodes in the tree that are in the group, in the order they joined it.
    std::vector<Node*> nodes_in_group(const std::string& group) const;
    size_t group_size(const std::string& group) const;
    // Calls fn on every node of the tree in tree order (scene first, then the persistent nodes).
    void walk(const std::function<void(Node*)>& fn) const;
    // Nodes in the tree.
    size_t node_count() const { return _node_count; }

    Timers& timers() { return _timers; }
    // Shorthand for timers().after.
    uint64_t after(double seconds, Node* owner, std::function<void()> fn);
    // Registers a tween to be stepped every frame (Tween::create does this).
    void add_tween(std::shared_ptr<Tween> tween);
    size_t tween_count() const { return _tweens.size(); }

private:
    friend class Node;

    struct InputHookEntry {
        uint64_t id;
        Handle<Node> owner;
        bool owned;
        InputHook fn;
    };
    struct HookEntry {
        uint64_t id;
        Hook fn;
    };
    struct Group {
        std::vector<Node*> nodes;
        std::unordered_map<Node*, size_t> index;
        size_t holes = 0;
    };

    // Called by Node as nodes enter and leave.
    void _node_entered(Node* node);
    void _node_exiting(Node* node);
    void _group_add(const std::string& group, Node* node);
    void _group_remove(const std::string& group, Node* node);
    void _queue_free(Node* node);

    void _dispatch_input(InputEvent& event);
    void _update_node(Node* node, PauseMode inherited, double dt);
    void _run_hooks(std::vector<HookEntry>& hooks);
    void _step_tweens(double dt);
    void _flush_frees();
    void _swap_root(std::unique_ptr<Node> root);
    void _free_node(Node* node);
    void _walk(Node* node, const std::function<void(Node*)>& fn) const;

    std::unique_ptr<Node> _root;
    std::vector<std::unique_ptr<Node>> _persistent;
    std::string _scene_key;
    bool _root_pending = false;
    std::unique_ptr<Node> _pending_root;
    std::string _pending_key;
    bool _key_pending = false;

    std::mutex _post_mutex;
    std::vector<std::function<void()>> _posted;
    std::vector<InputEvent> _input_queue;
    std::vector<InputHookEntry> _input_hooks;
    InputHook _ui_dispatch;
    std::vector<HookEntry> _layout_hooks;
    std::vector<HookEntry> _draw_hooks;
    std::vector<HookEntry> _render_hooks;
    uint64_t _next_hook_id = 1;

    std::unordered_map<std::string, Group> _groups;
    std::vector<uint64_t> _free_queue;
    Timers _timers;
    std::vector<std::shared_ptr<Tween>> _tweens;

    size_t _node_count = 0;
    uint64_t _frame_count = 0;
    double _time = 0;
    double _last_frame_cost = 0;
    bool _in_frame = false;
    bool _swapping = false;
};
