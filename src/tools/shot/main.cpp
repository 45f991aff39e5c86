// korvelin-shot: renders a named scene offscreen into a PNG, for golden images and review.
//   korvelin-shot --scene canvas-gallery --out gallery.png [--size 720x1280] [--frames N] [--lang vi|en]
//   korvelin-shot --scene atlas [--campaign ID] [--lang vi|en] [--theme NAME] [--scale S] [--backdrop RRGGBB]
//                 --out atlas.png
// A scene is one of the tool's own (canvas-gallery, ui-gallery, ui-kit, ui-kit-2, results, atlas) or any scene the
// game registers, by
// its key. The game's services run on a temporary save folder, so a picture never touches the player's profile.
// The atlas scene writes the battlefield's baked sprite atlas at its own size.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/node.h"
#include "engine/core/scene_registry.h"
#include "engine/core/temp_dir.h"
#include "engine/core/tree.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/font.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_device.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_gallery.h"
#include "loc/loc.h"
#include "services/services.h"
#include "tools/shot/atlas_shot.h"
#include "tools/shot/canvas_gallery.h"
#include "ui/results_gallery.h"
#include "ui/toast.h"
#include "ui/ui_kit_gallery.h"

namespace {

constexpr double STAGE_W = 720;
constexpr double STAGE_H = 1280;

struct Options {
    std::string scene;
    std::string out;
    int width = 720;
    int height = 1280;
    int frames = 2;
    std::string lang = "vi";
    bool size_given = false;
    bool frames_given = false;
    AtlasShotOptions atlas;
};

void usage() {
    std::fprintf(stderr, "usage: korvelin-shot --scene NAME --out FILE.png [--size WxH] [--frames N] [--lang vi|en]\n"
                         "       korvelin-shot --scene atlas [--campaign ID] [--lang vi|en] [--theme NAME] [--scale S]"
                         " [--backdrop RRGGBB] --out FILE.png\n"
                         "scenes: canvas-gallery, ui-gallery, ui-kit, ui-kit-2, results, atlas");
    for (const std::string& key : SceneRegistry::keys())
        std::fprintf(stderr, ", %s", key.c_str());
    std::fprintf(stderr, "\n");
}

bool parse_size(const std::string& text, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0;
    int used = 0;
    // The whole text: "720x1280junk" or "720x1280 " is not a size.
    if (std::sscanf(text.c_str(), "%d%c%d%n", &a, &x, &b, &used) != 3 || (x != 'x' && x != 'X') ||
        used != static_cast<int>(text.size()))
        return false;
    if (a < 1 || b < 1 || a > 8192 || b > 8192)
        return false;
    w = a;
    h = b;
    return true;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--scene")
            o.scene = value();
        else if (arg == "--out")
            o.out = value();
        else if (arg == "--size") {
            if (!parse_size(value(), o.width, o.height))
                return false;
            o.size_given = true;
        } else if (arg == "--frames") {
            o.frames = std::max(1, std::min(600, std::atoi(value().c_str())));
            o.frames_given = true;
        } else if (arg == "--lang") {
            o.lang = value();
            if (o.lang != "vi" && o.lang != "en")
                return false;
        } else if (arg == "--campaign")
            o.atlas.campaign = value();
        else if (arg == "--theme")
            o.atlas.theme = value();
        else if (arg == "--scale") {
            char* end = nullptr;
            std::string text = value();
            o.atlas.scale = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !(o.atlas.scale > 0 && o.atlas.scale <= 8))
                return false;
        } else if (arg == "--backdrop") {
            std::string text = value();
            char* end = nullptr;
            long rgb = std::strtol(text.c_str(), &end, 16);
            if (text.size() != 6 || *end != '\0' || rgb < 0)
                return false;
            o.atlas.backdrop = static_cast<int>(rgb);
        } else
            return false;
    }
    return !o.scene.empty() && !o.out.empty();
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    // The kit's sheet is two portrait screens tall, and its animations settle within a second.
    if (options.scene == "ui-kit") {
        if (!options.size_given)
            options.height = static_cast<int>(UiKitGallery::HEIGHT * options.width / UiKitGallery::WIDTH);
        if (!options.frames_given)
            options.frames = UiKitGallery::FRAMES;
    }
    // The second kit sheets: a column of portrait screens, shown once every star, count and fill has played.
    if (options.scene == "results" || options.scene == "ui-kit-2") {
        const int screens =
            options.scene == "results" ? ResultsGallery::RESULT_SCREENS : ResultsGallery::WIDGET_SCREENS;
        if (!options.size_given)
            options.height =
                static_cast<int>(screens * ResultsGallery::SCREEN_HEIGHT * options.width / ResultsGallery::WIDTH);
        if (!options.frames_given)
            options.frames = ResultsGallery::FRAMES;
    }
    std::unique_ptr<GlContext> gl = GlContext::create_hidden();
    if (!gl) {
        std::fprintf(stderr, "korvelin-shot: no OpenGL 3.3 context (try SDL_VIDEODRIVER=offscreen)\n");
        return 1;
    }
    Font::use_content_fallbacks();
    // Glyph pictures at the output's scale, so that text is as sharp as in the game window.
    double scale = std::min(options.width / STAGE_W, options.height / STAGE_H);
    Font::set_oversampling(scale);

    TempDir save_dir("korvelin-shot");
    if (save_dir.path().empty()) {
        std::fprintf(stderr, "korvelin-shot: no temporary folder for the save files\n");
        return 1;
    }
    ServicesOptions services_options;
    services_options.user_dir = save_dir.path();
    Services services(services_options);
    services.adopt(std::make_unique<Toast>());
    Loc::set_lang(options.lang);
    if (options.scene == "atlas") {
        options.atlas.lang = options.lang;
        options.atlas.out = options.out;
        return AtlasShot::run(options.atlas);
    }

    Tree tree;
    CanvasRenderer renderer;
    // Every scene lays its controls out through the UI system, as in the game, over all the picture shows.
    Gui gui;
    gui.view_rect = Rect2(0, 0, options.width / scale, options.height / scale);
    gui.attach(tree);
    std::unique_ptr<Node> root;
    if (options.scene == "canvas-gallery")
        root = CanvasGallery::build(renderer);
    else if (options.scene == "ui-gallery")
        root = UiGallery::build();
    else if (options.scene == "ui-kit")
        root = UiKitGallery::build();
    else if (options.scene == "results")
        root = ResultsGallery::build_results();
    else if (options.scene == "ui-kit-2")
        root = ResultsGallery::build_widgets();
    else if (SceneRegistry::has(options.scene))
        root = SceneRegistry::build(options.scene);
    if (!root) {
        std::fprintf(stderr, "korvelin-shot: unknown scene \"%s\"\n", options.scene.c_str());
        usage();
        return 2;
    }
    tree.set_root(std::move(root));
    Transform2D view(Vec2(scale, 0), Vec2(0, scale), Vec2());
    renderer.set_screen(view, options.width, options.height);
    for (int i = 0; i < options.frames; ++i)
        tree.frame(1.0 / 60.0);

    std::vector<Node*> roots{tree.root()};
    for (Node* n : tree.persistent_nodes())
        roots.push_back(n);
    Image image = renderer.render_to_image(roots, options.width, options.height, view, false, {0, 0, 0, 1});
    if (image.empty()) {
        std::fprintf(stderr, "korvelin-shot: rendering failed\n");
        return 1;
    }
    std::string error = image.save_png(options.out);
    if (!error.empty()) {
        std::fprintf(stderr, "korvelin-shot: cannot write %s: %s\n", options.out.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s: %dx%d, %d draw calls\n", options.out.c_str(), options.width, options.height,
                renderer.stats().draw_calls);
    return 0;
}
