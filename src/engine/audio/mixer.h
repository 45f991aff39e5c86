#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AudioClip;
class AudioDevice;
class Limiter;
class OggStream;

// Our float mixer. Players (effect voices and music players) play clips into named buses; buses send into other
// buses and finally into "Master", whose output goes to the sound card. Volumes are in dB and fades run on the
// mixer's own sample clock, so they sound the same whatever the frame rate and can be checked exactly by pulling
// frames with `mix`. Every call is safe from the main thread while the device thread mixes: the calls hold the
// mixer's lock only to change a few fields, never to decode or free a sound, so the device thread never waits long.
// A streamed clip (music) is decoded by its player as it plays, a chunk at a time, on the device thread.
class Mixer {
public:
    static constexpr int SAMPLE_RATE = 48000;
    static constexpr const char* MASTER = "Master";
    using PlayerId = int;

    Mixer();
    ~Mixer();
    // Streams the device thread keeps for the main thread to free.
    static constexpr size_t MAX_RETIRED = 64;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Starts output on the default sound card. Without one (headless, CI) it returns false and `update` keeps the
    // clock going instead; everything else works the same.
    bool open_device(std::string* error = nullptr);
    void close_device();
    bool has_device() const;

    // Buses. "Master" always exists. A new bus sends into an existing one (false when the name is taken or the
    // send is unknown). Unknown names are ignored by the setters and read as 0 dB, unmuted.
    bool has_bus(const std::string& name) const;
    bool add_bus(const std::string& name, const std::string& send = MASTER);
    void set_bus_volume_db(const std::string& name, double db);
    double bus_volume_db(const std::string& name) const;
    void set_bus_mute(const std::string& name, bool mute);
    bool is_bus_mute(const std::string& name) const;
    // A hard limiter after the bus's sum (before its volume); replaces one already there.
    void set_limiter(const std::string& name, double pre_gain_db, double ceiling_db);
    bool has_limiter(const std::string& name) const;

    // Players. Each plays one clip at a time into its bus. Unknown ids are ignored and read as stopped.
    PlayerId add_player(const std::string& bus);
    int player_count() const;
    // Stops the player and gives it a new clip (null for none).
    void set_clip(PlayerId id, std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> clip(PlayerId id) const;
    void set_loop(PlayerId id, bool loop);
    // Sets the volume at once and drops any fade under way.
    void set_volume_db(PlayerId id, double db);
    double volume_db(PlayerId id) const;
    // Playback speed and pitch together: 2 plays an octave up in half the time.
    void set_pitch_scale(PlayerId id, double scale);
    double pitch_scale(PlayerId id) const;
    // Starts (or restarts) the clip from `from` seconds.
    void play(PlayerId id, double from = 0.0);
    void stop(PlayerId id);
    bool is_playing(PlayerId id) const;
    // Seconds into the clip (at normal pitch), 0 when stopped.
    double playback_position(PlayerId id) const;

    // Volume automation, run in order on the sample clock: a straight line in dB to `db` over `seconds`, a hold, and
    // a stop once the steps before it are done.
    void fade_to(PlayerId id, double db, double seconds);
    void hold(PlayerId id, double seconds);
    void stop_after_fades(PlayerId id);
    void cancel_fades(PlayerId id);
    bool is_fading(PlayerId id) const;

    // Mixes the next `frames` interleaved stereo frames into `out` and advances the clock.
    void mix(float* out, int frames);
    // Without a device, mixes `dt` seconds into nothing so that playback and fades go on; with one, does nothing.
    void update(double dt);
    // Seconds mixed so far.
    double time() const;

    static double db_to_gain(double db);

private:
    struct Fade {
        enum Kind { RAMP, HOLD, STOP } kind;
        double target_db;
        long frames;
        long done = 0;
        double start_db = 0.0;
    };
    struct Player {
        int bus = 0;
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        bool playing = false;
        double volume_db = 0.0;
        double pitch = 1.0;
        double position = 0.0; // in clip frames
        float gain = 1.0f;     // gain of the last mixed frame, for smooth changes
        std::deque<Fade> fades;
        std::unique_ptr<OggStream> stream; // the reader of a streamed clip, from the last play
    };
    // The last milliseconds of a sound that was cut off, faded out so that the cut does not click.
    struct Tail {
        std::shared_ptr<const AudioClip> clip;
        int bus;
        bool loop;
        double position;
        double step;
        float gain;
        int left;
        std::unique_ptr<OggStream> stream;
    };
    struct Bus {
        std::string name;
        int send;
        double volume_db = 0.0;
        bool mute = false;
        float gain = 1.0f;
        std::unique_ptr<Limiter> limiter;
        std::vector<float> buffer;
    };

    int _bus_index(const std::string& name) const;
    Player* _player(PlayerId id);
    const Player* _player(PlayerId id) const;
    void _cut(Player& player);
    void _retire(std::unique_ptr<OggStream>& stream);
    void _take_retired(std::vector<std::unique_ptr<OggStream>>& dead);
    void _mix_chunk(float* out, int frames);
    void _mix_player(Player& player, int frames);
    void _mix_tail(Tail& tail, int frames);
    void _step_fades(Player& player, int frames, float* gains, int& stop_at);

    mutable std::mutex _lock;
    std::vector<Bus> _buses;
    std::vector<Player> _players;
    std::vector<Tail> _tails;
    // Streams the device thread finished with, freed by the next main-thread call.
    std::vector<std::unique_ptr<OggStream>> _retired;
    std::vector<float> _gains;
    long long _frames_mixed = 0;
    double _pending = 0.0; // fraction of a frame left over by update
    std::unique_ptr<AudioDevice> _device;
};
