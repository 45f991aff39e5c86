#pragma once
// The profile page ("Hồ Sơ"): the player's identity, statistics, account and codes. For now it holds what the main
// menu shares from it: the commander's level badge.

#include <memory>

#include "ui/menu_screen.h"

class PanelContainer;

class ProfileScreen : public MenuScreen {
public:
    // A small rounded badge (dark red, gold border) holding "Cấp %d" in the bold face at size; it ignores touches
    // and sits centred in its row.
    static std::unique_ptr<PanelContainer> _level_badge(int level, int size);

protected:
    std::string _title() const override;
};
