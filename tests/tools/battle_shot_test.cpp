// korvelin-shot --scene battle: a night played headless to a moment and drawn with its HUD. The pixels of the HUD's
// bars are read back against the state the tool names on its line: the core bar's fill and colour at known hit
// points, and the boss bar's health at a boss night's last wave.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/temp_dir.h"
#include "engine/render/image.h"
#include "tools/tool_run.h"
#include "ui/ui_theme.h"

namespace {

constexpr const char* TOOL = "korvelin-shot";

// What the tool's line says the picture shows.
struct Shown {
    int core = -1, core_max = -1, wave = -1, waves = -1;
    double boss = -1, boss_max = -1;
    // The battle drew from its baked sprite atlas, as the game does.
    bool atlas = false;
};

Shown shown(const ToolRun& r) {
    Shown s;
    for (const std::string& line : r.lines) {
        const size_t at = line.find("; core ");
        if (at == std::string::npos)
            continue;
        s.atlas = line.find(", from the atlas;") != std::string::npos;
        std::sscanf(line.c_str() + at, "; core %d/%d, wave %d/%d, boss %lf/%lf", &s.core, &s.core_max, &s.wave,
                    &s.waves, &s.boss, &s.boss_max);
    }
    return s;
}

std::optional<Image> shoot(TempDir& dir, std::vector<std::string> args, Shown& out) {
    const std::string png = dir.file("battle.png");
    args.insert(args.end(), {"--scene", "battle", "--out", png});
    ToolRun r = ToolRun::run(TOOL, args);
    EXPECT_EQ(r.exit_code, 0);
    out = shown(r);
    return Image::load_png(png);
}

bool near(const Color& a, const Color& b, double tolerance = 0.08) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

double sum(const Color& c) {
    return c.r + c.g + c.b;
}

TEST(BattleShot, TheCoreBarFillsToTheCoresHitPointsInTheColourOfItsShare) {
    TempDir dir;
    struct Case {
        int hp;
        Color fill;
    };
    // Before the first wave of night 1 (three waves): the tool's own opening second.
    for (const Case& c : {Case{15, UITheme::TECH}, Case{10, UITheme::WARN}, Case{4, UITheme::ACCENT}}) {
        Shown s;
        std::optional<Image> image =
            shoot(dir, {"--campaign", "blood_moon", "--night", "1", "--at", "0.5", "--core", std::to_string(c.hp)}, s);
        ASSERT_TRUE(image) << c.hp;
        EXPECT_EQ(s.core, c.hp);
        EXPECT_TRUE(s.atlas) << "the battle bakes its atlas and draws from it";
        ASSERT_EQ(s.core_max, 20);
        EXPECT_EQ(s.wave, 0);
        EXPECT_EQ(s.waves, 3);
        // The core bar: 200 units from x 246 at y 48, 10 high; the stage is drawn at its own size.
        const int end = 246 + 200 * c.hp / 20;
        const Color inside = image->pixel(end - 6, 53);
        EXPECT_TRUE(near(inside, c.fill)) << c.hp << ": " << inside.r << " " << inside.g << " " << inside.b;
        const Color start = image->pixel(252, 53);
        EXPECT_TRUE(near(start, c.fill)) << c.hp;
        EXPECT_LT(sum(image->pixel(end + 8, 53)), 0.6) << c.hp << ": the track past the fill is dark";
    }
}

TEST(BattleShot, ABossNightsLastWaveShowsTheBossBarAtTheBossesHitPoints) {
    TempDir dir;
    Shown s;
    // Night 10's boss comes with its sixth wave; strong towers keep the night going until it does.
    std::optional<Image> image =
        shoot(dir,
              {"--campaign", "blood_moon", "--night", "10", "--at", "135", "--build",
               "0:sniper:3,1:cannon:3,2:lightning:3,3:flame:3,4:frost:3,5:archer:3,6:gatling:3,7:mortar:3,8:sniper:3,9:"
               "cannon:3"},
              s);
    ASSERT_TRUE(image);
    EXPECT_EQ(s.wave, 6);
    EXPECT_EQ(s.waves, 6);
    ASSERT_GT(s.boss_max, 0) << "a boss is followed";
    const double ratio = s.boss / s.boss_max;
    ASSERT_GT(ratio, 0.1);
    ASSERT_LT(ratio, 0.85) << "the boss has been hurt, so the bar is part full";
    // The bar: 554 units of health from x 83, 16 high from 25 units below the panel's top at 1098 (the bottom bar
    // at 1160 on a stage-shaped screen).
    const int y = 1098 + 25 + 8;
    const double w = 554;
    const Color fill = image->pixel(static_cast<int>(83 + 0.5 * ratio * w), y);
    EXPECT_GT(fill.r, 0.6);
    EXPECT_LT(fill.g, 0.3);
    const Color health_end = image->pixel(static_cast<int>(83 + ratio * w) - 4, y);
    EXPECT_GT(health_end.r, 0.6) << "red up to the boss's share";
    EXPECT_LT(sum(image->pixel(static_cast<int>(83 + 0.98 * w), y)), 0.4) << "the track beyond is dark";
}

} // namespace
