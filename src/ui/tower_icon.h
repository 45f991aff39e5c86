#pragma once
// A tower at one level in a skin set, size × size, pointer-transparent, its turret swaying unless still; and the
// visual of one tower look: its painted card when the content has one, else the tower at level 3 in the look.
// Drawn with the tower painter's stand-in drawings until the icon art replaces this drawing.

#include <memory>
#include <string>

#include "engine/ui/control.h"

struct TowerData;

class TowerIcon : public Control {
public:
    static std::unique_ptr<TowerIcon> make(const TowerData* tower, double size = 84, int level = 1);
    // The look's painted card "tskin_" + set + "_" + tower (without "tower_") as a rounded card, else a still
    // level-3 tower in the set.
    static std::unique_ptr<Control> tskin_visual(const std::string& skin, const std::string& tower_id, double size);

    TowerIcon();

    std::string tower_id;
    int level = 1;
    // The skin set worn; "" or "auto" the classic look.
    std::string skin;
    // The turret held upward, no idle motion.
    bool still = false;
    double side = 84;

    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    double _time = 0;
};
