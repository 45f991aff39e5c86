#include "engine/audio/audio_clip.h"

#include "engine/audio/ogg_decoder.h"
#include "engine/audio/wav_decoder.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lower_extension(const std::string& path) {
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos) {
        return "";
    }
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

} // namespace

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path, std::string* error) {
    const std::string ext = lower_extension(path);
    if (ext == "ogg") {
        return OggDecoder::decode_file(path, error);
    }
    if (ext == "wav") {
        return WavDecoder::decode_file(path, error);
    }
    if (error) {
        *error = "unknown sound format: " + path;
    }
    return nullptr;
}

AudioClip::AudioClip(int sample_rate, std::vector<float> stereo_samples)
    : _sample_rate(sample_rate > 0 ? sample_rate : 1), _samples(std::move(stereo_samples)) {
    if (_samples.size() % 2 != 0) {
        _samples.push_back(0.0f);
    }
}

double AudioClip::length() const {
    return static_cast<double>(frames()) / _sample_rate;
}
