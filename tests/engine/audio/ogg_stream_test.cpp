/*
 * Compares the frames an OggStream hands out with a decode of the same bytes in one go.
 * decode_whole makes the float reference, and mismatches reads a run of frames and counts those
 * that are not exactly equal. A stream is opened from a clip that holds the file's bytes, at a
 * given first frame. The tests vary the start, cross the loop, jump about, damage the bytes and
 * offer bytes that must not open; the last one compares a streamed clip with a decoded one.
 */
#include "engine/audio/ogg_stream.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/ogg_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/temp_dir.h"

namespace {

const std::string CONTENT = KV_CONTENT_DIR;

// A file that cannot be opened gives an empty vector and no error of its own.
std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A track decoded whole, in float, as the reference a stream must match.
struct Whole {
    int rate = 0;
    std::vector<float> stereo;
    long frames() const { return long(stereo.size() / 2); }
};

// EXPECT rather than ASSERT, because a fatal assertion cannot leave a function that returns a
// value. After a failure the test goes on with whatever was decoded.
Whole decode_whole(const std::vector<uint8_t>& bytes) {
    Whole w;
    std::string error;
    EXPECT_TRUE(OggStream::decode_all(bytes, w.rate, w.stereo, &error)) << error;
    return w;
}

// Reads frames [from, from + count) of the stream (wrapping past the end) and counts those that differ from the
// whole decode.
long mismatches(OggStream& stream, const Whole& whole, long from, long count) {
    long bad = 0;
    for (long k = 0; k < count; ++k) {
        // The remainder carries the count over the loop: in a track of 1000 frames, 20 frames from
        // 990 are 990 to 999 and then 0 to 9. The reference must hold at least one frame, as its
        // length is the divisor.
        const long f = (from + k) % whole.frames();
        float l = 0, r = 0;
        stream.frame(f, l, r);
        // Exact comparison is meant: the reference is kept in float, so there is no 16-bit
        // rounding to allow for.
        if (l != whole.stereo[size_t(f) * 2] || r != whole.stereo[size_t(f) * 2 + 1])
            ++bad;
    }
    return bad;
}

} // namespace

TEST(OggStream, ReadsTheSamplesOfAWholeDecodeFromAnyStartAndAcrossTheLoop) {
    const auto bytes = std::make_shared<const std::vector<uint8_t>>(read_bytes(CONTENT + "/assets/music/night.ogg"));
    const Whole whole = decode_whole(*bytes);
    const long n = whole.frames();
    ASSERT_GT(n, 48000 * 10);
    auto clip = AudioClip::streamed(whole.rate, n, bytes);
    struct Case {
        const char* what;
        long from;
        long count;
    };
    // The counts are given in CHUNKs so that each run goes over several chunk edges. In the last
    // case only the first 100 frames come before the loop.
    const Case cases[] = {
        {"the whole track, then its start again", 0, n + 3 * OggStream::CHUNK},
        {"from a frame mid-track", n / 3 + 17, 5 * OggStream::CHUNK},
        {"from just before the end, through the loop", n - 100, 3 * OggStream::CHUNK},
    };
    for (const Case& c : cases) {
        std::unique_ptr<OggStream> stream = OggStream::open(clip, c.from);
        ASSERT_NE(stream, nullptr) << c.what;
        // The frame before the start is there for the interpolation: at the first frame, the track's last.
        EXPECT_EQ(mismatches(*stream, whole, (c.from + n - 1) % n, 1), 0) << c.what;
        EXPECT_EQ(mismatches(*stream, whole, c.from, c.count), 0) << c.what;
    }
}

TEST(OggStream, AJumpFarAheadMovesTheReaderThere) {
    const auto bytes = std::make_shared<const std::vector<uint8_t>>(read_bytes(CONTENT + "/assets/music/boss.ogg"));
    const Whole whole = decode_whole(*bytes);
    auto stream = OggStream::open(AudioClip::streamed(whole.rate, whole.frames(), bytes), 0);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(mismatches(*stream, whole, 0, 100), 0);
    // Jumps ahead by half the track, and the next check goes back to frame 1000. Each must land on
    // the exact frame, as one frame off would differ nearly throughout.
    EXPECT_EQ(mismatches(*stream, whole, whole.frames() / 2, 100), 0);
    EXPECT_EQ(mismatches(*stream, whole, 1000, 100), 0);
}

TEST(OggStream, DamagedDataPlaysWhatItCanAndSilenceForTheRest) {
    const std::vector<uint8_t> good = read_bytes(CONTENT + "/assets/music/boss.ogg");
    const Whole whole = decode_whole(good);
    const long n = whole.frames();
    std::vector<uint8_t> scrambled = good;
    // Overwrites 20000 bytes from a third of the way in with values computed from the index, so
    // the noise is the same on each run. The file has to be about 30000 bytes or longer for the
    // range to stay inside it.
    for (size_t i = good.size() / 3; i < good.size() / 3 + 20000; ++i)
        scrambled[i] = uint8_t(i * 2654435761u >> 13);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        long least_silent, most_silent; // frames of the pass after the first second
    };
    const Case cases[] = {
        // The intact file's length, as a damaged last page could claim: silence from where the data stops.
        {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)), n / 3, n},
        // The decoder skips the pages it cannot read and goes on after them.
        {"scrambled in the middle", scrambled, 0, n / 4},
    };
    for (const Case& c : cases) {
        // The clip claims the intact length n in both cases, so frames up to n may be asked for
        // even where half the data is gone.
        auto clip = AudioClip::streamed(whole.rate, n, std::make_shared<const std::vector<uint8_t>>(c.bytes));
        auto stream = OggStream::open(clip, 0);
        ASSERT_NE(stream, nullptr) << c.what;
        // The first second lies ahead of both kinds of damage and must still match exactly.
        EXPECT_EQ(mismatches(*stream, whole, 0, 48000), 0) << c.what;
        long silent = 0;
        for (long f = 48000; f < n; ++f) {
            // Starting from 1 makes a frame that the stream left unwritten count as sound and not
            // as silence.
            float l = 1, r = 1;
            stream->frame(f, l, r);
            ASSERT_TRUE(std::isfinite(l) && std::isfinite(r)) << c.what << " " << f;
            // Silent means exactly zero on both sides; a very quiet frame does not count.
            silent += l == 0.0f && r == 0.0f ? 1 : 0;
        }
        EXPECT_GE(silent, c.least_silent) << c.what;
        EXPECT_LE(silent, c.most_silent) << c.what;
        // The loop starts the track again from its intact beginning.
        EXPECT_EQ(mismatches(*stream, whole, 0, 4 * OggStream::CHUNK), 0) << c.what;
    }
}

TEST(OggStream, OnlyVorbisBytesOpen) {
    const std::vector<uint8_t> good = read_bytes(CONTENT + "/assets/sfx/click.ogg");
    const std::vector<uint8_t> garbage = {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<uint8_t> header_cut(good.begin(), good.begin() + 40);
    for (const auto* bytes : {&garbage, &header_cut}) {
        int rate = 0;
        long frames = 0;
        std::string error;
        EXPECT_FALSE(OggStream::probe(*bytes, rate, frames, &error));
        EXPECT_FALSE(error.empty());
        // AudioClip::streamed takes the bytes with whatever rate and length it is told, so it is
        // open() that has to look at them and refuse.
        EXPECT_EQ(
            OggStream::open(AudioClip::streamed(48000, 1000, std::make_shared<const std::vector<uint8_t>>(*bytes)), 0),
            nullptr);
    }
    // A decoded clip has nothing to stream.
    EXPECT_EQ(OggStream::open(AudioClip::load(CONTENT + "/assets/sfx/click.ogg"), 0), nullptr);
}

TEST(OggDecoder, StreamedTrackHoldsItsFileAndItsLength) {
    TempDir dir;
    const std::string garbage = dir.file("garbage.ogg");
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // open_file reads it.
    std::ofstream(garbage, std::ios::binary) << "OggS but not really a Vorbis stream at all";
    for (const std::string& path : {garbage, dir.file("missing.ogg")}) {
        std::string error;
        EXPECT_EQ(OggDecoder::open_file(path, &error), nullptr) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    const std::string path = CONTENT + "/assets/music/menu.ogg";
    std::string error;
    auto streamed = AudioClip::load_streamed(path, &error);
    ASSERT_NE(streamed, nullptr) << error;
    auto decoded = AudioClip::load(path);
    ASSERT_NE(decoded, nullptr);
    EXPECT_TRUE(streamed->is_streamed());
    EXPECT_FALSE(decoded->is_streamed());
    // The lengths must agree to the frame, since a streamed track loops at the length its clip
    // states.
    EXPECT_EQ(streamed->frames(), decoded->frames());
    EXPECT_EQ(streamed->sample_rate(), decoded->sample_rate());
    // The streamed clip keeps the file's bytes as they are, so it costs the size of the file and
    // not of its samples.
    EXPECT_EQ(streamed->memory_bytes(), read_bytes(path).size());
    // 16-bit samples of both sides: four bytes a frame, where the float copy took eight.
    EXPECT_EQ(decoded->memory_bytes(), size_t(decoded->frames()) * 4);
}
