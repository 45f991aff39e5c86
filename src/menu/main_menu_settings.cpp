// MainMenu: the settings popup behind the gear (sound, music, battery saver, language) and the how-to-play popup
// behind "Cách chơi". The settings live in Sfx, which applies and saves each change at once.

#include <algorithm>

#include "engine/core/utf8.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/gui.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/main_menu.h"
#include "services/game_state.h"
#include "services/sfx.h"
#include "services/transition.h"
#include "ui/drag_scroll.h"
#include "ui/fantasy_button.h"
#include "ui/icon.h"
#include "ui/medal_icon.h"
#include "ui/modal_popup.h"
#include "ui/ui_theme.h"

namespace {

constexpr double HELP_WIDTH = 590;
constexpr double HELP_MAX_HEIGHT = 860;
constexpr double TOGGLE_WIDTH = 290;

// One section of the rules: its icon ("medal" is the medal icon), heading, colour and rule texts.
struct HelpSection {
    const char* icon;
    const char* heading;
    Color colour;
    std::vector<const char*> rules;
};

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid. It holds the texts as lookup keys: help_panel passes the headings and rules through
// Loc::t when it draws them, so a change of language needs no change here.
const std::vector<HelpSection>& help_sections() {
    static const std::vector<HelpSection> sections = {
        {"moon",
         "Mục tiêu",
         {0.95, 0.4, 0.35},
         {"Chọn một chiến dịch và trụ vững qua mọi đêm của nó. Mỗi chiến dịch có quái, bản đồ, trùm và tiến độ "
          "riêng."}},
        {"gold",
         "Ban ngày",
         {1.0, 0.78, 0.35},
         {"Xây công trình trên 6 ô đất để có Vàng, Tinh Hồn, Phế Liệu.",
          "Nghiên cứu mở tháp mới theo ba nhánh: Phép thuật trả bằng Tinh Hồn, Cơ khí trả bằng Phế Liệu, Lai "
          "ghép trả bằng cả hai."}},
        {"tower",
         "Ban đêm",
         {0.55, 0.75, 1.0},
         {"Chạm ô trống để xây tháp; chạm vào một tháp để nâng cấp, bán hoặc đổi cách ngắm.",
          "Bấm Bắt đầu đợt khi sẵn sàng; x1/x2/x3 để tua nhanh.",
          "Chọn tháp hợp với quái: giáp dày làm yếu Súng Máy, Đại Pháo không bắn được quái bay.",
          "Chạm vào các dấu cam trên đường để xây Tường Chắn chặn quái."}},
        {"hope",
         "Thua đêm",
         {0.95, 0.3, 0.3},
         {"Lõi vỡ: mất 1 Hy Vọng, ~1/4 tháp, mọi tường và 20% tài nguyên, rồi đánh lại đêm đó.",
          "Hết Hy Vọng thì thành trì thất thủ và ván chơi kết thúc."}},
        {"medal",
         "Tiến trình",
         {1.0, 0.85, 0.45},
         {"Mỗi đêm thắng được 1–3★ theo máu lõi còn lại. Sao mới, chiến thắng, thử thách và thành tựu cho Huân "
          "Chương.",
          "Thánh Điện: nâng cấp vĩnh viễn. Anh Hùng: kỹ năng trong trận. Mỗi 3 đêm thắng chọn 1 Thẻ Chiến Thuật.",
          "Thử Thách: Vô Tận phá kỷ lục, đề hằng ngày có 2 luật lạ. Chinh phục chiến dịch để mở chế độ Ác Mộng."}},
    };
    return sections;
}

// Builds one section as a bordered panel: a coloured stripe on the left, then a column with the
// heading row and one row per rule. The containers and the stripe ignore the mouse so that a press
// on the text is not taken by them and the list around it can be dragged.
std::unique_ptr<Control> help_panel(const HelpSection& s) {
    auto panel = std::make_unique<PanelContainer>();
    panel->mouse_filter = MouseFilter::Ignore;
    StyleBox box = UITheme::box({0.05, 0.035, 0.06, 0.92}, s.colour.with_alpha(0.35), 1, 8, 1);
    box.set_border(Side::Bottom, 1);
    panel->set_style_override("panel", box);
    auto* row = panel->add<HBoxContainer>();
    row->mouse_filter = MouseFilter::Ignore;
    row->set_separation(0);
    auto* stripe = row->add<ColorRect>();
    stripe->color = s.colour.with_alpha(0.7);
    // Just the width is fixed; with a minimum height of 0 the stripe adds nothing to the panel's
    // height and takes what the text beside it needs.
    stripe->custom_minimum_size = {4, 0};
    stripe->mouse_filter = MouseFilter::Ignore;
    auto* margin = row->add<MarginContainer>();
    margin->mouse_filter = MouseFilter::Ignore;
    margin->size_flags_h = SIZE_EXPAND_FILL;
    margin->set_margins(14, 12, 14, 14);
    auto* col = margin->add<VBoxContainer>();
    col->mouse_filter = MouseFilter::Ignore;
    col->set_separation(8);

    auto* head = col->add<HBoxContainer>();
    head->mouse_filter = MouseFilter::Ignore;
    head->set_separation(10);
    // The string_view makes this a comparison of characters; == on the bare const char* would
    // compare addresses.
    if (std::string_view(s.icon) == "medal")
        head->add_child(MedalIcon::make(30));
    else
        head->add_child(Icon::make(s.icon, 30));
    // The heading is translated first and upper-cased after, because Loc::t needs the key exactly
    // as it stands in the table. The utf8 version is needed for the accented letters, which take
    // more than one byte.
    Label* heading =
        UITheme::add_to(*head, UITheme::make_heading(utf8::upper(Loc::t(s.heading)), 21, s.colour, HAlign::Left));
    heading->size_flags_h = SIZE_EXPAND_FILL;
    heading->size_flags_v = SIZE_SHRINK_CENTER;

    for (const char* rule : s.rules) {
        auto* line = col->add<HBoxContainer>();
        line->mouse_filter = MouseFilter::Ignore;
        line->set_separation(10);
        Label* bullet = UITheme::add_to(*line, UITheme::make_label("◆", 12, s.colour.with_alpha(0.8)));
        // No fill or expand flag keeps the bullet at the top of its row when the rule wraps over
        // several lines. Its 26-high box with centred text then sets the mark level with the first
        // line.
        bullet->size_flags_v = 0;
        bullet->custom_minimum_size = {14, 26};
        bullet->vertical_alignment = VAlign::Center;
        Label* text = UITheme::add_to(*line, UITheme::make_note(Loc::t(rule), 19, UITheme::TEXT));
        // The text takes the width left beside the bullet, which gives its wrapping a definite
        // width.
        text->size_flags_h = SIZE_EXPAND_FILL;
    }
    return panel;
}

} // namespace

// ---- settings ---------------------------------------------------------------------------------------------------

void MainMenu::_show_settings() {
    // Builds the popup anew on each call. The buttons are made without text, their handles are
    // stored in the menu's fields, and _update_sound_buttons writes the captions before the popup
    // opens.
    auto popup = ModalPopup::create(Loc::t("Cài đặt"), "");
    auto grid = std::make_unique<GridContainer>();
    grid->columns = 2;
    grid->set_h_separation(12);
    grid->set_v_separation(12);
    grid->size_flags_h = SIZE_SHRINK_CENTER;
    // Makes one button, hands it to the grid and returns the pointer that the caller keeps in a
    // handle. The lambda holds the local grid by reference, so it can be used just until grid is
    // moved into the popup below.
    auto toggle = [&grid](const char* name, std::function<void()> on_press) {
        auto b = FantasyButton::make("", 70, FantasyButton::Kind::NORMAL, false, 22);
        b->name = name;
        b->custom_minimum_size = {TOGGLE_WIDTH, 70};
        b->pressed.connect(b.get(), std::move(on_press));
        return UITheme::add_to(*grid, std::move(b));
    };
    _btn_sfx = toggle("SoundToggle", [this] {
        // The new value is the opposite of what Sfx reports now, so the menu keeps no copy of the
        // setting that could drift. Without Sfx nothing is switched, and the captions are simply
        // written again.
        if (Sfx* sfx = Sfx::get())
            sfx->set_sfx_on(!sfx->sfx_on());
        _update_sound_buttons();
    });
    _btn_music = toggle("MusicToggle", [this] {
        if (Sfx* sfx = Sfx::get())
            sfx->set_music_on(!sfx->music_on());
        _update_sound_buttons();
    });
    _btn_battery = toggle("BatteryToggle", [this] {
        if (Sfx* sfx = Sfx::get())
            sfx->set_battery_saver(!sfx->battery_saver());
        _update_sound_buttons();
    });
    _btn_lang = toggle("LanguageToggle", [this] { _switch_language(); });
    popup->add_content(std::move(grid));
    // This has to follow the four assignments above: the captions are written through those
    // handles, and a button whose handle is not yet set would stay blank.
    _update_sound_buttons();
    _open_popup(std::move(popup));
}

// Writes all four captions from the current state of Sfx and Loc, whichever button was pressed.
// Without Sfx the three switches read as off.
void MainMenu::_update_sound_buttons() {
    const Sfx* sfx = Sfx::get();
    auto state = [](bool on) { return on ? Loc::t("BẬT") : Loc::t("TẮT"); };
    auto set = [](const Handle<Button>& h, const std::string& text) {
        // A handle may hold no button, and then the text is skipped. An unchanged caption is left
        // alone too, so pressing one switch redraws one button and not all four.
        if (Button* b = h.get(); b && b->text != text) {
            b->text = text;
            b->redraw();
        }
    };
    set(_btn_sfx, Loc::t("Âm thanh") + ": " + state(sfx && sfx->sfx_on()));
    set(_btn_music, Loc::t("Nhạc nền") + ": " + state(sfx && sfx->music_on()));
    set(_btn_battery, Loc::t("Tiết kiệm pin") + ": " + state(sfx && sfx->battery_saver()));
    // The language is shown by its own name; a code that has no entry in LANG_NAMES is shown as
    // the code itself.
    auto name = Loc::LANG_NAMES.find(Loc::lang());
    set(_btn_lang, Loc::t("Ngôn ngữ") + ": " + (name != Loc::LANG_NAMES.end() ? name->second : Loc::lang()));
}

// The language is set before the scene change, because the new menu reads its texts while it is
// being built. Without Sfx the language stays as it is, but the menu is still opened again.
void MainMenu::_switch_language() {
    if (Sfx* sfx = Sfx::get())
        sfx->set_language(Loc::next_lang());
    // The hub is built again in the new language; the popup goes with the old one.
    if (Transition* t = Transition::get())
        t->go(GameState::SCENE_MENU);
}

// ---- how to play ------------------------------------------------------------------------------------------------

double MainMenu::help_height(double screen_height) {
    // Leaves 360 of the screen's height for what surrounds the list, within 0 and HELP_MAX_HEIGHT.
    // A height of 1280 gives 920, capped to 860; 1000 gives 640; 300 would give -60 and becomes 0.
    return std::max(0.0, std::min(HELP_MAX_HEIGHT, screen_height - 360));
}

// Fills a scroll area of fixed width with one panel per section. The height is worked out once,
// when the popup is built, so a later change of the screen's size does not alter an open popup.
void MainMenu::_show_help() {
    auto popup = ModalPopup::create(Loc::t("Cách chơi"), "");
    const Gui* gui = Gui::of(tree());
    // Without a Gui the height is taken as 1280, for which help_height gives its full 860.
    const double screen_h = gui ? gui->view_rect.size.y : 1280;
    auto scroll = std::make_unique<ScrollContainer>();
    scroll->name = "HelpScroll";
    scroll->horizontal_mode = ScrollMode::Disabled;
    scroll->custom_minimum_size = {HELP_WIDTH, help_height(screen_h)};
    auto* col = scroll->add<VBoxContainer>();
    col->size_flags_h = SIZE_EXPAND_FILL;
    col->set_separation(12);
    col->mouse_filter = MouseFilter::Ignore;
    for (const HelpSection& s : help_sections())
        col->add_child(help_panel(s));
    // Attached while scroll still owns the control; after the move on the next line the pointer is
    // null.
    DragScroll::attach(scroll.get());
    popup->add_content(std::move(scroll));
    _open_popup(std::move(popup));
}

// This and the three getters below return what the handle holds now, which is null until
// _show_settings has made the button, so callers have to check.
Button* MainMenu::sound_button() const {
    return _btn_sfx.get();
}

Button* MainMenu::music_button() const {
    return _btn_music.get();
}

Button* MainMenu::battery_button() const {
    return _btn_battery.get();
}

Button* MainMenu::language_button() const {
    return _btn_lang.get();
}
