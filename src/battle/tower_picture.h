#pragma once
// A tower kind pictured at a level inside a square, for the build and tower menus: the kind's own drawing (body,
// turret aimed up, cap and the kind's extra parts) fitted into the square, dimmed when the kind cannot be built.
// It draws once and stays still, so an open menu costs nothing per frame. Pointer-transparent.

#include <memory>

#include "engine/ui/control.h"

struct TowerData;

class TowerPicture : public Control {
public:
    static std::unique_ptr<TowerPicture> make(const TowerData& kind, double size = 84, int level = 1);

    TowerPicture();

    // The kind shown; a picture of no kind draws nothing.
    const TowerData* kind = nullptr;
    // 1 to 3 (held in that range when drawn).
    int level = 1;
    void set_dimmed(bool on);
    bool dimmed() const { return _dimmed; }

    void draw(Canvas& canvas) override;

private:
    bool _dimmed = false;
};
