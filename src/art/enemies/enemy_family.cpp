/*
 * Turns a family table's kind word into a role and passes a drawing call to that role's function
 * pointer, after wrapping canvas and radius in a pen and bringing the look into the family's
 * range.
 */
#include "art/enemies/enemy_family.h"

#include "art/enemies/enemy_pen.h"

namespace enemy_family {

Role role_of(std::string_view kind) {
    if (kind == "fast")
        return Role::Fast;
    if (kind == "heavy")
        return Role::Heavy;
    if (kind == "flyer")
        return Role::Flyer;
    if (kind == "support")
        return Role::Support;
    return Role::Boss;
}

void draw(const Drawers& family, Canvas& canvas, Role role, int variant, double r, const Color& col, double phase) {
    const EnemyPen p{canvas, r};
    // With last = 5, variant 3 stays 3, while -1, 5 and 9 become 5.
    const int v = variant >= 0 && variant < family.last ? variant : family.last;
    switch (role) {
    case Role::Fast:
        family.fast(p, v, col, phase);
        return;
    case Role::Heavy:
        family.heavy(p, v, col, phase);
        return;
    case Role::Flyer:
        family.flyer(p, v, col, phase);
        return;
    case Role::Support:
        family.support(p, v, col, phase);
        return;
    case Role::Boss:
        family.boss(p, v, col, phase);
        return;
    }
}

} // namespace enemy_family
