#pragma once

#include "engine/ui/box_container.h"

// A column of children, top to bottom.
class VBoxContainer : public BoxContainer {
public:
    VBoxContainer() : BoxContainer(true) {}
};
