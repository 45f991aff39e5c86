#pragma once

#include <memory>

class CanvasRenderer;
class Node;

// The review sheet of the drawing layer on the 720 × 1280 stage: every canvas primitive, each blend mode,
// anti-aliasing on and off, generated gradient and noise images, tints above 1, clipping to a parent's drawing,
// texture regions, tiling, mirroring and mipmaps, and Vietnamese text with outlines, wrapping and symbols.
class CanvasGallery {
public:
    // Builds the scene. The renderer bakes the gallery's sprite pictures offscreen (the same way the game bakes
    // its atlas); without GL they are drawn blank. Null when the packed content's fonts are missing.
    static std::unique_ptr<Node> build(CanvasRenderer& renderer);
};
