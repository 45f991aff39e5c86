#include "engine/core/node.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/core/tree.h"

namespace {

// Ids to live nodes in open addressing. Only the main thread reads it without the lock; every change is made under
// the lock, and a change that moves the slots (growing) only on the main thread, which then cannot be reading. A
// removal only marks its slot, which a lock-free reader sees either before or after, never half made.
class IdTable {
public:
    Node* find(uint64_t id) const {
        if (!_slots)
            return nullptr;
        for (size_t i = _home(id);; i = (i + 1) & _mask) {
            uint64_t k = _slots[i].id.load(std::memory_order_acquire);
            if (k == id)
                return _slots[i].node.load(std::memory_order_relaxed);
            if (k == EMPTY)
                return nullptr;
        }
    }
    // The id must be new (ids are never reused).
    void insert(uint64_t id, Node* node) {
        if ((_used + 1) * 2 > _capacity())
            _rebuild();
        size_t i = _home(id);
        while (true) {
            uint64_t k = _slots[i].id.load(std::memory_order_relaxed);
            if (k == EMPTY || k == GONE)
                break;
            i = (i + 1) & _mask;
        }
        if (_slots[i].id.load(std::memory_order_relaxed) == EMPTY)
            _used++;
        _slots[i].node.store(node, std::memory_order_relaxed);
        _slots[i].id.store(id, std::memory_order_release);
        _size++;
    }
    bool erase(uint64_t id) {
        if (!_slots)
            return false;
        for (size_t i = _home(id);; i = (i + 1) & _mask) {
            uint64_t k = _slots[i].id.load(std::memory_order_relaxed);
            if (k == id) {
                _slots[i].id.store(GONE, std::memory_order_release);
                _size--;
                return true;
            }
            if (k == EMPTY)
                return false;
        }
    }
    size_t size() const { return _size; }

private:
    static constexpr uint64_t EMPTY = 0;
    static constexpr uint64_t GONE = ~uint64_t{0};
    struct Slot {
        std::atomic<uint64_t> id{EMPTY};
        std::atomic<Node*> node{nullptr};
    };

    size_t _capacity() const { return _slots ? _mask + 1 : 0; }
    // Fibonacci hashing spreads the consecutive ids over the table.
    size_t _home(uint64_t id) const { return static_cast<size_t>((id * 0x9E3779B97F4A7C15ull) >> _shift) & _mask; }
    // At most a quarter full afterwards, removed slots dropped.
    void _rebuild() {
        size_t capacity = 16;
        int bits = 4;
        while (capacity < 4 * (_size + 1)) {
            capacity *= 2;
            bits++;
        }
        std::unique_ptr<Slot[]> old = std::move(_slots);
        size_t old_capacity = old ? _mask + 1 : 0;
        _slots = std::make_unique<Slot[]>(capacity);
        _mask = capacity - 1;
        _shift = 64 - bits;
        _size = 0;
        _used = 0;
        for (size_t i = 0; i < old_capacity; i++) {
            uint64_t k = old[i].id.load(std::memory_order_relaxed);
            if (k != EMPTY && k != GONE)
                insert(k, old[i].node.load(std::memory_order_relaxed));
        }
    }

    std::unique_ptr<Slot[]> _slots;
    size_t _mask = 0;
    int _shift = 60;
    size_t _size = 0;
    // Slots holding a node or marked removed.
    size_t _used = 0;
};

// Nodes may be built on a loading thread. Those made there go into a side map (always under the lock), so that the
// main table grows only on the main thread and its lookups there, the frame's many Handle reads, take no lock.
struct Registry {
    std::mutex mutex;
    IdTable main;
    std::unordered_map<uint64_t, Node*> side;
    std::atomic<size_t> side_count{0};
    uint64_t next_id = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

// The thread that started the program (static initialisation runs on it). A node made before this is set counts as
// made elsewhere, which is only slower.
const std::thread::id MAIN_THREAD = std::this_thread::get_id();

bool on_main_thread() {
    return std::this_thread::get_id() == MAIN_THREAD;
}

} // namespace

Node::Node() {
    Registry& r = registry();
    bool main = on_main_thread();
    std::lock_guard lock(r.mutex);
    _id = r.next_id++;
    if (main) {
        r.main.insert(_id, this);
    } else {
        r.side.emplace(_id, this);
        r.side_count.store(r.side.size(), std::memory_order_release);
    }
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
        if (!r.main.erase(_id) && r.side.erase(_id) > 0)
            r.side_count.store(r.side.size(), std::memory_order_release);
    }
    _destroyed.fetch_add(1, std::memory_order_relaxed);
}

Node* Node::find(uint64_t id) {
    Registry& r = registry();
    if (on_main_thread()) {
        if (Node* n = r.main.find(id))
            return n;
        // A node from another thread was handed over through a lock (a post), so its count is seen here.
        if (r.side_count.load(std::memory_order_acquire) == 0)
            return nullptr;
        std::lock_guard lock(r.mutex);
        auto it = r.side.find(id);
        return it == r.side.end() ? nullptr : it->second;
    }
    std::lock_guard lock(r.mutex);
    if (Node* n = r.main.find(id))
        return n;
    auto it = r.side.find(id);
    return it == r.side.end() ? nullptr : it->second;
}

size_t Node::live_count() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.main.size() + r.side.size();
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child)
        return nullptr;
    Node* raw = child.get();
    raw->_parent = this;
    _children.push_back(std::move(child));
    if (raw->_controls_below > 0)
        _add_controls(raw->_controls_below);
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
    if (!child)
        return nullptr;
    auto found = position();
    if (found == _children.end())
        return nullptr;
    size_t index = static_cast<size_t>(found - _children.begin());
    if (child->_tree)
        child->_exit_tree();
    // The exit hooks may have rearranged the children; unless it still stands where it stood, look again.
    auto it = index < _children.size() && _children[index].get() == child
                  ? _children.begin() + static_cast<std::ptrdiff_t>(index)
                  : position();
    if (it == _children.end())
        return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    _children.erase(it);
    out->_parent = nullptr;
    if (out->_controls_below > 0)
        _add_controls(-static_cast<int64_t>(out->_controls_below));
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
