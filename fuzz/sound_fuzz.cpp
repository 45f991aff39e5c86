// Sound files as the mixer reads them: the same bytes as a WAV file (decoded from memory) and as an OGG file
// (decoded from a file of the user folder, whole and streamed as music plays: from its start, through a jump and
// past its loop point). A damaged file gives no clip and an error, or silence, never a crash.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/ogg_decoder.h"
#include "engine/audio/ogg_stream.h"
#include "engine/audio/wav_decoder.h"
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::vector<uint8_t> bytes(data, data + size);
    (void)WavDecoder::decode(bytes, &error);
    std::string path = FuzzWorld::get().write_user("fuzz.ogg", data, size);
    (void)OggDecoder::decode_file(path, &error);
    if (auto clip = OggDecoder::open_file(path, &error)) {
        if (auto stream = OggStream::open(clip, 0)) {
            const long frames = clip->frames();
            float left = 0, right = 0;
            for (long f : {0L, 1L, frames / 2, frames - 1, 0L})
                for (long k = 0; k < 2 * OggStream::CHUNK; ++k)
                    stream->frame((f + k) % frames, left, right);
        }
    }
    FuzzWorld::after_input();
    return 0;
}
