/*
 * Assembles the card's panel and body column in one factory, then animates it from a single clock.
 * update() advances that clock and asks for a redraw when the theme's throttle allows; draw()
 * stores nothing and derives each position from the clock and the current size. Skipped redraws
 * therefore cost smoothness only, and a resized card needs no reset.
 */
#include "menu/challenge_card.h"

#include <cmath>
#include <numbers>

#include "art/art.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/ui/style_box.h"
#include "engine/ui/v_box_container.h"
#include "ui/ui_theme.h"

namespace {

constexpr double CARD_PI = std::numbers::pi;
// The fractional part, kept non-negative.
double frac(double x) {
    // Rounding down rather than toward zero keeps negatives in range: −0.25 gives 0.75.
    return x - std::floor(x);
}

} // namespace

ChallengeCard::ChallengeCard() {
    name = "ChallengeCard";
    mouse_filter = MouseFilter::Ignore;
}

std::unique_ptr<ChallengeCard> ChallengeCard::make(const Color& accent, Style style) {
    auto card = std::make_unique<ChallengeCard>();
    card->accent = accent;
    card->style = style;
    StyleBox box = StyleBox::flat({0.06, 0.04, 0.09, 0.95});
    box.border_color = accent.darkened(0.2);
    box.set_border_all(3);
    // Has to follow set_border_all(), which would otherwise set the bottom back to 3.
    box.set_border(Side::Bottom, 5);
    box.set_radius_all(18);
    box.set_margin_all(18);
    box.shadow_color = accent.with_alpha(0.25);
    box.shadow_size = 12;
    box.anti_aliased = true;
    card->set_style_override("panel", box);
    card->size_flags_h = SIZE_EXPAND_FILL;
    auto* body = card->add<VBoxContainer>();
    body->name = "Body";
    body->set_separation(12);
    body->mouse_filter = MouseFilter::Ignore;
    card->body = body;
    return card;
}

void ChallengeCard::update(double dt) {
    // The clock runs outside the throttle, so the animation's speed doesn't depend on how often it
    // is redrawn.
    _time += dt;
    if (UITheme::anim_due(*this))
        redraw();
}

void ChallengeCard::draw(Canvas& canvas) {
    PanelContainer::draw(canvas);
    const double t = _time;
    const Vec2 box = size();
    const Vec2 top{box.x / 2, 70};

    if (std::shared_ptr<Texture> glow = Art::glow_texture())
        canvas.draw_texture_rect(glow, Rect2(top - Vec2(260, 120), Vec2(520, 240)), accent.with_alpha(0.22));

    if (style == Style::ENDLESS) {
        for (int k = 0; k < 3; k++) {
            const double speed = 0.4 + 0.15 * k;
            // Even rings turn one way and odd ones the other; adding k staggers their starting
            // angles.
            const double a0 = (k % 2 == 0 ? t * speed : -t * speed) + k;
            const double r = 90 + 34 * k;
            canvas.draw_arc(top, r, a0, a0 + 2.2, 32, accent.with_alpha(0.18 - 0.04 * k), 3, true);
            canvas.draw_arc(top, r, a0 + CARD_PI, a0 + CARD_PI + 1.4, 24, accent.with_alpha(0.12 - 0.03 * k), 2, true);
        }
        for (int i = 0; i < 3; i++) {
            // Each streak crosses in 1/0.35 ≈ 2.9 s, offset by 0.37 of a cycle from the one
            // before. Its alpha reaches 0 as u nears 1, which hides the jump back to the left.
            const double u = frac(0.35 * t + 0.37 * i);
            const Vec2 head{-40 + u * (box.x + 80), 30 + 46 * i + 60 * u};
            canvas.draw_line(head, head - Vec2(30, 12), accent.lightened(0.5).with_alpha(0.5 * (1 - u)), 2, true);
            canvas.draw_circle(head, 2, Color{1, 1, 1, 0.8 * (1 - u)}, true, 1, true);
        }
    } else {
        for (int k = 0; k < 12; k++) {
            // Twelve rays 30° apart, each 0.16 rad wide, take about 42 s for a full turn.
            const double a = 0.15 * t + 2 * CARD_PI * k / 12;
            const Vec2 p1 = top + Vec2(std::cos(a + 0.08), std::sin(a + 0.08)) * 170;
            const Vec2 p2 = top + Vec2(std::cos(a - 0.08), std::sin(a - 0.08)) * 170;
            canvas.draw_polygon({top, p1, p2}, accent.with_alpha(0.05), true);
        }
        canvas.draw_circle(top, 34, accent.with_alpha(0.12), true, 1, true);
    }

    const Color mote = accent.lightened(0.4).with_alpha(0.35);
    for (int i = 0; i < 14; i++) {
        const double x = wrapf(97 * i + t * (8 + 3 * (i % 4)), 0, box.x);
        // Motes rise from 20 above the bottom edge through 160, then start again below.
        const double y = box.y - 20 - wrapf(53 * i + 14 * t, 0, 160);
        canvas.draw_circle({x, y}, 1.6, mote, true, 1, true);
    }
}
