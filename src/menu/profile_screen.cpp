#include "menu/profile_screen.h"

#include "art/art.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "loc/loc.h"
#include "ui/ui_theme.h"

std::unique_ptr<PanelContainer> ProfileScreen::_level_badge(int level, int size) {
    auto badge = std::make_unique<PanelContainer>();
    badge->name = "LevelBadge";
    StyleBox s = UITheme::box({0.35, 0.06, 0.08, 0.95}, {0.95, 0.76, 0.38}, 1.5, 8, 0);
    s.set_border(Side::Bottom, 1.5);
    s.set_margin(Side::Left, 8);
    s.set_margin(Side::Right, 8);
    s.set_margin(Side::Top, 1);
    s.set_margin(Side::Bottom, 2);
    badge->set_style_override("panel", s);
    badge->mouse_filter = MouseFilter::Ignore;
    badge->size_flags_h = SIZE_SHRINK_CENTER;
    badge->size_flags_v = SIZE_SHRINK_CENTER;
    Label* l =
        UITheme::add_to(*badge, UITheme::make_label(Loc::tf("Cấp %d", level), size, {1.0, 0.9, 0.7}, HAlign::Center));
    l->set_font(Art::bold_font());
    return badge;
}

std::string ProfileScreen::_title() const {
    return Loc::t("Hồ Sơ");
}
