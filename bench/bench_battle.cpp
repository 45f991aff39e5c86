// The battle under stress, headless: a night held at 300 enemies alive on three routes against 30 towers of every
// kind with shots in flight. Reports simulated seconds per wall second ("sim_x") for a frame rate and a game
// speed; the goal is at least 2000 times real time.
//
// The real tower and enemy records are used; the night itself is a stress map of three routes and 30 slots and a
// campaign whose one wave never runs dry, written into a temporary copy of the packed content.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "data/item_db.h"
#include "enemies/enemy.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/core/temp_dir.h"
#include "engine/core/tree.h"
#include "projectiles/projectile.h"
#include "services/game_state.h"
#include "services/services.h"
#include "services/sfx.h"
#include "towers/tower.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t ALIVE = 300;
constexpr int TOWERS = 30;
// Noon UTC of a Wednesday: no weekend rule changes the enemies.
constexpr int64_t BENCH_DAY = 1773230400;
const char* const KINDS[] = {"enemy_wraith", "enemy_ghoul", "enemy_drone"};

// Three roads from the top edge to the core, and two columns of slots between them.
Json stress_map() {
    Json slots = Json::array();
    for (int i = 0; i < TOWERS; ++i) {
        double x = i % 2 == 0 ? 240.0 : 480.0;
        double y = 100.0 + 60.0 * (i / 2);
        slots.push_back({x, y});
    }
    return Json{
        {"id", "map_gate"},
        {"display_name", "Bãi Thử"},
        {"paths", Json::array({Json::array({{120, 0}, {120, 1000}, {360, 1100}}), Json::array({{360, 0}, {360, 1100}}),
                               Json::array({{600, 0}, {600, 1000}, {360, 1100}})})},
        {"slots", slots},
        {"wall_points", Json::array()},
        {"core_pos", {360, 1100}}};
}

// One night on the stress map whose single wave keeps a spawn waiting far ahead, so it never clears.
Json stress_campaign() {
    Json wave = Json::array({Json{{"enemy", "enemy_wraith"}, {"count", 1}, {"interval", 1.0}, {"delay", 1.0e9}}});
    Json night = Json{{"night", 1}, {"map", "map_gate"}, {"routes", {0, 1, 2}}, {"waves", Json::array({wave})}};
    return Json{{"id", "blood_moon"}, {"difficulty", 1}, {"nights", Json::array({night})}};
}

bool write_file(const fs::path& p, const std::string& text) {
    return Files::write_atomic(p.string(), text).empty();
}

// The build's packed content, which lies next to the program, as found before any run pointed the content folder
// at its own copy.
const std::string& build_content() {
    static const std::string source = Files::content_dir();
    return source;
}

// The stress night copies the build's packed content.
bool content_found() {
    std::error_code ec;
    if (fs::is_directory(fs::path(build_content()) / "data", ec)) {
        return true;
    }
    std::fprintf(stderr, "bench_battle: no packed content in %s (run the program where it was built)\n",
                 build_content().c_str());
    return false;
}

// A copy of the build's packed data under root/content, and an empty user folder beside it.
void copy_content(const fs::path& root) {
    fs::create_directories(root / "user");
    fs::create_directories(root / "content");
    fs::copy(fs::path(build_content()) / "data", root / "content" / "data", fs::copy_options::recursive);
}

// The services of a benchmark night over that copy, on a fixed day, with the sound off.
std::unique_ptr<Services> night_services(const fs::path& root) {
    Log::capture(true);
    ServicesOptions o;
    o.user_dir = (root / "user").string();
    o.content_dir = (root / "content").string();
    o.fake_clock = true;
    o.fake_unix = BENCH_DAY;
    auto services = std::make_unique<Services>(o);
    if (Sfx* sfx = Sfx::get()) {
        sfx->set_sfx_on(false);
        sfx->set_music_on(false);
    }
    return services;
}

class StressNight {
public:
    StressNight() {
        _root = _dir.path();
        copy_content(_root);
        write_file(_root / "content" / "data" / "maps" / "map_gate.json", json::dump(stress_map()));
        write_file(_root / "content" / "data" / "campaigns" / "blood_moon.json", json::dump(stress_campaign()));
        _services = night_services(_root);
        Rng::global().seed(7);
        Rng::presentation().seed(7);
        GameState& gs = *GameState::get();
        gs.set_campaign("blood_moon");
        gs.new_game();
        // Every kind unlocked, and gold enough for all of them.
        gs.researched.assign(ItemDB::TECH_IDS.begin(), ItemDB::TECH_IDS.end());
        gs.resources["gold"] = 100000000;

        auto made = std::make_unique<Battle>();
        made->sim_mode = true;
        battle = made.get();
        _tree.set_root(std::move(made));
        for (int s = 0; s < TOWERS; ++s) {
            const std::string& kind = ItemDB::TOWER_IDS[static_cast<size_t>(s) % ItemDB::TOWER_IDS.size()];
            battle->try_build_tower(s, kind);
            for (int l = 1; l < 1 + s % 3; ++l) {
                battle->try_upgrade_tower(s);
            }
        }
        // The core never falls: leaks only make room for fresh enemies.
        battle->core_max_hp = 1000000000;
        battle->core_hp = battle->core_max_hp;
        battle->start_next_wave();
        // Warm up to the held state.
        for (int i = 0; i < 600; ++i) {
            frame(1.0 / 60.0);
        }
    }

    ~StressNight() {
        _tree.set_root(nullptr);
        _services.reset();
        Log::capture(false);
    }

    // Tops the field up to 300 enemies, routes taken in turn, then runs one frame.
    void frame(double delta) {
        while (battle->enemies.size() < ALIVE) {
            battle->spawn_enemy(KINDS[_spawned++ % 3]);
        }
        _tree.frame(delta);
    }

    size_t shots_in_flight() const {
        size_t n = 0;
        for (Projectile* p : battle->pool()) {
            n += p->active ? 1 : 0;
        }
        return n;
    }

    Battle* battle = nullptr;

private:
    TempDir _dir{"korvelin_bench"};
    fs::path _root;
    Tree _tree;
    std::unique_ptr<Services> _services;
    size_t _spawned = 0;
};

void BM_StressNight(benchmark::State& state) {
    if (!content_found()) {
        state.SkipWithError("no packed content");
        return;
    }
    const double fps = static_cast<double>(state.range(0));
    const int speed = static_cast<int>(state.range(1));
    StressNight night;
    night.battle->speed_index = speed - 1;
    const double delta = 1.0 / fps;
    double simulated = 0.0;
    size_t shots = 0;
    size_t samples = 0;
    size_t frames = 0;
    size_t kills_before = static_cast<size_t>(json::get_int(night.battle->night_stats, "kills"));
    for (auto _ : state) {
        night.frame(delta);
        simulated += delta * speed;
        // Counting the shots reads the whole pool: done every eighth frame, so that the count costs the figure
        // next to nothing.
        if (frames++ % 8 == 0) {
            shots += night.shots_in_flight();
            samples++;
        }
    }
    size_t kills = static_cast<size_t>(json::get_int(night.battle->night_stats, "kills")) - kills_before;
    state.counters["sim_x"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["alive"] = static_cast<double>(night.battle->enemies.size());
    state.counters["towers"] = static_cast<double>(night.battle->towers.size());
    state.counters["shots"] = static_cast<double>(shots) / static_cast<double>(std::max<size_t>(1, samples));
    state.counters["kills_per_sim_s"] = simulated > 0.0 ? static_cast<double>(kills) / simulated : 0.0;
}

// A night of the undead campaign on its rainy cemetery (night 2, "Mưa Trên Bia Mộ") played headless, and the same
// night with the map's weather swapped for the catalogue's default: a night without a display makes no weather, so
// the two must step alike. Eight towers on the first slots, every wave started as soon as the last one is cleared.
class CemeteryNight {
public:
    explicit CemeteryNight(bool rain) {
        _root = _dir.path();
        copy_content(_root);
        if (!rain) {
            fs::path map = _root / "content" / "data" / "maps" / "map_cemetery.json";
            Json record = json::parse(Files::read_file(map.string()).value_or("{}")).value_or(Json::object());
            record["ambient"] = "ash";
            write_file(map, json::dump(record));
        }
        _services = night_services(_root);
        start();
    }

    ~CemeteryNight() {
        _tree.set_root(nullptr);
        _services.reset();
        Log::capture(false);
    }

    // The night from its start, with the same seed every time.
    void start() {
        Rng::global().seed(11);
        GameState& gs = *GameState::get();
        gs.set_campaign("undead");
        gs.new_game();
        gs.night = 2;
        gs.researched.assign(ItemDB::TECH_IDS.begin(), ItemDB::TECH_IDS.end());
        gs.resources["gold"] = 100000000;
        auto made = std::make_unique<Battle>();
        made->sim_mode = true;
        battle = made.get();
        _tree.set_root(std::move(made));
        for (int s = 0; s < 8; ++s) {
            battle->try_build_tower(s, ItemDB::TOWER_IDS[static_cast<size_t>(s) % ItemDB::TOWER_IDS.size()]);
        }
    }

    // One frame of 1/60 s; false once the night is over.
    bool frame() {
        if (battle->state == Battle::State::PREP) {
            battle->start_next_wave();
        }
        _tree.frame(1.0 / 60.0);
        return battle->state != Battle::State::ENDED;
    }

    Battle* battle = nullptr;

private:
    TempDir _dir{"korvelin_bench"};
    fs::path _root;
    Tree _tree;
    std::unique_ptr<Services> _services;
};

void BM_RainyNight(benchmark::State& state) {
    if (!content_found()) {
        state.SkipWithError("no packed content");
        return;
    }
    CemeteryNight night(state.range(0) != 0);
    for (auto _ : state) {
        if (!night.frame()) {
            state.PauseTiming();
            night.start();
            state.ResumeTiming();
        }
    }
    state.counters["alive"] = static_cast<double>(night.battle->enemies.size());
}

// Runs `frames` frames of the stress night at 60 frames a second, speed 1, after its warm-up. Kept out of line so
// that an instruction counter can be pointed at exactly these frames (valgrind --toggle-collect=run_frames*).
__attribute__((noinline)) void run_frames(StressNight& night, long frames) {
    for (long i = 0; i < frames; ++i) {
        night.frame(1.0 / 60.0);
    }
}

} // namespace

// Frame rate and game speed: the game's usual 60 frames a second at speeds 1 and 3, and the battery saver's 30 at
// speed 3 (the longest step the game takes, 0.1 s). Five runs each; on a shared machine the best run ("max" of
// sim_x) is the one least disturbed by other work.
BENCHMARK(BM_StressNight)
    ->Args({60, 1})
    ->Args({60, 3})
    ->Args({30, 3})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

// 1: the map's rain; 0: the same night without it.
BENCHMARK(BM_RainyNight)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// `bench_battle --frames N` runs N frames without the benchmark library's timing loop and prints the state it
// reached, for instruction and cache counts; anything else goes to the benchmark library.
int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--frames") {
        long frames = std::max(1L, std::strtol(argv[2], nullptr, 10));
        if (!content_found()) {
            return 1;
        }
        StressNight night;
        auto t0 = std::chrono::steady_clock::now();
        run_frames(night, frames);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("frames=%ld alive=%zu kills=%lld shots=%zu us_per_frame=%.2f sim_x=%.0f\n", frames,
                    night.battle->enemies.size(),
                    static_cast<long long>(json::get_int(night.battle->night_stats, "kills")), night.shots_in_flight(),
                    1e6 * wall / static_cast<double>(frames), static_cast<double>(frames) / 60.0 / wall);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
