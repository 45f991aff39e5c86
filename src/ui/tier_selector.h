#pragma once
// The row of drawn difficulty seals with which the player picks the tier (Normal, Nightmare, Abyss, Apocalypse)
// before starting or continuing a campaign: each seal is a shield with the tier's emblem and a ribbon with its name,
// lit in the tier's colour and standing a little higher while selected. Picking another seal clicks and sends
// tier_changed; picking the selected one does nothing.
//
//     auto selector = TierSelector::make(GameState::get()->tier);
//     selector->tier_changed.connect(page, [page](int tier) { page->restyle_cards(tier); });

#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/v_box_container.h"

class HBoxContainer;
class TierSelector;

// One tier's seal: a button that draws its whole look.
class Seal : public Button {
public:
    static constexpr double MIN_HEIGHT = 92;
    // The shield's height and widest width, its top edge (one 3 px higher while active).
    static constexpr double SHIELD_H = 58;
    static constexpr double SHIELD_W = 62;
    static constexpr double TOP = 4;
    static constexpr double ACTIVE_TOP = 1;
    static constexpr double RIBBON_H = 22;
    static constexpr int NAME_SIZE = 15;
    static constexpr int NAME_MIN_SIZE = 11;

    Seal();

    int tier = 0;
    bool active = false;

    // The shield's five corners for a seal width w (flat top, point at the bottom).
    static std::vector<Vec2> shield(double width, bool active);
    // The name's font size on a seal of that width: 15 px, less 1 px at a time while wider than width - 6, down to
    // 11 px.
    static int name_size(const std::string& name, double width);
    // Moving emblems redraw every frame: the selected seal's pulse, the vortex and the burning ring.
    bool animated() const { return active || tier >= 2; }
    double time() const { return _time; }

    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    void _draw_emblem(Canvas& canvas, Vec2 c, const Color& colour) const;

    double _time = 0;
};

class TierSelector : public VBoxContainer {
public:
    static std::unique_ptr<TierSelector> make(int tier);

    TierSelector();

    int selected = 0;
    // Sent when the player picks a tier other than the selected one; selected already holds it.
    Signal<int> tier_changed;

    // In tier order, once the selector has entered the screen.
    const std::vector<Seal*>& seals() const { return _seals; }

    void on_enter() override;

private:
    void _pick(int tier);

    HBoxContainer* _row = nullptr;
    std::vector<Seal*> _seals;
};
