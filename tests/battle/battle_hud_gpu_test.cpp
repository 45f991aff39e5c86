// The battle HUD rendered for real on the offscreen GL driver, as korvelin-shot's battle scene draws it: the core
// bar's fill at known hit points, and the boss bar's fill with its trailing ghost.

#include <cmath>

#include "enemies/enemy.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/image.h"
#include "engine/render/render_fixture.h"
#include "hud_fixture.h"
#include "ui/ui_theme.h"

namespace {

Image render(Tree& tree) {
    CanvasRenderer renderer;
    std::vector<Node*> roots{tree.root()};
    return renderer.render_to_image(roots, 720, 1280, Transform2D(), false, {0, 0, 0, 1});
}

bool near(const Color& a, const Color& b, double tolerance = 0.08) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

TEST_F(HudTest, GpuTheCoreBarAndTheBossBarFillAtKnownHitPoints) {
    REQUIRE_GL();
    start();
    // The opening banner is gone.
    run(3.4);

    struct Case {
        int hp;
        Color fill;
    };
    for (const Case c : {Case{20, UITheme::TECH}, Case{10, UITheme::WARN}, Case{4, UITheme::ACCENT}}) {
        b().core_hp = c.hp;
        b().core_hp_changed.emit(c.hp, 20);
        run(0.6);
        Image image = render(tree);
        ASSERT_FALSE(image.empty());
        // The core bar: 200 wide from x 246 at y 48, 10 high.
        const double end = 246 + 200 * c.hp / 20.0;
        const Color inside = image.pixel(static_cast<int>(end) - 6, 55);
        EXPECT_TRUE(near(inside, c.fill)) << c.hp << ": " << inside.r << " " << inside.g << " " << inside.b;
        if (c.hp < 20) {
            const Color past = image.pixel(static_cast<int>(end) + 12, 55);
            EXPECT_LT(past.r + past.g + past.b, 0.6) << c.hp;
        }
    }

    // A boss at half its hit points: the bar red to its middle, the ghost still trailing behind the fall.
    b().state = Battle::State::WAVE;
    Enemy* boss = b().spawn_enemy("enemy_boss", 200);
    ASSERT_TRUE(boss);
    frame();
    b().paused = true;
    boss->hp = 0.5 * boss->max_hp;
    run(0.6);
    Image image = render(tree);
    const double top = hud().bottom_top() - 62 + 25 + 8;
    const double w = BattleHud::BOSS_W - 6;
    const Color fill = image.pixel(static_cast<int>(80 + 3 + 0.25 * w), static_cast<int>(top));
    EXPECT_GT(fill.r, 0.6);
    EXPECT_LT(fill.g, 0.3);
    const Color ghost = image.pixel(static_cast<int>(80 + 3 + 0.55 * w), static_cast<int>(top));
    EXPECT_GT(ghost.g, 0.6) << "the pale ghost of the lost hit points";
    const Color empty = image.pixel(static_cast<int>(80 + 3 + 0.95 * w), static_cast<int>(top));
    EXPECT_LT(empty.r + empty.g + empty.b, 0.4);
    run(2.5);
    image = render(tree);
    const Color settled = image.pixel(static_cast<int>(80 + 3 + 0.55 * w), static_cast<int>(top));
    EXPECT_LT(settled.r + settled.g + settled.b, 0.4) << "the ghost has caught up";
}

} // namespace
