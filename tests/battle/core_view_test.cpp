// The core view on fixed frame times: the shake and flash of a loss, none on the first reading or a heal, the drift
// to the damage colour, the pulse rate, the glow, and the painted form's over-bright flash.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/battle.h"
#include "battle/field/core_view.h"
#include "engine/core/tree.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

void expect_color(const Color& got, const Color& want) {
    EXPECT_NEAR(got.r, want.r, 1e-9);
    EXPECT_NEAR(got.g, want.g, 1e-9);
    EXPECT_NEAR(got.b, want.b, 1e-9);
}

// A core view in a scene, at (360, 1100), reading a battle that holds nothing but its hit points.
class CoreViewTest : public ::testing::Test {
protected:
    Tree tree;
    Battle battle;
    CoreView* view = nullptr;

    void make(const std::string& style = "", int hp = 20, int max_hp = 20) {
        battle.core_max_hp = max_hp;
        battle.core_hp = hp;
        tree.set_root(std::make_unique<Node>("scene"));
        auto made = std::make_unique<CoreView>();
        made->style = style;
        made->battle = &battle;
        made->position = {360, 1100};
        made->find_picture = [](std::string_view) { return std::shared_ptr<Texture>(); };
        view = static_cast<CoreView*>(tree.root()->add_child(std::move(made)));
    }
    void run(double seconds) {
        for (double t = 0; t + 1e-9 < seconds; t += FRAME)
            view->step(FRAME);
    }
};

TEST_F(CoreViewTest, ALossShakesAndFlashesForHalfASecondAndDriftsTheColour) {
    make();
    view->step(FRAME);
    EXPECT_EQ(view->hurt(), 0.0);
    battle.core_hp = 15;
    view->step(FRAME);
    EXPECT_NEAR(view->hurt(), 0.5 - FRAME, 1e-12);
    Vec2 off = view->position - view->base_position();
    EXPECT_LE(std::abs(off.x), 12 * view->hurt() + 1e-9);
    EXPECT_LE(std::abs(off.y), 12 * view->hurt() + 1e-9);
    EXPECT_GT(off.length(), 0.0);
    // A quarter of the way to the damage colour; the pulse at 3.5 radians a second.
    expect_color(view->core_color(), CoreView::base_color("").lerp(CoreView::damage_color(""), 0.25));
    EXPECT_DOUBLE_EQ(view->pulse_rate(), 3.5);
    // The glow flashes toward white and brightens by the hurt time.
    Color glow = view->glow()->tint;
    expect_color(glow, view->core_color().lerp({1, 1, 1, 1}, view->hurt()));
    EXPECT_NEAR(glow.a, 0.55 + 0.25 * view->pulse() + view->hurt(), 1e-12);

    run(0.5);
    EXPECT_EQ(view->hurt(), 0.0);
    EXPECT_EQ(view->position, view->base_position());
    EXPECT_EQ(view->base_position(), Vec2(360, 1100));
}

TEST_F(CoreViewTest, AnEmptyCoreShowsTheDamageColourAndPulsesAtEightRadiansASecond) {
    struct Case {
        const char* style;
        Color damage;
    };
    const Case cases[] = {{"", {0.85, 0.2, 0.27, 1}},
                          {"blood", {0.35, 0.05, 0.08, 1}},
                          {"jade", {0.85, 0.2, 0.27, 1}},
                          {"obsidian", {0.85, 0.2, 0.27, 1}},
                          {"gold", {0.85, 0.2, 0.27, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        make(c.style, 0);
        view->step(FRAME);
        expect_color(view->core_color(), c.damage);
        EXPECT_DOUBLE_EQ(view->pulse_rate(), 8.0);
    }
    expect_color(CoreView::base_color("gold"), CoreView::base_color(""));
}

TEST_F(CoreViewTest, NoShakeOnTheFirstReadingOnAHealOrOnTheSameHitPoints) {
    make("jade", 3);
    view->step(FRAME);
    EXPECT_EQ(view->last_hp(), 3);
    EXPECT_EQ(view->hurt(), 0.0);
    battle.core_hp = 9;
    view->step(FRAME);
    view->step(FRAME);
    EXPECT_EQ(view->hurt(), 0.0);
    EXPECT_EQ(view->position, view->base_position());
    battle.core_hp = 8;
    view->step(FRAME);
    EXPECT_GT(view->hurt(), 0.0);
}

TEST_F(CoreViewTest, WithoutABattleTheCoreIsFullAndCalm) {
    make();
    view->battle = nullptr;
    run(1.0);
    EXPECT_EQ(view->ratio(), 1.0);
    EXPECT_EQ(view->hurt(), 0.0);
    EXPECT_EQ(view->last_hp(), -1);
    expect_color(view->core_color(), CoreView::base_color(""));
    // A battle without a maximum shows full too.
    make("", 5, 0);
    view->step(FRAME);
    EXPECT_EQ(view->ratio(), 1.0);
}

TEST_F(CoreViewTest, ThePaintedFormReddensAsTheCoreEmptiesAndFlashesOverBrightWhenHit) {
    std::shared_ptr<Texture> picture = Texture::blank(128, 128);
    make("blood", 20);
    view->find_picture = [picture](std::string_view key) {
        return key == "core_blood" ? picture : std::shared_ptr<Texture>();
    };
    view->step(FRAME);
    battle.core_hp = 10;
    view->step(FRAME);
    Canvas c;
    c.keep_commands = true;
    view->draw(c);
    const CanvasCommand* drawn = nullptr;
    for (const CanvasCommand& cmd : c.commands())
        if (cmd.op == DrawOp::TextureRect && cmd.texture == picture.get())
            drawn = &cmd;
    ASSERT_TRUE(drawn);
    // Half empty: white mixed halfway to (1, 0.55, 0.55); then toward (2, 2, 2) by 1.5 × the hurt time.
    double f = std::min(1.5 * view->hurt(), 1.0);
    EXPECT_NEAR(drawn->color.r, 1 + f, 1e-9);
    EXPECT_NEAR(drawn->color.g, 0.775 + (2 - 0.775) * f, 1e-9);
    EXPECT_GT(drawn->color.g, 1.0);
    EXPECT_EQ(drawn->rect.size, Vec2(128, 128));

    // A look whose picture is missing draws its crystal instead: no picture at all.
    make("jade", 20);
    Canvas crystal;
    crystal.keep_commands = true;
    view->draw(crystal);
    for (const CanvasCommand& cmd : crystal.commands())
        EXPECT_NE(cmd.op, DrawOp::TextureRect);
}

} // namespace
