/*
 * Connects a sample source to SDL's default audio output. open() starts the audio subsystem, opens
 * the device paused and lets it run only once the object is complete; the destructor takes the
 * same steps back. In between, SDL's own thread calls callback(), which passes the buffer on to
 * the source.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <cstring>

std::unique_ptr<AudioDevice> AudioDevice::open(int sample_rate, Source source, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    // The object comes before the SDL device because its address becomes the callback's user data;
    // on the heap that address stays the same when the pointer is returned.
    auto device = std::make_unique<AudioDevice>(std::move(source));
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = sample_rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::callback;
    want.userdata = device.get();
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to what the card takes, so the mixer always runs at its own rate.
    device->_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->_device == 0) {
        if (error) {
            *error = SDL_GetError();
        }
        // The destructor skips its cleanup while _device is 0, so the subsystem is released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device->_device, 0);
    return device;
}

AudioDevice::AudioDevice(Source source) : _source(std::move(source)) {}

AudioDevice::~AudioDevice() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device); // waits for a running callback to finish
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::string AudioDevice::driver() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void AudioDevice::callback(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    // A stereo float frame takes 8 bytes, so 8192 bytes are 1024 frames.
    const int frames = bytes / int(2 * sizeof(float));
    if (device->_source) {
        device->_source(reinterpret_cast<float*>(stream), frames);
    } else {
        std::memset(stream, 0, size_t(bytes));
    }
}
