#pragma once
// A night of the packed content's first campaign fought on screen: a battle with its HUD in a tree with a UI
// system, the game's services over a temporary user folder and a stopped clock. Taps are SDL mouse events through
// the platform's event pump and every input stage of the tree, so that a tap the HUD does not take reaches the
// battle's own tap routing, as in the game.
//
// "blood_moon" night 1 is fought on "map_gate": slots 0 (290, 210), 1 (80, 250), 2 (640, 360) ...; wall places
// 0 (283, 330), 1 (427, 600), 2 (360, 956); three waves. The run starts with 240 gold; archer 70, cannon 100.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/hud/battle_hud.h"
#include "data/item_db.h"
#include "data/map_data.h"
#include "engine/core/rng.h"
#include "engine/core/scene_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "services/game_state.h"
#include "services/transition.h"
#include "towers/tower.h"
#include "ui/kit_fixture.h"
#include "ui/modal_popup.h"

class HudTest : public KitTest {
protected:
    void SetUp() override {
        ItemDB::clear_cache();
        Rng::global().seed(11);
        gs().set_campaign("blood_moon");
        gs().new_game();
        // The run save the city leaves before a night, which a revive goes back to.
        gs().save_game();
        SceneRegistry::register_scene(std::string(GameState::SCENE_BATTLE), [] { return std::make_unique<Battle>(); });
        for (std::string_view scene :
             {GameState::SCENE_MENU, GameState::SCENE_CITY, GameState::SCENE_CAMPAIGNS, GameState::SCENE_CHALLENGES})
            SceneRegistry::register_scene(std::string(scene),
                                          [scene] { return std::make_unique<Node>(std::string(scene)); });
    }
    void TearDown() override {
        tree.set_root(nullptr);
        SceneRegistry::clear();
        ItemDB::clear_cache();
    }

    GameState& gs() { return *GameState::get(); }

    // A battle of the run's current night on screen, set up and laid out. A viewport can be given (visible, safe).
    Battle& start(std::optional<std::pair<Rect2, Rect2>> viewport = std::nullopt) {
        auto made = std::make_unique<Battle>();
        if (viewport)
            made->set_viewport(viewport->first, viewport->second);
        _battle = made.get();
        tree.set_root(std::move(made));
        frame();
        return *_battle;
    }
    Battle& b() { return *_battle; }
    BattleHud& hud() { return *_battle->hud; }
    // The battle now in the tree (a revive makes a new one).
    Battle* current_battle() { return dynamic_cast<Battle*>(tree.root()); }

    // A tap on a point of the battlefield (stage units of the battle).
    void tap_field(Vec2 battle_point) { tap(b().to_global(battle_point)); }
    void tap_slot(int slot) { tap_field(b().map->slots[static_cast<size_t>(slot)]); }
    void tap_control(const Control* c) {
        ASSERT_TRUE(c);
        tap(centre(c));
    }

    // Frames until the scene transition has finished (a few seconds at most); false when it never did.
    bool settle() {
        for (int i = 0; i < 600; i++) {
            frame();
            Transition* t = Transition::get();
            if (!t || !t->busy())
                return true;
        }
        return false;
    }

    // Seconds of frames at 60 a second.
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); i++)
            frame();
    }

public:
    // ---- finding things ----
    template <class T> static void collect(Node* n, std::vector<T*>& out) {
        if (!n || n->is_queued_for_free())
            return;
        if (auto* t = dynamic_cast<T*>(n))
            out.push_back(t);
        for (size_t i = 0; i < n->child_count(); i++)
            collect(n->child(i), out);
    }
    static Button* button(Node* in, const std::string& text) {
        std::vector<Button*> all;
        collect(in, all);
        for (Button* b : all)
            if (b->text == text)
                return b;
        return nullptr;
    }
    static Button* named(Node* in, const std::string& name) {
        std::vector<Button*> all;
        collect(in, all);
        for (Button* b : all)
            if (b->name == name)
                return b;
        return nullptr;
    }
    // Every label's text under a node, in tree order.
    static std::vector<std::string> texts(Node* in) {
        std::vector<Label*> all;
        collect(in, all);
        std::vector<std::string> out;
        for (Label* l : all)
            out.push_back(l->text);
        return out;
    }
    static bool has_text(Node* in, const std::string& text) {
        for (const std::string& t : texts(in))
            if (t == text)
                return true;
        return false;
    }
    static bool has_text_containing(Node* in, const std::string& part) {
        for (const std::string& t : texts(in))
            if (t.find(part) != std::string::npos)
                return true;
        return false;
    }

protected:
    ModalPopup* popup() { return hud().has_popup() ? hud().popup() : nullptr; }

private:
    Battle* _battle = nullptr;
};
