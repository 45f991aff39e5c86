/*
 * Pins down delivery order, connection lifetime and re-entrancy for signals. Each test connects
 * lambdas that write into local variables, emits, and compares what was recorded. Handlers capture
 * by reference, so one can use a connection that is assigned only after the handler itself was
 * connected. The nested cases pass a depth number, which stops the recursion after one level and
 * tells the two emissions apart in the record.
 */
#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/tree.h"

namespace {

TEST(Signal, CallsHandlersInConnectionOrderWithTheArguments) {
    Signal<int, const std::string&> sig;
    std::vector<std::string> calls;
    sig.connect([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    sig.connect([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    sig.connect([&](int n, const std::string& s) { calls.push_back("c" + std::to_string(n) + s); });
    sig.emit(7, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x", "c7x"}));
    EXPECT_EQ(sig.size(), 3u);
}

TEST(Signal, ConnectionOfAFreedReceiverDropsByItself) {
    Tree tree;
    tree.set_root(std::make_unique<Node>());
    Node* receiver = tree.root()->add<Node>();
    Signal<> sig;
    int calls = 0;
    sig.connect(receiver, [&] { calls++; });
    sig.connect([&] { calls += 100; });
    sig.emit();
    EXPECT_EQ(calls, 101);

    // free_later only queues the node; the frame carries out the free. One connection is then
    // left, the one without a receiver, so the next emission adds 100 to 101 and nothing more.
    receiver->free_later();
    tree.frame(0.016);
    EXPECT_EQ(sig.size(), 1u);
    sig.emit();
    EXPECT_EQ(calls, 201);
}

TEST(Signal, ReceiverDestroyedWithoutTheTreeNeverHearsAgain) {
    Signal<int> sig;
    int heard = 0;
    {
        Node receiver;
        sig.connect(&receiver, [&](int v) { heard += v; });
        sig.emit(1);
    }
    sig.emit(10);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(sig.empty());
}

TEST(Signal, HandlerDisconnectedDuringEmissionIsNotCalledLaterInIt) {
    Signal<> sig;
    std::vector<char> calls;
    // Declared before the first handler so that handler can capture it by reference; it gets its
    // value below, before the first emission.
    Connection b;
    sig.connect([&] {
        calls.push_back('a');
        sig.disconnect(b);
    });
    b = sig.connect([&] { calls.push_back('b'); });
    sig.connect([&] { calls.push_back('c'); });
    sig.emit();
    sig.emit();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'c', 'a', 'c'}));
    EXPECT_FALSE(sig.is_connected(b));
    EXPECT_FALSE(sig.disconnect(b));
}

TEST(Signal, HandlerMayDisconnectItselfOrEverything) {
    Signal<> sig;
    int once = 0, later = 0;
    Connection self;
    self = sig.connect([&] {
        once++;
        sig.disconnect(self);
    });
    sig.connect([&] { later++; });
    sig.emit();
    sig.emit();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(later, 2);

    sig.connect([&] { sig.disconnect_all(); });
    sig.connect([&] { later += 100; });
    sig.emit(); // later (+1), then everything goes: the +100 handler is not reached
    EXPECT_EQ(later, 3);
    EXPECT_EQ(sig.size(), 0u);
}

TEST(Signal, HandlerConnectedDuringEmissionWaitsForTheNextOne) {
    Signal<> sig;
    int added_calls = 0;
    bool added = false;
    sig.connect([&] {
        // The flag limits the additions to the first emission. Without it the second one would
        // connect another 64 handlers.
        if (!added) {
            added = true;
            // Enough connections to move the list in memory while it is being walked.
            for (int i = 0; i < 64; i++)
                sig.connect([&] { added_calls++; });
        }
    });
    sig.emit();
    EXPECT_EQ(added_calls, 0);
    sig.emit();
    EXPECT_EQ(added_calls, 64);
}

TEST(Signal, EmitInsideAHandlerRunsTheNestedEmissionFirst) {
    Signal<int> sig;
    std::vector<std::string> calls;
    sig.connect([&](int depth) {
        calls.push_back("a" + std::to_string(depth));
        if (depth == 0)
            sig.emit(1);
    });
    sig.connect([&](int depth) { calls.push_back("b" + std::to_string(depth)); });
    sig.emit(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "b1", "b0"}));
}

TEST(Signal, DisconnectInNestedEmissionHoldsForTheOuterOne) {
    Signal<int> sig;
    std::vector<std::string> calls;
    Connection c;
    sig.connect([&](int depth) {
        calls.push_back("a" + std::to_string(depth));
        if (depth == 0)
            sig.emit(1);
    });
    sig.connect([&](int depth) {
        calls.push_back("b" + std::to_string(depth));
        sig.disconnect(c);
    });
    c = sig.connect([&](int depth) { calls.push_back("c" + std::to_string(depth)); });
    // The order is a0, then the nested a1 and b1, where b1 drops c, then the outer b0. The outer
    // emission had already begun when c was dropped, and must still skip it.
    sig.emit(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "b1", "b0"}));
}

TEST(Signal, SignalDestroyedByItsOwnHandlerStopsSafely) {
    auto sig = std::make_unique<Signal<>>();
    int after = 0;
    // The signal is destroyed while its own emit is still on the stack, so emit may not touch its
    // members once this handler returns.
    sig->connect([&] { sig.reset(); });
    sig->connect([&] { after++; });
    sig->emit();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(sig, nullptr);
}

TEST(Signal, ReferenceArgumentsReachEveryHandler) {
    Signal<int&> sig;
    sig.connect([](int& v) { v += 1; });
    sig.connect([](int& v) { v *= 10; });
    int value = 1;
    sig.emit(value);
    // (1 + 1) * 10 = 20 proves both order and sharing: the reverse order would give 11, and
    // handlers working on copies would leave 1.
    EXPECT_EQ(value, 20);
}

} // namespace
