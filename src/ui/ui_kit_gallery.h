#pragma once
// The review sheet of the UI kit, 720 × 3840 stage units (three portrait screens, one above the other). The first
// shows the fantasy buttons of every kind as normal, hovered, pressed and disabled, wide buttons with an icon and a
// badge, a toggled tab, the shrinking label, medallions, kit and cost buttons, a card, bars, level pips, attention
// dots and the stand-in icons; the second a menu page without tabs under an open popup; the third a menu page with
// its tabs, side bar, counters, tower-look previews and cards, as a player sees them. The sheet scales itself into
// whatever view it is given. korvelin-shot renders it (--scene ui-kit) after a second of animation, with the pressed
// looks held by real touches.

#include <memory>

class Node;

class UiKitGallery {
public:
    static constexpr double WIDTH = 720;
    static constexpr double SCREEN_HEIGHT = 1280;
    static constexpr double HEIGHT = 3 * SCREEN_HEIGHT;
    // Frames korvelin-shot runs before the picture: one second, so every opening animation has settled.
    static constexpr int FRAMES = 60;

    // Needs the services (a profile in a temporary folder) for the menu page's counters.
    static std::unique_ptr<Node> build();
};
