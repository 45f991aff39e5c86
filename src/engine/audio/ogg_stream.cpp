#include "engine/audio/ogg_stream.h"

#include "engine/audio/audio_clip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// The compressed bytes as vorbisfile reads them: a file in memory.
struct OggStream::Reader {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
};

namespace {

// The length comes from the file's last page, which a damaged file may set to anything: a clip longer than this
// is refused rather than played as hours of silence.
constexpr ogg_int64_t MAX_FRAMES = ogg_int64_t(3) * 60 * 60 * 48000;
constexpr ogg_int64_t MAX_RESERVED_FRAMES = 10 * 60 * 48000;
// Gaps in a row after which a stream counts as damaged.
constexpr int MAX_HOLES = 64;

size_t read_memory(void* to, size_t size, size_t count, void* source) {
    auto* r = static_cast<OggStream::Reader*>(source);
    if (size == 0 || r->at >= r->size) {
        return 0;
    }
    const size_t items = std::min(count, (r->size - r->at) / size);
    std::memcpy(to, r->data + r->at, items * size);
    r->at += items * size;
    return items;
}

int seek_memory(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<OggStream::Reader*>(source);
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(r->at) : ogg_int64_t(r->size);
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > ogg_int64_t(r->size)) {
        return -1;
    }
    r->at = size_t(to);
    return 0;
}

long tell_memory(void* source) {
    return long(static_cast<OggStream::Reader*>(source)->at);
}

const ov_callbacks MEMORY_CALLBACKS = {read_memory, seek_memory, nullptr, tell_memory};

void set_error(std::string* error, const char* text) {
    if (error) {
        *error = text;
    }
}

} // namespace

// vorbisfile's state over one reader; neither moves once opened (the decoder keeps the reader's address).
struct OggStream::Decoder {
    Reader reader;
    OggVorbis_File vf{};
    bool open = false;

    explicit Decoder(const std::vector<uint8_t>& bytes) {
        reader.data = bytes.data();
        reader.size = bytes.size();
        open = ov_open_callbacks(&reader, &vf, nullptr, 0, MEMORY_CALLBACKS) == 0;
    }
    ~Decoder() {
        if (open) {
            ov_clear(&vf);
        }
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // The first link's rate, or 0 for a header we cannot use.
    int rate() {
        const vorbis_info* info = ov_info(&vf, -1);
        return info && info->channels >= 1 && info->rate > 0 ? int(info->rate) : 0;
    }
    // The next frames (at most `most`) as channel pointers, with the channel count of the link they come from;
    // 0 at the end of the data, negative when it is damaged.
    long read(float**& pcm, int most, int& channels) {
        for (int holes = 0; holes < MAX_HOLES; ++holes) {
            int section = 0;
            const long n = ov_read_float(&vf, &pcm, most, &section);
            if (n == OV_HOLE) {
                continue; // a gap in the stream: skip it and keep decoding
            }
            if (n <= 0) {
                return n;
            }
            // A chained file may change its channel count from one link to the next: read the link just decoded.
            const vorbis_info* link = ov_info(&vf, section);
            channels = link ? link->channels : 0;
            return channels >= 1 ? n : -1;
        }
        return -1;
    }
};

namespace {

// The rate of an opened decoder's first link; false, with the reason, when the file is not one we can play.
bool usable_header(OggStream::Decoder& decoder, int& rate, std::string* error) {
    if (!decoder.open) {
        set_error(error, "not an OGG Vorbis file");
        return false;
    }
    rate = decoder.rate();
    if (rate <= 0) {
        set_error(error, "bad Vorbis header");
        return false;
    }
    return true;
}

} // namespace

bool OggStream::probe(const std::vector<uint8_t>& bytes, int& rate, long& frames, std::string* error) {
    Decoder decoder(bytes);
    if (!usable_header(decoder, rate, error)) {
        return false;
    }
    const ogg_int64_t total = ov_pcm_total(&decoder.vf, -1);
    if (total <= 0 || total > MAX_FRAMES) {
        set_error(error, "damaged OGG Vorbis data");
        return false;
    }
    frames = long(total);
    return true;
}

bool OggStream::decode_all(const std::vector<uint8_t>& bytes, int& rate, std::vector<float>& stereo,
                           std::string* error) {
    Decoder decoder(bytes);
    if (!usable_header(decoder, rate, error)) {
        return false;
    }
    stereo.clear();
    const ogg_int64_t total = ov_pcm_total(&decoder.vf, -1);
    if (total > 0 && total <= MAX_RESERVED_FRAMES) {
        stereo.reserve(size_t(total) * 2); // only sizes the first allocation
    }
    for (;;) {
        float** pcm = nullptr;
        int channels = 0;
        const long n = decoder.read(pcm, 4096, channels);
        if (n == 0) {
            return true;
        }
        if (n < 0) {
            set_error(error, "damaged OGG Vorbis data");
            return false;
        }
        for (long i = 0; i < n; ++i) {
            stereo.push_back(pcm[0][i]);
            stereo.push_back(channels > 1 ? pcm[1][i] : pcm[0][i]);
        }
    }
}

std::unique_ptr<OggStream> OggStream::open(std::shared_ptr<const AudioClip> clip, long from) {
    if (!clip || !clip->is_streamed() || clip->frames() <= 0) {
        return nullptr;
    }
    std::unique_ptr<OggStream> s(new OggStream());
    s->_frames = clip->frames();
    s->_decoder = std::make_unique<Decoder>(clip->encoded());
    s->_clip = std::move(clip);
    if (!s->_decoder->open) {
        return nullptr;
    }
    s->_window.assign(size_t(WINDOW) * 2, 0.0f);
    from = std::clamp(from, 0L, s->_frames - 1);
    // The frame before the start, which the interpolation reads: before the first frame that is the last, as a
    // loop reads it. Where a damaged file cannot seek there, the stream starts at the frame itself, or plays
    // silence until its loop comes round.
    if (!s->_seek(from > 0 ? from - 1 : s->_frames - 1)) {
        s->_seek(from);
    }
    // Two chunks ahead, so that the first mixes find their frames decoded.
    const long ready = std::min<long>(2 * CHUNK, s->_frames + 1);
    while (s->_count < ready) {
        s->_produce();
    }
    return s;
}

OggStream::~OggStream() = default;

void OggStream::frame(long index, float& left, float& right) {
    const long n = _frames;
    left = right = 0.0f;
    if (n <= 0 || index < 0 || index >= n) {
        return;
    }
    // Each chunk adds at least one frame, so this ends once the frame is reached (at most half a window ahead).
    for (long tries = 0; tries <= WINDOW; ++tries) {
        if (_count > 0) {
            const long newest = (_next - 1 + n) % n;
            const long back = ((newest - index) % n + n) % n;
            if (back < _count) {
                const long slot = (_head - back + WINDOW) % WINDOW;
                left = _window[size_t(slot) * 2];
                right = _window[size_t(slot) * 2 + 1];
                return;
            }
            // Far ahead (or behind what is kept): move the reader there rather than decode the way to it.
            if (n - back > WINDOW / 2 && !_seek(index > 0 ? index - 1 : n - 1)) {
                return;
            }
        }
        _produce();
    }
}

bool OggStream::_seek(long index) {
    _count = 0;
    _next = index;
    _dry = ov_pcm_seek(&_decoder->vf, index) != 0;
    return !_dry;
}

void OggStream::_produce() {
    if (_next >= _frames) {
        // The end of a pass: the loop goes on from the first frame.
        _next = 0;
        _dry = ov_pcm_seek(&_decoder->vf, 0) != 0;
    }
    const long want = std::min<long>(CHUNK, _frames - _next);
    if (!_dry) {
        float** pcm = nullptr;
        int channels = 0;
        const long got = _decoder->read(pcm, int(want), channels);
        if (got > 0) {
            _append(pcm[0], channels > 1 ? pcm[1] : pcm[0], got);
            return;
        }
        _dry = true; // the data ended early or is damaged
    }
    _append(nullptr, nullptr, want);
}

void OggStream::_append(const float* left, const float* right, long n) {
    for (long i = 0; i < n; ++i) {
        _head = (_head + 1) % WINDOW;
        _window[size_t(_head) * 2] = left ? left[i] : 0.0f;
        _window[size_t(_head) * 2 + 1] = right ? right[i] : 0.0f;
    }
    _count = std::min<long>(_count + n, WINDOW);
    _next += n;
}
