// Screen changes, idle screens and memory of the drawn game, in one run of the real screens in a real window.
//
// Each change the player makes (start-up → main menu, main menu → campaign select → city, city → battle,
// battle → city, and back to the main menu from campaign select, the city and a battle) is timed from the press
// (the call that starts it) to the first frame of the next screen with its cover fully lifted, against the same
// change to an empty scene from the same screen: the difference is the change's own cost (building the screen,
// its bakes and its first frames), the fades and the settling's skipped frames apart. Each change also tells
// how long the cover stayed dark after its fade (load, settle), whether the settling ran into its limit, and the
// longest frame it drew meanwhile.
//
// Each screen's idle frame: once its opening animations are over, the CPU time of the main thread for one frame
// (update, layout, recording, batching, submission; the buffer swap apart), median and worst over IDLE_FRAMES,
// with the GL driver's share of the median frame (the thread CPU of its GL calls; the rest is ours) and the wait
// for the GPU that follows. Every frame waits for the GPU to finish, as a window's swap does, so that the
// software renderer never falls seconds behind.
//
// Memory: the process's resident set with an empty window drawn (before the game's services exist), then on each
// screen, the game's own share being the difference, and what of it the sound cache holds.
//
//     bench_scenes [--campaign ID] [--frames]
//
// --frames also lists each change's frame times from the switch until its cover has lifted.
//
// Without a display it uses SDL's offscreen video driver; without a sound device, the dummy audio driver.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "drawn_bench.h"
#include "city/city.h"
#include "data/item_db.h"
#include "engine/core/scene_registry.h"
#include "engine/core/tree.h"
#include "engine/platform/main_loop.h"
#include "engine/render/gl_device.h"
#include "engine/ui/control.h"
#include "menu/boot_screen.h"
#include "menu/campaign_select.h"
#include "menu/main_menu.h"
#include "services/game_state.h"
#include "services/sfx.h"
#include "services/transition.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* EMPTY = "bench_empty";
constexpr int IDLE_FRAMES = 240;
// Frames a screen runs before its idle frames count: the main menu's intro and the city's first popup settle.
constexpr int IDLE_WARMUP = 150;
// A change that has not revealed its screen by then is reported as stuck.
constexpr double CHANGE_LIMIT_MS = 20000;

using drawn_bench::ms_since;
using drawn_bench::thread_cpu_ms;

// Resident set in MB.
double rss_mb() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Change {
    double total_ms = 0;
    // From the cover fully dark to the fade back starting: the load's wait and the settling.
    double dark_ms = 0;
    double settle_ms = 0;
    int settle_frames = 0;
    double longest_frame_ms = 0;
    bool ok = false;
    // Each frame's time from the switch on (shown with --frames).
    std::vector<double> after_switch;
};

class Bench {
public:
    Bench(Tree& tree, MainLoop& loop) : _tree(tree), _loop(loop) {}

    // One frame of the game's loop, then a wait for the GPU to finish it. A window on a display holds the next
    // swap until the last frame is shown; the offscreen driver does not, and without this wait the software
    // renderer would queue seconds of frames and pay for them all at the next read-back.
    double step() {
        _loop.step();
        const Clock::time_point t0 = Clock::now();
        if (GlDevice* device = GlDevice::current())
            device->finish();
        return ms_since(t0);
    }

    // Steps frames until the running change has lifted its cover, from the call made by start.
    template <typename Start> Change time(Start&& start) {
        Change c;
        const Clock::time_point t0 = Clock::now();
        start();
        Transition* t = Transition::get();
        Clock::time_point dark{}, settle{};
        bool seen_busy = false;
        while (ms_since(t0) < CHANGE_LIMIT_MS) {
            const Clock::time_point f0 = Clock::now();
            step();
            const double frame_ms = ms_since(f0);
            c.longest_frame_ms = std::max(c.longest_frame_ms, frame_ms);
            const Transition::Phase p = t ? t->phase() : Transition::Phase::IDLE;
            if (p == Transition::Phase::SETTLE || (p == Transition::Phase::FADE_IN && dark != Clock::time_point{}))
                c.after_switch.push_back(frame_ms);
            if (p != Transition::Phase::IDLE)
                seen_busy = true;
            if ((p == Transition::Phase::LOAD || p == Transition::Phase::SETTLE) && dark == Clock::time_point{})
                dark = Clock::now();
            if (p == Transition::Phase::SETTLE && settle == Clock::time_point{}) {
                settle = Clock::now();
                c.settle_frames = 0;
            }
            if (p == Transition::Phase::SETTLE)
                c.settle_frames++;
            if (p == Transition::Phase::FADE_IN && dark != Clock::time_point{} && c.dark_ms == 0) {
                c.dark_ms = std::chrono::duration<double, std::milli>(Clock::now() - dark).count();
                if (settle != Clock::time_point{})
                    c.settle_ms = std::chrono::duration<double, std::milli>(Clock::now() - settle).count();
            }
            if (seen_busy && p == Transition::Phase::IDLE) {
                c.ok = true;
                break;
            }
        }
        c.total_ms = ms_since(t0);
        return c;
    }

    Change go(std::string_view scene) {
        return time([scene] {
            if (Transition* t = Transition::get())
                t->go(scene);
        });
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            step();
    }

    // The main thread's CPU per frame, the swap apart: the tree's frame holds update, layout and rendering.
    struct Idle {
        double median_ms = 0, worst_ms = 0;
        // Of the median frame's CPU, the GL driver's share (the thread CPU of the device's calls: binding,
        // clearing, uploading and issuing, where the software renderer also runs its vertex stage); the rest is
        // ours.
        double driver_ms = 0;
        // The wait for the GPU (the software renderer's drawing) after the frame, median.
        double gpu_ms = 0;
    };
    Idle idle() {
        frames(IDLE_WARMUP);
        std::vector<double> cpu;
        // The renderer's hook runs first; this one, added after it, marks the end of the frame's drawing. The
        // driver's share is the thread CPU the device's calls took within the same span, so that ours and the
        // driver's add up to the frame's CPU however loaded the machine.
        auto driver_ms = [] {
            const GlDevice* device = GlDevice::current();
            return device ? device->driver_cpu_us() / 1000 : 0.0;
        };
        double rendered = 0, rendered_driver = 0;
        const uint64_t hook = _tree.add_render_hook([&] {
            rendered = thread_cpu_ms();
            rendered_driver = driver_ms();
        });
        std::vector<double> gpu, driver;
        for (int i = 0; i < IDLE_FRAMES; ++i) {
            const double d0 = driver_ms();
            const double c0 = thread_cpu_ms();
            gpu.push_back(step());
            cpu.push_back(rendered - c0);
            driver.push_back(rendered_driver - d0);
        }
        _tree.remove_hook(hook);
        // The driver's share is the median frame's own, so that it never exceeds that frame's CPU.
        std::vector<size_t> order(cpu.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&cpu](size_t a, size_t b) { return cpu[a] < cpu[b]; });
        const size_t mid = order[order.size() / 2];
        return {cpu[mid], *std::max_element(cpu.begin(), cpu.end()), driver[mid], median(gpu)};
    }

private:
    Tree& _tree;
    MainLoop& _loop;
};

void print_change(const char* what, const Change& c, const Change& empty, bool show_frames) {
    std::printf("%-26s %8.0f ms  empty %6.0f ms  own %6.0f ms  dark %6.0f ms  settle %5.0f ms/%2d frames%s  "
                "longest frame %5.0f ms%s\n",
                what, c.total_ms, empty.total_ms, c.total_ms - empty.total_ms, c.dark_ms, c.settle_ms, c.settle_frames,
                c.settle_frames >= Transition::SETTLE_FRAMES || c.settle_ms > Transition::SETTLE_MSEC ? " (cap)" : "",
                c.longest_frame_ms, c.ok ? "" : "  STUCK");
    if (show_frames) {
        std::printf("    frames after the switch (ms):");
        for (double f : c.after_switch)
            std::printf(" %.0f", f);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string campaign;
    bool show_frames = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--campaign" && i + 1 < argc)
            campaign = argv[++i];
        else if (a == "--frames")
            show_frames = true;
        else {
            std::fprintf(stderr, "usage: bench_scenes [--campaign ID] [--frames]\n");
            return 2;
        }
    }
    TempDir data("bench-scenes");
    Tree tree;
    std::unique_ptr<Window> window = drawn_bench::open_window("bench_scenes", data);
    if (!window)
        return 1;
    MainLoop loop(tree, window.get());
    Bench bench(tree, loop);

    // The empty window: a bare root drawn for a while.
    tree.set_root(std::make_unique<Control>());
    bench.frames(30);
    const double rss_empty = rss_mb();
    Bench::Idle idle_empty = bench.idle();

    drawn_bench::GameServices game(tree, data);
    SceneRegistry::register_scene(std::string(GameState::SCENE_BATTLE), [] { return std::make_unique<Battle>(); });
    SceneRegistry::register_scene(std::string(GameState::SCENE_MENU), [] { return std::make_unique<MainMenu>(); });
    SceneRegistry::register_scene(std::string(GameState::SCENE_CAMPAIGNS),
                                  [] { return std::make_unique<CampaignSelect>(); });
    SceneRegistry::register_scene(std::string(GameState::SCENE_CITY), [] { return std::make_unique<City>(); });
    SceneRegistry::register_scene(EMPTY, [] {
        auto c = std::make_unique<Control>();
        c->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        return c;
    });
    GameState* gs = GameState::get();
    if (campaign.empty())
        campaign = std::string(ItemDB::CAMPAIGN_IDS.front());

    // Start-up: the start-up screen set as the program sets it, until the main menu is revealed; against an empty
    // root that changes to the empty scene at once.
    Change empty_start = bench.time([&] {
        tree.set_root(std::make_unique<Control>());
        Transition::get()->go(EMPTY);
    });
    Change start = bench.time([&] { tree.set_root(std::make_unique<BootScreen>()); });
    const double rss_menu_first = rss_mb();
    Bench::Idle idle_menu = bench.idle();

    struct Row {
        const char* what;
        Change change, empty;
    };
    std::vector<Row> rows;
    rows.push_back({"start-up -> main menu", start, empty_start});

    // Each change from a screen is timed against a change from the same screen to the empty scene; the bench
    // then comes back to that screen (untimed) for the real change.
    auto timed = [&](const char* what, std::string_view from, auto&& start_change) {
        Change e = bench.go(EMPTY);
        bench.go(from);
        std::fprintf(stderr, "bench_scenes: %s\n", what);
        Change c = bench.time(start_change);
        rows.push_back({what, c, e});
        return c;
    };
    auto go = [](std::string_view scene) { return [scene] { Transition::get()->go(scene); }; };

    timed("main menu -> campaigns", GameState::SCENE_MENU, go(GameState::SCENE_CAMPAIGNS));
    Bench::Idle idle_campaigns = bench.idle();
    timed("campaigns -> main menu", GameState::SCENE_CAMPAIGNS, go(GameState::SCENE_MENU));
    bench.go(GameState::SCENE_CAMPAIGNS);
    auto start_run = [&] {
        gs->set_campaign(campaign);
        gs->set_tier(0);
        gs->delete_save();
        gs->new_game();
        gs->save_game();
        Transition::get()->go(GameState::SCENE_CITY);
    };
    timed("campaigns -> city", GameState::SCENE_CAMPAIGNS, start_run);
    const double rss_city = rss_mb();
    Bench::Idle idle_city = bench.idle();
    auto start_night = [&] {
        gs->pending_report = Json::object();
        gs->save_game();
        Transition::get()->go(GameState::SCENE_BATTLE);
    };
    timed("city -> battle", GameState::SCENE_CITY, start_night);
    const double rss_battle = rss_mb();
    auto sound_mb = [] { return Sfx::get() ? static_cast<double>(Sfx::get()->memory_bytes()) / (1024.0 * 1024.0) : 0; };
    const double sounds_battle = sound_mb();
    timed("battle -> city", GameState::SCENE_BATTLE, go(GameState::SCENE_CITY));
    timed("city -> main menu", GameState::SCENE_CITY, go(GameState::SCENE_MENU));
    bench.go(GameState::SCENE_BATTLE);
    bench.frames(120);
    const double rss_battle_again = rss_mb();
    timed("battle -> main menu", GameState::SCENE_BATTLE, go(GameState::SCENE_MENU));
    bench.frames(60);
    const double rss_menu_back = rss_mb();
    const double sounds_menu_back = sound_mb();

    std::printf("Screen changes, press to the first fully revealed frame (fades %.0f ms each; empty: the same change "
                "to an empty scene):\n",
                Transition::DURATION * 1000);
    for (const Row& r : rows)
        print_change(r.what, r.change, r.empty, show_frames);
    std::printf("\nIdle frame, main thread CPU (median / worst of %d), and the wait for the GPU after it (median):\n",
                IDLE_FRAMES);
    auto idle_row = [](const char* what, const Bench::Idle& i) {
        std::printf("  %-16s %6.2f / %6.2f ms  (driver %5.2f, ours %5.2f)   GPU %6.2f ms\n", what, i.median_ms,
                    i.worst_ms, i.driver_ms, i.median_ms - i.driver_ms, i.gpu_ms);
    };
    idle_row("empty window", idle_empty);
    idle_row("main menu", idle_menu);
    idle_row("campaign select", idle_campaigns);
    idle_row("city", idle_city);
    std::printf("\nResident memory (game's own share over the empty window's):\n");
    std::printf("  empty window            %6.1f MB\n", rss_empty);
    std::printf("  main menu               %6.1f MB  (+%.1f)\n", rss_menu_first, rss_menu_first - rss_empty);
    std::printf("  city                    %6.1f MB  (+%.1f)\n", rss_city, rss_city - rss_empty);
    std::printf("  battle                  %6.1f MB  (+%.1f; over the city %+.1f)\n", rss_battle,
                rss_battle - rss_empty, rss_battle - rss_city);
    std::printf("  battle, second entry    %6.1f MB  (+%.1f)\n", rss_battle_again, rss_battle_again - rss_empty);
    std::printf("  main menu after battle  %6.1f MB  (+%.1f; over the first main menu %+.1f)\n", rss_menu_back,
                rss_menu_back - rss_empty, rss_menu_back - rss_menu_first);
    std::printf("  of which sounds (effects decoded, music compressed): %.1f MB in battle, %.1f MB after\n", sounds_battle,
                sounds_menu_back);
    return 0;
}
