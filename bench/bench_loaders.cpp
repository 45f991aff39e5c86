// Start-up reads of files with very many keys: a settings file with n keys in one section and a profile with n
// kills, each loaded the way the game loads it, against reading the same bytes into a string. Both loads should
// grow about as the plain read does, in proportion to n (at most n log n: the fitted complexity is printed after
// each family); the library's own parser on the same profile is shown for contrast, on smaller files only, since it
// searches each object once per key it adds (n squared).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/config_file.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "services/profile.h"

namespace fs = std::filesystem;

namespace {

// A user folder of its own for the whole program, removed at exit.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "korvelin_bench_XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            _path = pattern;
            Files::set_user_dir(_path);
        }
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(_path, ec);
    }

private:
    std::string _path;
};

BenchFolder& folder() {
    static BenchFolder f;
    return f;
}

std::string settings_text(int n) {
    std::string text = "[audio]\nsfx=true\nmusic=false\n";
    for (int i = 0; i < n; ++i) {
        text += "key_" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    }
    return text + "[display]\nlanguage=\"vi\"\n";
}

std::string profile_text(int n) {
    Json kills = Json::object();
    for (int i = 0; i < n; ++i) {
        json::append(kills, "enemy_" + std::to_string(i), i);
    }
    Json record = {{"medals", 40}, {"kills", std::move(kills)}};
    return json::dump(json::sorted_copy(record));
}

// Writes the file once per size and reports its bytes per second.
void put(benchmark::State& state, std::string_view name, const std::string& text) {
    folder();
    if (Files::write_user(name, text) != "") {
        state.SkipWithError("the file could not be written");
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_ReadSettingsBytes(benchmark::State& state) {
    const std::string text = settings_text(static_cast<int>(state.range(0)));
    put(state, "settings.cfg", text);
    std::string out;
    for (auto _ : state) {
        Files::read_user("settings.cfg", ConfigFile::MAX_BYTES, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_LoadSettings(benchmark::State& state) {
    const std::string text = settings_text(static_cast<int>(state.range(0)));
    put(state, "settings.cfg", text);
    for (auto _ : state) {
        ConfigFile file;
        bool ok = file.load_user("settings.cfg");
        benchmark::DoNotOptimize(ok);
        if (!ok || file.get_bool("audio", "music", true)) {
            state.SkipWithError("the settings did not load");
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_ReadProfileBytes(benchmark::State& state) {
    const std::string text = profile_text(static_cast<int>(state.range(0)));
    put(state, Profile::FILE_NAME, text);
    std::string out;
    for (auto _ : state) {
        Files::read_user(Profile::FILE_NAME, Profile::MAX_FILE_BYTES, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// The whole start-up load: read, parse, defaults and migrations.
void BM_LoadProfile(benchmark::State& state) {
    const std::string text = profile_text(static_cast<int>(state.range(0)));
    put(state, Profile::FILE_NAME, text);
    Log::capture(true);
    Profile profile;
    for (auto _ : state) {
        profile.load_profile();
        if (profile.medals() != 40) {
            state.SkipWithError("the profile did not load");
        }
    }
    Log::capture(false);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// The library's own parser on the same text, for contrast.
void BM_LibraryParseProfile(benchmark::State& state) {
    const std::string text = profile_text(static_cast<int>(state.range(0)));
    state.SetComplexityN(state.range(0));
    for (auto _ : state) {
        Json j = Json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(j.is_discarded());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

} // namespace

BENCHMARK(BM_ReadSettingsBytes)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSettings)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadProfileBytes)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProfile)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryParseProfile)->Arg(1000)->Arg(4000)->Arg(16000)->Complexity()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
