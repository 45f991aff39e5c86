#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/node.h"

// A weak reference to a node by its id. Anything that outlives a frame and points at a node holds one: get() is
// null once the node is freed (or when it is not a T), so a stale target can never be dereferenced.
template <class T> class Handle {
public:
    Handle() = default;
    // Implicit, so a T* can be passed wherever a handle is expected.
    Handle(T* object) : _id(object ? object->id() : 0) {}
    // A handle to a derived class converts to a handle to its base.
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : _id(other.id()) {}

    // The node, or null when it has been freed or is not a T.
    T* get() const {
        if (_id == 0)
            return nullptr;
        Node* node = Node::find(_id);
        if constexpr (std::is_same_v<std::remove_cv_t<T>, Node>) {
            return node;
        } else {
            // Most handles name the node's own class: that is told from its type alone, without a cast search.
            if (node && &typeid(*node) == &typeid(T))
                return static_cast<T*>(node);
            return dynamic_cast<T*>(node);
        }
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // The id this handle refers to (0 for an empty handle), alive or not.
    uint64_t id() const { return _id; }
    void reset() { _id = 0; }

    template <class U> bool operator==(const Handle<U>& other) const { return _id == other.id(); }

private:
    uint64_t _id = 0;
};
