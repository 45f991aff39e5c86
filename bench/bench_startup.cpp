// Start-up time: from starting the game's process to the first drawn frame of its first real screen (the main
// menu, or whichever scene is asked for), with everything it bakes on the way, against starting a program that
// only opens an empty window and draws one frame. Each run is a fresh process on a fresh, empty data folder (a
// first launch), so the figures include loading the program, the services and the content.
//
//     bench_startup [--runs N] [--scene KEY] [--game PATH]
//
// The game is the korvelin beside this program unless --game names another. Without a display the runs use SDL's
// offscreen video driver; with no sound device, the dummy audio driver.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/temp_dir.h"
#include "engine/core/tree.h"
#include "engine/platform/main_loop.h"
#include "engine/platform/window.h"
#include "engine/render/gl_device.h"
#include "services/game_state.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Timing {
    double first_frame_ms = -1;
    double exit_ms = -1;
    bool ok = false;
};

// The child of an empty-window run: the engine's window and frame loop over an empty tree, one frame.
int empty_window() {
    Tree tree;
    std::unique_ptr<Window> window = Window::open();
    if (!window) {
        std::fprintf(stderr, "bench_startup: no window with OpenGL 3.3 here\n");
        return 1;
    }
    MainLoop loop(tree, window.get());
    loop.step(1.0 / 60);
    if (GlDevice* device = GlDevice::current())
        device->finish();
    std::printf("first-frame empty\n");
    std::fflush(stdout);
    return 0;
}

// A run that has not drawn its frame by then is stopped (a scene that never comes).
constexpr int RUN_LIMIT_MS = 15000;

// Starts argv with the extra environment and times it until it prints its first-frame line and until it exits.
Timing run_once(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    Timing t;
    int out[2];
    if (pipe(out) != 0)
        return t;
    std::vector<std::string> environment(env);
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        std::string key = entry.substr(0, entry.find('='));
        bool overridden = std::any_of(
            env.begin(), env.end(), [&](const std::string& s) { return s.compare(0, key.size() + 1, key + "=") == 0; });
        if (!overridden)
            environment.push_back(entry);
    }
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    Clock::time_point start = Clock::now();
    int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed) {
        close(out[0]);
        std::fprintf(stderr, "bench_startup: cannot start %s: %s\n", args[0], std::strerror(failed));
        return t;
    }
    std::string seen;
    char buffer[256];
    for (;;) {
        double spent = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        pollfd wait{out[0], POLLIN, 0};
        if (spent > RUN_LIMIT_MS || poll(&wait, 1, static_cast<int>(RUN_LIMIT_MS - spent) + 1) <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, static_cast<size_t>(n));
        if (t.first_frame_ms < 0 && seen.find("first-frame ") != std::string::npos &&
            seen.find('\n', seen.find("first-frame ")) != std::string::npos)
            t.first_frame_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    t.exit_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    t.ok = t.first_frame_ms >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return t;
}

double median(std::vector<double> v) {
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Series {
    std::vector<double> first, exit;
};

bool measure(const char* label, const std::vector<std::string>& argv, std::vector<std::string> env, int runs,
             Series& series) {
    for (int i = 0; i < runs; ++i) {
        TempDir data("bench-startup");
        std::vector<std::string> run_env = env;
        run_env.push_back("XDG_DATA_HOME=" + data.path());
        Timing t = run_once(argv, run_env);
        if (!t.ok) {
            std::fprintf(stderr, "bench_startup: the %s run %d drew no first frame or failed\n", label, i + 1);
            return false;
        }
        series.first.push_back(t.first_frame_ms);
        series.exit.push_back(t.exit_ms);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::string scene(GameState::SCENE_MENU);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string game = (std::filesystem::path(self).parent_path() / "korvelin").string();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--empty-window")
            return empty_window();
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--scene" && i + 1 < argc)
            scene = argv[++i];
        else if (a == "--game" && i + 1 < argc)
            game = argv[++i];
        else {
            std::fprintf(stderr, "usage: bench_startup [--runs N] [--scene KEY] [--game PATH]\n");
            return 2;
        }
    }

    std::vector<std::string> env;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        env.push_back("SDL_VIDEODRIVER=offscreen");
    // A virtual X server's stand-in for the screen's refresh can hold a synchronised swap for up to a second.
    if (!std::getenv("vblank_mode"))
        env.push_back("vblank_mode=0");
    if (!std::getenv("SDL_AUDIODRIVER"))
        env.push_back("SDL_AUDIODRIVER=dummy");

    Series empty, started;
    if (!measure("empty-window", {self, "--empty-window"}, env, runs, empty))
        return 1;
    // Until the main menu exists the game opens on another screen: it counts as the first scene then.
    std::vector<std::string> game_env = env;
    game_env.push_back("KORVELIN_EXIT_AFTER_FIRST_FRAME=" + scene);
    // One run first: a game without that scene waits the run's limit once, not every time.
    bool menu = measure("game", {game}, game_env, 1, started) && measure("game", {game}, game_env, runs - 1, started);
    if (!menu) {
        std::fprintf(stderr, "bench_startup: no frame of %s; timing the first scene the game shows instead\n",
                     scene.c_str());
        scene = "*";
        game_env.back() = "KORVELIN_EXIT_AFTER_FIRST_FRAME=*";
        started = {};
        if (!measure("game", {game}, game_env, runs, started))
            return 1;
    }

    double e = median(empty.first), g = median(started.first);
    std::printf("empty window, first frame:      %8.1f ms (median of %d; %.1f ms to exit)\n", e, runs,
                median(empty.exit));
    std::printf("game %s, first frame: %8.1f ms (median of %d; %.1f ms to exit; fastest %.1f ms)\n",
                scene == "*" ? "first scene" : scene.c_str(), g, runs, median(started.exit),
                *std::min_element(started.first.begin(), started.first.end()));
    std::printf("ratio game / empty window: %.2f; goal 500 ms: %s\n", g / e, g <= 500 ? "met" : "missed");
    return 0;
}
