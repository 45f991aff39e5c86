#pragma once
// korvelin-shot's profile page on a commander who has played a while (a name, some levels, statistics with a
// seven-digit kill count, favourites, a showcase, a conquered tier, a run history of wins and losses): the page
// itself, scrolled to its online, statistics or history panel, and each of its popups open over it (rename, look
// settings, gift code, leaderboard with answers).

#include <memory>
#include <string>
#include <string_view>

class Node;

class ProfileShot {
public:
    static constexpr int FRAMES = 40;

    // "profile", "profile-rename", "profile-looks", "profile-gift", "profile-board".
    static bool handles(std::string_view scene);
    // panel: "" (the top), "online" (the account linked), "stats" or "history"; looks: the settings category.
    static std::unique_ptr<Node> build(std::string_view scene, const std::string& panel);
};
