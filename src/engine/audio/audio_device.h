#pragma once

#include <functional>
#include <memory>
#include <string>

// The sound card: an SDL audio device that asks a source for interleaved stereo float frames from its own thread.
class AudioDevice {
public:
    using Source = std::function<void(float* out, int frames)>;

    // Opens the default output device; null with a reason in `error` when there is none (headless, CI).
    static std::unique_ptr<AudioDevice> open(int sample_rate, Source source, std::string* error = nullptr);
    ~AudioDevice();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Name of the SDL audio driver in use ("pulseaudio", "dummy" …).
    std::string driver() const;

    // Only for open(), which then starts the device.
    explicit AudioDevice(Source source);

private:
    static void callback(void* self, unsigned char* stream, int bytes);

    Source _source;
    unsigned _device = 0;
};
