// The enemy art of the content: which drawer each kind's body takes from the part images the content holds, and
// part-image sets that are only partly there (pictures whose main image is missing, which never show, and figures
// drawn without some of their parts).

#include <string>
#include <vector>

#include "art/enemies/enemy_art.h"
#include "art/enemies/enemy_figure.h"
#include "data/item_db.h"
#include "engine/core/format.h"
#include "tools/content/content_check.h"

namespace {

// Keeps the order of the list and gives an empty text for an empty one. The separator goes before
// each part but the first, so none trails at the end.
std::string join(const std::vector<EnemyPart>& parts, std::string_view sep = ", ") {
    std::string out;
    for (EnemyPart p : parts) {
        if (!out.empty())
            out += sep;
        out += EnemyRigs::part_name(p);
    }
    return out;
}

// The switch has no default, which lets a compiler warn when a new drawer is not handled; None
// leaves it by break and takes the word after it.
std::string_view drawer_word(FigureDrawer d) {
    switch (d) {
    case FigureDrawer::Rig:
        return "rig";
    case FigureDrawer::Articulated:
        return "articulated";
    case FigureDrawer::Gen:
        return "generic";
    case FigureDrawer::None:
        break;
    }
    return "procedural";
}

std::string_view kind_word(RigKind k) {
    switch (k) {
    case RigKind::Walker:
        return "walker";
    case RigKind::Legged:
        return "legged";
    case RigKind::Quad:
        return "quad";
    case RigKind::Flyer:
        return "flyer";
    case RigKind::Floater:
        return "floater";
    case RigKind::Blob:
        return "blob";
    case RigKind::None:
        break;
    }
    return "none";
}

} // namespace

// A kind with no part images at all is no fault and is skipped. For the rest there are two
// outcomes: no drawer could be chosen, so the images are unused, or a drawer was chosen but some
// parts it uses are absent.
void ContentCheck::_enemy_art() {
    for (const std::string& id : ItemDB::ENEMY_IDS) {
        std::shared_ptr<const EnemyParts> parts = EnemyParts::load(id);
        if (!parts->any())
            continue;
        const FigureDrawer drawer = EnemyFigure::choose(id, *parts);
        if (drawer == FigureDrawer::None) {
            std::vector<EnemyPart> found;
            // Count serves as the end mark, so the parts must stay numbered without gaps from 0.
            for (size_t i = 0; i < static_cast<size_t>(EnemyPart::Count); ++i)
                if (parts->has(static_cast<EnemyPart>(i)))
                    found.push_back(static_cast<EnemyPart>(i));
            std::vector<EnemyPart> mains = EnemyFigure::main_parts(id);
            // Affects the wording alone, as the drawer is already chosen: when this enemy has a
            // coil image, the complaint names neck or body as what is lacking.
            if (id == "enemy_sk_orochi" && parts->has(EnemyPart::Coil))
                mains = {EnemyPart::Neck, EnemyPart::Body};
            _problem(id, fmt("part images %s without %s, so none of them is drawn", join(found),
                             mains.empty() ? std::string("a figure to hang on") : join(mains, " or ")));
            continue;
        }
        std::vector<EnemyPart> missing;
        // What counts as missing depends on the chosen drawer, so a part that this drawer does not
        // use is not complained about.
        for (EnemyPart p : EnemyFigure::parts_used(id, drawer))
            if (!parts->has(p))
                missing.push_back(p);
        if (!missing.empty())
            _problem(id, fmt("its %s figure is drawn without %s", drawer_word(drawer), join(missing)));
    }
}

// Gives one line for each listed enemy, including those without part images, and reports no
// problems itself.
std::vector<std::string> ContentCheck::enemy_drawers() {
    std::vector<std::string> lines;
    for (const std::string& id : ItemDB::ENEMY_IDS) {
        std::shared_ptr<const EnemyParts> parts = EnemyParts::load(id);
        const FigureDrawer drawer = EnemyFigure::choose(id, *parts);
        std::string what;
        if (drawer == FigureDrawer::None) {
            // An id without a kind entry is shown as "?" instead of being dereferenced.
            const EnemyArt::Kind* kind = EnemyArt::kind(id);
            std::string name = kind ? std::string(kind->drawer) : "?";
            what = EnemyArt::has_drawing(id) ? fmt("procedural %s", name)
                                             : fmt("procedural disc (%s not drawn yet)", name);
        } else if (drawer == FigureDrawer::Gen) {
            what = fmt("generic %s figure", kind_word(EnemyRigs::kind_of(id)));
        } else {
            what = fmt("%s figure", drawer_word(drawer));
        }
        lines.push_back(id + ": " + what);
    }
    return lines;
}
