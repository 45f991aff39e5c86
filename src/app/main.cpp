// Korvelin: opens the window, starts the global services, registers the scenes, then runs the game's frame loop
// until the window closes. The game opens on its start-up screen, which leads to the main menu.

#include <cstdlib>
#include <memory>

#include "app/ui_trace.h" // test hooks, off unless the environment asks
#include "battle/battle.h"
#include "city/city.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/tree.h"
#include "engine/platform/display.h"
#include "engine/platform/main_loop.h"
#include "engine/platform/window.h"
#include "engine/render/font.h"
#include "engine/ui/gui.h"
#include "menu/boot_screen.h"
#include "menu/campaign_select.h"
#include "menu/challenges.h"
#include "menu/collection.h"
#include "menu/events_screen.h"
#include "menu/heroes_screen.h"
#include "menu/main_menu.h"
#include "menu/pass_screen.h"
#include "menu/shop_screen.h"
#include "menu/profile_screen.h"
#include "menu/sanctum.h"
#include "services/game_state.h"
#include "services/services.h"
#include "services/sfx.h"
#include "ui/toast.h"

int main() {
    Tree tree;
    std::unique_ptr<Window> window = Window::open();
    if (!window) {
        Log::error("Korvelin cần một màn hình có OpenGL 3.3");
        return EXIT_FAILURE;
    }

    ServicesOptions options;
    options.headless = false;
    options.network = true;
    Services services(options);
    services.adopt(std::make_unique<Toast>());

    // Battery saver caps the frame rate at 30, else 60; the hook fires at once with the current setting.
    Sfx::get()->set_frame_rate_hook([](int fps) { MainLoop::set_frame_cap(fps); });

    Font::use_content_fallbacks();
    SceneRegistry::register_scene(std::string(GameState::SCENE_BATTLE), [] { return std::make_unique<Battle>(); });
    SceneRegistry::register_scene(std::string(GameState::SCENE_MENU), [] { return std::make_unique<MainMenu>(); });
    SceneRegistry::register_scene(std::string(GameState::SCENE_CAMPAIGNS),
                                  [] { return std::make_unique<CampaignSelect>(); });
    SceneRegistry::register_scene(std::string(GameState::SCENE_CHALLENGES),
                                  [] { return std::make_unique<Challenges>(); });
    SceneRegistry::register_scene(std::string(GameState::SCENE_CITY), [] { return std::make_unique<City>(); });
    SceneRegistry::register_scene(std::string(GameState::SCENE_HEROES),
                                  [] { return std::make_unique<HeroesScreen>(); });
    SceneRegistry::register_scene(std::string(GameState::SCENE_SANCTUM), [] { return std::make_unique<Sanctum>(); });
    SceneRegistry::register_scene(std::string(GameState::SCENE_COLLECTION),
                                  [] { return std::make_unique<Collection>(); });
    SceneRegistry::register_scene(std::string(GameState::SCENE_PASS), [] { return std::make_unique<PassScreen>(); });
    SceneRegistry::register_scene(std::string(GameState::SCENE_SHOP), [] { return std::make_unique<ShopScreen>(); });
    SceneRegistry::register_scene(std::string(GameState::SCENE_PROFILE),
                                  [] { return std::make_unique<ProfileScreen>(); });
    SceneRegistry::register_scene(std::string(GameState::SCENE_EVENTS),
                                  [] { return std::make_unique<EventsScreen>(); });
    Gui gui;
    // Screens anchor to what the window shows, which reaches past the stage in a window of another shape; added
    // before the Gui's own layout hook, so a resize is laid out in the frame that sees it.
    tree.add_layout_hook([&gui] { gui.view_rect = Display::visible_rect(); });
    gui.attach(tree);
    tree.set_root(std::make_unique<BootScreen>());
    MainLoop loop(tree, window.get());
    UiTrace trace(tree, loop); // test hooks, off unless the environment asks
    loop.run();
    return EXIT_SUCCESS;
}
