#pragma once
// One card of the challenges page: a dark rounded panel in its mode's accent whose body column the page fills, over
// an animated background of its own drawn under the contents: a soft glow at the top, then circling arcs and
// streaks (the endless modes) or slowly turning rays (the daily challenge), and rising motes. It redraws on the
// UI kit's throttle, only while on screen.

#include <memory>

#include "engine/core/color.h"
#include "engine/ui/panel_container.h"

class VBoxContainer;

class ChallengeCard : public PanelContainer {
public:
    enum class Style { ENDLESS, DAILY };

    // A new card: background (0.06, 0.04, 0.09, 0.95), border the accent darkened by 0.2 (3 px, 5 at the bottom),
    // corners of 18, margins of 18, a shadow in the accent at 25 %; its body's rows 12 px apart.
    static std::unique_ptr<ChallengeCard> make(const Color& accent, Style style);

    ChallengeCard();

    Color accent{1, 1, 1, 1};
    Style style = Style::ENDLESS;
    // Where the page puts the card's rows.
    VBoxContainer* body = nullptr;
    // Seconds since the card was made.
    double time() const { return _time; }

    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    double _time = 0;
};
