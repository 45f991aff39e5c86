/*
 * Builds small WAV files in memory and checks what WavDecoder makes of them: samples of several
 * widths, headers it must refuse and data cut short. The put functions append fields, and wav()
 * lines them up into a file that a test may then alter before decoding it. Only the last test goes
 * to disk, for a file that is not there.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Low byte first, as WAV requires whatever the order of the host: 0x1234 is written as 34 12.
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(uint8_t(v >> (8 * i)));
    }
}

// Writes exactly four characters and no terminator, so a shorter name has to be padded, as "fmt "
// is with a space.
void put_tag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<uint8_t>(tag[i]));
    }
}

// A WAV file whose sample data is given raw; an optional odd-sized chunk before "data" checks chunk padding.
std::vector<uint8_t> wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data, bool extra_chunk = false) {
    std::vector<uint8_t> b;
    put_tag(b, "RIFF");
    put32(b, 0); // real writers fill this in; readers must not rely on it
    put_tag(b, "WAVE");
    put_tag(b, "fmt ");
    // The size of the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put32(b, 16);
    put16(b, format);
    put16(b, channels);
    put32(b, rate);
    // Bytes per second: 22050 Hz, two channels and 16 bits give 88200. Dividing last keeps odd
    // widths right, as 12-bit mono at 8000 Hz gives 12000.
    put32(b, rate * channels * bits / 8);
    put16(b, uint16_t(channels * bits / 8));
    put16(b, bits);
    if (extra_chunk) {
        put_tag(b, "LIST");
        // The size says 3 but four bytes follow, because RIFF pads odd chunks to an even length. A
        // reader that skips only 3 lands on the padding byte and misses the "data" tag.
        put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});
    }
    put_tag(b, "data");
    put32(b, uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

} // namespace

TEST(WavDecoder, ReadsEverySampleFormatWithinOne16BitStep) {
    struct Case {
        const char* name;
        uint16_t format;
        uint16_t channels;
        uint16_t bits;
        std::vector<uint8_t> data;
        int channels_kept;
        std::vector<float> expected; // interleaved stereo
    };
    float half = 0.5f;
    uint32_t half_bits;
    // Copies out the bits of the float, which the float case below lays down low byte first.
    std::memcpy(&half_bits, &half, 4);
    // Integer samples are divided by half their range. 8-bit ones are unsigned around 128, so 192
    // gives 64 / 128 = 0.5; the 24-bit bytes 00 00 C0 are −4194304, and over 8388608 that is −0.5.
    // Mono sound appears on both sides in `expected`.
    const std::vector<Case> cases = {
        {"8-bit mono", 1, 1, 8, {128, 192}, 1, {0.0f, 0.0f, 0.5f, 0.5f}},
        {"16-bit stereo", 1, 2, 16, {0x00, 0x40, 0x00, 0xC0}, 2, {0.5f, -0.5f}},
        {"16-bit stereo of equal sides", 1, 2, 16, {0x01, 0x40, 0x01, 0x40}, 1, {0.50003f, 0.50003f}},
        {"24-bit mono", 1, 1, 24, {0x00, 0x00, 0xC0}, 1, {-0.5f, -0.5f}},
        {"24-bit between steps", 1, 1, 24, {0x55, 0x55, 0x15}, 1, {0.1666666f, 0.1666666f}},
        {"32-bit int mono", 1, 1, 32, {0x00, 0x00, 0x00, 0x40}, 1, {0.5f, 0.5f}},
        {"float mono",
         3,
         1,
         32,
         {uint8_t(half_bits), uint8_t(half_bits >> 8), uint8_t(half_bits >> 16), uint8_t(half_bits >> 24)},
         1,
         {0.5f, 0.5f}},
        {"16-bit three channels keep the first two", 1, 3, 16, {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F}, 2, {0.5f, -0.5f}},
    };
    for (const Case& c : cases) {
        std::string error;
        // The extra odd-sized chunk is present in every case, so each format is also read from
        // behind the padding.
        auto clip = WavDecoder::decode(wav(c.format, c.channels, 22050, c.bits, c.data, true), &error);
        ASSERT_NE(clip, nullptr) << c.name << ": " << error;
        EXPECT_EQ(clip->sample_rate(), 22050) << c.name;
        EXPECT_EQ(clip->channels(), c.channels_kept) << c.name;
        ASSERT_EQ(size_t(clip->frames()) * 2, c.expected.size()) << c.name;
        // Stored as 16 bits: each sample within half a step of the file's, 16-bit files exactly.
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(clip->sample(long(i / 2), int(i % 2)), c.expected[i], 0.5 / 32768 + 1e-7)
                << c.name << " sample " << i;
        }
    }
}

TEST(WavDecoder, RejectsDamagedOrUnsupportedFilesWithAReason) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> no_data = wav(1, 1, 8000, 16, {});
    no_data.resize(no_data.size() - 8); // drop the "data" header
    std::vector<uint8_t> not_riff = wav(1, 1, 8000, 16, {1, 2});
    not_riff[0] = 'X';
    const std::vector<Case> cases = {
        {"empty", {}},
        {"not RIFF", not_riff},
        {"ADPCM", wav(2, 1, 8000, 4, {1, 2})},
        {"12-bit", wav(1, 1, 8000, 12, {1, 2})},
        {"no sound data", no_data},
        {"no format chunk", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(WavDecoder::decode(c.bytes, &error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(WavDecoder, TruncatedDataKeepsTheWholeFramesItHas) {
    auto bytes = wav(1, 2, 8000, 16, {0x00, 0x40, 0x00, 0x40, 0x00, 0x20});
    // Six bytes are one and a half frames of four bytes. After this five remain while the header
    // still says six, and only the first four make a whole frame.
    bytes.pop_back(); // half a frame left over, and the chunk size now overstates the data
    auto clip = WavDecoder::decode(bytes);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), 1);
}

TEST(WavDecoder, MissingFileIsAnError) {
    std::string error;
    // Goes through AudioClip::load, so the reason has to reach the caller from there as well.
    EXPECT_EQ(AudioClip::load(std::string(KV_FIXTURES_DIR) + "/no_such_sound.wav", &error), nullptr);
    EXPECT_FALSE(error.empty());
}
