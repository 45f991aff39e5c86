#pragma once
// The last step of every whole-screen scene: draw the tree (its scene and the nodes that outlive scenes, such as
// toasts and the transition's cover) on black at the stage's scale, and write the PNG.

#include <string>

class CanvasRenderer;
class Tree;

class Image;

namespace ShotOutput {

// Draws tree at width × height with the stage scaled by scale; an empty image when drawing failed.
Image render(CanvasRenderer& renderer, Tree& tree, int width, int height, double scale);

// Draws tree at width × height with the stage scaled by scale and writes it to out. Returns 0, or 1 after saying
// on stderr what failed. The draw calls of the frame are left in renderer.stats().
int render_and_save(CanvasRenderer& renderer, Tree& tree, int width, int height, double scale, const std::string& out);

} // namespace ShotOutput
