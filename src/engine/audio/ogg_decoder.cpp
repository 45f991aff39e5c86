/*
 * Loads an OGG file from disk as a clip in one of two ways. Both first read the whole file into
 * memory; `decode_file` then unpacks every frame and lets the bytes go, while `open_file` only
 * checks the header and length and hands the compressed bytes to the clip.
 */
#include "engine/audio/ogg_decoder.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/ogg_stream.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

bool read_file(const std::string& path, std::vector<uint8_t>& bytes, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) {
            *error = "cannot open " + path;
        }
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Adds to a reason OggStream has already written, so it follows a failed call there; the message
// from `read_file` has the path already.
void name_file(std::string* error, const std::string& path) {
    if (error) {
        *error += ": " + path;
    }
}

} // namespace

std::shared_ptr<const AudioClip> OggDecoder::decode_file(const std::string& path, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!read_file(path, bytes, error)) {
        return nullptr;
    }
    int rate = 0;
    std::vector<float> stereo;
    if (!OggStream::decode_all(bytes, rate, stereo, error)) {
        name_file(error, path);
        return nullptr;
    }
    return AudioClip::from_samples(rate, 2, stereo);
}

std::shared_ptr<const AudioClip> OggDecoder::open_file(const std::string& path, std::string* error) {
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    if (!read_file(path, *bytes, error)) {
        return nullptr;
    }
    int rate = 0;
    long frames = 0;
    if (!OggStream::probe(*bytes, rate, frames, error)) {
        name_file(error, path);
        return nullptr;
    }
    // The vector grew byte by byte and may hold spare capacity, so trim it before the clip takes
    // it over.
    bytes->shrink_to_fit();
    return AudioClip::streamed(rate, frames, std::move(bytes));
}
