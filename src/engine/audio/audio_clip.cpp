/*
 * Builds the clips that players read, either from a file, chosen by its extension, or from float
 * samples already in memory. Float samples go through _store, which picks the scale, rounds to 16
 * bits and decides between one and two channels, while a streamed clip keeps only its encoded
 * bytes and a frame count. The constructors and factories here replace a sample rate below 1 with
 * 1, because length() divides by it.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/ogg_decoder.h"
#include "engine/audio/wav_decoder.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// The last dot of the whole path counts, so "a/Hit.OGG" gives "ogg", while a path with no dot
// gives an empty string and ends as an unknown format in load().
std::string lower_extension(const std::string& path) {
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos) {
        return "";
    }
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// encoded() returns a reference, so a decoded clip needs an empty vector that outlives the call.
const std::vector<uint8_t> NO_BYTES;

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

std::shared_ptr<const AudioClip> AudioClip::load_streamed(const std::string& path, std::string* error) {
    if (lower_extension(path) == "ogg") {
        return OggDecoder::open_file(path, error);
    }
    return load(path, error);
}

std::shared_ptr<const AudioClip> AudioClip::from_samples(int sample_rate, int channels,
                                                         const std::vector<float>& samples) {
    // The default constructor is private, which make_shared could not reach.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_sample_rate = sample_rate > 0 ? sample_rate : 1;
    clip->_store(samples, channels == 1 ? 1 : 2);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::streamed(int sample_rate, long frames,
                                                     std::shared_ptr<const std::vector<uint8_t>> encoded) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_sample_rate = sample_rate > 0 ? sample_rate : 1;
    clip->_frames = std::max(0L, frames);
    clip->_channels = 2;
    // is_streamed() tests this pointer, so null bytes become an empty vector and the clip still
    // counts as streamed.
    clip->_encoded = encoded ? std::move(encoded) : std::make_shared<const std::vector<uint8_t>>();
    return clip;
}

AudioClip::AudioClip(int sample_rate, std::vector<float> stereo_samples)
    : _sample_rate(sample_rate > 0 ? sample_rate : 1) {
    // A lone last left sample gets a silent right one; the division in _store would otherwise drop
    // it.
    if (stereo_samples.size() % 2 != 0) {
        stereo_samples.push_back(0.0f);
    }
    _store(stereo_samples, 2);
}

void AudioClip::_store(const std::vector<float>& samples, int channels) {
    const size_t frames = samples.size() / size_t(channels);
    _frames = long(frames);
    // Samples of a file louder than full scale keep their peaks: the step grows with the loudest sample.
    float peak = 1.0f;
    for (size_t i = 0; i < frames * size_t(channels); ++i) {
        const float a = std::fabs(samples[i]);
        if (a > peak && std::isfinite(a)) {
            peak = a;
        }
    }
    // A peak of 2.0 makes the step 2/32768, so 0.5 is stored as 8192 and read back as 0.5. Quieter
    // input keeps the peak at 1.0 and is not scaled up.
    _step = peak / 32768.0f;
    auto quantise = [this](float s) {
        // Rounding NaN or infinity to an integer has no defined result, so such samples become
        // silence.
        if (!std::isfinite(s)) {
            return int16_t(0);
        }
        return int16_t(std::clamp(std::lround(double(s) / double(_step)), -32768L, 32767L));
    };
    bool same = channels == 2;
    // The sides are compared after rounding, so differences too small to be stored do not cost a
    // second channel.
    for (size_t f = 0; same && f < frames; ++f) {
        same = quantise(samples[2 * f]) == quantise(samples[2 * f + 1]);
    }
    _channels = same ? 1 : channels;
    _pcm.resize(frames * size_t(_channels));
    for (size_t f = 0; f < frames; ++f) {
        if (_channels == 1) {
            _pcm[f] = quantise(samples[f * size_t(channels)]);
        } else {
            _pcm[2 * f] = quantise(samples[2 * f]);
            _pcm[2 * f + 1] = quantise(samples[2 * f + 1]);
        }
    }
}

double AudioClip::length() const {
    return static_cast<double>(_frames) / _sample_rate;
}

const std::vector<uint8_t>& AudioClip::encoded() const {
    return _encoded ? *_encoded : NO_BYTES;
}

size_t AudioClip::memory_bytes() const {
    return _pcm.size() * sizeof(int16_t) + (_encoded ? _encoded->size() : 0);
}
