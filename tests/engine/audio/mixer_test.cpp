/*
 * Drives a Mixer, mostly without a sound card, by pulling blocks of interleaved stereo from mix()
 * and comparing levels, positions and fades with values worked out by hand. A typical test adds a
 * player on a bus, gives it a clip, sets volume, pitch or loop, starts it and then pulls. Without
 * a device, time moves only with the frames pulled or through update(). One test opens SDL's
 * silent device, where the callback thread moves the clock, and the last two play streamed music.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "support/gpu.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Frames pulled divided by RATE give seconds of mixer time, which is how the tests turn pulls into
// expected positions.
constexpr int RATE = Mixer::SAMPLE_RATE;

// Both sides hold `value`, so once the gains have settled an output sample is `value` times the
// total gain. `frames` counts stereo frames: RATE of them at the default rate last one second.
std::shared_ptr<const AudioClip> constant_clip(float value, long frames, int rate = RATE) {
    return std::make_shared<const AudioClip>(rate, std::vector<float>(size_t(frames) * 2, value));
}

// Both sides carry the same sine, which starts at zero, so several of these clips started together
// add up in phase.
std::shared_ptr<const AudioClip> sine_clip(float amplitude, double hz, long frames) {
    std::vector<float> s(size_t(frames) * 2);
    for (long i = 0; i < frames; ++i) {
        const float v = amplitude * float(std::sin(2.0 * M_PI * hz * double(i) / RATE));
        s[size_t(i) * 2] = v;
        s[size_t(i) * 2 + 1] = v;
    }
    return std::make_shared<const AudioClip>(RATE, std::move(s));
}

// Returns 2 * frames floats, left at even indices and right at odd ones. Each call moves the mixer
// on, so two pulls in a row give consecutive stretches of sound.
std::vector<float> pull(Mixer& mixer, int frames) {
    std::vector<float> out(size_t(frames) * 2);
    mixer.mix(out.data(), frames);
    return out;
}

// `from` is an index into the interleaved samples and not a frame: 1024 skips 512 frames.
float peak(const std::vector<float>& s, size_t from = 0) {
    float m = 0.0f;
    for (size_t i = from; i < s.size(); ++i) {
        m = std::max(m, std::fabs(s[i]));
    }
    return m;
}

} // namespace

TEST(Mixer, VolumesInDbAndMuteScaleTheOutput) {
    struct Case {
        double voice_db;
        double bus_db;
        bool bus_mute;
        double master_db;
        double expected;
    };
    // Decibels add along the way from voice to bus to master: −6 and −2 make −8 dB, a factor of
    // about 0.398, so 0.5 comes out near 0.199. At −300 dB the factor is 1e-15, which is zero
    // within the tolerance.
    const Case cases[] = {
        {0.0, 0.0, false, 0.0, 0.5},
        {-6.0, 0.0, false, 0.0, 0.5 * std::pow(10.0, -6.0 / 20.0)},
        {-6.0, -2.0, false, 0.0, 0.5 * std::pow(10.0, -8.0 / 20.0)},
        {0.0, -20.0, false, -3.0, 0.5 * std::pow(10.0, -23.0 / 20.0)},
        {0.0, 0.0, true, 0.0, 0.0},
        {-300.0, 0.0, false, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        Mixer mixer;
        ASSERT_TRUE(mixer.add_bus("SFX"));
        mixer.set_bus_volume_db("SFX", c.bus_db);
        mixer.set_bus_mute("SFX", c.bus_mute);
        mixer.set_bus_volume_db(Mixer::MASTER, c.master_db);
        const auto voice = mixer.add_player("SFX");
        mixer.set_clip(voice, constant_clip(0.5f, RATE));
        mixer.set_volume_db(voice, c.voice_db);
        mixer.play(voice);
        // 2048 frames make 4096 samples. Index 4000 is the left side of frame 2000, about 42 ms
        // in, and 4001 is its right side.
        const auto out = pull(mixer, 2048);
        // Bus volume changes glide over the first few milliseconds; the level is read after that.
        EXPECT_NEAR(out[4000], c.expected, 1e-5) << c.voice_db << " " << c.bus_db << " " << c.bus_mute;
        EXPECT_NEAR(out[4001], c.expected, 1e-5);
    }
}

TEST(Mixer, MutedBusKeepsPlayingSilently) {
    Mixer mixer;
    mixer.add_bus("Music");
    const auto player = mixer.add_player("Music");
    mixer.set_clip(player, constant_clip(0.5f, RATE * 2));
    mixer.set_bus_mute("Music", true);
    mixer.play(player);
    const auto out = pull(mixer, RATE / 2);
    // The first 512 frames, about 11 ms, are left out to give the bus gain room to glide to zero.
    EXPECT_EQ(peak(out, 1024), 0.0f);
    // Muting silences the output but does not stop the player: half a second pulled is half a
    // second of clip used up.
    EXPECT_NEAR(mixer.playback_position(player), 0.5, 1e-6);
    mixer.set_bus_mute("Music", false);
    const auto after = pull(mixer, 1024);
    // The last of the 1024 frames is read, about 21 ms after the mute is lifted, when the gain has
    // come back up.
    EXPECT_NEAR(after.back(), 0.5f, 1e-5);
}

TEST(Mixer, LimiterKeepsPeaksUnderTheCeiling) {
    Mixer mixer;
    mixer.set_limiter(Mixer::MASTER, -2.0, -1.0);
    ASSERT_TRUE(mixer.has_limiter(Mixer::MASTER));
    // Four equal sines in phase peak at 3.6. The pre-gain of −2 dB brings that to about 2.86,
    // still far above the ceiling of −1 dB, about 0.891, so the limiter has to work hard.
    for (int i = 0; i < 4; ++i) {
        const auto voice = mixer.add_player(Mixer::MASTER);
        mixer.set_clip(voice, sine_clip(0.9f, 220.0, RATE));
        mixer.play(voice);
    }
    const auto out = pull(mixer, RATE / 2);
    const float ceiling = float(std::pow(10.0, -1.0 / 20.0));
    // No opening samples are skipped here, so the ceiling must hold from the first frame and not
    // only once the limiter has settled.
    EXPECT_LE(peak(out), ceiling + 1e-6f);
    EXPECT_GT(peak(out), ceiling * 0.95f); // limited, not silenced
}

TEST(Mixer, LimiterAppliesItsPreGainToQuietSound) {
    Mixer mixer;
    mixer.set_limiter(Mixer::MASTER, -2.0, -1.0);
    const auto voice = mixer.add_player(Mixer::MASTER);
    mixer.set_clip(voice, constant_clip(0.25f, RATE));
    mixer.play(voice);
    const auto out = pull(mixer, 4096);
    // 0.25 times 0.794 is about 0.199, well below the ceiling, so the pre-gain is the only change
    // to the level.
    EXPECT_NEAR(out.back(), 0.25 * std::pow(10.0, -2.0 / 20.0), 1e-5);
}

TEST(Mixer, PitchScaleChangesThePlayedLength) {
    struct Case {
        double pitch;
        int clip_rate;
        long expected_frames;
    };
    // A clip of 0.1 s: twice the pitch halves it; a 24 kHz clip of 4800 frames lasts 0.2 s at normal pitch.
    const Case cases[] = {{1.0, RATE, 4800}, {2.0, RATE, 2400}, {0.5, RATE, 9600}, {1.0, 24000, 9600}};
    for (const Case& c : cases) {
        Mixer mixer;
        const auto voice = mixer.add_player(Mixer::MASTER);
        mixer.set_clip(voice, constant_clip(0.5f, 4800, c.clip_rate));
        mixer.set_pitch_scale(voice, c.pitch);
        mixer.play(voice);
        // 12000 frames outlast the longest case, 9600, so each player must have run out by the
        // time is_playing() is asked.
        const auto out = pull(mixer, 12000);
        long sounding = 0;
        for (size_t i = 0; i < out.size(); i += 2) {
            // Only frames at the clip's full level count. A frame blended with silence at the end
            // would not, and the tolerance of 3 frames allows for that.
            if (std::fabs(out[i] - 0.5f) < 1e-4f) {
                ++sounding;
            }
        }
        EXPECT_NEAR(double(sounding), double(c.expected_frames), 3.0) << c.pitch << " " << c.clip_rate;
        EXPECT_FALSE(mixer.is_playing(voice));
    }
}

TEST(Mixer, NonFinitePitchAndStartPlayFromTheStartAtNormalPitch) {
    const double inf = std::numeric_limits<double>::infinity();
    // NaN needs its own case beside the infinities: comparisons such as < and > with it are false,
    // so a plain range check can let it through.
    for (double bad : {std::nan(""), inf, -inf}) {
        Mixer mixer;
        const auto voice = mixer.add_player(Mixer::MASTER);
        mixer.set_clip(voice, constant_clip(0.5f, 4800));
        mixer.set_pitch_scale(voice, bad);
        mixer.play(voice, bad);
        EXPECT_EQ(mixer.pitch_scale(voice), 1.0) << bad;
        EXPECT_EQ(mixer.playback_position(voice), 0.0) << bad;
        pull(mixer, 2400);
        // 2400 frames at normal pitch are 0.05 s, so neither the bad pitch nor the bad start may
        // have reached the running position.
        EXPECT_NEAR(mixer.playback_position(voice), 0.05, 1e-6) << bad;
    }
}

TEST(Mixer, PlaybackPositionAdvancesAndLoopsWrap) {
    Mixer mixer;
    const auto once = mixer.add_player(Mixer::MASTER);
    const auto looped = mixer.add_player(Mixer::MASTER);
    const auto clip = constant_clip(0.1f, RATE); // one second
    mixer.set_clip(once, clip);
    mixer.set_clip(looped, clip);
    mixer.set_loop(looped, true);
    mixer.play(once, 0.25);
    mixer.play(looped);
    pull(mixer, RATE / 2);
    EXPECT_NEAR(mixer.playback_position(once), 0.75, 1e-6);
    // This makes 1.5 s in all. The single pass began at 0.25 and has gone beyond its one-second
    // end, so it stops and its position returns to 0. The looped one has wrapped to 1.5 − 1.0 =
    // 0.5.
    pull(mixer, RATE);
    EXPECT_FALSE(mixer.is_playing(once));
    EXPECT_EQ(mixer.playback_position(once), 0.0);
    EXPECT_TRUE(mixer.is_playing(looped));
    EXPECT_NEAR(mixer.playback_position(looped), 0.5, 1e-6);
}

TEST(Mixer, FadesRunOnTheSampleClockInOrder) {
    Mixer mixer;
    const auto p = mixer.add_player(Mixer::MASTER);
    mixer.set_clip(p, constant_clip(0.5f, RATE * 10));
    // The starting level must be set before the fades are queued, because setting the volume
    // cancels the queue.
    mixer.set_volume_db(p, -40.0);
    mixer.play(p);
    // Fades queue up and run one after another: 1 s up to 0 dB, 0.5 s held, 0.5 s down to −20 dB,
    // then the stop, 2 s in all.
    mixer.fade_to(p, 0.0, 1.0);
    mixer.hold(p, 0.5);
    mixer.fade_to(p, -20.0, 0.5);
    mixer.stop_after_fades(p);
    struct Step {
        int frames;
        double db;
        bool playing;
    };
    // The level moves linearly in dB: a quarter of the way through the first fade it is −40 + 40 ×
    // 0.25 = −30. The last pull is one frame longer, so that it goes past the stop queued at the 2
    // s mark.
    const Step steps[] = {{RATE / 4, -30.0, true}, {RATE / 4, -20.0, true}, {RATE / 2, 0.0, true},
                          {RATE / 2, 0.0, true},   {RATE / 4, -10.0, true}, {RATE / 4 + 1, -20.0, false}};
    double t = 0.0;
    for (const Step& s : steps) {
        pull(mixer, s.frames);
        t += double(s.frames) / RATE;
        EXPECT_NEAR(mixer.volume_db(p), s.db, 1e-6) << "at " << t;
        EXPECT_EQ(mixer.is_playing(p), s.playing) << "at " << t;
    }
    EXPECT_NEAR(mixer.time(), t, 1e-9);
}

TEST(Mixer, SettingTheVolumeCancelsFades) {
    Mixer mixer;
    const auto p = mixer.add_player(Mixer::MASTER);
    // The player has no clip and was never started, yet its fades and the queued stop are tracked
    // all the same.
    mixer.fade_to(p, -40.0, 1.0);
    mixer.stop_after_fades(p);
    EXPECT_TRUE(mixer.is_fading(p));
    mixer.set_volume_db(p, -3.0);
    EXPECT_FALSE(mixer.is_fading(p));
    // A full second, the length of the cancelled fade, would show any part of it still running.
    pull(mixer, RATE);
    EXPECT_EQ(mixer.volume_db(p), -3.0);
}

TEST(Mixer, CutOffSoundFadesOutInsteadOfClicking) {
    Mixer mixer;
    const auto p = mixer.add_player(Mixer::MASTER);
    mixer.set_clip(p, constant_clip(0.8f, RATE));
    mixer.play(p);
    pull(mixer, 1000);
    mixer.stop(p);
    // The player counts as stopped at once, although its fading tail is still to be mixed by the
    // next pull.
    EXPECT_FALSE(mixer.is_playing(p));
    const auto out = pull(mixer, 1000);
    for (size_t i = 2; i < out.size(); i += 2) {
        // Indices two apart are the left sides of neighbouring frames. A hard cut would show as a
        // jump of 0.8; with at most 0.01 a frame, a fall from 0.8 takes 80 frames or more.
        EXPECT_LE(std::fabs(out[i] - out[i - 2]), 0.01f) << "frame " << i / 2;
    }
    EXPECT_EQ(out.back(), 0.0f);
}

TEST(Mixer, UpdateWithoutDeviceAdvancesPlayback) {
    Mixer mixer;
    ASSERT_FALSE(mixer.has_device());
    const auto p = mixer.add_player(Mixer::MASTER);
    mixer.set_clip(p, constant_clip(0.1f, RATE * 2));
    mixer.play(p);
    for (int i = 0; i < 60; ++i) {
        // With no device to pull, update() moves the clock itself. A sixtieth of a second is 800
        // frames at 48 kHz, so sixty calls make one second.
        mixer.update(1.0 / 60.0);
    }
    EXPECT_NEAR(mixer.time(), 1.0, 1.0 / RATE);
    EXPECT_NEAR(mixer.playback_position(p), 1.0, 2.0 / RATE);
}

TEST(Mixer, BusesNeedAKnownSendAndAFreshName) {
    Mixer mixer;
    EXPECT_TRUE(mixer.has_bus(Mixer::MASTER));
    EXPECT_TRUE(mixer.add_bus("SFX"));
    EXPECT_FALSE(mixer.add_bus("SFX"));
    EXPECT_FALSE(mixer.add_bus("Voice", "Nowhere"));
    // The second argument is the bus to send to and must already exist, so a chain is built
    // starting from the master's end. A bus added without one feeds the master.
    EXPECT_TRUE(mixer.add_bus("UI", "SFX"));
    // A chain of buses multiplies its volumes.
    mixer.set_bus_volume_db("SFX", -6.0);
    mixer.set_bus_volume_db("UI", -6.0);
    const auto p = mixer.add_player("UI");
    mixer.set_clip(p, constant_clip(0.5f, RATE));
    mixer.play(p);
    const auto out = pull(mixer, 2048);
    // The player passes through UI and then SFX, so −6 and −6 make −12 dB and 0.5 comes out near
    // 0.126.
    EXPECT_NEAR(out.back(), 0.5 * std::pow(10.0, -12.0 / 20.0), 1e-5);
}

TEST(Mixer, UnknownPlayerIdsAreIgnored) {
    Mixer mixer;
    // No player was added, so every id here misses. Calls that change a player must do nothing,
    // and queries must give the values of a player at rest.
    mixer.play(7);
    mixer.set_volume_db(-1, 3.0);
    mixer.fade_to(99, 0.0, 1.0);
    EXPECT_FALSE(mixer.is_playing(7));
    EXPECT_EQ(mixer.playback_position(-1), 0.0);
    EXPECT_EQ(mixer.clip(3), nullptr);
}

TEST(Mixer, SoundCardThreadDrivesTheClock) {
    // SDL's silent driver runs the same callback thread as a real card, on any machine.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mixer mixer;
    std::string error;
    if (!mixer.open_device(&error)) {
        // CI's KV_REQUIRE_GL asks for the whole platform layer, SDL's silent sound card included.
        if (gl_required())
            FAIL() << "no audio driver here, and KV_REQUIRE_GL is set: " << error;
        // Where the variable is not set, a missing driver is a matter of the machine and not a
        // failure of the mixer, so the test is skipped.
        GTEST_SKIP() << "no audio driver here: " << error;
    }
    ASSERT_TRUE(mixer.has_device());
    const auto p = mixer.add_player(Mixer::MASTER);
    mixer.set_clip(p, constant_clip(0.1f, RATE));
    mixer.set_loop(p, true);
    mixer.play(p);
    mixer.update(10.0); // ignored while the card's thread mixes
    const double start = mixer.time();
    // Waits for 0.05 s of mixer time, but for no more than 200 naps of 10 ms, so a slow start gets
    // its time and a thread that never mixes cannot hang the test.
    for (int i = 0; i < 200 && mixer.time() - start < 0.05; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(mixer.time() - start, 0.0);
    // Had update(10.0) counted, the clock would read 10 or more, while the wait above lasts only
    // about two seconds.
    EXPECT_LT(mixer.time(), 5.0);
    mixer.close_device();
    EXPECT_FALSE(mixer.has_device());
}

// Music plays streamed: the mix of a streamed track is the mix of the same track decoded whole, from any start,
// through the loop, at another pitch, and in the fade of a cut. The decoded copy is 16-bit, so the two differ by
// its rounding only.
TEST(Mixer, StreamedTrackMixesAsItsDecodedCopy) {
    const std::string path = std::string(KV_CONTENT_DIR) + "/assets/music/night.ogg";
    const auto streamed = AudioClip::load_streamed(path);
    const auto decoded = AudioClip::load(path);
    ASSERT_TRUE(streamed && decoded);
    ASSERT_TRUE(streamed->is_streamed());
    ASSERT_EQ(streamed->frames(), decoded->frames());
    const double length = decoded->length();
    struct Case {
        const char* what;
        double from;
        double pitch;
        bool loop;
    };
    // A start at length − 0.02 leaves 960 frames at normal pitch, so the 4096 frames pulled below
    // run well past the end.
    const Case cases[] = {
        {"from the start", 0.0, 1.0, true},
        {"from mid-track", 10.0, 1.0, true},
        {"through the loop point", length - 0.02, 1.0, true},
        {"to the end without a loop", length - 0.02, 1.0, false},
        {"faster, through the loop point", length - 0.02, 1.37, true},
        {"slower, from the start", 0.0, 0.61, true},
    };
    for (const Case& c : cases) {
        std::vector<float> outs[2];
        const std::shared_ptr<const AudioClip> clips[2] = {streamed, decoded};
        // Each copy gets a fresh mixer and the same calls, so the clip is the only difference
        // between the two outputs.
        for (int k = 0; k < 2; ++k) {
            Mixer mixer;
            const auto p = mixer.add_player(Mixer::MASTER);
            mixer.set_clip(p, clips[k]);
            mixer.set_loop(p, c.loop);
            mixer.set_pitch_scale(p, c.pitch);
            mixer.play(p, c.from);
            outs[k] = pull(mixer, 4096);
            EXPECT_EQ(mixer.is_playing(p), c.loop) << c.what;
            // From length − 0.02 at normal pitch, 4096 frames add about 0.0853 s and wrap to about
            // 0.0653. Without a loop the player has ended, and its position is back at 0.
            EXPECT_NEAR(mixer.playback_position(p), c.loop ? std::fmod(c.from + 4096 * c.pitch / RATE, length) : 0.0,
                        1e-6)
                << c.what;
            // Cut off: the last milliseconds fade out from the stream as from the samples.
            mixer.stop(p);
            const auto tail = pull(mixer, 512);
            outs[k].insert(outs[k].end(), tail.begin(), tail.end());
        }
        // `worst` alone would also be small if both mixes were silent. The sum of squares of the
        // streamed one rules that out.
        double worst = 0.0, energy = 0.0;
        for (size_t i = 0; i < outs[0].size(); ++i) {
            worst = std::max(worst, double(std::fabs(outs[0][i] - outs[1][i])));
            energy += double(outs[0][i]) * outs[0][i];
        }
        // One 16-bit step of the decoded copy, spread by the interpolation's weights at most.
        EXPECT_LE(worst, 2.0 * decoded->step()) << c.what;
        EXPECT_GT(energy, 1.0) << c.what << ": the track is heard";
    }
}

TEST(Mixer, DamagedStreamedTrackPlaysSilenceAndKeepsMixing) {
    std::ifstream in(std::string(KV_CONTENT_DIR) + "/assets/music/boss.ogg", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that did not open would give no bytes, and the damage below starts at byte 6000, so
    // the size has to be well beyond that.
    ASSERT_GT(bytes.size(), 10000u);
    // The headers survive, the sound data after them is noise, and the length is the intact file's.
    for (size_t i = 6000; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 2654435761u >> 11);
    auto clip = AudioClip::streamed(48000, 48000 * 30, std::make_shared<const std::vector<uint8_t>>(bytes));
    Mixer mixer;
    const auto p = mixer.add_player(Mixer::MASTER);
    mixer.set_clip(p, clip);
    mixer.set_loop(p, true);
    mixer.play(p);
    // Forty pulls of one second over a clip that claims 30 s wrap once and end at 10 s: the
    // position follows the claimed length, whatever the bytes decode to.
    for (int i = 0; i < 40; ++i) {
        const auto out = pull(mixer, 48000);
        for (float s : out)
            ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1.0f);
    }
    EXPECT_TRUE(mixer.is_playing(p));
    EXPECT_NEAR(mixer.playback_position(p), 10.0, 1e-6);
}
