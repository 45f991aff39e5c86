#pragma once

#include <cstdint>

// Horizontal placement of each line of a text inside its box.
enum class HAlign : uint8_t { Left, Center, Right };

// How a text that is wider than its box breaks into lines. Explicit newlines always break.
// Word breaks at spaces and lets a word longer than the box overflow; WordSmart also cuts such a word;
// Arbitrary breaks between any two characters.
enum class TextWrap : uint8_t { None, Arbitrary, Word, WordSmart };

// Layout of a text: the box width (below 0: unbounded), wrapping, alignment, an ellipsis ("…") on the last line
// when the text does not fit, and a line limit (0: none).
struct TextOptions {
    double max_width = -1;
    TextWrap wrap = TextWrap::None;
    HAlign align = HAlign::Left;
    bool ellipsis = false;
    int max_lines = 0;
    // Extra pixels between lines.
    double line_spacing = 0;
};
