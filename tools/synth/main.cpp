// korvelin-synth: writes every sound effect and music track of the game as OGG Vorbis into a content folder.
//
//   korvelin-synth <assets folder> [--only NAME] [--stamp FILE] [--list] [--report]
//
// Every file is levelled to the loudness its row of the game's sound table (or its track's level) is tuned for;
// --report prints each one's loudness as the game plays it.
//
// The output depends only on this program, so the build runs it once and again only when it changes.

#include "effects_bank.h"
#include "music_bank.h"
#include "ogg_writer.h"
#include "sound.h"

#include "services/sfx_table.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The highest peak of a written file, below full scale so that the encoder's ripple never clips.
constexpr double CEILING_DB = -1.0;

// The loudness a sound is made to have as the game plays it, from the loudness it has as played with its peaks at
// the ceiling. Music and loud effects come down to their level; a quiet one (a row far below 0 dB) is raised, with
// its peaks rounded off, only as far as it needs to be clearly heard, so that it keeps its shape.
double played_target(bool music, double clean) {
    if (music) {
        return SfxTable::MUSIC_LUFS;
    }
    if (clean >= SfxTable::EFFECT_LUFS) {
        return SfxTable::EFFECT_LUFS;
    }
    return std::max(clean, SfxTable::EFFECT_QUIET_LUFS);
}

struct Job {
    std::string name;
    bool music;
};

} // namespace

int main(int argc, char** argv) {
    std::string out_dir, only, stamp;
    bool list = false;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (arg == "--stamp" && i + 1 < argc) {
            stamp = argv[++i];
        } else if (arg == "--list") {
            list = true;
        } else if (arg == "--report") {
            report = true;
        } else if (!arg.empty() && arg[0] != '-') {
            out_dir = arg;
        } else {
            std::fprintf(stderr,
                         "usage: korvelin-synth <assets folder> [--only NAME] [--stamp FILE] [--list] [--report]\n");
            return 2;
        }
    }
    std::vector<Job> jobs;
    // Music first: the longest jobs start earliest.
    for (const std::string& n : MusicBank::names()) {
        jobs.push_back({n, true});
    }
    for (const std::string& n : EffectsBank::names()) {
        jobs.push_back({n, false});
    }
    if (list) {
        for (const Job& j : jobs) {
            std::printf("%s/%s\n", j.music ? "music" : "sfx", j.name.c_str());
        }
        return 0;
    }
    if (out_dir.empty()) {
        std::fprintf(stderr, "korvelin-synth: no assets folder given\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(out_dir + "/sfx", ec);
    std::filesystem::create_directories(out_dir + "/music", ec);

    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex print;
    auto worker = [&]() {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const Job& job = jobs[i];
            if (!only.empty() && job.name != only) {
                continue;
            }
            Sound s = job.music ? MusicBank::make(job.name) : EffectsBank::make(job.name);
            // Each file is levelled for the gain the game plays it at, so that the mix is set here once.
            const double gain =
                job.music ? SfxTable::music_db(job.name) : SfxTable::row_of(job.name).db + SfxTable::SFX_BUS_DB;
            s.normalise(CEILING_DB);
            const double clean = s.loudness() + gain;
            s.level(played_target(job.music, clean) - gain, CEILING_DB);
            if (report) {
                std::lock_guard<std::mutex> guard(print);
                std::printf("%s/%s %.1f LUFS as played (%.1f unshaped)\n", job.music ? "music" : "sfx",
                            job.name.c_str(), s.loudness() + gain, clean);
            }
            std::string error;
            const std::string path = out_dir + (job.music ? "/music/" : "/sfx/") + job.name + ".ogg";
            if (s.frames() == 0 || !OggWriter::write(s, path, job.music ? 0.45 : 0.5, &error)) {
                std::lock_guard<std::mutex> guard(print);
                std::fprintf(stderr, "korvelin-synth: %s: %s\n", job.name.c_str(),
                             error.empty() ? "no recipe" : error.c_str());
                failed = true;
            }
        }
    };
    const unsigned count = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < count; ++t) {
        threads.emplace_back(worker);
    }
    for (auto& t : threads) {
        t.join();
    }
    if (failed) {
        return 1;
    }
    if (!stamp.empty()) {
        std::ofstream(stamp) << jobs.size() << " sounds\n";
    }
    return 0;
}
