#include "engine/core/node.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "engine/core/tree.h"

namespace {

// Nodes may be built on a loading thread, so the id registry is locked; ids only ever grow.
struct Registry {
    std::mutex mutex;
    std::unordered_map<uint64_t, Node*> nodes;
    uint64_t next_id = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

std::atomic<uint64_t> destroyed{0};

} // namespace

Node::Node() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    _id = r.next_id++;
    r.nodes.emplace(_id, this);
}

Node::Node(std::string node_name) : Node() {
    name = std::move(node_name);
}

Node::~Node() {
    // A node normally leaves its tree before it dies; this only keeps the tree's books straight if it did not.
    if (_tree)
        _tree->_node_exiting(this);
    _children.clear();
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        r.nodes.erase(_id);
    }
    destroyed.fetch_add(1, std::memory_order_relaxed);
}

Node* Node::find(uint64_t id) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.nodes.find(id);
    return it == r.nodes.end() ? nullptr : it->second;
}

size_t Node::live_count() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.nodes.size();
}

uint64_t Node::_destroy_epoch() {
    return destroyed.load(std::memory_order_relaxed);
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child)
        return nullptr;
    Node* raw = child.get();
    raw->_parent = this;
    _children.push_back(std::move(child));
    if (_tree) {
        raw->_enter_tree(_tree);
        if (raw->_tree)
            raw->_ready_tree();
    }
    return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    auto position = [&] {
        return std::find_if(_children.begin(), _children.end(), [&](const auto& c) { return c.get() == child; });
    };
    if (!child || position() == _children.end())
        return nullptr;
    if (child->_tree)
        child->_exit_tree();
    // The exit hooks may have rearranged the children.
    auto it = position();
    if (it == _children.end())
        return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    _children.erase(it);
    out->_parent = nullptr;
    return out;
}

void Node::move_child(Node* child, size_t index) {
    auto it = std::find_if(_children.begin(), _children.end(), [&](const auto& c) { return c.get() == child; });
    if (it == _children.end())
        return;
    std::unique_ptr<Node> held = std::move(*it);
    _children.erase(it);
    index = std::min(index, _children.size());
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(held));
}

Node* Node::find_child(const std::string& child_name) const {
    for (const auto& c : _children)
        if (c->name == child_name)
            return c.get();
    return nullptr;
}

size_t Node::index_in_parent() const {
    if (!_parent)
        return 0;
    const auto& siblings = _parent->_children;
    for (size_t i = 0; i < siblings.size(); i++)
        if (siblings[i].get() == this)
            return i;
    return 0;
}

bool Node::is_ancestor_of(const Node* node) const {
    for (; node; node = node->_parent)
        if (node == this)
            return true;
    return false;
}

void Node::free_later() {
    if (_queued_for_free)
        return;
    _queued_for_free = true;
    Tree* t = _tree ? _tree : Tree::current();
    if (t)
        t->_queue_free(this);
}

bool Node::can_process() const {
    if (!_tree)
        return false;
    if (!_tree->paused)
        return true;
    for (const Node* n = this; n; n = n->_parent)
        if (n->pause_mode != PauseMode::Inherit)
            return n->pause_mode == PauseMode::Always;
    return false;
}

void Node::add_to_group(const std::string& group) {
    if (is_in_group(group))
        return;
    _groups.push_back(group);
    if (_tree)
        _tree->_group_add(group, this);
}

void Node::remove_from_group(const std::string& group) {
    auto it = std::find(_groups.begin(), _groups.end(), group);
    if (it == _groups.end())
        return;
    _groups.erase(it);
    if (_tree)
        _tree->_group_remove(group, this);
}

bool Node::is_in_group(const std::string& group) const {
    return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

void Node::_enter_tree(Tree* tree) {
    _tree = tree;
    tree->_node_entered(this);
    on_enter();
    // Children added by on_enter have entered already.
    for (size_t i = 0; i < _children.size() && _tree == tree; i++) {
        Node* c = _children[i].get();
        if (c->_tree != tree)
            c->_enter_tree(tree);
    }
}

void Node::_ready_tree() {
    Tree* tree = _tree;
    for (size_t i = 0; i < _children.size() && _tree == tree; i++) {
        Node* c = _children[i].get();
        if (c->_tree == tree)
            c->_ready_tree();
    }
    if (_tree == tree && !_ready_done) {
        _ready_done = true;
        on_ready();
    }
}

void Node::_exit_tree() {
    Tree* tree = _tree;
    for (size_t i = _children.size(); i-- > 0;) {
        if (i >= _children.size())
            continue;
        Node* c = _children[i].get();
        if (c->_tree == tree)
            c->_exit_tree();
    }
    on_exit();
    if (_tree == tree) {
        tree->_node_exiting(this);
        _tree = nullptr;
    }
}
