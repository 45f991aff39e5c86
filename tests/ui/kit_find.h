#pragma once
// Finding the kit's widgets in a built tree by what they show.

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

// Every node of type T under root (root included), in tree order.
template <class T> void collect(Node* root, std::vector<T*>& out) {
    if (!root || root->is_queued_for_free())
        return;
    if (auto* t = dynamic_cast<T*>(root))
        out.push_back(t);
    for (size_t i = 0; i < root->child_count(); i++)
        collect(root->child(i), out);
}

template <class T> std::vector<T*> all_of(Node* root) {
    std::vector<T*> out;
    collect(root, out);
    return out;
}

inline Button* button_with(Node* root, const std::string& text) {
    for (Button* b : all_of<Button>(root))
        if (b->text == text)
            return b;
    return nullptr;
}

inline Label* label_with(Node* root, const std::string& text) {
    for (Label* l : all_of<Label>(root))
        if (l->text == text)
            return l;
    return nullptr;
}

// Every label text under root, in tree order.
inline std::vector<std::string> texts(Node* root) {
    std::vector<std::string> out;
    for (Label* l : all_of<Label>(root))
        out.push_back(l->text);
    return out;
}
