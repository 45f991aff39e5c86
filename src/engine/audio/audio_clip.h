#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A sound at the file's own rate, in one of two forms. A decoded clip holds its samples as 16-bit integers, one
// channel when both sides are the same and two otherwise, scaled so that a loud file keeps its peaks. A streamed
// clip holds only the file's compressed bytes; each player decodes it in small chunks as it plays (OggStream), so a
// long track costs its file's size instead of minutes of samples. Clips are shared read-only between the loader's
// cache and the voices that play them, so a clip stays alive while any voice still plays it.
class AudioClip {
public:
    // Loads and decodes an OGG Vorbis or WAV file by its extension; null with a reason in `error` when it cannot be
    // read.
    static std::shared_ptr<const AudioClip> load(const std::string& path, std::string* error = nullptr);
    // The same, but an OGG Vorbis file stays compressed and is decoded while it plays (music); its headers are
    // checked here. A WAV file is decoded whole.
    static std::shared_ptr<const AudioClip> load_streamed(const std::string& path, std::string* error = nullptr);

    // A decoded clip from interleaved float samples of one or two channels; stored as one channel when two are
    // equal after rounding to 16 bits.
    static std::shared_ptr<const AudioClip> from_samples(int sample_rate, int channels,
                                                         const std::vector<float>& samples);
    // A streamed clip over an OGG Vorbis file's bytes, `frames` long (OggStream checks and reads them).
    static std::shared_ptr<const AudioClip> streamed(int sample_rate, long frames,
                                                     std::shared_ptr<const std::vector<uint8_t>> encoded);

    // A decoded clip from interleaved stereo samples (tests and generated sounds).
    AudioClip(int sample_rate, std::vector<float> stereo_samples);

    int sample_rate() const { return _sample_rate; }
    // Number of frames (one sample per channel).
    long frames() const { return _frames; }
    // Length in seconds at normal pitch.
    double length() const;
    // 1 or 2 for a decoded clip; 2 for a streamed one (a mono stream is read to both sides).
    int channels() const { return _channels; }
    bool is_streamed() const { return _encoded != nullptr; }

    // A decoded clip's sample of a channel (0 left, 1 right; a one-channel clip gives the same to both); 0 for a
    // streamed clip.
    float sample(long frame, int channel) const {
        if (_pcm.empty())
            return 0.0f;
        return float(_pcm[size_t(frame) * size_t(_channels) + size_t(channel < _channels ? channel : 0)]) * _step;
    }
    // The interleaved 16-bit samples of a decoded clip, and the value of one step of them.
    const std::vector<int16_t>& pcm() const { return _pcm; }
    float step() const { return _step; }
    // The compressed file of a streamed clip (empty otherwise).
    const std::vector<uint8_t>& encoded() const;

    // Bytes of samples or compressed data the clip holds.
    size_t memory_bytes() const;

private:
    AudioClip() = default;
    void _store(const std::vector<float>& samples, int channels);

    int _sample_rate = 1;
    long _frames = 0;
    int _channels = 2;
    float _step = 1.0f / 32768.0f;
    std::vector<int16_t> _pcm;
    std::shared_ptr<const std::vector<uint8_t>> _encoded;
};
