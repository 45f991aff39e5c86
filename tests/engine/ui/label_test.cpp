/*
 * Checks how a text label measures, wraps, upper-cases and redraws itself. The tests put a label
 * under the fixture's root, write its public fields directly and then query it. Size queries
 * reflect a changed field at once, while the redraw flag is read after a frame() has laid the tree
 * out.
 */
#include "engine/ui/label.h"

#include "engine/render/font.h"
#include "ui_fixture.h"

namespace {

const char* LONG_TEXT = "Khi trăng máu lên, chỉ còn tường thành và lòng can đảm giữ lấy thành trì cuối cùng";

class LabelTest : public UiTest {
protected:
    // Tests pass the same 26 to the font's measuring calls, so the two must change together.
    Label* label(const std::string& text) {
        auto* l = root->add<Label>(text);
        l->set_font_size(26);
        return l;
    }
};

TEST_F(LabelTest, AnUnwrappedLabelNeedsItsTextAndAClippedOrTrimmedOneNoWidth) {
    Label* l = label("Phế Liệu · Tinh Hồn · Vàng");
    const Font* font = l->get_font();
    ASSERT_NE(font, nullptr) << "the packed body font is missing";
    Vec2 min = l->get_combined_minimum_size();
    EXPECT_NEAR(min.x, font->string_width(l->text, 26), 1.0);
    EXPECT_GE(min.y, font->height(26) - 0.01);
    l->clip_text = true;
    EXPECT_EQ(l->get_combined_minimum_size().x, 0);
    l->clip_text = false;
    l->text_overrun = OverrunBehavior::TrimEllipsis;
    EXPECT_EQ(l->get_combined_minimum_size().x, 0);
    EXPECT_TRUE(l->layout_for_width(80).truncated());
}

TEST_F(LabelTest, AWrappedLabelGetsTallerAsItGetsNarrower) {
    Label* l = label(LONG_TEXT);
    l->autowrap = AutowrapMode::WordSmart;
    ASSERT_TRUE(l->has_height_for_width());
    double one_line = l->get_font()->line_height(26);
    double wide = l->get_combined_minimum_height_for_width(5000);
    double medium = l->get_combined_minimum_height_for_width(400);
    double narrow = l->get_combined_minimum_height_for_width(150);
    // One and a half line heights separate one line (about 1.0) from two (about 2.0) without
    // depending on exact font metrics.
    EXPECT_LT(wide, one_line * 1.5);
    EXPECT_GT(medium, wide);
    EXPECT_GT(narrow, medium);
    EXPECT_EQ(l->get_combined_minimum_size().x, 0) << "a wrapped text never widens its label";
    // 400 is the width already measured into medium, so both ways of asking must agree exactly.
    l->custom_minimum_size.x = 400;
    EXPECT_EQ(l->get_combined_minimum_size().y, medium) << "its minimum height is taken at its minimum width";
}

TEST_F(LabelTest, UpperCasingIsVietnameseCorrect) {
    Label* l = label("xuất hiện đêm");
    l->uppercase = true;
    EXPECT_EQ(l->shown_text(), "XUẤT HIỆN ĐÊM");
    EXPECT_EQ(l->text, "xuất hiện đêm");
}

TEST_F(LabelTest, AChangedFieldRedrawsAtTheNextLayout) {
    Label* l = label("một");
    frame();
    // Clears the flag left by the first layout, so the later redraw can come only from the changed
    // text.
    l->update_canvas();
    EXPECT_FALSE(l->needs_redraw());
    l->text = "hai";
    frame();
    EXPECT_TRUE(l->needs_redraw());
    l->update_canvas();
    l->horizontal_alignment = HAlign::Center;
    frame();
    EXPECT_TRUE(l->needs_redraw());
}

} // namespace
