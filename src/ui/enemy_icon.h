#pragma once
// An enemy as it walks or flies in battle, shown in a clipped square of any size and animated: its body drawn as in
// battle without the battle-only marks (boss rings and aura, wanted mark, health bar), fitted to the box by the way
// it is drawn — a hand-built cut-out figure, a generic cut-out figure of its kind, or its procedural body — and
// fitted again whenever the box is resized. The bestiary, the city's campaign intro and reward cards show it.
// Pointer-transparent.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/enemy_data.h"
#include "engine/ui/control.h"

class Visual;

class EnemyIcon : public Control {
public:
    // How a kind's figure is built, as far as fitting it goes.
    struct Rig {
        enum class Form { None, Walking, Flying, Crawling, Generic };
        Form form = Form::None;
        // Hand-built figures: the drawn height (walking) or width (flying, crawling), in body radii.
        double factor = 0;
        // Generic figures: "walker", "legged", "quad", "flyer", "floater" or "blob".
        std::string_view kind;
    };
    // Where the enemy's origin goes in the box, and the uniform scale.
    struct Fit {
        Vec2 origin;
        double scale = 1;
    };

    // A preview of an enemy record asking for icon_size × icon_size; a null record makes a preview that draws
    // nothing.
    static std::unique_ptr<EnemyIcon> make(const EnemyData* enemy_data, double icon_size = 120);

    // The hand-built figures and their size factors.
    static Rig rig_of(std::string_view id);
    // The image whose presence makes an enemy drawn as its figure: "<id>_torso" for standing figures, "<id>_body"
    // for the others.
    static std::string main_image(std::string_view id, const Rig& rig);
    // The drawn extent of a generic figure of body radius r.
    static double gen_extent(std::string_view id, std::string_view kind, double r);
    // Fits an enemy of body radius r into a box of size box. A figure is fitted as a figure only when its main
    // image is there; otherwise by its procedural body (4.4 body radii across the smaller side, a small flyer a
    // little less so that its hover above the shadow fits).
    static Fit fit(std::string_view id, const Rig& rig, bool has_main_image, double r, bool flying, Vec2 box);

    // The enemy shown (a copy, so a preview outlives any reload of the catalogue).
    std::optional<EnemyData> data;
    // Whether the enemy moves; read when first shown; clearing it later stops the motion.
    bool animate = true;

    // Seconds of the enemy's animation; starts at a phase of its own in [0, 2π).
    double anim() const { return _anim; }
    const Visual* body() const { return _body; }

    void on_enter() override;
    void update(double dt) override;

protected:
    void size_changed() override;

private:
    void _fit();
    void _draw_enemy(Canvas& canvas) const;

    Visual* _body = nullptr;
    double _anim = 0;
    bool _moving = false;
};
