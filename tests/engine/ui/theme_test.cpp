/*
 * Checks the order in which a control finds its colours, constants, font sizes and style boxes.
 * Tests build themes, attach them to controls in a small tree and read the resolved item after
 * each change. Themes are shared, so an item added after a theme is attached shows up at the next
 * read. No frame() is needed between a change and a lookup.
 */
#include "engine/ui/theme.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "ui_fixture.h"

namespace {

class ThemeTest : public UiTest {
protected:
    // The default theme is static and outlives the fixture, so one left set would change the
    // lookups of later tests.
    void TearDown() override { Theme::set_default(nullptr); }
};

TEST_F(ThemeTest, ItemsComeFromOverridesThenNearestThemeThenDefaultThenFallback) {
    auto outer = std::make_shared<Theme>();
    auto inner = std::make_shared<Theme>();
    auto def = std::make_shared<Theme>();
    Theme::set_default(def);
    auto* screen = root->add<Control>();
    auto* popup = screen->add<Control>();
    auto* label = popup->add<Label>("x");
    const Color red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, grey{0.5, 0.5, 0.5};

    // Asserted first because the next line dereferences the result.
    ASSERT_NE(Theme::fallback().color("Label", "font_color"), nullptr);
    EXPECT_EQ(label->get_color("font_color"), *Theme::fallback().color("Label", "font_color"));
    def->set_color("Label", "font_color", grey);
    EXPECT_EQ(label->get_color("font_color"), grey);
    screen->set_theme(outer);
    // Added after the theme was attached: the control refers to the same Theme object, so the new
    // item is found.
    outer->set_color("Label", "font_color", red);
    EXPECT_EQ(label->get_color("font_color"), red);
    popup->set_theme(inner);
    EXPECT_EQ(label->get_color("font_color"), red) << "a theme without the item passes the lookup on";
    inner->set_color("Label", "font_color", green);
    EXPECT_EQ(label->get_color("font_color"), green);
    label->set_font_color(blue);
    EXPECT_EQ(label->get_color("font_color"), blue);
    // Removing the override uncovers the nearest theme again, here green from inner rather than
    // red from outer.
    label->clear_color_override("font_color");
    EXPECT_EQ(label->get_color("font_color"), green);
}

TEST_F(ThemeTest, AVariationIsLookedUpBeforeTheControlsOwnType) {
    auto theme = std::make_shared<Theme>();
    theme->set_constant("Button", "outline_size", 2);
    theme->set_constant("TabButton", "outline_size", 8);
    auto* b = root->add<Button>();
    b->set_theme(theme);
    EXPECT_EQ(b->get_constant("outline_size"), 2);
    // The field is plain data, yet the very next lookup honours it: TabButton's 8 now wins over
    // Button's 2.
    b->theme_type_variation = "TabButton";
    EXPECT_EQ(b->get_constant("outline_size"), 8);
    EXPECT_EQ(b->get_constant("outline_size", "Button"), 2) << "an explicit type skips the variation";
}

TEST_F(ThemeTest, AThemesDefaultFontSizeServesEveryControlWithoutAnItem) {
    auto theme = std::make_shared<Theme>();
    theme->default_font_size = 26;
    auto* screen = root->add<Control>();
    auto* label = screen->add<Label>("x");
    EXPECT_EQ(label->get_font_size(), 16) << "the fallback's size";
    screen->set_theme(theme);
    EXPECT_EQ(label->get_font_size(), 26);
    // A specific item for the type beats the same theme's default size: 22 rather than 26. The
    // override of 40 below beats both.
    theme->set_font_size("Label", "font_size", 22);
    EXPECT_EQ(label->get_font_size(), 22);
    label->set_font_size(40);
    EXPECT_EQ(label->get_font_size(), 40);
}

TEST_F(ThemeTest, AStyleBoxTakenFromAThemeIsACopy) {
    auto theme = std::make_shared<Theme>();
    theme->set_style("Panel", "panel", StyleBox::flat({0.1, 0.1, 0.1}));
    auto* c = root->add<Control>();
    c->set_theme(theme);
    // Held by value, so the edits below stay local; a reference into the theme would restyle every
    // control that uses it.
    StyleBox box = c->get_style("panel", "Panel");
    box.bg_color = {1, 0, 0};
    box.shadow_size = 18;
    EXPECT_EQ(theme->style("Panel", "panel")->bg_color, Color(0.1, 0.1, 0.1));
    EXPECT_EQ(theme->style("Panel", "panel")->shadow_size, 0);
    EXPECT_TRUE(c->get_style("missing").is_empty()) << "a missing style box draws nothing";
}

TEST_F(ThemeTest, AVariationWithoutAnItemFallsBackToTheOwnTypesItemBeforeTheThemesDefault) {
    auto theme = std::make_shared<Theme>();
    theme->default_font_size = 26;
    theme->set_font_size("Button", "font_size", 22);
    auto* b = root->add<Button>();
    b->set_theme(theme);
    b->theme_type_variation = "TabButton";
    // TabButton has no item yet, so the search goes on to Button's 22. Stopping at the theme's
    // default would give 26.
    EXPECT_EQ(b->get_font_size(), 22);
    // Once the variation has its own item, that one comes first and gives 30.
    theme->set_font_size("TabButton", "font_size", 30);
    EXPECT_EQ(b->get_font_size(), 30);
}

} // namespace
