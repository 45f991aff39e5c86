// Enemies drawn from a real baked atlas on the offscreen GL driver: the over-bright colours of the hit flash and the
// boss's white rim survive to the framebuffer, and a preview draws the same body without the atlas.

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
    // Inside the body, away from the pupil; just above the body, in its white rim.
    const int bx = static_cast<int>(120 + 0.5 * r * sx), by = 140;
    const int rx = 120, ry = static_cast<int>(std::lround(140 - sy * (r + 3)));
    const Color body = calm.pixel(bx, by), rim = calm.pixel(rx, ry);
    EXPECT_GT(rim.r, 0.85);
    EXPECT_GT(rim.g, 0.85);
    EXPECT_GT(rim.b, 0.85);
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
    EXPECT_LT(menu.pixel(rx, static_cast<int>(std::lround(140 - (r + 3)))).b, 0.6);
    EXPECT_GT(menu.pixel(static_cast<int>(120 + 0.5 * r), 140).r, 0.5);
}

} // namespace
