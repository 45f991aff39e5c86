#pragma once
// korvelin-shot's menu scenes: the start-up screen (boot; with --campaign offer, its update offer), the main menu
// with a run to continue and its supply chest ready (main-menu) or counting down (main-menu-supply), its settings
// and how-to-play popups, campaign select on a campaign's group with a little progress played, that campaign's
// popup open over it (campaign-start), the challenges page with records on its cards; the battle pass on its
// rewards (pass) and missions (pass-missions) with a few tiers and quests played, its premium popup (pass-premium)
// and tier purchase (pass-tiers) open over it, and the sheet of every live-ops banner style (live-banner).

#include <memory>
#include <string>
#include <string_view>

class Node;

class MenuShot {
public:
    static constexpr int FRAMES = 90;
    // The banner sheet's height at the stage's width.
    static constexpr int BANNER_SHEET_HEIGHT = 2160;

    static bool handles(std::string_view scene);
    // The scene's root; campaign picks the campaign shown ("" for blood_moon).
    static std::unique_ptr<Node> build(std::string_view scene, const std::string& campaign);
};
