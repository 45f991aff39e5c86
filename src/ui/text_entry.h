#pragma once
// The kit's one-line text field: the engine's TextField dressed in the menus' colours (a dark inset box with a
// bronze border that turns gold while the field has the keyboard), in the body face, at a height a finger can
// hit. Typing, the input method's composition, the caret keys, paste and the length limit are the field's own.
//
//     TextField* f = UITheme::add_to(*column, TextEntry::make(Loc::t("Nhập tên mới"), 16));

#include <memory>
#include <string>

class TextField;

class TextEntry {
public:
    TextEntry() = delete;

    static constexpr double HEIGHT = 64;
    static constexpr int FONT_SIZE = 26;

    // A centred field showing placeholder while empty, taking at most max_length code points (0: no limit).
    static std::unique_ptr<TextField> make(std::string placeholder, int max_length);
};
