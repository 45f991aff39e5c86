/*
 * Builds the hub's control tree once, on first entry, then lets update keep the chest timer and
 * the column's height current. _build adds scene, column, corner buttons and popup layer back to
 * front, because later siblings draw over earlier ones. It keeps Handles to the parts that the
 * intro, update and the accessors use, and a Handle yields null for a part that was not built or
 * is gone. The continue path runs from continue_target, which picks a run, through continue_text,
 * which labels it, to _continue, which loads it. Scene changes go through go() and so through
 * Transition.
 */
#include "menu/main_menu.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "data/game_modes.h"
#include "data/heroes.h"
#include "data/item_db.h"
#include "data/tiers.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"
#include "engine/platform/os.h"
#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/campaign_select.h"
#include "menu/challenges.h"
#include "menu/profile_screen.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/net.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "services/shop.h"
#include "services/transition.h"
#include "ui/backdrop.h"
#include "ui/bar.h"
#include "ui/citadel_scenery.h"
#include "ui/fantasy_button.h"
#include "ui/hero_portrait.h"
#include "ui/medallion_button.h"
#include "ui/menu_art.h"
#include "ui/screen_fit.h"
#include "ui/toast.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color TITLE_COLOUR{1.0, 0.9, 0.82};
constexpr Color TITLE_OUTLINE{0.3, 0.02, 0.04, 0.95};
constexpr Color TAGLINE{0.85, 0.78, 0.75};
constexpr Color TAGLINE_WARM{1.0, 0.72, 0.35};
constexpr Color NAME_COLOUR{1.0, 0.92, 0.75};
constexpr Color XP_COLOUR{1.0, 0.7, 0.3};
constexpr Color MOON{0.85, 0.25, 0.25};
// Narrower than COLUMN_WIDTH (580), so a tagline fitted to this width also fits the column.
constexpr double TAGLINE_WIDTH = 576;

// A row of the central column that the intro can move without disturbing the layout.
MarginContainer* slot_in(Control& parent, std::unique_ptr<Control> child) {
    auto* slot = parent.add<MarginContainer>();
    slot->mouse_filter = MouseFilter::Ignore;
    slot->set_margins(0, 0, 0, 0);
    slot->add_child(std::move(child));
    return slot;
}

// An entry whose screen the game does not have yet: shown, refused when pressed. Drawn controls that have no
// disabled look of their own are dimmed.
void not_yet(Button& b, bool dim = false) {
    b.disabled = true;
    if (dim)
        b.tint = {0.62, 0.6, 0.64, 1};
}

// Without a Transition service the press does nothing and the menu stays up.
void go(std::string_view scene) {
    if (Transition* t = Transition::get())
        t->go(scene);
}

} // namespace

// The update notice opens its page through this stored function rather than calling Os itself, so
// whatever is assigned here decides how a page is opened.
MainMenu::MainMenu() : open_url([](std::string_view url) { return Os::open_url(url); }) {
    name = "MainMenu";
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    mouse_filter = MouseFilter::Ignore;
}

void MainMenu::on_enter() {
    // Entering the tree again must not build a second set of controls, so the flag is set before
    // _build runs and is not cleared here.
    if (_built)
        return;
    _built = true;
    _build();
}

// ---- the run to continue --------------------------------------------------------------------------------------

std::string MainMenu::continue_target() {
    const GameState* gs = GameState::get();
    if (!gs)
        return "";
    const Json progress = gs->load_progress();
    // The campaign held by GameState is only a fallback for progress that names no last run. A
    // last run that is named but fails the checks below gives no target; the fallback is not tried
    // then.
    std::string cid = json::get_string(progress, "last", "");
    if (cid.empty())
        cid = gs->campaign;
    const bool campaign =
        std::find(ItemDB::CAMPAIGN_IDS.begin(), ItemDB::CAMPAIGN_IDS.end(), cid) != ItemDB::CAMPAIGN_IDS.end();
    // A campaign must be both known and open, while a mode only has to be known. An id that is
    // neither, such as one no longer in the data, is dropped here before its save is looked up.
    if (!(campaign && ItemDB::is_campaign_open(cid)) && !GameModes::is_mode(cid))
        return "";
    // Modes take their save from Challenges and campaigns from GameState. Either way an empty
    // object counts as no run, so the button is not offered for it.
    const Json save = GameModes::is_mode(cid) ? Challenges::current_save(cid) : gs->peek_save(cid);
    if (!save.is_object() || save.empty())
        return "";
    return cid;
}

std::string MainMenu::continue_text(const std::string& cid) {
    const GameState* gs = GameState::get();
    if (!gs || cid.empty())
        return "";
    const Json save = gs->peek_save(cid);
    if (!save.is_object() || save.empty())
        return "";
    // An id without a campaign record is shown as it is, and so is a record that has no name.
    CampaignRecord record = ItemDB::campaign(cid);
    const std::string name = record ? json::get_string(*record, "name", cid) : cid;
    // The day is at least 1: a save with no night, or with night 0, reads as day 1, and night 7
    // reads as day 7.
    std::string text = Loc::tf("Tiếp tục · %s · Ngày %d", name, std::max(1, json::get_int32(save, "night", 1)));
    const int tier = CampaignSelect::save_tier(save);
    // The tier goes in front of the finished text, so the order is tier, continue, name, day. Tier
    // 0 adds nothing.
    if (tier > 0)
        text = Tiers::name_of(tier) + " · " + text;
    return text;
}

void MainMenu::_continue(const std::string& cid) {
    GameState* gs = GameState::get();
    if (!gs)
        return;
    // load_game takes no id, so the run has to be selected first. If loading then fails, the
    // selection is not undone here and the player stays on the menu.
    gs->set_campaign(cid);
    if (!gs->load_game()) {
        // The button promised a run: the player hears why nothing follows.
        if (Toast* toast = Toast::get())
            toast->show_message(Loc::t("File lưu bị hỏng."));
        return;
    }
    go(GameState::SCENE_CITY);
}

double MainMenu::bottom_spacer(double safe_height) {
    // The spacer takes 0.6 of the height beyond the design height. A safe height of 1280 or less
    // gives 30, 1480 gives 30 + 120 = 150, and 1780 would add 300 but is capped at 260, giving
    // 290.
    return 30 + std::clamp((safe_height - DESIGN_HEIGHT) * 0.6, 0.0, RISE_MAX);
}

void MainMenu::_fit_one_line(Label& label, double width) {
    const Font* font = label.get_font();
    // Keeps the fallback font alive while the raw pointer below measures with it.
    std::shared_ptr<Font> body;
    if (!font) {
        body = Art::body_font();
        font = body.get();
    }
    int size = label.get_font_size();
    if (font)
        while (size > 14 && font->string_width(label.text, size) > width)
            --size;
    label.set_font_size(size);
}

// ---- building -------------------------------------------------------------------------------------------------

std::unique_ptr<Backdrop> MainMenu::make_backdrop() {
    // Both _build and prebake take their backdrop from here. Keeping the settings in one place
    // means the picture baked ahead is the one the menu asks for.
    auto backdrop = std::make_unique<Backdrop>();
    backdrop->show_city = false;
    backdrop->sky_top = {0.02, 0.012, 0.025};
    backdrop->sky_bottom = {0.13, 0.03, 0.06};
    return backdrop;
}

void MainMenu::prebake(Control& host) {
    if (MenuArt::available())
        return;
    // Drawn nowhere: it only bakes its picture once and leaves it in the shared bakes, where the menu's own finds it.
    std::unique_ptr<Backdrop> backdrop = make_backdrop();
    backdrop->name = "MenuBackdropBake";
    backdrop->visible = false;
    host.add_child(std::move(backdrop));
}

void MainMenu::_build() {
    set_theme(UITheme::get_theme());
    GameState* gs = GameState::get();
    // Done before any part is built, so that nothing created below sees a run as still active.
    if (gs)
        gs->in_run = false;

    // The scene behind everything.
    Color moon = MOON;
    if (MenuArt::available()) {
        add<MenuArt>();
    } else {
        std::unique_ptr<Backdrop> backdrop = make_backdrop();
        // Read before the move on the next line, which leaves backdrop null. The scenery then gets
        // the same moon colour as the sky it stands in front of; with painted art it keeps MOON.
        moon = backdrop->moon_color;
        add_child(std::move(backdrop));
    }
    auto* scenery = add<CitadelScenery>();
    scenery->art_mode = MenuArt::available();
    scenery->moon_color = moon;
    // A second MenuArt, limited to its front part, is added after the scenery so that the scenery
    // sits between the two layers of the painting.
    if (MenuArt::available())
        add<MenuArt>()->front_only = true;

    const Gui* gui = Gui::of(tree());
    // Without a Gui the whole visible display serves as the view, so the insets and the spacer
    // still have a size to work from.
    const Rect2 view = gui ? gui->view_rect : Display::visible_rect();
    const SafeInsets in = ScreenFit::insets(view);
    // _build_supply places the chest and the streak label from this copy, so it must be stored
    // before that call.
    _insets = in;

    // The central column, packed against the bottom of the safe area.
    auto* column = add<VBoxContainer>();
    column->name = "Column";
    column->anchor[0] = 0.5;
    column->anchor[2] = 0.5;
    column->anchor[1] = 0;
    column->anchor[3] = 1;
    // Half the difference of the side insets moves the column to the middle of the safe area
    // without changing its width. With 40 on the left and 0 on the right the offsets are -270 and
    // 310: still 580 wide, moved 20 to the right.
    column->offset[0] = -COLUMN_WIDTH / 2 + (in.left - in.right) / 2;
    column->offset[2] = COLUMN_WIDTH / 2 + (in.left - in.right) / 2;
    column->offset[1] = in.top;
    column->offset[3] = -in.bottom;
    // Packing to the end means the last child, the spacer, decides how high everything above it
    // sits.
    column->alignment = BoxAlign::End;
    column->set_separation(12);
    column->mouse_filter = MouseFilter::Ignore;
    _column = column;

    // The title with its drop shadow behind it.
    auto title_stack = std::make_unique<MarginContainer>();
    title_stack->mouse_filter = MouseFilter::Ignore;
    title_stack->set_margins(0, 0, 0, 0);
    // Shadow and title come from the same function so that text, size and line spacing match
    // exactly; only the colours differ.
    auto make_title = [](const Color& fill, const Color& outline) {
        auto l = UITheme::make_title(Loc::t("Thành Trì\nKorvelin"), 104, fill);
        l->set_outline(14, outline);
        l->set_constant_override("line_spacing", -28);
        return l;
    };
    auto* shadow_slot = title_stack->add<MarginContainer>();
    shadow_slot->mouse_filter = MouseFilter::Ignore;
    // Opposite signs on opposite sides move the content without resizing it, here 5 to the right
    // and 8 down. The slot is added before the title and so lies behind it.
    shadow_slot->set_margins(5, 8, -5, -8);
    shadow_slot->add_child(make_title({0, 0, 0, 0.55}, {0, 0, 0, 0.45}));
    Label* title = UITheme::add_to(*title_stack, make_title(TITLE_COLOUR, TITLE_OUTLINE));
    title->name = "Title";
    _title = title;
    // The slot wraps the whole stack, so the intro moves and fades title and shadow together.
    _title_slot = slot_in(*column, std::move(title_stack));

    Label* tag1 = UITheme::add_to(*column, UITheme::make_heading(Loc::t("Phòng thủ Korvelin giữa thế giới tận thế"),
                                                                 UITheme::FONT_NORMAL, TAGLINE));
    // The font is set before fitting, since _fit_one_line measures with the label's own font.
    tag1->set_font(Art::body_font());
    _fit_one_line(*tag1, TAGLINE_WIDTH);
    Label* tag2 =
        UITheme::add_to(*column, UITheme::make_heading(Loc::t("Khi trăng máu lên, chỉ còn tường thành và lòng can đảm"),
                                                       UITheme::FONT_SMALL, TAGLINE_WARM));
    tag2->set_font(Art::body_font());
    _fit_one_line(*tag2, TAGLINE_WIDTH);
    // The scenery is given the labels themselves, so the second tagline must exist by this point.
    scenery->title = title;
    scenery->divider_under = tag2;

    auto* gap = column->add<Control>();
    gap->custom_minimum_size = {0, 30};
    gap->mouse_filter = MouseFilter::Ignore;

    // The continue button exists only when there is a target. Without one _rows has four entries
    // instead of five and continue_button() returns null.
    const std::string target = continue_target();
    if (!target.empty()) {
        auto b = FantasyButton::make(continue_text(target), 80, FantasyButton::Kind::EMBER, false, 25);
        b->name = "Continue";
        // The target is copied into the handler, so the press resumes the run the button's text
        // names.
        b->pressed.connect(b.get(), [this, target] { _continue(target); });
        // The raw pointer is taken before the move into the slot on the next line, after which b
        // is null. The other buttons follow the same order.
        _continue_btn = b.get();
        _rows.push_back(slot_in(*column, std::move(b)));
    }
    auto campaigns = FantasyButton::make(Loc::t("Chọn chiến dịch"), 88, FantasyButton::Kind::PRIMARY, true, 44);
    campaigns->name = "Campaigns";
    campaigns->pressed.connect(campaigns.get(), [] { go(GameState::SCENE_CAMPAIGNS); });
    _campaigns = campaigns.get();
    _rows.push_back(slot_in(*column, std::move(campaigns)));
    _rows.push_back(slot_in(*column, _live_row()));
    _rows.push_back(slot_in(*column, _feature_row()));
    auto help = FantasyButton::make(Loc::t("Cách chơi"), 62, FantasyButton::Kind::NORMAL, false, 24);
    help->name = "Help";
    help->pressed.connect(help.get(), [this] { _show_help(); });
    _help = help.get();
    _rows.push_back(slot_in(*column, std::move(help)));
    auto* spacer = column->add<Control>();
    spacer->mouse_filter = MouseFilter::Ignore;
    // Uses the same formula as update, so the first frame already has the final position and the
    // buttons do not jump.
    spacer->custom_minimum_size = {0, bottom_spacer(view.size.y - in.top - in.bottom)};
    _spacer = spacer;

    if (Sfx* sfx = Sfx::get())
        sfx->play_music("menu");

    // Along the top edge: the settings gear at the right, the profile at the left.
    auto gear = MedallionButton::make("gear", "", {0.8, 0.6, 0.35}, 30);
    gear->name = "Settings";
    // Both horizontal anchors sit on the right edge, so the offsets are negative distances from
    // it: the gear is 78 wide, 68 tall and ends 14 inside the safe area.
    gear->anchor[0] = gear->anchor[2] = 1;
    gear->offset[0] = -in.right - 14 - 78;
    gear->offset[2] = -in.right - 14;
    gear->offset[1] = in.top + 12;
    gear->offset[3] = in.top + 12 + 68;
    gear->pressed.connect(gear.get(), [this] { _show_settings(); });
    _gear = gear.get();
    add_child(std::move(gear));

    std::unique_ptr<Button> profile = _profile_button();
    profile->offset[0] = in.left + 12;
    profile->offset[1] = in.top + 10;
    profile->offset[2] = in.left + 12 + 300;
    // The button is 300 by 96. _build_supply repeats these numbers to place the chest under it, so
    // a change here has to be made there too.
    profile->offset[3] = in.top + 10 + 96;
    _profile = profile.get();
    add_child(std::move(profile));
    _build_supply();

    Label* version = UITheme::add_to(
        *this, UITheme::make_label(std::string(VERSION), 16, UITheme::TEXT_DIM.with_alpha(0.7), HAlign::Right));
    version->name = "Version";
    version->anchor[0] = version->anchor[2] = 1;
    version->anchor[1] = version->anchor[3] = 1;
    version->offset[0] = -in.right - 220;
    version->offset[2] = -in.right - 14;
    version->offset[1] = -in.bottom - 32;
    version->offset[3] = -in.bottom - 8;

    // Runs after every row has been added, because it hides and animates exactly what _title_slot
    // and _rows hold at this moment.
    _play_intro();

    auto* layer = add<Control>("PopupLayer");
    layer->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    layer->mouse_filter = MouseFilter::Ignore;
    // The layer is the last child and also has a raised z_index, so popups lie above the hub. It
    // ignores the mouse until _layer_takes_input turns it on; otherwise this full-screen control
    // would block the buttons beneath.
    layer->z_index = 50;
    _popup_layer = layer;

    // After this frame: first what happened since the last visit, then what the service announces.
    tree()->after(0, this, [this] {
        _show_progress_notes();
        if (Net* net = Net::get())
            net->config_changed.connect(this, [this] { _online_notices(); });
        _online_notices();
    });
}

std::unique_ptr<Control> MainMenu::_live_row() {
    struct Entry {
        const char* text;
        FantasyButton::Kind kind;
        const char* icon;
        Color tint;
    };
    const Entry entries[] = {{"Sự Kiện", FantasyButton::Kind::EMBER, "gift", {1.0, 0.75, 0.3}},
                             {"Hành Trình", FantasyButton::Kind::TINT, "scroll", {0.6, 0.35, 1.0}},
                             {"Cửa Hàng", FantasyButton::Kind::EMBER, "shop", {1.0, 0.82, 0.4}}};
    auto row = std::make_unique<HBoxContainer>();
    row->name = "LiveRow";
    row->set_separation(10);
    row->mouse_filter = MouseFilter::Ignore;
    for (const Entry& e : entries) {
        auto b = FantasyButton::make(Loc::t(e.text), 70, e.kind, true, 26);
        b->set_icon_kind(e.icon);
        b->set_tint_color(e.tint);
        b->size_flags_h = SIZE_EXPAND_FILL;
        // The icon also selects the entry's name, badge and scene, so a changed icon string needs
        // its branch changed as well.
        if (std::string_view(e.icon) == "scroll") {
            b->name = "Pass";
            // The profile is tested first, so without one the badge is off and LiveOps is not
            // asked.
            b->set_badge(Profile::get() && LiveOps::pass_badge());
            b->pressed.connect(b.get(), [] { go(GameState::SCENE_PASS); });
        } else if (std::string_view(e.icon) == "shop") {
            b->name = "Shop";
            b->set_badge(Profile::get() && Shop::badge());
            b->pressed.connect(b.get(), [] { go(GameState::SCENE_SHOP); });
        } else if (std::string_view(e.icon) == "gift") {
            b->name = "Events";
            b->set_badge(Profile::get() && LiveOps::events_badge());
            b->pressed.connect(b.get(), [] { go(GameState::SCENE_EVENTS); });
        } else {
            not_yet(*b);
            UITheme::_disabled_feedback(*b);
        }
        row->add_child(std::move(b));
    }
    return row;
}

std::unique_ptr<Control> MainMenu::_feature_row() {
    const Profile* profile = Profile::get();
    struct Entry {
        const char* kind;
        const char* label;
        Color colour;
        // "" for a page the game does not have yet.
        std::string_view scene;
        bool badge;
    };
    const Entry entries[] = {{"sanctum", "Thánh Điện", {1.0, 0.78, 0.35}, GameState::SCENE_SANCTUM, sanctum_badge()},
                             {"challenges", "Thử Thách", {0.75, 0.45, 1.0}, GameState::SCENE_CHALLENGES, false},
                             {"collection", "Sưu Tập", {0.95, 0.4, 0.35}, GameState::SCENE_COLLECTION,
                              profile && !profile->achievements_claimable().empty()},
                             {"heroes", "Anh Hùng", profile ? Heroes::color(profile->hero()) : Color{0.4, 0.7, 1.0},
                              GameState::SCENE_HEROES, heroes_badge()}};
    auto row = std::make_unique<HBoxContainer>();
    row->name = "FeatureRow";
    row->set_separation(6);
    row->mouse_filter = MouseFilter::Ignore;
    for (const Entry& e : entries) {
        auto m = MedallionButton::make(e.kind, Loc::t(e.label), e.colour, 46);
        // The challenges medallion keeps the name the walk and the hub's tests know it by.
        m->name = std::string_view(e.kind) == "challenges" ? std::string("Challenges") : std::string("Feature_") + e.kind;
        m->size_flags_h = SIZE_EXPAND_FILL;
        if (e.scene.empty()) {
            not_yet(*m, true);
            UITheme::_disabled_feedback(*m);
        } else {
            m->badge = e.badge;
            // The scene is copied into the handler because e belongs to a local array that is gone
            // by the time the button is pressed.
            m->pressed.connect(m.get(), [scene = e.scene] { go(scene); });
        }
        row->add_child(std::move(m));
    }
    return row;
}

bool MainMenu::sanctum_badge() {
    const Profile* profile = Profile::get();
    if (!profile)
        return false;
    for (std::string_view id : Profile::UPGRADE_ORDER)
        if (!profile->upgrade_maxed(id) && profile->upgrade_cost(id) <= profile->medals())
            return true;
    return false;
}

bool MainMenu::heroes_badge() {
    const Profile* profile = Profile::get();
    if (!profile)
        return false;
    for (std::string_view id : Heroes::ORDER)
        if (profile->can_upgrade_hero(id))
            return true;
    return false;
}

std::unique_ptr<Button> MainMenu::_profile_button() {
    auto b = std::make_unique<Button>();
    b->name = "Profile";
    b->focus_mode = FocusMode::None;
    // Each look gets an empty style, so only the avatar, name, level and bar added below are
    // visible.
    for (const char* look : {"normal", "hover", "pressed", "focus", "disabled"})
        b->set_style_override(look, StyleBox::empty());
    const Profile* profile = Profile::get();
    auto* row = b->add<HBoxContainer>();
    row->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    row->set_separation(10);
    // The row and its containers ignore the mouse so that a press on them reaches the button
    // underneath.
    row->mouse_filter = MouseFilter::Ignore;
    std::unique_ptr<HeroPortrait> avatar = HeroPortrait::make_avatar(86);
    avatar->anim_every = 4;
    avatar->size_flags_v = SIZE_SHRINK_CENTER;
    avatar->mouse_filter = MouseFilter::Ignore;
    row->add_child(std::move(avatar));
    auto* col = row->add<VBoxContainer>();
    col->size_flags_h = SIZE_EXPAND_FILL;
    col->alignment = BoxAlign::Center;
    col->set_separation(5);
    col->mouse_filter = MouseFilter::Ignore;
    Label* name = UITheme::add_to(
        *col, UITheme::make_heading(profile ? profile->player_name() : "", 20, NAME_COLOUR, HAlign::Left));
    // A long player name is cut with an ellipsis instead of widening the button.
    name->clip_text = true;
    name->text_overrun = OverrunBehavior::TrimEllipsis;
    auto* badge_row = col->add<HBoxContainer>();
    badge_row->mouse_filter = MouseFilter::Ignore;
    badge_row->add_child(ProfileScreen::_level_badge(profile ? profile->cmd_level() : 1, 15));
    const std::array<int64_t, 2> xp = profile ? profile->cmd_progress() : std::array<int64_t, 2>{0, 0};
    const double ratio =
        xp[1] <= 0 ? 1.0 : std::clamp(static_cast<double>(xp[0]) / static_cast<double>(xp[1]), 0.0, 1.0);
    Bar* bar = UITheme::add_to(*col, Bar::make(ratio, XP_COLOUR));
    bar->name = "XpBar";
    bar->custom_minimum_size = {150, 7};
    // No size flags, so the bar keeps its 150 minimum width instead of stretching across the
    // column.
    bar->size_flags_h = 0;
    UITheme::_press_anim(*b, UITheme::CONTENT_PRESS_SCALE);
    b->pressed.connect(b.get(), [] {
        if (Sfx* sfx = Sfx::get())
            sfx->play("click");
        go(GameState::SCENE_PROFILE);
    });
    return b;
}

// ---- the intro ------------------------------------------------------------------------------------------------

void MainMenu::_play_intro() {
    GameState* gs = GameState::get();
    // The flag lives in GameState rather than in the menu, so a menu built later in the same
    // program run skips the intro. Without a GameState the rows simply stay in place, fully
    // visible.
    if (!gs || gs->menu.intro_played)
        return;
    gs->menu.intro_played = true;
    // Sets the starting pose at once, before the reveal, so the rows are not seen in their final
    // place first. The title starts 60 above its place and the rows 120 to the left, all fully
    // transparent.
    auto fade = [](MarginContainer* slot, double from_x, double from_y) {
        slot->tint.a = 0;
        slot->set_margins(from_x, from_y, -from_x, -from_y);
    };
    if (MarginContainer* t = _title_slot.get())
        fade(t, 0, -60);
    for (const Handle<MarginContainer>& h : _rows)
        if (MarginContainer* r = h.get())
            fade(r, -120, 0);
    // Each setter holds its own copy of the Handle and checks it on every step, so a slot
    // destroyed in mid-animation is skipped.
    auto move = [](const Handle<MarginContainer>& h, bool sideways) {
        return [h, sideways](double d) {
            if (MarginContainer* m = h.get())
                sideways ? m->set_margins(d, 0, -d, 0) : m->set_margins(0, d, 0, -d);
        };
    };
    auto alpha = [](const Handle<MarginContainer>& h) {
        return [h](double a) {
            if (MarginContainer* m = h.get())
                m->tint.a = a;
        };
    };
    // It plays once the cover of the change that brought the menu starts to lift, not under it.
    Transition::on_reveal(*this, [this, move, alpha] {
        auto tw = Tween::create(this);
        // Parallel tweens all start together, so the stagger comes only from the delays below.
        tw->set_parallel(true);
        tw->tween_method(move(_title_slot, false), -60, 0, 0.7).with_trans(Trans::Bounce).with_ease(Ease::Out);
        tw->tween_method(alpha(_title_slot), 0, 1, 0.5);
        for (size_t i = 0; i < _rows.size(); i++) {
            // Rows follow each other by 0.1 s while the title is still landing. With five rows the
            // last starts at 0.35 + 0.4 = 0.75 s and is in place at 1.2 s.
            const double delay = 0.35 + 0.1 * static_cast<double>(i);
            tw->tween_method(move(_rows[i], true), -120, 0, 0.45)
                .with_trans(Trans::Back)
                .with_ease(Ease::Out)
                .with_delay(delay);
            tw->tween_method(alpha(_rows[i]), 0, 1, 0.35).with_delay(delay);
        }
    });
}

void MainMenu::update(double dt) {
    _supply_tick += dt;
    if (_supply_tick >= 1.0) {
        // Reset to zero rather than reduced by one, so a long frame leads to a single refresh and
        // not to several in a row.
        _supply_tick = 0;
        _refresh_supply();
    }
    // A window made taller or shorter moves the buttons as a taller phone would.
    Control* spacer = _spacer.get();
    const Gui* gui = Gui::of(tree());
    if (!spacer || !gui)
        return;
    const SafeInsets in = ScreenFit::insets(gui->view_rect);
    const double want = bottom_spacer(gui->view_rect.size.y - in.top - in.bottom);
    // Written only when the value differs, so an unchanged window leaves the spacer alone. The
    // side and top offsets set in _build are not recomputed here.
    if (spacer->custom_minimum_size.y != want)
        spacer->custom_minimum_size.y = want;
}

Label* MainMenu::title_label() const {
    return _title.get();
}

// Null when _build found no run to continue, so callers must check it.
Button* MainMenu::continue_button() const {
    return _continue_btn.get();
}

Button* MainMenu::campaign_button() const {
    return _campaigns.get();
}

Button* MainMenu::profile_button() const {
    return _profile.get();
}

Control* MainMenu::popup_layer() const {
    return _popup_layer.get();
}

Button* MainMenu::settings_button() const {
    return _gear.get();
}

Button* MainMenu::help_button() const {
    return _help.get();
}
