#pragma once
// The collection page ("Bộ Sưu Tập", scene GameState::SCENE_COLLECTION): four tabs — the bestiary of every enemy
// kind met or not yet met, the achievements with their claims, the decorations (tower looks for all towers or one,
// core and wall decor) and the frames (portrait frames, hero outfits, menu themes). The last two tabs split into
// categories chosen in a sidebar. The page remembers its tab, categories and chosen tower for the program run.
// Choices are written through the profile and live ops and saved at once; a choice restyles the cards in place,
// only a claim rebuilds its tab. The tables of global looks and frames, the summary header, the card restyling and
// the caption shade are shared with the profile page, the UI kit and the live-ops pages.
//
// The class is split by concern: collection.cpp (the page, tabs, sidebar, bestiary, achievements) and
// collection_looks.cpp (tower looks, cosmetics, frames).

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "ui/menu_screen.h"

class GridContainer;
class Label;
class VBoxContainer;
struct Achievement;

class Collection : public MenuScreen {
public:
    static constexpr Color GOLD{1.0, 0.8, 0.4};
    static constexpr Color CRIMSON{1.0, 0.45, 0.5};

    // A global tower-look set: its id, its name and unlock hint (Vietnamese, looked up when shown), its colour.
    struct SkinRow {
        std::string_view id;
        std::string_view name;
        std::string_view hint;
        Color accent;
    };
    static const std::array<SkinRow, 11> SKINS;
    // A portrait frame.
    struct FrameRow {
        std::string_view id;
        std::string_view name;
        std::string_view hint;
    };
    static const std::array<FrameRow, 12> FRAMES;
    // A sidebar category of tab 2 or 3.
    struct CatRow {
        int tab;
        std::string_view key;
        std::string_view label;
    };
    static const std::array<CatRow, 6> CATS;
    static constexpr std::array<std::string_view, 4> TAB_LABELS = {"Quái Vật", "Thành Tựu", "Trang Trí", "Khung"};

    // The bestiary's enemies met first in one campaign.
    struct Section {
        std::string campaign;
        std::vector<std::string> enemies;
    };

    // A card of the decoration and frame tabs, tagged with what its look depends on.
    class CosmeticCard : public Button {
    public:
        // "" for the default entry of its kind.
        std::string item_id;
        // The equipment slot the item goes in ("theme", "core", "wall", "frame" …).
        std::string kind;
        // The card's state line.
        Handle<Label> state_label;
    };
    // A global-look or frame card: the set or frame id, its colour, its state line.
    class LookCard : public Button {
    public:
        std::string look_id;
        Color accent = GOLD;
        Handle<Label> state_label;
        Handle<Label> name_label;
    };

    Collection();

    // ---- shared with other pages ----
    // A centred 22-px heading in colour over a 14-px bar of ratio.
    static std::unique_ptr<VBoxContainer> _summary(std::string text, double ratio, const Color& colour);
    // The card's box and state line for whether its item is owned and selected.
    static void _restyle_cosmetic(CosmeticCard& card);
    // A strip on the bottom edge of its parent, height units tall, from transparent to 90 % black, letting touches
    // through: the foot of a picture darkened under a caption.
    static std::unique_ptr<Control> _shade(double height);

    // ---- rules the page shows (public for tests and the profile page) ----
    // Every enemy kind of every campaign once, by section, in group and campaign order; unknown kinds are left out.
    static std::vector<Section> bestiary_sections();
    static std::vector<std::string> bestiary_roster();
    // 0 claimable, 1 not unlocked, 2 claimed.
    static int _ach_rank(std::string_view id);
    // The metric over the target, held to 0..1.
    static double _progress(const Achievement& row);
    // The achievement table by rank, then progress (highest first).
    static std::vector<const Achievement*> sorted_achievements();
    // The global set is available: "auto", or owned.
    static bool skin_available(std::string_view id);
    static void _restyle_skin(LookCard& card);
    static void _restyle_frame(LookCard& card);

    // ---- what the page does (public for tests and tools) ----
    void _show(int tab);
    void _select_cat(int tab, const std::string& cat);
    // An id, or "" for all; the medals granted, 0 when nothing could be claimed.
    int64_t _claim_achievement(const std::string& id);
    void _enemy_popup(const std::string& id, const Color& accent);
    void _press_skin(const std::string& id);
    void _press_frame(const std::string& id);
    void _press_cosmetic(CosmeticCard& card);
    void _press_tw_pick(const std::string& tower_id);
    void _press_tw_look(const std::string& tower_id, const std::string& skin);
    // The section of a tab's category on the shown page set, or null.
    VBoxContainer* section(int tab, std::string_view cat) const;
    // The sidebar of a tab, or null.
    VBoxContainer* sidebar(int tab) const;

protected:
    std::string _title() const override;
    bool _show_charms() const override { return true; }
    void _build() override;

private:
    struct SectionRef {
        int tab;
        std::string cat;
        Handle<VBoxContainer> box;
    };

    void _build_tab(int tab);
    void _bestiary();
    void _achievements();
    void _skins();
    void _frames();
    std::unique_ptr<Button> _enemy_tile(const std::string& id, const Color& accent);
    std::unique_ptr<Control> _achievement_row(const Achievement& row);
    VBoxContainer* _sidebar_for(int tab);
    VBoxContainer* _begin_sec(int tab, const std::string& cat);
    void _tower_looks(VBoxContainer& sec);
    void _fill_tw_row();
    void _fill_tw_body();
    std::unique_ptr<Button> _skin_card(const SkinRow& row);
    std::unique_ptr<Button> _frame_card(const FrameRow& row);
    void _cosmetic_section(VBoxContainer& sec, const std::string& kind, const std::string& title);
    std::unique_ptr<Button> _cosmetic_card(const std::string& item, const std::string& kind);
    void _restyle_all(GridContainer* grid);
    // The page's backdrop in the equipped menu theme, or in the default colours when none is equipped.
    void _retheme_backdrop();

    Handle<VBoxContainer> _sidebars[2];
    std::vector<SectionRef> _sections;
    Handle<GridContainer> _tw_row;
    Handle<VBoxContainer> _tw_body;
    Handle<GridContainer> _skin_grid;
    Handle<GridContainer> _frame_grid;
};
