/*
 * Covers the life of nodes in a tree: ids and the registry behind Node::find, typed handles,
 * enter/ready/exit/update hooks, child order, deferred and immediate freeing, and groups. Parents
 * own children through unique_ptr, while raw pointers and handles only observe them. Tree::frame()
 * runs the updates and then frees what free_later() queued, so several tests queue a node, run one
 * frame and look at what is left. Probe writes its hooks to a shared log, which turns call order
 * into a list of strings to compare.
 */
#include "engine/core/node.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/tree.h"

namespace {

// Records its hooks into a shared log as "<hook>:<name>".
class Probe : public Node {
public:
    Probe(std::string n, std::vector<std::string>* log) : Node(std::move(n)), _log(log) {}
    void on_enter() override { _log->push_back("enter:" + name); }
    void on_ready() override { _log->push_back("ready:" + name); }
    void on_exit() override { _log->push_back("exit:" + name); }
    void update(double) override {
        _log->push_back("update:" + name);
        // The callback comes last because it may remove and destroy this very probe; code added
        // after it could not touch members.
        if (on_update)
            on_update(this);
    }
    std::function<void(Probe*)> on_update;

private:
    // Borrowed, not owned: the vector has to outlive every hook call, including the exit hook run
    // when the node leaves its tree.
    std::vector<std::string>* _log;
};

class Other : public Node {};

TEST(Node, IdsAreUniqueNonZeroAndFindable) {
    Node a, b;
    EXPECT_NE(a.id(), 0u);
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(Node::find(a.id()), &a);
    // The id is copied out because the node itself no longer exists when the lookup is made.
    uint64_t gone;
    {
        Node c;
        gone = c.id();
    }
    EXPECT_EQ(Node::find(gone), nullptr);
    Node d;
    EXPECT_GT(d.id(), gone); // never reused
}

// The id registry grows, drops removed ids and keeps answering through many lives in any order.
TEST(Node, ManyNodesStayFindableUntilTheyAreFreed) {
    std::vector<std::unique_ptr<Node>> nodes;
    std::vector<uint64_t> ids;
    for (int i = 0; i < 5000; ++i) {
        nodes.push_back(std::make_unique<Node>());
        ids.push_back(nodes.back()->id());
    }
    // Every third one freed, then a fresh wave made over the holes.
    for (size_t i = 0; i < nodes.size(); i += 3)
        nodes[i].reset();
    // The first loop left 1667 of the 5000 ids removed, so these insertions make the registry take
    // new ids after many removals.
    for (int i = 0; i < 5000; ++i)
        nodes.push_back(std::make_unique<Node>());
    // Freed entries hold a null unique_ptr, so one comparison checks both outcomes: a live id
    // finds its node and a freed id finds nullptr.
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(Node::find(ids[i]), nodes[i].get()) << i;
    for (size_t i = ids.size(); i < nodes.size(); ++i)
        EXPECT_EQ(Node::find(nodes[i]->id()), nodes[i].get());
}

// Nodes built on a loading thread are found on the main thread and the other way round, whichever thread frees them.
TEST(Node, NodesOfAnyThreadAreFoundOnEveryThreadUntilFreed) {
    auto main_made = std::make_unique<Other>();
    const uint64_t main_id = main_made->id();
    std::unique_ptr<Node> worker_made;
    std::unique_ptr<Node> worker_kept;
    uint64_t worker_id = 0;
    uint64_t kept_id = 0;
    bool seen_from_worker = false;
    // The worker writes plain locals without a lock. That works because this thread reads them
    // only after join(), which orders the writes before the reads.
    std::thread worker([&] {
        worker_made = std::make_unique<Node>();
        worker_kept = std::make_unique<Other>();
        worker_id = worker_made->id();
        kept_id = worker_kept->id();
        seen_from_worker = Node::find(main_id) == main_made.get() && Node::find(worker_id) == worker_made.get();
        // A main-thread node freed here.
        main_made.reset();
    });
    worker.join();
    EXPECT_TRUE(seen_from_worker);
    EXPECT_EQ(Node::find(main_id), nullptr);
    EXPECT_EQ(Node::find(worker_id), worker_made.get());
    EXPECT_EQ(Handle<Other>(static_cast<Other*>(worker_kept.get())).get(), worker_kept.get());
    EXPECT_EQ(Handle<Other>(static_cast<Other*>(nullptr)).get(), nullptr);
    worker_made.reset();
    EXPECT_EQ(Node::find(worker_id), nullptr);
    EXPECT_EQ(Node::find(kept_id), worker_kept.get());
    // Frees on a second thread a node that the first one built, so making, finding and freeing
    // happen on three different threads.
    std::thread freeing([&] { worker_kept.reset(); });
    freeing.join();
    EXPECT_EQ(Node::find(kept_id), nullptr);
}

TEST(Node, HandleOfAFreedNodeIsNullAfterTheFrameEnds) {
    Tree tree;
    tree.set_root(std::make_unique<Node>("root"));
    Node* n = tree.root()->add<Node>("doomed");
    Handle<Node> h(n);
    n->free_later();
    EXPECT_TRUE(n->is_queued_for_free());
    EXPECT_EQ(h.get(), n); // still alive for the rest of this frame
    // The end of the frame carries out the queued free, which also takes the node out of its
    // parent's child list.
    tree.frame(0.016);
    EXPECT_EQ(h.get(), nullptr);
    EXPECT_FALSE(h);
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

TEST(Node, HandleIsTypedAndConvertsToItsBase) {
    Tree tree;
    tree.set_root(std::make_unique<Node>());
    std::vector<std::string> log;
    Probe* p = tree.root()->add<Probe>("p", &log);
    Handle<Probe> hp(p);
    Handle<Node> hn = hp;
    EXPECT_EQ(hn.get(), p);
    EXPECT_TRUE(hn == hp);
    EXPECT_EQ(Handle<Other>().get(), nullptr);
    p->free_later();
    // A frame of zero length still frees queued nodes; the time step plays no part in it.
    tree.frame(0);
    EXPECT_EQ(hp.get(), nullptr);
    EXPECT_EQ(hn.get(), nullptr);
    EXPECT_EQ(hn.id(), hp.id()); // the id stays; only the object is gone
}

TEST(Node, FreeLaterWaitsForTheEndOfTheFrame) {
    std::vector<std::string> log;
    Tree tree;
    auto root = std::make_unique<Probe>("root", &log);
    Probe* a = root->add<Probe>("a", &log);
    Probe* b = root->add<Probe>("b", &log);
    tree.set_root(std::move(root));
    Handle<Probe> ha(a);
    bool a_alive_during_b = false;
    a->on_update = [](Probe* self) { self->free_later(); };
    b->on_update = [&](Probe*) { a_alive_during_b = ha.get() != nullptr; };
    // Drops the enter and ready lines from set_root, leaving only what the frame itself logs.
    log.clear();
    tree.frame(0.016);
    EXPECT_TRUE(a_alive_during_b);
    // exit:a comes after update:b although a asked to be freed during its own update, so siblings
    // later in the walk still see it alive.
    EXPECT_EQ(log, (std::vector<std::string>{"update:root", "update:a", "update:b", "exit:a"}));
    EXPECT_EQ(ha.get(), nullptr);
}

TEST(Node, HooksRunInTreeOrderAndReadyOnlyOnce) {
    std::vector<std::string> log;
    Tree tree;
    tree.set_root(std::make_unique<Node>("root"));
    // The children join while p is outside any tree, so no hooks run yet; adding p to the root
    // then sets them off for the whole subtree.
    auto p = std::make_unique<Probe>("p", &log);
    p->add<Probe>("c1", &log);
    p->add<Probe>("c2", &log);
    Probe* raw = p.get();
    tree.root()->add_child(std::move(p));
    // Enter runs from parent to children and ready from children to parent, so a node's ready hook
    // can rely on its children being ready.
    EXPECT_EQ(log, (std::vector<std::string>{"enter:p", "enter:c1", "enter:c2", "ready:c1", "ready:c2", "ready:p"}));

    log.clear();
    // remove_child hands ownership back, so the subtree stays alive outside the tree and can be
    // added again below.
    std::unique_ptr<Node> taken = tree.root()->remove_child(raw);
    ASSERT_EQ(taken.get(), raw);
    EXPECT_EQ(raw->parent(), nullptr);
    EXPECT_FALSE(raw->is_inside_tree());
    // Exit is the exact reverse of enter: the last child leaves first and the parent last.
    EXPECT_EQ(log, (std::vector<std::string>{"exit:c2", "exit:c1", "exit:p"}));

    log.clear();
    tree.root()->add_child(std::move(taken));
    // Entering again repeats the enter hooks but not ready, which runs once in a node's life.
    EXPECT_EQ(log, (std::vector<std::string>{"enter:p", "enter:c1", "enter:c2"}));
}

TEST(Node, ChildrenKeepTheirOrder) {
    Node root;
    Node* a = root.add<Node>("a");
    Node* b = root.add<Node>("b");
    Node* c = root.add<Node>("c");
    auto names = [&] {
        std::string s;
        for (const auto& ch : root.children())
            s += ch->name;
        return s;
    };
    EXPECT_EQ(names(), "abc");
    root.move_child(c, 0);
    EXPECT_EQ(names(), "cab");
    // An index past the end is not an error; the child simply becomes the last one.
    root.move_child(c, 99);
    EXPECT_EQ(names(), "abc");
    EXPECT_EQ(b->index_in_parent(), 1u);
    EXPECT_EQ(root.find_child("b"), b);
    EXPECT_EQ(a->parent(), &root);
    EXPECT_TRUE(root.is_ancestor_of(c));
    EXPECT_FALSE(a->is_ancestor_of(c));
    Node stranger;
    // A node that is not a child, and a null child, are both turned down with nullptr and leave
    // the child list as it was.
    EXPECT_EQ(root.remove_child(&stranger), nullptr);
    EXPECT_EQ(root.add_child(nullptr), nullptr);
    EXPECT_EQ(names(), "abc");
}

TEST(Node, FreeingAParentFreesItsChildren) {
    Tree tree;
    tree.set_root(std::make_unique<Node>());
    Node* p = tree.root()->add<Node>();
    Handle<Node> child(p->add<Node>());
    Handle<Node> grandchild(child->add<Node>());
    child->free_later(); // queued before its parent: freeing both stays safe
    p->free_later();
    tree.frame(0);
    EXPECT_FALSE(child);
    EXPECT_FALSE(grandchild);
    // Only the root is left, so the queued child was counted out once although its parent's
    // freeing covers it too.
    EXPECT_EQ(tree.node_count(), 1u);
}

// Siblings destroyed at once (not via free_later) by an update while their parent walks its children.
TEST(Node, DestroyingNodesDuringTheUpdateWalkIsSafe) {
    struct Case {
        const char* what;
        int killer;          // index of the child whose update destroys
        int victim;          // index destroyed; -1 = the killer itself, -2 = the parent of all
        const char* updated; // children updated this frame, in order
    };
    // Removing an earlier sibling shifts the rest down one place, yet none may be skipped: c
    // removes a, and d and e still run. A victim still ahead of the walk is never updated, so a
    // removing b gives "acde". Destroying the parent ends the walk after b, giving "ab".
    const Case cases[] = {
        {"earlier sibling", 2, 0, "abcde"}, {"next sibling", 0, 1, "acde"}, {"later sibling", 1, 3, "abce"},
        {"itself", 1, -1, "abcde"},         {"last child", 4, 4, "abcde"},  {"the parent", 1, -2, "ab"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        Tree tree;
        tree.set_root(std::make_unique<Node>("root"));
        Node* parent = tree.root()->add<Node>("parent");
        std::vector<Probe*> kids;
        for (const char* n : {"a", "b", "c", "d", "e"})
            kids.push_back(parent->add<Probe>(n, &log));
        Node* victim = c.victim == -1 ? kids[c.killer] : c.victim == -2 ? parent : kids[c.victim];
        kids[c.killer]->on_update = [victim](Probe*) {
            // The returned unique_ptr dies with the lambda, so the victim is destroyed in the
            // middle of the walk rather than at the end of the frame.
            std::unique_ptr<Node> gone = victim->parent()->remove_child(victim);
        };
        log.clear();
        tree.frame(0.016);
        std::string updated;
        // Exit hooks may write to the same log, so only update lines count; substr(7) cuts off
        // "update:" and leaves the name.
        for (const auto& line : log)
            if (line.rfind("update:", 0) == 0)
                updated += line.substr(7);
        EXPECT_EQ(updated, c.updated) << c.what;
    }
}

TEST(Node, GroupsListOnlyNodesInTheTreeInJoiningOrder) {
    Tree tree;
    tree.set_root(std::make_unique<Node>());
    Node* a = tree.root()->add<Node>("a");
    Node* b = tree.root()->add<Node>("b");
    b->add_to_group("enemies");
    a->add_to_group("enemies");
    a->add_to_group("enemies");
    // b joined before a, so the list follows joining order, not child order, and a's second join
    // adds no second entry.
    EXPECT_EQ(tree.nodes_in_group("enemies"), (std::vector<Node*>{b, a}));

    auto detached = std::make_unique<Node>("c");
    detached->add_to_group("enemies");
    EXPECT_TRUE(detached->is_in_group("enemies"));
    // Membership is kept on the detached node, but the tree counts it only once it has entered; it
    // then goes to the end of the list.
    EXPECT_EQ(tree.group_size("enemies"), 2u);
    Node* c = tree.root()->add_child(std::move(detached));
    EXPECT_EQ(tree.nodes_in_group("enemies"), (std::vector<Node*>{b, a, c}));

    a->remove_from_group("enemies");
    EXPECT_FALSE(a->is_in_group("enemies"));
    b->free_later();
    tree.frame(0);
    EXPECT_EQ(tree.nodes_in_group("enemies"), (std::vector<Node*>{c}));
    EXPECT_TRUE(tree.nodes_in_group("nobody").empty());
}

TEST(Node, ManyGroupMembersLeavingKeepTheRestInOrder) {
    Tree tree;
    tree.set_root(std::make_unique<Node>());
    std::vector<Node*> nodes;
    for (int i = 0; i < 100; i++) {
        nodes.push_back(tree.root()->add<Node>(std::to_string(i)));
        nodes.back()->add_to_group("g");
    }
    std::vector<Node*> expected;
    for (int i = 0; i < 100; i++) {
        // Keeps 0, 3, ... 99, which is 34 nodes, while the other 66 leave in a single frame; the
        // survivors must not change places.
        if (i % 3 == 0)
            expected.push_back(nodes[i]);
        else
            nodes[i]->free_later();
    }
    tree.frame(0);
    EXPECT_EQ(tree.nodes_in_group("g"), expected);
}

} // namespace
