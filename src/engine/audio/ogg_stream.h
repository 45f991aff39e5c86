#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip;

// A player's reader of a streamed clip: it decodes the clip's compressed bytes a chunk at a time, just ahead of
// where the player reads, and keeps the last few thousand frames so that the mixer's interpolation can look a
// frame back. Reads go forward through the clip, wrapping from its last frame to its first as a loop does. A
// stream that turns out damaged part-way plays silence for the rest of the pass and starts again at the loop; it
// never stops the mixer.
//
// Opening parses the file's headers and decodes the first chunks, so it belongs outside the mixer's lock; reading
// decodes about one compressed packet per thousand frames, on the mixing thread.
class OggStream {
public:
    // Frames decoded at a time, and frames kept.
    static constexpr int CHUNK = 1024;
    static constexpr int WINDOW = 8192;

    // A reader of the streamed clip positioned at frame `from` (the frame before it is decoded too); null when
    // the clip is not streamed or its bytes cannot be opened.
    static std::unique_ptr<OggStream> open(std::shared_ptr<const AudioClip> clip, long from);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Frame `index` of the clip (0 ≤ index < frames) as stereo, decoding forward to it as needed; a frame far from
    // the read position moves the reader there.
    void frame(long index, float& left, float& right);

    // Checks OGG Vorbis bytes: their rate and length in frames, or false with a reason.
    static bool probe(const std::vector<uint8_t>& bytes, int& rate, long& frames, std::string* error);
    // Decodes OGG Vorbis bytes whole into interleaved stereo floats (mono is spread to both sides); false with a
    // reason when they are not a Vorbis stream or are damaged.
    static bool decode_all(const std::vector<uint8_t>& bytes, int& rate, std::vector<float>& stereo,
                           std::string* error);

    struct Reader;
    struct Decoder;

private:
    OggStream() = default;
    bool _seek(long index);
    void _produce();
    void _append(const float* left, const float* right, long n);

    std::shared_ptr<const AudioClip> _clip;
    std::unique_ptr<Decoder> _decoder;
    long _frames = 0;
    // Interleaved stereo frames in a ring; _next is the clip frame the decoder gives next, so the newest frame
    // kept is the one before it.
    std::vector<float> _window;
    long _head = 0; // ring slot of the newest frame
    long _count = 0;
    long _next = 0;
    // The decoder ran out (end of data or damage) or could not seek: silence up to the end of the pass.
    bool _dry = false;
};
