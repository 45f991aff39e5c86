/*
 * Builds a tall card button, reveals it with a timed flip and paints its glow, inner frame and
 * passing sheen. The factory sets the colours and fills a column of labels, entering the screen
 * hides the card, and update starts the flip in the first frame that finds a width. The end of the
 * flip sets _shown; until then pointer events are swallowed. The clock that update advances drives
 * the pulse and the sheen.
 */
#include "ui/buff_card_view.h"

#include <cmath>

#include "art/art.h"
#include "data/buff_cards.h"
#include "engine/core/tween.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/ui/center_container.h"
#include "engine/ui/label.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "ui/icon.h"
#include "ui/item_preview.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color FILL{0.09, 0.06, 0.13};
constexpr Color FILL_PRESSED{0.14, 0.1, 0.18};

std::vector<Vec2> diamond(Vec2 c, double r) {
    return {c + Vec2(0, -r), c + Vec2(r, 0), c + Vec2(0, r), c + Vec2(-r, 0)};
}

// The part of a convex polygon between two vertical lines, so that the sheen never paints beside the card.
std::vector<Vec2> clip_x(const std::vector<Vec2>& polygon, double x0, double x1) {
    // Keeps one side of a vertical edge: points inside stay, and every polygon side that crosses
    // the edge adds its crossing point. A side from x = 0 to x = 10 cut at 4 adds the point 0.4 of
    // the way along. Just one end of a crossing side is inside, so b.x - a.x cannot be zero there.
    auto cut = [](const std::vector<Vec2>& in, double edge, bool keep_right) {
        std::vector<Vec2> out;
        auto inside = [&](Vec2 p) { return keep_right ? p.x >= edge : p.x <= edge; };
        for (size_t i = 0; i < in.size(); i++) {
            const Vec2 a = in[i], b = in[(i + 1) % in.size()];
            if (inside(a))
                out.push_back(a);
            if (inside(a) != inside(b))
                out.push_back(a.lerp(b, (edge - a.x) / (b.x - a.x)));
        }
        return out;
    };
    return cut(cut(polygon, x0, true), x1, false);
}

} // namespace

BuffCardView::BuffCardView() {
    name = "BuffCardView";
    focus_mode = FocusMode::None;
    custom_minimum_size = {WIDTH, HEIGHT};
    size_flags_h = SIZE_EXPAND_FILL;
    filter = TextureFilter::LinearMipmap;
}

std::unique_ptr<BuffCardView> BuffCardView::make(std::string card_id, double delay) {
    auto card = std::make_unique<BuffCardView>();
    card->card_id = std::move(card_id);
    card->delay = delay;
    card->accent = BuffCards::rare(card->card_id) ? GOLD : CYAN;
    const Color a = card->accent;

    StyleBox look = UITheme::box(FILL, a.darkened(0.1), 3, 14, 10);
    look.shadow_size = 10;
    look.shadow_offset = {0, 0};
    look.shadow_color = a.with_alpha(0.3);
    // Copied after the border and shadow are set, so the pressed look differs in its fill alone.
    StyleBox pressed = look;
    pressed.bg_color = FILL_PRESSED;
    for (const char* name : {"normal", "hover", "focus", "disabled"})
        card->set_style_override(name, look);
    card->set_style_override("pressed", pressed);

    auto* column = card->add<VBoxContainer>();
    column->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    column->offset[0] = 10;
    column->offset[1] = 16;
    column->offset[2] = -10;
    column->offset[3] = -12;
    column->set_separation(6);
    // The column covers the whole button, so it has to ignore the mouse for presses to reach
    // gui_input.
    column->mouse_filter = MouseFilter::Ignore;

    const bool rare = BuffCards::rare(card->card_id);
    Label* tag = UITheme::add_to(*column, UITheme::make_label(Loc::t(rare ? "HIẾM" : "THẺ"), 13, a, HAlign::Center));
    tag->set_font(Art::bold_font());

    auto* band = column->add<CenterContainer>();
    band->custom_minimum_size = {0, 92};
    band->mouse_filter = MouseFilter::Ignore;
    const std::string picture = "card_" + card->card_id;
    band->add_child(Icon::make(ItemPreview::art(picture) ? picture : BuffCards::icon_of(card->card_id), 72));

    Label* title = UITheme::add_to(
        *column, UITheme::make_heading(BuffCards::name_of(card->card_id), 20, UITheme::WHITE, HAlign::Center));
    title->autowrap = AutowrapMode::Word;
    Label* desc =
        UITheme::add_to(*column, UITheme::make_note(BuffCards::desc_of(card->card_id), 15, a.lerp(UITheme::TEXT, 0.5)));
    desc->horizontal_alignment = HAlign::Center;
    const GameState* run = GameState::get();
    // Without a running game the count is taken as 0, and a count of 0 adds no line.
    if (const int held = run ? run->buff_count(card->card_id) : 0; held > 0)
        UITheme::add_to(*column,
                        UITheme::make_label(Loc::tf("Đang có: %d", held), 13, UITheme::TEXT_DIM, HAlign::Center));
    return card;
}

void BuffCardView::on_enter() {
    // A card that enters again keeps its finished or running flip instead of hiding a second time.
    if (_shown || _flip)
        return;
    // Invisible at once; squeezed and flipped once its size is known.
    tint.a = 0;
    _flip_pending = true;
}

void BuffCardView::_start_flip() {
    // The pivot depends on the size, which is why update waits for one; set before the squeeze, it
    // makes the card open from its middle.
    center_pivot();
    scale = {SQUEEZE, 1};
    Handle<BuffCardView> self(this);
    _flip = Tween::create(this);
    _flip->tween_interval(delay);
    _flip->tween_property([this](double a) { tint.a = a; }, 0.0, 1.0, FADE);
    _flip->parallel()
        .tween_property(
            [this](double x) {
                scale = {x, 1};
            },
            SQUEEZE, 1.0, GROW)
        .with_trans(Trans::Back)
        .with_ease(Ease::Out);
    // The handle is looked up when the callback runs, so a card that is gone by then is skipped.
    _flip->tween_callback([self] {
        if (BuffCardView* card = self.get())
            card->_shown = true;
    });
}

void BuffCardView::update(double dt) {
    if (_flip_pending && size().x > 0) {
        _flip_pending = false;
        _start_flip();
    }
    _time += dt;
    if (UITheme::anim_due(*this))
        redraw();
}

void BuffCardView::gui_input(InputEvent& event) {
    if (!_shown && event.is_pointer()) {
        // Taken, so nothing beneath hears it either; the press just does not count.
        event.handled = true;
        return;
    }
    Button::gui_input(event);
}

bool BuffCardView::sheen_x(double t, double w, double& x) {
    // One cycle lasts 4 seconds: 2 of sweep, then 2 of pause. The width shifts the phase: a card
    // 188 wide starts at u = 1.88, in the pause, and its first sweep begins at t = 0.24. At u =
    // 0.5 the band's x is -60 + 0.5 * 308 = 94.
    const double u = std::fmod(0.5 * t + 0.01 * w, 2.0);
    if (u >= 1)
        return false;
    x = -60 + u * (w + 120);
    return true;
}

void BuffCardView::draw(Canvas& canvas) {
    Button::draw(canvas);
    const double W = size().x, H = size().y;
    if (W <= 0 || H <= 0)
        return;
    const double p = 0.5 + 0.5 * std::sin(3 * _time + W);
    canvas.draw_texture_rect(Art::glow_texture(), {{W / 2 - 80, 82 - 70}, {160, 140}},
                             accent.with_alpha(0.22 + 0.12 * p));
    const Rect2 inner{9, 9, W - 18, H - 18};
    canvas.draw_rect(inner, accent.with_alpha(0.25), false, 1, true);
    const Vec2 corners[] = {
        inner.position, {inner.end().x, inner.position.y}, inner.end(), {inner.position.x, inner.end().y}};
    for (Vec2 c : corners)
        canvas.draw_polygon(diamond(c, 6), accent, true);
    double x = 0;
    if (sheen_x(_time, W, x)) {
        // At both ends of a sweep the slanted band lies wholly beside the card, so the clipping
        // leaves no points and nothing is drawn.
        const std::vector<Vec2> band = clip_x({{x, 12}, {x + 26, 12}, {x - 14, H - 12}, {x - 40, H - 12}}, 4, W - 4);
        if (band.size() >= 3)
            canvas.draw_polygon(band, Color{1, 1, 1, 0.05}, true);
    }
}
