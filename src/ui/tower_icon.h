#pragma once
// A tower as it stands in battle, shown in a box of any size: the kind's drawing at its level in a look, its turret
// sweeping slowly from side to side and its idle parts moving, or frozen aiming up and to the right. The build and
// tower menus, research icons, reward cards and the look shop show it; tskin_visual decides how a tower look is
// pictured everywhere. The drawing is designed in an 84-unit box: the tower's foot sits at (W/2, 0.62 H), scaled by
// min(W, H) ÷ 84, and it is fitted again whenever the box is resized. Pointer-transparent.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/tower_data.h"
#include "engine/ui/control.h"

class Visual;

class TowerIcon : public Control {
public:
    // A preview of a tower record at a level; a null record makes a preview that draws nothing.
    static std::unique_ptr<TowerIcon> make(const TowerData* tower_data, double icon_size = 84, int tower_level = 1);
    // The picture of the look sk (a skin set id) on tower tid: its painted card "tskin_<sk>_<tid without tower_>"
    // when packed, else a frozen level-3 tower wearing the look; a tower the catalogue lacks gets the plain tower
    // pictogram.
    static std::unique_ptr<Control> tskin_visual(std::string_view sk, std::string_view tid, double s);

    // The tower shown (a copy, so a preview outlives any reload of the catalogue).
    std::optional<TowerData> data;
    int level = 1;
    // A skin set id worn instead of the look the battle would give this tower; read when first shown.
    std::string skin;
    // A frozen tower that never moves; read when first shown.
    bool still = false;

    // Greys the whole icon, or gives back its plain look.
    void set_dimmed(bool dim);
    static constexpr Color DIM_TINT{0.45, 0.45, 0.5, 0.8};

    // The look drawn: skin, else the player's look for this kind, else the look of the current run's battles.
    std::string shown_look() const;
    // The turret's angle (radians; −π/2 is straight up) and the seconds of its animation.
    double aim() const { return _aim; }
    double anim() const { return _anim; }
    // The hosted drawing, once shown.
    const Visual* body() const { return _body; }

    void on_enter() override;
    void update(double dt) override;

protected:
    void size_changed() override;

private:
    void _fit();
    void _draw_tower(Canvas& canvas) const;

    Visual* _body = nullptr;
    std::string _look;
    double _clock = 0;
    double _anim = 0;
    double _aim = -PI / 2;
    double _spin = 0;
    bool _moving = true;
};
