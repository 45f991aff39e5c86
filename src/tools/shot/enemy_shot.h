#pragma once
// korvelin-shot's enemy scenes. "enemies" draws every enemy kind (or one family's) at a fixed pose in a labelled
// grid, as a battle draws it from the baked atlas, or as the menus draw it (--preview); "enemy-anims" draws one
// kind's hit flash, death, shatter, absorb, status marks and, for a boss, its fall, each at a few moments. With
// --parts mannequin every kind wears stand-in part images, to show its cut-out figure instead of its body.

#include <string>

struct EnemyShotOptions {
    std::string scene;
    // enemies: a family word ("zombie", "bio", ..., "hw", "sk"; "first" for the five without one); empty: all.
    std::string family;
    // enemy-anims: the kind.
    std::string enemy;
    std::string lang = "vi";
    bool preview = false;
    bool mannequin = false;
    // Pixels per stage unit.
    double scale = 1;
    std::string out;
};

class EnemyShot {
public:
    static bool is_scene(const std::string& name) { return name == "enemies" || name == "enemy-anims"; }
    // Exit code: 0 written, 1 the bake, the render or the write failed, 2 an unknown family or enemy.
    static int run(const EnemyShotOptions& options);
};
