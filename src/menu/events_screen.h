#pragma once
// The events page ("Sự Kiện"): check-in, fortune wheel and the running events. For now it holds what every
// live-ops page shares: the icon of a reward and of an event's coin, the painted look of an item laid into a
// button, and the countdown texts. They are static and need no screen.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/json.h"
#include "engine/ui/control.h"
#include "ui/menu_screen.h"

class EventsScreen : public MenuScreen {
public:
    // The drawn coin of an event: a rimmed disc with a light core and a highlight. Pointer-transparent.
    class CoinDot : public Control {
    public:
        CoinDot();
        Color col{1.0, 0.8, 0.3};
        void draw(Canvas& canvas) override;
    };

    // A square icon of the event's coin: its painted "coin_<id>" picture, else the drawn coin in its colour.
    static std::unique_ptr<Control> coin_icon(std::string_view event_id, double size);
    // The full-bleed painted card of a tower look or a skin set (a preview with rounded corners), or null when the
    // item has none (and for every other kind of item).
    static std::unique_ptr<Control> fill_art(std::string_view item);
    // Lays art over host (inset 2, clipped), a dark foot, the label along the bottom and a rim in border.
    static void _overlay_art(Control& host, std::unique_ptr<Control> art, std::unique_ptr<Control> label,
                             const Color& border);
    // The icon of a reward record: the item's picture (a frame on the player's portrait, a tower look, a skin
    // set's tower, a painted item preview, else the tower pictogram), else the medal, else the charm.
    static std::unique_ptr<Control> _reward_icon(const Json& r, double size);

    // "HH:MM:SS" of whole seconds; the hours are not capped at 24. Not translated.
    static std::string _hms(int64_t seconds);
    // "D ngày HH giờ" from one day on, else _hms.
    static std::string _dhm(int64_t seconds);

protected:
    std::string _title() const override;
};
