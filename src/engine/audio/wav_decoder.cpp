/*
 * Parses WAV bytes into float samples and builds a clip from them. One pass over the chunks notes
 * the format fields and where the sound data lies; checking and conversion wait until it ends, so
 * the two chunks may come in either order, and a repeated one replaces the earlier.
 */
#include "engine/audio/wav_decoder.h"

#include "engine/audio/audio_clip.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Builds the value from single bytes, lowest first, so neither the host's byte order nor the
// pointer's alignment matters: 44 AC 00 00 (hex) gives 44100.
uint32_t read_u32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint16_t read_u16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

// Expects a depth that `decode` has accepted. Integers are divided by half their range, giving -1
// to just under 1; floats pass through unscaled, so they may go beyond that.
float read_sample(const uint8_t* p, int bits, bool is_float) {
    if (is_float) {
        float f;
        uint32_t u = read_u32(p);
        std::memcpy(&f, &u, sizeof f);
        return f;
    }
    switch (bits) {
    case 8:
        // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 about
        // 0.99.
        return (float(p[0]) - 128.0f) / 128.0f;
    case 16:
        return float(int16_t(read_u16(p))) / 32768.0f;
    case 24: {
        // The bytes fill the top of the word so that shifting back down carries the sign: FF FF FF
        // becomes FFFFFF00, then -1.
        int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
        return float(v) / 8388608.0f;
    }
    default:
        return float(double(int32_t(read_u32(p))) / 2147483648.0);
    }
}

std::shared_ptr<const AudioClip> fail(std::string* error, const char* text) {
    if (error) {
        *error = text;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<const AudioClip> WavDecoder::decode_file(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) {
            *error = "cannot open " + path;
        }
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes, error);
}

std::shared_ptr<const AudioClip> WavDecoder::decode(const std::vector<uint8_t>& bytes, std::string* error) {
    const size_t size = bytes.size();
    const uint8_t* data = bytes.data();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        return fail(error, "not a RIFF WAVE file");
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* samples = nullptr;
    size_t sample_bytes = 0;
    size_t at = 12;
    // Room for a whole 8-byte chunk header also keeps `size - body` from wrapping below zero.
    while (at + 8 <= size) {
        const uint8_t* chunk = data + at;
        const size_t chunk_size = read_u32(chunk + 4);
        const size_t body = at + 8;
        const size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunk_size < 16 || available < 16) {
                return fail(error, "short WAV format chunk");
            }
            format = read_u16(data + body);
            channels = read_u16(data + body + 2);
            rate = read_u32(data + body + 4);
            bits = read_u16(data + body + 14);
            if (format == FORMAT_EXTENSIBLE && chunk_size >= 26 && available >= 26) {
                format = read_u16(data + body + 24); // the sub-format GUID starts with the plain format code
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = data + body;
            sample_bytes = chunk_size < available ? chunk_size : available; // a cut-off file keeps what it has
        }
        if (chunk_size > available) {
            break;
        }
        // A 5-byte chunk at 12 has its body at 20, so the next header is at 26.
        at = body + chunk_size + (chunk_size & 1); // chunks are padded to even sizes
    }
    if (channels == 0 || rate == 0) {
        return fail(error, "WAV file without a format chunk");
    }
    const bool is_float = format == FORMAT_FLOAT;
    // Past this point `bits` is at least 8 and `channels` at least 1, so the division by
    // `frame_bytes` is never by zero.
    if (!(format == FORMAT_PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !(is_float && bits == 32)) {
        return fail(error, "unsupported WAV sample format");
    }
    if (!samples) {
        return fail(error, "WAV file without sound data");
    }
    const size_t bytes_per_sample = bits / 8;
    const size_t frame_bytes = bytes_per_sample * channels;
    // Rounds down to whole frames: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2 and the
    // last 2 bytes are dropped.
    const size_t frames = sample_bytes / frame_bytes;
    const int kept = channels > 1 ? 2 : 1;
    std::vector<float> out;
    out.reserve(frames * size_t(kept));
    for (size_t f = 0; f < frames; ++f) {
        const uint8_t* p = samples + f * frame_bytes;
        out.push_back(read_sample(p, bits, is_float));
        if (kept == 2) {
            out.push_back(read_sample(p + bytes_per_sample, bits, is_float));
        }
    }
    return AudioClip::from_samples(int(rate), kept, out);
}
