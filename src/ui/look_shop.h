#pragma once
// The one place that knows what a tower look (a live-ops item of type "tskin": one tower kind in one skin set)
// means to the player right now and what a tap on it does: owned, buyable with charms, given by a running event, or
// out of reach. It runs the purchase with its confirmation, charging exactly the price the confirmation showed, and
// its answer to a short balance or a price that changed meanwhile; sends the player to the event that gives a look;
// shows any live-ops item large; and builds the two widgets through which looks are browsed (the tower pick tile
// and the look card) and the struck-through price. Static and stateless: everything it shows is read from the
// profile, live ops and the shop at the moment of the call, and callers rebuild their cards after each change.
//
//     card->pressed.connect(page, [page, item, entry] { LookShop::tap(page, item, entry, [page] { page->rebuild(); });
//     });

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/json.h"

class Button;
class Control;
class Label;
class MenuScreen;
class ModalPopup;

class LookShop {
public:
    LookShop() = delete;

    static constexpr Color GOLD{1.0, 0.78, 0.35};
    static constexpr Color AGREE{0.75, 0.45, 0.12};
    static constexpr Color REFUSE{0.9, 0.3, 0.25};

    // The item id of a look: "tskin_" + set + "_" + the tower id without "tower_".
    static std::string item_of(std::string_view tower_id, std::string_view skin);
    // The skin set every tower wears unless it has a look of its own.
    static std::string common_set();
    // The set the tower wears: its own chosen look, else the common set.
    static std::string look_of(std::string_view tower_id);
    // The event whose exclusive look, then whose grand reward, is the item; "" for none.
    static std::string source_event(std::string_view item);
    static bool event_open(std::string_view event_id);
    // "own", "buy", "event" or "limited", the first that holds.
    static std::string status(std::string_view item);

    // What a tap on a look the player does not own does: the purchase for "buy" (with entry, or the plain shop
    // entry when it is null), the offer to go to the event for "event", the look large for "limited"; nothing for
    // "own". done runs after a purchase.
    static void tap(MenuScreen* host, std::string_view item, const Json& entry = Json(),
                    std::function<void()> done = {});
    // The confirmation of a purchase at the entry's price of this moment, and what follows it.
    static void confirm_purchase(MenuScreen* host, std::string item, Json entry, std::function<void()> done);
    // The look or set large, in a bare popup closed by a tap beside it.
    static void view(MenuScreen* host, std::string_view item);
    // Any live-ops item large; looks and sets through view.
    static void view_item(MenuScreen* host, std::string_view item);

    // A square picture card of a skin set or a tower look with its name along the bottom.
    static std::unique_ptr<Control> card(std::string_view item, double side);
    // The card's name size at a side: side ÷ 16 held to 18..34, whole.
    static int card_font_size(double side);
    // A tile showing one tower ("" for all towers) in the look it wears, for choosing whose looks to browse.
    static std::unique_ptr<Button> pick_tile(std::string_view tower_id, bool on, std::string all_label = "");
    // A card for one look of one tower ("" follows the common set), with its state line.
    static std::unique_ptr<Button> look_card(std::string_view tower_id, std::string_view skin, bool on,
                                             const Json& entry = Json(), bool full_name = false);
    // The low line's text of a look card (the price's digits for a buyable look).
    static std::string low_line(std::string_view tower_id, std::string_view skin, bool on, const Json& entry = Json());
    // The amount in grey, crossed by a red bar.
    static std::unique_ptr<Label> struck_price(int64_t amount, int size);
};
