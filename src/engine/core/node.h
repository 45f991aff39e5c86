#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Tree;
struct InputEvent;

// What a node does while its tree is paused: Stop skips update and input, Always keeps running, Inherit takes the
// parent's mode (the scene root inherits Stop).
enum class PauseMode { Inherit, Always, Stop };

// An object of the scene tree. A node owns its children in order; hooks run as it enters the tree, once when it is
// first ready, every frame and when it leaves. Nodes are freed with free_later(), at the end of the frame, so
// anything that still points at one during the frame stays valid; across frames hold a Handle.
class Node {
public:
    using PauseMode = ::PauseMode;

    Node();
    explicit Node(std::string node_name);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Unique for the life of the program, never reused; never 0.
    uint64_t id() const { return _id; }
    // The live node with this id, or null once it is freed. Any thread may ask.
    static Node* find(uint64_t id);
    // How many nodes exist (in a tree or not).
    static size_t live_count();

    std::string name;
    PauseMode pause_mode = PauseMode::Inherit;
    // False: the frame's update walk leaves out this node's children (the node itself still updates). For a node
    // whose children have no update of their own because it steps them itself.
    bool update_children = true;

    Node* parent() const { return _parent; }
    // Constructs a T from the arguments and adds it as the last child; the pointer is valid until it is freed.
    template <class T, class... A> T* add(A&&... args) {
        auto child = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = child.get();
        add_child(std::move(child));
        return raw;
    }
    // Adds the node as the last child and returns it; null (and nothing added) for a null node.
    Node* add_child(std::unique_ptr<Node> child);
    // Takes a child out (leaving the tree first) and hands it back; null when it is not a child of this node.
    std::unique_ptr<Node> remove_child(Node* child);
    // Moves a child to position index among its siblings (clamped to the last position).
    void move_child(Node* child, size_t index);
    const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
    size_t child_count() const { return _children.size(); }
    Node* child(size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
    // The first direct child with that name, or null.
    Node* find_child(const std::string& child_name) const;
    // Position among the parent's children; 0 without a parent.
    size_t index_in_parent() const;
    // True when node is this node or lies below it.
    bool is_ancestor_of(const Node* node) const;
    // Whether this node or one below it is a UI control: the layout walk passes by subtrees without any.
    bool holds_controls() const { return _controls_below > 0; }
    // What the renderer finds in a node: a drawing item, a canvas layer or neither. Set once by those classes, so
    // that the walks of every frame tell them apart without a dynamic_cast per node.
    enum class DrawRole : uint8_t { None, Item, Layer };
    DrawRole draw_role() const { return _draw_role; }

    // Frees the node (and its children) at the end of the current frame. Calling it twice changes nothing.
    void free_later();
    bool is_queued_for_free() const { return _queued_for_free; }

    bool is_inside_tree() const { return _tree != nullptr; }
    Tree* tree() const { return _tree; }
    // Whether update and input reach this node now: always when the tree runs, by pause mode when it is paused.
    bool can_process() const;

    // Named groups; a node in a tree is listed by Tree::nodes_in_group.
    void add_to_group(const std::string& group);
    void remove_from_group(const std::string& group);
    bool is_in_group(const std::string& group) const;
    const std::vector<std::string>& groups() const { return _groups; }

    // Called on entering a tree, parent before children.
    virtual void on_enter() {}
    // Called once in the node's life, the first time it is in a tree, after its children are ready.
    virtual void on_ready() {}
    // Called on leaving a tree, children before parent.
    virtual void on_exit() {}
    // Once a frame, in tree order (parent before children), with the frame's real time in seconds.
    virtual void update(double dt) { (void)dt; }
    // First input stage, before the UI controls; topmost (last in tree order) node first.
    virtual void input(InputEvent& event) { (void)event; }
    // Last input stage, for events no control and no earlier stage handled; topmost node first.
    virtual void unhandled_input(InputEvent& event) { (void)event; }

protected:
    void set_draw_role(DrawRole role) { _draw_role = role; }
    // Called by the UI's controls as they are made, before they have a parent.
    void mark_as_control() {
        if (!_is_control) {
            _is_control = true;
            _add_controls(1);
        }
    }

private:
    friend class Tree;

    // Adds n to the count of controls of this node and of every node above it.
    void _add_controls(int64_t n) {
        for (Node* p = this; p; p = p->_parent)
            p->_controls_below = static_cast<uint32_t>(static_cast<int64_t>(p->_controls_below) + n);
    }

    // Bumped whenever any node is destroyed, so a traversal can tell cheaply that its pointers may be stale. Inline:
    // the frame's walk asks after every node.
    static uint64_t _destroy_epoch() { return _destroyed.load(std::memory_order_relaxed); }
    static inline std::atomic<uint64_t> _destroyed{0};

    void _enter_tree(Tree* tree);
    void _ready_tree();
    void _exit_tree();

    uint64_t _id;
    Node* _parent = nullptr;
    Tree* _tree = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::string> _groups;
    bool _queued_for_free = false;
    bool _ready_done = false;
    bool _is_control = false;
    DrawRole _draw_role = DrawRole::None;
    // Controls in this subtree, this node included; kept by add_child and remove_child.
    uint32_t _controls_below = 0;
};
