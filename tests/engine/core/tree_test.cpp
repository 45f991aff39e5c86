/*
 * Exercises a whole tree by running frames and reading back the order of events. Probe nodes and
 * hook lambdas write into one shared vector of strings, which is compared with the exact expected
 * sequence. Input is pushed first and delivered by the next frame; updates, timers, tweens,
 * layout, drawing and rendering follow, and queued frees and scene changes take effect at the end.
 * Further tests cover pausing, scene changes, posted work, the current tree and frame timing. Some
 * of them touch state shared by the whole process, such as the scene registry, log capture and the
 * fake clock, and put it back when done.
 */
#include "engine/core/tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/tween.h"

namespace {

// A node that reports every hook it gets into a shared log, and runs optional actions.
class Probe : public Node {
public:
    // The log is borrowed, not owned, and is written to as late as the exit hook. The tests
    // therefore declare the vector before the tree, so that it is destroyed after it.
    Probe(std::string n, std::vector<std::string>* log) : Node(std::move(n)), _log(log) {}
    void on_exit() override { _log->push_back("exit:" + name); }
    void update(double) override {
        // Logged before the action runs, so entries caused by the action come after the node's
        // own.
        _log->push_back("update:" + name);
        if (on_update)
            on_update();
    }
    void input(InputEvent& e) override {
        // Logged before the event is marked, so the node that takes an event still appears in the
        // log as the last one reached.
        _log->push_back("input:" + name);
        if (take_input)
            e.handled = true;
    }
    void unhandled_input(InputEvent& e) override {
        _log->push_back("unhandled:" + name);
        if (take_unhandled)
            e.handled = true;
    }
    std::function<void()> on_update;
    bool take_input = false;
    bool take_unhandled = false;

private:
    std::vector<std::string>* _log;
};

// Builds a pointer press. The tests look at its type and its handled flag, never at the position.
InputEvent tap() {
    InputEvent e;
    e.type = InputType::PointerDown;
    e.position = {10, 20};
    return e;
}

TEST(Tree, FrameRunsItsStagesInOrder) {
    std::vector<std::string> log;
    Tree tree;
    auto root = std::make_unique<Probe>("root", &log);
    Probe* child = root->add<Probe>("child", &log);
    tree.set_root(std::move(root));
    tree.add_global_input_hook(nullptr, [&](InputEvent&) { log.push_back("global"); });
    tree.set_ui_dispatch([&](InputEvent&) { log.push_back("ui"); });
    tree.add_layout_hook([&] { log.push_back("layout"); });
    tree.add_draw_hook([&] { log.push_back("draw"); });
    tree.add_render_hook([&] { log.push_back("render"); });
    // One update sets up three later effects. The ownerless zero-delay timer fires in this same
    // frame. The tween belongs to a node that is then queued for freeing, so its callback never
    // runs and "tween" is absent from the expected log. The exit entry comes last, after render,
    // because the free waits for the end of the frame.
    child->on_update = [&] {
        tree.after(0, nullptr, [&] { log.push_back("timer"); });
        Tween::create(child)->tween_callback([&] { log.push_back("tween"); });
        child->free_later();
    };
    tree.push_input(tap());
    tree.frame(0.016);
    // Input reaches the child before its parent, while updates go from the parent to the child.
    EXPECT_EQ(log, (std::vector<std::string>{"global", "input:child", "input:root", "ui", "unhandled:child",
                                             "unhandled:root", "update:root", "update:child", "timer", "layout", "draw",
                                             "render", "exit:child"}));
    EXPECT_EQ(tree.frame_count(), 1u);
}

TEST(Tree, ANodeThatStepsItsChildrenItselfKeepsTheUpdateWalkOutOfThem) {
    std::vector<std::string> log;
    Tree tree;
    tree.set_root(std::make_unique<Probe>("root", &log));
    auto* layer = tree.root()->add<Probe>("layer", &log);
    layer->add<Probe>("shot", &log)->add<Probe>("trail", &log);
    tree.root()->add<Probe>("after", &log);
    // The flag cuts off everything below this node, including the grandchild, but the node itself
    // and its next sibling still update.
    layer->update_children = false;
    tree.frame(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"update:root", "update:layer", "update:after"}));
    log.clear();
    layer->update_children = true;
    tree.frame(0.016);
    EXPECT_EQ(log,
              (std::vector<std::string>{"update:root", "update:layer", "update:shot", "update:trail", "update:after"}));
}

TEST(Tree, TweenMadeBeforeTheFrameStepsAfterUpdate) {
    std::vector<std::string> log;
    Tree tree;
    tree.set_root(std::make_unique<Probe>("root", &log));
    Tween::create(tree.root())->tween_callback([&] { log.push_back("tween"); });
    tree.add_layout_hook([&] { log.push_back("layout"); });
    tree.frame(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"update:root", "tween", "layout"}));
    // A tween holding nothing but a callback finishes in its first step, and the tree has dropped
    // it by the end of that frame.
    EXPECT_EQ(tree.tween_count(), 0u);
}

TEST(Tree, HandledEventSkipsTheLaterStages) {
    struct Case {
        const char* who;
        std::vector<std::string> expected;
    };
    // Each row names who handles the event and lists the log up to that point. Among siblings the
    // one added last hears input first, so b comes before a, and the root comes after both. The
    // first row shows that handling inside one global hook also skips the next global hook.
    const Case cases[] = {
        {"global", {"global1"}},
        {"node", {"global1", "global2", "input:b"}},
        {"ui", {"global1", "global2", "input:b", "input:a", "input:root", "ui"}},
        {"unhandled", {"global1", "global2", "input:b", "input:a", "input:root", "ui", "unhandled:b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        Tree tree;
        auto root = std::make_unique<Probe>("root", &log);
        root->add<Probe>("a", &log);
        Probe* b = root->add<Probe>("b", &log);
        tree.set_root(std::move(root));
        std::string who = c.who;
        tree.add_global_input_hook(nullptr, [&](InputEvent& e) {
            log.push_back("global1");
            e.handled = who == "global";
        });
        tree.add_global_input_hook(nullptr, [&](InputEvent&) { log.push_back("global2"); });
        b->take_input = who == "node";
        b->take_unhandled = who == "unhandled";
        tree.set_ui_dispatch([&](InputEvent& e) {
            log.push_back("ui");
            e.handled = who == "ui";
        });
        tree.push_input(tap());
        tree.frame(0);
        // Updates run whether or not the event was handled, so their entries are removed to leave
        // only the path of the input.
        std::erase_if(log, [](const std::string& s) { return s.rfind("update:", 0) == 0; });
        EXPECT_EQ(log, c.expected) << c.who;
    }
}

TEST(Tree, GlobalInputHookDropsWithItsOwner) {
    Tree tree;
    tree.set_root(std::make_unique<Node>());
    Node* owner = tree.root()->add<Node>();
    int seen = 0;
    uint64_t unowned = tree.add_global_input_hook(nullptr, [&](InputEvent&) { seen += 100; });
    tree.add_global_input_hook(owner, [&](InputEvent&) { seen++; });
    tree.push_input(tap());
    tree.frame(0);
    // 100 from the hook without an owner plus 1 from the owned one. The total must stay at 101
    // after the second tap, when one hook is gone with its owner and the other was removed by id.
    EXPECT_EQ(seen, 101);
    owner->free_later();
    // This frame carries out the queued free, so the owner is really gone before the next tap is
    // pushed.
    tree.frame(0);
    tree.remove_global_input_hook(unowned);
    tree.push_input(tap());
    tree.frame(0);
    EXPECT_EQ(seen, 101);
}

TEST(Tree, SyntheticEventFromAHookIsDispatchedInTheSameFrame) {
    Tree tree;
    std::vector<InputType> seen;
    tree.add_global_input_hook(nullptr, [&](InputEvent& e) {
        seen.push_back(e.type);
        // The type check ends the chain: the cancel event passes through this same hook and must
        // not produce another.
        if (e.type == InputType::PointerDown) {
            InputEvent cancel = e;
            cancel.type = InputType::PointerCancel;
            tree.push_input(cancel);
        }
    });
    tree.push_input(tap());
    tree.frame(0);
    EXPECT_EQ(seen, (std::vector<InputType>{InputType::PointerDown, InputType::PointerCancel}));
}

TEST(Tree, EndlessSyntheticEventsCannotHoldTheFrame) {
    Tree tree;
    int seen = 0;
    tree.add_global_input_hook(nullptr, [&](InputEvent& e) {
        seen++;
        // Each delivered event pushes its successor, so the queue never runs dry by itself. The
        // frame has to stop after a bounded number of events, at most 1024, and still count as one
        // finished frame.
        tree.push_input(e);
    });
    tree.push_input(tap());
    tree.frame(0);
    EXPECT_GT(seen, 0);
    EXPECT_LE(seen, 1024);
    EXPECT_EQ(tree.frame_count(), 1u);
}

TEST(Tree, PauseModeDecidesWhoRunsWhilePaused) {
    struct Case {
        PauseMode parent;
        PauseMode child;
        bool parent_runs;
        bool child_runs;
    };
    // Inherit follows the parent, so Always over Inherit runs both. An explicit mode on the child
    // wins over its parent: Always still runs under Stop, and Stop stays silent under Always. A
    // pair that inherits all the way up does not run while the tree is paused.
    const Case cases[] = {
        {PauseMode::Inherit, PauseMode::Inherit, false, false}, {PauseMode::Inherit, PauseMode::Always, false, true},
        {PauseMode::Always, PauseMode::Inherit, true, true},    {PauseMode::Always, PauseMode::Stop, true, false},
        {PauseMode::Stop, PauseMode::Always, false, true},      {PauseMode::Stop, PauseMode::Inherit, false, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        Tree tree;
        tree.set_root(std::make_unique<Node>());
        Probe* parent = tree.root()->add<Probe>("p", &log);
        Probe* child = parent->add<Probe>("c", &log);
        parent->pause_mode = c.parent;
        child->pause_mode = c.child;
        tree.paused = true;
        tree.push_input(tap());
        tree.frame(0.016);
        auto has = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) != log.end(); };
        EXPECT_EQ(has("update:p"), c.parent_runs);
        EXPECT_EQ(has("update:c"), c.child_runs);
        // Input follows the same rule as update: a node that is stopped by the pause gets no
        // events either.
        EXPECT_EQ(has("input:c"), c.child_runs);
        EXPECT_EQ(parent->can_process(), c.parent_runs);
        EXPECT_EQ(child->can_process(), c.child_runs);

        log.clear();
        tree.paused = false;
        tree.frame(0.016);
        // Once the tree is unpaused, every combination runs, including nodes set to Stop.
        EXPECT_EQ(log, (std::vector<std::string>{"update:p", "update:c"}));
    }
}

TEST(Tree, SceneChangeFreesTheOldRootAtTheEndOfTheFrame) {
    std::vector<std::string> log;
    // These factories capture the local log by reference, and the registry outlives this test. It
    // is cleared at the end so that no later lookup can call them with a dangling reference.
    SceneRegistry::register_scene("scenes/menu/main_menu", [&] { return std::make_unique<Probe>("menu", &log); });
    SceneRegistry::register_scene("scenes/city/city", [&] { return std::make_unique<Probe>("city", &log); });
    Tree tree;
    ASSERT_TRUE(tree.change_scene("scenes/menu/main_menu"));
    EXPECT_EQ(tree.scene_key(), "scenes/menu/main_menu");
    Probe* menu = static_cast<Probe*>(tree.root());
    ASSERT_NE(menu, nullptr);
    // The handle turns false when its node is freed, which lets the test check the old root
    // without touching the dead pointer.
    Handle<Node> old(menu);
    bool changed = false;
    menu->on_update = [&] {
        changed = tree.change_scene("scenes/city/city");
        // The old scene still runs for the rest of this frame.
        EXPECT_EQ(tree.root(), menu);
    };
    log.clear();
    tree.frame(0.016);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(old);
    EXPECT_EQ(tree.root()->name, "city");
    EXPECT_EQ(tree.scene_key(), "scenes/city/city");
    // The new scene has no update entry here: it takes over only at the end of this frame and
    // first runs in the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"update:menu", "exit:menu"}));
    log.clear();
    tree.frame(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"update:city"}));
    SceneRegistry::clear();
}

TEST(Tree, UnknownSceneIsRefusedAndTheSceneStays) {
    // Drops scenes that earlier tests may have left behind, so that only the one registered here
    // can be found.
    SceneRegistry::clear();
    SceneRegistry::register_scene("scenes/menu/shop", [] { return std::unique_ptr<Node>(); });
    // Captured messages can be counted: the two refused changes must leave exactly two, one each.
    Log::capture(true);
    Tree tree;
    tree.set_root(std::make_unique<Node>("here"));
    EXPECT_FALSE(tree.change_scene("scenes/menu/nowhere"));
    EXPECT_FALSE(tree.change_scene("scenes/menu/shop")); // a factory that built nothing
    tree.frame(0);
    EXPECT_EQ(tree.root()->name, "here");
    EXPECT_EQ(Log::take().size(), 2u);
    Log::capture(false);
    SceneRegistry::clear();
}

TEST(Tree, PersistentNodesOutliveSceneChanges) {
    std::vector<std::string> log;
    Tree tree;
    tree.set_root(std::make_unique<Probe>("scene1", &log));
    Probe* service = tree.add_persistent<Probe>("service", &log);
    // With the tree paused, Always is what lets this node update, while the new scene, left at its
    // default mode, stays still.
    service->pause_mode = PauseMode::Always;
    tree.change_scene_to(std::make_unique<Probe>("scene2", &log), "scenes/menu/heroes");
    tree.paused = true;
    log.clear();
    tree.frame(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"update:service"}));
    EXPECT_EQ(tree.scene_key(), "scenes/menu/heroes");
    EXPECT_EQ(tree.persistent_nodes(), (std::vector<Node*>{service}));
    std::vector<std::string> walked;
    tree.walk([&](Node* n) { walked.push_back(n->name); });
    // The walk visits the scene first and the persistent nodes after it.
    EXPECT_EQ(walked, (std::vector<std::string>{"scene2", "service"}));
}

TEST(Tree, FreeingTheRootLeavesAnEmptyScene) {
    Tree tree;
    tree.set_root(std::make_unique<Node>());
    tree.root()->add<Node>();
    tree.root()->free_later();
    tree.frame(0);
    EXPECT_EQ(tree.root(), nullptr);
    // The child goes with its parent, so freeing the root brings the count to zero.
    EXPECT_EQ(tree.node_count(), 0u);
    tree.frame(0); // nothing to run, nothing breaks
}

TEST(Tree, HookRemovedByAnEarlierHookIsNotCalled) {
    Tree tree;
    int second = 0;
    uint64_t id2 = 0;
    // The id is captured by reference because the hook to remove does not exist yet; it is filled
    // in on the next line, before the frame runs.
    tree.add_draw_hook([&] { tree.remove_hook(id2); });
    id2 = tree.add_draw_hook([&] { second++; });
    tree.frame(0);
    EXPECT_EQ(second, 0);
}

TEST(Tree, CurrentIsTheRunningTree) {
    Tree a;
    EXPECT_EQ(Tree::current(), &a);
    {
        Tree b;
        EXPECT_EQ(Tree::current(), &b);
        a.frame(0);
        EXPECT_EQ(Tree::current(), &a);
        // Running a frame on the outer tree had made that one current. The inner tree is made
        // current again so that its destruction is seen to leave no current tree, rather than
        // falling back to the earlier one.
        b.make_current();
    }
    EXPECT_EQ(Tree::current(), nullptr);
    a.make_current();
    EXPECT_EQ(Tree::current(), &a);
}

TEST(Tree, WorkPostedFromAnotherThreadRunsAtTheStartOfTheNextFrame) {
    std::vector<std::string> log;
    Tree tree;
    tree.set_root(std::make_unique<Probe>("root", &log));
    std::thread worker([&] { tree.post([&] { log.push_back("posted"); }); });
    // Joining first ensures the work is queued before the frame begins. The log is still empty
    // after it, so posting alone runs nothing.
    worker.join();
    EXPECT_TRUE(log.empty());
    tree.frame(0);
    EXPECT_EQ(log, (std::vector<std::string>{"posted", "update:root"}));
}

TEST(Tree, BadFrameTimesCountAsZero) {
    Tree tree;
    tree.frame(-1);
    tree.frame(std::nan(""));
    tree.frame(0.5);
    // The negative and NaN frames add no time but are still counted, giving 0.5 s over three
    // frames.
    EXPECT_DOUBLE_EQ(tree.time(), 0.5);
    EXPECT_EQ(tree.frame_count(), 3u);
}

// A frame's cost is the work done inside it: an update that takes 7 ms costs the frame 7 ms; what passes between
// frames (the display's wait) costs none.
TEST(Tree, AFrameCostsTheWorkDoneInsideIt) {
    Clock::set_fake(true);
    std::vector<std::string> log;
    Tree tree;
    auto root = std::make_unique<Probe>("root", &log);
    // The raw pointer is taken before ownership moves to the tree. It stays valid because moving a
    // unique_ptr leaves the node where it is.
    Probe* probe = root.get();
    tree.set_root(std::move(root));
    probe->on_update = [] { Clock::advance_msec(7); };
    tree.frame(0.05);
    EXPECT_DOUBLE_EQ(tree.last_frame_cost_msec(), 7);
    probe->on_update = nullptr;
    // These 40 ms pass between two frames, so the second frame, whose update now does nothing,
    // must cost 0.
    Clock::advance_msec(40);
    tree.frame(0.05);
    EXPECT_DOUBLE_EQ(tree.last_frame_cost_msec(), 0);
    // The fake clock is shared by the process, so it is switched off again for the tests that
    // follow.
    Clock::set_fake(false);
}

} // namespace
