/*
 * Reads the shared fields and translates the shown texts from saved originals.
 */
#include "data/content_record.h"

#include "data/record_reader.h"
#include "loc/loc.h"

void ContentRecord::localize() {
    // Saved only once: by a second call display_name already holds a translation, not the source.
    if (!source_display_name) {
        source_display_name = display_name;
    }
    if (!source_description) {
        source_description = description;
    }
    display_name = Loc::t(*source_display_name);
    description = Loc::t(*source_description);
}

void ContentRecord::read_common(const RecordReader& r) {
    display_name = r.text("display_name");
    description = r.lines("description");
    placeholder_color = r.color("placeholder_color", Color{1, 1, 1, 1});
}
