#pragma once
// One buff card of the city's offer (the tactic cards offered after every third won night): a tall dark button
// edged in gold for the rare cards and in cyan for the others, with its tag, icon, name, description and how many
// of it the run holds already. It flips in after its delay and shimmers while it waits to be picked; presses are
// ignored until the flip has shown it, so a card is never picked unseen.
//
//     for (size_t i = 0; i < offer.size(); i++)
//         row->add_child(BuffCardView::make(offer[i], 0.15 + 0.12 * i));

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/ui/button.h"

class Tween;

class BuffCardView : public Button {
public:
    static constexpr Color GOLD{1.0, 0.78, 0.3};
    static constexpr Color CYAN{0.35, 0.85, 0.95};
    static constexpr double WIDTH = 188;
    static constexpr double HEIGHT = 300;
    // The flip: the fade and the width's spring back, after the delay.
    static constexpr double FADE = 0.1;
    static constexpr double GROW = 0.3;
    static constexpr double SQUEEZE = 0.1;

    static std::unique_ptr<BuffCardView> make(std::string card_id, double delay = 0);

    BuffCardView();

    std::string card_id;
    Color accent = CYAN;
    // Seconds before the flip-in.
    double delay = 0;

    // The flip has ended: presses count from now on.
    bool shown() const { return _shown; }
    double time() const { return _time; }
    // The sheen's band at time t on a card of width w, or false between two sweeps.
    static bool sheen_x(double t, double w, double& x);

    void on_enter() override;
    void update(double dt) override;
    void gui_input(InputEvent& event) override;
    void draw(Canvas& canvas) override;

private:
    void _start_flip();

    double _time = 0;
    bool _shown = false;
    // Set on entering; the flip starts once a layout has given the card its size.
    bool _flip_pending = false;
    std::shared_ptr<Tween> _flip;
};
