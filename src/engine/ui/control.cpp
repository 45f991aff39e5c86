/*
 * Works out where a control sits, how small it may get and how its look is found. A layout pass
 * runs through _layout_subtree, which has the children placed and then descends into them; the
 * rectangles arrive in set_layout_rect, and the minimum sizes behind them are cached under the
 * pass number Gui gives. set_position and set_size write their result back into the offsets, so
 * the next layout starts from the same place. The theme getters look at the control's own
 * overrides first and then share _lookup for the climb through the themes.
 */
#include "engine/ui/control.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/tree.h"
#include "engine/render/font.h"
#include "engine/render/layer.h"
#include "engine/ui/gui.h"
#include "engine/ui/theme.h"

// Created when the first override is set, so readers test the pointer first. std::less<> lets a
// string_view be looked up without building a std::string.
struct Control::Overrides {
    std::map<std::string, StyleBox, std::less<>> styles;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
    std::map<std::string, int, std::less<>> font_sizes;
    std::map<std::string, int, std::less<>> constants;
};

namespace {

struct PresetAnchors {
    double l, t, r, b;
};
// Indexed by the numeric value of LayoutPreset, so the rows must keep the order of that enum.
constexpr PresetAnchors PRESETS[] = {
    {0, 0, 0, 0},         // TopLeft
    {1, 0, 1, 0},         // TopRight
    {0, 1, 0, 1},         // BottomLeft
    {1, 1, 1, 1},         // BottomRight
    {0, 0.5, 0, 0.5},     // CenterLeft
    {0.5, 0, 0.5, 0},     // CenterTop
    {1, 0.5, 1, 0.5},     // CenterRight
    {0.5, 1, 0.5, 1},     // CenterBottom
    {0.5, 0.5, 0.5, 0.5}, // Center
    {0, 0, 0, 1},         // LeftWide
    {0, 0, 1, 0},         // TopWide
    {1, 0, 1, 1},         // RightWide
    {0, 1, 1, 1},         // BottomWide
    {0, 0.5, 1, 0.5},     // VCenterWide
    {0.5, 0, 0.5, 1},     // HCenterWide
    {0, 0, 1, 1},         // FullRect
};

// Offsets along one axis for anchors a0..a1, a size and a margin.
void axis_offsets(double a0, double a1, double size, double margin, double& o0, double& o1) {
    // Unequal anchors stretch the axis, so the size plays no part: a margin of 8 gives offsets 8
    // and -8.
    if (a0 != a1) {
        o0 = margin;
        o1 = -margin;
    } else if (a0 <= 0) {
        o0 = margin;
        o1 = margin + size;
    } else if (a0 >= 1) {
        // Anchored at the far edge, the control lies before the anchor: size 100 and margin 8 give
        // -108 and -8.
        o0 = -margin - size;
        o1 = -margin;
    } else {
        // Between the edges the anchor's own fraction of the size goes before it and the margin is
        // not used: a0 0.5 and size 100 give -50 and 50.
        o0 = -size * a0;
        o1 = size * (1 - a0);
    }
}

// Bad input (a NaN offset, a negative style margin) must not reach the layout as a NaN or negative size.
double finite_or_zero(double v) {
    return std::isfinite(v) ? v : 0.0;
}

// Infinity, NaN and negative values all end up as 0.
double size_or_zero(double v) {
    return std::isfinite(v) && v > 0 ? v : 0.0;
}

// An absent name is left as it is; erasing by iterator avoids making a std::string key.
template <class Map> void erase_item(Map& map, std::string_view name) {
    auto it = map.find(name);
    if (it != map.end())
        map.erase(it);
}

} // namespace

Control::Control() {
    mark_as_control();
}

Control::Control(std::string node_name) : Visual(std::move(node_name)) {
    mark_as_control();
}

// Defined here because the unique_ptr needs the complete Overrides type to delete it.
Control::~Control() = default;

// ---- rectangle ------------------------------------------------------------------------------------------------

void Control::set_anchors_preset(LayoutPreset preset) {
    // The grow directions are overwritten along with the anchors, so a caller's own choice has to
    // be set afterwards. BottomWide, for example, gives End across and Begin down, which lets it
    // grow upwards from the bottom edge.
    const PresetAnchors& p = PRESETS[static_cast<int>(preset)];
    anchor[0] = p.l;
    anchor[1] = p.t;
    anchor[2] = p.r;
    anchor[3] = p.b;
    // Centred anchors keep the control centred when its minimum size grows it.
    grow_h = (p.l == p.r && p.l > 0 && p.l < 1) ? GrowDirection::Both
                                                : (p.l == p.r && p.l >= 1 ? GrowDirection::Begin : GrowDirection::End);
    grow_v = (p.t == p.b && p.t > 0 && p.t < 1) ? GrowDirection::Both
                                                : (p.t == p.b && p.t >= 1 ? GrowDirection::Begin : GrowDirection::End);
}

void Control::set_offsets_preset(LayoutPreset preset, double margin) {
    // The anchors come from the table and not from anchor[], so the offsets fit only while the
    // control carries the anchors of the same preset.
    const PresetAnchors& p = PRESETS[static_cast<int>(preset)];
    Vec2 min = get_combined_minimum_size();
    // A control that has not been laid out yet has size 0 and so takes its minimum size here.
    Vec2 s{std::max(_size.x, min.x), std::max(_size.y, min.y)};
    axis_offsets(p.l, p.r, s.x, margin, offset[0], offset[2]);
    axis_offsets(p.t, p.b, s.y, margin, offset[1], offset[3]);
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset, double margin) {
    set_anchors_preset(preset);
    set_offsets_preset(preset, margin);
}

void Control::set_position(Vec2 p) {
    // Measured from the place the layout last wrote, not from position, so a shift made by an
    // animation does not leak into the offsets. Laid out at 10, animated to 15 and then set to 30,
    // the offsets move by 20. Both sides of an axis move alike, which keeps the size.
    Vec2 d = p - _layout_position;
    offset[0] += d.x;
    offset[2] += d.x;
    offset[1] += d.y;
    offset[3] += d.y;
    position = p;
    _layout_position = p;
}

void Control::set_size(Vec2 s) {
    s = {size_or_zero(s.x), size_or_zero(s.y)};
    // The left and top offsets stay, so the control grows to the right and down: going from 100 to
    // 120 wide adds 20 to the right offset. The old _size is needed here, so this comes before it
    // is replaced.
    offset[2] += s.x - _size.x;
    offset[3] += s.y - _size.y;
    if (s != _size) {
        // Stored before the hook and the signal, so that handlers reading size() get the new
        // value.
        _size = s;
        redraw();
        size_changed();
        resized.emit();
    }
}

Rect2 Control::global_rect() const {
    Transform2D xf = global_transform();
    // All four corners are needed, since rotation can make any of them the outermost: a 100 by 50
    // control turned a quarter way round has bounds 50 wide and 100 high.
    Vec2 c[4] = {xf.xform({0, 0}), xf.xform({_size.x, 0}), xf.xform(_size), xf.xform({0, _size.y})};
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi - lo};
}

Transform2D Control::transform() const {
    Transform2D rs = Transform2D::from({0, 0}, rotation, scale);
    // Taking off the turned and scaled pivot keeps that point where it was. With scale 2, pivot
    // (50, 50) and position (0, 0) the origin moves to (-50, -50), and the local point (50, 50)
    // still lands on (50, 50).
    return Transform2D(rs.x, rs.y, position + pivot_offset - rs.basis_xform(pivot_offset));
}

// ---- minimum size ---------------------------------------------------------------------------------------------

double Control::get_minimum_height_for_width(double width) const {
    (void)width;
    return get_minimum_size().y;
}

Vec2 Control::get_combined_minimum_size() const {
    // Pass number 0 means no caching, so the size is worked out anew. Within one nonzero pass the
    // first answer stands, even if the content changes meanwhile.
    const uint64_t pass = Gui::layout_pass();
    if (pass != 0 && _min_pass == pass)
        return _min_cache;
    Vec2 own = get_minimum_size();
    Vec2 custom{size_or_zero(custom_minimum_size.x), size_or_zero(custom_minimum_size.y)};
    Vec2 m{std::max(size_or_zero(own.x), custom.x), std::max(size_or_zero(own.y), custom.y)};
    // The height from get_minimum_size is dropped here, because the combined width may be larger
    // than the content's narrowest and need less height. The custom height still holds as a lower
    // bound.
    if (has_height_for_width())
        m.y = std::max(custom.y, size_or_zero(get_minimum_height_for_width(m.x)));
    _min_pass = pass;
    _min_cache = m;
    return m;
}

double Control::get_combined_minimum_height_for_width(double width) const {
    Vec2 min = get_combined_minimum_size();
    if (!has_height_for_width())
        return min.y;
    // Never narrower than the minimum width; an infinite or NaN width counts as that minimum.
    width = std::isfinite(width) ? std::max(width, min.x) : min.x;
    const uint64_t pass = Gui::layout_pass();
    if (pass != 0) {
        if (_hfw_pass != pass) {
            _hfw_pass = pass;
            // The width asked for is at least 0, so -1 marks an empty slot that matches nothing.
            _hfw_width[0] = _hfw_width[1] = -1;
        }
        for (int i = 0; i < 2; i++)
            if (_hfw_width[i] == width)
                return _hfw_height[i];
    }
    double h = std::max(size_or_zero(custom_minimum_size.y), size_or_zero(get_minimum_height_for_width(width)));
    if (pass != 0) {
        // The two slots are filled in turn, so the last two widths computed stay available and a
        // third replaces the older one.
        _hfw_width[_hfw_next] = width;
        _hfw_height[_hfw_next] = h;
        _hfw_next ^= 1;
    }
    return h;
}

// ---- layout ---------------------------------------------------------------------------------------------------

void Control::set_layout_rect(const Rect2& rect) {
    const Rect2 r{{finite_or_zero(rect.position.x), finite_or_zero(rect.position.y)},
                  {size_or_zero(rect.size.x), size_or_zero(rect.size.y)}};
    // Compared with the last laid-out position, so an unchanged layout does not undo an animated
    // one. _layout_done forces the first write, even when the target is (0, 0) and equals the
    // initial _layout_position.
    if (!_layout_done || r.position != _layout_position) {
        position = r.position;
        _layout_position = r.position;
    }
    _layout_done = true;
    // A mere move ends here without a redraw request or the resized signal.
    if (r.size != _size) {
        _size = r.size;
        redraw();
        size_changed();
        resized.emit();
    }
}

void Control::fit_child_in_rect(Control* child, const Rect2& r) {
    Vec2 min = child->get_combined_minimum_size();
    double w = (child->size_flags_h & SIZE_FILL) ? r.size.x : min.x;
    // The minimum wins over the space given, so a child may stick out of the rectangle. With 60
    // available and a minimum of 100, a centred child starts at -20 and one at the end at -40. If
    // both shrink flags are set, the centre one decides.
    w = std::max(w, min.x);
    double x = r.position.x;
    if (!(child->size_flags_h & SIZE_FILL)) {
        if (child->size_flags_h & SIZE_SHRINK_CENTER)
            x += (r.size.x - w) / 2;
        else if (child->size_flags_h & SIZE_SHRINK_END)
            x += r.size.x - w;
    }
    // The width has to be settled first, since wrapped content needs a height that depends on it.
    double min_h = child->get_combined_minimum_height_for_width(w);
    double h = (child->size_flags_v & SIZE_FILL) ? r.size.y : min_h;
    h = std::max(h, min_h);
    double y = r.position.y;
    if (!(child->size_flags_v & SIZE_FILL)) {
        if (child->size_flags_v & SIZE_SHRINK_CENTER)
            y += (r.size.y - h) / 2;
        else if (child->size_flags_v & SIZE_SHRINK_END)
            y += r.size.y - h;
    }
    child->set_layout_rect({x, y, w, h});
}

void Control::layout_anchored_child(Control* child) {
    Gui::layout_anchored(child, {{0, 0}, _size});
}

void Control::layout_children() {
    for (const auto& c : children()) {
        auto* child = dynamic_cast<Control*>(c.get());
        if (child && child->visible && !child->_internal)
            layout_anchored_child(child);
    }
}

void Control::_layout_subtree() {
    const bool clips = clips_to_rect();
    // _clip_owned remembers that the last pass set the clip here, so a clip_rect set from
    // elsewhere is not cleared when the control does not clip.
    if (clips)
        clip_rect = Rect2({0, 0}, _size);
    else if (_clip_owned)
        clip_rect.reset();
    _clip_owned = clips;
    layout_update();
    // Must come before the descent below, because each child lays out its own children against the
    // size it receives here.
    layout_children();
    // The count is read again at every step, so a child appended by a handler during the loop is
    // still reached. Hidden controls are skipped with their whole subtree.
    for (size_t i = 0; i < child_count(); i++) {
        Node* c = child(i);
        if (auto* ctl = dynamic_cast<Control*>(c)) {
            if (ctl->visible)
                ctl->_layout_subtree();
        } else {
            Gui::layout_nodes(c);
        }
    }
}

// ---- input and focus ------------------------------------------------------------------------------------------

bool Control::has_point(Vec2 local) const {
    return Rect2({0, 0}, _size).has_point(local);
}

Gui* Control::gui() const {
    return Gui::of(tree());
}

bool Control::has_focus() const {
    return _focused;
}

void Control::grab_focus() {
    // Without a UI system the call has no effect.
    if (Gui* g = gui())
        g->set_focus(this);
}

void Control::release_focus() {
    if (!_focused)
        return;
    // Inside a UI system the change goes through set_focus; otherwise the flag is cleared
    // directly, and the hook and the signal still run.
    if (Gui* g = gui())
        g->set_focus(nullptr);
    else
        _set_focused(false);
}

void Control::_set_hovered(bool on) {
    // Repeated calls with the same state stay silent. The flag changes first, then the hook runs,
    // then the signal, so both see the new state.
    if (_hovered == on)
        return;
    _hovered = on;
    hover_changed();
    if (on)
        mouse_entered.emit();
    else
        mouse_exited.emit();
}

void Control::_set_focused(bool on) {
    if (_focused == on)
        return;
    _focused = on;
    // A focus change always asks for a redraw; for hover that is left to hover_changed.
    redraw();
    focus_changed();
    if (on)
        focus_entered.emit();
    else
        focus_exited.emit();
}

// ---- theme ----------------------------------------------------------------------------------------------------

Control::Overrides& Control::_own_overrides() {
    if (!_overrides)
        _overrides = std::make_unique<Overrides>();
    return *_overrides;
}

void Control::set_theme(std::shared_ptr<Theme> theme) {
    // A null theme takes this control out of the lookup chain, so its ancestors' themes apply
    // again.
    _theme = std::move(theme);
    _theme_changed();
}

void Control::_theme_changed() {
    redraw();
    for (const auto& c : children()) {
        // Controls further down may sit below plain nodes, and _lookup climbs through such nodes
        // as well, so the walk passes through them. It stops at each Control it meets, which then
        // informs its own subtree.
        std::function<void(Node*)> walk = [&](Node* n) {
            if (auto* ctl = dynamic_cast<Control*>(n)) {
                ctl->_theme_changed();
                return;
            }
            for (const auto& k : n->children())
                walk(k.get());
        };
        walk(c.get());
    }
}

void Control::set_style_override(std::string_view name, const StyleBox& box) {
    // Overrides are read for this control alone and not inherited, so unlike a theme change no
    // child needs a redraw.
    _own_overrides().styles.insert_or_assign(std::string(name), box);
    redraw();
}

void Control::set_color_override(std::string_view name, const Color& color) {
    _own_overrides().colors.insert_or_assign(std::string(name), color);
    redraw();
}

void Control::set_font_override(std::string_view name, std::shared_ptr<Font> font) {
    _own_overrides().fonts.insert_or_assign(std::string(name), std::move(font));
    redraw();
}

void Control::set_font_size_override(std::string_view name, int size) {
    _own_overrides().font_sizes.insert_or_assign(std::string(name), size);
    redraw();
}

void Control::set_constant_override(std::string_view name, int value) {
    _own_overrides().constants.insert_or_assign(std::string(name), value);
    redraw();
}

void Control::clear_style_override(std::string_view name) {
    if (_overrides)
        erase_item(_overrides->styles, name);
    redraw();
}

void Control::clear_color_override(std::string_view name) {
    if (_overrides)
        erase_item(_overrides->colors, name);
    redraw();
}

void Control::clear_font_size_override(std::string_view name) {
    if (_overrides)
        erase_item(_overrides->font_sizes, name);
    redraw();
}

bool Control::has_style_override(std::string_view name) const {
    return _overrides && _overrides->styles.find(name) != _overrides->styles.end();
}

bool Control::has_color_override(std::string_view name) const {
    return _overrides && _overrides->colors.find(name) != _overrides->colors.end();
}

// Walks the theme chain for one item: the control's own and its ancestors' themes (nearest first), then the
// default theme, then the fallback. get(theme, type) returns the item, or nullopt when that theme lacks it;
// theme_default(theme) is what a theme gives when it holds the item for none of the types (its default font).
template <class T, class Get, class ThemeDefault>
T Control::_lookup(std::string_view type, Get get, ThemeDefault theme_default, T fallback) const {
    // A type given by the caller is looked up alone; the variation comes into play only when none
    // is given.
    std::string_view types[2];
    int type_count = 0;
    if (!type.empty()) {
        types[type_count++] = type;
    } else {
        if (!theme_type_variation.empty())
            types[type_count++] = theme_type_variation;
        types[type_count++] = theme_type();
    }
    auto try_theme = [&](const Theme& th) -> std::optional<T> {
        for (int i = 0; i < type_count; i++)
            if (std::optional<T> v = get(th, types[i]))
                return v;
        // Reached after all types failed in this theme, yet before any farther theme is tried. A
        // near theme with just a default font therefore beats an ancestor's theme that has the
        // exact item.
        return theme_default(th);
    };
    // Starts at the control itself and steps over nodes that are not Controls or carry no theme.
    for (const Node* n = this; n; n = n->parent()) {
        if (auto* ctl = dynamic_cast<const Control*>(n); ctl && ctl->_theme)
            if (std::optional<T> v = try_theme(*ctl->_theme))
                return *v;
    }
    if (const auto& def = Theme::get_default())
        if (std::optional<T> v = try_theme(*def))
            return *v;
    if (std::optional<T> v = try_theme(Theme::fallback()))
        return *v;
    return fallback;
}

namespace {

template <class T> std::optional<T> opt(const T* p) {
    return p ? std::optional<T>(*p) : std::nullopt;
}

// For items without a theme-wide default: the empty answer sends the search on to the next theme.
template <class T> std::optional<T> no_theme_default(const Theme&) {
    return std::nullopt;
}

} // namespace

StyleBox Control::get_style(std::string_view name, std::string_view type) const {
    // An override wins whatever type the caller asks for, since it is stored by name alone.
    if (_overrides) {
        auto it = _overrides->styles.find(name);
        if (it != _overrides->styles.end())
            return it->second;
    }
    return _lookup<StyleBox>(
        type, [&](const Theme& t, std::string_view ty) { return opt(t.style(ty, name)); }, no_theme_default<StyleBox>,
        StyleBox());
}

Color Control::get_color(std::string_view name, std::string_view type) const {
    if (_overrides) {
        auto it = _overrides->colors.find(name);
        if (it != _overrides->colors.end())
            return it->second;
    }
    return _lookup<Color>(
        type, [&](const Theme& t, std::string_view ty) { return opt(t.color(ty, name)); }, no_theme_default<Color>,
        Color{1, 1, 1, 1});
}

int Control::get_constant(std::string_view name, std::string_view type) const {
    if (_overrides) {
        auto it = _overrides->constants.find(name);
        if (it != _overrides->constants.end())
            return it->second;
    }
    return _lookup<int>(
        type, [&](const Theme& t, std::string_view ty) { return opt(t.constant(ty, name)); }, no_theme_default<int>, 0);
}

const Font* Control::get_font(std::string_view name, std::string_view type) const {
    if (_overrides) {
        auto it = _overrides->fonts.find(name);
        // A null font override counts as not set and lets the theme chain decide. The pointer
        // returned is not owned by the caller and depends on the override or theme that holds the
        // font.
        if (it != _overrides->fonts.end() && it->second)
            return it->second.get();
    }
    // A theme's item for any of the types wins over its default font; a nearer theme wins over a farther one.
    auto item = [&](const Theme& th, std::string_view ty) -> std::optional<const Font*> {
        if (auto* f = th.font(ty, name))
            return f->get();
        return std::nullopt;
    };
    auto theme_font = [](const Theme& th) -> std::optional<const Font*> {
        if (th.default_font)
            return th.default_font.get();
        return std::nullopt;
    };
    const Font* f = _lookup<const Font*>(type, item, theme_font, nullptr);
    // A theme entry holding a null font still ends the search and leads here to the fallback font.
    return f ? f : Theme::fallback_font().get();
}

int Control::get_font_size(std::string_view name, std::string_view type) const {
    if (_overrides) {
        auto it = _overrides->font_sizes.find(name);
        // Sizes of 0 or less count as missing at every level, so the search goes on and ends at 16
        // if nothing positive is found.
        if (it != _overrides->font_sizes.end() && it->second > 0)
            return it->second;
    }
    auto item = [&](const Theme& th, std::string_view ty) -> std::optional<int> {
        if (auto* s = th.font_size(ty, name); s && *s > 0)
            return *s;
        return std::nullopt;
    };
    auto theme_size = [](const Theme& th) -> std::optional<int> {
        if (th.default_font_size > 0)
            return th.default_font_size;
        return std::nullopt;
    };
    return _lookup<int>(type, item, theme_size, 16);
}
