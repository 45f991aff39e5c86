#pragma once
// What the player has just received, as a popup: a grid of golden cells, one per item or currency of a reward
// receipt (what live ops granted since the receipt was last taken) or of a bundle's contents, and a note about
// duplicates that were turned into charms and medals. The player dismisses it ("Đóng" or a tap beside it).
//
//     host->open_popup(RewardPopup::make(LiveOps::take_receipt()));

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/json.h"
#include "engine/ui/control.h"

class ModalPopup;

class RewardPopup {
public:
    RewardPopup() = delete;

    static constexpr Color GOLD{1.0, 0.8, 0.4};
    static constexpr int MAX_COLUMNS = 3;
    static constexpr double CELL_W = 176;

    // One cell: its kind ("item", "medals", "charms", "inv", "xp"), the item for item and inv cells, the shown name
    // and amount ("" for none).
    struct Cell {
        std::string kind;
        std::string item;
        std::string name;
        std::string amount;
    };

    // Titled title, or "Nhận quà thành công!" when it is empty.
    static std::unique_ptr<ModalPopup> make(const Json& receipt, std::string title = "");
    // The cells of a receipt in their order: items, medals, charms, consumables, pass points. Missing keys and
    // amounts of 0 or less give none; an "inv" that is not an object is ignored.
    static std::vector<Cell> cells(const Json& receipt);
    // The grid's columns for a count of cells: as many as cells, at least 1, at most 3.
    static int columns(size_t cells);
    // The visual of a live-ops item by its type: a portrait in the frame or outfit, the look's card, a skin set's
    // tower, or the item preview (1.9 × size wide).
    static std::unique_ptr<Control> item_icon(const std::string& item, double size);
    // The pass-point scroll, still, in gold.
    static std::unique_ptr<Control> scroll_icon(double size);
};
