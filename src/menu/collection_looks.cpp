// Collection, the decoration and frame tabs: tower looks for all towers or one, core and wall decor, portrait frames,
// hero outfits and menu themes.

#include <algorithm>

#include "art/art.h"
#include "art/sprites.h"
#include "data/item_db.h"
#include "data/tower_data.h"
#include "engine/render/canvas.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/collection.h"
#include "menu/profile_commit.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "services/services.h"
#include "services/sfx.h"
#include "ui/backdrop.h"
#include "ui/hero_portrait.h"
#include "ui/item_preview.h"
#include "ui/look_shop.h"
#include "ui/skin_preview.h"
#include "ui/ui_theme.h"

// Builds the cards of tabs 2 and 3 and handles the taps on them. _skins and _frames fill the
// sections they get from _begin_sec; each card is made with its ownership tint, gets its box and
// state line from a _restyle method, and passes its tap to a _press method through a Handle to the
// page. A press checks ownership, writes the choice inside ProfileCommit::run and then refreshes
// what is on screen. For tower looks the shared state is tower_pick in the menu memory: empty
// shows the global sets below, a known tower id shows that tower's own looks. Rows here appear as
// cards in this order.
const std::array<Collection::SkinRow, 11> Collection::SKINS = {{
    {"auto", "Theo Chiến Dịch", "Tự đổi theo chiến dịch đang chơi.", {0.8, 0.75, 0.9}},
    {"classic", "Cổ Điển", "Đá, thép và vàng của korvelin xưa.", {1.0, 0.8, 0.4}},
    {"modern", "Tương Lai", "Mở khoá: chinh phục một chiến dịch Tương Lai.", {0.4, 0.95, 1.0}},
    {"halloween", "Halloween", "Mở khoá: chinh phục một chiến dịch Halloween.", {1.0, 0.56, 0.14}},
    {"sakura", "Hoa Anh Đào", "Mở khoá: chinh phục chiến dịch Hoa Anh Đào.", {1.0, 0.7, 0.84}},
    {"blood", "Huyết Nguyệt", "Mở khoá: Thẻ Hành Trình bậc 20 hoặc Cửa hàng Sự Kiện.", {0.95, 0.25, 0.3}},
    {"frost", "Băng Giá", "Mở khoá: điểm danh đủ 28 ngày hoặc Cửa hàng Sự Kiện.", {0.7, 0.92, 1.0}},
    {"obsidian", "Hắc Diệu Thạch", "Độc quyền Cửa hàng.", {1.0, 0.52, 0.16}},
    {"jade", "Ngọc Bích", "Độc quyền Cửa hàng.", {0.45, 0.95, 0.72}},
    {"void", "Hư Không", "Thẻ Hành Trình Cao Cấp bậc 15.", {0.75, 0.5, 1.0}},
    {"holy", "Thánh Quang", "Thẻ Hành Trình Cao Cấp bậc 30.", {1.0, 0.93, 0.62}},
}};

// The row order is the card order. "default" has to stay in the table: frame_owned grants it to
// everyone and chosen_frame falls back to it, so without its row that fallback would mark no card.
const std::array<Collection::FrameRow, 12> Collection::FRAMES = {{
    {"default", "Khung Mặc Định", "Có sẵn."},
    {"gold", "Khung Hoàng Kim", "Thẻ Hành Trình bậc 30 hoặc Cửa hàng."},
    {"blood", "Khung Huyết Ấn", "Sự kiện Săn Trùm hoặc Cửa hàng."},
    {"void", "Khung Hư Vô", "Thẻ Hành Trình bậc 10 hoặc Cửa hàng."},
    {"ember", "Khung Luyện Ngục", "Điểm danh đủ 14 ngày."},
    {"frost", "Khung Băng Hà", "Sự kiện Đêm Dài Nhất."},
    {"pumpkin", "Khung Bí Ngô", "Sự kiện Đêm Hội Bí Ngô."},
    {"sakura", "Khung Anh Đào", "Sự kiện Lễ Hội Hoa Anh Đào."},
    {"bone", "Khung Cốt Long", "Độc quyền Cửa hàng."},
    {"storm", "Khung Lôi Đình", "Độc quyền Cửa hàng."},
    {"dragon", "Khung Long Ấn", "Thẻ Hành Trình Cao Cấp bậc 10."},
    {"celestial", "Khung Thiên Sứ", "Thẻ Hành Trình Cao Cấp bậc 20."},
}};

// The keys must equal the strings that _skins and _frames pass to _begin_sec. Except for "skin"
// and "frame" they are also the item types that _cosmetic_section filters LiveOps::ITEMS by.
const std::array<Collection::CatRow, 6> Collection::CATS = {{
    {2, "skin", "Diện Mạo"},
    {2, "core", "Lõi Thành"},
    {2, "wall", "Tường Thành"},
    {3, "frame", "Khung"},
    {3, "outfit", "Trang Phục"},
    {3, "theme", "Chủ Đề Menu"},
}};

namespace {

constexpr Color CARD_FILL{0.07, 0.05, 0.08, 0.95};
constexpr Color GREY_BORDER{0.3, 0.28, 0.32};
// Multiplied into a picture when its card is built, not by the restyle methods, so a change of
// ownership shows in the picture only once the card is made anew.
constexpr Color NOT_OWNED_TINT{0.45, 0.45, 0.5, 0.75};
constexpr double SKIN_CARD_HEIGHT = 240;
constexpr double FRAME_CARD_HEIGHT = 220;
constexpr double COSMETIC_CARD_HEIGHT = 236;

void play(std::string_view sound) {
    if (Sfx* sfx = Sfx::get())
        sfx->play(sound);
}

// Null when there is no GameState; readers of tower_pick then act as if nothing were picked, which
// means all towers.
MenuMemory* memory() {
    GameState* gs = GameState::get();
    return gs ? &gs->menu : nullptr;
}

// Tests "default" before the profile, so that frame counts as owned even with no profile loaded.
// Entries of "frames" that are not strings are passed over rather than converted.
bool frame_owned(std::string_view id) {
    const Profile* profile = Profile::get();
    if (id == "default")
        return true;
    if (!profile)
        return false;
    for (const Json& f : json::get_array(profile->data, "frames"))
        if (f.is_string() && f.get<std::string>() == id)
            return true;
    return false;
}

// The global set the towers wear: a set the profile names but does not hold (or this game does not know) falls
// back to following the campaign.
std::string chosen_set() {
    // Without a profile the answer is "auto". Example: a profile naming "jade" without holding it
    // gives "auto", so the campaign card is the one marked and "jade" shows as locked.
    const Profile* profile = Profile::get();
    const std::string skin = profile ? json::get_string(profile->data, "skin", "auto") : "auto";
    const bool known = std::any_of(Collection::SKINS.begin(), Collection::SKINS.end(),
                                   [&](const Collection::SkinRow& r) { return r.id == skin; });
    return known && Collection::skin_available(skin) ? skin : "auto";
}

// The frame drawn: a frame this game does not know is drawn in the default style.
std::string chosen_frame() {
    // Unlike chosen_set this does not test ownership; _restyle_frame therefore lets the equipped
    // state win over the owned one.
    const std::string frame = LiveOps::frame();
    const bool known = std::any_of(Collection::FRAMES.begin(), Collection::FRAMES.end(),
                                   [&](const Collection::FrameRow& r) { return r.id == frame; });
    return known ? frame : "default";
}

void empty(Control* box) {
    if (!box)
        return;
    // The children leave later, not inside this loop, so the indices stay valid while it runs. The
    // delay is needed because a refill can start from the pressed signal of a tile in this very
    // box, as in _press_tw_pick, and that tile must outlive its own handler.
    for (size_t i = 0; i < box->child_count(); i++) {
        Node* n = box->child(i);
        // Hidden at once, because the callers add the new children right away and the old ones
        // would otherwise still show beside them.
        if (auto* v = dynamic_cast<Visual*>(n))
            v->visible = false;
        n->free_later();
    }
}

// A column anchored over the whole card, inset by pad, letting touches through to the card.
VBoxContainer* card_column(Button& card, double pad) {
    auto* column = card.add<VBoxContainer>();
    column->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    // Offsets run left, top, right, bottom. The far edges are measured from the right and bottom
    // anchors, so they need a negative value to move inwards: pad 10 on a 240-high card leaves a
    // column 220 high.
    column->offset[0] = pad;
    column->offset[1] = pad;
    column->offset[2] = -pad;
    column->offset[3] = -pad;
    column->set_separation(4);
    // The column covers the whole card; if it took the touches, the button beneath would not get
    // the press.
    column->mouse_filter = MouseFilter::Ignore;
    return column;
}

// Gives all five button states the same box, so a card keeps its chosen or locked look while
// hovered, pressed or focused. The feedback for a press comes from UITheme::_press_anim instead.
void set_card_box(Button& card, const StyleBox& box) {
    for (const char* look : {"normal", "hover", "pressed", "focus", "disabled"})
        card.set_style_override(look, box);
}

// The bottom-edge strip of Collection::_shade.
class Shade : public Control {
public:
    // The corners go top left, top right, bottom right, bottom left, and the colours follow the
    // same order: the two top corners are clear and the two bottom ones 90 % black, which blends
    // downwards between them.
    void draw(Canvas& canvas) override {
        const Vec2 s = size();
        canvas.draw_polygon({{0, 0}, {s.x, 0}, {s.x, s.y}, {0, s.y}},
                            std::vector<Color>{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0.9}, {0, 0, 0, 0.9}});
    }
};

} // namespace

std::unique_ptr<Control> Collection::_shade(double height) {
    auto shade = std::make_unique<Shade>();
    shade->name = "Shade";
    shade->mouse_filter = MouseFilter::Ignore;
    // Anchored to the bottom edge, so only the top offset carries the height. Example: _skin_card
    // passes 240 * 0.55 = 132, and the strip covers the card from 108 down to 240.
    shade->set_anchors_preset(LayoutPreset::BottomWide);
    shade->offset[0] = 0;
    shade->offset[2] = 0;
    shade->offset[1] = -height;
    shade->offset[3] = 0;
    return shade;
}

// ---- tab 2: decorations ---------------------------------------------------------------------------------------

void Collection::_skins() {
    _tower_looks(*_begin_sec(2, "skin"));
    _cosmetic_section(*_begin_sec(2, "core"), "core", Loc::t("Lõi Thành"));
    _cosmetic_section(*_begin_sec(2, "wall"), "wall", Loc::t("Tường Thành"));
}

void Collection::_tower_looks(VBoxContainer& sec) {
    auto* row = sec.add<GridContainer>();
    row->name = "TowerPicks";
    row->columns = 5;
    row->set_h_separation(6);
    row->set_v_separation(6);
    // Both handles must be set before the fills below, which find their containers through them
    // and return at once when a handle is empty.
    _tw_row = row;
    auto* body = sec.add<VBoxContainer>();
    body->name = "TowerLooks";
    body->set_separation(10);
    _tw_body = body;
    _fill_tw_row();
    _fill_tw_body();
}

// Rebuilds the tiles from scratch, so it serves the first build as well as every later change of
// pick or look.
void Collection::_fill_tw_row() {
    GridContainer* row = _tw_row.get();
    if (!row)
        return;
    empty(row);
    const std::string pick = memory() ? memory()->tower_pick : "";
    // The tap handlers hold a Handle rather than this, and do nothing when the page is gone.
    Handle<Collection> self(this);
    auto add = [&](const std::string& tower_id) {
        std::unique_ptr<Button> tile = LookShop::pick_tile(tower_id, pick == tower_id, Loc::t("Mọi tháp"));
        tile->name = "Pick_" + (tower_id.empty() ? std::string("all") : tower_id);
        tile->pressed.connect(tile.get(), [self, tower_id] {
            if (Collection* page = self.get())
                page->_press_tw_pick(tower_id);
        });
        row->add_child(std::move(tile));
    };
    // The empty id is the tile for all towers; it matches an empty tower_pick and so is marked
    // when no tower is chosen.
    add("");
    for (std::string_view t : LiveOps::TSKIN_TOWERS) {
        // TSKIN_TOWERS holds ids without the prefix that ItemDB and tower_pick use. A tower ItemDB
        // does not know gets no tile.
        const std::string tower_id = "tower_" + std::string(t);
        if (ItemDB::tower(tower_id))
            add(tower_id);
    }
}

// Shows one of two grids: the global sets when all towers are picked, or the looks of the picked
// tower. The old content is emptied first, as the two grids share the same body.
void Collection::_fill_tw_body() {
    VBoxContainer* body = _tw_body.get();
    if (!body)
        return;
    empty(body);
    const std::string pick = memory() ? memory()->tower_pick : "";
    // A remembered pick that ItemDB does not know gives null too, and the body then falls back to
    // the global sets.
    const TowerData* tower = pick.empty() ? nullptr : ItemDB::tower(pick);
    Handle<Collection> self(this);
    if (!tower) {
        auto* grid = body->add<GridContainer>();
        grid->name = "Skins";
        grid->columns = 2;
        grid->set_h_separation(10);
        grid->set_v_separation(10);
        for (const SkinRow& row : SKINS)
            grid->add_child(_skin_card(row));
        // Kept for _press_skin. Once a tower is picked this grid is emptied out of the body, which
        // is why _restyle_all accepts a null grid.
        _skin_grid = grid;
        _restyle_all(grid);
        return;
    }
    const Profile* profile = Profile::get();
    // An empty string means the tower has no look of its own; it equals the id of the common card
    // added first below, so that card is then the marked one.
    const std::string own = profile ? profile->tower_skin_of(pick) : "";
    int owned = 0;
    // Counts only the sets in TSKIN_SKINS. The common look is left out of both numbers, so with 2
    // sets owned out of 8 the head reads 2/8 above 9 cards.
    for (std::string_view set : LiveOps::TSKIN_SKINS)
        owned += LiveOps::owns(LookShop::item_of(pick, set)) ? 1 : 0;
    auto* head = body->add<HBoxContainer>();
    head->mouse_filter = MouseFilter::Ignore;
    Label* title = UITheme::add_to(*head, UITheme::make_title(tower->display_name, 30, GOLD, HAlign::Left));
    title->size_flags_h = SIZE_EXPAND_FILL;
    Label* count =
        UITheme::add_to(*head, UITheme::make_label(Loc::tf("Đã có %d/%d", owned, LiveOps::TSKIN_SKINS.size()), 18,
                                                   UITheme::TEXT_DIM, HAlign::Right));
    count->size_flags_v = SIZE_SHRINK_CENTER;
    auto* grid = body->add<GridContainer>();
    grid->name = "Looks";
    grid->columns = 3;
    grid->set_h_separation(8);
    grid->set_v_separation(8);
    auto add = [&](const std::string& skin) {
        std::unique_ptr<Button> card = LookShop::look_card(pick, skin, skin == own);
        card->name = "Look_" + (skin.empty() ? std::string("common") : skin);
        card->pressed.connect(card.get(), [self, pick, skin] {
            if (Collection* page = self.get())
                page->_press_tw_look(pick, skin);
        });
        grid->add_child(std::move(card));
    };
    add("");
    for (std::string_view set : LiveOps::TSKIN_SKINS)
        add(std::string(set));
}

void Collection::_press_tw_pick(const std::string& tower_id) {
    play("click");
    // The pick has to be stored before the two fills, since both read it back from the menu
    // memory. Without a GameState the page stays on all towers.
    if (MenuMemory* mem = memory())
        mem->tower_pick = tower_id;
    _fill_tw_row();
    _fill_tw_body();
}

void Collection::_press_tw_look(const std::string& tower_id, const std::string& skin) {
    play("click");
    Profile* profile = Profile::get();
    if (!profile)
        return;
    const std::string item = LookShop::item_of(tower_id, skin);
    // The common look is the empty skin and needs no ownership, so a tower can always be put back
    // to it.
    if (skin.empty() || LiveOps::owns(item)) {
        ProfileCommit::run([&] {
            profile->set_tower_skin(tower_id, skin);
            return true;
        });
        // Both parts are refilled from the profile instead of from the tapped skin, so they show
        // what the profile holds after the commit.
        _fill_tw_row();
        _fill_tw_body();
        return;
    }
    Handle<Collection> self(this);
    // A look that is not owned goes to LookShop with a callback that refills both parts. The
    // callback goes through the Handle because the page may have closed by the time it runs.
    LookShop::tap(this, item, Json(), [self] {
        if (Collection* page = self.get()) {
            page->_fill_tw_row();
            page->_fill_tw_body();
        }
    });
}

bool Collection::skin_available(std::string_view id) {
    const Profile* profile = Profile::get();
    // "auto" is no set to be held but the choice to follow the campaign, so it is available even
    // without a profile.
    return id == "auto" || (profile && profile->has_skin(id));
}

std::unique_ptr<Button> Collection::_skin_card(const SkinRow& row) {
    const std::string id(row.id);
    // Fixed for the life of the card: the picture's tint and the title's colour are taken from it
    // here, and _restyle_skin changes neither.
    const bool available = skin_available(id);
    auto card = std::make_unique<LookCard>();
    card->name = "Skin_" + id;
    card->look_id = id;
    card->accent = row.accent;
    card->focus_mode = FocusMode::None;
    card->custom_minimum_size = {0, SKIN_CARD_HEIGHT};
    card->size_flags_h = SIZE_EXPAND_FILL;
    card->clip_contents = true;
    UITheme::_press_anim(*card, UITheme::CONTENT_PRESS_SCALE);

    // The texture is looked up only to choose the layout. With one, the picture fills the card and
    // the text lies on it; without one, the preview is an ordinary first item of the column.
    const bool painted = HeroPortrait::_ui_tex("skin_" + id) != nullptr;
    auto preview = std::make_unique<SkinPreview>();
    preview->skin = id;
    preview->mouse_filter = MouseFilter::Ignore;
    if (!available)
        preview->tint = NOT_OWNED_TINT;
    VBoxContainer* column = nullptr;
    if (painted) {
        preview->corner = 14;
        preview->lift = 0.06;
        preview->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        card->add_child(std::move(preview));
        // The order of adding is the order of drawing: picture, then shade, then the text column.
        // Adding the shade last would darken the captions as well.
        card->add_child(_shade(SKIN_CARD_HEIGHT * 0.55));
        column = card_column(*card, 10);
        // Pushes the texts to the foot of the card, where the shade is darkest.
        column->alignment = BoxAlign::End;
    } else {
        column = card_column(*card, 10);
        preview->custom_minimum_size = {0, 128};
        preview->size_flags_v = SIZE_EXPAND_FILL;
        column->add_child(std::move(preview));
    }
    Label* title = UITheme::add_to(
        *column, UITheme::make_heading(Loc::t(row.name), 20, available ? row.accent : UITheme::TEXT_DIM));
    title->clip_text = true;
    title->text_overrun = OverrunBehavior::TrimEllipsis;
    card->name_label = title;
    Label* hint =
        UITheme::add_to(*column, UITheme::make_label(Loc::t(row.hint), 13, UITheme::TEXT_DIM, HAlign::Center));
    hint->autowrap = AutowrapMode::Word;
    // Left empty here; _restyle_skin at the end of this method writes the text through
    // state_label, so the handle must be set before that call.
    Label* state = UITheme::add_to(*column, UITheme::make_label("", 15, UITheme::TEXT_DIM, HAlign::Center));
    state->set_font(Art::bold_font());
    card->state_label = state;
    Handle<Collection> self(this);
    card->pressed.connect(card.get(), [self, id] {
        if (Collection* page = self.get())
            page->_press_skin(id);
    });
    _restyle_skin(*card);
    return card;
}

void Collection::_restyle_skin(LookCard& card) {
    const Profile* profile = Profile::get();
    // Without a profile no card is marked, although chosen_set then answers "auto".
    const bool chosen = profile && chosen_set() == card.look_id;
    const bool available = skin_available(card.look_id);
    StyleBox box = UITheme::box(CARD_FILL, available ? card.accent.darkened(0.5) : GREY_BORDER, 2, 14, 0);
    // The chosen set replaces the whole box: the border grows from 2 to 4 in the full accent, with
    // an unshifted shadow of 12 as a glow. Starting from a new box is what lets an earlier glow
    // vanish when another set is chosen.
    if (chosen) {
        box = UITheme::box(CARD_FILL, card.accent, 4, 14, 0);
        box.set_border(Side::Bottom, 4);
        box.shadow_color = card.accent.with_alpha(0.35);
        box.shadow_size = 12;
        box.shadow_offset = {0, 0};
    }
    set_card_box(card, box);
    if (Label* state = card.state_label.get()) {
        state->text =
            chosen ? Loc::t("✓ Đang dùng") : (available ? Loc::t("Chạm để chọn") : "🔒 " + Loc::t("Chưa mở khoá"));
        state->set_font_color(chosen ? UITheme::GOOD : UITheme::TEXT_DIM);
    }
}

void Collection::_press_skin(const std::string& id) {
    // Locked cards stay tappable and answer with the denied sound; their hint line tells how the
    // set is unlocked.
    if (!skin_available(id)) {
        play("denied");
        return;
    }
    play("click");
    Profile* profile = Profile::get();
    // Compared with the set in effect, so tapping the marked card writes nothing.
    if (!profile || chosen_set() == id)
        return;
    // The change is read back from the profile, and the lambda reports false when the id did not
    // take. If run returns false, neither the sprites nor the cards are touched.
    if (!ProfileCommit::run([&] {
            profile->set_skin(id);
            return json::get_string(profile->data, "skin", "auto") == id;
        }))
        return;
    // Done after the commit, so tower_theme() is asked when the new set is already in the profile.
    // The sprites get the theme it returns rather than id, since "auto" names no theme itself.
    if (Services* services = Services::get())
        if (Sprites* sprites = Sprites::get())
            sprites->refresh_skin(services->tower_theme());
    // The tower tiles are rebuilt, while the set cards keep their nodes and only change box and
    // state line.
    _fill_tw_row();
    _restyle_all(_skin_grid.get());
}

// ---- tab 3: frames, outfits, themes ---------------------------------------------------------------------------

void Collection::_frames() {
    if (Profile::get())
        LiveOps::frame();
    VBoxContainer* sec = _begin_sec(3, "frame");
    auto* grid = sec->add<GridContainer>();
    grid->name = "Frames";
    grid->columns = 2;
    grid->set_h_separation(10);
    grid->set_v_separation(10);
    for (const FrameRow& row : FRAMES)
        grid->add_child(_frame_card(row));
    _frame_grid = grid;
    _cosmetic_section(*_begin_sec(3, "outfit"), "outfit", Loc::t("Trang Phục Anh Hùng"));
    _cosmetic_section(*_begin_sec(3, "theme"), "theme", Loc::t("Chủ Đề Menu"));
}

std::unique_ptr<Button> Collection::_frame_card(const FrameRow& row) {
    const std::string id(row.id);
    const bool owned = frame_owned(id);
    const Profile* profile = Profile::get();
    auto card = std::make_unique<LookCard>();
    card->name = "Frame_" + id;
    card->look_id = id;
    card->focus_mode = FocusMode::None;
    card->custom_minimum_size = {0, FRAME_CARD_HEIGHT};
    card->size_flags_h = SIZE_EXPAND_FILL;
    card->clip_contents = true;
    UITheme::_press_anim(*card, UITheme::CONTENT_PRESS_SCALE);
    VBoxContainer* column = card_column(*card, 10);
    // Room around the portrait: drawn frames reach past its square.
    auto* room = column->add<Control>();
    // The portrait is 84 square, so a height of 124 leaves 20 above and 20 below it for the parts
    // of a frame that stick out.
    room->custom_minimum_size = {0, 124};
    room->mouse_filter = MouseFilter::Ignore;
    // The player's current hero sits in every frame; "storm" stands in when there is no profile.
    std::unique_ptr<HeroPortrait> portrait = HeroPortrait::make(profile ? profile->hero() : "storm", 84);
    // Each card shows its own frame, whatever frame is equipped.
    portrait->frame_override = id;
    portrait->anim_every = 4;
    if (!owned)
        portrait->tint = NOT_OWNED_TINT;
    portrait->set_anchors_preset(LayoutPreset::Center);
    // Offsets from the centre, half of 84 on each side. They must change together with the size
    // passed to make, or the portrait is no longer centred at its own size.
    portrait->offset[0] = -42;
    portrait->offset[2] = 42;
    portrait->offset[1] = -42;
    portrait->offset[3] = 42;
    room->add_child(std::move(portrait));
    Label* title = UITheme::add_to(
        *column, UITheme::make_heading(Loc::t(row.name), 19, owned ? UITheme::WHITE : UITheme::TEXT_DIM));
    title->clip_text = true;
    title->text_overrun = OverrunBehavior::TrimEllipsis;
    card->name_label = title;
    Label* hint =
        UITheme::add_to(*column, UITheme::make_label(Loc::t(row.hint), 13, UITheme::TEXT_DIM, HAlign::Center));
    hint->autowrap = AutowrapMode::Word;
    Label* state = UITheme::add_to(*column, UITheme::make_label("", 15, UITheme::TEXT_DIM, HAlign::Center));
    state->set_font(Art::bold_font());
    card->state_label = state;
    Handle<Collection> self(this);
    card->pressed.connect(card.get(), [self, id] {
        if (Collection* page = self.get())
            page->_press_frame(id);
    });
    _restyle_frame(*card);
    return card;
}

void Collection::_restyle_frame(LookCard& card) {
    // Three looks: equipped has a full gold border 3 wide, owned a faint gold one 2 wide, locked a
    // grey one 2 wide. Without a profile nothing counts as equipped.
    const bool equipped = Profile::get() && chosen_frame() == card.look_id;
    const bool owned = frame_owned(card.look_id);
    const Color border = equipped ? GOLD : (owned ? GOLD.with_alpha(0.35) : GREY_BORDER);
    set_card_box(card, UITheme::box(CARD_FILL, border, equipped ? 3 : 2, 14, 0));
    if (Label* state = card.state_label.get()) {
        state->text =
            equipped ? Loc::t("✓ Đang dùng") : (owned ? Loc::t("Chạm để chọn") : "🔒 " + Loc::t("Chưa mở khoá"));
        state->set_font_color(equipped ? UITheme::GOOD : UITheme::TEXT_DIM);
    }
}

void Collection::_press_frame(const std::string& id) {
    if (!frame_owned(id)) {
        play("denied");
        return;
    }
    play("click");
    if (!Profile::get() || chosen_frame() == id)
        return;
    // LiveOps::frame() is read back after the write, and only a frame that really took leads to
    // restyling.
    if (!ProfileCommit::run([&] {
            LiveOps::set_frame(id);
            return LiveOps::frame() == id;
        }))
        return;
    // The whole grid is restyled, because the card that was equipped before must lose its mark
    // too.
    _restyle_all(_frame_grid.get());
}

// ---- cosmetic sections ----------------------------------------------------------------------------------------

void Collection::_cosmetic_section(VBoxContainer& sec, const std::string& kind, const std::string& title) {
    // Collects the ids first, as the head with its count stands above the grid. An item counts as
    // owned only when a profile is loaded, and table order is kept.
    std::vector<std::string> items;
    int owned = 0;
    for (const LiveOpsItem& item : LiveOps::ITEMS) {
        if (LiveOps::item_type(item.id) != kind)
            continue;
        items.push_back(item.id);
        owned += Profile::get() && LiveOps::owns(item.id) ? 1 : 0;
    }
    auto* head = sec.add<HBoxContainer>();
    head->mouse_filter = MouseFilter::Ignore;
    Label* heading = UITheme::add_to(*head, UITheme::make_title(title, 30, GOLD, HAlign::Left));
    heading->size_flags_h = SIZE_EXPAND_FILL;
    Label* count = UITheme::add_to(
        *head, UITheme::make_label(Loc::tf("Đã có %d/%d", owned, items.size()), 18, UITheme::TEXT_DIM, HAlign::Right));
    count->size_flags_v = SIZE_SHRINK_CENTER;
    auto* grid = sec.add<GridContainer>();
    grid->name = "Cosmetics_" + kind;
    grid->columns = 2;
    grid->set_h_separation(10);
    grid->set_v_separation(10);
    // The default card takes the slot's item off. Outfits have none because they belong to single
    // heroes; tapping a worn outfit removes it for its hero. Example: 5 "core" items give 6 cards
    // under a total of 5, while 5 outfits give 5 cards.
    if (kind != "outfit")
        grid->add_child(_cosmetic_card("", kind));
    for (const std::string& item : items)
        grid->add_child(_cosmetic_card(item, kind));
    // _cosmetic_card does not style itself, so this call gives the new cards their first box and
    // state line.
    _restyle_all(grid);
}

std::unique_ptr<Button> Collection::_cosmetic_card(const std::string& item, const std::string& kind) {
    // The empty id is the default entry, which belongs to everyone.
    const bool owned = item.empty() || (Profile::get() && LiveOps::owns(item));
    auto card = std::make_unique<CosmeticCard>();
    card->name = "Cosmetic_" + (item.empty() ? kind + "_default" : item);
    card->item_id = item;
    card->kind = kind;
    card->focus_mode = FocusMode::None;
    card->custom_minimum_size = {0, COSMETIC_CARD_HEIGHT};
    card->size_flags_h = SIZE_EXPAND_FILL;
    card->clip_contents = true;
    UITheme::_press_anim(*card, UITheme::CONTENT_PRESS_SCALE);
    VBoxContainer* column = card_column(*card, 10);
    if (kind == "outfit") {
        const std::string value = LiveOps::item_value(item);
        // An outfit's value is a hero and an outfit joined by a colon: "a:b" shows hero "a" in
        // outfit "b". With no colon find gives npos, substr then takes the whole value as the
        // hero, and "-" is passed as the outfit.
        const size_t colon = value.find(':');
        auto* room = column->add<Control>();
        room->custom_minimum_size = {0, 150};
        room->mouse_filter = MouseFilter::Ignore;
        std::unique_ptr<HeroPortrait> portrait = HeroPortrait::make(value.substr(0, colon), 100);
        portrait->outfit_override = colon == std::string::npos ? "-" : value.substr(colon + 1);
        portrait->anim_every = 4;
        if (!owned)
            portrait->tint = NOT_OWNED_TINT;
        portrait->set_anchors_preset(LayoutPreset::Center);
        // Half of the portrait's 100 on each side of the centre; the room of 150 leaves 25 above
        // and below.
        portrait->offset[0] = -50;
        portrait->offset[2] = 50;
        portrait->offset[1] = -50;
        portrait->offset[3] = 50;
        room->add_child(std::move(portrait));
    } else {
        std::unique_ptr<ItemPreview> preview = ItemPreview::make(item, {0, 150});
        // Needed for the default card: its empty item id does not tell the preview which slot it
        // stands for.
        preview->kind_override = kind;
        preview->mouse_filter = MouseFilter::Ignore;
        preview->size_flags_v = SIZE_EXPAND_FILL;
        if (!owned)
            preview->tint = NOT_OWNED_TINT;
        column->add_child(std::move(preview));
    }
    Label* title =
        UITheme::add_to(*column, UITheme::make_heading(item.empty() ? Loc::t("Mặc định") : LiveOps::item_name(item), 18,
                                                       owned ? UITheme::WHITE : UITheme::TEXT_DIM));
    title->clip_text = true;
    title->text_overrun = OverrunBehavior::TrimEllipsis;
    Label* state = UITheme::add_to(*column, UITheme::make_label("", 15, UITheme::TEXT_DIM, HAlign::Center));
    state->set_font(Art::bold_font());
    card->state_label = state;
    Handle<Collection> self(this);
    // The raw pointer is held only by the card's own pressed connection, so it is used while that
    // card is the one being tapped.
    CosmeticCard* raw = card.get();
    card->pressed.connect(card.get(), [self, raw] {
        if (Collection* page = self.get())
            page->_press_cosmetic(*raw);
    });
    return card;
}

void Collection::_press_cosmetic(CosmeticCard& card) {
    const bool owned = card.item_id.empty() || (Profile::get() && LiveOps::owns(card.item_id));
    // The default entry counts as owned without a profile, so the profile is tested again: there
    // is nowhere to write the choice.
    if (!owned || !Profile::get()) {
        play("denied");
        return;
    }
    play("click");
    const std::string item = card.item_id;
    const std::string kind = card.kind;
    ProfileCommit::run([&] {
        // Three cases: the default card clears the slot, a tap on the equipped item takes it off,
        // and another owned item is put on. Cards of one kind thus act as a switch, unlike set and
        // frame cards, where tapping the chosen one changes nothing.
        if (item.empty()) {
            LiveOps::equip(kind, "");
        } else if (LiveOps::is_equipped(item)) {
            if (kind == "outfit") {
                const std::string value = LiveOps::item_value(item);
                // An outfit is taken off by hero, not by slot: for the value "a:b" only hero "a"
                // loses its outfit, and other heroes keep theirs.
                LiveOps::unequip_outfit(value.substr(0, value.find(':')));
            } else {
                LiveOps::equip(kind, "");
            }
        } else {
            LiveOps::equip(kind, item);
        }
        return true;
    });
    // A theme also colours the page the player is looking at, so it is applied at once and not
    // just on the next visit.
    if (kind == "theme")
        _retheme_backdrop();
    // All cosmetic sections share this handler, so the grid is found through the card's parent.
    // Its other cards are restyled as well, since the item worn before has lost its place.
    if (auto* grid = dynamic_cast<GridContainer*>(card.parent()))
        _restyle_all(grid);
}

void Collection::_retheme_backdrop() {
    // "" (the theme taken off) brings back the page's own colours.
    const std::string theme = LiveOps::equipped_value("theme");
    // Looks only at direct children of the page and skips a backdrop already waiting to be freed.
    for (size_t i = 0; i < child_count(); i++)
        if (auto* backdrop = dynamic_cast<Backdrop*>(child(i)); backdrop && !backdrop->is_queued_for_free())
            backdrop->apply_theme(theme);
}

// Refreshes cards in place, without building nodes, so the layout stays as it is. A null grid is
// accepted, for example when the set grid has given way to a tower's looks.
void Collection::_restyle_all(GridContainer* grid) {
    if (!grid)
        return;
    for (size_t i = 0; i < grid->child_count(); i++) {
        Node* n = grid->child(i);
        if (n->is_queued_for_free())
            continue;
        // Set and frame cards share the LookCard type, so the name given at creation tells them
        // apart: a card whose name starts with "Frame_" is a frame and any other a set. Changing
        // that prefix in _frame_card means changing it here too.
        if (auto* c = dynamic_cast<CosmeticCard*>(n))
            _restyle_cosmetic(*c);
        else if (auto* l = dynamic_cast<LookCard*>(n))
            l->name.starts_with("Frame_") ? _restyle_frame(*l) : _restyle_skin(*l);
    }
}
