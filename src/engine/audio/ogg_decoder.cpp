#include "engine/audio/ogg_decoder.h"

#include "engine/audio/audio_clip.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <vector>

namespace {

constexpr ogg_int64_t MAX_RESERVED_FRAMES = 10 * 60 * 48000;

void set_error(std::string* error, const std::string& text) {
    if (error) {
        *error = text;
    }
}

} // namespace

std::shared_ptr<const AudioClip> OggDecoder::decode_file(const std::string& path, std::string* error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        set_error(error, "cannot open " + path);
        return nullptr;
    }
    OggVorbis_File vf;
    // On success vorbisfile owns the FILE and closes it in ov_clear.
    if (ov_open_callbacks(file, &vf, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
        std::fclose(file);
        set_error(error, "not an OGG Vorbis file: " + path);
        return nullptr;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->rate <= 0) {
        ov_clear(&vf);
        set_error(error, "bad Vorbis header: " + path);
        return nullptr;
    }
    const int rate = static_cast<int>(info->rate);
    std::vector<float> out;
    // The length comes from the file's last page, which a damaged file may set to anything: it only sizes the
    // first allocation, and never beyond a long track.
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > 0 && total <= MAX_RESERVED_FRAMES) {
        out.reserve(static_cast<size_t>(total) * 2);
    }
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == OV_HOLE) {
            continue; // a gap in the stream: skip it and keep decoding
        }
        if (n < 0) {
            ov_clear(&vf);
            set_error(error, "damaged OGG Vorbis data: " + path);
            return nullptr;
        }
        if (n == 0) {
            break;
        }
        // A chained file may change its channel count from one link to the next: read the link just decoded.
        const vorbis_info* link = ov_info(&vf, section);
        const int channels = link ? link->channels : 0;
        if (channels < 1) {
            ov_clear(&vf);
            set_error(error, "bad Vorbis header: " + path);
            return nullptr;
        }
        for (long i = 0; i < n; ++i) {
            const float left = pcm[0][i];
            const float right = channels > 1 ? pcm[1][i] : left;
            out.push_back(left);
            out.push_back(right);
        }
    }
    ov_clear(&vf);
    return std::make_shared<const AudioClip>(rate, std::move(out));
}
