#pragma once
// The collection page ("Bộ Sưu Tập"): bestiary, achievements, decorations and portrait frames. For now it holds
// what the UI kit shares from it: the progress summary over a bar and the state look of a cosmetic card. Its tabs
// and pages come with the menus.

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/ui/button.h"
#include "ui/menu_screen.h"

class Label;
class VBoxContainer;

class Collection : public MenuScreen {
public:
    static constexpr Color GOLD{1.0, 0.8, 0.4};

    // A card of the decoration and frame tabs, tagged with what its look depends on.
    class CosmeticCard : public Button {
    public:
        // "" for the default entry of its kind.
        std::string item_id;
        // The equipment slot the item goes in ("theme", "core", "wall", "frame" …).
        std::string kind;
        // The card's state line.
        Handle<Label> state_label;
    };

    // A centred 22-px heading in colour over a 14-px bar of ratio.
    static std::unique_ptr<VBoxContainer> _summary(std::string text, double ratio, const Color& colour);
    // The card's box and state line for whether its item is owned and selected.
    static void _restyle_cosmetic(CosmeticCard& card);

protected:
    std::string _title() const override;
    bool _show_charms() const override { return true; }
};
