#pragma once
// Sound for the whole game: one-shot effects from a pool of 16 voices with per-sound limits, looping music on two
// players that crossfade, ducking under result stingers, and the player's settings file (sound, music, battery
// saver, language). It is not part of the scene tree, so it keeps running while the game is paused.

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rng.h"
#include "services/sfx_table.h"

class AudioClip;
class Mixer;

struct SfxOptions {
    // Open the sound card; headless runs and tests mix without one.
    bool open_device = false;
    // The system's language code ("vi", "en-US" …); empty reads it from the environment.
    std::string system_language;
};

class Sfx {
public:
    // A row of the sound table.
    using Row = SfxTable::Row;
    static constexpr int VOICES = 16;
    static constexpr double MUSIC_FADE = 1.2;
    static constexpr double SILENT_DB = -40.0;
    static constexpr double SFX_BUS_DB = SfxTable::SFX_BUS_DB;
    static constexpr double DUCK_DB = 18.0;
    static constexpr double MISSING_LENGTH = 2.5;
    static constexpr Row DEFAULT_ROW = SfxTable::DEFAULT_ROW;
    static constexpr const char* SETTINGS_FILE = "settings.cfg";

    explicit Sfx(SfxOptions options = {});
    ~Sfx();
    Sfx(const Sfx&) = delete;
    Sfx& operator=(const Sfx&) = delete;

    // The running instance, or null.
    static Sfx* get();

    // One-shot effect, `offset_db` added to the table's volume.
    void play(std::string_view sound, double offset_db = 0.0);
    // Length in seconds of the sound's file; 2.5 when there is none.
    double length(std::string_view sound);
    // Crossfades to a looping track; the track already current is not restarted.
    void play_music(std::string_view track);
    // Starts reading a track on a worker thread, so that the play_music that comes for it later does not wait for
    // the file; that call takes the track read, or waits for the rest. Tracks stay compressed in memory and are
    // decoded as they play.
    void preload_music(std::string_view track);
    // Lowers the music by 18 dB for `seconds` (0.3 s down, 1 s back up).
    void duck_music(double seconds);

    // Each changes the setting, applies it and rewrites the settings file.
    void set_sfx_on(bool on);
    void set_music_on(bool on);
    void set_battery_saver(bool on);
    void set_language(std::string_view code);
    bool sfx_on() const { return _sfx_on; }
    bool music_on() const { return _music_on; }
    bool battery_saver() const { return _battery_saver; }

    // Frames a second the window should hold to: 30 with the battery saver, else 60.
    int frame_rate_cap() const { return _battery_saver ? 30 : 60; }
    // The window's hook for the cap; called at once with the current cap and again on every change.
    void set_frame_rate_hook(std::function<void(int)> hook);

    // Advances playback by real time when there is no sound card (the card's thread does it otherwise). Called
    // every frame, paused or not.
    void update(double dt);

    // The current music track ("" for none) and the index of the current music player (0 or 1).
    const std::string& music_track() const { return _music_track; }
    int music_player() const { return _current; }

    // The table row of a sound (the default row for one without).
    static const Row& row_of(std::string_view sound);
    // The music level of a track in dB.
    static double music_db(std::string_view track);
    // Every sound name of the table, in its order.
    static std::vector<std::string> table_sounds();
    // Bytes of sound the cache holds: effects decoded, tracks compressed.
    size_t memory_bytes() const;

    // The mixer under it, for tests and the sound card.
    Mixer& mixer() { return *_mixer; }
    // Mixer ids of the effect voices and the two music players.
    int voice(int index) const { return _voices[size_t(index)]; }
    int music(int index) const { return _music[size_t(index)]; }

private:
    // A sound file by folder and name, cached; music is kept compressed and streamed.
    std::shared_ptr<const AudioClip> _clip(const std::string& folder, std::string_view name, bool streamed = false);
    void _load_settings(const std::string& system_language);
    void _apply();
    void _save();

    std::unique_ptr<Mixer> _mixer;
    std::vector<int> _voices;
    std::vector<std::string> _voice_sound;
    int _music[2] = {-1, -1};
    int _current = 0;
    std::string _music_track;
    bool _sfx_on = true;
    bool _music_on = true;
    bool _battery_saver = false;
    std::map<std::string, double, std::less<>> _last_start;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _clips;
    // Tracks being read by preload_music, by path: the clip, or null and why.
    struct Decoded {
        std::shared_ptr<const AudioClip> clip;
        std::string error;
    };
    std::map<std::string, std::future<Decoded>, std::less<>> _decoding;
    std::function<void(int)> _frame_rate_hook;
    // Its own generator: whether sound is on must never change the game's random draws.
    Rng _rng{0x5f3759df};
};
