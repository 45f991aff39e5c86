#pragma once
// The congratulation for a commander level-up, made from the progress notes the profile queued: one popup naming
// the highest level reached, closed by a tap anywhere. Achievements in the notes give no popup here (the main menu
// announces them with toasts).
//
//     for (auto& popup : ProgressPopup::make_all(Profile::get()->take_notes()))
//         queue.push_back(std::move(popup));

#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/json.h"

class ModalPopup;

class ProgressPopup {
public:
    ProgressPopup() = delete;

    static constexpr Color GOLD{1.0, 0.8, 0.4};

    // Empty without levels, else the single popup of make_levels.
    static std::vector<std::unique_ptr<ModalPopup>> make_all(const Json& notes);
    // Titled with the last level of the list, the highest reached.
    static std::unique_ptr<ModalPopup> make_levels(const Json& levels);
};
