/*
 * Mixes players through a tree of buses into interleaved stereo. Callers change players and buses
 * under _lock, and mix() takes the same lock, whether the sound card's thread calls it or update()
 * does when there is no device. Each chunk adds players and the fading tails of cut sounds into
 * bus buffers, then folds the buses into the output. Helpers with a leading underscore expect the
 * lock to be held already, as the mutex cannot be taken twice. Streams that finish during mixing
 * wait in _retired until a later call frees them outside the lock.
 */
#include "engine/audio/mixer.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/limiter.h"
#include "engine/audio/ogg_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Frames mixed at a time; volume changes without a fade glide over one chunk.
constexpr int CHUNK = 256;
// A cut-off sound fades out over this many frames (about 5 ms).
constexpr int TAIL_FRAMES = 240;
// Bounds the work of a burst of cuts; past it, _cut drops the oldest tail.
constexpr size_t MAX_TAILS = 16;

long seconds_to_frames(double seconds) {
    // Written as a negated test so that NaN also counts as no time.
    if (!(seconds > 0.0)) {
        return 0;
    }
    return std::lround(seconds * Mixer::SAMPLE_RATE);
}

// A whole frame index of the clip, wrapped for loops; -1 outside the clip otherwise (silence).
inline long wrap_index(long frames, long index, bool loop) {
    if (index < 0 || index >= frames) {
        // A loop over an empty clip counts as outside too, since the remainder below would divide
        // by zero.
        if (!loop || frames == 0) {
            return -1;
        }
        // The remainder keeps the sign of the index: with 100 frames, 102 wraps to 2, but −1 stays
        // −1 and needs the 100 added to become 99.
        index %= frames;
        if (index < 0) {
            index += frames;
        }
    }
    return index;
}

// The index must lie inside the clip, because sample() does not check it; read_frame sees to that.
inline void frame_at(const AudioClip& clip, OggStream* stream, long index, float& left, float& right) {
    if (stream) {
        stream->frame(index, left, right);
    } else {
        left = clip.sample(index, 0);
        right = clip.sample(index, 1);
    }
}

// Four-point Hermite interpolation between b and c at t in [0, 1).
inline float hermite(float a, float b, float c, float d, float t) {
    // The curve passes through b at t = 0 and c at t = 1, and its slope at each is half the
    // distance between the neighbours on either side, so adjoining segments meet without a kink.
    const float c1 = 0.5f * (c - a);
    const float c2 = a - 2.5f * b + 2.0f * c - 0.5f * d;
    const float c3 = 0.5f * (d - a) + 1.5f * (b - c);
    return ((c3 * t + c2) * t + c1) * t + b;
}

// Reads one resampled stereo frame at a fractional position, from the clip's samples or, for a streamed clip,
// from its player's stream (frames are asked for in order, as the stream reads forward).
inline void read_frame(const AudioClip& clip, OggStream* stream, double position, bool loop, float& left,
                       float& right) {
    const long frames = clip.frames();
    const long i = long(std::floor(position));
    const float t = float(position - double(i));
    // On a whole frame the curve would return that frame itself, so one read replaces four. This
    // is the usual path for a clip at the mixer's rate and pitch 1.
    if (t == 0.0f && i >= 0 && i < frames) {
        frame_at(clip, stream, i, left, right);
        return;
    }
    float l[4], r[4];
    // Position 10.25 reads frames 9 to 12 with t = 0.25. At the ends a loop takes its neighbours
    // from the other side of the seam, while a single play takes silence.
    for (int k = 0; k < 4; ++k) {
        const long j = wrap_index(frames, i - 1 + k, loop);
        if (j < 0) {
            l[k] = r[k] = 0.0f;
        } else {
            frame_at(clip, stream, j, l[k], r[k]);
        }
    }
    left = hermite(l[0], l[1], l[2], l[3], t);
    right = hermite(r[0], r[1], r[2], r[3], t);
}

// Clip frames to advance per output frame: a clip at half the mixer's rate moves 0.5 at pitch 1
// and 1.0 at pitch 2.
double step_of(const AudioClip& clip, double pitch) {
    return pitch * clip.sample_rate() / Mixer::SAMPLE_RATE;
}

} // namespace

Mixer::Mixer() {
    Bus master;
    master.name = MASTER;
    // A send of −1 marks the bus that writes to the output. It must stay at index 0, which
    // add_player falls back to.
    master.send = -1;
    master.buffer.assign(CHUNK * 2, 0.0f);
    _buses.push_back(std::move(master));
    _gains.assign(CHUNK, 0.0f);
    // Cut sounds are kept on the device thread too: room for all of them up front.
    _tails.reserve(MAX_TAILS);
    // _retire treats this capacity as its limit, so handing a stream back during mixing does not
    // allocate.
    _retired.reserve(MAX_RETIRED);
}

Mixer::~Mixer() {
    // The device's thread calls into this object, so it has to end before any member is destroyed.
    close_device();
}

bool Mixer::open_device(std::string* error) {
    if (_device) {
        return true;
    }
    _device = AudioDevice::open(
        SAMPLE_RATE, [this](float* out, int frames) { mix(out, frames); }, error);
    return _device != nullptr;
}

void Mixer::close_device() {
    // Outside the lock: closing waits for the device thread, which takes the lock to mix.
    _device.reset();
}

bool Mixer::has_device() const {
    return _device != nullptr;
}

int Mixer::_bus_index(const std::string& name) const {
    for (size_t i = 0; i < _buses.size(); ++i) {
        if (_buses[i].name == name) {
            return int(i);
        }
    }
    return -1;
}

bool Mixer::has_bus(const std::string& name) const {
    std::lock_guard<std::mutex> guard(_lock);
    return _bus_index(name) >= 0;
}

bool Mixer::add_bus(const std::string& name, const std::string& send) {
    std::lock_guard<std::mutex> guard(_lock);
    const int to = _bus_index(send);
    // Refuses an empty name, a name already taken and an unknown send. As a send must exist
    // beforehand, the buses cannot form a cycle.
    if (name.empty() || _bus_index(name) >= 0 || to < 0) {
        return false;
    }
    Bus bus;
    bus.name = name;
    bus.send = to; // always an earlier bus, so mixing from the last bus to the first reaches every send
    bus.buffer.assign(CHUNK * 2, 0.0f);
    _buses.push_back(std::move(bus));
    return true;
}

void Mixer::set_bus_volume_db(const std::string& name, double db) {
    std::lock_guard<std::mutex> guard(_lock);
    const int i = _bus_index(name);
    if (i >= 0) {
        // Only the target changes here; _mix_chunk glides to it from the gain the bus last had.
        _buses[size_t(i)].volume_db = db;
    }
}

double Mixer::bus_volume_db(const std::string& name) const {
    std::lock_guard<std::mutex> guard(_lock);
    const int i = _bus_index(name);
    return i >= 0 ? _buses[size_t(i)].volume_db : 0.0;
}

void Mixer::set_bus_mute(const std::string& name, bool mute) {
    std::lock_guard<std::mutex> guard(_lock);
    const int i = _bus_index(name);
    if (i >= 0) {
        _buses[size_t(i)].mute = mute;
    }
}

bool Mixer::is_bus_mute(const std::string& name) const {
    std::lock_guard<std::mutex> guard(_lock);
    const int i = _bus_index(name);
    return i >= 0 && _buses[size_t(i)].mute;
}

void Mixer::set_limiter(const std::string& name, double pre_gain_db, double ceiling_db) {
    std::lock_guard<std::mutex> guard(_lock);
    const int i = _bus_index(name);
    if (i >= 0) {
        // Setting a limiter again starts a fresh one at full gain, without the reduction the old
        // one had reached.
        _buses[size_t(i)].limiter = std::make_unique<Limiter>(pre_gain_db, ceiling_db, SAMPLE_RATE);
    }
}

bool Mixer::has_limiter(const std::string& name) const {
    std::lock_guard<std::mutex> guard(_lock);
    const int i = _bus_index(name);
    return i >= 0 && _buses[size_t(i)].limiter != nullptr;
}

// The id is the index in _players, so players must not be removed or reordered while ids are in
// use. An unknown bus name puts the player on the master bus.
Mixer::PlayerId Mixer::add_player(const std::string& bus) {
    std::lock_guard<std::mutex> guard(_lock);
    Player player;
    player.bus = std::max(0, _bus_index(bus));
    _players.push_back(std::move(player));
    return PlayerId(_players.size() - 1);
}

int Mixer::player_count() const {
    std::lock_guard<std::mutex> guard(_lock);
    return int(_players.size());
}

Mixer::Player* Mixer::_player(PlayerId id) {
    return id >= 0 && size_t(id) < _players.size() ? &_players[size_t(id)] : nullptr;
}

const Mixer::Player* Mixer::_player(PlayerId id) const {
    return id >= 0 && size_t(id) < _players.size() ? &_players[size_t(id)] : nullptr;
}

// Turns a playing sound into a short fading tail, since an abrupt end would click. The stream
// moves into the tail, so a caller that takes player.stream afterwards gets null; if the player
// was not playing, its stream stays and the caller has to dispose of it. The clip stays with the
// player and is shared with the tail.
void Mixer::_cut(Player& player) {
    if (!player.playing || !player.clip) {
        player.playing = false;
        return;
    }
    if (_tails.size() >= MAX_TAILS) {
        _retire(_tails.front().stream);
        _tails.erase(_tails.begin());
    }
    // The tail starts at the gain the player last reached and fixes its step now, so later volume
    // or pitch changes do not touch it.
    _tails.push_back(Tail{player.clip, player.bus, player.loop, player.position, step_of(*player.clip, player.pitch),
                          player.gain, TAIL_FRAMES, std::move(player.stream)});
    player.playing = false;
}

void Mixer::_retire(std::unique_ptr<OggStream>& stream) {
    // The sound card's thread hands finished streams back instead of freeing them itself; should the list be full
    // (no main-thread call for a long while), the stream goes at once.
    if (stream && _retired.size() < _retired.capacity()) {
        _retired.push_back(std::move(stream));
    }
    stream.reset();
}

void Mixer::_take_retired(std::vector<std::unique_ptr<OggStream>>& dead) {
    for (std::unique_ptr<OggStream>& s : _retired) {
        dead.push_back(std::move(s));
    }
    // clear() keeps the capacity that _retire tests against.
    _retired.clear();
}

void Mixer::set_clip(PlayerId id, std::shared_ptr<const AudioClip> clip) {
    // Freed after the lock, so that the sound card's thread never waits on it.
    std::vector<std::unique_ptr<OggStream>> dead;
    std::shared_ptr<const AudioClip> old;
    // Locals are destroyed in reverse order, so the guard, declared last, unlocks before the old
    // clip and the streams are freed.
    std::lock_guard<std::mutex> guard(_lock);
    _take_retired(dead);
    if (Player* p = _player(id)) {
        // The cut must come first, as the tail needs the old clip and its position.
        _cut(*p);
        dead.push_back(std::move(p->stream));
        old = std::move(p->clip);
        p->clip = std::move(clip);
        p->position = 0.0;
    }
}

std::shared_ptr<const AudioClip> Mixer::clip(PlayerId id) const {
    std::lock_guard<std::mutex> guard(_lock);
    const Player* p = _player(id);
    return p ? p->clip : nullptr;
}

void Mixer::set_loop(PlayerId id, bool loop) {
    std::lock_guard<std::mutex> guard(_lock);
    if (Player* p = _player(id)) {
        p->loop = loop;
    }
}

void Mixer::set_volume_db(PlayerId id, double db) {
    std::lock_guard<std::mutex> guard(_lock);
    if (Player* p = _player(id)) {
        // Setting a level directly drops the whole queue, including a stop waiting at its end.
        p->fades.clear();
        p->volume_db = db;
        // A silent player can jump to the new gain; a playing one glides there over the next
        // chunk.
        if (!p->playing) {
            p->gain = float(db_to_gain(db));
        }
    }
}

double Mixer::volume_db(PlayerId id) const {
    std::lock_guard<std::mutex> guard(_lock);
    const Player* p = _player(id);
    return p ? p->volume_db : 0.0;
}

// The scale is held between 0.01 and 16, so playback moves forward even for zero or negative
// values: −1 becomes 0.01.
void Mixer::set_pitch_scale(PlayerId id, double scale) {
    std::lock_guard<std::mutex> guard(_lock);
    if (Player* p = _player(id)) {
        // NaN would reach the frame index as an undefined conversion.
        p->pitch = std::isfinite(scale) ? std::clamp(scale, 0.01, 16.0) : 1.0;
    }
}

double Mixer::pitch_scale(PlayerId id) const {
    std::lock_guard<std::mutex> guard(_lock);
    const Player* p = _player(id);
    return p ? p->pitch : 1.0;
}

// Locks twice: first to copy the clip, then, once the stream is open, to start the player. Another
// call may change the player in between, so what the first lock saw is checked again under the
// second. Queued fades are kept and go on with the new sound.
void Mixer::play(PlayerId id, double from) {
    std::shared_ptr<const AudioClip> clip;
    {
        std::lock_guard<std::mutex> guard(_lock);
        const Player* p = _player(id);
        if (!p) {
            return;
        }
        clip = p->clip;
    }
    double position = 0.0;
    if (clip) {
        // A start of 2 s in a 44100 Hz clip is frame 88200. NaN and infinity start from the
        // beginning, and the clamp holds other values inside the clip.
        const double start = std::isfinite(from) ? from * clip->sample_rate() : 0.0;
        position = std::clamp(start, 0.0, double(clip->frames()));
    }
    // Opening a stream parses its headers and decodes its first chunks: done here, outside the lock that the sound
    // card's thread mixes under. The streams and clip let go are freed after the lock too.
    std::unique_ptr<OggStream> stream =
        clip && clip->is_streamed() ? OggStream::open(clip, long(std::floor(position))) : nullptr;
    std::vector<std::unique_ptr<OggStream>> dead;
    std::lock_guard<std::mutex> guard(_lock);
    _take_retired(dead);
    // The player is looked up again because adding players between the two locks may have moved it
    // in memory.
    Player* p = _player(id);
    if (!p) {
        return;
    }
    // A sound still playing fades out as a tail under the new one.
    _cut(*p);
    dead.push_back(std::move(p->stream));
    // _cut has already cleared the playing flag, so without a clip or frames the player is simply
    // left stopped.
    if (!p->clip || p->clip->frames() == 0) {
        return;
    }
    // The stream reads the clip copied under the first lock and must not be paired with one set
    // since.
    if (p->clip == clip) {
        p->stream = std::move(stream);
    }
    p->position = position;
    p->gain = float(db_to_gain(p->volume_db)); // a fresh start begins at its level, not from the last sound's
    p->playing = true;
}

void Mixer::stop(PlayerId id) {
    std::vector<std::unique_ptr<OggStream>> dead;
    std::lock_guard<std::mutex> guard(_lock);
    _take_retired(dead);
    if (Player* p = _player(id)) {
        _cut(*p);
        dead.push_back(std::move(p->stream));
        p->position = 0.0;
    }
}

bool Mixer::is_playing(PlayerId id) const {
    std::lock_guard<std::mutex> guard(_lock);
    const Player* p = _player(id);
    return p && p->playing;
}

double Mixer::playback_position(PlayerId id) const {
    std::lock_guard<std::mutex> guard(_lock);
    const Player* p = _player(id);
    if (!p || !p->playing || !p->clip) {
        return 0.0;
    }
    // Counted in seconds of the clip, so at pitch 2 it runs twice as fast as the clock.
    return p->position / p->clip->sample_rate();
}

// Steps queue up and run one after another: fade_to(id, -10, 1), hold(id, 2) and
// stop_after_fades(id) ramp for one second, wait for two and then stop. A ramp moves evenly in
// decibels, not in gain.
void Mixer::fade_to(PlayerId id, double db, double seconds) {
    std::lock_guard<std::mutex> guard(_lock);
    if (Player* p = _player(id)) {
        p->fades.push_back(Fade{Fade::RAMP, db, seconds_to_frames(seconds)});
    }
}

void Mixer::hold(PlayerId id, double seconds) {
    std::lock_guard<std::mutex> guard(_lock);
    if (Player* p = _player(id)) {
        p->fades.push_back(Fade{Fade::HOLD, 0.0, seconds_to_frames(seconds)});
    }
}

void Mixer::stop_after_fades(PlayerId id) {
    std::lock_guard<std::mutex> guard(_lock);
    if (Player* p = _player(id)) {
        p->fades.push_back(Fade{Fade::STOP, 0.0, 0});
    }
}

void Mixer::cancel_fades(PlayerId id) {
    std::lock_guard<std::mutex> guard(_lock);
    if (Player* p = _player(id)) {
        p->fades.clear();
    }
}

bool Mixer::is_fading(PlayerId id) const {
    std::lock_guard<std::mutex> guard(_lock);
    const Player* p = _player(id);
    return p && !p->fades.empty();
}

double Mixer::db_to_gain(double db) {
    // From −200 dB down the gain is exactly 0 instead of a tiny remainder. Above that, 0 dB gives
    // 1 and −20 dB gives 0.1.
    if (db <= -200.0) {
        return 0.0;
    }
    return std::pow(10.0, db / 20.0);
}

double Mixer::time() const {
    std::lock_guard<std::mutex> guard(_lock);
    // The clock counts mixed frames, so it stands still while nothing calls mix().
    return double(_frames_mixed) / SAMPLE_RATE;
}

// Frees retired streams, and without a device also mixes dt's worth of sound into a buffer that is
// thrown away, so that positions, fades and time() still advance. With a device, its thread does
// the mixing.
void Mixer::update(double dt) {
    {
        std::vector<std::unique_ptr<OggStream>> dead;
        // The inner scope releases the lock before mix() takes it again below, and the streams are
        // freed right after the unlock.
        std::lock_guard<std::mutex> guard(_lock);
        _take_retired(dead);
    }
    if (_device || !(dt > 0.0)) {
        return;
    }
    // The fraction carries over: a dt worth 10.5 frames mixes 10 now and leaves 0.5 for the next
    // call.
    _pending += dt * SAMPLE_RATE;
    long frames = long(std::floor(_pending));
    _pending -= double(frames);
    std::vector<float> sink(CHUNK * 2);
    while (frames > 0) {
        const int n = int(std::min<long>(frames, CHUNK));
        mix(sink.data(), n);
        frames -= n;
    }
}

void Mixer::mix(float* out, int frames) {
    std::lock_guard<std::mutex> guard(_lock);
    while (frames > 0) {
        // The bus buffers and _gains hold CHUNK frames, so a request for 1024 runs as four chunks
        // of 256.
        const int n = std::min(frames, CHUNK);
        _mix_chunk(out, n);
        out += n * 2;
        frames -= n;
        _frames_mixed += n;
    }
}

// Advances the fade queue frame by frame and writes a gain for each frame. stop_at receives the
// first frame at which a stop came due, or −1; stops after that one are taken off the queue
// without moving it.
void Mixer::_step_fades(Player& player, int frames, float* gains, int& stop_at) {
    stop_at = -1;
    for (int i = 0; i < frames; ++i) {
        // Steps that take no time (a zero-length fade, a stop) happen before this frame.
        while (!player.fades.empty()) {
            Fade& f = player.fades.front();
            if (f.kind == Fade::STOP) {
                player.fades.pop_front();
                if (stop_at < 0) {
                    stop_at = i;
                }
                continue;
            }
            // The start level is read when the step begins, not when it was queued, so each ramp
            // continues from where the one before it ended.
            if (f.done == 0) {
                f.start_db = player.volume_db;
            }
            // Lands exactly on the target. This is also how a zero-length ramp takes effect,
            // before the frame's gain is computed.
            if (f.done >= f.frames) {
                if (f.kind == Fade::RAMP) {
                    player.volume_db = f.target_db;
                }
                player.fades.pop_front();
                continue;
            }
            // Counting up before the level is computed lets the last frame reach the target: 0 to
            // −20 dB over 4 frames gives −5, −10, −15 and −20.
            ++f.done;
            if (f.kind == Fade::RAMP) {
                player.volume_db = f.start_db + (f.target_db - f.start_db) * double(f.done) / double(f.frames);
            }
            break;
        }
        gains[i] = float(db_to_gain(player.volume_db));
    }
}

void Mixer::_mix_player(Player& player, int frames) {
    float* gains = _gains.data();
    int stop_at = -1;
    if (!player.fades.empty()) {
        _step_fades(player, frames, gains, stop_at);
    } else {
        const float target = float(db_to_gain(player.volume_db));
        const float start = player.gain;
        for (int i = 0; i < frames; ++i) {
            // Using i + 1 makes the last frame reach the target, so the next chunk continues
            // without a step.
            gains[i] = start + (target - start) * float(i + 1) / float(frames);
        }
    }
    // The queue has already advanced by now, so fades run on a silent player too and is_fading()
    // does become false.
    if (!player.playing || !player.clip) {
        player.gain = gains[frames - 1];
        if (stop_at >= 0) {
            player.playing = false;
            player.position = 0.0;
        }
        return;
    }
    const AudioClip& clip = *player.clip;
    const double step = step_of(clip, player.pitch);
    const double length = double(clip.frames());
    float* bus = _buses[size_t(player.bus)].buffer.data();
    const int end = stop_at >= 0 ? stop_at : frames;
    for (int i = 0; i < end; ++i) {
        float left, right;
        read_frame(clip, player.stream.get(), player.position, player.loop, left, right);
        // Adds to the buffer, as several players and tails can share a bus.
        bus[2 * i] += left * gains[i];
        bus[2 * i + 1] += right * gains[i];
        player.position += step;
        if (player.position >= length) {
            if (!player.loop) {
                // The finished stream stays with the player until the next play(), stop() or
                // set_clip() takes it, so it is not freed on the mixing thread.
                player.playing = false;
                player.position = 0.0;
                break;
            }
            // Keeps the fraction across the seam: with a length of 100, position 100.4 becomes
            // 0.4. The remainder also copes with a step longer than the clip.
            player.position = std::fmod(player.position, length);
        }
    }
    // Must be stored before the cut below, which passes it to the tail as its starting level.
    player.gain = gains[end > 0 ? end - 1 : 0];
    // A clip that ran out before the stop came due has nothing left to fade.
    if (stop_at >= 0 && player.playing) {
        _cut(player);
        player.position = 0.0;
    }
}

void Mixer::_mix_tail(Tail& tail, int frames) {
    const AudioClip& clip = *tail.clip;
    const double length = double(clip.frames());
    float* bus = _buses[size_t(tail.bus)].buffer.data();
    for (int i = 0; i < frames && tail.left > 0; ++i) {
        float left, right;
        read_frame(clip, tail.stream.get(), tail.position, tail.loop, left, right);
        // Falls in a straight line from the full starting gain: with 120 of the 240 frames left it
        // is at half. The count lives in the tail, so the fade can span several small chunks.
        const float g = tail.gain * float(tail.left) / float(TAIL_FRAMES);
        bus[2 * i] += left * g;
        bus[2 * i + 1] += right * g;
        --tail.left;
        tail.position += tail.step;
        if (tail.position >= length) {
            if (!tail.loop) {
                // When the clip ends before the fade does, a zero count marks the tail for removal
                // in _mix_chunk.
                tail.left = 0;
                break;
            }
            tail.position = std::fmod(tail.position, length);
        }
    }
}

void Mixer::_mix_chunk(float* out, int frames) {
    for (Bus& bus : _buses) {
        // Buffers keep the last chunk's sound. Only the part used this time is cleared, since
        // nothing reads past it.
        std::fill(bus.buffer.begin(), bus.buffer.begin() + frames * 2, 0.0f);
    }
    // Players go before the tails because a stop coming due in _mix_player can add a tail to the
    // list.
    for (Player& player : _players) {
        _mix_player(player, frames);
    }
    for (Tail& tail : _tails) {
        _mix_tail(tail, frames);
    }
    // Streams are handed over before the erase, which would otherwise destroy them on the mixing
    // thread.
    for (Tail& tail : _tails) {
        if (tail.left <= 0) {
            _retire(tail.stream);
        }
    }
    _tails.erase(std::remove_if(_tails.begin(), _tails.end(), [](const Tail& t) { return t.left <= 0; }), _tails.end());
    // Children were added after their sends, so walking backwards folds every bus into its parent exactly once.
    for (size_t b = _buses.size(); b-- > 0;) {
        Bus& bus = _buses[b];
        float* s = bus.buffer.data();
        // The limiter works ahead of the bus volume, so turning a bus down does not change how
        // hard it limits.
        if (bus.limiter) {
            bus.limiter->process(s, frames);
        }
        // Mute is just a target of 0, so it fades over one chunk instead of clicking, and
        // volume_db is kept for unmuting.
        const float target = bus.mute ? 0.0f : float(db_to_gain(bus.volume_db));
        const float start = bus.gain;
        float* dest = bus.send >= 0 ? _buses[size_t(bus.send)].buffer.data() : out;
        for (int i = 0; i < frames; ++i) {
            const float g = start + (target - start) * float(i + 1) / float(frames);
            if (bus.send >= 0) {
                dest[2 * i] += s[2 * i] * g;
                dest[2 * i + 1] += s[2 * i + 1] * g;
            } else {
                // The master bus overwrites the output where the others add, so the caller's
                // buffer needs no clearing. The clamp holds peaks within full scale even without a
                // limiter.
                dest[2 * i] = std::clamp(s[2 * i] * g, -1.0f, 1.0f);
                dest[2 * i + 1] = std::clamp(s[2 * i + 1] * g, -1.0f, 1.0f);
            }
        }
        bus.gain = target;
    }
}
