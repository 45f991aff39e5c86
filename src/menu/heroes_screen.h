#pragma once
// The heroes page ("Anh Hùng", scene GameState::SCENE_HEROES): one card per hero, where the player unlocks a hero,
// raises it level by level with medals (and, from level 5, charms) and picks the one that goes into the next
// battles, and under them the tactic cards a run offers. The rules are the profile's; the page shows them, calls
// them, and rebuilds itself after every pick and upgrade.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/ui/panel_container.h"
#include "ui/menu_screen.h"

class Button;

class HeroesScreen : public MenuScreen {
public:
    // A hero card's panel: under the contents, the hero's glow behind the portrait and eight rising motes; nothing
    // for a locked hero.
    class HeroCardBg : public PanelContainer {
    public:
        Color accent{1, 1, 1};
        bool selected = false;
        bool locked = false;
        void update(double dt) override;
        void draw(Canvas& canvas) override;
        double time() const { return _time; }

    private:
        double _time = 0;
    };

    static constexpr double PORTRAIT = 132;
    static constexpr double CARD_MARGIN = 16;

    HeroesScreen();

    // The card's box for a hero's state.
    static StyleBox card_box(const Color& accent, bool selected, bool locked);
    // A small rounded box of the colour at 12 % holding the text in bold in the colour.
    static std::unique_ptr<PanelContainer> _chip(std::string text, const Color& colour);

    // ---- what a press does (public for tests and tools) ----
    void _pick(const std::string& id);
    // Buys the hero's next step at the prices the card showed; a price that moved meanwhile rebuilds the page
    // and charges nothing.
    void _upgrade(const std::string& id, int64_t shown_medals, int64_t shown_charms);
    void _refresh();

    // The card of a hero id, or null.
    HeroCardBg* card_of(std::string_view id) const;

protected:
    std::string _title() const override;
    void _build() override;

private:
    std::unique_ptr<HeroCardBg> _hero_card(const std::string& id);
    std::unique_ptr<Control> _skill_panel(const std::string& id, int level, const Color& colour);
    std::unique_ptr<Control> _buttons(const std::string& id, int level, bool selected, const Color& colour);
    std::unique_ptr<Control> _cards_info();
};
