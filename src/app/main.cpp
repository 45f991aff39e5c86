// Korvelin: opens the window, starts the global services, registers the scenes, then runs the game's frame loop
// until the window closes. Until the city and the menus exist, their scenes show a placeholder screen whose one
// button sends the run into its next night.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "battle/battle.h"
#include "city/city.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/tree.h"
#include "engine/platform/display.h"
#include "engine/platform/main_loop.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/visual.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "services/services.h"
#include "services/sfx.h"
#include "ui/toast.h"
#include "ui/ui_theme.h"

namespace {

// The first screen until the menus exist: the citadel's night sky and the game's name, over the whole visible
// part of the stage.
std::unique_ptr<Node> placeholder_screen() {
    auto screen = std::make_unique<Visual>("placeholder");
    std::shared_ptr<Font> title = Font::load_content("assets/fonts/title.ttf");
    std::shared_ptr<Font> body = Font::load_content("assets/fonts/body.otf");
    screen->on_draw = [title, body](Canvas& c) {
        Rect2 view = Display::visible_rect();
        Vec2 a = view.position, b = view.end();
        c.draw_polygon({a, {b.x, a.y}, b, {a.x, b.y}},
                       {Color::hex(0x0c0e1a), Color::hex(0x0c0e1a), Color::hex(0x2a1420), Color::hex(0x2a1420)});
        // A crescent: the moon's rim the long way round between the two points where the shadow's circle crosses
        // it, then back along the shadow's edge.
        Vec2 moon(view.center().x + 180, 260), shade = moon + Vec2(26, -12);
        const double R = 70, r = 60;
        Vec2 axis = (shade - moon).normalized(), across(-axis.y, axis.x);
        double d = moon.distance_to(shade), along = (R * R - r * r + d * d) / (2 * d);
        double h = std::sqrt(R * R - along * along);
        Vec2 top = moon + axis * along + across * h, bottom = moon + axis * along - across * h;
        auto arc = [](std::vector<Vec2>& out, Vec2 centre, double radius, Vec2 from, Vec2 to, Vec2 through) {
            double a0 = (from - centre).angle(), sweep = wrapf((to - centre).angle() - a0, 0, TAU);
            // Go the way that passes through the given direction.
            if (std::cos(a0 + sweep / 2 - through.angle()) < 0)
                sweep -= TAU;
            for (int i = 0; i <= 40; ++i)
                out.push_back(centre + Vec2::from_angle(a0 + sweep * i / 40) * radius);
        };
        std::vector<Vec2> crescent;
        arc(crescent, moon, R, top, bottom, -axis);
        arc(crescent, shade, r, bottom, top, -axis);
        c.draw_polygon(crescent, Color::hex(0xf4e8c8, 0.9), true);
        double cx = view.center().x - 360;
        c.draw_string_outline(title.get(), {cx, 600}, "KORVELIN", 84, 5, Color::hex(0x1a0608), HAlign::Center, 720);
        c.draw_string(title.get(), {cx, 600}, "KORVELIN", 84, Color::hex(0xf2c14e), HAlign::Center, 720);
        c.draw_string(body.get(), {cx, 660}, Loc::t("Thành trì đang được dựng…"), 26, Color::hex(0xc8c0d8),
                      HAlign::Center, 720);
    };
    // The way into the run's next night, as the city's night button will be: a finished run starts afresh, and
    // the run is saved before the night as the city saves it.
    GameState* gs = GameState::get();
    std::unique_ptr<Button> play = UITheme::make_button(Loc::tf("Vào đêm %d", gs ? gs->night : 1), 96, UITheme::ACCENT);
    play->set_font_size_override("font_size", 34);
    play->set_anchors_preset(LayoutPreset::CenterBottom);
    play->offset[0] = -180;
    play->offset[1] = -260;
    play->offset[2] = 180;
    play->offset[3] = -164;
    Button* raw = play.get();
    play->pressed.connect(raw, [raw] {
        GameState* run = GameState::get();
        if (!run || !raw->tree())
            return;
        if (run->is_game_over() || run->is_campaign_won())
            run->new_game();
        run->pending_report = Json::object();
        run->save_game();
        raw->tree()->change_scene(std::string(GameState::SCENE_BATTLE));
    });
    screen->add_child(std::move(play));
    return screen;
}

} // namespace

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
    // The run goes on where the player left it.
    if (GameState* gs = GameState::get(); gs && !gs->load_game())
        gs->new_game();
    SceneRegistry::register_scene(std::string(GameState::SCENE_BATTLE), [] { return std::make_unique<Battle>(); });
    for (std::string_view scene : {GameState::SCENE_MENU, GameState::SCENE_CAMPAIGNS, GameState::SCENE_CHALLENGES})
        SceneRegistry::register_scene(std::string(scene), [] { return placeholder_screen(); });
    // ---- the city ----
    SceneRegistry::register_scene(std::string(GameState::SCENE_CITY), [] { return std::make_unique<City>(); });
    // ---- end of the city ----
    Gui gui;
    // Screens anchor to what the window shows, which reaches past the stage in a window of another shape; added
    // before the Gui's own layout hook, so a resize is laid out in the frame that sees it.
    tree.add_layout_hook([&gui] { gui.view_rect = Display::visible_rect(); });
    gui.attach(tree);
    tree.set_root(placeholder_screen());
    MainLoop loop(tree, window.get());
    loop.run();
    return EXIT_SUCCESS;
}
