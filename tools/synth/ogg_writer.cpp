/*
 * Encodes a stereo Sound as an Ogg Vorbis file. Samples go through the Vorbis analysis in blocks,
 * come out as packets, are gathered into Ogg pages and written to a ".part" file, which is renamed
 * to the final path only when every write succeeded.
 */
#include "ogg_writer.h"

#include "sound.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

bool write_page(FILE* out, const ogg_page& page) {
    return std::fwrite(page.header, 1, size_t(page.header_len), out) == size_t(page.header_len) &&
           std::fwrite(page.body, 1, size_t(page.body_len), out) == size_t(page.body_len);
}

} // namespace

// `error` must not be null: it is set on each failure and left alone on success. The target folder
// must already exist.
bool OggWriter::write(const Sound& sound, const std::string& path, double quality, std::string* error) {
    const std::string temp = path + ".part";
    FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        *error = "cannot write " + temp;
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, Sound::RATE, float(quality)) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(out);
        *error = "the Vorbis encoder refused its settings";
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "korvelin-synth");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4b76); // fixed serial: identical output on every build

    bool ok = true;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flushing forces the three header packets out now, so that audio starts on a fresh page as
    // Vorbis requires.
    while (ogg_stream_flush(&os, &page) != 0) {
        ok = ok && write_page(out, page);
    }

    bool eos = false;
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    // write_page() stands first so that pages are still written after an earlier
                    // failure.
                    ok = write_page(out, page) && ok;
                    eos = ogg_page_eos(&page) != 0;
                }
            }
        }
    };
    const long total = sound.frames();
    // 2500 frames go in as 1024, 1024 and 452.
    for (long at = 0; at < total; at += 1024) {
        const long n = std::min(1024L, total - at);
        float** buffer = vorbis_analysis_buffer(&vd, int(n));
        for (long i = 0; i < n; ++i) {
            buffer[0][i] = sound.left[size_t(at + i)];
            buffer[1][i] = sound.right[size_t(at + i)];
        }
        vorbis_analysis_wrote(&vd, int(n));
        drain();
    }
    // A zero count makes the encoder mark its last packet, which sets `eos` in drain().
    vorbis_analysis_wrote(&vd, 0); // end of stream
    drain();
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // fclose() can fail while flushing buffered data, and standing first it runs even when `ok` is
    // already false.
    ok = (std::fclose(out) == 0) && ok;
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(temp, ec);
        *error = "cannot write " + path;
    }
    return ok;
}
