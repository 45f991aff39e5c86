#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/input_event.h"
#include "engine/core/signal.h"
#include "engine/render/visual.h"
#include "engine/ui/style_box.h"

class Font;
class Gui;
class Theme;

// Which pointer events a control takes: Stop takes them and ends their way (nothing below or behind it hears
// them); Pass takes them and hands on to its parent control what it did not handle; Ignore lets them through to
// whatever lies beneath, as if it were not there (its children still take their own).
enum class MouseFilter { Stop, Pass, Ignore };

// Which way a control grows when its minimum size is larger than its anchors and offsets allow.
enum class GrowDirection { Begin, End, Both };

// Whether a control takes keyboard focus: never, or when pressed.
enum class FocusMode { None, Click };

// Anchor and offset presets.
enum class LayoutPreset {
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    CenterLeft,
    CenterTop,
    CenterRight,
    CenterBottom,
    Center,
    LeftWide,
    TopWide,
    RightWide,
    BottomWide,
    VCenterWide,
    HCenterWide,
    FullRect
};

// Size flags of a control inside a container, per axis. Fill takes the whole space the container gives, Expand
// asks for a share of the spare space (by stretch ratio); without Fill the control keeps its minimum size, at the
// start of its space, in the middle (ShrinkCenter) or at the end (ShrinkEnd).
inline constexpr int SIZE_SHRINK_BEGIN = 0;
inline constexpr int SIZE_FILL = 1;
inline constexpr int SIZE_EXPAND = 2;
inline constexpr int SIZE_EXPAND_FILL = SIZE_FILL | SIZE_EXPAND;
inline constexpr int SIZE_SHRINK_CENTER = 4;
inline constexpr int SIZE_SHRINK_END = 8;

// The base of every UI element: a Visual with a rectangle. Outside a container the rectangle follows anchors
// (fractions of the parent's size, 0..1 per side) plus offsets in pixels; inside one the container places it by its
// minimum size and size flags. Layout runs once a frame before drawing (Gui), so a change shows in the same frame.
// Scale and rotation turn about pivot_offset, for drawing and hit-testing alike. The look comes from the theme
// chain: the control's own overrides, then its own and its ancestors' themes, then the default theme, then the
// built-in fallback.
class Control : public Visual {
public:
    Control();
    explicit Control(std::string node_name);
    ~Control() override;

    // ---- rectangle ----
    // Anchors and offsets, left, top, right, bottom (Side order).
    double anchor[4] = {0, 0, 0, 0};
    double offset[4] = {0, 0, 0, 0};
    GrowDirection grow_h = GrowDirection::End;
    GrowDirection grow_v = GrowDirection::End;
    // The least size the caller wants, on top of what the content needs.
    Vec2 custom_minimum_size;
    int size_flags_h = SIZE_FILL;
    int size_flags_v = SIZE_FILL;
    // Share of the spare space among expanding siblings.
    double stretch_ratio = 1;
    // The point (in the control's own units) that scale and rotation turn about.
    Vec2 pivot_offset;
    // Children are cut to the control's rectangle (drawing and hit-testing).
    bool clip_contents = false;
    MouseFilter mouse_filter = MouseFilter::Stop;
    FocusMode focus_mode = FocusMode::None;

    void set_anchor(Side side, double value) { anchor[static_cast<int>(side)] = value; }
    void set_offset(Side side, double value) { offset[static_cast<int>(side)] = value; }
    // Anchors of the preset; offsets stay.
    void set_anchors_preset(LayoutPreset preset);
    // Offsets so that the control sits at the preset's place at its current (or minimum) size, margin px inside.
    void set_offsets_preset(LayoutPreset preset, double margin = 0);
    void set_anchors_and_offsets_preset(LayoutPreset preset, double margin = 0);

    // The rectangle the last layout gave (position in the parent control, size).
    Vec2 size() const { return _size; }
    Rect2 rect() const { return {position, _size}; }
    // Moves the control by its offsets (so that it stays there after the next layout).
    void set_position(Vec2 p);
    // Resizes by the right and bottom offsets; applied at once and kept by the layout.
    void set_size(Vec2 s);
    // Axis-aligned bounds of the control on the stage.
    Rect2 global_rect() const;
    // Pivot at the middle of the current size (callers redo it on resize when they want it kept).
    void center_pivot() { pivot_offset = _size * 0.5; }

    // ---- minimum size ----
    // What the content needs at its narrowest; containers and labels override it.
    virtual Vec2 get_minimum_size() const { return {}; }
    // Controls whose height depends on their width (wrapped text and containers holding it) say so and answer
    // get_minimum_height_for_width.
    virtual bool has_height_for_width() const { return false; }
    virtual double get_minimum_height_for_width(double width) const;
    // Own minimum and custom minimum combined.
    Vec2 get_combined_minimum_size() const;
    double get_combined_minimum_height_for_width(double width) const;

    // ---- input ----
    // A part of its parent (a scroll bar of a scroll area) that the parent places itself.
    bool is_internal_part() const { return _internal; }

    // Local point test for hit-testing (default: inside the rectangle).
    virtual bool has_point(Vec2 local) const;
    // True while focus on this control should keep the platform's text input (the on-screen keyboard) open.
    virtual bool wants_text_input() const { return false; }
    // A pointer or key event, position in the control's own units; set handled to take it.
    virtual void gui_input(InputEvent& event) { (void)event; }
    bool is_hovered() const { return _hovered; }
    bool has_focus() const;
    void grab_focus();
    void release_focus();
    // The UI system of the tree this control is in (null outside a tree or without one).
    Gui* gui() const;

    // ---- theme ----
    void set_theme(std::shared_ptr<Theme> theme);
    const std::shared_ptr<Theme>& theme() const { return _theme; }
    // The theme type looked up before the control's own (a variation such as "FlatButton").
    std::string theme_type_variation;
    // The control's own theme type ("Button", "Label" …).
    virtual std::string_view theme_type() const { return "Control"; }

    void set_style_override(std::string_view name, const StyleBox& box);
    void set_color_override(std::string_view name, const Color& color);
    void set_font_override(std::string_view name, std::shared_ptr<Font> font);
    void set_font_size_override(std::string_view name, int size);
    void set_constant_override(std::string_view name, int value);
    void clear_style_override(std::string_view name);
    void clear_color_override(std::string_view name);
    void clear_font_size_override(std::string_view name);
    bool has_style_override(std::string_view name) const;
    bool has_color_override(std::string_view name) const;

    // Looked up for this control's type (or the given type) through the theme chain. A missing style box is
    // empty, a missing colour is white, a missing constant 0; fonts fall back to the themes' default fonts.
    StyleBox get_style(std::string_view name, std::string_view type = {}) const;
    Color get_color(std::string_view name, std::string_view type = {}) const;
    const Font* get_font(std::string_view name = "font", std::string_view type = {}) const;
    int get_font_size(std::string_view name = "font_size", std::string_view type = {}) const;
    int get_constant(std::string_view name, std::string_view type = {}) const;

    // ---- signals ----
    Signal<> resized;
    Signal<> mouse_entered;
    Signal<> mouse_exited;
    Signal<> focus_entered;
    Signal<> focus_exited;
    // Every pointer or key event that reaches the control, before gui_input (position in its own units).
    Signal<const InputEvent&> gui_event;

    // Scale and rotation about the pivot, then position.
    Transform2D transform() const override;

protected:
    // Called once every layout pass before the children are placed: controls whose look depends on plain fields
    // compare them with what they last drew here and ask for a redraw.
    virtual void layout_update() {}
    // Called after the size changed in a layout (before resized is emitted).
    virtual void size_changed() {}
    // Whether the control cuts itself and its children to its rectangle (labels and buttons add clip_text).
    virtual bool clips_to_rect() const { return clip_contents; }
    virtual void hover_changed() {}
    virtual void focus_changed() {}
    // Scroll areas see the pointer events of their content before the content does (to start a drag).
    virtual void preview_input(InputEvent& event) { (void)event; }
    bool _previews_input = false;
    // Places the children: containers override it; the base lays out anchored children.
    virtual void layout_children();
    // Places one child inside rect by its size flags and minimum size.
    void fit_child_in_rect(Control* child, const Rect2& rect);
    // Children laid out by anchors against this control's size.
    void layout_anchored_child(Control* child);
    // Internal children (scroll bars) are placed by their owner, never by anchors or containers.
    bool _internal = false;
    // Sets the laid-out rectangle (containers call it through fit_child_in_rect).
    void set_layout_rect(const Rect2& r);

private:
    friend class Gui;

    struct Overrides;
    const Overrides* _find_overrides() const { return _overrides.get(); }
    Overrides& _own_overrides();
    template <class T, class Get, class ThemeDefault>
    T _lookup(std::string_view type, Get get, ThemeDefault theme_default, T fallback) const;

    // Lays this control's subtree out; the rect is already set.
    void _layout_subtree();
    void _set_hovered(bool on);
    void _set_focused(bool on);
    void _theme_changed();

    Vec2 _size;
    // The position the layout last wrote, so a position moved by an animation is left alone until the layout
    // itself changes.
    Vec2 _layout_position;
    bool _layout_done = false;
    bool _clip_owned = false;
    bool _hovered = false;
    bool _focused = false;
    std::shared_ptr<Theme> _theme;
    std::unique_ptr<Overrides> _overrides;

    // Minimum sizes computed during one layout pass.
    mutable uint64_t _min_pass = 0;
    mutable Vec2 _min_cache;
    mutable uint64_t _hfw_pass = 0;
    mutable double _hfw_width[2] = {-1, -1};
    mutable double _hfw_height[2] = {0, 0};
    mutable int _hfw_next = 0;
};
