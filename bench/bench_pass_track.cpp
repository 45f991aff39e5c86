// The battle pass's sideways track while it scrolls, in a real window: a finger dragging it across at a steady
// speed (with the fling after the release), then the mouse wheel stepping it column by column. Each frame is
// timed from the input to the GPU having finished it (the swap apart, as a window's vsync would add it), and the
// track's offset is read after each frame: during the drag it must sit exactly where the finger put it (the lag
// summary gives the worst gap in px), and a wheel notch must move it by one column within that frame. The main
// thread's CPU per frame is what the game itself spends; the rest of a frame is the GL driver drawing (on the
// software renderer that is CPU too, on other cores).
//
//     bench_pass_track [--frames N]
//
// A track that holds 60 fps keeps the game's share of every frame under 16.7 ms: the summary gives median, 95th
// percentile and worst, and how many frames went over, next to the page standing still.
//
// Without a display it uses SDL's offscreen video driver; without a sound device, the dummy audio driver.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "drawn_bench.h"
#include "engine/core/input_event.h"
#include "engine/core/tree.h"
#include "engine/platform/main_loop.h"
#include "engine/render/gl_device.h"
#include "engine/ui/scroll_container.h"
#include "menu/pass_screen.h"

namespace {

using WallClock = std::chrono::steady_clock;
using drawn_bench::ms_since;
using drawn_bench::thread_cpu_ms;
constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;

struct Run {
    // Input to the GPU done; of it, the main thread's CPU for the frame (update, layout, recording, batching,
    // issuing); the rest is mostly the software renderer drawing.
    std::vector<double> frame_ms, cpu_ms;
    double worst_lag_px = 0;
    int wheel_misses = 0;
};

void summary(const char* what, const Run& r) {
    std::vector<double> v = r.frame_ms, c = r.cpu_ms;
    std::sort(v.begin(), v.end());
    std::sort(c.begin(), c.end());
    const auto at = [](const std::vector<double>& x, double q) {
        return x.empty() ? 0.0 : x[std::min(x.size() - 1, size_t(q * double(x.size())))];
    };
    const long over = std::count_if(c.begin(), c.end(), [](double f) { return f > FRAME_BUDGET_MS; });
    std::printf("  %-6s %4zu frames  CPU median %5.2f p95 %5.2f worst %5.2f ms (over 16.7 ms: %ld)   "
                "frame with the GPU median %6.2f worst %6.2f ms\n",
                what, v.size(), at(c, 0.5), at(c, 0.95), c.empty() ? 0.0 : c.back(), over, at(v, 0.5),
                v.empty() ? 0.0 : v.back());
}

} // namespace

int main(int argc, char** argv) {
    int drag_frames = 240;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc)
            drag_frames = std::max(30, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: bench_pass_track [--frames N]\n");
            return 2;
        }
    }
    TempDir data("bench-pass-track");
    Tree tree;
    std::unique_ptr<Window> window = drawn_bench::open_window("bench_pass_track", data);
    if (!window)
        return 1;
    MainLoop loop(tree, window.get());
    drawn_bench::GameServices game(tree, data);

    auto owned = std::make_unique<PassScreen>();
    PassScreen* page = owned.get();
    tree.set_root(std::move(owned));

    // The renderer's hook runs first; this one, added after it, marks the end of the frame's drawing.
    double rendered = 0;
    tree.add_render_hook([&rendered] { rendered = thread_cpu_ms(); });
    double last_cpu = 0;
    auto frame = [&] {
        const WallClock::time_point t0 = WallClock::now();
        const double c0 = thread_cpu_ms();
        loop.step();
        last_cpu = rendered - c0;
        if (GlDevice* device = GlDevice::current())
            device->finish();
        return ms_since(t0);
    };
    auto record = [&](Run& r) {
        r.frame_ms.push_back(frame());
        r.cpu_ms.push_back(last_cpu);
    };
    // The page's intro and the first offset settle.
    for (int i = 0; i < 120; ++i)
        frame();
    ScrollContainer* track = page->track_scroll();
    if (!track || track->max_scroll_horizontal() <= 0) {
        std::fprintf(stderr, "bench_pass_track: the track did not lay out\n");
        return 1;
    }
    // The page standing still, for comparison.
    Run still;
    for (int i = 0; i < 120; ++i)
        record(still);
    track->set_scroll_horizontal(0);
    frame();
    const Rect2 area = track->global_rect();
    const double y = area.position.y + area.size.y * 0.5;
    const double speed = std::min(12.0, track->max_scroll_horizontal() / double(drag_frames));

    // The drag: press at the right, move left by a steady step each frame, release, then let the fling run out.
    Run drag;
    InputEvent press;
    press.type = InputType::PointerDown;
    press.pressed = true;
    press.position = {area.position.x + area.size.x - 20, y};
    tree.push_input(press);
    frame();
    Vec2 finger = press.position;
    int start = track->scroll_horizontal();
    bool following = false;
    for (int i = 0; i < drag_frames; ++i) {
        InputEvent move;
        move.type = InputType::PointerMotion;
        move.pressed = true;
        move.relative = {-speed, 0};
        finger.x = std::max(area.position.x + 20, finger.x - speed);
        move.position = finger;
        tree.push_input(move);
        record(drag);
        // Once past the dead zone the track must follow the finger pixel for pixel from where it took hold.
        if (!following && track->scroll_horizontal() != 0) {
            following = true;
            start = track->scroll_horizontal() - int(std::lround(press.position.x - finger.x));
        }
        if (following) {
            const double expected =
                std::clamp(start + (press.position.x - finger.x), 0.0, double(track->max_scroll_horizontal()));
            drag.worst_lag_px = std::max(drag.worst_lag_px, std::abs(track->scroll_horizontal() - expected));
        }
    }
    InputEvent release;
    release.type = InputType::PointerUp;
    release.position = finger;
    tree.push_input(release);
    Run fling;
    for (int i = 0; i < 120; ++i)
        record(fling);

    // The wheel: one notch every fourth frame, back towards the start.
    Run wheel;
    for (int i = 0; i < 30 && track->scroll_horizontal() > 0; ++i) {
        const int before = track->scroll_horizontal();
        InputEvent notch;
        notch.type = InputType::Wheel;
        notch.position = {area.position.x + area.size.x * 0.5, y};
        notch.relative = {0, -1};
        tree.push_input(notch);
        record(wheel);
        const int moved = before - track->scroll_horizontal();
        if (moved != std::min(before, int(PassScreen::COL_W)))
            wheel.wheel_misses++;
        for (int k = 0; k < 3; ++k)
            record(wheel);
    }

    std::printf("Battle pass track, 720 x 1280, %.0f px a frame (frame: input to the GPU done, the swap apart):\n",
                speed);
    summary("still", still);
    summary("drag", drag);
    summary("fling", fling);
    summary("wheel", wheel);
    std::printf("  drag lag behind the finger: worst %.1f px; wheel notches that did not move one column at once: "
                "%d\n",
                drag.worst_lag_px, wheel.wheel_misses);
    return 0;
}
