/*
 * Draws a battle tower in a box of any size, moving or frozen. make copies the record, and the
 * other settings are filled in before the icon enters; on_enter then settles the look, hosts a
 * Visual that draws through _draw_tower, and lets _fit place and scale it. From then on update
 * advances the clocks and the turret's angle and asks for a redraw. tskin_visual is a second way
 * in, choosing between a painted card, a frozen tower and a plain pictogram.
 */
#include "ui/tower_icon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/sprites.h"
#include "art/towers/tower_art.h"
#include "art/towers/tower_look.h"
#include "data/item_db.h"
#include "engine/render/visual.h"
#include "services/profile.h"
#include "services/services.h"
#include "ui/hero_portrait.h"
#include "ui/icon.h"
#include "ui/skin_preview.h"
#include "ui/widget_art.h"

namespace {

struct Turret {
    std::string_view id;
    Vec2 pivot;
    double barrel;
};

// Where each turret turns, relative to the plinth's centre, and how far its muzzle reaches.
constexpr std::array<Turret, 5> TURRETS = {{{"tower_archer", {0, -14}, 30},
                                            {"tower_cannon", {0, -12}, 33},
                                            {"tower_gatling", {0, -14}, 34},
                                            {"tower_sniper", {0, -16}, 44},
                                            {"tower_flame", {0, -14}, 30}}};

// Null also means that the kind has no turning turret; on_enter, update and _draw_tower use it as
// that test.
const Turret* turret_of(std::string_view id) {
    for (const Turret& t : TURRETS)
        if (t.id == id)
            return &t;
    return nullptr;
}

std::string_view bare_tower(std::string_view id) {
    return id.starts_with("tower_") ? id.substr(6) : id;
}

// A stable pseudo-random value in [0, 1) of a whole number (the lightning's sparks, re-seeded a few times a second).
double noise01(int64_t n) {
    // The floor below, unlike a cast to a whole number, keeps negative values in range: -3.25
    // gives -3.25 + 4 = 0.75.
    double x = std::sin(static_cast<double>(n) * 12.9898 + 78.233) * 43758.5453;
    return x - std::floor(x);
}

} // namespace

std::unique_ptr<TowerIcon> TowerIcon::make(const TowerData* tower_data, double icon_size, int tower_level) {
    auto icon = std::make_unique<TowerIcon>();
    if (tower_data)
        icon->data = *tower_data;
    icon->level = tower_level;
    icon->custom_minimum_size = {icon_size, icon_size};
    icon->mouse_filter = MouseFilter::Ignore;
    return icon;
}

std::unique_ptr<Control> TowerIcon::tskin_visual(std::string_view sk, std::string_view tid, double s) {
    // Look "modern" on "tower_archer" asks for "tskin_modern_archer".
    std::string key = "tskin_";
    key.append(sk).append("_").append(bare_tower(tid));
    if (HeroPortrait::_ui_tex(key)) {
        auto card = std::make_unique<SkinPreview>();
        card->skin = std::string(sk);
        card->art_key = key;
        card->corner = 8;
        card->lift = 0.06;
        card->custom_minimum_size = {s, s};
        card->mouse_filter = MouseFilter::Ignore;
        return card;
    }
    const TowerData* tower = ItemDB::tower(tid);
    if (!tower)
        return Icon::make("tower", s);
    auto icon = make(tower, s, 3);
    // skin and still are set before the icon is handed out, because on_enter reads them once.
    icon->skin = std::string(sk);
    icon->still = true;
    return icon;
}

void TowerIcon::set_dimmed(bool dim) {
    tint = dim ? DIM_TINT : Color{1, 1, 1, 1};
}

// An empty saved look counts as none, and without Services the answer is "classic".
std::string TowerIcon::shown_look() const {
    if (!skin.empty())
        return skin;
    if (const Profile* profile = Profile::get(); profile && data) {
        std::string own = profile->tower_skin_of(data->id);
        if (!own.empty())
            return own;
    }
    if (const Services* services = Services::get())
        return services->tower_theme();
    return "classic";
}

void TowerIcon::on_enter() {
    // Entering again keeps the drawing and the look from the first time.
    if (_body)
        return;
    _look = shown_look();
    _body = add<Visual>("tower");
    _body->on_draw = [this](Canvas& canvas) { _draw_tower(canvas); };
    if (still) {
        // The clocks stay at 0, so idle parts are drawn in their starting pose; a turret aims 45
        // degrees up to the right, as y grows downward.
        _moving = false;
        if (data && turret_of(data->id))
            _aim = -PI / 4;
    }
    _fit();
}

void TowerIcon::update(double dt) {
    if (!_moving || !_body || !data)
        return;
    _clock += dt;
    _anim += dt;
    if (turret_of(data->id)) {
        // Swings 0.9 radians, about 52 degrees, to either side of straight up, with a full sweep
        // in 2π / 0.8, about 7.9 seconds.
        _aim = -PI / 2 + 0.9 * std::sin(0.8 * _clock);
        _spin += 3 * dt;
    }
    _body->redraw();
}

void TowerIcon::size_changed() {
    _fit();
}

void TowerIcon::_fit() {
    if (!_body)
        return;
    const Vec2 sz = size();
    // A box of 42 by 42 gives scale 0.5 with the foot at (21, 26.04); the smaller side decides, so
    // the drawing keeps its proportions.
    const double s = std::min(sz.x, sz.y) / 84;
    _body->position = {sz.x / 2, 0.62 * sz.y};
    _body->scale = {s, s};
    _body->redraw();
}

void TowerIcon::_draw_tower(Canvas& canvas) const {
    if (!data)
        return;
    const std::string& id = data->id;
    const TowerTheme theme = TowerTheme::named(_look);
    const Color col = data->placeholder_color;
    const int lv = std::clamp(level, 1, 3);
    const double t = _anim;
    // A look with painted images of this kind shows them, as its battle towers do.
    if (TowerLook::draw_skin_preview(canvas, _look, id, {0, TowerLook::BASE_FOOT}, TowerLook::level_scale(lv, false),
                                     _aim))
        return;
    SpritePen pen(canvas);

    pen.part("body", [&](Canvas& c) { TowerArt::draw_body(c, theme, id, col, lv); }, {0, 0});
    if (const Turret* turret = turret_of(id)) {
        int frame = 0;
        // Three barrel pictures 40 degrees apart repeat every 120. A _spin of 1.0 gives 1.0 /
        // 0.698 = 1.43, so frame 1; min guards against rounding up to 3 at the wrap.
        if (id == "tower_gatling")
            frame = std::min(2, static_cast<int>(WidgetArt::wrap(_spin, TAU / 3) / (TAU / 9)));
        pen.part(
            "turret", [&](Canvas& c) { TowerArt::draw_turret(c, theme, id, col, lv, frame); }, turret->pivot, _aim);
        if (TowerArt::has_cap(id))
            pen.part("cap", [&](Canvas& c) { TowerArt::draw_cap(c, theme, id, col, lv); }, {0, 0});
        const Vec2 muzzle = turret->pivot + Vec2::from_angle(_aim) * turret->barrel;
        if (id == "tower_cannon") {
            pen.disk(turret->pivot, 6, {1.0, 0.7, 0.95, 0.6 + 0.4 * std::sin(4 * t)});
        } else if (id == "tower_sniper") {
            if (WidgetArt::wrap(t, 1.2) < 0.6)
                pen.disk(turret->pivot + Vec2::from_angle(_aim) * 48, 2, {1.0, 0.2, 0.2, 0.9});
        } else if (id == "tower_flame") {
            const double f = 3.5 + 1.5 * std::sin(18 * t);
            pen.disk(muzzle, f, {1.0, 0.55, 0.15, 0.9});
            pen.disk(muzzle, f / 2, {1.0, 0.9, 0.5});
        }
    } else if (id == "tower_frost") {
        const Vec2 c{0, -22 + 3 * std::sin(2 * t)};
        // Three shards, 120 degrees apart, circle the bobbing crystal on a flattened path 22 by 8;
        // the crystal is drawn after them and covers those it overlaps.
        for (int k = 0; k < 3; ++k) {
            const double a = 1.5 * t + TAU * k / 3;
            pen.part(
                "shard", [&](Canvas& cc) { TowerArt::draw_shard(cc, theme, col); },
                c + Vec2(22 * std::cos(a), 8 * std::sin(a)));
        }
        pen.part(
            "crystal", [&](Canvas& cc) { TowerArt::draw_crystal(cc, theme, col, lv); }, c);
    } else if (id == "tower_lightning") {
        const Vec2 orb{0, -46};
        pen.soft(orb, 18, col.lightened(0.3).with_alpha(0.5));
        pen.disk(orb, 9, col.lightened(0.3));
        pen.disk(orb, 5, {1, 1, 1});
        if (WidgetArt::wrap(t, 0.5) < 0.18) {
            // The seed changes 12 times a second, so a 0.18-second burst shows up to three shapes:
            // from t = 0.5 the seeds are 6, 7 and 8. A redraw with the same seed repeats the same
            // bolt, and the added 3, 5 and 7 give each use its own value.
            const int64_t n = static_cast<int64_t>(std::floor(t * 12));
            const double a = TAU * noise01(n), turn = (noise01(n + 7) - 0.5) * 1.2;
            const Vec2 from = orb + Vec2::from_angle(a) * 8, to = orb + Vec2::from_angle(a + turn) * 20;
            const Vec2 bend = (from + to) / 2 + Vec2(noise01(n + 3) - 0.5, noise01(n + 5) - 0.5) * 8;
            pen.line(from, bend, 1.5, {0.9, 0.85, 1.0, 0.9});
            pen.line(bend, to, 1.5, {0.9, 0.85, 1.0, 0.9});
        }
    } else if (id == "tower_curse") {
        // Runs from 0.1 to 1, so the eye narrows to a slit but never to zero height.
        const double o = 0.55 + 0.45 * std::abs(std::sin(0.9 * t));
        pen.part("eye", [](Canvas& cc) { TowerArt::draw_eye(cc); }, {0, -22}, 0, {1, o});
        pen.disk({0, -22}, 4.5 * o, col.lightened(0.1));
        pen.disk({0, -22}, 2 * o, {0.1, 0, 0});
    } else if (id == "tower_mortar") {
        pen.part("tube", [&](Canvas& cc) { TowerArt::draw_mortar_tube(cc, theme, col, lv); }, {0, -10});
    }
    pen.reset();
}
