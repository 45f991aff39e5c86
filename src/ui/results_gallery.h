#pragma once
// Review sheets of the second part of the UI kit. The results sheet is five portrait screens (720 × 6400 stage
// units), one above the other: the result popups of a won night, a won campaign, a lost night and a fallen
// citadel, each composed as the battle's HUD composes it, and a reward popup of a receipt with items, currencies,
// consumables, pass points and a converted duplicate. The widgets sheet is two screens: toasts, the tier selector,
// the level and trail previews in the four trail styles and the buff cards; then tower pick tiles, look cards in
// every state, a look's large card and the rarity colours. Both scale themselves into whatever view they get;
// korvelin-shot renders them (--scene results, --scene ui-kit-2) after FRAMES frames, when every star, count and
// fill has played.

#include <memory>

class Node;

class ResultsGallery {
public:
    static constexpr double WIDTH = 720;
    static constexpr double SCREEN_HEIGHT = 1280;
    static constexpr int RESULT_SCREENS = 5;
    static constexpr int WIDGET_SCREENS = 2;
    // Two seconds: the stars have popped (the last at 1.31 s), the tiles counted and the track filled.
    static constexpr int FRAMES = 120;

    // Need the services (a profile in a temporary folder).
    static std::unique_ptr<Node> build_results();
    static std::unique_ptr<Node> build_widgets();
};
