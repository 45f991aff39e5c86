/*
 * Draws the tower, enemy and effect pictures once into a single texture, then serves them as
 * textured rectangles. A bake lists the pictures, sorts and packs them, picks a scale, computes
 * the regions and builds a node tree, which an AtlasBaker turns into a texture; its callback
 * installs the result or starts another round. The current theme and campaign and the stale,
 * baking and rebake-pending flags decide when that happens. SpritePen reads the installed atlas
 * for nodes that joined the ATLAS_USERS group and otherwise draws plain shapes, so a change to a
 * picture usually needs its fallback changed too.
 */
#include "art/sprites.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "art/art.h"
#include "art/enemies/enemy_art.h"
#include "data/enemy_data.h"
#include "data/item_db.h"
#include "data/tower_data.h"
#include "engine/core/format.h"
#include "engine/core/handle.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/tree.h"
#include "engine/platform/display.h"
#include "engine/render/canvas.h"
#include "engine/render/gradient.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"

// One finished atlas: the texture and the table that describes it are swapped together, so a
// source rectangle is not read against another bake's picture. The pointers aim into regions, so
// that table must not be replaced or lose entries once they are set.
struct Sprites::Installed {
    std::shared_ptr<Texture> texture;
    RegionTable regions;
    // The generic shapes, looked up once: the pens draw them all the time.
    const AtlasRegion* white = nullptr;
    // A pointer left null sends the pens to their fallback for that shape.
    const AtlasRegion* soft = nullptr;
    const AtlasRegion* shadow = nullptr;
    const AtlasRegion* disk = nullptr;
    const AtlasRegion* ring = nullptr;
    const AtlasRegion* star = nullptr;
};

namespace {

// The instance constructed last, not owned here; get() gives null once that one is gone.
Sprites* g_sprites = nullptr;

const Color WHITE{1, 1, 1, 1};
// The dark rim of enemy frames: this factor on eight copies shifted by RIM_SHIFT units.
const Color RIM_TINT{0.03, 0.02, 0.05, 0.85};
constexpr double RIM_SHIFT = 1.6;
// The generic pictures' sizes: the disk's radius, the ring's radius and width, the soft and shadow boxes' side.
constexpr double DISK_R = 32;
// The stroke's centre line: with half of RING_WIDTH outside it the ring reaches 32.25, inside its
// picture box of 34.
constexpr double RING_R = 31;
constexpr double RING_WIDTH = 2.5;
constexpr double SOFT_SIDE = 64;
// Points of the fallbacks' circles and of the baked ring.
constexpr int FALLBACK_POINTS = 32;
constexpr int RING_POINTS = 64;

// The atlas of the display, its bakes carried by a node of the running tree that lives as long as this does.
class DisplayBaker : public AtlasBaker {
public:
    // Zero or less means no fixed scale: render_scale() then asks the Baker on every call.
    explicit DisplayBaker(double scale = 0) : _scale(scale) {}
    ~DisplayBaker() override {
        // The tree may have freed the host already, which is why it is held by a handle and
        // tested.
        if (Node* host = _host.get())
            host->free_later();
    }
    bool can_bake() const override { return Baker::can_bake(); }
    double render_scale() const override { return _scale > 0 ? _scale : Baker::render_scale(); }
    int max_texture_size() const override { return Display::max_texture_size(); }
    void bake(std::unique_ptr<Node> content, const Rect2& rect, double scale, Baker::Done done) override {
        Node* host = _host.get();
        // The host is made at the first bake and reused, or made again if it has gone in the
        // meantime.
        if (!host) {
            if (Tree* tree = Tree::current())
                host = tree->add_persistent<Node>("AtlasBakes");
            _host = Handle<Node>(host);
        }
        if (!host) {
            // Even without a tree the callback must run: Sprites clears its baking flag only
            // there, and would refuse every later bake.
            done(nullptr);
            return;
        }
        Baker::bake(*host, std::move(content), rect, scale, true, std::move(done));
    }

private:
    double _scale;
    Handle<Node> _host;
};

// Stands in where no atlas is wanted: can_bake() keeps Sprites from starting a bake, so the pens
// stay on their fallbacks.
class NoBaker : public AtlasBaker {
public:
    bool can_bake() const override { return false; }
    double render_scale() const override { return 1; }
    int max_texture_size() const override { return 0; }
    void bake(std::unique_ptr<Node>, const Rect2&, double, Baker::Done done) override { done(nullptr); }
};

// Adds id (and the kind it splits into) unless listed already.
void add_with_split(std::vector<std::string>& list, const std::string& id) {
    // Order of first appearance is kept. The split goes one step deep: the kind split into is
    // added without looking at its own split_into.
    auto listed = [&](const std::string& x) { return std::find(list.begin(), list.end(), x) != list.end(); };
    if (id.empty() || listed(id))
        return;
    list.push_back(id);
    // An id without data stays listed, only its split is skipped; entries() passes over such ids
    // later.
    if (const EnemyData* data = ItemDB::enemy(id))
        if (!data->split_into.empty() && !listed(data->split_into))
            list.push_back(data->split_into);
}

void fallback_circle(Canvas& c, Vec2 center, double radius, const Color& color) {
    std::vector<Vec2> points = Art::polygon(center, radius, FALLBACK_POINTS);
    c.draw_polygon(points, color, true);
}

void fallback_ring(Canvas& c, Vec2 center, double radius, const Color& color, double width) {
    // Angles 0 and TAU are the same spot, so closing a circle of 32 segments takes 33 points.
    c.draw_arc(center, radius, 0, TAU, FALLBACK_POINTS + 1, color, width, true);
}

// The ten corners of a five-pointed star with its first point straight up.
std::vector<Vec2> star_points(double point, double notch) {
    std::vector<Vec2> points;
    points.reserve(10);
    // The corners are 36° apart: i = 0 lies at −90° on the point radius, which is up because y
    // grows downward, and i = 1 at −54° on the notch radius.
    for (int i = 0; i < 10; ++i)
        points.push_back(Vec2::from_angle(-PI / 2 + i * PI / 5) * (i % 2 == 0 ? point : notch));
    return points;
}

} // namespace

std::shared_ptr<AtlasBaker> AtlasBaker::display() {
    return std::make_shared<DisplayBaker>();
}

std::shared_ptr<AtlasBaker> AtlasBaker::display_at(double scale) {
    return std::make_shared<DisplayBaker>(scale);
}

std::shared_ptr<AtlasBaker> AtlasBaker::none() {
    return std::make_shared<NoBaker>();
}

// A null baker becomes none(), so the other methods use _baker without testing it.
Sprites::Sprites(std::shared_ptr<AtlasBaker> baker) : _baker(baker ? std::move(baker) : AtlasBaker::none()) {
    g_sprites = this;
}

Sprites::~Sprites() {
    // Posted calls and bakes still under way hold a weak pointer to this; once it expires they
    // leave the object alone.
    _alive.reset();
    // A newer instance may have taken the global place, and it must keep it.
    if (g_sprites == this)
        g_sprites = nullptr;
}

Sprites* Sprites::get() {
    return g_sprites;
}

// ---- theme and enemy lists ----------------------------------------------------------------------------------

std::string Sprites::tower_skin(std::string_view campaign, std::string_view look, bool look_owned) {
    // The player's look wins only if it is named, is not "auto" and is owned. Otherwise the
    // campaign's theme decides, then its group: an unowned "void" in a campaign of group "modern"
    // that has no theme gives "modern".
    if (!look.empty() && look != "auto" && look_owned)
        return std::string(look);
    std::string theme = json::get_string(*ItemDB::campaign(campaign), "theme");
    if (!theme.empty())
        return theme;
    return ItemDB::campaign_group(campaign) == "modern" ? "modern" : "classic";
}

std::vector<std::string> Sprites::campaign_enemies(std::string_view campaign) {
    const Json& listed = json::get_array(*ItemDB::campaign(campaign), "enemies");
    std::vector<std::string> out;
    // A campaign that lists no enemies may field any of them, so the whole id list is taken.
    if (listed.empty()) {
        for (const std::string& id : ItemDB::ENEMY_IDS)
            add_with_split(out, id);
        return out;
    }
    for (const Json& id : listed)
        add_with_split(out, json::to_string(id));
    return out;
}

// Joins the campaign's own list, the groups in its nights' waves and what the bosses call up. The
// last loop uses an index because push_back may move the vector's storage, and it ends even if two
// bosses summon each other, since a listed id is not added twice.
std::vector<std::string> Sprites::atlas_enemies(std::string_view campaign) {
    std::vector<std::string> out = campaign_enemies(campaign);
    CampaignRecord record = ItemDB::campaign(campaign);
    for (const Json& night : json::get_array(*record, "nights"))
        for (const Json& wave : json::get_array(night, "waves"))
            if (wave.is_array())
                for (const Json& group : wave)
                    add_with_split(out, json::get_string(group, "enemy"));
    // Summons may call up bosses of their own in later kits: the list is walked as it grows.
    for (size_t i = 0; i < out.size(); ++i)
        for (const Summon& s : BOSS_SUMMONS)
            if (out[i] == s.boss)
                add_with_split(out, std::string(s.summon));
    return out;
}

// ---- keeping the atlas fresh --------------------------------------------------------------------------------

void Sprites::_apply_theme(std::string_view theme) {
    if (theme != _theme.name)
        _theme = TowerTheme::named(theme);
}

void Sprites::start(std::string_view campaign, std::string_view theme) {
    _campaign = std::string(campaign);
    _apply_theme(theme);
    // The campaign and theme are recorded before this test, so they are right even when no atlas
    // will be made.
    if (!_baker->can_bake())
        return;
    // At the start of the next frame, when every service and the first screen are ready.
    if (Tree* tree = Tree::current()) {
        // The call runs after start() has returned, when this object may be gone, so the weak
        // pointer is tested before this is touched.
        tree->post([this, alive = std::weak_ptr<char>(_alive)] {
            if (!alive.expired())
                bake_atlas();
        });
        return;
    }
    bake_atlas();
}

void Sprites::on_campaign_changed(std::string_view campaign, std::string_view theme) {
    _campaign = std::string(campaign);
    _apply_theme(theme);
    // Only marks the atlas as out of date; the next ensure_fresh() does the baking, so several
    // changes in a row cost one bake.
    if (_baker->can_bake())
        _stale = true;
}

void Sprites::refresh_skin(std::string_view theme) {
    // Must come before _apply_theme(), after which the names would be equal and the change would
    // go unnoticed.
    if (theme != _theme.name)
        _stale = true;
    _apply_theme(theme);
}

void Sprites::ensure_fresh(std::string_view campaign, std::string_view theme) {
    // Compared before the new values are stored, for the same reason as in refresh_skin().
    if (theme != _theme.name || campaign != _campaign)
        _stale = true;
    _campaign = std::string(campaign);
    _apply_theme(theme);
    if (!_stale || !_baker->can_bake())
        return;
    // The request moves from _stale to _rebake_pending, so further calls during this bake do not
    // add more work. If the campaign goes from A to B while A is baking, A's result is dropped and
    // one bake of B follows.
    if (_baking) {
        _stale = false;
        _rebake_pending = true;
        return;
    }
    bake_atlas();
}

void Sprites::bake_atlas() {
    if (_baking || !_baker->can_bake())
        return;
    // Set before the baker is called: it may answer within that call, and _bake_finished() then
    // clears the flag.
    _baking = true;
    _stale = false;
    // Everything the pictures depend on is taken now: the theme and campaign of this moment are the atlas's,
    // whatever changes in the two frames before it arrives.
    std::vector<AtlasEntry> list = entries();
    // Sorting has to precede packing: corners are matched to entries by index, and both regions()
    // and content() rely on that same order.
    sort(list);
    Packing packing = pack(list);
    double scale = bake_scale(_baker->render_scale(), packing.height, _baker->max_texture_size());
    // Taken before the next line moves the list away. It is shared because the callback is stored
    // as a copyable function, and it waits there until its texture arrives.
    auto table = std::make_shared<RegionTable>(regions(list, packing, scale));
    std::unique_ptr<Node> root = content(std::move(list), packing);
    _baker->bake(std::move(root), Rect2(0, 0, ATLAS_WIDTH, packing.height), scale,
                 [this, alive = std::weak_ptr<char>(_alive), table](std::shared_ptr<Texture> texture) {
                     if (!alive.expired())
                         _bake_finished(std::move(texture), table);
                 });
}

void Sprites::_bake_finished(std::shared_ptr<Texture> texture, std::shared_ptr<RegionTable> table) {
    // Cleared first, since bake_atlas() returns at once while it is set and the pending round
    // would be lost.
    _baking = false;
    if (_rebake_pending) {
        // Something changed while this one ran: its result is out of date, good or not.
        _rebake_pending = false;
        bake_atlas();
        return;
    }
    if (!texture || texture->width() == 0 || texture->height() == 0) {
        // The old atlas stays, and so does the need for a new one: the next ensure_fresh tries again.
        Log::warn("Sprites: không bake được atlas, giữ atlas cũ");
        _stale = true;
        return;
    }
    // Nobody reads the shared table after this, so its contents can be moved out.
    _install(std::move(texture), std::move(*table));
}

void Sprites::_install(std::shared_ptr<Texture> texture, RegionTable table) {
    auto installed = std::make_shared<Installed>();
    installed->texture = std::move(texture);
    installed->regions = std::move(table);
    // Runs only after the table has been moved to its final place, because the results point into
    // it.
    auto find = [&](std::string_view key) -> const AtlasRegion* {
        auto it = installed->regions.find(key);
        return it == installed->regions.end() ? nullptr : &it->second;
    };
    installed->white = find("white");
    installed->soft = find("soft");
    installed->shadow = find("shadow");
    installed->disk = find("disk");
    installed->ring = find("ring");
    installed->star = find("star");
    // Swapped in only when complete, and before the nodes are told to redraw: their pens ask for
    // _installed.
    _installed = std::move(installed);
    if (Tree* tree = Tree::current())
        for (Node* node : tree->nodes_in_group(std::string(ATLAS_USERS)))
            if (auto* v = dynamic_cast<Visual*>(node)) {
                // The blend mode must change together with the atlas, as uses_atlas() takes it as
                // the sign that a node expects premultiplied colours.
                v->blend = BlendMode::Premultiplied;
                v->redraw();
            }
    // Comes last, so listeners already find the new atlas and the switched nodes.
    atlas_ready.emit();
}

// ---- the installed atlas ------------------------------------------------------------------------------------

void Sprites::attach(Visual& node) {
    // Attaching twice is harmless. A node attached before the first atlas arrives just waits in
    // the group, where _install() finds it and switches it over.
    if (!node.is_in_group(std::string(ATLAS_USERS)))
        node.add_to_group(std::string(ATLAS_USERS));
    if (_installed) {
        node.blend = BlendMode::Premultiplied;
        node.redraw();
    }
}

bool Sprites::uses_atlas(const Visual& node) const {
    // Group membership alone is not enough: a node whose blend mode was set to something else
    // would show premultiplied colours wrongly, so it gets the plain pen.
    return _installed && node.blend == BlendMode::Premultiplied && node.is_in_group(std::string(ATLAS_USERS));
}

SpritePen Sprites::pen(const Visual& node, Canvas& canvas) const {
    // The pen receives a bare pointer, so use it within one draw and do not keep it across a new
    // install.
    return uses_atlas(node) ? SpritePen(canvas, _installed.get()) : SpritePen(canvas);
}

std::shared_ptr<Texture> Sprites::atlas() const {
    return _installed ? _installed->texture : nullptr;
}

// The pointer holds only until another atlas is installed; look it up again rather than storing
// it.
const AtlasRegion* Sprites::region(std::string_view key) const {
    if (!_installed)
        return nullptr;
    auto it = _installed->regions.find(key);
    return it == _installed->regions.end() ? nullptr : &it->second;
}

size_t Sprites::region_count() const {
    return _installed ? _installed->regions.size() : 0;
}

// ---- the bake's steps ---------------------------------------------------------------------------------------

std::vector<AtlasEntry> Sprites::entries() const {
    std::vector<AtlasEntry> list;
    // Each box is in the picture's own units around its origin, and the drawing has to stay inside
    // it: what sticks out would land in the gap or on a neighbour.
    auto add = [&list](std::string key, Rect2 box, std::function<void(Canvas&)> draw, bool outlined = false) {
        list.push_back({std::move(key), box, std::move(draw), outlined});
    };

    add("white", {-4, -4, 8, 8}, [](Canvas& c) { c.draw_rect(Rect2(-4, -4, 8, 8), WHITE); });
    // The glow texture is fetched here and captured, so it stays alive until the bake has drawn
    // it.
    add("soft", {-32, -32, 64, 64},
        [glow = Art::glow_texture()](Canvas& c) { c.draw_texture_rect(glow, Rect2(-32, -32, SOFT_SIDE, SOFT_SIDE)); });
    add("shadow", {-32, -32, 64, 64}, [shadow = Art::shadow_texture()](Canvas& c) {
        c.draw_texture_rect(shadow, Rect2(-32, -32, SOFT_SIDE, SOFT_SIDE));
    });
    // The box leaves one unit around the radius of 32 for the smoothed edge.
    add("disk", {-33, -33, 66, 66}, [](Canvas& c) { c.draw_circle({0, 0}, DISK_R, WHITE, true, 1, true); });
    add("ring", {-34, -34, 68, 68}, [](Canvas& c) {
        c.draw_arc({0, 0}, RING_R, 0, TAU, RING_POINTS + 1, WHITE, RING_WIDTH, true);
    });
    add("star", {-9, -9, 18, 18}, [](Canvas& c) { draw_star(c); });

    // Towers: each kind's three levels (body, turret frames, cap), then its own extra parts.
    const TowerTheme theme = _theme;
    // The draw functions run after this method has returned, so they capture theme, id and colour
    // by value; a reference to a local would dangle.
    for (const std::string& id : ItemDB::TOWER_IDS) {
        const TowerData* data = ItemDB::tower(id);
        if (!data)
            continue;
        const Color col = data->placeholder_color;
        for (int level = 1; level <= 3; ++level) {
            // Keys are built from part, kind and level, as in "body:tower_frost:2"; turrets add
            // the frame. Code that asks for a region must spell them the same way.
            add(fmt("body:%s:%d", id, level), {-50, -82, 100, 122},
                [=](Canvas& c) { TowerArt::draw_body(c, theme, id, col, level); });
            for (int frame = 0; frame < TowerArt::turret_frames(id); ++frame)
                add(fmt("turret:%s:%d:%d", id, level, frame), {-26, -24, 92, 48},
                    [=](Canvas& c) { TowerArt::draw_turret(c, theme, id, col, level, frame); });
            if (TowerArt::has_cap(id))
                add(fmt("cap:%s:%d", id, level), {-20, -32, 40, 40},
                    [=](Canvas& c) { TowerArt::draw_cap(c, theme, id, col, level); });
        }
        // These parts belong to a single kind, so their keys carry no tower id.
        if (id == "tower_frost") {
            for (int level = 1; level <= 3; ++level)
                add(fmt("crystal:%d", level), {-18, -36, 36, 62},
                    [=](Canvas& c) { TowerArt::draw_crystal(c, theme, col, level); });
            add("shard", {-5, -8, 10, 16}, [=](Canvas& c) { TowerArt::draw_shard(c, theme, col); });
        } else if (id == "tower_mortar") {
            for (int level = 1; level <= 3; ++level)
                add(fmt("tube:%d", level), {-18, -44, 38, 56},
                    [=](Canvas& c) { TowerArt::draw_mortar_tube(c, theme, col, level); });
        } else if (id == "tower_curse") {
            add("eye", {-12, -10, 24, 20}, [](Canvas& c) { TowerArt::draw_eye(c); });
            // The box follows the data with 6 units to spare on each side: a radius of 100 gives a
            // picture 212 units wide, which takes its share of the atlas area.
            const double r = data->aura_radius;
            add("aura", {-r - 6, -r - 6, 2 * r + 12, 2 * r + 12},
                [=](Canvas& c) { TowerArt::draw_aura_ring(c, col, r); });
        }
    }

    // Enemies: every frame of every kind the campaign can field; the spikes of its first boss; one chain link.
    bool spikes = false;
    for (const std::string& id : atlas_enemies(_campaign)) {
        const EnemyData* data = ItemDB::enemy(id);
        if (!data)
            continue;
        const double r = data->body_radius;
        const Color col = data->placeholder_color;
        // Leaves room for limbs beyond the body and for the rim: a radius of 12 gives 33, so the
        // picture is 66 units square.
        const double half = 2 * r + 9;
        for (int k = 0; k < EnemyArt::frame_count(id); ++k) {
            const double phase = EnemyArt::phase_of(id, k);
            add(
                EnemyArt::frame_key(id, k), {-half, -half, 2 * half, 2 * half},
                [=](Canvas& c) { EnemyArt::draw_body(c, id, r, col, phase); }, true);
        }
        // There is one "boss_spikes" key, sized and coloured for the first boss listed.
        if (data->is_boss && !spikes) {
            spikes = true;
            add("boss_spikes", {-r - 4, -r - 4, 2 * r + 8, 2 * r + 8},
                [=](Canvas& c) { EnemyArt::draw_boss_spikes(c, r, col); });
        }
    }
    add("chain", {-8, -8, 16, 16}, [](Canvas& c) { EnemyArt::draw_chain_link(c); });
    return list;
}

// Tallest first, so that boxes sharing a row have similar heights and little area is wasted. The
// sort is stable, which keeps the layout the same for the same list.
void Sprites::sort(std::vector<AtlasEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const AtlasEntry& a, const AtlasEntry& b) { return a.box.size.y > b.box.size.y; });
}

// Fills rows from left to right and opens a new one when a box does not fit. With a gap of 2 and a
// width of 100, boxes of 60×40, 30×40 and 30×30 get the corners (2, 2), (64, 2) and (2, 44), and
// the height comes to 44 + 30 + 2 = 76.
Sprites::Packing Sprites::pack(const std::vector<AtlasEntry>& entries) {
    Packing out;
    out.corners.reserve(entries.size());
    double x = PAD, y = PAD, row = 0;
    for (const AtlasEntry& e : entries) {
        const double w = e.box.size.x, h = e.box.size.y;
        // A box wider than the whole area gets a row of its own rather than an empty row before it.
        if (x + w + PAD > ATLAS_WIDTH && x > PAD) {
            x = PAD;
            y += row + PAD;
            row = 0;
        }
        out.corners.push_back({x, y});
        x += w + PAD;
        // The row is as high as its tallest box, so unsorted lists pack without overlap too, only
        // less tightly.
        row = std::max(row, h);
    }
    out.height = y + row + PAD;
    return out;
}

// Starts from the render scale and only ever lowers it until both sides fit. With a side limit of
// 4096 and a height of 3000, a render scale of 2 drops to about 1.37, or lower if the width
// demands it.
double Sprites::bake_scale(double render_scale, double height, int max_texture_size) {
    double side = MAX_SIDE;
    // A limit of zero or less counts as unknown and leaves MAX_SIDE in force.
    if (max_texture_size > 0)
        side = std::min(side, static_cast<double>(max_texture_size));
    // NaN, infinite, zero and negative scales are replaced by 1.
    double scale = std::isfinite(render_scale) && render_scale > 0 ? render_scale : 1;
    scale = std::min(scale, side / ATLAS_WIDTH);
    if (height > 0)
        scale = std::min(scale, side / height);
    return scale;
}

Sprites::RegionTable Sprites::regions(const std::vector<AtlasEntry>& entries, const Packing& packing, double scale) {
    RegionTable table;
    table.reserve(entries.size());
    for (size_t i = 0; i < entries.size() && i < packing.corners.size(); ++i) {
        const AtlasEntry& e = entries[i];
        // Source rectangles are in texture pixels: a 40×60 box packed at (10, 20) and baked at 1.5
        // is read from (15, 30) with size 60×90.
        Rect2 source(packing.corners[i] * scale, e.box.size * scale);
        // Stretching the white square must never sample the transparent gap around it: only its middle is used.
        if (e.key == "white")
            source = Rect2(source.position + source.size * 0.3, source.size * 0.4);
        // The local box stays unscaled, so pictures keep their drawn size at any bake scale. Keys
        // must be unique: a repeated one would replace the earlier region.
        table[e.key] = {source, e.box};
    }
    return table;
}

std::shared_ptr<Texture> Sprites::_shade_texture() const {
    // Built for the first bake and kept for later ones. The two stops at 0.45 are both fully
    // clear, one white and one black, so neither half fades through grey.
    if (!_shade) {
        // Lights the top of a body and darkens its lower part.
        Gradient shading({{0, {1, 1, 1, 0.24}}, {0.45, {1, 1, 1, 0}}, {0.45, {0, 0, 0, 0}}, {1, {0, 0, 0, 0.36}}});
        _shade = Texture::from_image(shading.linear_image(64, 64, {0.3, 0}, {0.6, 1}));
    }
    return _shade;
}

std::unique_ptr<Node> Sprites::content(std::vector<AtlasEntry> entries, const Packing& packing) const {
    auto root = std::make_unique<Node>("AtlasContent");
    std::shared_ptr<Texture> shade = _shade_texture();
    for (size_t i = 0; i < entries.size() && i < packing.corners.size(); ++i) {
        AtlasEntry& e = entries[i];
        auto* holder = root->add<Visual>("AtlasPicture");
        // Puts the box's top left on its packed corner: a box starting at (−50, −82) with corner
        // (10, 20) places the origin at (60, 102).
        holder->position = packing.corners[i] - e.box.position;
        if (!e.outlined) {
            holder->on_draw = std::move(e.draw);
            continue;
        }
        // Rim and body both need the drawing, and both run after this method ends, so they share
        // ownership of it.
        auto draw = std::make_shared<std::function<void(Canvas&)>>(std::move(e.draw));
        // Back to front: a dark rim of eight shifted copies, the body, and the shading clipped to the body.
        auto* rim = holder->add<Visual>("Rim");
        rim->tint = RIM_TINT;
        rim->on_draw = [draw](Canvas& c) {
            for (int j = 0; j < 8; ++j) {
                // The copies shift by 1.6 units in steps of 45°, which leaves an even dark edge
                // around whatever outline the body has.
                c.set_transform(Vec2::from_angle(j * TAU / 8) * RIM_SHIFT);
                (*draw)(c);
            }
        };
        auto* body = holder->add<Visual>("Body");
        // The shading fills the whole box; without clipping it would show as a tinted square
        // around the enemy.
        body->clip_children = true;
        body->on_draw = [draw](Canvas& c) { (*draw)(c); };
        auto* shading = body->add<Visual>("Shading");
        shading->on_draw = [shade, box = e.box](Canvas& c) { c.draw_texture_rect(shade, box); };
    }
    return root;
}

// Serves both the baked picture and the pen's fallback, so the two look alike. The outer points
// reach 8.5 units and must stay within the baked box of 9.
void Sprites::draw_star(Canvas& canvas) {
    canvas.draw_polygon(star_points(8.5, 3.9), {0.35, 0.2, 0.02, 1}, true);
    canvas.draw_polygon(star_points(6.3, 2.8), {1.0, 0.82, 0.3, 1}, true);
    canvas.draw_circle({-1, -1.5}, 1.4, {1.0, 0.97, 0.8, 1}, true, 1, true);
}

// ---- SpritePen ----------------------------------------------------------------------------------------------

void SpritePen::_transform(const Transform2D& t) {
    _canvas->set_transform(t);
}

// Draws under the current transform, which the caller sets first. Unlike _generic() it does not
// test _atlas, so call it only with an atlas; false means nothing was drawn.
bool SpritePen::_region(std::string_view key, const Color& color) {
    auto it = _atlas->regions.find(key);
    if (it == _atlas->regions.end())
        return false;
    _canvas->draw_texture_rect_region(_atlas->texture, it->second.local, it->second.source, Sprites::pm(color));
    return true;
}

// The colour comes already converted, because the caller chooses between covering and glowing.
bool SpritePen::_generic(const AtlasRegion* region, const Color& premultiplied) {
    if (!_atlas || !region)
        return false;
    _canvas->draw_texture_rect_region(_atlas->texture, region->local, region->source, premultiplied);
    return true;
}

size_t SpritePen::_vertices() const {
    return _canvas->vertices().size();
}

void SpritePen::_premultiply_from(size_t first) {
    _canvas->premultiply_from(first);
}

// Shapes leave their transform on the canvas, so those given in the node's own coordinates call
// this first or they would land where the previous shape was.
void SpritePen::reset() {
    _transform(Transform2D());
}

void SpritePen::rect(const Rect2& rect, const Color& color) {
    reset();
    if (_atlas && _atlas->white) {
        _canvas->draw_texture_rect_region(_atlas->texture, rect, _atlas->white->source, Sprites::pm(color));
        return;
    }
    _canvas->draw_rect(rect, color);
}

void SpritePen::line(Vec2 a, Vec2 b, double width, const Color& color) {
    if (_atlas && _atlas->white) {
        Vec2 d = b - a;
        // Moves the origin to a and turns x toward b, so the line is a rectangle centred on the x
        // axis: from (0, 0) to (30, 40) with width 4 it is 50 long and spans y from −2 to 2.
        _transform(Transform2D::from(a, d.angle()));
        _canvas->draw_texture_rect_region(_atlas->texture, Rect2(0, -width / 2, d.length(), width),
                                          _atlas->white->source, Sprites::pm(color));
        return;
    }
    reset();
    _canvas->draw_line(a, b, color, width);
}

void SpritePen::disk(Vec2 center, double radius, const Color& color) {
    // Written as a negation so that NaN is refused as well as zero and negative radii.
    if (!(radius > 0))
        return;
    if (_atlas && _atlas->disk) {
        // The baked disk has radius 32, so a radius of 8 is drawn at scale 0.25.
        double s = radius / DISK_R;
        _transform(Transform2D::from(center, 0, {s, s}));
        _generic(_atlas->disk, Sprites::pm(color));
        return;
    }
    reset();
    fallback_circle(*_canvas, center, radius, color);
}

void SpritePen::soft(Vec2 center, double radius, const Color& color, bool additive) {
    soft_ellipse(center, {radius * 2, radius * 2}, color, additive);
}

void SpritePen::soft_ellipse(Vec2 center, Vec2 size, const Color& color, bool additive) {
    if (!(size.x > 0) || !(size.y > 0))
        return;
    if (_atlas && _atlas->soft) {
        _transform(Transform2D::from(center, 0, {size.x / SOFT_SIDE, size.y / SOFT_SIDE}));
        // Under premultiplied blending the colour alone decides whether a shape covers or adds
        // light, so both kinds can share one node.
        _generic(_atlas->soft, additive ? Sprites::glow(color) : Sprites::pm(color));
        return;
    }
    reset();
    // The fallback colour cannot add light by itself; half the alpha keeps a glow from hiding what
    // lies beneath.
    Color c = additive ? color.with_alpha(color.a * 0.5) : color;
    _canvas->draw_texture_rect(Art::glow_texture(), Rect2(center - size / 2, size), c);
}

void SpritePen::ring_ellipse(Vec2 center, double rx, double ry, const Color& color, double width) {
    if (!(rx > 0) || !(ry > 0))
        return;
    if (_atlas && _atlas->ring) {
        _transform(Transform2D::from(center, 0, {rx / RING_R, ry / RING_R}));
        _generic(_atlas->ring, Sprites::pm(color));
        return;
    }
    // Draws a circle of radius rx and squashes it: rx 20 and ry 10 give a y scale of 0.5, which
    // thins the stroke at top and bottom as well.
    _transform(Transform2D::from(center, 0, {1, ry / rx}));
    fallback_ring(*_canvas, {0, 0}, rx, color, width);
}

void SpritePen::shadow(Vec2 center, Vec2 size, double alpha) {
    if (!(size.x > 0) || !(size.y > 0))
        return;
    if (_atlas && _atlas->shadow) {
        _transform(Transform2D::from(center, 0, {size.x / SOFT_SIDE, size.y / SOFT_SIDE}));
        // White leaves the picture's own colours as they are; only its strength changes.
        _generic(_atlas->shadow, Sprites::pm(WHITE.with_alpha(alpha)));
        return;
    }
    reset();
    _canvas->draw_texture_rect(Art::shadow_texture(), Rect2(center - size / 2, size), WHITE.with_alpha(alpha));
}

void SpritePen::ring(Vec2 center, double radius, const Color& color, double width) {
    if (!(radius > 0))
        return;
    if (_atlas && _atlas->ring) {
        // The baked stroke scales with the ring: a radius of 62 doubles it from 2.5 to 5 units.
        // The width argument takes effect only in the fallback.
        double s = radius / RING_R;
        _transform(Transform2D::from(center, 0, {s, s}));
        _generic(_atlas->ring, Sprites::pm(color));
        return;
    }
    reset();
    fallback_ring(*_canvas, center, radius, color, width);
}

void SpritePen::star(Vec2 center, double scale) {
    // Set before the choice below, since the baked star and the drawn one use the same units.
    _transform(Transform2D::from(center, 0, {scale, scale}));
    if (_atlas && _generic(_atlas->star, WHITE))
        return;
    Sprites::draw_star(*_canvas);
}

void SpritePen::image(const std::shared_ptr<Texture>& texture, const Rect2& rect, const Color& color,
                      const Transform2D& transform, bool additive) {
    if (!texture)
        return;
    _transform(transform);
    Color c = color;
    // The image has a texture of its own; here the atlas only tells that the node blends
    // premultiplied and the tint has to match.
    if (_atlas)
        c = additive ? Sprites::glow(color) : Sprites::pm(color);
    else if (additive)
        c = color.with_alpha(color.a * 0.5);
    _canvas->draw_texture_rect(texture, rect, c);
}

void SpritePen::polyline(const std::vector<Vec2>& points, double width, const Color& color) {
    reset();
    // Drawn as a real line even with an atlas, because a baked picture cannot follow free points;
    // just the colour is converted.
    _canvas->draw_polyline(points, _atlas ? Sprites::pm(color) : color, width, true,
                           LineStyle(LineJoint::Round, LineCap::Round, LineCap::Round));
}

void SpritePen::arc(Vec2 center, double radius, double start, double end, int points, double width,
                    const Color& color) {
    // Fewer than two points make no segment.
    if (!(radius > 0) || points < 2)
        return;
    reset();
    _canvas->draw_arc(center, radius, start, end, points, _atlas ? Sprites::pm(color) : color, width, true);
}
