/*
 * Builds two kinds of node tree for still pictures: a battlefield map and a gallery of one theme's
 * decor. For the map, a Battle is filled with just the route data, walls are optionally written
 * into the shared GameState, and a MapView is then set up on both under a scaled stage. The
 * gallery stacks ground, items and lights as separate layers whose draw callbacks work out the
 * same grid of items.
 */
#include "tools/shot/map_shot.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "art/art.h"
#include "art/decor_art.h"
#include "battle/battle.h"
#include "battle/map_layout.h"
#include "battle/field/map_view.h"
#include "data/item_db.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/node.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"
#include "services/game_state.h"

namespace {

// The map scene: the view under the stage transform and a battle that is never started, standing only for the
// night's routes (so the flow arrows show). The walls are read from the tool's run state.
class MapScene : public Node {
public:
    MapScene() : Node("MapScene") {}
    // The battle member is destroyed before the Node base class, which holds the children. Without
    // this loop the view would outlive the battle it points to.
    ~MapScene() override {
        // The view reads the battle while it lives: it goes first.
        while (child_count() > 0)
            remove_child(child(child_count() - 1));
    }
    std::unique_ptr<Battle> battle;
};

// The night's open paths (every path when none is named, as a night without routes of its own has it).
void open_routes(Battle& b, const MapData& map, const std::vector<int>& routes) {
    // Indices outside the map's paths are dropped, and if none is left all paths open: {9} on a
    // map with three paths opens 0, 1 and 2. Curves, lengths and wall progress follow the order of
    // b.routes, so that must be filled first.
    b.routes.clear();
    for (int r : routes)
        if (r >= 0 && r < static_cast<int>(map.paths.size()))
            b.routes.push_back(r);
    if (b.routes.empty())
        for (int i = 0; i < static_cast<int>(map.paths.size()); ++i)
            b.routes.push_back(i);
    b.curves = map.build_curves(b.routes);
    b.path_lengths.clear();
    for (const PathCurve& c : b.curves)
        b.path_lengths.push_back(c.length());
    b.wall_progress.clear();
    for (Vec2 w : map.wall_points) {
        std::vector<double> per_route;
        for (const PathCurve& c : b.curves) {
            double o = c.closest_offset(w);
            // Each wall point gets one entry per open route: its offset along the curve, or -1 if
            // the curve passes too far away. Offset 0 is a valid place, so test for negative
            // values.
            per_route.push_back(c.sample(o).distance_to(w) < MapData::WALL_ON_PATH_DISTANCE ? o : -1.0);
        }
        b.wall_progress.push_back(std::move(per_route));
    }
}

void place_walls(GameState& gs, const MapData& map, const Battle& battle) {
    // This changes the shared GameState, not a copy, and a second call would append the entry
    // again.
    gs.researched.push_back("tech_walls");
    const double fractions[3] = {1.0, 0.5, 0.25};
    int shown = 0;
    for (int i = 0; i < static_cast<int>(map.wall_points.size()) && shown < 3; ++i) {
        if (!battle.wall_active(i))
            continue;
        // Keyed by the wall point's own index, while shown picks the fraction, so skipped points
        // don't use one up. A maximum of 200 gives 200, 100 and 50; the lower limit of 1 keeps a
        // tiny maximum from rounding down to 0.
        gs.walls[i] = std::max(1, static_cast<int>(gs.wall_max_hp() * fractions[shown]));
        ++shown;
    }
}

// ---- the decor gallery --------------------------------------------------------------------------------------------

struct Palette {
    Color ground_dark;
    Color ground_light;
    Color accent;
};

// The colours of the first map (by file name) that wears the theme; a theme no map wears takes a map's defaults.
Palette palette_of(const std::string& theme) {
    for (const std::string& file : Files::list_content("data/maps")) {
        // The length test comes first because size() - 5 would wrap round for a shorter name.
        if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0)
            continue;
        if (const MapData* m = ItemDB::map(file.substr(0, file.size() - 5)); m && m->decor == theme)
            return {m->ground_dark, m->ground_light, m->accent};
    }
    MapData plain;
    return {plain.ground_dark, plain.ground_light, plain.accent};
}

constexpr double SIZES[] = {8, 14, 20, 26};
constexpr double ROW_H = 108;
constexpr double TOP = 128;
constexpr double LABEL_W = 110;
constexpr double COL_W = 150;

// Returns the centre of a cell: kind 0, column 0 is (185, 182) and kind 9, column 3 is (635,
// 1154).
Vec2 cell(int kind, int column) {
    return {LABEL_W + COL_W * (column + 0.5), TOP + ROW_H * (kind + 0.5)};
}

// Depends on nothing but its arguments, so the item and light layers get identical items without
// sharing a list. column must be 0 to 3, the range of SIZES.
DecorItem gallery_item(int kind, int column) {
    DecorItem item;
    item.pos = cell(kind, column);
    item.size = SIZES[column];
    item.rot = 0.6 + 0.9 * column;
    item.kind = kind;
    // Alternate seeds show both sides of a seed's choices (tilt, flip, colour, candle or jack-o'-lantern).
    item.seed = column % 2 == 0 ? 0.25 : 0.75;
    return item;
}

} // namespace

std::unique_ptr<Node> MapShot::build_map(const MapShotOptions& options, const Rect2& view) {
    const MapData* map = Files::is_valid_id(options.map) ? ItemDB::map(options.map) : nullptr;
    if (!map)
        return nullptr;
    auto scene = std::make_unique<MapScene>();
    scene->battle = std::make_unique<Battle>();
    open_routes(*scene->battle, *map, options.routes);
    if (options.walls)
        if (GameState* gs = GameState::get())
            place_walls(*gs, *map, *scene->battle);

    auto* stage = scene->add<Visual>("Stage");
    Transform2D fit = MapLayout::stage_transform(view, view);
    stage->position = fit.origin;
    stage->scale = fit.get_scale();

    auto mv = std::make_unique<MapView>();
    mv->wall_style = options.wall_style;
    // The stage scale is multiplied in because the view is drawn under it: a pixel scale of 2 on a
    // stage scaled by 1.5 bakes at 3.
    mv->bake_scale = options.pixel_scale * fit.get_scale().x;
    mv->set_viewport(view, view);
    mv->setup(scene->battle.get(), *map);
    // A slot index outside the map, such as the default -1, just leaves the preview out.
    if (options.preview_slot >= 0 && options.preview_slot < static_cast<int>(map->slots.size())) {
        mv->set_highlight_slot(options.preview_slot);
        mv->set_preview(RangePreview{map->slots[static_cast<size_t>(options.preview_slot)], 200});
    }
    stage->add_child(std::move(mv));
    return scene;
}

std::unique_ptr<Node> MapShot::build_decor(const std::string& theme, const Rect2& view) {
    Palette pal = palette_of(theme);
    DecorColors colors = DecorColors::of(pal.ground_dark, pal.ground_light, pal.accent);
    auto root = std::make_unique<Visual>("DecorGallery");
    std::shared_ptr<Font> bold = Art::bold_font();
    std::shared_ptr<Font> body = Art::body_font();
    std::string key = "gallery_" + (Files::is_valid_id(theme) ? theme : std::string("other"));
    std::shared_ptr<Texture> ground = Art::noise_texture(key, pal.ground_dark, pal.ground_light, 0.012, 360, 640, 7);

    auto* back = root->add<Visual>("Ground");
    // The callback runs after this function has returned, so it captures by value; the shared
    // pointers keep the texture and fonts alive.
    back->on_draw = [ground, view, bold, body, theme](Canvas& c) {
        c.draw_texture_rect(ground, view);
        c.draw_string(bold.get(), {24, 56}, fmt("Decor: %s", theme), 34, {0.95, 0.93, 0.88, 1});
        c.draw_string(body.get(), {24, 92}, "kinds 0-9 (rows) at sizes 8, 14, 20, 26 (columns); lights on 8 and 9", 17,
                      {0.75, 0.72, 0.68, 1});
        for (int k = 0; k < 10; ++k) {
            Vec2 p = cell(k, 0);
            c.draw_string(bold.get(), {24, p.y + 8}, fmt("%d", k), 24, {0.8, 0.78, 0.72, 1});
            c.draw_line({20, TOP + ROW_H * k}, {view.end().x - 20, TOP + ROW_H * k}, {1, 1, 1, 0.05}, 1);
        }
    };
    auto* items = root->add<Visual>("Items");
    items->on_draw = [theme, colors](Canvas& c) {
        for (int k = 0; k < 10; ++k)
            for (int col = 0; col < 4; ++col)
                DecorArt::draw_item(c, theme, gallery_item(k, col), colors);
    };
    // Lights need a layer of their own because the blend mode is set for a whole Visual. Coming
    // after Items, they add to what is already drawn.
    auto* lights = root->add<Visual>("Lights");
    lights->blend = BlendMode::Add;
    lights->on_draw = [theme, pal](Canvas& c) {
        std::shared_ptr<Texture> glow = Art::glow_texture();
        for (int k = 8; k <= 9; ++k)
            for (int col = 0; col < 4; ++col) {
                DecorItem item = gallery_item(k, col);
                Color light = DecorArt::light_color(theme, item, pal.accent);
                DecorArt::draw_light(c, theme, item, light);
                c.draw_texture_rect(glow, Rect2(item.pos - Vec2(40, 40), {80, 80}), light.with_alpha(0.35 * 0.8));
            }
    };
    return root;
}
