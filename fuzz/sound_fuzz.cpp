// Sound files as the mixer reads them: the same bytes as a WAV file (decoded from memory) and as an OGG file
// (decoded from a file of the user folder). A damaged file gives no clip and an error, never a crash.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/ogg_decoder.h"
#include "engine/audio/wav_decoder.h"
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::vector<uint8_t> bytes(data, data + size);
    (void)WavDecoder::decode(bytes, &error);
    std::string path = FuzzWorld::get().write_user("fuzz.ogg", data, size);
    (void)OggDecoder::decode_file(path, &error);
    FuzzWorld::after_input();
    return 0;
}
