// Enemies drawn from a real baked atlas on the offscreen GL driver: the over-bright colours of the hit flash and the
// boss's white rim survive to the framebuffer, and a preview draws the same body without the atlas.

#include <algorithm>
#include <cmath>
#include <memory>

#include "enemy_fixture.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/render_fixture.h"

namespace {

class EnemyGpuTest : public EnemyDrawTest {
protected:
    void bake_real(const std::string& campaign) {
        _tree.set_root(std::make_unique<Node>("scene"));
        _sprites = std::make_unique<Sprites>(AtlasBaker::display());
        _sprites->ensure_fresh(campaign, "classic");
        for (int i = 0; i < 4 && _sprites->is_baking(); ++i)
            _tree.frame(1.0 / 60);
        ASSERT_TRUE(_sprites->baked());
    }

    // The enemy alone, rendered at one pixel per unit over black with its path point at (120, 140).
    static Image render(Enemy& e) {
        e.position = {120, 140};
        e.redraw();
        CanvasRenderer renderer;
        return renderer.render_to_image(&e, 240, 280, Transform2D(), false, {0, 0, 0, 1});
    }
};

TEST_F(EnemyGpuTest, TheHitFlashAndTheBossRimSurviveToTheFramebuffer) {
    REQUIRE_GL();
    bake_real("blood_moon");
    Enemy* boss = make("enemy_boss", false, 0.0);
    ASSERT_TRUE(_sprites->uses_atlas(*boss));
    const double r = boss->body_radius();
    // At clock 0 the boss's idle breath is level: it stands at the boss scale.
    const double sx = boss->scale.x, sy = boss->scale.y;
    ASSERT_NEAR(sy, Enemy::BOSS_SCALE, 1e-9);

    Image calm = render(*boss);
    ASSERT_FALSE(calm.empty());
    // Inside the body, away from the pupil; left of the crowned orb (0.68 r), past its dark rim, the white one: the
    // whitest pixel of the few just outside the orb's edge.
    const int bx = static_cast<int>(120 + 0.5 * r * sx), by = 140;
    const Color body = calm.pixel(bx, by);
    const int edge = static_cast<int>(std::lround(120 - sx * 0.68 * r));
    Color rim{0, 0, 0, 0};
    int rx = edge, ry = 140;
    for (int y = 136; y <= 144; ++y)
        for (int x = edge - 1; x >= edge - 7; --x) {
            const Color c = calm.pixel(x, y);
            if (std::min({c.r, c.g, c.b}) > std::min({rim.r, rim.g, rim.b}))
                rim = c, rx = x, ry = y;
        }
    // White at the rim's calm alpha (0.75) over the dark star behind: bright and untinted.
    EXPECT_GT(rim.r, 0.8);
    EXPECT_GT(rim.g, 0.8);
    EXPECT_GT(rim.b, 0.8);
    EXPECT_NEAR(rim.r, rim.b, 0.05);
    EXPECT_NEAR(rim.g, rim.b, 0.05);
    EXPECT_LT(body.g, 0.3);

    boss->take_damage(1, true);
    Image hit = render(*boss);
    const Color flashed = hit.pixel(bx, by);
    // Three times over, up to what the framebuffer holds.
    EXPECT_NEAR(flashed.g, std::min(1.0, 3 * body.g), 0.04);
    EXPECT_NEAR(flashed.b, std::min(1.0, 3 * body.b), 0.04);
    EXPECT_GT(flashed.r, 0.97);

    // The same boss in a menu: no atlas, no rim, the same kind of body.
    Enemy* icon = make("enemy_boss", true, 0.0);
    EXPECT_FALSE(_sprites->uses_atlas(*icon));
    Image menu = render(*icon);
    EXPECT_LT(menu.pixel(rx, ry).b, 0.6);
    EXPECT_GT(menu.pixel(static_cast<int>(120 + 0.5 * r), 140).r, 0.5);
}

} // namespace
