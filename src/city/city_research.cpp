// City, the research tab: a row of the three branches with their progress, the technologies of the branch shown as
// cards in their state (researched, locked, open), and the popup through which one is researched.

#include <algorithm>

#include "city/city.h"
#include "data/item_db.h"
#include "data/tech_data.h"
#include "engine/core/format.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "services/sfx.h"
#include "ui/icon.h"
#include "ui/modal_popup.h"

namespace {

constexpr Color LOCKED_TINT{0.45, 0.45, 0.5, 0.8};
constexpr Color MISSING{1.0, 0.62, 0.55};
constexpr double BRANCH_H = 70;
constexpr double TECH_CARD_H = 150;

// The root itself keeps its mouse filter, so a button goes on taking presses while the labels on
// its face let them through. Call it after the children are added, since later ones are not
// reached. Nodes that are not Controls are left alone, but their children are still visited.
void ignore_pointer(Node* root) {
    for (size_t i = 0; i < root->child_count(); i++) {
        if (auto* c = dynamic_cast<Control*>(root->child(i)))
            c->mouse_filter = MouseFilter::Ignore;
        ignore_pointer(root->child(i));
    }
}

} // namespace

// Rebuilds the whole tab from GameState and _research_branch, so a change of either shows only
// after this runs.
void City::_refresh_research() {
    VBoxContainer* list = _research_list.get();
    if (!list)
        return;
    // The old children are freed later, not now, because a branch button's own press leads here
    // and that button is among them. It also keeps the child count steady while the loop runs; the
    // new row and grid are appended behind the old ones.
    for (size_t i = 0; i < list->child_count(); i++)
        list->child(i)->free_later();
    auto* row = list->add<HBoxContainer>();
    row->name = "Branches";
    row->set_separation(10);
    row->mouse_filter = MouseFilter::Ignore;
    // An id that matches no branch leaves the first one chosen, so the grid has a branch to filter
    // by.
    const Branch* shown = &BRANCHES[0];
    for (const Branch& b : BRANCHES)
        if (b.id == _research_branch)
            shown = &b;
    for (const Branch& b : BRANCHES)
        row->add_child(_make_branch_button(b));

    auto* grid = list->add<GridContainer>();
    grid->name = "Techs";
    grid->columns = 2;
    grid->set_h_separation(10);
    grid->set_v_separation(10);
    grid->size_flags_h = SIZE_EXPAND_FILL;
    for (const TechData* tech : ItemDB::techs())
        if (tech && tech->branch == shown->id)
            grid->add_child(_make_tech_card(*tech, shown->colour));
}

// A technology counts once, as done or as ready, because the researched test comes first. With 6
// in the branch, 2 researched and 1 that can be researched now, the face reads "2/6  ●". Without a
// GameState both counts stay 0.
std::unique_ptr<Button> City::_make_branch_button(const Branch& branch) {
    const GameState* gs = GameState::get();
    int total = 0, done = 0, ready = 0;
    for (const TechData* tech : ItemDB::techs()) {
        if (!tech || tech->branch != branch.id)
            continue;
        total++;
        if (gs && gs->has_tech(tech->id))
            done++;
        else if (gs && gs->can_research(*tech))
            ready++;
    }
    const bool shown = branch.id == _research_branch;
    std::unique_ptr<Button> button = UITheme::make_button("", BRANCH_H, shown ? branch.colour : UITheme::NONE, true);
    button->name = "Branch_" + std::string(branch.id);
    button->size_flags_h = SIZE_EXPAND_FILL;
    auto* face = button->add<VBoxContainer>();
    face->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    face->alignment = BoxAlign::Center;
    face->set_separation(0);
    UITheme::add_to(
        *face, UITheme::make_heading(Loc::t(branch.name), 18, shown ? UITheme::WHITE : UITheme::TEXT, HAlign::Center));
    UITheme::add_to(*face, UITheme::make_label(fmt("%d/%d", total == 0 ? 0 : done, total) + (ready > 0 ? "  ●" : ""),
                                               16, ready > 0 ? UITheme::WARN : UITheme::TEXT_DIM, HAlign::Center));
    // Has to come after the heading and the count are on the face, or they would keep their own
    // mouse filters.
    ignore_pointer(button.get());
    // The callback keeps a string of its own, so it does not hold on to the branch parameter after
    // this method returns.
    const std::string id(branch.id);
    button->pressed.connect(this, [this, id] {
        _research_branch = id;
        _refresh_research();
    });
    return button;
}

// A card is researched, locked or open, tested in that order. Cost plays no part: an open
// technology the player cannot pay for looks the same here, and only the popup's option is
// disabled. Without a GameState every card counts as locked and lists all its requirements.
std::unique_ptr<Button> City::_make_tech_card(const TechData& tech, const Color& branch_colour) {
    const GameState* gs = GameState::get();
    const bool researched = gs && gs->has_tech(tech.id);
    const bool open = !researched && gs && gs->tech_requirements_met(tech);
    std::vector<std::unique_ptr<Control>> lines;
    Color accent = UITheme::NONE;
    Color title = UITheme::WHITE;
    Color desc = UITheme::TEXT;
    std::unique_ptr<Control> icon = Icon::for_tech(tech, 60);
    if (researched) {
        lines.push_back(UITheme::make_heading(Loc::t("✓ Đã nghiên cứu"), 16, UITheme::GOOD, HAlign::Left));
        accent = UITheme::GOOD.darkened(0.35);
    } else if (!open) {
        std::string missing;
        for (const std::string& need : tech.requires_) {
            // Only what is still missing is named: with a and b required and a researched, the
            // note lists b alone. A requirement that ItemDB does not know appears under its raw
            // id.
            if (gs && gs->has_tech(need))
                continue;
            const TechData* other = ItemDB::tech(need);
            missing += (missing.empty() ? "" : ", ") + (other ? other->display_name : need);
        }
        lines.push_back(UITheme::make_note(Loc::t("Cần: ") + missing, 15, MISSING));
        icon->tint = LOCKED_TINT;
        title = desc = UITheme::TEXT_DIM;
    } else {
        lines.push_back(UITheme::make_cost_row(tech.cost, 17));
        accent = branch_colour;
    }
    lines.push_back(UITheme::make_note(tech.description, 15, desc));
    std::unique_ptr<Button> card =
        UITheme::make_card(std::move(icon), tech.display_name, std::move(lines), accent, TECH_CARD_H, title);
    card->name = "Tech_" + tech.id;
    card->size_flags_h = SIZE_EXPAND_FILL;
    const std::string id = tech.id;
    card->pressed.connect(this, [this, id] { _on_tech_pressed(id); });
    return card;
}

// Cards can be pressed in every state. The technology and its state are looked up again at the
// press, so the popup follows GameState as it is now, not as it was when the card was built.
void City::_on_tech_pressed(const std::string& id) {
    const GameState* gs = GameState::get();
    const TechData* tech = ItemDB::tech(id);
    if (!gs || !tech)
        return;
    std::unique_ptr<ModalPopup> popup;
    if (gs->has_tech(id)) {
        popup = ModalPopup::create(tech->display_name, tech->description + "\n\n" + Loc::t("Đã nghiên cứu."));
    } else if (gs->tech_requirements_met(*tech)) {
        // Whether the cost can be paid is settled when the popup opens and decides if the option
        // can be pressed.
        popup = ModalPopup::create(tech->display_name, tech->description,
                                   {PopupOption(
                                       Loc::tf("Nghiên cứu: %s", GameState::cost_to_text(tech->cost)), UITheme::TECH,
                                       [this, id] { _do_research(id); }, gs->can_afford(tech->cost))});
    } else {
        popup = ModalPopup::create(tech->display_name,
                                   tech->description + "\n\n" + Loc::t("Cần nghiên cứu trước những công nghệ khác."));
    }
    _open_popup(std::move(popup));
}

// GameState::research has the last word: when it refuses, nothing happens and no sound plays.
// There is no refresh here because the screen refreshes when the popup that called this closes.
void City::_do_research(const std::string& id) {
    GameState* gs = GameState::get();
    if (!gs || !gs->research(id))
        return;
    if (Sfx* sfx = Sfx::get())
        sfx->play("research");
}
