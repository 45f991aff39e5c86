#pragma once

#include <memory>

class Node;

// The review sheet of the UI layer on the 720 × 1280 stage: every control and container, style boxes with
// borders, radii, shadows and skew, wrapped Vietnamese text, trimmed and outlined labels, text fields, a grid, a
// flow of chips, a part-scrolled scroll area with its bar, texture stretch modes and buttons in each state.
// korvelin-shot renders it (--scene ui-gallery) and a golden-image test pins it.
class UiGallery {
public:
    static std::unique_ptr<Node> build();
};
