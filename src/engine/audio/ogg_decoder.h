#pragma once

#include <memory>
#include <string>

class AudioClip;

// Reads OGG Vorbis files: whole into a decoded clip (mono is spread to both sides, extra channels are dropped), or
// kept compressed as a streamed clip that its players decode as they play.
class OggDecoder {
public:
    // Null with a reason in `error` when the file is missing, not a Vorbis stream or damaged.
    static std::shared_ptr<const AudioClip> decode_file(const std::string& path, std::string* error = nullptr);
    // The file's bytes as a streamed clip, its headers and length checked; null with a reason in `error` when the
    // file is missing or not a Vorbis stream. Damage further in plays as silence.
    static std::shared_ptr<const AudioClip> open_file(const std::string& path, std::string* error = nullptr);
};
