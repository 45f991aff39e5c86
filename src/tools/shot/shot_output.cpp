/*
 * Renders a tree's scene root together with its persistent nodes into one image, and turns a
 * failed render or write into a message and exit code 1.
 */
#include "tools/shot/shot_output.h"

#include <cstdio>
#include <vector>

#include "engine/core/tree.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/image.h"

// width and height are output pixels, so the caller scales them as well: a stage 720 wide at scale
// 1.5 needs a width of 1080.
Image ShotOutput::render(CanvasRenderer& renderer, Tree& tree, int width, int height, double scale) {
    const Transform2D view(Vec2(scale, 0), Vec2(0, scale), Vec2());
    std::vector<Node*> roots{tree.root()};
    for (Node* n : tree.persistent_nodes())
        roots.push_back(n);
    return renderer.render_to_image(roots, width, height, view, false, {0, 0, 0, 1});
}

int ShotOutput::render_and_save(CanvasRenderer& renderer, Tree& tree, int width, int height, double scale,
                                const std::string& out) {
    Image image = render(renderer, tree, width, height, scale);
    if (image.empty()) {
        std::fprintf(stderr, "korvelin-shot: rendering failed\n");
        return 1;
    }
    // save_png reports success as an empty string.
    if (std::string error = image.save_png(out); !error.empty()) {
        std::fprintf(stderr, "korvelin-shot: cannot write %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
