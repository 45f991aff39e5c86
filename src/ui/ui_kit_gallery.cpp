/*
 * Builds one sheet that shows the widget kit. build tops up the counters, then fills three screens
 * one under the other: the widgets in their states, a menu page with a popup open, and a menu page
 * with tabs and a side bar. Stage keeps the sheet at its design size and scales it to the view.
 * Buttons that are to look pressed are gathered in Stage::hold during building and touched after
 * layout, because a touch needs their final places. Many prices and ratios are fixed samples,
 * while the sanctum cards read the profile.
 */
#include "ui/ui_kit_gallery.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/tree.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "ui/bar.h"
#include "ui/charm_icon.h"
#include "ui/fantasy_button.h"
#include "ui/hero_portrait.h"
#include "ui/icon.h"
#include "ui/medal_icon.h"
#include "ui/medallion_button.h"
#include "ui/menu_screen.h"
#include "ui/modal_popup.h"
#include "ui/ornate_divider.h"
#include "ui/red_dot.h"
#include "ui/skin_preview.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color SECTION{0.95, 0.76, 0.38};
constexpr Color GOLD{1.0, 0.8, 0.4};
constexpr Color VIOLET{0.6, 0.35, 1.0};

// The sheet of two screens, scaled into whatever view it gets; it holds the pressed looks with real touches.
class Stage : public Control {
public:
    Stage() {
        name = "UiKitGallery";
        set_theme(UITheme::get_theme());
        set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        mouse_filter = MouseFilter::Ignore;
        sheet = add<Control>("Sheet");
        sheet->mouse_filter = MouseFilter::Ignore;
        // The sheet keeps its design size whatever the view is; layout_update changes its scale
        // and where it stands, not its own layout.
        sheet->set_size({UiKitGallery::WIDTH, UiKitGallery::HEIGHT});
    }

    Control* sheet = nullptr;
    // Filled by button_grid and medallions while the sheet is built. A button freed before the
    // touches go out is skipped through its null handle.
    std::vector<Handle<Button>> hold;

    void update(double dt) override {
        (void)dt;
        // Once laid out, one finger on each button that shows its pressed look: they stay down until the end.
        if (_pressed || !tree() || ++_frames < 2)
            return;
        // Set before the touches go out, so they are sent once. The test above counts updates only
        // while there is a tree: the first makes the count 1 and returns, the second makes it 2
        // and gets here.
        _pressed = true;
        // Each button needs a finger of its own, or the same finger would go down twice; a null
        // handle uses up no number.
        int finger = 1;
        for (const Handle<Button>& h : hold) {
            Button* b = h.get();
            if (!b)
                continue;
            b->keep_pressed_outside = true;
            InputEvent e;
            e.type = InputType::PointerDown;
            // In the tree's coordinates rather than the sheet's, since the event enters at the
            // tree.
            e.position = b->global_rect().center();
            e.pointer = finger++;
            e.button = 1;
            e.pressed = true;
            tree()->push_input(e);
        }
    }

protected:
    void layout_update() override {
        const Vec2 s = size();
        // The smaller ratio lets the whole sheet fit. In a view twice as wide as the sheet and
        // just as high, k is 1 and x is half of WIDTH, which centres it across.
        const double k = std::min(s.x / UiKitGallery::WIDTH, s.y / UiKitGallery::HEIGHT);
        if (k <= 0)
            return;
        sheet->scale = {k, k};
        const double x = (s.x - UiKitGallery::WIDTH * k) / 2;
        // The left and right offsets differ by the unscaled WIDTH, because scale does the
        // shrinking. The vertical offsets are not touched here.
        sheet->offset[0] = x;
        sheet->offset[2] = x + UiKitGallery::WIDTH;
    }

private:
    int _frames = 0;
    bool _pressed = false;
};

Control* screen(Control* sheet, int index) {
    auto* s = sheet->add<Control>("Screen" + std::to_string(index));
    s->mouse_filter = MouseFilter::Ignore;
    s->clip_contents = true;
    // Index 0 is the top screen, and index 2 starts at twice SCREEN_HEIGHT. The clipping keeps a
    // page's overflow out of its neighbours.
    s->set_position({0, UiKitGallery::SCREEN_HEIGHT * index});
    s->set_size({UiKitGallery::WIDTH, UiKitGallery::SCREEN_HEIGHT});
    return s;
}

Label* section(Control* parent, const std::string& text) {
    // Translates here, so callers pass the source text and not the result of Loc::t.
    Label* l = UITheme::add_to(*parent, UITheme::make_heading(Loc::t(text), 19, SECTION, HAlign::Left));
    l->uppercase = true;
    return l;
}

// ---- the top screen: every widget in its states ----------------------------------------------------------------

void button_grid(Control* col, Stage& stage) {
    section(col, "Nút chiến trận");
    auto* grid = col->add<GridContainer>();
    // Cells fill row by row: four headings first, then six kinds in four states, 28 cells in 7
    // rows. The headings must stay in the order of the state numbers 0 to 3 below.
    grid->columns = 4;
    grid->set_h_separation(8);
    grid->set_v_separation(8);
    for (const char* state : {"Thường", "Di chuột", "Đang nhấn", "Khoá"}) {
        Label* l = UITheme::add_to(*grid, UITheme::make_label(Loc::t(state), 17, UITheme::TEXT_DIM, HAlign::Center));
        l->size_flags_h = SIZE_EXPAND_FILL;
    }
    struct Row {
        FantasyButton::Kind kind;
        const char* text;
    };
    const Row rows[] = {{FantasyButton::Kind::NORMAL, "Bình thường"}, {FantasyButton::Kind::PRIMARY, "Xuất kích"},
                        {FantasyButton::Kind::GOOD, "Xác nhận"},      {FantasyButton::Kind::DANGER, "Phá huỷ"},
                        {FantasyButton::Kind::EMBER, "Nâng cấp"},     {FantasyButton::Kind::TINT, "Ma thuật"}};
    for (const Row& r : rows) {
        for (int state = 0; state < 4; state++) {
            FantasyButton* b = UITheme::add_to(*grid, FantasyButton::make(Loc::t(r.text), 48, r.kind, false, 22));
            b->set_tint_color(VIOLET);
            // Hover is only a flag on the button, while the pressed look comes from a touch that
            // Stage sends later; state 0 is left as made.
            if (state == 1)
                b->hover_look = true;
            else if (state == 2)
                stage.hold.emplace_back(b);
            else if (state == 3)
                b->disabled = true;
        }
    }
}

void special_buttons(Control* col) {
    section(col, "Biểu tượng, huy hiệu, thẻ bật và chữ co lại");
    auto* row = col->add<HBoxContainer>();
    row->set_separation(10);
    FantasyButton* events =
        UITheme::add_to(*row, FantasyButton::make(Loc::t("Sự Kiện"), 64, FantasyButton::Kind::PRIMARY, true, 30));
    events->custom_minimum_size.x = 250;
    // Fill without expand keeps the button at its 250 instead of sharing the row's spare width.
    events->size_flags_h = SIZE_FILL;
    events->set_icon_kind("gift");
    events->set_tint_color({1.0, 0.78, 0.35});
    events->set_badge(true);
    FantasyButton* tab =
        UITheme::add_to(*row, FantasyButton::make(Loc::t("Bản Đồ"), 64, FantasyButton::Kind::NORMAL, true, 26));
    tab->custom_minimum_size.x = 150;
    tab->size_flags_h = SIZE_FILL;
    tab->toggle_mode = true;
    // Toggle mode is set first, since staying down is a state of toggle buttons; the tab shows as
    // chosen without a signal.
    tab->set_pressed_no_signal(true);
    FantasyButton* shrink = UITheme::add_to(
        *row, FantasyButton::make(Loc::t("Nhận phần thưởng"), 64, FantasyButton::Kind::EMBER, false, 26));
    shrink->set_chamfered(false);
}

void medallions(Control* col, Stage& stage) {
    section(col, "Huy chương menu");
    auto* row = col->add<HBoxContainer>();
    row->set_separation(6);
    struct Medal {
        const char* kind;
        const char* label;
        Color colour;
    };
    const Medal labelled[] = {{"sanctum", "Thánh Điện", {1.0, 0.78, 0.35}},
                              {"challenges", "Thử Thách", {1.0, 0.35, 0.35}},
                              {"collection", "Bộ Sưu Tập", {0.65, 0.5, 1.0}},
                              {"heroes", "Anh Hùng", {0.4, 0.8, 1.0}}};
    for (const Medal& m : labelled) {
        MedallionButton* b = UITheme::add_to(*row, MedallionButton::make(m.kind, Loc::t(m.label), m.colour, 40));
        // Compared as string_view, because == on two const char* would compare addresses.
        if (std::string_view(m.kind) == "heroes")
            stage.hold.emplace_back(b);
    }
    auto* small = row->add<VBoxContainer>();
    small->set_separation(0);
    MedallionButton* gear = UITheme::add_to(*small, MedallionButton::make("gear", "", {0.85, 0.78, 0.6}, 26));
    gear->size_flags_h = SIZE_FILL;
    MedallionButton* chest = UITheme::add_to(*small, MedallionButton::make("shop", "", {1.0, 0.8, 0.4}, 26));
    chest->size_flags_h = SIZE_FILL;
    chest->badge = true;
}

void kit_buttons(Control* col) {
    section(col, "Nút của bộ, thẻ và giá");
    auto* row = col->add<HBoxContainer>();
    row->set_separation(10);
    std::vector<std::unique_ptr<Control>> lines;
    lines.push_back(UITheme::make_note(Loc::t("Bắn nhanh, nhắm kẻ địch gần lõi nhất."), 16));
    lines.push_back(UITheme::make_cost_row({{"gold", 120}, {"essence", 15}}));
    Button* card = UITheme::add_to(*row, UITheme::make_card(Icon::make("tower", 54), Loc::t("Tháp Cung Thủ"),
                                                            std::move(lines), UITheme::TECH, 112));
    card->size_flags_h = SIZE_EXPAND_FILL;
    auto* prices = row->add<VBoxContainer>();
    prices->set_separation(8);
    prices->custom_minimum_size.x = 300;
    // The flag after the price says whether it can be paid, as SanctumPage fills it from medals()
    // >= cost; the two buttons show one case each.
    UITheme::add_to(*prices, MenuScreen::cost_button(Loc::t("Nâng cấp"), 12, true, UITheme::GOOD, 52, 40));
    UITheme::add_to(*prices, MenuScreen::cost_button(Loc::t("Mở khoá"), 250, false, UITheme::ACCENT, 52));

    auto* kinds = col->add<HBoxContainer>();
    kinds->set_separation(10);
    struct Kit {
        const char* text;
        Color accent;
        bool content;
    };
    const Kit kits[] = {{"Đồng ý", UITheme::GOOD, false},
                        {"Huỷ", UITheme::NONE, false},
                        {"Thử lại", {0.3, 0.5, 0.9}, false},
                        {"Chi tiết", UITheme::TECH, true}};
    for (const Kit& k : kits) {
        Button* b = UITheme::add_to(*kinds, UITheme::make_button(Loc::t(k.text), 56, k.accent, k.content));
        b->size_flags_h = SIZE_EXPAND_FILL;
    }
}

void bars_and_dots(Control* col) {
    section(col, "Thanh tiến độ, cấp và chấm báo");
    auto* row = col->add<HBoxContainer>();
    row->set_separation(18);
    auto* bars = row->add<GridContainer>();
    bars->columns = 2;
    bars->set_h_separation(10);
    bars->set_v_separation(6);
    bars->size_flags_h = SIZE_EXPAND_FILL;
    struct Sample {
        double ratio;
        Color colour;
    };
    for (const Sample& s : {Sample{0, UITheme::GOOD}, Sample{0.01, UITheme::WARN}, Sample{0.55, UITheme::TECH},
                            Sample{1, UITheme::ACCENT}}) {
        // The cast drops the fraction: 0.55 gives 55, but a ratio such as 0.29 would come out as
        // 28, since 0.29 * 100 is slightly under 29 in a double.
        Label* l = UITheme::add_to(
            *bars, UITheme::make_label(std::to_string(static_cast<int>(s.ratio * 100)) + "%", 16, UITheme::TEXT_DIM));
        l->custom_minimum_size.x = 44;
        Bar* b = UITheme::add_to(*bars, Bar::make(s.ratio, s.colour));
        b->custom_minimum_size.y = 14;
        b->size_flags_h = SIZE_EXPAND_FILL;
        b->size_flags_v = SIZE_SHRINK_CENTER;
    }
    auto* pips = row->add<VBoxContainer>();
    pips->set_separation(10);
    pips->alignment = BoxAlign::Center;
    UITheme::add_to(*pips, MenuScreen::level_pips(3, 5, UITheme::WARN));
    UITheme::add_to(*pips, MenuScreen::level_pips(7, 10, UITheme::TECH));
    auto* dots = row->add<HBoxContainer>();
    dots->set_separation(14);
    for (const char* text : {"Nhiệm Vụ", "Quà"}) {
        Button* b = UITheme::add_to(*dots, UITheme::make_button(Loc::t(text), 52));
        b->custom_minimum_size.x = 120;
        b->size_flags_v = SIZE_SHRINK_CENTER;
        // A condition that always holds, so the dot shows whatever the profile contains.
        RedDot::watch(b, [] { return true; });
    }
}

void icons(Control* col) {
    section(col, "Biểu tượng và chân dung");
    auto* row = col->add<HBoxContainer>();
    row->set_separation(10);
    row->alignment = BoxAlign::Center;
    for (const char* kind : {"gold", "essence", "scrap", "hope", "skull", "core"}) {
        Icon* i = UITheme::add_to(*row, Icon::make(kind, 40));
        i->size_flags_v = SIZE_SHRINK_CENTER;
    }
    UITheme::add_to(*row, MedalIcon::make(44))->size_flags_v = SIZE_SHRINK_CENTER;
    UITheme::add_to(*row, CharmIcon::make(44))->size_flags_v = SIZE_SHRINK_CENTER;
    for (const char* hero : {"storm", "pyro"})
        UITheme::add_to(*row, HeroPortrait::make(hero, 64));
}

void top_screen(Control* screen, Stage& stage) {
    // Added first, so the margin and its widgets are drawn over it.
    auto* bg = screen->add<ColorRect>(Color{0.045, 0.032, 0.05});
    bg->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    bg->mouse_filter = MouseFilter::Ignore;
    auto* margin = screen->add<MarginContainer>();
    margin->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    margin->set_margins(24, 22, 24, 18);
    margin->mouse_filter = MouseFilter::Ignore;
    auto* col = margin->add<VBoxContainer>();
    col->set_separation(10);
    col->mouse_filter = MouseFilter::Ignore;
    Label* title = UITheme::add_to(*col, UITheme::make_title(Loc::t("Bộ Giao Diện"), 52, {1.0, 0.86, 0.6}));
    title->set_outline(10, {0.25, 0.02, 0.04});
    UITheme::add_to(*col, OrnateDivider::make(420));
    button_grid(col, stage);
    special_buttons(col);
    medallions(col, stage);
    kit_buttons(col);
    bars_and_dots(col);
    icons(col);
}

// ---- the bottom screen: a menu page with tabs ----------------------------------------------------------------

// A page without tabs, with its popup open: the sanctum's upgrade cards under a purchase confirmation.
class SanctumPage : public MenuScreen {
protected:
    std::string _title() const override { return Loc::t("Thánh Điện"); }

    void _build() override {
        Label* intro = UITheme::add_to(
            *header, UITheme::make_note(Loc::t("Huân Chương mua sức mạnh vĩnh viễn cho mọi ván chơi."), 18));
        intro->horizontal_alignment = HAlign::Center;
        auto* grid = content->add<GridContainer>();
        grid->columns = 2;
        grid->set_h_separation(10);
        grid->set_v_separation(10);
        // May be null; the loop then adds no card, and the page still gets its intro and popup.
        const Profile* profile = Profile::get();
        const Color accents[] = {UITheme::WARN, UITheme::ACCENT, UITheme::TECH, UITheme::GOOD};
        int k = 0;
        for (std::string_view id : Profile::UPGRADE_ORDER) {
            const UpgradeRow* row = Profile::upgrade_row(id);
            if (!row || !profile)
                continue;
            // k grows only for a card that is really added, so the colours follow each other
            // without gaps and the fifth card starts again with WARN.
            const Color accent = accents[k++ % 4];
            PanelContainer* card = UITheme::add_to(*grid, panel(accent));
            card->size_flags_h = SIZE_EXPAND_FILL;
            auto* v = card->add<VBoxContainer>();
            v->set_separation(6);
            auto* top = v->add<HBoxContainer>();
            top->set_separation(8);
            UITheme::add_to(*top, Icon::make(std::string(row->icon), 34))->size_flags_v = SIZE_SHRINK_CENTER;
            Label* name = UITheme::add_to(
                *top, UITheme::make_heading(profile->upgrade_name(id), 19, UITheme::TEXT, HAlign::Left));
            name->autowrap = AutowrapMode::WordSmart;
            name->size_flags_h = SIZE_EXPAND_FILL;
            name->size_flags_v = SIZE_SHRINK_CENTER;
            Label* desc = UITheme::add_to(*v, UITheme::make_note(profile->upgrade_desc(id), 15));
            desc->custom_minimum_size.y = 38;
            UITheme::add_to(*v, level_pips(profile->upgrade_level(id), row->max_level, accent));
            const int64_t cost = profile->upgrade_cost(id);
            // build brings the medals to 1250 before adding this page, so a cost of 1250 or less
            // shows as payable.
            UITheme::add_to(*v, cost_button(Loc::t("Nâng cấp"), cost, profile->medals() >= cost, accent, 50));
        }
        // Icon, accent and options are set before open_popup, which takes the popup over and
        // leaves this pointer null.
        std::unique_ptr<ModalPopup> popup = ModalPopup::create(
            Loc::t("Xác nhận mua"), Loc::t("Bạn xác nhận dùng 200 Huyết Ngọc để mua diện mạo tháp này?"));
        popup->set_header_icon(CharmIcon::make(40));
        popup->set_accent({1.0, 0.72, 0.25});
        popup->add_option_row({Loc::t("Huỷ")}, {Loc::t("Đồng ý"), UITheme::GOOD});
        open_popup(std::move(popup));
    }
};

// A progress summary as the collection page shows it: a heading over a bar.
std::unique_ptr<VBoxContainer> summary(std::string text, double ratio) {
    // The column owns the heading and the bar once add_to has them, so the raw bar pointer stays
    // good while the column lives.
    auto column = std::make_unique<VBoxContainer>();
    column->set_separation(6);
    UITheme::add_to(*column, UITheme::make_heading(std::move(text), 22, GOLD));
    Bar* bar = UITheme::add_to(*column, Bar::make(ratio, GOLD));
    bar->custom_minimum_size.y = 14;
    return column;
}

class GalleryPage : public MenuScreen {
protected:
    std::string _title() const override { return Loc::t("Bộ Sưu Tập"); }
    bool _show_charms() const override { return true; }

    void _build() override {
        const std::vector<std::string> labels = {Loc::t("Quái Vật"), Loc::t("Thành Tựu"), Loc::t("Trang Trí"),
                                                 Loc::t("Khung")};
        // The callbacks below may run after the page is gone; each asks the handle first and does
        // nothing on null. Capturing this instead could leave them with a dangling pointer.
        Handle<GalleryPage> self(this);
        std::unique_ptr<HBoxContainer> tabs = make_tabs(labels, [self](int i) {
            if (GalleryPage* p = self.get())
                p->_show(i);
        });
        HBoxContainer* row = UITheme::add_to(*header, std::move(tabs));
        // A child's place in the row is its tab number, so the one at SHOWN, the third, is styled
        // as chosen; children that are not buttons are passed over.
        for (size_t i = 0; i < row->child_count(); i++)
            if (auto* b = dynamic_cast<Button*>(row->child(i)))
                style_tab(*b, static_cast<int>(i) == SHOWN);
        // Child 1 is the second label of the list above; putting a tab before it would move the
        // dot to another one.
        if (auto* achievements = dynamic_cast<Control*>(row->child(1)))
            RedDot::watch(achievements, [] { return true; });

        auto bar = std::make_unique<VBoxContainer>();
        bar->set_separation(8);
        UITheme::add_to(*bar, side_button(Loc::t("Giao diện"), true));
        UITheme::add_to(*bar, side_button(Loc::t("Lõi thành"), false));
        UITheme::add_to(*bar, side_button(Loc::t("Tường"), false));
        // Must be set before _show, which hands _side_bar to set_sidebar; while it is null the
        // page would get no bar.
        _side_bar = UITheme::add_to(*side, std::move(bar));
        _show(SHOWN);
        // One builder per tab, in the order of the labels. The empty entries have nothing to
        // build, but they keep the decorations at index 2.
        prebuild_pages({[] {}, [] {},
                        [self] {
                            if (GalleryPage* p = self.get())
                                p->_decorations();
                        },
                        [] {}});
    }

private:
    static constexpr int SHOWN = 2;

    void _show(int tab) {
        Handle<GalleryPage> self(this);
        // The contents are handed over as a builder, which fills the page only for SHOWN; it adds
        // nothing for the other tabs.
        open_page(tab, [self, tab] {
            if (GalleryPage* p = self.get(); p && tab == SHOWN)
                p->_decorations();
        });
        set_sidebar(tab == SHOWN ? _side_bar : nullptr);
    }

    void _decorations() {
        // 5.0 makes this a floating-point division, about 0.417; 5 / 12 in whole numbers would
        // give an empty bar.
        UITheme::add_to(*content, summary(Loc::tf("Đã sở hữu %d/%d trang trí", 5, 12), 5.0 / 12));

        auto* looks = content->add<HBoxContainer>();
        looks->set_separation(10);
        struct Look {
            const char* skin;
            const char* name;
            bool single;
        };
        for (const Look& l : {Look{"auto", "Theo bộ chung", false}, Look{"modern", "Hiện Đại", true}}) {
            PanelContainer* card = UITheme::add_to(*looks, panel(GOLD));
            card->size_flags_h = SIZE_EXPAND_FILL;
            // Shares of the row's width: 220 units would split into 140 for the "auto" card and 80
            // for the single one.
            card->stretch_ratio = l.single ? 0.8 : 1.4;
            auto* v = card->add<VBoxContainer>();
            v->set_separation(6);
            auto* preview = v->add<SkinPreview>();
            preview->skin = l.skin;
            preview->single = l.single;
            preview->custom_minimum_size = {0, 130};
            UITheme::add_to(*v, UITheme::make_heading(Loc::t(l.name), 20, GOLD));
        }

        struct Decoration {
            const char* icon;
            const char* name;
            const char* line;
            Color accent;
            int64_t price;
            bool owned;
        };
        const Decoration themes[] = {
            {"moon", "Trăng Xanh", "Bầu trời menu nhuộm ánh trăng lạnh.", {0.35, 0.65, 1.0}, 120, true},
            {"clock", "Tuyết Trắng", "Tuyết rơi phủ kín thành trì đổ nát.", {0.85, 0.9, 1.0}, 180, false},
            {"tower", "Hoa Anh Đào", "Cánh hoa bay trên tường thành mùa xuân.", {1.0, 0.55, 0.7}, 240, false},
        };
        // owned decides four things in a row: 3 or 1 pips of 5, the button's caption, its payable
        // flag and its last argument, 0 or 60.
        for (const Decoration& t : themes) {
            auto* item = content->add<HBoxContainer>();
            item->set_separation(10);
            std::vector<std::unique_ptr<Control>> lines;
            lines.push_back(UITheme::make_note(Loc::t(t.line), 16));
            lines.push_back(level_pips(t.owned ? 3 : 1, 5, t.accent));
            Button* card = UITheme::add_to(
                *item, UITheme::make_card(Icon::make(t.icon, 50), Loc::t(t.name), std::move(lines), t.accent, 104));
            card->size_flags_h = SIZE_EXPAND_FILL;
            Button* buy = UITheme::add_to(*item, cost_button(Loc::t(t.owned ? "Dùng" : "Mua"), t.price, t.owned,
                                                             UITheme::ACCENT, 104, t.owned ? 0 : 60));
            buy->custom_minimum_size.x = 260;
        }
    }

    // Owned by side; kept here so that _show can bring it up for the SHOWN tab.
    Control* _side_bar = nullptr;
};

} // namespace

std::unique_ptr<Node> UiKitGallery::build() {
    auto stage = std::make_unique<Stage>();
    // Without a profile the counters are left alone and the sheet is still built.
    if (Profile* p = Profile::get()) {
        // A player some nights in, so the counters read like a real game.
        p->add_medals(1250 - p->medals());
        // As with the medals above, the difference is added and not the total: a count of 300 gets
        // 40 more, one of 400 gets -60, and one already at 340 gets 0.
        LiveOps::add_charms(340 - LiveOps::charms());
    }
    // Comes after the counters, since SanctumPage reads the medals when it builds its cards. The
    // widgets go in before the stage is returned, so hold is complete when its first update runs.
    top_screen(screen(stage->sheet, 0), *stage);
    screen(stage->sheet, 1)->add<SanctumPage>();
    screen(stage->sheet, 2)->add<GalleryPage>();
    return stage;
}
