/*
 * Turns a list of reached levels into a popup for its last entry; an empty list yields an empty
 * vector, which a caller can loop over unchecked.
 */
#include "ui/progress_popup.h"

#include "loc/loc.h"
#include "ui/modal_popup.h"

std::vector<std::unique_ptr<ModalPopup>> ProgressPopup::make_all(const Json& notes) {
    std::vector<std::unique_ptr<ModalPopup>> out;
    const Json& levels = json::get_array(notes, "levels");
    if (!levels.empty())
        out.push_back(make_levels(levels));
    return out;
}

std::unique_ptr<ModalPopup> ProgressPopup::make_levels(const Json& levels) {
    // Called directly with an empty list or a non-array, this titles the popup with level 0.
    const int64_t level = levels.is_array() && !levels.empty() ? json::to_int(levels.back(), 0) : 0;
    std::unique_ptr<ModalPopup> popup = ModalPopup::create(Loc::tf("Chúc mừng bạn đã lên cấp %d!", level), "");
    popup->set_accent(GOLD);
    popup->tap_anywhere_to_close();
    return popup;
}
