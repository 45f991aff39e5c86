/*
 * Drives a text field as the input system would: committed text, provisional composition text and
 * key events are pushed into the tree, with a frame run after each. The fixture's constructor
 * focuses the field, which it needs to receive any of them. The tests then read back the text,
 * composition, selection and emitted signals, with the length limit counted in composed code
 * points rather than bytes.
 */
#include "engine/ui/text_field.h"

#include "ui_fixture.h"

namespace {

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_RETURN = 13;
constexpr int KEY_LEFT = 0x40000050;
constexpr int KEY_LSHIFT = 0x400000E1;

class TextFieldTest : public UiTest {
protected:
    TextFieldTest() {
        field = root->add<TextField>();
        place(field, {0, 0, 400, 50});
        // A no-op set before grab_focus(), so any hook call caused by taking focus lands here.
        gui.text_input_hook = [](bool, Rect2) {};
        frame();
        field->grab_focus();
    }
    // Sends the whole string as one event, so a limit may have to cut it in the middle. With
    // TextEditing the string is only a composition and leaves text() unchanged.
    void type(const std::string& text, InputType kind = InputType::Text) {
        InputEvent e;
        e.type = kind;
        e.text = text;
        tree.push_input(e);
        frame(0);
    }
    // Sends a press or a release, never both, so a modifier stays down until it is sent again with
    // pressed set to false.
    void key(int code, bool pressed = true) {
        InputEvent e;
        e.type = InputType::Key;
        e.key = code;
        e.pressed = pressed;
        tree.push_input(e);
        frame(0);
    }
    TextField* field = nullptr;
};

TEST_F(TextFieldTest, MaximumLengthCountsCodePoints) {
    // "Việt Nam" has 8 code points, so the first 6 are kept; "ệ" counts as one although it takes
    // several bytes.
    field->max_length = 6;
    std::vector<std::string> changes;
    field->text_changed.connect([&](const std::string& t) { changes.push_back(t); });
    type("Việt Nam");
    EXPECT_EQ(field->text(), "Việt N");
    EXPECT_EQ(field->length(), 6);
    type("x");
    EXPECT_EQ(field->text(), "Việt N") << "a full field takes nothing more";
    key(KEY_BACKSPACE);
    type("ơ");
    EXPECT_EQ(field->text(), "Việt ơ");
    // No entry for the rejected "x": the signal fires only when the text really changes.
    EXPECT_EQ(changes, (std::vector<std::string>{"Việt N", "Việt ", "Việt ơ"}));
    field->set_text("Huyết Ngọc");
    EXPECT_EQ(field->text(), "Huyết ");
}

TEST_F(TextFieldTest, CompositionShowsAtTheCaretUntilCommitted) {
    type("ma");
    type("qu", InputType::TextEditing);
    EXPECT_EQ(field->text(), "ma");
    EXPECT_EQ(field->composition(), "qu");
    type("quà");
    EXPECT_EQ(field->text(), "maquà");
    EXPECT_EQ(field->composition(), "");
}

TEST_F(TextFieldTest, ASelectionIsReplacedByTypingAndEnterSubmits) {
    type("GIFT2024");
    // Shift stays down over the four Left keys, which extends the selection back over "2024". It
    // is released before typing.
    key(KEY_LSHIFT);
    for (int i = 0; i < 4; i++)
        key(KEY_LEFT);
    key(KEY_LSHIFT, false);
    EXPECT_EQ(field->selected_text(), "2024");
    type("25");
    EXPECT_EQ(field->text(), "GIFT25");
    std::string submitted;
    field->text_submitted.connect([&](const std::string& t) { submitted = t; });
    key(KEY_RETURN);
    EXPECT_EQ(submitted, "GIFT25");
}

TEST_F(TextFieldTest, ControlCharactersAndBrokenUtf8NeverEnterTheText) {
    type("a\nb\tc\x01");
    EXPECT_EQ(field->text(), "abc");
    // 0xFF cannot occur in valid UTF-8; it turns into U+FFFD, the three bytes EF BF BD.
    type("\xff");
    EXPECT_EQ(field->text(), "abc\xEF\xBF\xBD") << "invalid bytes become the replacement character";
}

TEST_F(TextFieldTest, WithoutFocusTextGoesNowhere) {
    field->release_focus();
    type("abc");
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextFieldTest, TypedTextIsComposedBeforeItIsCounted) {
    field->max_length = 4;
    // Ten code points as sent. Counting before composing would use up the limit of 4 at the first
    // combining mark and lose the "t".
    type("Vie\xCC\xA3\xCC\x82t Nam"); // e, combining dot below, combining circumflex: one ệ
    EXPECT_EQ(field->text(), "Việt");
    EXPECT_EQ(field->length(), 4);
}

TEST_F(TextFieldTest, ACompositionNeverShowsMoreThanTheRoomLeft) {
    field->max_length = 6;
    // Five of the six places are taken, so just one code point of the composition fits.
    type("Việt ");
    type("ươ", InputType::TextEditing);
    EXPECT_EQ(field->composition(), "ư");
    type("ươ");
    EXPECT_EQ(field->text(), "Việt ư");
    type("a", InputType::TextEditing);
    EXPECT_EQ(field->composition(), "") << "a full field shows no composition";
}

} // namespace
