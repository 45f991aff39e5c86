/*
 * With no atlas to serve, get() is always null and the other calls have no side effects.
 */
#include "services/sprites.h"

Sprites* Sprites::get() {
    return nullptr;
}

void Sprites::ensure_fresh() {}

std::string Sprites::tower_skin() const {
    return "";
}

void Sprites::attach(Node* node) {
    (void)node;
}
