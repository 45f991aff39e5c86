// korvelin-shot: renders a named scene offscreen into a PNG, for golden images and review.
//   korvelin-shot --scene canvas-gallery --out gallery.png [--size 720x1280] [--frames N] [--lang vi|en]
//   korvelin-shot --scene atlas [--campaign ID] [--lang vi|en] [--theme NAME] [--scale S] [--backdrop RRGGBB]
//                 --out atlas.png
//   korvelin-shot --scene towers|debuffs|shots [--campaign ID] [--theme NAME] [--lang vi|en] [--scale S] [--direct]
//                 --out sheet.png
//   korvelin-shot --scene effects|core [--size WxH] [--lang vi|en] [--campaign ID] [--no-atlas] --out FILE.png
//   korvelin-shot --scene backdrop|citadel [--theme bluemoon|snow|bloom] [--size WxH] [--lang vi|en] --out FILE.png
//   korvelin-shot --scene map-preview [--map ID] [--routes I,J] [--size WxH] [--lang vi|en] --out FILE.png
//   korvelin-shot --scene enemies [--family NAME] [--lang vi|en] [--preview] [--parts mannequin] [--scale S]
//                 --out enemies.png
//   korvelin-shot --scene enemy-anims --enemy ID [--lang vi|en] [--preview] [--parts mannequin] [--scale S]
//                 --out anims.png
//   korvelin-shot --scene art-icons|art-items [--lang vi|en] [--size WxH] [--frames N] --out sheet.png
//   korvelin-shot --scene map --map ID [--size WxH] [--lang vi|en] [--routes 0,2] [--walls]
//                 [--wall-style spike|ice] [--preview-slot N] --out map.png
//   korvelin-shot --scene decor --theme NAME [--size WxH] --out decor.png
//   korvelin-shot --scene boot|main-menu|campaign-select|campaign-start [--campaign ID] [--lang vi|en] --out F.png
//   korvelin-shot --scene pass|pass-missions|pass-premium|pass-tiers|live-banner [--size WxH] [--lang vi|en]
//                 --out F.png
//   korvelin-shot --scene battle --campaign ID --night N --at SECONDS [--build SLOT:TOWER[:LEVEL],...] [--seed S]
//                 [--menu build|tower|wall|pause|revive|result[:TYPE]] [--size WxH] [--lang vi|en] --out FILE.png
//   korvelin-shot --scene city --campaign ID --night N [--seed S] [--panel research|report|cards] [--size WxH]
//                 [--lang vi|en] --out FILE.png
//   korvelin-shot --scene heroes|sanctum|collection [--tab N] [--size WxH] [--lang vi|en] --out FILE.png
//   korvelin-shot --scene shop|shop-looks|shop-confirm|shop-bundle [--tab N] [--size WxH] [--lang vi|en] --out FILE.png
//   korvelin-shot --scene profile|profile-rename|profile-looks|profile-gift|profile-board [--panel NAME] --out F.png
//   korvelin-shot --scene events|events-closed [--tab N] | wheel [--spin-at SECONDS] | wheel-ask | wheel-buy
//                 [--size WxH] [--lang vi|en] --out FILE.png
// A scene is one of the tool's own (canvas-gallery, ui-gallery, ui-kit, ui-kit-2, results, atlas, towers, debuffs,
// shots, effects, core, backdrop, citadel, map-preview, enemies, enemy-anims, art-icons, art-items, map, decor,
// battle, city) or any scene the game registers, by its key. The game's services run on a temporary save folder, so a
// picture never touches the player's profile. The atlas scene writes the battlefield's baked sprite atlas at its own
// size. --resize WxH (the whole-screen scenes drawn through the UI system) draws a frame at --size, resizes the
// picture to WxH as a window would be, and writes the frame drawn after that.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "art/sprites.h"
#include "city/city.h"
#include "engine/core/files.h"
#include "engine/core/node.h"
#include "engine/core/scene_registry.h"
#include "engine/core/temp_dir.h"
#include "engine/core/tree.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/font.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_device.h"
#include "engine/render/image.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_gallery.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "services/services.h"
#include "tools/shot/art_icons_shot.h"
#include "tools/shot/atlas_shot.h"
#include "tools/shot/battle_shot.h"
#include "tools/shot/canvas_gallery.h"
#include "tools/shot/city_shot.h"
#include "tools/shot/enemy_shot.h"
#include "tools/shot/events_shot.h"
#include "tools/shot/fx_shot.h"
#include "tools/shot/map_shot.h"
#include "tools/shot/menu_shot.h"
#include "tools/shot/page_shot.h"
#include "tools/shot/shop_shot.h"
#include "tools/shot/profile_shot.h"
#include "tools/shot/shot_output.h"
#include "tools/shot/tower_shot.h"
#include "tools/shot/ui_art_shot.h"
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
    // --resize: the size the window takes after its first drawn frame.
    int resize_width = 0;
    int resize_height = 0;
    bool no_atlas = false;
    AtlasShotOptions atlas;
    BattleShotOptions battle;
    MapShotOptions map;
    // The towers, debuffs and shots sheets.
    bool direct = false;
    UiArtShotOptions ui;
    EnemyShotOptions enemies;
    // The city scene's open view.
    std::string panel;
    // The menu page's tab (collection: 0 to 3).
    int tab = 0;
    // The wheel scene: seconds since its spin began, or no spin.
    double spin_at = -1;
};

void usage() {
    std::fprintf(
        stderr,
        "usage: korvelin-shot --scene NAME --out FILE.png [--size WxH] [--resize WxH] [--frames N] [--lang vi|en]\n"
        "       korvelin-shot --scene atlas [--campaign ID] [--lang vi|en] [--theme NAME] [--scale S]"
        " [--backdrop RRGGBB] --out FILE.png\n"
        "       korvelin-shot --scene towers|debuffs|shots [--campaign ID] [--theme NAME]"
        " [--lang vi|en] [--scale S] [--direct] --out FILE.png\n"
        "       korvelin-shot --scene effects|core [--size WxH] [--lang vi|en] [--campaign ID]"
        " [--no-atlas] --out FILE.png\n"
        "       korvelin-shot --scene backdrop|citadel [--theme bluemoon|snow|bloom] [--size WxH]"
        " [--lang vi|en] --out FILE.png\n"
        "       korvelin-shot --scene map-preview [--map ID] [--routes I,J] [--size WxH] --out FILE.png\n"
        "       korvelin-shot --scene enemies [--family NAME] [--lang vi|en] [--preview]"
        " [--parts mannequin] [--scale S] --out FILE.png\n"
        "       korvelin-shot --scene enemy-anims --enemy ID [--lang vi|en] [--preview]"
        " [--parts mannequin] [--scale S] --out FILE.png\n"
        "       korvelin-shot --scene map --map ID [--size WxH] [--lang vi|en] [--routes 0,2] [--walls]"
        " [--wall-style spike|ice] [--preview-slot N] --out FILE.png\n"
        "       korvelin-shot --scene decor --theme NAME [--size WxH] --out FILE.png\n"
        "       korvelin-shot --scene boot|main-menu|campaign-select|campaign-start [--campaign ID]"
        " [--lang vi|en] --out FILE.png\n"
        "       korvelin-shot --scene pass|pass-missions|pass-premium|pass-tiers|live-banner [--size WxH]"
        " [--lang vi|en] --out FILE.png\n"
        "       korvelin-shot --scene battle --campaign ID --night N --at SECONDS"
        " [--build SLOT:TOWER[:LEVEL],...] [--seed S] [--core HP]\n"
        "                     [--menu build|tower|wall|pause|revive|result[:won|victory|lost|game_over]]"
        " [--size WxH] [--lang vi|en] --out FILE.png\n"
        "       korvelin-shot --scene city --campaign ID --night N [--seed S] [--panel research|report|cards]"
        " [--size WxH] [--lang vi|en] --out FILE.png\n"
        "       korvelin-shot --scene heroes|sanctum|collection [--tab N] [--size WxH] [--lang vi|en] --out F.png\n"
        "       korvelin-shot --scene shop|shop-looks|shop-confirm|shop-bundle [--tab N] [--size WxH] [--lang vi|en] --out F.png\n"
        "       korvelin-shot --scene profile|profile-rename|profile-looks|profile-gift|profile-board"
        " [--panel online|stats|history|frame|title|avatar] [--size WxH] [--lang vi|en] --out F.png\n"
        "       korvelin-shot --scene events|events-closed [--tab N] | wheel [--spin-at SECONDS] | wheel-ask"
        " | wheel-buy [--size WxH] [--lang vi|en] --out F.png\n"
        "scenes: canvas-gallery, ui-gallery, ui-kit, ui-kit-2, results, atlas, towers, debuffs, shots, effects, core,"
        " backdrop, citadel, map-preview, enemies, enemy-anims, art-icons, art-items, map, decor, battle, city, heroes,"
        " sanctum, collection, pass, pass-missions, pass-premium, pass-tiers, live-banner, shop, shop-looks, shop-confirm,"
        " shop-bundle, profile, profile-rename, profile-looks, profile-gift, profile-board");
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

// "0,2": whole numbers from 0, comma-separated.
bool parse_routes(const std::string& text, std::vector<int>& routes) {
    routes.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        char* stop = nullptr;
        long n = std::strtol(part.c_str(), &stop, 10);
        if (part.empty() || *stop != '\0' || n < 0 || n > 1000)
            return false;
        routes.push_back(static_cast<int>(n));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return !routes.empty();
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
        } else if (arg == "--resize") {
            if (!parse_size(value(), o.resize_width, o.resize_height))
                return false;
        } else if (arg == "--no-atlas") {
            o.no_atlas = true;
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
            o.ui.theme = o.atlas.theme = value();
        else if (arg == "--tab")
            o.tab = std::max(0, std::min(9, std::atoi(value().c_str())));
        else if (arg == "--family")
            o.enemies.family = value();
        else if (arg == "--enemy")
            o.enemies.enemy = value();
        else if (arg == "--preview")
            o.enemies.preview = true;
        else if (arg == "--parts") {
            if (value() != "mannequin")
                return false;
            o.enemies.mannequin = true;
        } else if (arg == "--map")
            o.ui.map = o.map.map = value();
        else if (arg == "--routes") {
            if (!parse_routes(value(), o.ui.routes))
                return false;
            o.map.routes = o.ui.routes;
        } else if (arg == "--walls")
            o.map.walls = true;
        else if (arg == "--wall-style") {
            o.map.wall_style = value();
            if (o.map.wall_style != "spike" && o.map.wall_style != "ice")
                return false;
        } else if (arg == "--preview-slot") {
            char* end = nullptr;
            std::string text = value();
            long slot = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || slot < 0 || slot > 999)
                return false;
            o.map.preview_slot = static_cast<int>(slot);
        } else if (arg == "--scale") {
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
        } else if (arg == "--direct")
            o.direct = true;
        else if (arg == "--night" || arg == "--at" || arg == "--seed" || arg == "--core") {
            // The battle scene's moment: a night, a time into it and the seed of its chances.
            std::string text = value();
            char* end = nullptr;
            double v = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !(v >= 0 && v <= 1e9))
                return false;
            if (arg == "--night")
                o.battle.night = static_cast<int>(v);
            else if (arg == "--at")
                o.battle.at = v;
            else if (arg == "--core")
                o.battle.core_hp = static_cast<int>(v);
            else
                o.battle.seed = static_cast<uint64_t>(v);
        } else if (arg == "--build") {
            if (!BattleShotOptions::parse_build(value(), o.battle.build))
                return false;
        } else if (arg == "--menu")
            o.battle.menu = value();
        else if (arg == "--spin-at") {
            const std::string text = value();
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !(v >= 0 && v <= 60))
                return false;
            o.spin_at = v;
        }
        // ---- the city scene ----
        else if (arg == "--panel")
            o.panel = value();
        // ---- end of the city scene ----
        else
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
    if (options.scene == "live-banner" && !options.size_given)
        options.height = MenuShot::BANNER_SHEET_HEIGHT * options.width / 720;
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
    // The battle bakes its sprite atlas as on screen.
    if (options.scene == "battle")
        services_options.atlas_baker = AtlasBaker::display();
    Services services(services_options);
    services.adopt(std::make_unique<Toast>());
    // ---- the city scene ----
    SceneRegistry::register_scene(std::string(GameState::SCENE_CITY), [] { return std::make_unique<City>(); });
    // ---- end of the city scene ----
    Loc::set_lang(options.lang);
    if (options.scene == "atlas") {
        options.atlas.lang = options.lang;
        options.atlas.out = options.out;
        return AtlasShot::run(options.atlas);
    }
    if (options.scene == "battle") {
        options.battle.campaign = options.atlas.campaign;
        options.battle.lang = options.lang;
        options.battle.out = options.out;
        options.battle.width = options.width;
        options.battle.height = options.height;
        return BattleShot::run(options.battle);
    }
    // ---- the city scene ----
    if (options.scene == "city") {
        CityShotOptions city;
        city.campaign = options.atlas.campaign;
        city.night = options.battle.night;
        city.seed = options.battle.seed;
        city.panel = options.panel;
        city.lang = options.lang;
        city.out = options.out;
        city.width = options.width;
        city.height = options.height;
        return CityShot::run(city);
    }
    // ---- end of the city scene ----
    if (TowerShot::handles(options.scene)) {
        TowerShotOptions sheet;
        sheet.scene = options.scene;
        sheet.campaign = options.atlas.campaign;
        sheet.theme = options.atlas.theme;
        sheet.lang = options.lang;
        if (options.atlas.scale > 0)
            sheet.scale = options.atlas.scale;
        sheet.direct = options.direct;
        sheet.out = options.out;
        return TowerShot::run(sheet);
    }
    // ---- the battlefield-effect scenes bake their own atlas ----
    if (FxShot::handles(options.scene)) {
        FxShotOptions fx;
        fx.scene = options.scene;
        fx.out = options.out;
        fx.width = options.size_given ? options.width : 0;
        fx.height = options.size_given ? options.height : 0;
        fx.lang = options.lang;
        fx.campaign = options.atlas.campaign;
        fx.atlas = !options.no_atlas;
        return FxShot::run(fx);
    }
    if (EnemyShot::is_scene(options.scene)) {
        EnemyShotOptions& e = options.enemies;
        e.scene = options.scene;
        e.lang = options.lang;
        e.scale = options.atlas.scale > 0 ? options.atlas.scale : 1;
        e.out = options.out;
        return EnemyShot::run(e);
    }

    Tree tree;
    CanvasRenderer renderer;
    // Every scene lays its controls out through the UI system, as in the game, over all the picture shows.
    Gui gui;
    gui.view_rect = Rect2(0, 0, options.width / scale, options.height / scale);
    gui.attach(tree);
    std::unique_ptr<Node> root;
    UiArtScene art;
    if (UiArtShot::has(options.scene)) {
        options.ui.lang = options.lang;
        std::string error =
            UiArtShot::build(options.scene, options.ui, gui.view_rect.size.x, gui.view_rect.size.y, scale, art);
        if (!error.empty()) {
            std::fprintf(stderr, "korvelin-shot: %s\n", error.c_str());
            return 2;
        }
        root = std::move(art.root);
        if (!options.frames_given)
            options.frames = art.frames;
    } else if (options.scene == "canvas-gallery")
        root = CanvasGallery::build(renderer);
    else if (options.scene == "ui-gallery")
        root = UiGallery::build();
    else if (options.scene == "ui-kit")
        root = UiKitGallery::build();
    else if (options.scene == "results")
        root = ResultsGallery::build_results();
    else if (options.scene == "ui-kit-2")
        root = ResultsGallery::build_widgets();
    else if (options.scene == "art-icons")
        root = ArtIconsShot::build_icons();
    else if (options.scene == "art-items")
        root = ArtIconsShot::build_items();
    else if (options.scene == "map" || options.scene == "decor") {
        options.map.pixel_scale = scale;
        root = options.scene == "map" ? MapShot::build_map(options.map, gui.view_rect)
                                      : MapShot::build_decor(options.atlas.theme, gui.view_rect);
        if (!root) {
            std::fprintf(stderr, "korvelin-shot: unknown map \"%s\"\n", options.map.map.c_str());
            return 2;
        }
    } else if (MenuShot::handles(options.scene)) {
        // ---- the menus: start-up, main menu, campaign select and a campaign's popup ----
        root = MenuShot::build(options.scene, options.atlas.campaign);
        if (!options.frames_given)
            options.frames = MenuShot::FRAMES;
    } else if (PageShot::handles(options.scene)) {
        // ---- the menu pages: heroes, sanctum, collection ----
        root = PageShot::build(options.scene, options.tab);
        if (!options.frames_given)
            options.frames = PageShot::FRAMES;
    } else if (ShopShot::handles(options.scene)) {
        root = ShopShot::build(options.scene, options.tab);
        if (!options.frames_given)
            options.frames = ShopShot::FRAMES;
    } else if (ProfileShot::handles(options.scene)) {
        root = ProfileShot::build(options.scene, options.panel);
        if (!options.frames_given)
            options.frames = ProfileShot::FRAMES;
    } else if (EventsShot::handles(options.scene)) {
        // ---- the events page and its wheel ----
        root = EventsShot::build(options.scene, options.tab, options.spin_at);
        if (!options.frames_given)
            options.frames = EventsShot::frames(options.scene, options.spin_at);
    } else if (SceneRegistry::has(options.scene))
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
    if (options.resize_width > 0) {
        // A window resized after a drawn frame: the scene is drawn once at the first size, then, as the game's
        // main loop does on a new size, every item is recorded again at the new scale and laid out without the
        // clock moving, so the picture can be compared with a fresh one at the new size.
        if (ShotOutput::render(renderer, tree, options.width, options.height, scale).empty()) {
            std::fprintf(stderr, "korvelin-shot: rendering failed\n");
            return 1;
        }
        options.width = options.resize_width;
        options.height = options.resize_height;
        scale = std::min(options.width / STAGE_W, options.height / STAGE_H);
        Font::set_oversampling(scale);
        gui.view_rect = Rect2(0, 0, options.width / scale, options.height / scale);
        renderer.set_screen(Transform2D(Vec2(scale, 0), Vec2(0, scale), Vec2()), options.width, options.height);
        CanvasRenderer::redraw_all(tree.root());
        for (Node* n : tree.persistent_nodes())
            CanvasRenderer::redraw_all(n);
        tree.frame(0);
    }

    if (int written = ShotOutput::render_and_save(renderer, tree, options.width, options.height, scale, options.out))
        return written;
    std::printf("%s: %dx%d, %d draw calls\n", options.out.c_str(), options.width, options.height,
                renderer.stats().draw_calls);
    return 0;
}
