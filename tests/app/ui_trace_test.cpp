#include <gtest/gtest.h>

#include "app/ui_trace.h"
#include "engine/render/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_fixture.h"

namespace {

class UiTraceTest : public UiTest {
protected:
    // The window shows the stage at half size, 10 points in from the left.
    const Transform2D to_window{Vec2(0.5, 0), Vec2(0, 0.5), Vec2(10, 0)};

    const Json* find(const Json& list, const std::string& name) {
        for (const Json& c : list)
            if (c["name"] == name)
                return &c;
        return nullptr;
    }
};

// What a test clicks at must be where the window shows the control: through the layer's own placing and the
// stage's scaling into the window, with what cannot be clicked left out or marked.
TEST_F(UiTraceTest, ListsPressableControlsInWindowPointsWithTheirStateAndWhetherAClickReachesThem) {
    auto* layer = root->add<Layer>(3);
    layer->transform = Transform2D(Vec2(1, 0), Vec2(0, 1), Vec2(100, 200));
    auto* go = layer->add<Button>("Vào đêm 1");
    go->name = "Go";
    place(go, {0, 0, 200, 100});
    auto* off = layer->add<Button>("Tắt");
    off->name = "Off";
    off->disabled = true;
    place(off, {0, 300, 200, 100});
    auto* hidden = layer->add<Button>("Ẩn");
    hidden->name = "Hidden";
    hidden->visible = false;
    place(hidden, {0, 500, 200, 100});
    // A card without a text of its own is known by its labels.
    auto* card = root->add<Button>();
    card->name = "Card";
    place(card, {400, 0, 200, 100});
    card->add<Label>("Tháp Cung")->text = "Tháp Cung";
    // A plain control on a higher layer lies over the disabled button.
    auto* cover_layer = root->add<Layer>(5);
    auto* cover = cover_layer->add<Control>("Cover");
    place(cover, {0, 450, 720, 200});
    // Not a button, but named as one: the hero's portrait.
    auto* hero = root->add<Control>("HeroButton");
    place(hero, {600, 1000, 100, 100});
    frame();

    Json list = UiTrace::controls(tree, to_window);
    ASSERT_EQ(list.size(), 4u) << list.dump();
    EXPECT_EQ(find(list, "Hidden"), nullptr);
    const Json* g = find(list, "Go");
    ASSERT_TRUE(g);
    EXPECT_EQ((*g)["text"], "Vào đêm 1");
    EXPECT_EQ((*g)["rect"], Json::parse("[60, 100, 100, 50]"));
    EXPECT_EQ((*g)["disabled"], false);
    EXPECT_EQ((*g)["hit"], true);
    const Json* o = find(list, "Off");
    ASSERT_TRUE(o);
    EXPECT_EQ((*o)["disabled"], true);
    EXPECT_EQ((*o)["hit"], false);
    const Json* c = find(list, "Card");
    ASSERT_TRUE(c);
    EXPECT_EQ((*c)["text"], "Tháp Cung");
    EXPECT_EQ((*c)["rect"], Json::parse("[210, 0, 100, 50]"));
    ASSERT_TRUE(find(list, "HeroButton"));
}

TEST_F(UiTraceTest, ASceneWithoutAKeyIsKnownByItsRootAndOnlyABattleHasSlots) {
    EXPECT_EQ(UiTrace::scene_of(tree), "root");
    EXPECT_TRUE(UiTrace::slots(tree.root(), to_window).empty());
}

} // namespace
