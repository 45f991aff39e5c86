#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip;

// Decodes RIFF WAVE data into a clip: PCM of 8, 16, 24 or 32 bits and 32-bit float, any channel count (mono
// plays on both sides, channels past the second are dropped).
class WavDecoder {
public:
    // Null with a reason in `error` when the file is missing or not a WAV file we can read.
    static std::shared_ptr<const AudioClip> decode_file(const std::string& path, std::string* error = nullptr);
    // The same for bytes already in memory.
    static std::shared_ptr<const AudioClip> decode(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
};
