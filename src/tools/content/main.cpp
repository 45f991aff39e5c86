// korvelin-content: checks the packed content and draws map previews.
//   korvelin-content check [--content DIR]                      one problem a line; exit 1 when there is any
//   korvelin-content stats [--content DIR]                      counts per kind as one JSON object
//   korvelin-content enemies [--content DIR]                    the drawer each enemy kind's body takes
//   korvelin-content map MAP_ID --out FILE.png [--content DIR]  a preview of the map
// DIR is a content root (data/, i18n/, assets/); by default the one the game itself reads.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/item_db.h"
#include "data/map_data.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/gl_context.h"
#include "tools/content/content_check.h"
#include "tools/content/content_stats.h"
#include "tools/content/map_sheet.h"

namespace {

constexpr int EXIT_CLEAN = 0;
constexpr int EXIT_FAULT = 1;
constexpr int EXIT_USAGE = 2;

struct Options {
    std::string command;
    std::string map_id;
    std::string out;
    std::string content;
};

void usage() {
    std::fprintf(stderr, "usage: korvelin-content check [--content DIR]\n"
                         "       korvelin-content stats [--content DIR]\n"
                         "       korvelin-content enemies [--content DIR]\n"
                         "       korvelin-content map MAP_ID --out FILE.png [--content DIR]\n");
}

bool parse(int argc, char** argv, Options& o) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--content" || arg == "--out") {
            if (i + 1 >= argc) {
                return false;
            }
            (arg == "--content" ? o.content : o.out) = argv[++i];
        } else if (arg.starts_with("--")) {
            return false;
        } else {
            words.push_back(arg);
        }
    }
    if (words.empty()) {
        return false;
    }
    o.command = words[0];
    if (o.command == "check" || o.command == "stats" || o.command == "enemies") {
        return words.size() == 1 && o.out.empty();
    }
    if (o.command == "map") {
        if (words.size() != 2 || o.out.empty()) {
            return false;
        }
        o.map_id = words[1];
        return true;
    }
    return false;
}

int check() {
    std::vector<std::string> problems = ContentCheck::run();
    for (const std::string& p : problems) {
        std::printf("%s\n", p.c_str());
    }
    return problems.empty() ? EXIT_CLEAN : EXIT_FAULT;
}

int stats() {
    std::printf("%s\n", json::dump_compact(ContentStats::collect()).c_str());
    return EXIT_CLEAN;
}

int map(const Options& o) {
    Log::capture(true);
    const MapData* map = ItemDB::map(o.map_id);
    Log::capture(false);
    if (!map) {
        std::fprintf(stderr, "korvelin-content: no map '%s' in %s\n", o.map_id.c_str(), Files::content_dir().c_str());
        return EXIT_FAULT;
    }
    // The preview never shows a window, so it needs no display server either.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::unique_ptr<GlContext> gl = GlContext::create_hidden();
    if (!gl) {
        std::fprintf(stderr, "korvelin-content: no OpenGL 3.3 context for drawing the preview\n");
        return EXIT_FAULT;
    }
    Font::use_content_fallbacks();
    Image image = MapSheet::render(*map);
    if (image.empty()) {
        std::fprintf(stderr, "korvelin-content: rendering the preview failed\n");
        return EXIT_FAULT;
    }
    std::string error = image.save_png(o.out);
    if (!error.empty()) {
        std::fprintf(stderr, "korvelin-content: cannot write %s: %s\n", o.out.c_str(), error.c_str());
        return EXIT_FAULT;
    }
    std::printf("%s: %dx%d\n", o.out.c_str(), image.width(), image.height());
    return EXIT_CLEAN;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return EXIT_USAGE;
    }
    if (!options.content.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options.content, ec)) {
            std::fprintf(stderr, "korvelin-content: %s is not a folder\n", options.content.c_str());
            return EXIT_USAGE;
        }
        Files::set_content_dir(options.content);
    }
    if (options.command == "check") {
        return check();
    }
    if (options.command == "stats") {
        return stats();
    }
    if (options.command == "enemies") {
        for (const std::string& line : ContentCheck::enemy_drawers()) {
            std::printf("%s\n", line.c_str());
        }
        return EXIT_CLEAN;
    }
    return map(options);
}
