/*
 * Builds small node trees that show the menus' drawn art on its own, ready to run for some frames
 * before a picture is taken. build() refuses an unknown theme, then sets the language, random seed
 * and bake cache before passing control to one builder by scene name. The builder puts a full-size
 * root into the UiArtScene, hangs its nodes below it and sets the frame count. Errors come back as
 * text; an empty string means success.
 */
#include "tools/shot/ui_art_shot.h"

#include <algorithm>
#include <array>

#include "art/art.h"
#include "art/bake_cache.h"
#include "art/baker.h"
#include "art/sprites.h"
#include "data/item_db.h"
#include "data/map_data.h"
#include "engine/core/format.h"
#include "engine/core/rng.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "loc/loc.h"
#include "ui/backdrop.h"
#include "ui/citadel_scenery.h"
#include "ui/map_preview.h"

namespace {

// build() compares against these same spellings, with "map-preview" as its final else, so a name
// added here without a branch there would show the map preview.
constexpr std::array<std::string_view, 3> SCENES = {"backdrop", "citadel", "map-preview"};
// The lightning's generator, so that a shot shows the same strike every time.
constexpr uint64_t LIGHTNING_SEED = 7;
// The backdrop's first strike comes 1.6 s after it is shown: three frames later its bolts are still bright.
constexpr int FRAMES_AFTER_FIRST_STRIKE = 99;

// An exact, case-sensitive match in which empty passes too. The message in build() spells out the
// same names, so the two must change together.
bool known_theme(std::string_view theme) {
    return theme.empty() || theme == "bluemoon" || theme == "snow" || theme == "bloom";
}

// Ownership goes to `root`, replacing any tree it held; the returned pointer is borrowed and lasts
// as long as that tree. It is taken before the move, which leaves `control` null.
Control* full_root(std::unique_ptr<Node>& root, const char* name) {
    auto control = std::make_unique<Control>(name);
    control->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    control->mouse_filter = MouseFilter::Ignore;
    Control* raw = control.get();
    root = std::move(control);
    return raw;
}

Label* text(Control& parent, std::string value, const std::shared_ptr<Font>& font, int size, const Color& colour,
            int outline, const Color& outline_colour) {
    auto* label = parent.add<Label>(std::move(value));
    label->set_font(font);
    label->set_font_size(size);
    label->set_font_color(colour);
    label->set_outline(outline, outline_colour);
    label->horizontal_alignment = HAlign::Center;
    label->mouse_filter = MouseFilter::Ignore;
    return label;
}

void place(Control& c, Vec2 at, Vec2 size) {
    c.set_position(at);
    c.set_size(size);
}

MapPreview* add_preview(Control& parent, const MapData* map, Vec2 size, std::vector<int> routes, Vec2 at) {
    std::unique_ptr<MapPreview> preview = MapPreview::make(map, size, std::move(routes));
    MapPreview* raw = preview.get();
    parent.add_child(std::move(preview));
    place(*raw, at, size);
    return raw;
}

void build_backdrop(const UiArtShotOptions& o, UiArtScene& out) {
    Control* root = full_root(out.root, "BackdropShot");
    auto* backdrop = root->add<Backdrop>();
    backdrop->apply_theme(o.theme);
    out.frames = FRAMES_AFTER_FIRST_STRIKE;
}

void build_citadel(const UiArtShotOptions& o, double vw, double vh, UiArtScene& out) {
    Control* root = full_root(out.root, "CitadelShot");
    // The main menu's night without its city, and the scenery matching its moon.
    auto* backdrop = root->add<Backdrop>();
    backdrop->show_city = false;
    backdrop->sky_top = {0.02, 0.012, 0.025};
    backdrop->sky_bottom = {0.13, 0.03, 0.06};
    backdrop->apply_theme(o.theme);
    auto* scenery = root->add<CitadelScenery>();
    // Read after apply_theme, so that a moon colour set by the theme reaches the scenery too.
    scenery->moon_color = backdrop->moon_color;

    // Where the menu's bottom-packed column puts its title on a design-height screen.
    const double column = 580, x = (vw - column) / 2;
    // A view 1280 high puts the title at 510. One 800 high would give 30, so the floor of 120
    // applies. The taglines hang off the same value, 140 and 180 below it, and move with the
    // title.
    const double top = std::max(120.0, vh - 770);
    Label* title = text(*root, "KORVELIN", Art::title_font(), 104, {1.0, 0.9, 0.82}, 10, {0.3, 0.02, 0.04, 0.95});
    place(*title, {x, top}, {column, 130});
    Label* line = text(*root, Loc::t("Phòng thủ Korvelin giữa thế giới tận thế"), Art::body_font(), 26,
                       {0.85, 0.78, 0.75}, 4, {0, 0, 0, 0.7});
    place(*line, {x, top + 140}, {column, 36});
    Label* last = text(*root, Loc::t("Khi trăng máu lên, chỉ còn tường thành và lòng can đảm"), Art::body_font(), 22,
                       {1.0, 0.72, 0.35}, 4, {0, 0, 0, 0.7});
    place(*last, {x, top + 180}, {column, 30});
    scenery->title = title;
    scenery->divider_under = last;
    out.frames = 12;
}

std::string build_map_preview(const UiArtShotOptions& o, double vw, double vh, UiArtScene& out) {
    const MapData* map = ItemDB::map(o.map);
    // Returns before a root is made, so out.root stays as it was, though build() has already
    // changed the language, the seed and out.bakes.
    if (!map)
        return fmt("unknown map \"%s\"", o.map);
    Control* root = full_root(out.root, "MapPreviewShot");
    auto* shade = root->add<ColorRect>(Color{0.05, 0.035, 0.06});
    shade->set_anchors_and_offsets_preset(LayoutPreset::FullRect);

    const std::string name = map->display_name.empty() ? map->id : map->display_name;
    Label* caption = text(*root, name, Art::bold_font(), 30, {1.0, 0.86, 0.6}, 4, {0, 0, 0, 0.8});
    place(*caption, {0, 24}, {vw, 40});

    // Large, with the routes asked for; its height is what is left above the row of single routes.
    const double row_h = std::min(240.0, vh * 0.2);
    // What is reserved is 80 above, the row, and 200 for the gaps and the wide box. At a height of
    // 1280 the row is 240 and this is 760: the row starts at 856, the wide box at 1112, and it
    // ends at 1262. The offsets below depend on these sums.
    const double big_h = std::max(200.0, vh - 80 - row_h - 200);
    const Vec2 big{big_h * 720 / 1120, big_h};
    add_preview(*root, map, big, o.routes, {(vw - big.x) / 2, 80});

    const int paths = static_cast<int>(map->paths.size());
    const Vec2 small{row_h * 720 / 1120, row_h};
    const double gap = 16;
    // Gaps lie only between previews, hence paths - 1. With three routes and a row 240 high, each
    // preview is about 154 wide and the row about 495, so it starts near x = 113 in a view 720
    // wide.
    const double row_w = paths * small.x + (paths - 1) * gap;
    for (int i = 0; i < paths; ++i)
        add_preview(*root, map, small, {i}, {(vw - row_w) / 2 + i * (small.x + gap), 96 + big_h});
    // A wide box: the fitted stage in the middle, the ground's fill at both sides.
    const Vec2 wide{std::min(vw - 40, 680.0), 150};
    // The empty route list stands for every road, not for none.
    add_preview(*root, map, wide, {}, {(vw - wide.x) / 2, 112 + big_h + row_h});
    out.frames = 30;
    return "";
}

} // namespace

// Callers need this check before build(), which does not reject an unknown scene name itself.
bool UiArtShot::has(std::string_view scene) {
    return std::find(SCENES.begin(), SCENES.end(), scene) != SCENES.end();
}

std::string UiArtShot::build(std::string_view scene, const UiArtShotOptions& options, double view_w, double view_h,
                             double scale, UiArtScene& out) {
    if (!known_theme(options.theme))
        return fmt("unknown menu theme \"%s\" (bluemoon, snow or bloom)", options.theme);
    // Must come before the builders run, since build_citadel looks up its taglines through Loc::t
    // while it creates the labels.
    Loc::set_lang(options.lang);
    Rng::global().seed(LIGHTNING_SEED);
    out.bakes = std::make_unique<BakeCache>(AtlasBaker::display_at(Baker::clamp_render_scale(scale)));
    if (scene == "backdrop")
        build_backdrop(options, out);
    else if (scene == "citadel")
        build_citadel(options, view_w, view_h, out);
    else
        return build_map_preview(options, view_w, view_h, out);
    return "";
}
