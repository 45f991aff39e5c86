#pragma once
// The campaign select screen ("Chọn Chiến Dịch"): every campaign in three groups behind tabs, a difficulty tier
// picked with the seals, and on each campaign's card how far the player has come at that tier. A card opens the
// campaign's popup, from which a run is started, restarted at an open tier or continued, and the city follows.
// It builds its own frame (backdrop, margins, title, back button, popup layer) rather than the menu pages' one, as
// it shows no currency. Its static helpers (open tiers, the five-star difficulty, a campaign's emblem) serve other
// screens too.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/json.h"
#include "engine/ui/control.h"
#include "engine/ui/style_box.h"

class Button;
class HBoxContainer;
class Label;
class ModalPopup;
class ScrollContainer;
class TierSelector;
class VBoxContainer;

class CampaignSelect : public Control {
public:
    // Group id to its tab's label (looked up when shown), in tab order.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> GROUP_NAMES = {
        {{"classic", "Cổ Điển"}, {"modern", "Tương Lai"}, {"limited", "Giới Hạn"}}};

    // The drawn overlay of a tab: side diamonds, the underline of the active tab and the limited tab's pumpkin.
    class TabOrnament : public Control {
    public:
        TabOrnament();
        bool active = false;
        bool badge = false;
        void draw(Canvas& canvas) override;
    };

    CampaignSelect();

    // Shows group gid alone, restyled for the selected tier, scrolled to the top; its cards slide in when the
    // group changed.
    void show_group(const std::string& gid);

    // Tier 0 is always open; tier 1 opens with a base-tier victory (or any tier won), tier t ≥ 2 with a victory at
    // tier t − 1 or above.
    static bool tier_unlocked(std::string_view cid, int tier);
    // The campaign's difficulty (2 when absent, held to 1..5) as five stars, the first ones filled. Not translated.
    static std::string difficulty_stars(std::string_view cid);
    // A square of icon_size showing the campaign: its packed picture assets/ui/campaign_<id>.png covering the
    // square when there is one, else its boss ("emblem_enemy", "enemy_boss" when absent) standing still.
    static std::unique_ptr<Control> campaign_emblem(const Json& campaign, double icon_size);
    // The tier of a run save: its "tier", else 1 for the older "nightmare" flag, else 0.
    static int save_tier(const Json& save);

    // ---- parts, for tests and tools ----
    // The group and tier chosen last (kept for the program run).
    static std::string selected_group();
    static int selected_tier();
    Button* tab(std::string_view gid) const;
    TierSelector* tier_selector() const;
    // The group's box (null until built) and its campaign cards in order.
    VBoxContainer* group_box(std::string_view gid) const;
    std::vector<Button*> cards(std::string_view gid) const;
    Button* card(std::string_view cid) const;
    // A card's status line, stars and top-tier labels, and its pips.
    Label* status_label(std::string_view cid) const;
    Label* stars_label(std::string_view cid) const;
    Label* top_label(std::string_view cid) const;
    std::vector<Control*> pips(std::string_view cid) const;
    Button* back_button() const;
    ScrollContainer* list() const;
    ModalPopup* popup() const;
    // Pressing the card of cid, as a tap does (the ended notice or the campaign popup).
    void _on_card_pressed(const std::string& cid);

    void on_enter() override;
    void on_exit() override;
    void update(double dt) override;

private:
    struct CardState {
        std::string cid;
        Handle<Button> button;
        Handle<Control> content;
        Handle<VBoxContainer> tier_box;
        std::array<StyleBox, 3> base;
        bool tiered = false;
        Json progress = Json::object();
        Json save = Json::object();
        Handle<HBoxContainer> pip_row;
        Handle<Label> status;
        Handle<Label> top;
        Handle<Control> gap;
        Handle<Label> stars;
    };
    struct GroupState {
        Handle<VBoxContainer> box;
        // The tier the cards were styled for; −1 for a box without cards.
        int tier = -1;
        std::vector<CardState> cards;
    };

    void _build();
    std::unique_ptr<Button> _make_tab(const std::string& gid);
    GroupState& _group_box(const std::string& gid);
    std::unique_ptr<Button> _make_card(const std::string& cid, CardState& state);
    std::unique_ptr<Control> _make_coming_soon();
    void _refresh_group_tier(const std::string& gid);
    void _apply_tier(CardState& card);
    void _slide_in(Control* child, int index);
    void _pulse_group(const std::string& gid);
    void _on_tier_changed(int tier);
    const CardState* _card_state(std::string_view cid) const;

    // ---- the campaign popup and the ways into a run ----
    void _confirm_restart(const std::string& cid, int tier);
    void _continue_campaign(const std::string& cid);
    void _start_campaign(const std::string& cid, int tier);
    ModalPopup* _open_popup(std::unique_ptr<ModalPopup> popup);

    std::map<std::string, Handle<Button>> _tabs;
    std::map<std::string, Handle<Control>> _ornaments;
    std::map<std::string, GroupState> _groups;
    Handle<TierSelector> _tiers;
    Handle<ScrollContainer> _scroll;
    Handle<VBoxContainer> _list;
    Handle<Button> _back;
    Handle<Control> _popup_layer;
    bool _built = false;
    // The groups still to build in the background, one a frame.
    std::vector<std::string> _prebuild;
};
