#pragma once

#include <memory>
#include <string>
#include <vector>

// A decoded sound: interleaved stereo float samples at the file's own rate. Clips are shared read-only between the
// loader's cache and the voices that play them, so a clip stays alive while any voice still plays it.
class AudioClip {
public:
    // Loads an OGG Vorbis or WAV file by its extension; null with a reason in `error` when it cannot be read.
    static std::shared_ptr<const AudioClip> load(const std::string& path, std::string* error = nullptr);

    // Builds a clip from interleaved stereo samples (tests and generated sounds).
    AudioClip(int sample_rate, std::vector<float> stereo_samples);

    int sample_rate() const { return _sample_rate; }
    // Number of stereo frames.
    long frames() const { return static_cast<long>(_samples.size() / 2); }
    // Length in seconds at normal pitch.
    double length() const;
    const std::vector<float>& samples() const { return _samples; }

private:
    int _sample_rate;
    std::vector<float> _samples;
};
