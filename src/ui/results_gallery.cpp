/*
 * Builds two node trees that show the result popups, the reward popup and the smaller widgets with
 * fixed sample data, as a stack of 720 × 1280 screens. Each builder makes a Sheet sized for its
 * number of screens, asks it for them by index and hands each one to a helper that fills it. The
 * Sheet owns the tree and the helpers work on borrowed pointers; when it is laid out, it scales
 * the whole stack to the view. The widget builder also changes the current profile, and does so
 * before any card is made.
 */
#include "ui/results_gallery.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/item_db.h"
#include "data/tower_data.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "services/shop.h"
#include "ui/backdrop.h"
#include "ui/buff_card_view.h"
#include "ui/look_shop.h"
#include "ui/modal_popup.h"
#include "ui/result_popup.h"
#include "ui/reward_popup.h"
#include "ui/reward_rarity.h"
#include "ui/tier_preview.h"
#include "ui/tier_selector.h"
#include "ui/toast.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color SECTION{0.95, 0.76, 0.38};
constexpr Color CAMPAIGN_GOLD{1.0, 0.78, 0.3};

// A sheet of screens scaled into the view it gets.
class Sheet : public Control {
public:
    explicit Sheet(int screens) : _height(ResultsGallery::SCREEN_HEIGHT * screens) {
        name = "ResultsGallery";
        set_theme(UITheme::get_theme());
        set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        mouse_filter = MouseFilter::Ignore;
        sheet = add<Control>("Sheet");
        sheet->mouse_filter = MouseFilter::Ignore;
        sheet->set_size({ResultsGallery::WIDTH, _height});
    }
    // Places a screen at 1280 × index, so screen 2 starts at 2560. The index is not checked
    // against the count: one past the end would lie below _height, the height that layout_update
    // fits into the view. Clipping keeps one screen's content from spilling over its neighbour,
    // and the backdrop goes in before the caller's content.
    Control* screen(int index) {
        auto* s = sheet->add<Control>("Screen" + std::to_string(index));
        s->mouse_filter = MouseFilter::Ignore;
        s->clip_contents = true;
        s->set_position({0, ResultsGallery::SCREEN_HEIGHT * index});
        s->set_size({ResultsGallery::WIDTH, ResultsGallery::SCREEN_HEIGHT});
        auto* backdrop = s->add<Backdrop>();
        backdrop->skyline_y = 0.75;
        return s;
    }
    Control* sheet = nullptr;

protected:
    // Fits the whole stack by the tighter axis. Five screens in a 1280 × 720 view give k =
    // min(1.78, 0.1125) = 0.1125, a strip 81 wide that starts at x = 599.5. Only the horizontal
    // offsets are set, so spare height is not shared out above and below.
    void layout_update() override {
        const Vec2 sz = size();
        const double k = std::min(sz.x / ResultsGallery::WIDTH, sz.y / _height);
        // A view without width or height gives k = 0; returning keeps the previous scale instead
        // of collapsing the sheet to nothing.
        if (k <= 0)
            return;
        sheet->scale = {k, k};
        const double x = (sz.x - ResultsGallery::WIDTH * k) / 2;
        sheet->offset[0] = x;
        // The right offset adds the unscaled 720, because the sheet keeps its own units inside and
        // scale alone shrinks it; adding WIDTH * k would shrink it twice.
        sheet->offset[2] = x + ResultsGallery::WIDTH;
    }

private:
    double _height;
};

std::string campaign_name() {
    CampaignRecord c = ItemDB::campaign("");
    return c ? json::get_string(*c, "name", "") : "";
}

// night counts from 1 and the array from 0, so night 4 reads nights[3]. Testing night >= 1 first
// keeps 0 or a negative number from becoming a huge index in the cast. A night outside the array,
// or no campaign at all, gives an empty title.
std::string night_title(int night) {
    CampaignRecord c = ItemDB::campaign("");
    if (!c)
        return "";
    const Json& nights = json::get_array(*c, "nights");
    return night >= 1 && static_cast<size_t>(night) <= nights.size()
               ? json::get_string(nights[static_cast<size_t>(night - 1)], "title", "")
               : "";
}

std::string tower_name(const char* id) {
    const TowerData* t = ItemDB::tower(id);
    return t ? t->display_name : id;
}

// The sample figures agree with one another: 14 of 20 core points earn two stars, since 14 is not
// full but twice 14 reaches 20, and the 2 breaches of the tile return in the note. The blocks are
// pushed one by one because a unique_ptr cannot be copied out of an initializer list.
void add_won(Control* screen) {
    std::vector<std::unique_ptr<Control>> blocks;
    blocks.push_back(ResultPopup::stat_tiles({{"skull", 42, Loc::t("Quái đã diệt"), UITheme::TEXT},
                                              {"breach", 2, Loc::t("Lọt vào lõi"), UITheme::ACCENT.lightened(0.3)},
                                              {"core", "14/20", Loc::t("Máu lõi"), UITheme::TECH}}));
    blocks.push_back(ResultPopup::note(Loc::t("Lọt vào lõi: ") + "2 " + Loc::t("Bọ Ngoài Hành Tinh"),
                                       UITheme::ACCENT.lightened(0.3), 17));
    blocks.push_back(ResultPopup::side_by_side(
        ResultPopup::resource_block(Loc::t("Nhặt trong trận"), {{"gold", 126}, {"essence", 14}}),
        ResultPopup::resource_block(Loc::t("Phần thưởng đêm"), {{"gold", 200}, {"scrap", 30}})));
    blocks.push_back(ResultPopup::night_track(4, 10, UITheme::GOOD));
    blocks.push_back(ResultPopup::medal_row(3, 20));
    std::vector<PopupOption> options;
    options.emplace_back(Loc::tf("Về thành (ngày %d)", 5), UITheme::GOOD);
    screen->add_child(ResultPopup::create(ResultBanner::DAWN, Loc::t("BÌNH MINH ĐÃ ĐẾN"),
                                          Loc::tf("Đêm %s · %s", "4/10", night_title(4)), UITheme::GOOD,
                                          ResultPopup::night_stars(14, 20), std::move(blocks), std::move(options)));
}

void add_victory(Control* screen) {
    std::vector<std::unique_ptr<Control>> blocks;
    blocks.push_back(ResultPopup::quote(Loc::t(ItemDB::DEFAULT_VICTORY_TEXT), CAMPAIGN_GOLD));
    blocks.push_back(ResultPopup::stat_tiles({{"skull", 512, Loc::t("Tổng quái diệt"), UITheme::TEXT},
                                              {"hope", "2/3", Loc::t("Hy Vọng giữ được"), UITheme::WARN},
                                              {"clock", "18:42", Loc::t("Thời gian chơi"), UITheme::TECH}}));
    blocks.push_back(ResultPopup::night_track(10, 10, CAMPAIGN_GOLD));
    blocks.push_back(ResultPopup::medal_row(40, 60));
    std::vector<PopupOption> options;
    options.emplace_back(Loc::t("Chọn chiến dịch khác"), UITheme::GOOD);
    screen->add_child(ResultPopup::create(ResultBanner::VICTORY, Loc::t("CHIẾN THẮNG!"), campaign_name(), CAMPAIGN_GOLD,
                                          2, std::move(blocks), std::move(options)));
}

void add_lost(Control* screen) {
    std::vector<std::unique_ptr<Control>> blocks;
    // The flame at index 0 stays lit, the one at index 1 flares and dies, and the one at index 2
    // is unlit from the start.
    blocks.push_back(ResultPopup::hope_row(1, 3, true));
    blocks.push_back(ResultPopup::stat_tiles({{"skull", 23, Loc::t("Quái đã diệt"), UITheme::TEXT},
                                              {"tower", 2, Loc::t("Tháp bị phá"), UITheme::ACCENT.lightened(0.3)},
                                              {"wall", 1, Loc::t("Tường bị phá"), UITheme::WARN}}));
    blocks.push_back(ResultPopup::note(Loc::t("Mất: ") + tower_name("tower_cannon") + ", " + tower_name("tower_archer"),
                                       UITheme::ACCENT.lightened(0.3), 17));
    // The amounts stay positive although they are losses, because resource_block leaves out
    // whatever is not above 0; the "-" alone marks them as taken.
    blocks.push_back(ResultPopup::resource_block(Loc::t("Tài nguyên bị cướp"), {{"gold", 60}, {"essence", 5}}, "-"));
    std::vector<PopupOption> options;
    options.emplace_back(Loc::t("Về thành xây lại"), UITheme::WARN);
    screen->add_child(ResultPopup::create(ResultBanner::DEFEAT, Loc::t("ĐÊM THẤT THỦ"),
                                          Loc::tf("Lõi bị phá · phải đánh lại đêm %d", 5), UITheme::ACCENT, -1,
                                          std::move(blocks), std::move(options)));
}

void add_game_over(Control* screen) {
    std::vector<std::unique_ptr<Control>> blocks;
    blocks.push_back(ResultPopup::hope_row(0, 3, true));
    blocks.push_back(ResultPopup::note(Loc::t("Ngọn lửa Hy Vọng cuối cùng đã tắt. Bóng tối nuốt trọn thành phố."),
                                       UITheme::TEXT, 20));
    blocks.push_back(ResultPopup::stat_tiles({{"moon", "7/10", Loc::t("Trụ tới đêm"), UITheme::WARN},
                                              {"skull", 388, Loc::t("Tổng quái diệt"), UITheme::TEXT},
                                              {"clock", "41:05", Loc::t("Thời gian chơi"), UITheme::TECH}}));
    std::vector<PopupOption> options;
    options.emplace_back(Loc::t("Chọn chiến dịch"), UITheme::ACCENT);
    screen->add_child(ResultPopup::create(ResultBanner::GAME_OVER, Loc::t("KORVELIN SỤP ĐỔ"), campaign_name(),
                                          UITheme::ACCENT, -1, std::move(blocks), std::move(options)));
}

// The receipt reaches each branch of RewardPopup::cells: three items, medals, charms, one
// consumable and pass points make seven cells, in rows of 3, 3 and 1. The duplicate adds no cell;
// it is named in the note below the grid.
void add_reward(Control* screen) {
    const Json receipt = {{"items", {"tskin_blood_cannon", "outfit_storm_gold", "theme_snow"}},
                          {"dupes", {"tskin_void_archer"}},
                          {"medals", 114},
                          {"charms", 149},
                          {"inv", {{"con_revive", 2}}},
                          {"xp", 120}};
    screen->add_child(RewardPopup::make(receipt));
}

// Translates text itself, so callers pass the source string and not the result of Loc::t. The
// parent owns the label; the returned pointer is borrowed.
Label* section(Control* parent, const std::string& text) {
    Label* l = UITheme::add_to(*parent, UITheme::make_heading(Loc::t(text), 19, SECTION, HAlign::Left));
    l->uppercase = true;
    return l;
}

// The side margins leave 720 - 2 × 24 = 672 units of width for the column; top decides how far
// down the content starts.
VBoxContainer* column(Control* screen, double top) {
    auto* margin = screen->add<MarginContainer>();
    margin->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    margin->set_margins(24, top, 24, 24);
    margin->mouse_filter = MouseFilter::Ignore;
    auto* col = margin->add<VBoxContainer>();
    col->set_separation(12);
    col->mouse_filter = MouseFilter::Ignore;
    return col;
}

void widgets_top(Control* screen) {
    auto* shade = screen->add<ColorRect>(Color{0, 0, 0, 0.45});
    shade->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    shade->mouse_filter = MouseFilter::Ignore;
    VBoxContainer* col = column(screen, 250);
    section(col, "Chọn cấp độ");
    col->add_child(TierSelector::make(1));
    section(col, "Xem trước cấp tháp và vệt đạn");
    auto* previews = col->add<GridContainer>();
    // Two previews of 324 and the gap of 12 take 660 of the column's 672 units, so a third column
    // of this width would not fit.
    previews->columns = 2;
    previews->set_h_separation(12);
    previews->set_v_separation(12);
    for (const char* trail : {"ember", "petal", "void", "default"})
        previews->add_child(TierPreview::make("", trail, {"tower_cannon"}, {324, 150}));
    previews->add_child(TierPreview::make("blood", "", {"tower_cannon"}, {324, 130}));
    previews->add_child(TierPreview::make("frost", "", {"tower_archer"}, {324, 130}));
    section(col, "Thẻ chiến thuật");
    auto* cards = col->add<HBoxContainer>();
    cards->set_separation(12);
    int i = 0;
    for (const char* id : {"slayer", "bounty", "hero"})
        cards->add_child(BuffCardView::make(id, 0.15 + 0.12 * i++));
}

void widgets_bottom(Control* screen) {
    auto* shade = screen->add<ColorRect>(Color{0, 0, 0, 0.45});
    shade->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    shade->mouse_filter = MouseFilter::Ignore;
    VBoxContainer* col = column(screen, 40);
    section(col, "Chọn tháp");
    auto* tiles = col->add<GridContainer>();
    tiles->columns = 5;
    tiles->set_h_separation(8);
    tiles->set_v_separation(8);
    tiles->add_child(LookShop::pick_tile("", true));
    for (const char* id : {"tower_archer", "tower_cannon", "tower_gatling", "tower_frost"})
        tiles->add_child(LookShop::pick_tile(id, false));
    section(col, "Diện mạo tháp");
    auto* looks = col->add<GridContainer>();
    looks->columns = 3;
    looks->set_h_separation(10);
    looks->set_v_separation(10);
    looks->add_child(LookShop::look_card("tower_cannon", "", true));
    looks->add_child(LookShop::look_card("tower_cannon", "blood", false));
    looks->add_child(
        LookShop::look_card("tower_cannon", "frost", false, Shop::tskin_entry("tskin_frost_cannon", true)));
    looks->add_child(LookShop::look_card("tower_cannon", "void", false, Json(), true));
    looks->add_child(LookShop::look_card("tower_lightning", "holy", false));
    looks->add_child(LookShop::look_card("tower_cannon", "obsidian", false));
    auto* row = col->add<HBoxContainer>();
    row->set_separation(16);
    auto* big = row->add<CenterContainer>();
    big->add_child(LookShop::card("tskin_blood_cannon", 300));
    auto* rarities = row->add<VBoxContainer>();
    rarities->set_separation(8);
    rarities->size_flags_v = SIZE_SHRINK_CENTER;
    // Each reward is paired by position with its entry in names, so both arrays must keep the same
    // order and the length the loop expects. The first two lie one point apart in worth: 79 charms
    // make 79, while 50 charms and 3 medals make 50 + 30 = 80.
    const Json rewards[] = {
        {{"charms", 79}}, {{"charms", 50}, {"medals", 3}}, {{"item", "tskin_blood_cannon"}}, {{"item", "skin_blood"}}};
    const char* names[] = {"Thường", "Hiếm", "Sử thi", "Huyền thoại"};
    for (size_t k = 0; k < 4; k++) {
        auto* chip = rarities->add<Panel>();
        chip->custom_minimum_size = {200, 40};
        chip->set_style_override("panel", UITheme::box(UITheme::PANEL_LIGHT.darkened(0.3),
                                                       RewardRarity::color(RewardRarity::of(rewards[k])), 3, 10, 0));
        Label* l = UITheme::add_to(*chip, UITheme::make_label(Loc::t(names[k]), 18, UITheme::TEXT, HAlign::Center));
        l->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        l->vertical_alignment = VAlign::Center;
    }
}

} // namespace

// The indices 0 to 4 must stay below RESULT_SCREENS, which sets the sheet's height; another screen
// needs that constant raised too.
std::unique_ptr<Node> ResultsGallery::build_results() {
    auto stage = std::make_unique<Sheet>(RESULT_SCREENS);
    add_won(stage->screen(0));
    add_victory(stage->screen(1));
    add_lost(stage->screen(2));
    add_game_over(stage->screen(3));
    add_reward(stage->screen(4));
    return stage;
}

std::unique_ptr<Node> ResultsGallery::build_widgets() {
    // A player who owns one look, the frost set on sale, and a few charms: every card state shows.
    if (Profile* profile = Profile::get()) {
        // These calls write to the current profile, and they run before the sheet is made so that
        // cards reading it while they are built find the owned look and the charms. Without a
        // profile the sheet is still built, only without these grants.
        LiveOps::give_item("tskin_blood_cannon");
        LiveOps::add_charms(150);
        profile->set_tower_skin("tower_cannon", "");
    }
    auto stage = std::make_unique<Sheet>(WIDGET_SCREENS);
    widgets_top(stage->screen(0));
    widgets_bottom(stage->screen(1));
    // The toasts go through the shared Toast and are not part of the returned tree, so they are
    // skipped when none exists.
    if (Toast* toast = Toast::get()) {
        toast->show_message(Loc::t("Đã lưu hồ sơ"));
        toast->show_message(Loc::t("Nhận quà thành công!"), Loc::tf("+%d Huyết Ngọc", 50));
    }
    return stage;
}
