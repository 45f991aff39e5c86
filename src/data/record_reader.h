#pragma once
// Reads the fields of one content record with their defaults. A field of the wrong type keeps its default and is
// reported once to the error log with the record's location, so a typo in one field never loses the whole record.
// JSON null counts as absent.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/json.h"
#include "engine/core/math.h"

class RecordReader {
public:
    // The values a number field may take: from min (or only above it, when min itself is excluded) to max.
    struct Range {
        double min;
        double max;
        bool min_excluded = false;
    };

    // `where` names the record in reports, e.g. "data/towers/tower_archer.json".
    RecordReader(const Json& record, std::string where);

    bool has(std::string_view key) const;
    double number(std::string_view key, double def) const;
    // Whole numbers arrive as reals too; they truncate toward zero.
    int integer(std::string_view key, int def) const;
    // The same, but a value outside range is reported and gives def: the game cannot play with it.
    double number(std::string_view key, double def, const Range& range) const;
    int integer(std::string_view key, int def, const Range& range) const;
    bool flag(std::string_view key, bool def) const;
    std::string text(std::string_view key, const std::string& def = "") const;
    // A text, or a list of lines joined by newlines.
    std::string lines(std::string_view key) const;
    // One of the allowed words; anything else is reported and gives the default.
    std::string choice(std::string_view key, std::initializer_list<std::string_view> allowed,
                       std::string_view def) const;
    // [r, g, b], [r, g, b, a], {"r", "g", "b", "a"} or "#rrggbb" / "#rrggbbaa".
    Color color(std::string_view key, Color def) const;
    // [x, y] or {"x", "y"}.
    Vec2 point(std::string_view key, Vec2 def) const;
    std::vector<Vec2> points(std::string_view key) const;
    std::vector<std::vector<Vec2>> point_lists(std::string_view key) const;
    // A resource record: key to amount; entries that are not numbers are dropped and reported.
    Json resources(std::string_view key, const Json& def) const;
    // A list of texts; entries that are not texts are dropped and reported.
    std::vector<std::string> texts(std::string_view key) const;

    static std::optional<Color> to_color(const Json& value);
    static std::optional<Vec2> to_point(const Json& value);

private:
    const Json* _field(std::string_view key) const;
    void _bad(std::string_view key, std::string_view expected) const;
    // def, or value when it lies in range; the miss is reported.
    double _in_range(std::string_view key, double value, double def, const Range& range) const;

    const Json& _record;
    std::string _where;
};
