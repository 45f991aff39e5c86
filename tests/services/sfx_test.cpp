/*
 * Drives Sfx through a real Mixer without an audio device: tests start sounds or music, move time
 * by hand, then read voice states, volumes and mixed samples. The fixture sets the clock, folders,
 * language and log first, and make() then builds the Sfx, so a test that needs other content or a
 * settings file must prepare it before that call. Gap rules follow the fake clock, while fades,
 * ducking and playback follow the frames the mixer produces, which is why the helpers move the two
 * separately or together. The last two tests leave the fixture aside and check the generated sound
 * files against the tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "data/enemy_data.h"
#include "data/item_db.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/loudness.h"
#include "engine/audio/mixer.h"
#include "engine/core/clock.h"
#include "engine/core/config_file.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/temp_dir.h"
#include "loc/loc.h"
#include "services/sfx.h"

namespace {

const std::string CONTENT = KV_CONTENT_DIR;
// Frames in one second of mixing, so RATE / 10 is a tenth of a second.
constexpr int RATE = Mixer::SAMPLE_RATE;

// Sfx over the generated content (or a folder of the test's), a fresh user folder and a stopped clock.
class SfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::set_fake(true);
        Files::set_user_dir(_user.path());
        Files::set_content_dir(CONTENT);
        Loc::reset();
        Log::capture(true);
    }
    void TearDown() override {
        // Sfx goes first, while the log capture, language and fake clock it was built under are
        // still in place.
        _sfx.reset();
        Log::capture(false);
        Loc::reset();
        Clock::reset();
    }
    // Replaces the current Sfx, as a restart of the game would, over the same user folder.
    // References from an earlier make() dangle afterwards.
    Sfx& make(std::string system_language = "vi") {
        // Without this the new Sfx would be constructed while the old one still lived, since the
        // assignment destroys the old one last.
        _sfx.reset();
        _sfx = std::make_unique<Sfx>(SfxOptions{false, std::move(system_language)});
        return *_sfx;
    }
    // Real time passes for the gap rule only; the mixer has not pulled the frames yet.
    void tick(double seconds) { Clock::advance_msec(std::llround(seconds * 1000.0)); }
    // Real time passes: the clock and the mixer together.
    void wait(double seconds) {
        // Rounding matters because a product such as seconds * 1000.0 can land just under a whole
        // number, and truncation would then lose a millisecond at the edge of a gap.
        Clock::advance_msec(std::llround(seconds * 1000.0));
        _sfx->update(seconds);
    }
    // Counts effect voices alone; the music players have their own voices and are not included.
    int playing() {
        int n = 0;
        for (int i = 0; i < Sfx::VOICES; ++i) {
            n += _sfx->mixer().is_playing(_sfx->voice(i)) ? 1 : 0;
        }
        return n;
    }
    // Mixes frames without moving the clock, so fades and playback advance but gaps do not. The
    // buffer holds two floats a frame, left and right.
    std::vector<float> pull(int frames) {
        std::vector<float> out(size_t(frames) * 2);
        _sfx->mixer().mix(out.data(), frames);
        return out;
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // make() reads it.
    void write_settings(const std::string& text) { std::ofstream(_user.file(Sfx::SETTINGS_FILE)) << text; }

    TempDir _user;
    Loc _loc;
    std::unique_ptr<Sfx> _sfx;
};

} // namespace

TEST_F(SfxTest, MinimumGapRefusesStartsTooClose) {
    struct Case {
        int msec_apart;
        int starts;
    };
    // The gap of "click" lies between these cases: 20 ms is refused, 30 ms is allowed. The first
    // click must still be sounding after 30 ms for the count to reach 2.
    for (const Case& c : {Case{20, 1}, Case{30, 2}}) {
        Sfx& sfx = make();
        sfx.play("click");
        wait(c.msec_apart / 1000.0);
        sfx.play("click");
        EXPECT_EQ(playing(), c.starts) << c.msec_apart << " ms apart";
    }
}

TEST_F(SfxTest, RefusedStartDoesNotMoveTheGap) {
    Sfx& sfx = make();
    sfx.play("click");
    wait(0.02);
    sfx.play("click"); // refused: must not restart the gap
    // Had the refusal at 0.02 s restarted the gap, the next start would come only 0.01 s after it
    // and be refused too.
    wait(0.01);
    sfx.play("click"); // 0.03 s after the first start
    EXPECT_EQ(playing(), 2);
}

TEST_F(SfxTest, VoiceLimitRefusesAFourthHitWhileVoicesAreFree) {
    Sfx& sfx = make();
    for (int i = 0; i < 4; ++i) {
        sfx.play("hit");
        // The starts fall at 0, 0.05, 0.10 and 0.15 s. With tick() the mixer stands still, so no
        // hit can end and free its place, and the fourth meets the limit of 3 for this sound.
        tick(0.05);
    }
    EXPECT_EQ(playing(), 3);
}

TEST_F(SfxTest, FullPoolStealsTheVoiceThatPlayedLongest) {
    Sfx& sfx = make();
    // Sixteen different sounds without pitch spread, started 10 ms apart: the first has played longest.
    std::vector<std::string> names;
    for (const std::string& id : ItemDB::ENEMY_IDS) {
        // Drops the six characters of "enemy_" to get the sound's name.
        const std::string name = "death_" + id.substr(6);
        // Seventeen names are needed: sixteen to fill the pool and one to steal. A length above
        // 0.4 s outlasts the 0.16 s the starts take, and different names keep the limit per sound
        // from refusing one.
        if (Sfx::row_of(name).pitch == 0.0 && names.size() < 17 && sfx.length(name) > 0.4) {
            names.push_back(name);
        }
    }
    ASSERT_EQ(names.size(), 17u);
    for (int i = 0; i < 16; ++i) {
        sfx.play(names[size_t(i)]);
        wait(0.01);
    }
    ASSERT_EQ(playing(), 16);
    const int first = sfx.voice(0);
    const double oldest = sfx.mixer().playback_position(first);
    // Voice 0 has run 0.16 s by now and the last one 0.01 s, so each later voice must stand behind
    // the first.
    for (int i = 1; i < 16; ++i) {
        EXPECT_LT(sfx.mixer().playback_position(sfx.voice(i)), oldest);
    }
    sfx.play(names[16]);
    EXPECT_EQ(playing(), 16);
    EXPECT_LT(sfx.mixer().playback_position(first), 0.001); // restarted with the new sound
    // The stolen voice must also take the new sound's volume, not just its samples.
    EXPECT_NEAR(sfx.mixer().volume_db(first), Sfx::DEFAULT_ROW.db, 1e-9);
}

TEST_F(SfxTest, VolumeIsTheRowPlusTheOffsetAndPitchStaysInItsSpread) {
    Sfx& sfx = make();
    sfx.play("shoot_cannon", -3.0);
    // The row's -6 dB and the offset of -3 dB add up to -9.
    EXPECT_NEAR(sfx.mixer().volume_db(sfx.voice(0)), -9.0, 1e-9);
    // Forty starts give the random pitch many chances to leave its spread. At 0.2 s apart they
    // also clear the gap, so the voices are reused with fresh values.
    for (int i = 0; i < 40; ++i) {
        wait(0.2);
        sfx.play("hit");
    }
    for (int i = 0; i < Sfx::VOICES; ++i) {
        const double p = sfx.mixer().pitch_scale(sfx.voice(i));
        EXPECT_GE(p, 1.0 - 0.15);
        EXPECT_LE(p, 1.0 + 0.15);
    }
}

TEST_F(SfxTest, EffectsOffPlaysNothingAndMutesTheBus) {
    Sfx& sfx = make();
    sfx.set_sfx_on(false);
    sfx.play("click");
    EXPECT_EQ(playing(), 0);
    EXPECT_TRUE(sfx.mixer().is_bus_mute("SFX"));
    sfx.set_sfx_on(true);
    // The clock has not moved since the refused click, so this start also shows that a play made
    // while effects are off does not begin a gap.
    sfx.play("click");
    EXPECT_EQ(playing(), 1);
}

TEST_F(SfxTest, BusesAndLimiterAreSetUp) {
    Sfx& sfx = make();
    EXPECT_TRUE(sfx.mixer().has_bus("SFX"));
    EXPECT_TRUE(sfx.mixer().has_bus("Music"));
    EXPECT_TRUE(sfx.mixer().has_limiter(Mixer::MASTER));
    EXPECT_EQ(sfx.mixer().bus_volume_db("SFX"), -2.0);
    EXPECT_EQ(sfx.mixer().bus_volume_db("Music"), 0.0);
}

TEST_F(SfxTest, MissingFileIsSilentLengthIsTwoAndAHalfAndTheMissIsKept) {
    TempDir content;
    std::filesystem::create_directories(content.path() + "/assets/sfx");
    Files::set_content_dir(content.path());
    Sfx& sfx = make();
    // Three ways to miss: a name with no file, one that climbs out of the folder, and one whose
    // capital letter matches no file.
    for (const char* name : {"late_sound", "../escape", "Click"}) {
        sfx.play(name);
        EXPECT_EQ(sfx.length(name), 2.5) << name;
    }
    const auto out = pull(RATE / 10);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
    EXPECT_EQ(playing(), 0);
    // A file that appears later is not looked for again.
    std::filesystem::copy_file(CONTENT + "/assets/sfx/click.ogg", content.path() + "/assets/sfx/late_sound.ogg");
    // A full second rules out the gap as the reason for the silence that follows.
    wait(1.0);
    sfx.play("late_sound");
    EXPECT_EQ(playing(), 0);
    EXPECT_EQ(sfx.length("late_sound"), 2.5);
}

TEST_F(SfxTest, LengthIsTheFilesLength) {
    Sfx& sfx = make();
    const double boss = sfx.length("boss_death");
    EXPECT_GT(boss, 1.5);
    EXPECT_LT(boss, 4.0);
    // A bound of 0.2 s cannot be met by the 2.5 s given for a missing file, so click.ogg was
    // really measured.
    EXPECT_LT(sfx.length("click"), 0.2);
}

TEST_F(SfxTest, MusicStartsOnceThenCrossfadesOverOnePointTwoSeconds) {
    Sfx& sfx = make();
    Mixer& m = sfx.mixer();
    sfx.play_music("menu");
    // music_player() gives the index of the current player and music() turns it into the mixer's
    // voice, which is what the volume and position calls take.
    const int menu = sfx.music(sfx.music_player());
    wait(0.5);
    const double position = m.playback_position(menu);
    sfx.play_music("menu"); // not restarted
    EXPECT_EQ(sfx.music(sfx.music_player()), menu);
    EXPECT_NEAR(m.playback_position(menu), position, 1e-9);
    wait(1.0);
    // By now 1.5 s have passed since the start, so the 1.2 s fade-in is over and the track rests
    // at its own level.
    EXPECT_NEAR(m.volume_db(menu), -8.0, 1e-9);

    sfx.play_music("day");
    const int day = sfx.music(sfx.music_player());
    ASSERT_NE(day, menu);
    EXPECT_EQ(sfx.music_track(), "day");
    // Both run straight lines in dB: menu -8 → -40, day -40 → -10, over 1.2 s; then menu stops.
    for (int step = 1; step <= 12; ++step) {
        const auto out = pull(RATE / 10);
        const double t = step * 0.1;
        EXPECT_NEAR(m.volume_db(menu), -8.0 + (-40.0 + 8.0) * std::min(t, 1.2) / 1.2, 1e-6) << t;
        EXPECT_NEAR(m.volume_db(day), -40.0 + (-10.0 + 40.0) * std::min(t, 1.2) / 1.2, 1e-6) << t;
        // The sum never drops out: some music is heard in every tenth of a second.
        double energy = 0.0;
        for (float s : out) {
            energy += double(s) * s;
        }
        EXPECT_GT(std::sqrt(energy / double(out.size())), 0.003) << t;
    }
    // Two more frames carry the mixer past the end of the fade, where menu's stop takes effect.
    pull(2);
    EXPECT_FALSE(m.is_playing(menu));
    EXPECT_TRUE(m.is_playing(day));
}

TEST_F(SfxTest, PreloadedMusicPlaysAsIfReadWhenPlayed) {
    // Read when played, for comparison.
    Sfx& plain = make();
    plain.play_music("menu");
    auto read = plain.mixer().clip(plain.music(plain.music_player()));
    ASSERT_TRUE(read);
    // Copied out now, because the next make() destroys the Sfx that plain refers to.
    const long frames = read->frames();

    // Decoded ahead (asked twice, and for a track that is not there), then played: the same track, fading in.
    Sfx& sfx = make();
    sfx.preload_music("menu");
    sfx.preload_music("menu");
    sfx.preload_music("no_such_track");
    sfx.preload_music("../menu");
    sfx.play_music("menu");
    const int player = sfx.music(sfx.music_player());
    auto clip = sfx.mixer().clip(player);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), frames);
    EXPECT_TRUE(sfx.mixer().is_playing(player));
    wait(1.3);
    EXPECT_NEAR(sfx.mixer().volume_db(player), Sfx::music_db("menu"), 1e-6);
    // A preload never played is simply dropped with its owner.
    sfx.preload_music("night");
    // Destroys the Sfx while "night" is still preloaded. The empty log then covers the whole test,
    // so neither the repeated preload nor the two names that cannot be found may report anything.
    make();
    EXPECT_TRUE(Log::take().empty());
}

TEST_F(SfxTest, SwitchingBackDuringAFadeReplacesThePlayersFadeOut) {
    Sfx& sfx = make();
    Mixer& m = sfx.mixer();
    sfx.play_music("menu");
    wait(1.5);
    const int menu = sfx.music(sfx.music_player());
    // Half-way through menu's fade-out (and its stop at the end), menu comes back on the same player.
    sfx.play_music("day");
    // Menu has sunk to about -24 dB here, with 0.6 s of its fade-out left before the stop.
    wait(0.6);
    sfx.play_music("menu");
    ASSERT_EQ(sfx.music(sfx.music_player()), menu);
    wait(1.3);
    EXPECT_TRUE(m.is_playing(menu));
    EXPECT_NEAR(m.volume_db(menu), Sfx::music_db("menu"), 1e-6);
    // Waits well past the moment the old fade-out would have ended. A stop left over from it would
    // silence menu even though the volume looked right.
    wait(3.0);
    EXPECT_TRUE(m.is_playing(menu));
    EXPECT_FALSE(m.is_fading(menu));
}

TEST_F(SfxTest, MissingTrackFadesTheOldMusicOutAndIsNotRetried) {
    Sfx& sfx = make();
    sfx.play_music("night");
    wait(1.5);
    const int night = sfx.music(sfx.music_player());
    sfx.play_music("no_such_track");
    wait(1.3);
    EXPECT_FALSE(sfx.mixer().is_playing(night));
    EXPECT_FALSE(sfx.mixer().is_playing(sfx.music(sfx.music_player())));
    sfx.play_music("no_such_track");
    // The name of the missing track is remembered although nothing plays, so a repeated request
    // counts as the track already chosen.
    EXPECT_EQ(sfx.music_track(), "no_such_track");
}

// Tracks stay compressed in memory and are decoded as they play; effects are decoded once, at 16 bits.
TEST_F(SfxTest, MusicIsHeldCompressedAndEffectsAsSixteenBitSamples) {
    Sfx& sfx = make();
    EXPECT_EQ(sfx.memory_bytes(), 0u);
    sfx.play_music("menu");
    auto track = sfx.mixer().clip(sfx.music(sfx.music_player()));
    ASSERT_TRUE(track);
    EXPECT_TRUE(track->is_streamed());
    const size_t file = std::filesystem::file_size(CONTENT + "/assets/music/menu.ogg");
    // Holding the track costs exactly its file size, which shows that no decoded copy is counted
    // beside it.
    EXPECT_EQ(sfx.memory_bytes(), file);
    sfx.play("click");
    auto click = sfx.mixer().clip(sfx.voice(0));
    ASSERT_TRUE(click);
    EXPECT_FALSE(click->is_streamed());
    // Two bytes a sample: a mono effect of 4410 frames would add 8820 bytes to the compressed
    // track.
    EXPECT_EQ(sfx.memory_bytes(), file + size_t(click->frames()) * size_t(click->channels()) * 2);
    // The track plays on through its loop point.
    wait(track->length() + 1.0);
    EXPECT_TRUE(sfx.mixer().is_playing(sfx.music(sfx.music_player())));
    double energy = 0.0;
    for (float v : pull(RATE / 10))
        energy += double(v) * v;
    EXPECT_GT(energy, 0.1);
}

TEST_F(SfxTest, DamagedTrackIsSilentAndNeverStopsTheMix) {
    TempDir content;
    std::filesystem::create_directories(content.path() + "/assets/music");
    std::ifstream in(CONTENT + "/assets/music/night.ogg", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(content.path() + "/assets/music/garbage.ogg", std::ios::binary) << "OggS and nothing more";
    // The first third keeps the file's valid beginning, so it opens and then runs out of data
    // while playing.
    std::ofstream(content.path() + "/assets/music/cut.ogg", std::ios::binary) << bytes.substr(0, bytes.size() / 3);
    Files::set_content_dir(content.path());
    Sfx& sfx = make();
    sfx.play_music("garbage");
    EXPECT_FALSE(sfx.mixer().is_playing(sfx.music(sfx.music_player())));
    const std::vector<std::string> logged = Log::take();
    // take() empties the log, so this single line belongs to "garbage" and nothing from "cut" can
    // mix in.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("garbage.ogg"), std::string::npos);
    // A cut file plays what it has, then silence, then its start again.
    sfx.play_music("cut");
    const int player = sfx.music(sfx.music_player());
    ASSERT_TRUE(sfx.mixer().is_playing(player));
    const double length = sfx.mixer().clip(player)->length();
    // Runs for two and a half lengths, so playback passes the end of the track twice. Each sample
    // must be finite and within full scale, since one NaN would spoil the whole mix.
    for (double t = 0; t < length * 2.5; t += 1.0) {
        for (float v : pull(RATE))
            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f) << t;
    }
    EXPECT_TRUE(sfx.mixer().is_playing(player));
}

TEST_F(SfxTest, DuckingFollowsItsTimeline) {
    Sfx& sfx = make();
    Mixer& m = sfx.mixer();
    sfx.play_music("night");
    wait(1.3);
    const int night = sfx.music(sfx.music_player());
    // The fade-in must be over first, or its own ramp would be mixed into the ducking curve
    // measured below.
    ASSERT_NEAR(m.volume_db(night), -10.0, 1e-9);
    sfx.duck_music(4.0);
    struct Point {
        double at;
        double db;
    };
    // Down to -28 in 0.3 s, held 4 s, back to -10 over 1 s.
    const Point points[] = {{0.15, -19.0}, {0.3, -28.0}, {2.0, -28.0}, {4.3, -28.0},
                            {4.8, -19.0},  {5.3, -10.0}, {7.0, -10.0}};
    double t = 0.0;
    for (const Point& p : points) {
        // The table holds times since duck_music, so each pull covers just the step from the
        // previous point. At 0.15 s the 18 dB drop is half done, giving -19, and at 4.8 s the
        // return is half done, giving -19 again.
        pull(int(std::lround((p.at - t) * RATE)));
        t = p.at;
        EXPECT_NEAR(m.volume_db(night), p.db, 1e-6) << "at " << p.at;
    }
    EXPECT_TRUE(m.is_playing(night));
}

TEST_F(SfxTest, DuckingWithoutMusicDoesNothing) {
    Sfx& sfx = make();
    sfx.duck_music(4.0);
    // Both players are checked, since either could be the current one before any music was played.
    EXPECT_FALSE(sfx.mixer().is_fading(sfx.music(0)));
    EXPECT_FALSE(sfx.mixer().is_fading(sfx.music(1)));
}

TEST_F(SfxTest, MusicOffKeepsTheTrackRunningSilently) {
    Sfx& sfx = make();
    sfx.play_music("day");
    wait(2.0);
    sfx.set_music_on(false);
    const int day = sfx.music(sfx.music_player());
    wait(1.0);
    EXPECT_TRUE(sfx.mixer().is_bus_mute("Music"));
    EXPECT_TRUE(sfx.mixer().is_playing(day));
    // 2 s with music on and 1 s muted make 3 s: muting the bus does not hold the track, so turning
    // music on again would find it further along.
    EXPECT_NEAR(sfx.mixer().playback_position(day), 3.0, 0.01);
}

TEST_F(SfxTest, SettingsRoundTripThroughTheFile) {
    {
        Sfx& sfx = make();
        EXPECT_FALSE(std::filesystem::exists(_user.file(Sfx::SETTINGS_FILE))); // nothing written at start-up
        sfx.set_sfx_on(false);
        sfx.set_music_on(false);
        sfx.set_battery_saver(true);
        sfx.set_language("en");
    }
    // The first Sfx is still alive in _sfx, as the block ended only the reference. The file must
    // therefore have been written by the setters and not on destruction.
    ConfigFile file;
    ASSERT_TRUE(file.load_user(Sfx::SETTINGS_FILE));
    // The fallback passed to each getter differs from the expected value, so a key absent from the
    // file fails the check.
    EXPECT_FALSE(file.get_bool("audio", "sfx", true));
    EXPECT_FALSE(file.get_bool("audio", "music", true));
    EXPECT_TRUE(file.get_bool("display", "battery_saver", false));
    EXPECT_EQ(file.get_string("display", "language", ""), "en");

    // Clears the language set by the first Sfx. With "vi" as the system language, an "en" below
    // can come only from the file.
    Loc::reset();
    Sfx& again = make("vi");
    EXPECT_FALSE(again.sfx_on());
    EXPECT_FALSE(again.music_on());
    EXPECT_TRUE(again.battery_saver());
    EXPECT_EQ(again.frame_rate_cap(), 30);
    EXPECT_EQ(Loc::lang(), "en");
    EXPECT_TRUE(again.mixer().is_bus_mute("SFX"));
    EXPECT_TRUE(again.mixer().is_bus_mute("Music"));
}

TEST_F(SfxTest, DamagedOrPartialSettingsFallBackToDefaults) {
    struct Case {
        const char* name;
        const char* text;
        const char* system;
        bool sfx;
        bool battery;
        const char* lang;
    };
    // A missing language key falls back to the system's language, but an unknown one such as "fr"
    // gives "vi" even on an English system. In a language list the first entry decides. A damaged
    // file loses its readable keys too, and a value of the wrong type counts as absent.
    const Case cases[] = {
        {"no file", nullptr, "en-US", true, false, "en"},
        {"no file, Vietnamese phone", nullptr, "vi_VN.UTF-8", true, false, "vi"},
        {"no file, a language list with Vietnamese first", nullptr, "vi:en_US", true, false, "vi"},
        {"no file, a language list with Vietnamese second", nullptr, "en:vi", true, false, "en"},
        {"damaged", "[audio\nsfx=false\n\x01garbage", "en", true, false, "en"},
        {"unknown language", "[display]\nlanguage=\"fr\"\n", "en", true, false, "vi"},
        {"display without language", "[display]\nbattery_saver=true\n", "en", true, true, "en"},
        {"audio only", "[audio]\nsfx=false\n", "en", false, false, "en"},
        {"wrong type", "[audio]\nsfx=\"no\"\n", "vi", true, false, "vi"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(_user.file(Sfx::SETTINGS_FILE));
        if (c.text) {
            write_settings(c.text);
        }
        Loc::reset();
        Sfx& sfx = make(c.system);
        EXPECT_EQ(sfx.sfx_on(), c.sfx) << c.name;
        // No case writes the music key, so it stays on throughout, even when other keys in its
        // section are set.
        EXPECT_TRUE(sfx.music_on()) << c.name;
        EXPECT_EQ(sfx.battery_saver(), c.battery) << c.name;
        EXPECT_EQ(Loc::lang(), c.lang) << c.name;
    }
}

TEST_F(SfxTest, SettingsThatCannotBeUsedAreKeptAsideAndReportedOnce) {
    namespace fs = std::filesystem;
    const std::string file = _user.file(Sfx::SETTINGS_FILE);
    const std::string bad = file + ".bad";
    struct Case {
        const char* name;
        // Puts the unusable thing at the settings path; the fixture's make() then starts Sfx over
        // it.
        std::function<void()> make;
        fs::file_type kept;
    };
    // The text cases differ in cause: an unclosed section header, and valid text pushed over
    // MAX_BYTES by a comment. Opening a FIFO with no writer would block, and /dev/zero never ends,
    // so a plain read of either would hang the test.
    const Case cases[] = {
        {"damaged", [&] { write_settings("[audio\nsfx=false\n"); }, fs::file_type::regular},
        {"larger than the cap",
         [&] { write_settings("[audio]\nsfx=false\n; " + std::string(ConfigFile::MAX_BYTES, 'x') + "\n"); },
         fs::file_type::regular},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, fs::file_type::symlink},
    };
    // Log::take() also empties the log, so each call counts the lines logged since the one before.
    auto settings_lines = [] {
        std::vector<std::string> lines = Log::take();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("settings.cfg") != std::string::npos; });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _sfx.reset();
        fs::remove(file);
        fs::remove(bad);
        c.make();
        Log::take();
        Loc::reset();
        Sfx& sfx = make("en");
        EXPECT_TRUE(sfx.sfx_on());
        EXPECT_EQ(Loc::lang(), "en");
        EXPECT_EQ(settings_lines(), 1);
        // symlink_status does not follow links, so this proves that the link itself was moved and
        // not a copy of its target.
        EXPECT_EQ(fs::symlink_status(bad).type(), c.kept);
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        // A second start finds no settings file at the old path, and the .bad one must not be read
        // in its place.
        make("en");
        EXPECT_EQ(settings_lines(), 0) << "not read, nor reported, again";
    }
}

TEST_F(SfxTest, AHundredThousandSettingsKeysStillApply) {
    std::string text = "[audio]\n";
    for (int i = 0; i < 100000; ++i) {
        text += fmt("k%d=1\n", i);
    }
    // The keys that matter come after the filler, so they apply only if the reader gets through
    // all 100000 lines.
    write_settings(text + "sfx=false\n[display]\nbattery_saver=true\n");
    Sfx& sfx = make();
    EXPECT_FALSE(sfx.sfx_on());
    EXPECT_TRUE(sfx.battery_saver());
    // The file still being at its path shows that it was accepted and not set aside as .bad.
    EXPECT_TRUE(std::filesystem::exists(_user.file(Sfx::SETTINGS_FILE)));
}

TEST_F(SfxTest, UnwritableSettingsStillApplyForThisRun) {
    std::filesystem::create_directories(_user.file(Sfx::SETTINGS_FILE)); // a folder where the file should go
    Sfx& sfx = make();
    sfx.set_sfx_on(false);
    EXPECT_FALSE(sfx.sfx_on());
    EXPECT_TRUE(sfx.mixer().is_bus_mute("SFX"));
}

TEST_F(SfxTest, FrameRateHookHearsTheCap) {
    Sfx& sfx = make();
    std::vector<int> caps;
    sfx.set_frame_rate_hook([&](int fps) { caps.push_back(fps); });
    sfx.set_battery_saver(true);
    sfx.set_battery_saver(false);
    // Two changes give three calls, because setting the hook reports the current cap of 60 at
    // once.
    EXPECT_EQ(caps, (std::vector<int>{60, 30, 60}));
}

TEST_F(SfxTest, TableHasItsRowsAndTheDefault) {
    EXPECT_EQ(Sfx::table_sounds().size(), 59u);
    const Sfx::Row roar = Sfx::row_of("boss_roar");
    EXPECT_EQ(roar.db, -6.0);
    EXPECT_EQ(roar.max, 1);
    EXPECT_EQ(roar.gap, 1.0);
    EXPECT_EQ(roar.pitch, 0.0);
    // This name has no row of its own, so the default comes back: -8 dB, 2 at a time, 0.05 s
    // apart.
    const Sfx::Row none = Sfx::row_of("death_zombie_runner");
    EXPECT_EQ(none.db, -8.0);
    EXPECT_EQ(none.max, 2);
    EXPECT_EQ(none.gap, 0.05);
    EXPECT_EQ(Sfx::music_db("menu"), -8.0);
    EXPECT_EQ(Sfx::music_db("boss"), -8.0);
    EXPECT_EQ(Sfx::music_db("day"), -10.0);
    EXPECT_EQ(Sfx::music_db("anything"), -10.0);
}

// Every name the game can ask for has a generated file: the sound table (interface sounds included), each
// kind's death sound as the battle builds it, and the four tracks.
TEST(SfxContent, EverySoundTheGameCanPlayHasAFile) {
    Files::set_content_dir(CONTENT);
    std::set<std::string> sounds;
    for (const std::string& s : Sfx::table_sounds()) {
        sounds.insert(s);
    }
    // Guards the loop below, which would pass while checking fewer names if the list came up
    // short.
    ASSERT_EQ(ItemDB::ENEMY_IDS.size(), 82u);
    for (const std::string& id : ItemDB::ENEMY_IDS) {
        sounds.insert("death_" + id.substr(std::string("enemy_").size()));
        // A kind's own death sound is checked in addition to the built name, and a null or empty
        // entry adds nothing.
        if (const EnemyData* e = ItemDB::enemy(id); e && !e->death_sound.empty()) {
            sounds.insert(e->death_sound);
        }
    }
    for (const char* s : {"click", "popup", "denied", "upgrade", "research", "coin", "chest_open", "streak",
                          "build_building", "slam", "boss_death"}) {
        sounds.insert(s);
    }
    for (const std::string& s : sounds) {
        EXPECT_TRUE(std::filesystem::is_regular_file(CONTENT + "/assets/sfx/" + s + ".ogg")) << s;
    }
    for (const char* track : {"menu", "day", "night", "boss"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(CONTENT + "/assets/music/" + std::string(track) + ".ogg"))
            << track;
    }
}

// The mix as the player hears it: every generated effect, at its row's volume on the effect bus, lies within
// 6 LU of −20 LUFS, and every track at its level within 1 LU of −20, so that shots and clicks are heard over the
// music.
TEST(SfxContent, EveryGeneratedSoundIsLevelledForTheVolumeItIsPlayedAt) {
    struct Found {
        std::string name;
        double lufs;
    };
    std::vector<Found> effects, tracks;
    for (const char* folder : {"sfx", "music"}) {
        for (const auto& e : std::filesystem::directory_iterator(CONTENT + "/assets/" + folder)) {
            if (e.path().extension() != ".ogg")
                continue;
            std::string error;
            std::shared_ptr<const AudioClip> clip = AudioClip::load(e.path().string(), &error);
            ASSERT_TRUE(clip) << e.path() << ": " << error;
            std::vector<float> left(static_cast<size_t>(clip->frames())), right(left.size());
            for (size_t i = 0; i < left.size(); ++i) {
                left[i] = clip->sample(long(i), 0);
                right[i] = clip->sample(long(i), 1);
            }
            const std::string name = e.path().stem().string();
            const double lufs = Loudness::integrated(left.data(), right.data(), left.size(), clip->sample_rate());
            // The file's loudness and the gains in dB simply add. An effect measured at -12 LUFS
            // with a row of -8 and the bus at -2 is heard at -22, inside -26 to -14. Tracks add no
            // bus gain, as the music bus stands at 0.
            if (std::string_view(folder) == "sfx")
                effects.push_back({name, lufs + Sfx::row_of(name).db + Sfx::SFX_BUS_DB});
            else
                tracks.push_back({name, lufs + Sfx::music_db(name)});
        }
    }
    // Extra files are allowed and are judged by the default row. The two counts keep an empty
    // folder from passing with nothing measured.
    EXPECT_GE(effects.size(), Sfx::table_sounds().size());
    EXPECT_EQ(tracks.size(), 4u);
    for (const Found& f : effects) {
        EXPECT_GE(f.lufs, SfxTable::EFFECT_LUFS - SfxTable::EFFECT_RANGE) << f.name;
        EXPECT_LE(f.lufs, SfxTable::EFFECT_LUFS + SfxTable::EFFECT_RANGE) << f.name;
    }
    for (const Found& f : tracks)
        EXPECT_NEAR(f.lufs, SfxTable::MUSIC_LUFS, 1.0) << f.name;
}
