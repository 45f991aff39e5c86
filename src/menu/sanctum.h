#pragma once
// The sanctum page ("Thánh Điện", scene GameState::SCENE_SANCTUM): the permanent upgrades every new run starts
// with, one card each in a two-column grid with its icon in a halo, its name, its effect, its level pips and the
// price of its next level; pressing an affordable card buys that level. The upgrades, effects and prices are the
// profile's; the page shows and buys them and rebuilds every card after each purchase.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/menu_screen.h"

class Button;

class Sanctum : public MenuScreen {
public:
    // The ring behind a card's icon: a soft glow that breathes while the upgrade has a level, and a thin circle.
    class IconHalo : public Control {
    public:
        static constexpr double W = 70;
        static constexpr double H = 64;
        static constexpr double ICON = 50;
        IconHalo();
        bool lit = false;
        void update(double dt) override;
        void draw(Canvas& canvas) override;

    private:
        double _time = 0;
    };

    static constexpr double CARD_HEIGHT = 236;

    Sanctum();

    // Affordable: below the top level and the medals cover the price.
    static bool affordable(std::string_view id);
    // The card's box for its state; hover and pressed take the fill lightened by 0.08.
    static StyleBox card_box(int level, bool maxed, bool affordable, bool lit_fill = false);

    // Buys the next level at the price the card showed; a price that moved meanwhile rebuilds the page and
    // charges nothing. Public for tests and tools.
    void _buy(const std::string& id, int64_t shown_price);
    void _refresh();
    // The card of an upgrade id, or null.
    Button* card_of(std::string_view id) const;

protected:
    std::string _title() const override;
    void _build() override;

private:
    std::unique_ptr<Button> _card(const std::string& id);
};
