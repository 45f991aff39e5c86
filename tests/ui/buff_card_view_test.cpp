/*
 * Builds buff cards and checks their accent and tag, the count of copies held, the flip that
 * brings them in and the timing of the sheen. The flip tests put a card into the tree and step
 * frames, since the delay and the squeeze run on time. The other tests look at a card straight
 * from make, or at the static sheen function.
 */
#include "ui/buff_card_view.h"

#include "kit_find.h"
#include "kit_fixture.h"
#include "services/game_state.h"
#include "ui/ui_theme.h"

namespace {

class BuffCardViewTest : public KitTest {
protected:
    BuffCardView* show(const std::string& id, double delay) {
        auto card = BuffCardView::make(id, delay);
        // The raw pointer is taken before the move, and stays valid only while the root keeps the
        // card.
        BuffCardView* raw = card.get();
        place(raw, {100, 300, 300, 620});
        root->add_child(std::move(card));
        raw->pressed.connect(raw, [this] { presses++; });
        return raw;
    }
    int presses = 0;
};

TEST_F(BuffCardViewTest, RareCardsAreGoldAndTaggedTheOthersCyan) {
    struct Case {
        const char* id;
        const char* tag;
        Color accent;
    };
    const Case cases[] = {{"slayer", "HIẾM", BuffCardView::GOLD},
                          {"hero", "HIẾM", BuffCardView::GOLD},
                          {"sharp", "THẺ", BuffCardView::CYAN}};
    for (const Case& c : cases) {
        std::unique_ptr<BuffCardView> card = BuffCardView::make(c.id);
        EXPECT_TRUE(UITheme::same_colour(card->accent, c.accent)) << c.id;
        EXPECT_NE(label_with(card.get(), c.tag), nullptr) << c.id;
    }
}

TEST_F(BuffCardViewTest, TheCountLineShowsOnlyForACardTheRunHolds) {
    auto has_count = [](Node* card) {
        for (const std::string& t : texts(card))
            if (t.starts_with("Đang có"))
                return t;
        return std::string();
    };
    EXPECT_EQ(has_count(BuffCardView::make("sharp").get()), "");
    // The number shown is how often the id occurs in the list, so two sharp entries beside one
    // rapid give 2.
    GameState::get()->buffs = {"sharp", "rapid", "sharp"};
    EXPECT_EQ(has_count(BuffCardView::make("sharp").get()), "Đang có: 2");
}

TEST_F(BuffCardViewTest, FlipsInAfterItsDelayAndIgnoresPressesUntilThen) {
    BuffCardView* card = show("rapid", 0.3);
    frame();
    // Invisible at once, and still after a frame; then squeezed until the delay is over.
    EXPECT_EQ(card->tint.a, 0);
    frames(2);
    EXPECT_DOUBLE_EQ(card->scale.x, BuffCardView::SQUEEZE);
    tap(centre(card));
    frames(10);
    // Both taps come before the delay is over, so neither may reach the counter.
    tap(centre(card));
    EXPECT_EQ(presses, 0);
    frames(30);
    EXPECT_TRUE(card->shown());
    EXPECT_DOUBLE_EQ(card->tint.a, 1);
    EXPECT_NEAR(card->scale.x, 1, 1e-9);
    tap(centre(card));
    EXPECT_EQ(presses, 1);
}

TEST_F(BuffCardViewTest, WithoutADelayTheCardStillWaitsAFrame) {
    BuffCardView* card = show("eagle", 0);
    frame();
    EXPECT_EQ(card->tint.a, 0);
    frames(25);
    EXPECT_TRUE(card->shown());
}

TEST_F(BuffCardViewTest, CardsOfDifferentWidthsShimmerOutOfStep) {
    double a = 0, b = 0;
    ASSERT_TRUE(BuffCardView::sheen_x(0.5, 188, a));
    ASSERT_TRUE(BuffCardView::sheen_x(0.5, 240, b));
    EXPECT_NE(a, b);
    // Each sweep takes 2 s and is followed by 2 s without sheen.
    double x = 0;
    EXPECT_FALSE(BuffCardView::sheen_x(2.5, 0, x));
    // The cycle is 4 s long, so 4.5 s is the same moment as 0.5 s, inside a sweep.
    EXPECT_TRUE(BuffCardView::sheen_x(4.5, 0, x));
}

} // namespace
