#pragma once

#include "engine/ui/box_container.h"

// A row of children, left to right.
class HBoxContainer : public BoxContainer {
public:
    HBoxContainer() : BoxContainer(false) {}
};
