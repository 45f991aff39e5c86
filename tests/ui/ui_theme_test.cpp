/*
 * Checks the shared look of the interface and the behaviour that comes with it: style boxes,
 * titles, button kinds, cost rows, the rolling counter, redraw timing and the feedback of a press.
 * Pure functions are tested without a fixture. The others use KitTest's tree, where a widget must
 * be placed and a frame run before its size, position or visibility can be relied on. Input checks
 * then alternate mouse events with frames, because sounds come with the event while scaling and
 * shaking take time.
 */
#include "ui/ui_theme.h"

#include "engine/ui/button.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/theme.h"
#include "engine/ui/v_box_container.h"
#include "kit_fixture.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "ui/icon.h"

namespace {

class UIThemeTest : public KitTest {};

TEST(UITheme, BoxBordersAreHeavierAtTheBottomOnlyWhenThereIsABorder) {
    struct Case {
        double width;
        double sides;
        double bottom;
    };
    // A border gains 2 px at the bottom, so 2 gives 4 and 3 gives 5, but a width of 0 stays 0 and
    // draws no stray bottom line.
    for (const Case& c : {Case{0, 0, 0}, Case{2, 2, 4}, Case{3, 3, 5}}) {
        StyleBox b = UITheme::box({0.1, 0.1, 0.1}, {1, 0, 0}, c.width, 7, 9);
        EXPECT_EQ(b.border_width(Side::Left), c.sides) << c.width;
        EXPECT_EQ(b.border_width(Side::Top), c.sides) << c.width;
        EXPECT_EQ(b.border_width(Side::Right), c.sides) << c.width;
        EXPECT_EQ(b.border_width(Side::Bottom), c.bottom) << c.width;
        EXPECT_EQ(b.radius[0], 7);
        EXPECT_EQ(b.margin(Side::Bottom), 9);
        EXPECT_EQ(b.shadow_size, 0);
    }
    StyleBox shadowed = UITheme::box({0, 0, 0}, {0, 0, 0}, 2, 10, 12, true);
    EXPECT_EQ(shadowed.shadow_size, 6);
    EXPECT_EQ(shadowed.shadow_offset, Vec2(0, 3));
    EXPECT_DOUBLE_EQ(shadowed.shadow_color.a, 0.45);
}

TEST(UITheme, TitleOutlinesGrowWithTheSize) {
    struct Case {
        int size;
        int outline;
    };
    // The expected values follow size / 7 rounded down, with a least outline of 4: 58 gives 8 and
    // 70 gives 10, while 20 would give 2 and is raised to 4.
    for (const Case& c : {Case{20, 4}, Case{34, 4}, Case{58, 8}, Case{64, 9}, Case{70, 10}}) {
        EXPECT_EQ(UITheme::title_outline(c.size), c.outline) << c.size;
        std::unique_ptr<Label> t = UITheme::make_title("Thánh Điện", c.size);
        EXPECT_EQ(t->get_constant("outline_size"), c.outline) << c.size;
    }
}

TEST(UITheme, TheAccentPicksTheDrawnKind) {
    using K = FantasyButton::Kind;
    struct Case {
        Color accent;
        K kind;
    };
    // An alpha of 0 or less means no accent, whatever the other channels hold. The last two cases
    // bound the colour match: a blue of 0.270001 still counts as the primary accent, while 0.2701
    // is already a tint of its own.
    for (const Case& c :
         {Case{UITheme::NONE, K::NORMAL}, Case{{0.9, 0.2, 0.3, 0}, K::NORMAL}, Case{{1, 1, 1, -1}, K::NORMAL},
          Case{UITheme::ACCENT, K::PRIMARY}, Case{UITheme::GOOD, K::EMBER}, Case{UITheme::WARN, K::EMBER},
          Case{{0.3, 0.26, 0.34}, K::TINT}, Case{{0.85, 0.2, 0.2701}, K::TINT},
          Case{{0.85, 0.2, 0.270001}, K::PRIMARY}}) {
        EXPECT_EQ(UITheme::_kind_for(c.accent), c.kind) << c.accent.r << " " << c.accent.a;
        // The finished button must agree with the choice made by _kind_for.
        auto b = UITheme::make_button("x", 72, c.accent);
        auto* f = dynamic_cast<FantasyButton*>(b.get());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->kind(), c.kind);
    }
}

TEST_F(UIThemeTest, TheSharedThemeIsBuiltOnceWithTheKitsLooks) {
    const auto& theme = UITheme::get_theme();
    // Compares addresses, so a second theme with equal contents would fail.
    EXPECT_EQ(theme.get(), UITheme::get_theme().get());
    EXPECT_EQ(theme->default_font_size, 26);
    ASSERT_NE(theme->style("Button", "hover"), nullptr);
    EXPECT_EQ(theme->style("Button", "hover")->border_color, UITheme::TECH);
    EXPECT_EQ(theme->style("Button", "pressed")->radius[0], 10);
    const StyleBox* panel = theme->style("PanelContainer", "panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->shadow_size, 18);
    EXPECT_EQ(panel->shadow_offset, Vec2(0, 3));
    EXPECT_EQ(theme->style("Panel", "panel")->radius[0], 0);
    EXPECT_EQ(*theme->color("Label", "font_color"), UITheme::TEXT);
}

// ---- cost rows ------------------------------------------------------------------------------------------------

struct CostItem {
    std::string key;
    std::string amount;
    Color colour;
};

// Reads a row back as pairs: an icon gives the key for the label after it. The key is cleared once
// used, so a label without an icon, such as the one for a free cost, gets an empty key.
std::vector<CostItem> read_row(HBoxContainer& row) {
    std::vector<CostItem> items;
    std::string key;
    for (size_t i = 0; i < row.child_count(); i++) {
        if (auto* icon = dynamic_cast<Icon*>(row.child(i)))
            key = icon->kind;
        else if (auto* l = dynamic_cast<Label*>(row.child(i)))
            items.push_back({key, l->text, l->get_color("font_color")}), key.clear();
    }
    return items;
}

TEST_F(UIThemeTest, CostRowsGoInRunOrderAndColourWhatTheRunCannotPay) {
    // The holdings are set first because the row picks its colours from them while it is built.
    GameState::get()->resources = Json{{"gold", 100}, {"essence", 2}, {"scrap", 0}};
    // Scrap is named first but must come after gold. The 12.7 is cut to 12, not rounded to 13, and
    // the essence cost of 0 gets no entry.
    auto row = UITheme::make_cost_row(Json{{"scrap", 5}, {"gold", 12.7}, {"essence", 0}});
    std::vector<CostItem> items = read_row(*row);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].key, "gold");
    EXPECT_EQ(items[0].amount, "12");
    EXPECT_EQ(items[0].colour, GameState::RESOURCE_COLORS[0]);
    EXPECT_EQ(items[1].key, "scrap");
    EXPECT_EQ(items[1].amount, "5");
    EXPECT_EQ(items[1].colour, UITheme::ACCENT.lightened(0.25)) << "the run holds no scrap";
    EXPECT_EQ(row->mouse_filter, MouseFilter::Ignore);

    // No cost, zero or negative amounts, an amount that is not a number and a value that is not an
    // object all end as the single free label.
    for (const Json& free : {Json::object(), Json{{"gold", 0}, {"scrap", -4}}, Json{{"gold", "lots"}}, Json(7)}) {
        auto none = UITheme::make_cost_row(free);
        std::vector<CostItem> shown = read_row(*none);
        ASSERT_EQ(shown.size(), 1u) << free.dump();
        EXPECT_EQ(shown[0].amount, "Miễn phí");
        EXPECT_EQ(shown[0].colour, UITheme::GOOD);
    }
    Loc::set_lang("en");
    EXPECT_EQ(read_row(*UITheme::make_cost_row(Json::object()))[0].amount, "Free");
}

// ---- the rolling counter --------------------------------------------------------------------------------------

TEST(UITheme, TheCounterRollsExponentiallyAndEndsAtNormalSize) {
    Label label("0");
    struct Case {
        double shown;
        int64_t target;
        double next;
        const char* text;
        double scale;
    };
    const double dt = 1.0 / 60.0;
    // At this dt a step covers a sixth of the distance, but at least 1: from 0 it reaches 166.67
    // and shows 167, while from 995 a sixth would be only 0.83, so it goes to 996. A value that
    // already rounds to the target, such as 999.6, returns the target exactly and ends the roll.
    for (const Case& c : {Case{0, 1000, 1000.0 / 6, "167", 1.12}, Case{995, 1000, 996, "996", 1.12},
                          Case{1000.2, 1000, 1000, "1000", 1}, Case{10, 0, 10 - 10.0 / 6, "8", 1.12},
                          Case{999.6, 1000, 1000, "1000", 1}}) {
        // The placeholder shows whether the call wrote any text.
        label.text = std::string("?");
        label.scale = {1, 1};
        const double got = UITheme::animate_counter(label, c.shown, c.target, dt);
        EXPECT_NEAR(got, c.next, 1e-9) << c.shown;
        if (std::round(c.shown) == static_cast<double>(c.target)) {
            EXPECT_EQ(label.text, "?") << "an ended roll leaves the text alone";
        } else {
            EXPECT_EQ(label.text, c.text) << c.shown;
        }
        EXPECT_DOUBLE_EQ(label.scale.x, c.scale) << c.shown;
    }
    // A roll that is still enlarged when it reaches its end comes back to normal size.
    label.scale = {1.12, 1.12};
    // 3.6 already rounds to 4, so this call takes the ending path.
    EXPECT_EQ(UITheme::animate_counter(label, 3.6, 4, dt), 4);
    EXPECT_EQ(label.scale, Vec2(1, 1));
}

// ---- visibility and throttle ----------------------------------------------------------------------------------

TEST_F(UIThemeTest, AnimationsAreDueOnTheirCadenceOnlyOnScreen) {
    auto* parent = root->add<Control>();
    place(parent, {0, 0, 720, 1280});
    auto* w = parent->add<Control>();
    place(w, {100, 100, 50, 50});
    frame();
    for (int every : {1, 2, 3, 4}) {
        int due = 0;
        // 12 divides evenly by the four cadences, so the count of due frames is exact wherever the
        // cycle starts.
        for (int i = 0; i < 12; i++) {
            const bool d = UITheme::anim_due(*w, every);
            // The widget's id shifts its turn, so widgets with the same cadence need not redraw in
            // the same frame.
            EXPECT_EQ(d, (tree.frame_count() + w->id()) % static_cast<uint64_t>(every) == 0);
            due += d ? 1 : 0;
            frame();
        }
        EXPECT_EQ(due, 12 / every) << every;
    }
    struct Where {
        Rect2 rect;
        bool on;
    };
    // A widget counts as on screen a little beyond the edge. Ending 50 px left of the window still
    // counts and 70 px does not; starting 50 px below the bottom of 1280 counts and 65 px does
    // not.
    for (const Where& c : {Where{{-100, 100, 50, 50}, true}, Where{{-120, 100, 50, 50}, false},
                           Where{{100, 1330, 50, 50}, true}, Where{{100, 1345, 50, 50}, false}}) {
        place(w, c.rect);
        frame();
        EXPECT_EQ(UITheme::on_screen(*w), c.on) << c.rect.position.x << "," << c.rect.position.y;
    }
    place(w, {100, 100, 50, 50});
    // Only the parent is hidden; the widget's own flag stays set, so the check has to look at its
    // ancestors.
    parent->visible = false;
    frame();
    EXPECT_FALSE(UITheme::on_screen(*w));
    // A cadence of 1 is due in every frame, so only the visibility can make this false.
    for (int i = 0; i < 4; i++, frame())
        EXPECT_FALSE(UITheme::anim_due(*w, 1)) << "nothing redraws inside a hidden parent";
}

TEST_F(UIThemeTest, AWidgetScrolledOutOfItsListIsOffScreen) {
    auto* scroll = root->add<ScrollContainer>();
    place(scroll, {0, 200, 720, 400});
    auto* column = scroll->add<VBoxContainer>();
    column->size_flags_h = SIZE_EXPAND_FILL;
    std::vector<Control*> rows;
    for (int i = 0; i < 20; i++) {
        auto* row = column->add<Control>();
        row->custom_minimum_size = {100, 100};
        rows.push_back(row);
    }
    frame();
    EXPECT_TRUE(UITheme::on_screen(*rows[0]));
    // The list ends at y 600, while row 10 has ten rows of 100 px above it and so starts at 1200
    // or lower.
    EXPECT_FALSE(UITheme::on_screen(*rows[10])) << "below the list's bottom, though inside the window";
    scroll->set_scroll_vertical(1000);
    frame();
    EXPECT_FALSE(UITheme::on_screen(*rows[0]));
    EXPECT_TRUE(UITheme::on_screen(*rows[10]));
}

// ---- feedback -------------------------------------------------------------------------------------------------

TEST_F(UIThemeTest, PressingScalesAndReleasingSpringsBackWithAFlash) {
    // add_to gives the button to root and returns a plain pointer to it, which stays usable while
    // root keeps the button.
    Button* b = UITheme::add_to(*root, UITheme::make_button("Xuất kích", 72, UITheme::ACCENT));
    place(b, {100, 100, 300, 72});
    frame();
    EXPECT_EQ(b->pivot_offset, Vec2(150, 36)) << "the pivot follows the centre";
    mouse_down(centre(b));
    EXPECT_EQ(heard(), std::vector<std::string>{"click"}) << "a fantasy button clicks on the way down";
    frames(10);
    EXPECT_NEAR(b->scale.x, 0.95, 1e-9);
    mouse_up(centre(b));
    // Read before another frame runs, while the flash is still bright; a tint above 1 lightens the
    // button.
    EXPECT_GT(b->own_tint.r, 1.3) << "the release flash";
    frames(20);
    EXPECT_NEAR(b->scale.x, 1, 1e-9);
    EXPECT_EQ(b->own_tint, Color(1, 1, 1, 1));
}

TEST_F(UIThemeTest, ContentButtonsClickOnReleaseAndPressLess) {
    // The last argument asks for a content button, which is a plain Button with style boxes
    // instead of a FantasyButton.
    Button* b = UITheme::add_to(*root, UITheme::make_button("Thẻ", 110, UITheme::TECH, true));
    place(b, {100, 100, 300, 110});
    frame();
    EXPECT_EQ(dynamic_cast<FantasyButton*>(b), nullptr);
    EXPECT_EQ(b->focus_mode, FocusMode::None);
    EXPECT_EQ(b->get_style("normal").bg_color, UITheme::TECH.darkened(0.6));
    EXPECT_EQ(b->get_style("hover").border_color, UITheme::TECH.lightened(0.2));
    // No sound may come yet on the way down; the click belongs to the release below.
    mouse_down(centre(b));
    EXPECT_TRUE(heard().empty());
    frames(10);
    EXPECT_NEAR(b->scale.x, 0.94, 1e-9);
    mouse_up(centre(b));
    EXPECT_EQ(heard(), std::vector<std::string>{"click"});
}

TEST_F(UIThemeTest, ADisabledButtonIsRefusedAndShakesBackToWhereItStood) {
    Button* b = UITheme::add_to(*root, UITheme::make_button("Khoá", 72));
    place(b, {100, 100, 300, 72});
    b->disabled = true;
    frame();
    int pressed = 0;
    b->pressed.connect([&] { pressed++; });
    mouse_down(centre(b));
    EXPECT_EQ(heard(), std::vector<std::string>{"denied"});
    frame(0.02);
    EXPECT_GT(b->position.x, 100) << "it shakes";
    // A second refusal in the middle of the shake starts again from the rest position, never from where the
    // first shake had taken it.
    mouse_up(centre(b));
    frame(0.05);
    mouse_down(centre(b));
    frame(0.01);
    EXPECT_GT(b->position.x, 100);
    // The 8 px limit is measured from the resting x of 100. A shake begun from a displaced
    // position could pass it and would leave the button away from its place.
    EXPECT_LE(b->position.x, 108);
    for (int i = 0; i < 30; i++)
        frame();
    // An exact comparison, since any remainder would add up over repeated refusals.
    EXPECT_EQ(b->position.x, 100);
    EXPECT_EQ(b->scale, Vec2(1, 1)) << "a refused press does not scale";
    mouse_up(centre(b));
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(b->own_tint, Color(1, 1, 1, 1));
}

TEST_F(UIThemeTest, AButtonDisabledWhileHeldSpringsBackWithoutAFlash) {
    Button* b = UITheme::add_to(*root, UITheme::make_button("Xác nhận", 72, UITheme::GOOD));
    place(b, {100, 100, 300, 72});
    frame();
    mouse_down(centre(b));
    frames(10);
    // Disabled between press and release, so the release meets a button that is scaled down but no
    // longer accepts input.
    b->disabled = true;
    mouse_up(centre(b));
    // Checked before any frame runs, when a flash would be at its brightest.
    EXPECT_EQ(b->own_tint, Color(1, 1, 1, 1));
    frames(20);
    // The return to full size must still run on a disabled button, or it would stay shrunken.
    EXPECT_NEAR(b->scale.x, 1, 1e-9);
}

TEST_F(UIThemeTest, ATapAnywhereOnACardIsTheCardsOwn) {
    // The card takes over these lines through the move below. The long note is there to need more
    // room than the card has.
    std::vector<std::unique_ptr<Control>> lines;
    lines.push_back(UITheme::make_note("Bắn nhanh, nhắm kẻ địch gần lõi nhất, rất lâu rất lâu rất lâu rất lâu."));
    lines.push_back(UITheme::make_cost_row(Json{{"gold", 5}}));
    Button* card = UITheme::add_to(
        *root, UITheme::make_card(Icon::make("tower", 54), "Tháp Cung Thủ", std::move(lines), UITheme::TECH, 110));
    place(card, {0, 0, 400, 110});
    frame();
    EXPECT_EQ(card->size().y, 110) << "the card does not grow with its contents";
    EXPECT_TRUE(card->clip_contents);
    int presses = 0;
    card->pressed.connect([&] { presses++; });
    // The points are spread from the left side to the bottom right corner of the 400 by 110 card.
    // At each one the control found must be the card itself, so its icon and texts have to let the
    // mouse through.
    for (Vec2 at : {Vec2(30, 55), Vec2(200, 20), Vec2(200, 90), Vec2(390, 100)}) {
        tap(at);
        EXPECT_EQ(gui.control_at(at), card) << at.x << "," << at.y;
    }
    EXPECT_EQ(presses, 4);
}

} // namespace
