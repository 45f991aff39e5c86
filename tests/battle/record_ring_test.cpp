// The ring the effects layer keeps its records in: order through the wrap point, remove_if asking each record once
// and moving none, growth past the capacity, iterators, and slots letting go of what they held.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "battle/field/record_ring.h"

namespace {

// A record that counts how often it is move-assigned, to see that remove_if leaves records in their slots.
struct Rec {
    int id = -1;
    int* moves = nullptr;

    Rec() = default;
    Rec(int i, int* m) : id(i), moves(m) {}
    Rec(Rec&&) = default;
    Rec& operator=(Rec&& o) noexcept {
        id = o.id;
        moves = o.moves;
        if (moves) {
            ++*moves;
        }
        return *this;
    }
};

std::vector<int> ids(const RecordRing<Rec>& ring) {
    std::vector<int> out;
    for (const Rec& r : ring) {
        out.push_back(r.id);
    }
    return out;
}

static_assert(std::random_access_iterator<RecordRing<Rec>::iterator>);
static_assert(std::random_access_iterator<RecordRing<Rec>::const_iterator>);

// Each case pushes `first` records, pops `pops`, pushes `then` more (so the newest wrap round to slot 0), then
// removes the ids in `remove` and fills the ring up again without it growing.
TEST(RecordRingTest, RemoveIfKeepsTheOrderAcrossTheWrapWithoutMovingARecord) {
    struct Case {
        const char* what;
        size_t capacity;
        int first;
        int pops;
        int then;
        std::vector<int> remove;
        std::vector<int> left;
    };
    // With capacity 6, 6 pushed, 3 popped and 3 more pushed, ids 3..8 sit in slots 3, 4, 5, 0, 1, 2.
    const Case cases[] = {
        {"wrapped, nothing to remove", 4, 4, 2, 2, {}, {2, 3, 4, 5}},
        {"oldest only", 6, 6, 3, 3, {3, 4, 5}, {6, 7, 8}},
        {"one gap before the wrap", 6, 6, 3, 3, {5}, {3, 4, 6, 7, 8}},
        {"one gap after the wrap", 6, 6, 3, 3, {7}, {3, 4, 5, 6, 8}},
        {"oldest, a middle one and the newest", 6, 6, 3, 3, {3, 5, 8}, {4, 6, 7}},
        {"every other", 6, 6, 3, 3, {4, 6, 8}, {3, 5, 7}},
        {"all but the newest", 6, 6, 3, 3, {3, 4, 5, 6, 7}, {8}},
        {"all", 6, 6, 3, 3, {3, 4, 5, 6, 7, 8}, {}},
        {"two gaps near the front", 6, 6, 3, 3, {4, 6}, {3, 5, 7, 8}},
        {"not wrapped: the oldest and one near the front", 8, 7, 0, 0, {0, 3}, {1, 2, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int moves = 0;
        int next = 0;
        RecordRing<Rec> ring(c.capacity);
        for (int i = 0; i < c.first; ++i) {
            ring.push_back(Rec(next++, &moves));
        }
        for (int i = 0; i < c.pops; ++i) {
            ring.pop_front();
        }
        for (int i = 0; i < c.then; ++i) {
            ring.push_back(Rec(next++, &moves));
        }
        moves = 0;
        // The effects layer ages its records inside the predicate, so each must be asked exactly once.
        std::vector<int> asked;
        size_t gone = ring.remove_if([&](const Rec& r) {
            asked.push_back(r.id);
            return std::find(c.remove.begin(), c.remove.end(), r.id) != c.remove.end();
        });
        EXPECT_EQ(ids(ring), c.left);
        EXPECT_EQ(gone, c.remove.size());
        EXPECT_EQ(moves, 0);
        std::vector<int> all(static_cast<size_t>(c.first + c.then - c.pops));
        std::iota(all.begin(), all.end(), c.pops);
        EXPECT_EQ(asked, all) << "once each, oldest first";

        std::vector<int> full = c.left;
        while (ring.size() < c.capacity) {
            full.push_back(next);
            ring.push_back(Rec(next++, &moves));
        }
        EXPECT_EQ(ids(ring), full);
        EXPECT_EQ(ring.capacity(), c.capacity);
        EXPECT_EQ(ring.front().id, full.front());
        EXPECT_EQ(ring.back().id, full.back());
    }
}

// The caller's cap (pop the oldest, then push) keeps a ring at its size however long the stream runs.
TEST(RecordRingTest, ACappedStreamKeepsTheNewestInOrderWithoutGrowing) {
    RecordRing<Rec> ring(5);
    for (int id = 0; id < 23; ++id) {
        if (ring.size() >= 5) {
            ring.pop_front();
        }
        ring.push_back(Rec(id, nullptr));
        if (id % 4 == 3) {
            ring.pop_front();
        }
    }
    EXPECT_EQ(ids(ring), (std::vector<int>{18, 19, 20, 21, 22}));
    EXPECT_EQ(ring.capacity(), 5u);
    EXPECT_EQ(ring[0].id, 18);
    EXPECT_EQ(ring[4].id, 22);
}

// Slot numbers shuffled by many removals must never hand one slot to two records.
TEST(RecordRingTest, AgreesWithADequeThroughALongMixOfPushesPopsAndRemovals) {
    std::mt19937 pick(5);
    RecordRing<Rec> ring(16);
    std::deque<int> model;
    int next = 0;
    for (int round = 0; round < 3000; ++round) {
        int what = static_cast<int>(pick() % 10);
        if (what < 7) {
            // Mostly capped at 16; now and then one more, which makes the ring grow.
            if (model.size() >= 16 && pick() % 25 != 0) {
                ring.pop_front();
                model.pop_front();
            }
            ring.push_back(Rec(next, nullptr));
            model.push_back(next++);
        } else if (what < 8 && !model.empty()) {
            ring.pop_front();
            model.pop_front();
        } else {
            int m = 2 + static_cast<int>(pick() % 4);
            auto gone = [m](int id) { return id % m == 0; };
            size_t removed = ring.remove_if([&](const Rec& r) { return gone(r.id); });
            size_t was = model.size();
            model.erase(std::remove_if(model.begin(), model.end(), gone), model.end());
            ASSERT_EQ(removed, was - model.size()) << round;
        }
        ASSERT_EQ(ids(ring), std::vector<int>(model.begin(), model.end())) << round;
    }
    EXPECT_GT(ring.capacity(), 16u);
}

TEST(RecordRingTest, PushIntoAFullRingGrowsAndKeepsTheOrder) {
    RecordRing<Rec> ring(3);
    for (int id = 0; id < 4; ++id) {
        ring.push_back(Rec(id, nullptr));
    }
    ring.pop_front();
    ring.push_back(Rec(4, nullptr));
    ring.push_back(Rec(5, nullptr));
    ring.push_back(Rec(6, nullptr));
    EXPECT_EQ(ids(ring), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ring.capacity(), 6u);
}

TEST(RecordRingTest, IteratorsWorkWithTheStandardAlgorithmsOnAWrappedRing) {
    RecordRing<Rec> ring(4);
    for (int id = 0; id < 4; ++id) {
        ring.push_back(Rec(id, nullptr));
    }
    ring.pop_front();
    ring.pop_front();
    ring.push_back(Rec(7, nullptr));
    const RecordRing<Rec>& view = ring;
    EXPECT_EQ(view.end() - view.begin(), 3);
    auto it = std::find_if(view.begin(), view.end(), [](const Rec& r) { return r.id == 7; });
    ASSERT_NE(it, view.end());
    EXPECT_EQ(it - view.begin(), 2);
    EXPECT_EQ(std::count_if(ring.begin(), ring.end(), [](const Rec& r) { return r.id > 2; }), 2);
    EXPECT_EQ(view.begin()[1].id, 3);
    ring.begin()->id = 9;
    EXPECT_EQ(view.front().id, 9);
}

// Resources live in the slots: a slot written again lets go of its old record, and clear() of every record, even
// those already popped.
TEST(RecordRingTest, OverwrittenAndClearedSlotsReleaseWhatTheyHeld) {
    struct Case {
        const char* what;
        bool clear;
        int overwrite;
    };
    const Case cases[] = {{"cleared", true, 0}, {"every slot written again", false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto held = std::make_shared<int>(1);
        RecordRing<std::shared_ptr<int>> ring(3);
        for (int i = 0; i < 3; ++i) {
            ring.push_back(std::shared_ptr<int>(held));
        }
        ring.pop_front();
        ring.pop_front();
        if (c.clear) {
            ring.clear();
            EXPECT_TRUE(ring.empty());
        }
        for (int i = 0; i < c.overwrite; ++i) {
            if (ring.size() >= 3) {
                ring.pop_front();
            }
            ring.push_back(std::make_shared<int>(2));
        }
        EXPECT_EQ(held.use_count(), 1);
    }
}

} // namespace
