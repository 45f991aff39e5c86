/*
 * Follows notices through their life on a Toast: stacked newest first, pushed out by a newer one,
 * timed out, and passing touches through. The tests call show_message, let frames go by, and then
 * read cards(), whose first entry is the newest notice.
 */
#include "ui/toast.h"

#include "engine/ui/button.h"
#include "kit_find.h"
#include "kit_fixture.h"
#include "ui/ui_theme.h"

namespace {

// The services own the toast; the fixture keeps a plain pointer to it.
class ToastTest : public KitTest {
protected:
    ToastTest() { toast = _services->adopt(std::make_unique<Toast>()); }
    Toast* toast = nullptr;
};

TEST_F(ToastTest, AFourthNoticePushesTheOldestOutQuickly) {
    for (const char* title : {"Một", "Hai", "Ba"})
        toast->show_message(title);
    frames(30);
    Control* oldest = toast->cards().back();
    // The handle turns null once the card is freed. The plain pointer beside it may only be used
    // before that, here within the first 4 frames.
    Handle<Control> gone(oldest);
    toast->show_message("Bốn", "Dòng thứ hai");
    // The pushed-out card leaves the list at once, though it still exists and is fading.
    ASSERT_EQ(toast->cards().size(), Toast::MAX_VISIBLE);
    frames(4);
    EXPECT_GT(oldest->tint.a, 0);
    EXPECT_LT(oldest->tint.a, 1);
    frames(5);
    EXPECT_EQ(gone.get(), nullptr);
    frames(30);
    // Newest on top, one under the other.
    const std::vector<Control*> cards = toast->cards();
    EXPECT_NE(label_with(cards[0], "Bốn"), nullptr);
    EXPECT_NEAR(cards[0]->position.y, toast->top_line(), 0.5);
    EXPECT_LT(cards[0]->position.y, cards[1]->position.y);
    EXPECT_LT(cards[1]->position.y, cards[2]->position.y);
    EXPECT_NEAR(cards[1]->position.y, cards[0]->position.y + cards[0]->size().y + Toast::GAP, 0.5);
}

TEST_F(ToastTest, AnEmptySecondLineAddsNoLabel) {
    toast->show_message("Chỉ tiêu đề");
    toast->show_message("Tiêu đề", "Dòng dưới");
    frames(2);
    EXPECT_EQ(texts(toast->cards()[1]), std::vector<std::string>{"Chỉ tiêu đề"});
    EXPECT_EQ(texts(toast->cards()[0]), (std::vector<std::string>{"Tiêu đề", "Dòng dưới"}));
}

TEST_F(ToastTest, ANoticeStaysItsTimeAndOneDismissedEarlyDoesNotComeBack) {
    toast->show_message("Sớm");
    frames(30);
    Handle<Control> first(toast->cards()[0]);
    for (const char* title : {"A", "B", "C"})
        toast->show_message(title);
    frames(20);
    EXPECT_EQ(first.get(), nullptr);
    // 2.4 s after each came, the rest go; the first one's own timer finds nothing to do.
    for (int i = 0; i < 120; i++)
        frame();
    // A, B and C are 20 + 120 = 140 frames old here and still stand; 60 more frames clear them.
    EXPECT_EQ(toast->cards().size(), 3u);
    for (int i = 0; i < 60; i++)
        frame();
    EXPECT_TRUE(toast->cards().empty());
}

TEST_F(ToastTest, TouchesOnACardReachTheScreenBelow) {
    auto b = std::make_unique<Button>("Dưới");
    Button* below = b.get();
    // The button spans the top 300 px, so the tap at the card's centre also falls on it.
    place(below, {0, 0, 720, 300});
    root->add_child(std::move(b));
    int presses = 0;
    below->pressed.connect(below, [&presses] { presses++; });
    toast->show_message("Trên cùng", "Không bắt chạm");
    frames(30);
    tap(centre(toast->cards()[0]));
    EXPECT_EQ(presses, 1);
}

} // namespace
