#pragma once
// korvelin-shot's events scenes: the events page on a Friday of a winter festival (events), with a month of
// check-ins behind it (two days missed, today open), shards earned in every running event, a milestone claimed
// and a quest finished, on tab N (0 check-in, 1 wheel, 2 weekly, 3 weekend, 4 festival); the same page on a
// Wednesday between festivals (events-closed), where the weekend and festival tabs say when theirs open; and the
// wheel page (wheel), with --spin-at SECONDS the free spin that many seconds after it began, and the same page
// under the question of a spin two tickets short (wheel-ask) or the ticket purchase (wheel-buy).

#include <memory>
#include <string_view>

class Node;

class EventsShot {
public:
    static constexpr int FRAMES = 90;

    static bool handles(std::string_view scene);
    // The scene's root; spin_at < 0 for no spin.
    static std::unique_ptr<Node> build(std::string_view scene, int tab, double spin_at);
    // Frames to run before the picture is taken.
    static int frames(std::string_view scene, double spin_at);
};
