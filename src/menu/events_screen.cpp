#include "menu/events_screen.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "loc/loc.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "ui/charm_icon.h"
#include "ui/hero_portrait.h"
#include "ui/icon.h"
#include "ui/item_preview.h"
#include "ui/medal_icon.h"
#include "ui/skin_preview.h"
#include "ui/tower_icon.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color COIN_DEFAULT{1.0, 0.8, 0.3};
constexpr double FOOT_H = 46;

std::string before_colon(const std::string& v) {
    const size_t at = v.find(':');
    return at == std::string::npos ? v : v.substr(0, at);
}

std::string after_colon(const std::string& v) {
    const size_t at = v.find(':');
    return at == std::string::npos ? "" : v.substr(at + 1);
}

std::string bare_tower(const std::string& tid) {
    return tid.starts_with("tower_") ? tid.substr(6) : tid;
}

// A painted picture shown whole at the centre of its square, keeping its aspect.
class FittedArt : public Control {
public:
    std::shared_ptr<Texture> image;
    void draw(Canvas& canvas) override {
        if (!image || image->width() <= 0 || image->height() <= 0)
            return;
        const Vec2 s = size();
        const double k = std::min(s.x / image->width(), s.y / image->height());
        const Vec2 d(image->width() * k, image->height() * k);
        canvas.draw_texture_rect(image, Rect2((s - d) * 0.5, d));
    }
};

// The dark foot under a label laid over a picture: transparent at its top, black at 0.9 at the bottom.
class FootShade : public Control {
public:
    void draw(Canvas& canvas) override {
        const Vec2 s = size();
        const Color clear{0, 0, 0, 0};
        const Color dark{0, 0, 0, 0.9};
        canvas.draw_polygon({{0, 0}, {s.x, 0}, {s.x, s.y}, {0, s.y}}, {clear, clear, dark, dark});
    }
};

// A frame of border colour over everything, without fill.
class Rim : public Control {
public:
    Color col;
    void draw(Canvas& canvas) override {
        StyleBox box = UITheme::box({0, 0, 0, 0}, col, 2, 10, 0);
        box.set_border_all(2);
        box.draw(canvas, Rect2(Vec2(), size()));
    }
};

void ignore_mouse(Control& c) {
    c.mouse_filter = MouseFilter::Ignore;
}

} // namespace

// ---- the drawn coin -------------------------------------------------------------------------------------------

EventsScreen::CoinDot::CoinDot() {
    name = "CoinDot";
    mouse_filter = MouseFilter::Ignore;
}

void EventsScreen::CoinDot::draw(Canvas& canvas) {
    const Vec2 s = size();
    const Vec2 c = s * 0.5;
    const double r = 0.45 * std::min(s.x, s.y);
    if (r <= 0)
        return;
    canvas.draw_circle(c, r, col.darkened(0.45), true, 1, true);
    canvas.draw_circle(c, 0.82 * r, col, true, 1, true);
    canvas.draw_circle(c, 0.5 * r, col.lightened(0.35), true, 1, true);
    canvas.draw_circle(c + Vec2(-0.3 * r, -0.3 * r), 0.18 * r, {1, 1, 1, 0.8}, true, 1, true);
}

std::unique_ptr<Control> EventsScreen::coin_icon(std::string_view event_id, double size) {
    if (std::shared_ptr<Texture> art = ItemPreview::art("coin_" + std::string(event_id))) {
        auto icon = std::make_unique<FittedArt>();
        icon->name = "CoinArt";
        icon->image = std::move(art);
        icon->custom_minimum_size = {size, size};
        ignore_mouse(*icon);
        return icon;
    }
    auto dot = std::make_unique<CoinDot>();
    const EventRow* row = LiveOps::event_row(event_id);
    dot->col = row ? row->ecoin : COIN_DEFAULT;
    dot->custom_minimum_size = {size, size};
    return dot;
}

// ---- painted looks --------------------------------------------------------------------------------------------

std::unique_ptr<Control> EventsScreen::fill_art(std::string_view item) {
    if (item.empty())
        return nullptr;
    const std::string type = LiveOps::item_type(item);
    const std::string value = LiveOps::item_value(item);
    std::string key;
    std::string skin;
    if (type == "tskin") {
        skin = before_colon(value);
        key = "tskin_" + skin + "_" + bare_tower(after_colon(value));
    } else if (type == "skin") {
        skin = value;
        key = "skin_" + value;
    } else {
        return nullptr;
    }
    if (!HeroPortrait::_ui_tex(key))
        return nullptr;
    auto card = std::make_unique<SkinPreview>();
    card->name = "FillArt";
    card->skin = skin;
    if (type == "tskin")
        card->art_key = key;
    card->corner = 9;
    card->mouse_filter = MouseFilter::Ignore;
    return card;
}

void EventsScreen::_overlay_art(Control& host, std::unique_ptr<Control> art, std::unique_ptr<Control> label,
                                const Color& border) {
    host.clip_contents = true;
    if (art) {
        art->set_anchors_and_offsets_preset(LayoutPreset::FullRect, 2);
        ignore_mouse(*art);
        host.add_child(std::move(art));
    }
    auto* foot = host.add<FootShade>();
    foot->name = "Foot";
    foot->anchor[0] = 0;
    foot->anchor[2] = 1;
    foot->anchor[1] = foot->anchor[3] = 1;
    foot->offset[1] = -FOOT_H;
    ignore_mouse(*foot);
    if (label) {
        label->anchor[0] = 0;
        label->anchor[2] = 1;
        label->anchor[1] = label->anchor[3] = 1;
        label->offset[0] = 3;
        label->offset[2] = -3;
        label->offset[1] = -40;
        label->offset[3] = -4;
        ignore_mouse(*label);
        if (auto* text = dynamic_cast<Label*>(label.get())) {
            text->vertical_alignment = VAlign::Bottom;
            text->set_outline(4, {0, 0, 0, 0.9});
        } else if (auto* stack = dynamic_cast<BoxContainer*>(label.get())) {
            stack->alignment = BoxAlign::End;
        }
        host.add_child(std::move(label));
    }
    auto* rim = host.add<Rim>();
    rim->name = "Rim";
    rim->col = border;
    rim->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    ignore_mouse(*rim);
}

// ---- reward icons ---------------------------------------------------------------------------------------------

std::unique_ptr<Control> EventsScreen::_reward_icon(const Json& r, double size) {
    const std::string item = json::get_string(r, "item", "");
    if (!item.empty()) {
        const LiveOpsItem* row = LiveOps::find_item(item);
        const std::string type = row ? row->type : "";
        const std::string value = row ? row->value : "";
        if (type == "frame") {
            const Profile* profile = Profile::get();
            std::unique_ptr<HeroPortrait> p = HeroPortrait::make(profile ? profile->hero() : "storm", size);
            p->frame_override = value;
            return p;
        }
        if (type == "tskin")
            return TowerIcon::tskin_visual(before_colon(value), after_colon(value), size);
        if (type == "skin") {
            auto p = std::make_unique<SkinPreview>();
            p->skin = value;
            p->single = true;
            p->custom_minimum_size = {size, size};
            p->mouse_filter = MouseFilter::Ignore;
            return p;
        }
        if (row && ItemPreview::art(item))
            return ItemPreview::make(item, {size, size});
        return Icon::make("tower", size);
    }
    if (json::get_int(r, "medals", 0) > 0)
        return MedalIcon::make(size);
    return CharmIcon::make(size);
}

// ---- countdowns -----------------------------------------------------------------------------------------------

std::string EventsScreen::_hms(int64_t seconds) {
    const int64_t n = std::max<int64_t>(0, seconds);
    return fmt("%02d:%02d:%02d", n / 3600, (n % 3600) / 60, n % 60);
}

std::string EventsScreen::_dhm(int64_t seconds) {
    const int64_t n = std::max<int64_t>(0, seconds);
    const int64_t d = n / 86400;
    if (d > 0)
        return Loc::tf("%d ngày %02d giờ", d, (n % 86400) / 3600);
    return _hms(n);
}

std::string EventsScreen::_title() const {
    return Loc::t("Sự Kiện");
}
