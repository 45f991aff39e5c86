/*
 * Turns what a running battle reports into pictures and sound. Control enters through setup, which
 * creates the views and then connects a handler to each battle signal used here; after that the
 * code runs as a reaction to a signal. The stepped signal drives both the damage-number timers and
 * the effects layer, so both advance with the battle's step and not with the drawn frame. Damage
 * travels in two stages: the enemy_damaged handler only adds to fields on the enemy, and a later
 * step or the kill handler turns that sum into one number. Handlers draw through _fx, so none of
 * them may run before setup has filled it.
 */
#include "battle/field/battle_views.h"

#include <algorithm>
#include <cmath>

#include "art/painted_art.h"
#include "art/skin_fx.h"
#include "battle/battle.h"
#include "battle/boss_ai.h"
#include "battle/field/core_view.h"
#include "battle/field/enemy_effects.h"
#include "battle/field/fx_layer.h"
#include "battle/field/map_view.h"
#include "battle/hud/battle_hud.h"
#include "data/enemy_data.h"
#include "data/tower_data.h"
#include "enemies/enemy.h"
#include "engine/core/format.h"
#include "engine/core/rng.h"
#include "engine/render/texture.h"
#include "loc/loc.h"
#include "projectiles/projectile.h"
#include "services/live_ops.h"
#include "services/sfx.h"
#include "towers/tower.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color GOLD_GLOW{1.0, 0.85, 0.4, 1.0};
// Equal to GOLD_GLOW but named apart, so the payout text of a kill can change colour without
// touching the upgrade and sale effects.
constexpr Color GOLD_TEXT{1.0, 0.85, 0.4, 1.0};
constexpr Color EVOLVE_VIOLET{0.8, 0.5, 1.0, 1.0};
constexpr Color DUST_SPARK{0.6, 0.55, 0.5, 1.0};
constexpr Color BUILD_SMOKE{0.62, 0.56, 0.46, 1.0};
constexpr Color WALL_BROWN{0.76, 0.48, 0.23, 1.0};
constexpr Color BOSS_RED{1.0, 0.2, 0.25, 1.0};
// _on_chain picks an entry with the bounds 0 and 4 written out, so those bounds must change
// together with the number of entries here.
constexpr std::string_view LIGHTNING_VARIANTS[] = {"fork", "triple", "arc", "zigzag", "wire"};
constexpr double EVOLVE_SHAKE = 6.0;

// Sfx::get() may give null; the sound is then skipped, so callers need no check of their own.
void play(std::string_view id) {
    if (Sfx* sfx = Sfx::get()) {
        sfx->play(id);
    }
}

} // namespace

// A member of Battle defined beside the views, which keeps the view headers in this file. The node
// joins the battle first and is set up afterwards.
void Battle::_make_views() {
    add<BattleViews>()->setup(*this);
}

BattleViews::BattleViews() : Node("BattleViews") {}

// The order is part of the contract. The battle's map_view, core_view and fx pointers are filled
// before the HUD's own setup receives the battle, and the signals are connected last, so a handler
// finds _fx and _hud already set.
void BattleViews::setup(Battle& battle) {
    _battle = &battle;
    Battle& b = battle;

    // The map view under everything, building itself (and the core view it carries) as it enters the tree.
    auto view = std::make_unique<MapView>();
    // Both styles, the viewport and the map must be in place before add_child, because entering
    // the tree is what builds the view; a style set afterwards would miss that build.
    view->wall_style = LiveOps::equipped_value("wall");
    view->core_style = LiveOps::equipped_value("core");
    const auto& [visible, safe] = b.fitted_viewport();
    view->set_viewport(visible, safe);
    view->setup(&b, *b.map);
    // Ownership passes to the battle here. The local pointer is empty after the move, so the
    // battle's plain pointer is taken from what add_child returns.
    b.map_view = static_cast<MapView*>(b.add_child(std::move(view)));
    b.move_child(b.map_view, 0);
    // Readable only now, since the core view comes into being while the map view enters the tree.
    b.core_view = b.map_view->core_view();
    // Above the units, then the HUD above everything.
    _fx = b.add<FxLayer>();
    b.fx = _fx;
    b.hud = b.add<BattleHud>();
    b.hud->setup(b);
    // Held by handle because coins may still be flying when the HUD goes; _fly_coins and its
    // arrival callback both check it.
    _hud = Handle<BattleHud>(b.hud);

    // Reads map_view at each refit instead of capturing it, and skips the refit when there is
    // none.
    b.fitted.connect(this, [this](const Rect2& v, const Rect2& s) {
        if (MapView* m = _b().map_view) {
            m->set_viewport(v, s);
        }
    });
    b.stepped.connect(this, [this](double dt) { _on_step(dt); });
    b.tower_moment.connect(this, [this](const TowerMoment& m) { _on_tower(m); });
    b.wall_moment.connect(this, [this](const WallMoment& m) { _on_wall(m); });
    b.enemy_attacked.connect(this, [this](Enemy& e, Vec2 p) { _on_attack(e, p); });
    b.shot_fired.connect(this, [this](const ShotMoment& m) { _on_shot(m); });
    b.chain_struck.connect(this, [this](const ChainMoment& m) { _on_chain(m); });
    b.shot_landed.connect(this, [this](const HitMoment& m) { _on_hit(m); });
    // Only collects; the number is shown later. A hit is big when it takes at least 20% of the
    // maximum health and also at least 20 points: 10 damage on a 50-point enemy passes the first
    // test but not the second, while 40 on a 200-point enemy passes both. One big hit marks the
    // whole waiting sum until _show_number clears the flag.
    b.enemy_damaged.connect(this, [](Enemy& e, double dealt) {
        e.dmg_acc += dealt;
        if (dealt >= 0.2 * e.max_hp && dealt >= 20.0) {
            e.dmg_big = true;
        }
    });
    b.enemy_killed.connect(this, [this](const KillMoment& m) { _on_kill(m); });
    b.enemy_leaked.connect(this, [this](Enemy& e, int leak) { _on_leak(e, leak); });
    // A null boss is dropped here, which lets _on_boss_spawned take a reference.
    b.boss_spawned.connect(this, [this](Enemy* e) {
        if (e) {
            _on_boss_spawned(*e);
        }
    });
    b.enemy_spawned.connect(this, [this](Enemy& e) { _on_spawn(e); });
    b.boss_announced.connect(this, [this](Enemy& e, const std::string& text, Color color) {
        _fx->text(e.position + Vec2(0.0, -3.4 * e.body_radius()), text, color, 24);
    });
    b.boss_cue.connect(this, [this](const BossCue& cue) { _on_boss_cue(cue); });
    b.hero_cast.connect(this, [this](const HeroMoment& m) { _on_hero(m); });
    b.hero_struck.connect(this, [this](Vec2 p) { _on_hero_strike(p); });
}

void BattleViews::_after(double seconds, std::function<void()> action) {
    _b()._after(seconds, std::move(action));
}

// Judges the axis by proportions alone. A 64 by 64 image has ratio 1 and counts as drawn from
// bottom left to top right, which gives atan2(-64, 64), or -45 degrees with y pointing down. A 32
// by 128 image has ratio 4 and gives -90 degrees; 128 by 32 has ratio 0.25 and gives 0, as does a
// null texture.
double BattleViews::tex_axis(const Texture* texture) {
    if (!texture) {
        return 0.0;
    }
    double w = texture->width();
    double h = texture->height();
    // The lower bound of 1 keeps a texture of zero width from dividing by zero.
    double ratio = h / std::max(1.0, w);
    if (ratio > 0.6 && ratio < 1.6) {
        return std::atan2(-h, w);
    }
    if (ratio >= 1.6) {
        return -PI / 2.0;
    }
    return 0.0;
}

// A linear search over a short list keyed like "kind/hit". A null result is stored too, so an
// image that does not exist is asked for once and not at every shot. The key leaves out the art
// skin, so a skin changed mid-night would keep showing the images already cached.
std::shared_ptr<Texture> BattleViews::_kind_tex(const std::string& kind, std::string_view effect) {
    std::string key = kind + "/" + std::string(effect);
    for (const auto& [k, tex] : _tex_cache) {
        if (k == key) {
            return tex;
        }
    }
    auto tex = Tower::fx_tex(kind, effect, _b().art_skin);
    _tex_cache.emplace_back(std::move(key), tex);
    return tex;
}

// ---- time, numbers ---------------------------------------------------------------------------------------------

void BattleViews::_on_step(double dt) {
    // Numbers come first, so one created in this step is already on the layer when it ticks.
    _tick_numbers(dt);
    _fx->tick(dt);
}

void BattleViews::_tick_numbers(double dt) {
    for (Enemy* e : _b().enemies) {
        e->dmg_tick -= dt;
        // The timer keeps falling while nothing is shown, so the first damage after a quiet spell
        // appears at the next step, and steady damage is then grouped: five hits of 4 within one
        // interval show as a single 20. Sums below 1 stay and keep growing, so weak damage over
        // time is not lost.
        if (e->dmg_tick <= 0.0 && e->dmg_acc >= 1.0) {
            _show_number(*e);
        }
    }
}

void BattleViews::_show_number(Enemy& e) {
    // _tick_numbers has already tested for 1.0; this exit serves _on_kill, which calls without
    // looking at the sum or the timer. A remainder below one point is dropped.
    if (e.dmg_acc < 1.0) {
        e.dmg_acc = 0.0;
        return;
    }
    // The first match wins, so a big hit on an enemy that is both cursed and burning is orange,
    // and white is left for plain damage.
    Color color{1.0, 1.0, 1.0, 1.0};
    if (e.dmg_big) {
        color = Color{1.0, 0.62, 0.2, 1.0};
    } else if (e.curse_mult > 1.0) {
        color = Color{1.0, 0.55, 0.85, 1.0};
    } else if (e.is_burning()) {
        color = Color{1.0, 0.8, 0.45, 1.0};
    }
    double lift = (e.is_flying() ? 2.4 : 3.2) * e.body_radius();
    _fx->damage_number(e.position + Vec2(0.0, -lift), e.dmg_acc, color, e.dmg_big);
    e.dmg_acc = 0.0;
    e.dmg_big = false;
    e.dmg_tick = DMG_NUMBER_TICK;
}

// ---- towers and walls ------------------------------------------------------------------------------------------

void BattleViews::_on_tower(const TowerMoment& m) {
    Tower& t = m.tower;
    Vec2 p = t.position;
    FxLayer& fx = *_fx;
    switch (m.kind) {
    case TowerMoment::Kind::Built: {
        fx.sparks(p + Vec2(0.0, 20.0), DUST_SPARK, 10, 120.0);
        fx.smoke(p + Vec2(0.0, 22.0), BUILD_SMOKE, 6, 22.0, 0.8);
        fx.chunks(p + Vec2(0.0, 20.0), Color{0.55, 0.48, 0.38, 1.0}, 5, 180.0);
        fx.burst(p, t.data ? t.data->placeholder_color : Color{1, 1, 1, 1}, 50.0, 0.35);
        if (!t.synergy.names.empty()) {
            std::string names;
            for (const std::string& n : t.synergy.names) {
                // The separator is left out while the list is empty: one name stays bare, two read
                // "A, B".
                names += (names.empty() ? "" : ", ") + Loc::t(n);
            }
            fx.text(p + Vec2(0.0, -64.0), Loc::tf("Cộng hưởng: %s!", names), Color{0.55, 1.0, 0.8, 1.0}, 22);
        }
        break;
    }
    case TowerMoment::Kind::Upgraded:
        fx.text(p + Vec2(0.0, -50.0), Loc::tf("Cấp %d!", t.level), GOLD_GLOW, 26);
        fx.burst(p, GOLD_GLOW, 50.0, 0.35);
        // Pillar and sparks grow with the level already reached: at level 3 the pillar is 110 + 90
        // = 200 high and 10 + 18 = 28 sparks fly.
        fx.pillar(p + Vec2(0.0, 20.0), t.fx_color().lerp(GOLD_GLOW, 0.5), 110.0 + 30.0 * t.level);
        fx.sparks(p + Vec2(0.0, -20.0), GOLD_GLOW, 10 + 6 * t.level, 200.0);
        fx.smoke(p + Vec2(0.0, 22.0), BUILD_SMOKE, 4, 20.0, 0.7);
        break;
    case TowerMoment::Kind::Evolved:
        fx.pillar(p + Vec2(0.0, 20.0), EVOLVE_VIOLET, 220.0);
        fx.shockwave(p, EVOLVE_VIOLET, 160.0, 0.5);
        fx.burst(p, GOLD_GLOW, 70.0, 0.45);
        fx.sparks(p + Vec2(0.0, -20.0), EVOLVE_VIOLET.lightened(0.3), 26, 260.0);
        fx.text(p + Vec2(0.0, -60.0), Loc::t("TIẾN HOÁ!"), Color{0.9, 0.7, 1.0, 1.0}, 30);
        _b().shake(EVOLVE_SHAKE);
        break;
    case TowerMoment::Kind::Sold:
        fx.sparks(p, t.data ? t.data->placeholder_color : Color{1, 1, 1, 1}, 10);
        fx.text(p + Vec2(0.0, -40.0), fmt("+%d", m.gold), GOLD_GLOW, 24);
        break;
    case TowerMoment::Kind::Lost:
        fx.burst(p, UITheme::ACCENT, 50.0, 0.5);
        break;
    case TowerMoment::Kind::Cursed:
        // A debuff without a row shows neither name nor burst.
        if (const DebuffRow* row = Tower::debuff_row(m.debuff)) {
            fx.text(p + Vec2(0.0, -96.0), Loc::t(row->name), row->color, 18);
            fx.burst(p + Vec2(0.0, -24.0), row->color, 46.0, 0.3);
        }
        break;
    }
}

void BattleViews::_on_wall(const WallMoment& m) {
    switch (m.kind) {
    case WallMoment::Kind::Built:
        if (MapView* view = _b().map_view) {
            view->play_wall_build(m.index);
        }
        _fx->burst(m.at, WALL_BROWN, 50.0, 0.35);
        break;
    case WallMoment::Kind::Broken:
        _fx->burst(m.at, Color{0.76, 0.48, 0.23, 1.0}, 60.0, 0.45);
        _fx->sparks(m.at, Color{0.6, 0.55, 0.5, 1.0}, 14);
        break;
    case WallMoment::Kind::Hit:
        _fx->chunks(m.at, Color{0.62, 0.45, 0.3, 1.0}, 2, 150.0);
        break;
    }
}

void BattleViews::_on_attack(Enemy& enemy, Vec2 point) {
    if (!enemy.data) {
        return;
    }
    Rng& g = Rng::presentation();
    Vec2 at = point + Vec2{g.randf_range(-10.0, 10.0), g.randf_range(-14.0, 4.0)};
    // Follows the attacker's size within limits: a radius of 10 would give 30 and is raised to 46,
    // a radius of 50 would give 150 and is cut to 110.
    double size = std::clamp(3.0 * enemy.body_radius(), 46.0, 110.0);
    double turn = g.randf_range(-0.3, 0.3) * enemy.facing();
    // The image name is put together from the attack style, so a new style is looked up as
    // "fx_attack_" plus its name.
    _fx->painted(at, PaintedArt::find("fx_attack_" + Battle::attack_style(*enemy.data)), size, 0.28, turn);
    // About one attack in three also leaves a crack, which stays longer than the strike itself.
    if (g.randf() < 0.35) {
        Vec2 crack = point + Vec2(g.randf_range(-8.0, 8.0), -8.0);
        _fx->painted(crack, PaintedArt::find("fx_attack_wall_crack"), 64.0, 0.5, g.randf_range(-0.2, 0.2));
    }
}

// ---- shots and hits --------------------------------------------------------------------------------------------

void BattleViews::_on_shot(const ShotMoment& m) {
    Tower& tower = m.tower;
    const TowerData& k = *tower.data;
    Vec2 target = m.target.position;
    const ShotFxRow& row = Tower::shot_fx(k.id);
    if (!row.muzzle_art.empty()) {
        double angle = m.muzzle.angle_to_point(target);
        std::string look = Tower::skin_for(k.id, _b().art_skin);
        // A skin with its own "hit" image uses that at the muzzle as well; otherwise the row's
        // painted art is taken.
        auto tex = Tower::skin_tex(look, k.id, "hit") ? _kind_tex(k.id, "hit") : PaintedArt::find(row.muzzle_art);
        double size = row.muzzle_size * (SkinFx::has(look) ? SkinFx::SIZE_MULT : 1.0);
        _fx->image(m.muzzle, tex, size, 0.16, angle);
        if (row.jet) {
            // The jet is one image centred halfway and sized to the distance plus a tenth, so a
            // target 200 away gets 220 and the ends overlap muzzle and target. It is turned half a
            // circle from the muzzle image.
            Vec2 mid = m.muzzle.lerp(target, 0.5);
            _fx->image(mid, _kind_tex(k.id, "jet"), 1.1 * m.muzzle.distance_to(target), 0.22, angle + PI);
        }
    }
    // The beam and flame below span the whole way at once, so they are left to kinds without a
    // projectile speed.
    if (k.projectile_speed > 0.0) {
        return;
    }
    Color color = tower.fx_color();
    if (k.projectile_style == "beam") {
        if (auto tex = _kind_tex(k.id, "shot")) {
            _fx->streak(m.muzzle, target, tex, tex_axis(tex.get()), 0.2, 1.0);
            _fx->burst(target, color, 22.0, 0.22);
        } else {
            _fx->beam(m.muzzle, target, color);
        }
    } else if (k.projectile_style == "flame") {
        // The drawn flame stands in for kinds that have no jet image. Where one exists this branch
        // adds nothing, and the jet comes from the muzzle block above if the row asks for it.
        if (!_kind_tex(k.id, "jet")) {
            _fx->flame(m.muzzle, target, color);
        }
    }
}

void BattleViews::_hit_image(Vec2 point, const std::string& kind, double size) {
    if (kind.empty()) {
        return;
    }
    _fx->image(point, _kind_tex(kind, "hit"), size, 0.32);
}

void BattleViews::_on_chain(const ChainMoment& m) {
    const TowerData& k = *m.tower.data;
    const std::vector<Vec2>& points = m.points;
    auto tex = _kind_tex(k.id, "shot");
    double axis = tex ? tex_axis(tex.get()) : 0.0;
    std::string look = Tower::skin_for(k.id, _b().art_skin);
    bool recipe = SkinFx::has(look);
    Color color = recipe ? SkinFx::color(look) : m.tower.fx_color();
    Rng& g = Rng::presentation();
    // Written as i + 1 < size because size() - 1 would wrap around on an empty list. Three points
    // give two segments.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // Without a skin recipe, roughly three segments in ten use the kind's shot image and the
        // others are drawn lightning. A recipe skin always gets lightning, in its own colour.
        if (tex && !recipe && g.randf() < 0.3) {
            _fx->streak(points[i], points[i + 1], tex, axis, 0.36, 0.55);
        } else {
            std::string_view variant = LIGHTNING_VARIANTS[g.randi_range(0, 4)];
            _fx->lightning(points[i], points[i + 1], color, variant);
        }
    }
    for (Vec2 p : points) {
        _fx->burst(p, color, 12.0, 0.16);
    }
    // Starts at 1 because the first point is where the chain begins: it gets a burst above but no
    // hit image or skin impact.
    for (size_t i = 1; i < points.size(); ++i) {
        _hit_image(points[i], k.id, 34.0);
        SkinFx::impact(*_fx, points[i], look, k.id, 0.0);
    }
}

void BattleViews::_on_hit(const HitMoment& m) {
    const HitInfo& hit = m.hit;
    double splash = hit.splash;
    Vec2 point = m.point;
    const ShotFxRow& shot_fx = Tower::shot_fx(hit.id);
    // A hit without splash still gets an image of 30; a splash of 50 gives 80.
    _hit_image(point, hit.id, std::max(1.6 * splash, 30.0));
    SkinFx::impact(*_fx, point, Tower::skin_for(hit.id, _b().art_skin), hit.id, splash);
    if (splash > 0.0) {
        _fx->burst(point, hit.color, splash, 0.25);
        if (shot_fx.blast) {
            // A splash of 60 counts as big: 8 chunks at speed 310, 5 puffs of smoke and a scorch
            // of 45. Below 50 the counts drop to 5 and 3, while the other values keep scaling with
            // the splash.
            bool big = splash >= 50.0;
            _fx->chunks(point, Color{0.5, 0.42, 0.33, 1.0}, big ? 8 : 5, 220.0 + 1.5 * splash);
            _fx->smoke(point, Color{0.32, 0.29, 0.27, 1.0}, big ? 5 : 3, 0.45 * splash, 0.8);
            _fx->scorch(point, 0.75 * splash);
            if (shot_fx.blast_shake > 0.0) {
                _b().shake(shot_fx.blast_shake);
            }
        }
        return;
    }
    // The hit may have no target or may just have killed it; a killed enemy gets its effects from
    // _on_kill.
    if (m.target && m.target->alive) {
        _fx->sparks(point, hit.color, 3, 90.0);
    }
}

// ---- kills, leaks and spawns -----------------------------------------------------------------------------------

void BattleViews::_on_kill(const KillMoment& m) {
    Enemy& e = m.enemy;
    // Shows damage still waiting for its interval, since _tick_numbers no longer visits an enemy
    // once it has left the battle's list.
    _show_number(e);
    if (e.elite && e.is_boss()) {
        _fx->text(e.position + Vec2(0.0, -110.0), Loc::t("Hạ Trùm Tinh Anh!"), Color{0.85, 0.6, 1.0, 1.0}, 26);
    }
    if (e.wanted) {
        // The 60 is part of the text and not read from the kill, so it does not follow a change of
        // the reward.
        _fx->text(e.position + Vec2(0.0, -80.0), Loc::t("Bắt được kẻ truy nã! +60 Vàng"), Color{1.0, 0.85, 0.3, 1.0},
                  22);
        _fx->coins(e.position, e.position + Vec2(0.0, -40.0), 3);
    }

    bool boss = e.is_boss();
    Color col = e.data ? e.data->placeholder_color : Color{1, 1, 1, 1};
    // Bosses skip the quick burst and sparks because _boss_fall spreads their effects over the
    // whole fall.
    if (!boss) {
        _fx->burst(e.position, col, 2.2 * e.body_radius(), 0.35);
        _fx->sparks(e.position, col, 8);
    }
    _fx->soul(e.position, col.lightened(0.3));

    // The enemy is still on the field here, so it counts toward the shatter limit.
    if (_b().enemies.size() <= Battle::SHATTER_LIMIT) {
        EnemyEffects thrown(*_fx);
        // The sound depends on shatter returning true, so an enemy that does not break stays
        // silent.
        if (e.shatter(thrown)) {
            play("shatter");
        }
    }

    if (m.gold > 0) {
        // Built by appending: GCC 12 warns falsely (-Wrestrict) on a literal plus a temporary string.
        std::string paid = "+";
        paid += std::to_string(m.gold);
        _fx->text(e.position + Vec2(0.0, -20.0), paid, GOLD_TEXT);
        _fly_coins(e.position, m.gold);
    }
    if (boss) {
        _boss_fall(e);
    }
}

void BattleViews::_fly_coins(Vec2 from, int64_t gold) {
    BattleHud* hud = _hud.get();
    if (!hud) {
        return;
    }
    Vec2 anchor = hud->gold_anchor();
    // A point that is not finite would carry NaN into every coin's path, so the flight is dropped;
    // only the show is lost, as nothing here pays out gold.
    if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y)) {
        return;
    }
    // The anchor is a screen point; the battle's own transform (stage fit and shake) carries it in.
    Vec2 to = _b().to_local(anchor);
    // One coin plus one for every full 6 gold, up to four: 5 gold gives 1, 6 gives 2, and 18 or
    // more gives 4. Clamping before the cast keeps a huge amount from overflowing int.
    int count = static_cast<int>(std::clamp<int64_t>(1 + gold / 6, 1, 4));
    Handle<BattleHud> keep = _hud;
    // Captures a handle by value, so coins that land after the HUD is gone simply pulse nothing.
    _fx->coins(from, to, count, [keep] {
        if (BattleHud* h = keep.get()) {
            h->pulse_gold();
        }
    });
}

void BattleViews::_on_leak(Enemy& enemy, int leak) {
    (void)enemy;
    Vec2 c = _b().map ? _b().map->core_pos : Vec2();
    _fx->burst(c, UITheme::ACCENT, 90.0, 0.4);
    _fx->painted(c + Vec2(0.0, -34.0), PaintedArt::find("fx_core_shatter"), 110.0, 0.4);
    _fx->chunks(c + Vec2(0.0, -30.0), Color{0.55, 0.9, 1.0, 1.0}, 6, 260.0);
    _fx->shockwave(c, UITheme::ACCENT, 140.0, 0.4);
    _fx->text(c + Vec2(0.0, -60.0), fmt("-%d", leak), UITheme::ACCENT, 30);
}

void BattleViews::_on_boss_spawned(Enemy& e) {
    _fx->burst(e.position, BOSS_RED, 120.0, 0.7);
    _fx->burst(e.position, Color{1.0, 0.7, 0.4, 1.0}, 60.0, 0.45);
    _fx->sparks(e.position, Color{1.0, 0.35, 0.3, 1.0}, 30, 260.0);
    // Bosses without a kit get no warning, as its duration is the kit's rise time. With a radius
    // of 40 the ring lies 24 below the centre and measures 104.
    if (BossAI::has_kit(e) && e.data) {
        double r = e.data->body_radius;
        _fx->warning(e.position + Vec2(0.0, 0.6 * r), 2.6 * r, BossAI::RISE_TIME, BOSS_RED, 0.5);
    }
}

void BattleViews::_on_spawn(Enemy& e) {
    if (e.wanted) {
        _fx->text(e.position + Vec2(0.0, -60.0), Loc::t("TRUY NÃ!"), Color{1.0, 0.82, 0.3, 1.0}, 24);
    }
    // An enemy that appears with a progress of 1 or more gets no burst.
    if (e.progress < 1.0 && _b().map) {
        _fx->burst(e.position, _b().map->accent, 26.0, 0.3);
    }
}
