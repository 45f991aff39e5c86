#pragma once

#include <string>

class Sound;

// Encodes a sound as OGG Vorbis. The stream serial is fixed and the encoder is deterministic, so the same sound
// always gives the same bytes. The file is written beside its target and renamed over it when complete.
class OggWriter {
public:
    // `quality` is Vorbis VBR quality in [-0.1, 1]. False with a reason in `error` on failure.
    static bool write(const Sound& sound, const std::string& path, double quality, std::string* error);
};
