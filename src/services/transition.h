#pragma once
// Every change of screen goes through here: the screen fades to near-black, the next scene is built on a loading
// thread meanwhile, the tree switches to it, the cover waits until the new scene has drawn its first frame and draws
// a calm one (and the sprite atlas is no longer being baked), and fades back. The cover lives on the topmost drawing layer and takes
// every touch while a change runs, so nothing is tapped twice or half-built. It keeps running while the game is
// paused. One instance lives for the whole program, owned by Services; its node joins the running tree on first use.
//
//     if (Transition* t = Transition::get())
//         t->go(GameState::SCENE_CITY);
//
// Scene factories (SceneRegistry) run on the loading thread: they build nodes and leave the services alone until
// the scene enters the tree.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/json.h"

class Control;
class Node;
class Tree;

class Transition {
public:
    // Seconds of each fade.
    static constexpr double DURATION = 0.28;
    static constexpr Color COVER{0.02, 0.015, 0.03, 1};
    // Above every screen, popup and toast.
    static constexpr int LAYER = 100;
    // Settling: each frame is judged by its own cost, the main thread's CPU time (Tree::last_frame_cost_msec), not
    // by its length: on a software renderer every frame waits tens of milliseconds for the drawing, which says
    // nothing about the screen being ready. The frame the scene entered in (its build) never counts; then
    // CALM_FRAMES frames in a row that cost less than CALM_MSEC reveal the scene, its first frame drawn whole;
    // never longer than SETTLE_MSEC or SETTLE_FRAMES.
    static constexpr double CALM_MSEC = 25;
    static constexpr int CALM_FRAMES = 1;
    static constexpr int SKIPPED_FRAMES = 1;
    static constexpr double SETTLE_MSEC = 1500;
    static constexpr int SETTLE_FRAMES = 90;
    // A background build still unfinished this long after the fade gives the change up: the screen stays.
    static constexpr double LOAD_LIMIT = 10;

    enum class Phase { IDLE, FADE_OUT, LOAD, SETTLE, FADE_IN };

    Transition();
    ~Transition();
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    // The running instance, or null.
    static Transition* get();

    // Starts the change to scene (a scene constant of GameState); a call while a change runs is dropped. handover
    // is what the next scene is asked to open on (the events screen's tab and event), kept until the next change.
    void go(std::string_view scene, Json handover = Json::object());
    // A change is under way: the cover takes every touch.
    bool busy() const { return _phase != Phase::IDLE; }
    Phase phase() const { return _phase; }
    // The cover's opacity now, 0..1.
    double cover_alpha() const { return _alpha; }
    // The next screen is in the tree but the cover still hides it (loading or settling).
    bool hides_screen() const { return _phase == Phase::LOAD || _phase == Phase::SETTLE; }
    // Runs fn on the first frame the player sees of the screen: at once when no change hides it, else when the
    // cover starts to lift (or the change is given up), and never once owner is gone. A screen's opening animation
    // starts here, so that it does not play out under the cover.
    void when_revealed(Node& owner, std::function<void()> fn);
    // The same through the running instance; without one fn runs at once.
    static void on_reveal(Node& owner, std::function<void()> fn);
    // The scene the running (or last) change goes to.
    const std::string& target() const { return _target; }
    const Json& handover() const { return _handover; }

    // One frame of real time; its node calls it every frame, paused or not.
    void update(double dt);
    // The cover, or null before the first change.
    Control* cover() const;

private:
    struct Load;

    // The layer and its cover in the running tree; false without a tree.
    bool _ensure_node();
    void _set_alpha(double a);
    // The background build is over (or given up): switch to what it made, or build in the foreground.
    void _switch(std::unique_ptr<Node> built);
    // The change cannot happen: the current scene stays and the cover fades back.
    void _give_up(const std::string& why);
    void _end();
    // The cover starts to lift: the screen's waiting openings run.
    void _reveal();

    Phase _phase = Phase::IDLE;
    std::string _target;
    Json _handover = Json::object();
    double _alpha = 0;
    double _load_wait = 0;
    std::shared_ptr<Load> _load;
    int _settle_frames = 0;
    double _settle_msec = 0;
    int _calm = 0;
    Tree* _tree = nullptr;
    Handle<Node> _node;
    Handle<Control> _cover;
    struct Waiting {
        Handle<Node> owner;
        std::function<void()> fn;
    };
    std::vector<Waiting> _on_reveal;
};
