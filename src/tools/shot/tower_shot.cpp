/*
 * Builds review sheets as node trees and renders them straight to a PNG, without running a battle.
 * Each build function records panels, slots and labels in a Sheet while it adds posed towers or
 * shots to a root, then slips the sheet's backdrop in as the first child and returns the root with
 * its size. TowerShot::run sets the language, the font oversampling and the atlas before it
 * builds, since labels are translated during building and towers draw from the atlas. The finished
 * root is handed to the renderer directly and gets no frames of its own, so whatever should show
 * has to be set by the build function.
 */
#include "tools/shot/tower_shot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "art/art.h"
#include "art/skin_fx.h"
#include "art/sprites.h"
#include "data/item_db.h"
#include "data/tower_data.h"
#include "engine/core/format.h"
#include "engine/core/node.h"
#include "engine/core/tree.h"
#include "engine/render/canvas.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/font.h"
#include "engine/render/image.h"
#include "engine/render/visual.h"
#include "loc/loc.h"
#include "projectiles/projectile.h"
#include "towers/tower.h"

namespace {

constexpr double HEADER = 66;
constexpr double LABEL_W = 118;
// Tower cells, and the tower's slot in them.
constexpr double TOWER_CELL_W = 124;
constexpr double TOWER_CELL_H = 128;
// Measured from the corner of the full cell: 62 is half of the 124 width, while 84 of 128 lies
// below the middle and leaves more room above for the tower.
constexpr Vec2 TOWER_SLOT{62, 84};
// Shot cells.
constexpr double SHOT_CELL_W = 150;
constexpr double SHOT_CELL_H = 92;

const Color GROUND{0.15, 0.17, 0.13, 1};
const Color PANEL{0.19, 0.21, 0.16, 1};
const Color INK{0.92, 0.9, 0.84, 1};
const Color FAINT_INK{0.72, 0.7, 0.64, 1};

// A cell's label under its header, each line centred over the cell.
struct Label {
    Vec2 at;
    std::string text;
    int size = 15;
    Color color = INK;
    // Zero draws the text left-aligned from the point; a positive width centres it in a span of
    // that width starting there.
    double width = 0;
};

// The sheet's backdrop: ground, cell panels with a slot under each tower, and the labels.
struct Sheet {
    Vec2 size;
    std::vector<Rect2> panels;
    std::vector<Vec2> slots;
    std::vector<Label> labels;

    // The drawing callback holds its own copy of the sheet, so it outlives the builder's local
    // one. Call this once the sheet is complete: panels or labels added later would not be drawn.
    std::unique_ptr<Visual> backdrop() const {
        auto v = std::make_unique<Visual>("Sheet");
        std::shared_ptr<Font> font = Art::body_font();
        v->on_draw = [sheet = *this, font](Canvas& c) {
            c.draw_rect(Rect2({}, sheet.size), GROUND);
            for (const Rect2& p : sheet.panels)
                c.draw_rect(p, PANEL);
            for (Vec2 s : sheet.slots) {
                // The larger, darker shape goes first and 2 units lower, so its edge stays visible
                // as a rim around the lighter one.
                c.draw_polygon(Art::polygon(s + Vec2(0, 6), 38, 32, 0, 0.45), Color{0.1, 0.11, 0.09, 1}, true);
                c.draw_polygon(Art::polygon(s + Vec2(0, 4), 34, 32, 0, 0.42), Color{0.24, 0.25, 0.2, 1}, true);
            }
            for (const Label& l : sheet.labels) {
                // The outline is drawn before the fill, which would otherwise be partly covered by
                // it.
                c.draw_string_outline(font.get(), l.at, l.text, l.size, 3, Color{0, 0, 0, 0.8},
                                      l.width > 0 ? HAlign::Center : HAlign::Left, l.width > 0 ? l.width : -1);
                c.draw_string(font.get(), l.at, l.text, l.size, l.color, l.width > 0 ? HAlign::Center : HAlign::Left,
                              l.width > 0 ? l.width : -1);
            }
        };
        return v;
    }
};

// A tower of a kind standing in a cell, drawn as in battle (stars, markers and curses included), its drawing
// clipped to the cell.
Tower* add_tower(Node& root, const TowerData* data, Vec2 slot, const Rect2& cell, int level, bool evolved,
                 const std::string& theme) {
    auto t = std::make_unique<Tower>();
    t->setup(data, 0, level);
    t->art_skin = theme;
    t->evolved = evolved;
    t->position = slot;
    // The clip is relative to the tower, so the slot is subtracted. In the first column the cell
    // starts at x 121 and the slot is at 180, which gives a clip from -59 to 59.
    t->clip_rect = Rect2(cell.position - slot, cell.size);
    // Taken before ownership moves to root; the returned pointer is valid as long as root keeps
    // the tower.
    Tower* raw = t.get();
    root.add_child(std::move(t));
    return raw;
}

// The idle aim of a turret, a little to the right of straight up, and a clock that shows every part.
constexpr double AIM = -PI / 2 + 0.55;
constexpr double CLOCK = 1.1;

// A finished sheet: the tree that owns its nodes, and its size in stage units before scaling.
struct Built {
    std::unique_ptr<Node> root;
    Vec2 size;
};

Built build_towers(const std::string& theme) {
    Sheet sheet;
    const std::vector<std::string>& kinds = ItemDB::TOWER_IDS;
    // The width is 118 + 5 * 124 + 8 = 746. The height counts the ids in the list, including any
    // that the loop below skips.
    sheet.size = {LABEL_W + 5 * TOWER_CELL_W + 8, HEADER + kinds.size() * TOWER_CELL_H + 8};
    auto root = std::make_unique<Node>("towers");
    auto* towers = root->add<Node>("Towers");
    sheet.labels.push_back({{12, 30}, Loc::tf("Tháp — giao diện %s", theme), 22});
    const char* heads[] = {"Cấp 1", "Cấp 2", "Cấp 3", "Tiến hoá", "Vừa bắn"};
    for (int col = 0; col < 5; ++col)
        sheet.labels.push_back(
            {{LABEL_W + col * TOWER_CELL_W, HEADER - 6}, Loc::t(heads[col]), 15, FAINT_INK, TOWER_CELL_W});
    for (size_t row = 0; row < kinds.size(); ++row) {
        // An id without data leaves an empty row: positions come from the row index, so the rows
        // after it do not move up.
        const TowerData* data = ItemDB::tower(kinds[row]);
        if (!data)
            continue;
        const double y = HEADER + row * TOWER_CELL_H;
        sheet.labels.push_back({{8, y + TOWER_CELL_H / 2 + 6}, data->display_name, 14, INK, 0});
        for (int col = 0; col < 5; ++col) {
            const Rect2 cell(LABEL_W + col * TOWER_CELL_W + 3, y + 3, TOWER_CELL_W - 6, TOWER_CELL_H - 6);
            sheet.panels.push_back(cell);
            // TOWER_SLOT counts from the full cell but the panel is inset by 3, so the inset is
            // taken off again.
            const Vec2 slot = cell.position + TOWER_SLOT - Vec2(3, 3);
            sheet.slots.push_back(slot);
            // Columns 0 to 2 show levels 1 to 3, column 3 is level 3 evolved, and column 4 is
            // level 2 caught after its shot.
            const int level = col < 3 ? col + 1 : (col == 3 ? 3 : 2);
            Tower* t = add_tower(*towers, data, slot, cell, level, col == 3, theme);
            // The last column: 0.09 s after a shot (the flash, the recoil, the released crossbow).
            const double recoil = col == 4 ? 0.64 : 0.0;
            // The clock is shifted by column and row so that neighbours are not in the same phase
            // of their animation: row 1, column 2 gets 1.1 + 0.74 + 0.21 = 2.05.
            t->set_pose(CLOCK + 0.37 * col + 0.21 * row, AIM, 1.2 * (row + col), recoil);
        }
    }
    // The backdrop is made last, when the sheet is complete, but moved to index 0 so that it is
    // drawn beneath the towers.
    root->move_child(root->add_child(sheet.backdrop()), 0);
    return {std::move(root), sheet.size};
}

Built build_debuffs(const std::string& theme) {
    Sheet sheet;
    // One cell of the sheet. Stun and hack are separate from the curse list because they are set
    // as timers on the tower, not through add_debuff.
    struct Case {
        std::string title;
        const char* kind;
        std::vector<std::pair<std::string, double>> debuffs;
        double stun = 0, hack = 0;
    };
    std::vector<Case> cases;
    const char* kinds[] = {"tower_archer", "tower_cannon", "tower_gatling", "tower_frost",
                           "tower_sniper", "tower_flame",  "tower_mortar",  "tower_lightning"};
    int k = 0;
    // The time left cycles through 1.2, 1.9, 2.6, 3.3, 4.0 and 4.7, all under 5 s, so these rings
    // are partial. The tower kind cycles separately, over eight.
    for (const DebuffRow& row : Tower::DEBUFFS) {
        // A ring by time left: 5 s and more full, less a part of it.
        double left = 1.2 + 0.7 * (k % 6);
        cases.push_back({Loc::t(row.name), kinds[k % 8], {{std::string(row.kind), left}}});
        ++k;
    }
    // These added cases cover what the table loop does not: several curses at once, stun alone and
    // hack alone. The 6.0 and 8.0 here are over 5 s and so give full rings.
    cases.push_back({Loc::t("Ếch + Dính Nhầy"), "tower_cannon", {{"frog", 6.0}, {"slime", 2.5}}});
    cases.push_back({Loc::t("Choáng"), "tower_gatling", {}, 3.0});
    cases.push_back({Loc::t("Bị Hack"), "tower_sniper", {}, 0.0, 3.0});
    cases.push_back({Loc::t("Ba bùa"), "tower_frost", {{"chain", 8.0}, {"heat", 2.5}, {"lock", 1.0}}});
    const int cols = 4;
    // Rounds up so that a last, partly filled row gets its space: 13 cases give (13 + 3) / 4 = 4
    // rows.
    const int rows = static_cast<int>((cases.size() + cols - 1) / cols);
    const double cw = 168, ch = 176;
    sheet.size = {cols * cw + 16, HEADER + rows * ch + 8};
    auto root = std::make_unique<Node>("debuffs");
    auto* towers = root->add<Node>("Towers");
    sheet.labels.push_back({{12, 30}, Loc::tf("Bùa trên tháp — giao diện %s", theme), 22});
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The remainder picks the column and the whole division the row. Case 5 lands in column 1,
        // row 1, with its panel at x 8 + 168 + 3 = 179 and y 66 + 176 + 3 = 245.
        const Rect2 cell(8 + (i % cols) * cw + 3, HEADER + (i / cols) * ch + 3, cw - 6, ch - 6);
        sheet.panels.push_back(cell);
        // Half the cell less the inset is 81, the middle of the 162-wide panel. The 58 kept below
        // the slot leaves room for the title.
        const Vec2 slot = cell.position + Vec2(cw / 2 - 3, ch - 58);
        sheet.slots.push_back(slot);
        sheet.labels.push_back({cell.position + Vec2(0, ch - 14), c.title, 14, INK, cell.size.x});
        Tower* t = add_tower(*towers, ItemDB::tower(c.kind), slot, cell, 2, false, theme);
        for (const auto& [kind, left] : c.debuffs)
            t->add_debuff(kind, left);
        t->stun_t = c.stun;
        t->hack_t = c.hack;
        // Set by hand because no frame runs on this sheet, and after the curses, stun and hack so
        // that the tint is taken with them in place.
        t->own_tint = t->status_tint();
        t->set_pose(CLOCK + 0.29 * i, AIM, 0.0);
    }
    root->move_child(root->add_child(sheet.backdrop()), 0);
    return {std::move(root), sheet.size};
}

Built build_shots() {
    Sheet sheet;
    struct Style {
        const char* kind;
        const char* style;
        double radius;
        const char* title;
    };
    // Each projectile style is paired with a tower kind, which supplies the hit's id and the
    // fallback colour.
    const Style styles[] = {{"tower_archer", "bolt", 5, "Tên"},
                            {"tower_gatling", "bullet", 3, "Đạn"},
                            {"tower_mortar", "shell", 7, "Đạn cối"},
                            {"tower_frost", "shard", 7, "Mảnh băng"},
                            {"tower_cannon", "orb", 7, "Cầu"}};
    // The empty look comes first and gives the plain row, so there are ten rows and the sheet is
    // 66 + 10 * 92 + 8 = 994 high.
    std::vector<std::string> looks = {""};
    for (std::string_view look :
         {"blood", "frost", "halloween", "holy", "jade", "modern", "obsidian", "sakura", "void"})
        looks.emplace_back(look);
    sheet.size = {LABEL_W + 5 * SHOT_CELL_W + 8, HEADER + looks.size() * SHOT_CELL_H + 8};
    auto root = std::make_unique<Node>("shots");
    auto* shots = root->add<Node>("Shots");
    sheet.labels.push_back({{12, 30}, Loc::t("Đạn bay và vệt theo giao diện"), 22});
    for (int col = 0; col < 5; ++col)
        sheet.labels.push_back(
            {{LABEL_W + col * SHOT_CELL_W, HEADER - 6}, Loc::t(styles[col].title), 15, FAINT_INK, SHOT_CELL_W});
    for (size_t row = 0; row < looks.size(); ++row) {
        const std::string& look = looks[row];
        const double y = HEADER + row * SHOT_CELL_H;
        sheet.labels.push_back({{10, y + SHOT_CELL_H / 2 + 6}, look.empty() ? Loc::t("Không") : look, 15, INK, 0});
        for (int col = 0; col < 5; ++col) {
            const Style& s = styles[col];
            const Rect2 cell(LABEL_W + col * SHOT_CELL_W + 3, y + 3, SHOT_CELL_W - 6, SHOT_CELL_H - 6);
            sheet.panels.push_back(cell);
            const TowerData* data = ItemDB::tower(s.kind);
            const bool arcing = std::string_view(s.style) == "shell";
            const Vec2 from = cell.position + Vec2(10, arcing ? cell.size.y - 12 : cell.size.y - 14);
            // The aim point lies past the right edge of the 144-wide panel, so the shot is still
            // in flight when it is frozen. An arc starts and ends at the same height, while a
            // straight shot climbs from near the bottom to 10 below the top.
            const Vec2 to =
                cell.position + (arcing ? Vec2(cell.size.x + 60, cell.size.y - 12) : Vec2(cell.size.x + 50, 10));
            auto shot = std::make_unique<Projectile>();
            HitInfo hit;
            hit.id = s.kind;
            // A look known to SkinFx brings its own colour; otherwise the shot takes that of its
            // tower.
            const Color color = SkinFx::has(look) ? SkinFx::color(look) : data->placeholder_color;
            // Launched without a target node, so the destination has to be given through
            // target_pos, and before the stepping below.
            shot->launch(from, nullptr, hit, 600.0, color, s.radius, s.style, look);
            shot->target_pos = to;
            if (arcing)
                shot->arc_height = 60;
            // Far enough along for a whole trail, short of the cell's edge (an arc just past its peak).
            const int steps = arcing ? 12 : 11;
            // Steps the shot by hand at 60 per second, 0.2 s for an arc, so that its trail builds
            // up from real movement.
            for (int i = 0; i < steps; ++i)
                shot->step(1.0 / 60.0);
            // Has to follow the stepping: the clip is relative to the shot, and its position is
            // final only now.
            shot->clip_rect = Rect2(cell.position - shot->position, cell.size);
            shots->add_child(std::move(shot));
        }
    }
    root->move_child(root->add_child(sheet.backdrop()), 0);
    return {std::move(root), sheet.size};
}

} // namespace

// Builds a whole sheet just to read its size. The theme passed does not matter, because sizes come
// from the cell constants and the number of rows or cases. A scene other than shots or debuffs is
// measured as towers.
Vec2 TowerShot::sheet_size(const std::string& scene) {
    if (scene == "shots")
        return build_shots().size;
    if (scene == "debuffs")
        return build_debuffs("classic").size;
    return build_towers("classic").size;
}

int TowerShot::run(const TowerShotOptions& options) {
    // Comes before any building, since the labels are stored as already translated text.
    Loc::set_lang(options.lang);
    if (ItemDB::campaign(options.campaign)->empty()) {
        std::fprintf(stderr, "korvelin-shot: unknown campaign \"%s\"\n", options.campaign.c_str());
        return 2;
    }
    // An explicit theme wins; otherwise the campaign decides.
    const std::string theme =
        options.theme.empty() ? Sprites::tower_skin(options.campaign, "auto", false) : options.theme;
    Font::set_oversampling(options.scale);

    Tree tree;
    tree.set_root(std::make_unique<Node>("sheet"));
    // The atlas at the sheet's own density, so that the towers are as sharp as on a phone of that density.
    Sprites sprites(options.direct ? AtlasBaker::none() : AtlasBaker::display_at(std::max(1.0, options.scale)));
    sprites.ensure_fresh(options.campaign, theme);
    // Gives the baking up to eight frames and stops as soon as it is done. This tree serves only
    // to run those frames; the sheet is never put in it.
    for (int i = 0; i < 8 && sprites.is_baking(); ++i)
        tree.frame(1.0 / 60.0);
    // Direct drawing asks for no atlas, so a missing one is a failure only without that option.
    if (!options.direct && !sprites.baked()) {
        std::fprintf(stderr, "korvelin-shot: the atlas could not be baked\n");
        return 1;
    }

    Built built = options.scene == "shots"     ? build_shots()
                  : options.scene == "debuffs" ? build_debuffs(theme)
                                               : build_towers(theme);
    // Rounded up so that no part of the sheet is cut off: a width of 746 at scale 1.25 is 932.5
    // and becomes 933 pixels.
    const int w = static_cast<int>(std::ceil(built.size.x * options.scale));
    const int h = static_cast<int>(std::ceil(built.size.y * options.scale));
    CanvasRenderer renderer;
    Transform2D view(Vec2(options.scale, 0), Vec2(0, options.scale), Vec2());
    // Clearing to the ground colour makes the sliver left by rounding up blend in with the sheet.
    Image image = renderer.render_to_image(built.root.get(), w, h, view, false, GROUND);
    // The oversampling is global, so it is put back before the image is checked, which restores it
    // after a failed render too.
    Font::set_oversampling(1);
    if (image.empty()) {
        std::fprintf(stderr, "korvelin-shot: rendering failed\n");
        return 1;
    }
    std::string error = image.save_png(options.out);
    if (!error.empty()) {
        std::fprintf(stderr, "korvelin-shot: cannot write %s: %s\n", options.out.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s: %s (%s%s), %dx%d, %d draw calls\n", options.out.c_str(), options.scene.c_str(), theme.c_str(),
                options.direct ? ", direct" : "", w, h, renderer.stats().draw_calls);
    return 0;
}
