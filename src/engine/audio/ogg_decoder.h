#pragma once

#include <memory>
#include <string>

class AudioClip;

// Decodes a whole OGG Vorbis file into a stereo clip (mono is spread to both sides, extra channels are dropped).
class OggDecoder {
public:
    // Null with a reason in `error` when the file is missing or not a Vorbis stream.
    static std::shared_ptr<const AudioClip> decode_file(const std::string& path, std::string* error = nullptr);
};
