// Frame cost of the scene tree: update walks over a battlefield-sized tree, with and without nodes coming and going.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/tree.h"

namespace {

constexpr double FRAME = 1.0 / 60;

// Stands in for an enemy or a shot: moves a little every frame.
class Mover : public Node {
public:
    explicit Mover(double speed) : _velocity(speed, speed * 0.5) {}
    void update(double dt) override { _position += _velocity * dt; }

private:
    Vec2 _position;
    Vec2 _velocity;
};

// Stands in for a tower: keeps its target by handle and looks it up every frame.
class Follower : public Node {
public:
    explicit Follower(Node* target) : _target(target) {}
    void update(double dt) override {
        if (Node* t = _target.get())
            _aim += dt * static_cast<double>(t->id() & 7);
    }

private:
    Handle<Node> _target;
    double _aim = 0;
};

// n nodes under the root, in layers of 100 like the battle's enemy, tower and shot layers.
void build(Tree& tree, int n, bool followers) {
    tree.set_root(std::make_unique<Node>("battle"));
    Node* layer = nullptr;
    Node* last = nullptr;
    for (int i = 0; i < n - 1; i++) {
        if (i % 100 == 0) {
            layer = tree.root()->add<Node>("layer");
            continue;
        }
        if (followers && last && i % 2 == 0)
            last = layer->add<Follower>(last);
        else
            last = layer->add<Mover>(1.0 + i % 13);
    }
}

void BM_TreeFrame(benchmark::State& state) {
    Tree tree;
    build(tree, static_cast<int>(state.range(0)), false);
    for (auto _ : state)
        tree.frame(FRAME);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.node_count()));
}
BENCHMARK(BM_TreeFrame)->Arg(1000)->Arg(10000);

void BM_TreeFrameWithHandles(benchmark::State& state) {
    Tree tree;
    build(tree, static_cast<int>(state.range(0)), true);
    for (auto _ : state)
        tree.frame(FRAME);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.node_count()));
}
BENCHMARK(BM_TreeFrameWithHandles)->Arg(10000);

// Every frame 100 nodes are freed and 100 new ones join a group, as shots hit and enemies spawn.
void BM_TreeFrameWithChurn(benchmark::State& state) {
    Tree tree;
    build(tree, static_cast<int>(state.range(0)), false);
    Node* pool = tree.root()->add<Node>("shots");
    for (auto _ : state) {
        for (size_t i = 0; i < pool->child_count() && i < 100; i++)
            pool->child(i)->free_later();
        for (int i = 0; i < 100; i++)
            pool->add<Mover>(3.0)->add_to_group("shots");
        tree.frame(FRAME);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.node_count()));
}
BENCHMARK(BM_TreeFrameWithChurn)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
