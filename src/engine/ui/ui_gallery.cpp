/*
 * Builds a themed sample sheet of controls as a node tree that the caller owns. UiGallery::build
 * makes the root, installs the theme from gallery_theme and hands one column to the section
 * functions, whose order of calls is the order down the page. Sections create nodes through add on
 * the parent and use the returned pointer only to set the node up. Looks that differ from the
 * theme are set as overrides on the control itself.
 */
#include "engine/ui/ui_gallery.h"

#include <string>

#include "engine/render/font.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_field.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/theme.h"
#include "engine/ui/v_box_container.h"

namespace {

const Color INK{0.94, 0.89, 0.82};
const Color DIM{0.63, 0.56, 0.5};
const Color PANEL{0.075, 0.055, 0.065, 0.97};
const Color PANEL_LIGHT{0.14, 0.1, 0.11};
const Color BRONZE{0.78, 0.58, 0.3};
const Color BORDER{0.42, 0.3, 0.17};
const Color CRIMSON{0.85, 0.2, 0.27};
const Color TEAL{0.25, 0.72, 0.79};
const Color GOLD{0.95, 0.76, 0.38};

// Style box with one border width, radius and content margin all round. Returned by value, so a
// caller can change the copy afterwards, as gallery_theme does for its panel and grid_and_flow for
// its chips.
StyleBox box(const Color& bg, const Color& border, double width, double radius, double margin, bool shadow) {
    StyleBox s = StyleBox::flat(bg);
    s.border_color = border;
    s.set_border_all(width);
    // The bottom edge is 2 px thicker than the rest, so width 2 gives 4 at the bottom. It must
    // follow set_border_all, which would overwrite it; width 0 skips it, as a borderless box would
    // otherwise gain a 2 px line below.
    if (width > 0)
        s.set_border(Side::Bottom, width + 2);
    s.set_radius_all(radius);
    s.set_margin_all(margin);
    if (shadow) {
        s.shadow_size = 6;
        s.shadow_offset = {0, 3};
        s.shadow_color = {0, 0, 0, 0.45};
    }
    return s;
}

// Theme for the whole sheet. Items are looked up by the exact type and name strings, so a misspelt
// one is simply not found and the control takes its look from a later theme or the built-in
// fallback.
std::shared_ptr<Theme> gallery_theme() {
    auto t = std::make_shared<Theme>();
    t->default_font = Font::load_content("assets/fonts/body.otf");
    t->default_font_size = 22;
    t->set_color("Label", "font_color", INK);
    t->set_style("Button", "normal", box(PANEL_LIGHT, BORDER, 2, 12, 10, true));
    t->set_style("Button", "hover", box(PANEL_LIGHT.lightened(0.08), TEAL, 2, 12, 10, true));
    t->set_style("Button", "pressed", box(PANEL_LIGHT.darkened(0.2), CRIMSON, 2, 10, 10, false));
    t->set_style("Button", "disabled", box({0.08, 0.07, 0.1}, {0.18, 0.15, 0.22}, 2, 10, 10, false));
    // An empty box is still an item, so the lookup ends here; leaving focus out would pass it on
    // to the default and built-in themes.
    t->set_style("Button", "focus", StyleBox::empty());
    t->set_color("Button", "font_color", INK);
    t->set_color("Button", "font_hover_color", {1, 1, 1});
    t->set_color("Button", "font_pressed_color", {1, 1, 1});
    t->set_color("Button", "font_hover_pressed_color", {1, 1, 1});
    t->set_color("Button", "font_focus_color", INK);
    t->set_color("Button", "font_disabled_color", {0.4, 0.37, 0.45});
    StyleBox panel = box(PANEL, BORDER, 2, 18, 16, true);
    panel.shadow_size = 14;
    panel.shadow_color = {0, 0, 0, 0.6};
    t->set_style("PanelContainer", "panel", panel);
    // Grabber, highlight and pressed share one look, so the bar does not change under the pointer.
    // With width 0 the border colour passed to box has no visible effect.
    t->set_style("VScrollBar", "grabber", box(BORDER, BORDER, 0, 4, 0, false));
    t->set_style("VScrollBar", "grabber_highlight", box(BORDER, BORDER, 0, 4, 0, false));
    t->set_style("VScrollBar", "grabber_pressed", box(BORDER, BORDER, 0, 4, 0, false));
    t->set_style("VScrollBar", "scroll", box({0, 0, 0, 0.2}, {0, 0, 0, 0}, 0, 4, 0, false));
    t->set_constant("VScrollBar", "thickness", 8);
    t->set_style("TextField", "normal", box({0.04, 0.03, 0.04}, BORDER, 2, 8, 10, false));
    t->set_style("TextField", "focus", box({0.04, 0.03, 0.04}, TEAL, 2, 8, 10, false));
    t->set_color("TextField", "font_color", INK);
    t->set_color("TextField", "font_placeholder_color", DIM);
    t->set_constant("BoxContainer", "separation", 12);
    t->set_constant("FlowContainer", "h_separation", 8);
    t->set_constant("FlowContainer", "v_separation", 8);
    t->set_constant("GridContainer", "h_separation", 6);
    t->set_constant("GridContainer", "v_separation", 6);
    return t;
}

Label* heading(Control* parent, const std::string& text) {
    auto* l = parent->add<Label>(text);
    l->uppercase = true;
    l->set_font_size(17);
    l->set_font_color(GOLD);
    l->set_font(Font::load_content("assets/fonts/bold.otf"));
    return l;
}

// Label that wraps at word ends and sits in the middle of its parent. Expanding vertically gives
// it the full height, without which the vertical alignment would have no spare room to work in.
Label* centred_label(Control* parent, const std::string& text, int size = 18) {
    auto* l = parent->add<Label>(text);
    l->set_font_size(size);
    l->horizontal_alignment = HAlign::Center;
    l->vertical_alignment = VAlign::Center;
    l->autowrap = AutowrapMode::WordSmart;
    l->size_flags_v = SIZE_EXPAND_FILL;
    return l;
}

PanelContainer* sample_box(Control* parent, const StyleBox& style, const std::string& caption) {
    auto* p = parent->add<PanelContainer>();
    p->set_style_override("panel", style);
    p->size_flags_h = SIZE_EXPAND_FILL;
    p->custom_minimum_size = {0, 104};
    centred_label(p, caption);
    return p;
}

void style_boxes(Control* col) {
    heading(col, "Hộp kiểu");
    auto* row = col->add<HBoxContainer>();
    row->set_separation(16);

    sample_box(row, box(PANEL_LIGHT, BRONZE, 2, 14, 10, true), "Viền, bo góc, bóng");

    StyleBox sides = StyleBox::flat({0.1, 0.07, 0.1});
    sides.border_color = GOLD;
    sides.border[0] = 6;
    sides.border[1] = 1;
    sides.border[2] = 1;
    sides.border[3] = 4;
    sides.set_radius(Corner::TopRight, 22);
    sides.set_radius(Corner::BottomLeft, 22);
    sides.set_margin_all(10);
    sample_box(row, sides, "Viền từng cạnh");

    StyleBox tab = StyleBox::flat({0.32, 0.05, 0.09});
    tab.border_color = GOLD;
    tab.set_border_all(2);
    tab.set_border(Side::Bottom, 4);
    tab.set_radius_all(3);
    tab.skew = {0.18, 0};
    tab.shadow_size = 10;
    tab.shadow_color = {0.9, 0.15, 0.2, 0.45};
    tab.set_margin_all(10);
    sample_box(row, tab, "Nghiêng, ánh đỏ");

    StyleBox bevel = StyleBox::flat({0.07, 0.05, 0.055, 0.98});
    bevel.border_color = BRONZE;
    bevel.set_border_all(3);
    bevel.set_radius_all(10);
    // So low a detail draws the 10 px corner with very few straight pieces, which makes it read as
    // cut off instead of round.
    bevel.corner_detail = 2;
    bevel.shadow_size = 12;
    bevel.shadow_color = {0, 0, 0, 0.7};
    bevel.set_margin_all(10);
    sample_box(row, bevel, "Góc vát");
}

void buttons(Control* col, const Theme& theme) {
    heading(col, "Nút");
    auto* row = col->add<HBoxContainer>();
    row->set_separation(10);
    auto add = [&](const std::string& text) {
        auto* b = row->add<Button>(text);
        b->size_flags_h = SIZE_EXPAND_FILL;
        b->custom_minimum_size = {0, 64};
        b->set_font_size_override("font_size", 20);
        return b;
    };
    add("Thường");
    // A still picture cannot hover: this one wears the hover look.
    Button* hover = add("Di chuột");
    // Theme::style gives null for a missing item, and the result is dereferenced directly, so
    // gallery_theme must keep its Button hover style.
    hover->set_style_override("normal", *theme.style("Button", "hover"));
    // The button is still in its normal state and would take the theme's INK, so the hover text
    // colour has to be repeated by hand.
    hover->set_color_override("font_color", {1, 1, 1});
    Button* pressed = add("Đang nhấn");
    pressed->toggle_mode = true;
    pressed->set_pressed_no_signal(true);
    Button* disabled = add("Đã khoá");
    disabled->disabled = true;
}

void texts(Control* col) {
    heading(col, "Chữ");
    auto* panel = col->add<PanelContainer>();
    auto* v = panel->add<VBoxContainer>();
    v->set_separation(8);
    auto* para = v->add<Label>("Mã quà tặng từ nhà phát triển (sự kiện, đền bù...). Mỗi mã nhập một lần. Khi trăng "
                               "máu lên, chỉ còn tường thành và lòng can đảm giữ lấy thành trì cuối cùng.");
    para->autowrap = AutowrapMode::WordSmart;

    // The three labels all expand and split the row between them. Alignment acts inside each
    // share; a label only as wide as its text would look the same with any alignment.
    auto* aligned = v->add<HBoxContainer>();
    auto* left = aligned->add<Label>("Trái");
    left->size_flags_h = SIZE_EXPAND_FILL;
    left->set_font_color(DIM);
    auto* mid = aligned->add<Label>("Giữa");
    mid->size_flags_h = SIZE_EXPAND_FILL;
    mid->horizontal_alignment = HAlign::Center;
    mid->set_font_color(TEAL);
    auto* right = aligned->add<Label>("Phải");
    right->size_flags_h = SIZE_EXPAND_FILL;
    right->horizontal_alignment = HAlign::Right;
    right->set_font_color(DIM);

    auto* trimmed = v->add<Label>("Tiếp tục · Huyết Nguyệt · Ngày 12 — một dòng quá dài để hiện ra trọn vẹn ở đây");
    trimmed->text_overrun = OverrunBehavior::TrimEllipsis;
    trimmed->set_font_color(GOLD);

    auto* title = v->add<Label>("xuất hiện · đợt cuối!");
    title->uppercase = true;
    title->horizontal_alignment = HAlign::Center;
    title->set_font(Font::load_content("assets/fonts/title.ttf"));
    title->set_font_size(40);
    title->set_font_color({1.0, 0.86, 0.6});
    title->set_outline(8, {0.25, 0.02, 0.04});
}

void fields(Control* col) {
    heading(col, "Ô nhập");
    auto* row = col->add<HBoxContainer>();
    auto* empty = row->add<TextField>();
    empty->placeholder = "Mã quà";
    empty->size_flags_h = SIZE_EXPAND_FILL;
    auto* filled = row->add<TextField>();
    filled->set_text("Chỉ Huy Trăng Máu");
    filled->max_length = 16;
    filled->size_flags_h = SIZE_EXPAND_FILL;
}

void grid_and_flow(Control* col) {
    heading(col, "Lưới và dòng chảy");
    auto* row = col->add<HBoxContainer>();
    row->set_separation(16);
    auto* grid = row->add<GridContainer>();
    grid->columns = 3;
    // Six colours in three columns make two rows. The loop below counts to 6 by itself, so a
    // colour added or removed here must change that number too.
    const Color cells[] = {CRIMSON, TEAL, GOLD, {0.42, 0.8, 0.5}, {0.6, 0.35, 1.0}, BRONZE};
    for (int i = 0; i < 6; i++) {
        auto* cell = grid->add<ColorRect>(cells[i].darkened(0.35));
        cell->custom_minimum_size = {52, 44};
        auto* c = cell->add<CenterContainer>();
        // Stretches the centring container over the whole cell, so the number is centred in the
        // cell and not in the container's own minimum size.
        c->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        auto* n = c->add<Label>(std::to_string(i + 1));
        n->set_font_size(20);
    }
    auto* flow = row->add<FlowContainer>();
    flow->size_flags_h = SIZE_EXPAND_FILL;
    for (const char* chip : {"Vàng", "Tinh Hồn", "Phế Liệu", "Huân Chương", "Huyết Ngọc", "Sao ★", "Tháp", "Quái"}) {
        auto* p = flow->add<PanelContainer>();
        StyleBox s = box({0.035, 0.025, 0.035, 0.92}, BRONZE, 2, 16, 0, false);
        s.content_margin[0] = 12;
        s.content_margin[2] = 12;
        s.content_margin[1] = 3;
        s.content_margin[3] = 4;
        p->set_style_override("panel", s);
        auto* l = p->add<Label>(chip);
        l->set_font_size(18);
    }
}

std::shared_ptr<Texture> checker_texture() {
    Image img(32, 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            // Squares are 8 px wide, four to a side, and dark where column plus row is even: pixel
            // (0, 0) gives 0, dark; (8, 0) gives 1, light; (8, 8) gives 2, dark.
            bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            Color c = dark ? Color{0.32, 0.2, 0.08} : Color{0.78, 0.58, 0.3};
            // The tint grows downwards from 0 at y = 0 to 31 / 62 = 0.5 in the last row, so top
            // and bottom can be told apart. The divisor must stay a floating-point number: with
            // 62, integer division would give 0 in every row.
            img.set_pixel(x, y, c.lerp(CRIMSON, y / 62.0));
        }
    return Texture::from_image(img);
}

void scrolling(Control* col) {
    heading(col, "Cuộn và ảnh");
    auto* row = col->add<HBoxContainer>();
    row->set_separation(16);
    // The only section row that expands downwards, so it takes the height the other sections leave
    // free.
    row->size_flags_v = SIZE_EXPAND_FILL;
    auto tex = checker_texture();

    // The frame sits outside the area, so the scrolled content is cut at the frame's inner edge.
    auto* frame = row->add<PanelContainer>();
    frame->set_style_override("panel", box({0.03, 0.02, 0.03, 0.9}, BORDER, 1, 8, 6, false));
    frame->size_flags_h = SIZE_EXPAND_FILL;
    frame->size_flags_v = SIZE_EXPAND_FILL;
    auto* scroll = frame->add<ScrollContainer>();
    // Scrolls up and down only. The ten rows are at least 44 px high with nine gaps of 6, so the
    // content needs 494 px or more against a minimum height of 200.
    scroll->horizontal_mode = ScrollMode::Disabled;
    scroll->custom_minimum_size = {0, 200};
    auto* list = scroll->add<VBoxContainer>();
    list->set_separation(6);
    for (int i = 1; i <= 10; i++) {
        auto* line = list->add<HBoxContainer>();
        line->set_separation(10);
        auto* icon = line->add<TextureRect>();
        icon->texture = tex;
        // The 32 px texture would otherwise have a say in the icon's size; ignoring it leaves the
        // 40 × 40 minimum in charge, with the picture scaled to fit.
        icon->ignore_texture_size = true;
        icon->stretch_mode = StretchMode::KeepAspectCentered;
        icon->custom_minimum_size = {40, 40};
        auto* name = line->add<Label>("Đêm " + std::to_string(i) + (i == 10 ? " · Trùm" : ""));
        name->size_flags_h = SIZE_EXPAND_FILL;
        name->vertical_alignment = VAlign::Center;
        auto* play = line->add<Button>("Chơi");
        play->custom_minimum_size = {96, 44};
        play->set_font_size_override("font_size", 18);
        play->disabled = i > 6;
    }
    // Part-scrolled: the layout clamps the offset to the content once it knows its height.
    scroll->set_scroll_vertical(130);

    auto* pics = row->add<VBoxContainer>();
    pics->set_separation(8);
    const struct {
        StretchMode mode;
        const char* caption;
    } modes[] = {
        {StretchMode::Scale, "Kéo giãn"}, {StretchMode::Tile, "Lát"}, {StretchMode::KeepAspectCentered, "Giữ tỉ lệ"}};
    // The 96 × 56 area differs in shape from the square texture, so the modes can be told apart:
    // scaling distorts it, tiling repeats it three times across, and keeping the aspect gives a
    // centred 56 × 56 picture.
    for (const auto& m : modes) {
        auto* pic_row = pics->add<HBoxContainer>();
        pic_row->set_separation(8);
        auto* pic = pic_row->add<TextureRect>();
        pic->texture = tex;
        pic->ignore_texture_size = true;
        pic->stretch_mode = m.mode;
        pic->custom_minimum_size = {96, 56};
        auto* cap = pic_row->add<Label>(m.caption);
        cap->set_font_size(16);
        cap->set_font_color(DIM);
        cap->vertical_alignment = VAlign::Center;
        cap->custom_minimum_size = {88, 0};
    }
}

} // namespace

std::unique_ptr<Node> UiGallery::build() {
    auto root = std::make_unique<Control>("ui_gallery");
    root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    root->mouse_filter = MouseFilter::Ignore;
    std::shared_ptr<Theme> theme = gallery_theme();
    root->set_theme(theme);

    // Added before the margin container so that it is drawn behind it. The theme has no Panel
    // item, only one for PanelContainer, so the background brings its own style.
    auto* bg = root->add<Panel>();
    bg->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    bg->set_style_override("panel", StyleBox::flat({0.045, 0.035, 0.05}));
    bg->mouse_filter = MouseFilter::Ignore;

    auto* margin = root->add<MarginContainer>();
    margin->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    margin->set_margins(24, 24, 24, 24);
    auto* col = margin->add<VBoxContainer>();
    col->set_separation(10);

    auto* title = col->add<Label>("Giao diện · Korvelin");
    title->set_font(Font::load_content("assets/fonts/title.ttf"));
    title->set_font_size(44);
    title->set_font_color(CRIMSON.lightened(0.25));
    title->set_outline(6, {0.06, 0.01, 0.02});
    title->horizontal_alignment = HAlign::Center;

    style_boxes(col);
    buttons(col, *theme);
    texts(col);
    fields(col);
    grid_and_flow(col);
    scrolling(col);
    return root;
}
