#pragma once
// The fields every definition record begins with, and the translation of its two shown texts. Records are shared
// and read-only for everybody but the catalogue, which rewrites the shown texts when the language changes.

#include <optional>
#include <string>

#include "engine/core/color.h"

class RecordReader;

struct ContentRecord {
    // The id the catalogue loaded it under ("tower_archer").
    std::string id;
    // Shown name and description in the current language.
    std::string display_name;
    std::string description;
    // The kind's base colour for procedural drawings, bursts, flashes and cards.
    Color placeholder_color{1, 1, 1, 1};
    // The Vietnamese sources of display_name and description, kept at the first translation.
    std::optional<std::string> source_display_name;
    std::optional<std::string> source_description;

    // Sets the shown texts to the current language, always translating from the kept Vietnamese sources.
    void localize();

protected:
    void read_common(const RecordReader& r);
};
