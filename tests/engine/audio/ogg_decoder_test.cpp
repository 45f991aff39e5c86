/*
 * Decodes whole Ogg files from disk and checks either the clip that comes out or the error given
 * in its place. Shipped sounds go through AudioClip::load, while damaged and chained files go to
 * OggDecoder::decode_file directly. Those files are first written to a temporary directory, made
 * from a real sound or from plain text.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/ogg_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/temp_dir.h"

namespace {

const std::string CONTENT = KV_CONTENT_DIR;

} // namespace

TEST(OggDecoder, DecodesAGeneratedSoundToStereoAt48k) {
    std::string error;
    auto clip = AudioClip::load(CONTENT + "/assets/sfx/click.ogg", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->sample_rate(), 48000);
    EXPECT_GT(clip->length(), 0.01);
    EXPECT_LT(clip->length(), 1.0);
    float peak = 0.0f;
    for (long f = 0; f < clip->frames(); ++f) {
        peak = std::max({peak, std::fabs(clip->sample(f, 0)), std::fabs(clip->sample(f, 1))});
    }
    // The lower bound tells real sound from a clip of zeros, which would pass the length checks
    // above.
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
}

TEST(OggDecoder, MusicDecodesToItsFullLoop) {
    auto clip = AudioClip::load(CONTENT + "/assets/music/menu.ogg");
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 20.0);
}

TEST(OggDecoder, RejectsMissingAndDamagedFiles) {
    const auto dir = std::filesystem::temp_directory_path() / "kv_ogg_decoder_test";
    std::filesystem::create_directories(dir);
    const std::string garbage = (dir / "garbage.ogg").string();
    {
        // The inner block ends the stream's life here, which flushes and closes the file before
        // the decoder opens it.
        std::ofstream out(garbage, std::ios::binary);
        // The first four bytes are the right ones for an Ogg page, so a check of those alone would
        // let this through.
        out << "OggS but not really a Vorbis stream at all";
    }
    const std::string cut = (dir / "cut.ogg").string();
    {
        std::ifstream in(CONTENT + "/assets/sfx/click.ogg", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(cut, std::ios::binary);
        out << bytes.substr(0, 40); // inside the first header page
    }
    for (const std::string& path : {garbage, cut, (dir / "missing.ogg").string()}) {
        // Each path gets a fresh string, so a message left by the one before cannot satisfy the
        // check below.
        std::string error;
        EXPECT_EQ(OggDecoder::decode_file(path, &error), nullptr) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    std::filesystem::remove_all(dir);
}

TEST(OggDecoder, ChainedLinksWithFewerChannelsDecodeWithinTheirOwnData) {
    // A stereo link followed by a mono one: each link is read with its own channel count.
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string mono_path = std::string(KV_FIXTURES_DIR) + "/audio/mono_link.ogg";
    const std::string stereo = read(CONTENT + "/assets/sfx/click.ogg");
    const std::string mono = read(mono_path);
    ASSERT_FALSE(stereo.empty());
    ASSERT_FALSE(mono.empty());
    TempDir dir;
    const std::string chained = dir.file("chained.ogg");
    {
        std::ofstream out(chained, std::ios::binary);
        // Ogg allows complete streams to follow one another, so writing one file after the other
        // makes a valid chain.
        out << stereo << mono;
    }
    auto mono_clip = OggDecoder::decode_file(mono_path);
    std::string error;
    auto clip = OggDecoder::decode_file(chained, &error);
    ASSERT_NE(mono_clip, nullptr);
    ASSERT_NE(clip, nullptr) << error;
    // Keeps the first frame of the loop below from being negative.
    ASSERT_GE(clip->frames(), mono_clip->frames());
    // The mono link's frames, last in the clip, are spread to both sides.
    for (long f = clip->frames() - mono_clip->frames(); f < clip->frames(); ++f) {
        ASSERT_EQ(clip->sample(f, 0), clip->sample(f, 1)) << f;
    }
}
