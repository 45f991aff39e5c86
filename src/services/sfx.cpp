#include "services/sfx.h"

#include <cstdlib>
#include <system_error>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/clock.h"
#include "engine/core/config_file.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/saved_file.h"
#include "loc/loc.h"
#include "services/sfx_table.h"

namespace {

Sfx* g_sfx = nullptr;

constexpr double DUCK_DOWN = 0.3;
constexpr double DUCK_UP = 1.0;
// Two starts this close count as the gap having passed, so a gap of 0.03 s lets through starts 0.03 s apart even
// when the clock's seconds are not exact in binary.
constexpr double GAP_SLACK = 1e-9;

// The language the system is set to, from the usual locale variables ("vi_VN.UTF-8" → "vi").
std::string environment_language() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        const char* v = std::getenv(var);
        if (v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX") {
            return v;
        }
    }
    return "";
}

// "vi", "vi-VN", "vi_VN.UTF-8", or a LANGUAGE list that puts Vietnamese first ("vi:en").
bool is_vietnamese(std::string_view code) {
    return code.size() >= 2 && (code[0] == 'v' || code[0] == 'V') && (code[1] == 'i' || code[1] == 'I') &&
           (code.size() == 2 || code[2] == '-' || code[2] == '_' || code[2] == '.' || code[2] == ':');
}

} // namespace

Sfx::Sfx(SfxOptions options) : _mixer(std::make_unique<Mixer>()) {
    g_sfx = this;
    if (!_mixer->has_bus("SFX")) {
        _mixer->add_bus("SFX");
    }
    if (!_mixer->has_bus("Music")) {
        _mixer->add_bus("Music");
    }
    if (!_mixer->has_limiter(Mixer::MASTER)) {
        _mixer->set_limiter(Mixer::MASTER, -2.0, -1.0);
    }
    _mixer->set_bus_volume_db("SFX", SFX_BUS_DB);
    for (int i = 0; i < VOICES; ++i) {
        _voices.push_back(_mixer->add_player("SFX"));
    }
    _voice_sound.assign(VOICES, "");
    _music[0] = _mixer->add_player("Music");
    _music[1] = _mixer->add_player("Music");
    _load_settings(options.system_language.empty() ? environment_language() : options.system_language);
    if (options.open_device) {
        std::string error;
        if (!_mixer->open_device(&error)) {
            Log::warn(fmt("Sfx: không mở được thiết bị âm thanh (%s)", error));
        }
    }
}

Sfx::~Sfx() {
    _mixer->close_device();
    if (g_sfx == this) {
        g_sfx = nullptr;
    }
}

Sfx* Sfx::get() {
    return g_sfx;
}

const Sfx::Row& Sfx::row_of(std::string_view sound) {
    return SfxTable::row_of(sound);
}

double Sfx::music_db(std::string_view track) {
    return SfxTable::music_db(track);
}

std::vector<std::string> Sfx::table_sounds() {
    std::vector<std::string> names;
    for (const SfxTable::Sound& r : SfxTable::SOUNDS) {
        names.emplace_back(r.name);
    }
    return names;
}

std::shared_ptr<const AudioClip> Sfx::_clip(const std::string& folder, std::string_view name, bool streamed) {
    const std::string rel = folder + "/" + std::string(name) + ".ogg";
    auto it = _clips.find(rel);
    if (it != _clips.end()) {
        return it->second;
    }
    std::shared_ptr<const AudioClip> clip;
    if (auto decoding = _decoding.find(rel); decoding != _decoding.end()) {
        Decoded decoded = decoding->second.get();
        _decoding.erase(decoding);
        clip = std::move(decoded.clip);
        if (!clip)
            Log::error(fmt("Sfx: không đọc được tệp âm thanh '%s' (%s)", rel, decoded.error));
    } else if (Files::is_valid_id(name) && Files::content_exists(rel)) { // only plain ids become paths
        std::string error;
        const std::string path = Files::content_path(rel);
        clip = streamed ? AudioClip::load_streamed(path, &error) : AudioClip::load(path, &error);
        if (!clip) {
            Log::error(fmt("Sfx: không đọc được tệp âm thanh '%s' (%s)", rel, error));
        }
    }
    _clips.emplace(rel, clip); // a miss is remembered too, and never tried again
    return clip;
}

void Sfx::play(std::string_view sound, double offset_db) {
    if (!_sfx_on) {
        return;
    }
    const Row& row = row_of(sound);
    const double now = Clock::ticks_sec();
    auto last = _last_start.find(sound);
    if (last != _last_start.end() && now - last->second < row.gap - GAP_SLACK) {
        return;
    }
    auto clip = _clip("assets/sfx", sound);
    if (!clip) {
        return;
    }
    int same = 0;
    int free_voice = -1;
    int longest = -1;
    double longest_position = -1.0;
    for (int i = 0; i < VOICES; ++i) {
        const int id = _voices[size_t(i)];
        if (!_mixer->is_playing(id)) {
            if (free_voice < 0) {
                free_voice = i;
            }
            continue;
        }
        if (_voice_sound[size_t(i)] == sound) {
            ++same;
        }
        const double position = _mixer->playback_position(id);
        if (position > longest_position) {
            longest_position = position;
            longest = i;
        }
    }
    if (same >= row.max) {
        return;
    }
    const int chosen = free_voice >= 0 ? free_voice : longest;
    if (chosen < 0) {
        return;
    }
    if (last != _last_start.end()) {
        last->second = now;
    } else {
        _last_start.emplace(std::string(sound), now);
    }
    const int id = _voices[size_t(chosen)];
    _mixer->set_clip(id, clip);
    _mixer->set_volume_db(id, row.db + offset_db);
    _mixer->set_pitch_scale(id, 1.0 + (row.pitch > 0.0 ? _rng.randf_range(-row.pitch, row.pitch) : 0.0));
    _voice_sound[size_t(chosen)] = std::string(sound);
    _mixer->play(id);
}

double Sfx::length(std::string_view sound) {
    auto clip = _clip("assets/sfx", sound);
    return clip ? clip->length() : MISSING_LENGTH;
}

void Sfx::preload_music(std::string_view track) {
    const std::string rel = "assets/music/" + std::string(track) + ".ogg";
    if (_clips.count(rel) || _decoding.count(rel) || !Files::is_valid_id(track) || !Files::content_exists(rel))
        return;
    try {
        _decoding.emplace(rel, std::async(std::launch::async, [path = Files::content_path(rel)] {
                              Decoded decoded;
                              decoded.clip = AudioClip::load_streamed(path, &decoded.error);
                              return decoded;
                          }));
    } catch (const std::system_error&) {
        // No thread to be had: the track is read when it is played.
    }
}

void Sfx::play_music(std::string_view track) {
    if (track == _music_track) {
        return;
    }
    _music_track = std::string(track);
    const int previous = _music[_current];
    _current = 1 - _current;
    const int player = _music[_current];
    if (_mixer->is_playing(previous)) {
        _mixer->cancel_fades(previous);
        _mixer->fade_to(previous, SILENT_DB, MUSIC_FADE);
        _mixer->stop_after_fades(previous);
    }
    auto clip = _clip("assets/music", track, true);
    if (!clip) {
        return; // the old music fades out and nothing replaces it
    }
    // The player may still be fading out from an earlier switch (and set to stop after it): one volume line per
    // player, so the old one goes before the new one starts.
    _mixer->cancel_fades(player);
    _mixer->set_clip(player, clip);
    _mixer->set_loop(player, true);
    _mixer->set_pitch_scale(player, 1.0);
    _mixer->set_volume_db(player, SILENT_DB);
    _mixer->play(player);
    _mixer->fade_to(player, music_db(track), MUSIC_FADE);
}

size_t Sfx::memory_bytes() const {
    size_t bytes = 0;
    for (const auto& [path, clip] : _clips) {
        if (clip) {
            bytes += clip->memory_bytes();
        }
    }
    return bytes;
}

void Sfx::duck_music(double seconds) {
    const int player = _music[_current];
    if (!_mixer->is_playing(player)) {
        return;
    }
    const double level = music_db(_music_track);
    _mixer->cancel_fades(player);
    _mixer->fade_to(player, level - DUCK_DB, DUCK_DOWN);
    _mixer->hold(player, seconds);
    _mixer->fade_to(player, level, DUCK_UP);
}

void Sfx::set_sfx_on(bool on) {
    _sfx_on = on;
    _apply();
    _save();
}

void Sfx::set_music_on(bool on) {
    _music_on = on;
    _apply();
    _save();
}

void Sfx::set_battery_saver(bool on) {
    _battery_saver = on;
    _apply();
    _save();
}

void Sfx::set_language(std::string_view code) {
    Loc::set_lang(code);
    _save();
}

void Sfx::set_frame_rate_hook(std::function<void(int)> hook) {
    _frame_rate_hook = std::move(hook);
    if (_frame_rate_hook) {
        _frame_rate_hook(frame_rate_cap());
    }
}

void Sfx::update(double dt) {
    _mixer->update(dt);
}

void Sfx::_load_settings(const std::string& system_language) {
    ConfigFile file;
    // A damaged or refused file is kept aside, so it is reported once and not read again at the next start.
    auto use = [&](std::string_view text) { return file.parse(text); };
    if (SavedFile::load(SETTINGS_FILE, ConfigFile::MAX_BYTES, "Sfx", use) == SavedFile::Load::Ok) {
        _sfx_on = file.get_bool("audio", "sfx", true);
        _music_on = file.get_bool("audio", "music", true);
        _battery_saver = file.get_bool("display", "battery_saver", false);
    }
    const std::string fallback = is_vietnamese(system_language) ? "vi" : "en";
    // A file with a display section decides the language even when its value is unknown (which reads as "vi").
    Loc::set_lang(file.has_section("display") ? file.get_string("display", "language", fallback) : fallback);
    _apply();
}

void Sfx::_apply() {
    _mixer->set_bus_mute("SFX", !_sfx_on);
    _mixer->set_bus_mute("Music", !_music_on);
    if (_frame_rate_hook) {
        _frame_rate_hook(frame_rate_cap());
    }
}

void Sfx::_save() {
    // Other sections of the file (the online service's address) are kept.
    ConfigFile file;
    file.load_user(SETTINGS_FILE);
    file.set_bool("audio", "sfx", _sfx_on);
    file.set_bool("audio", "music", _music_on);
    file.set_bool("display", "battery_saver", _battery_saver);
    file.set_string("display", "language", Loc::lang());
    const std::string error = file.save_user(SETTINGS_FILE);
    if (!error.empty()) {
        // The settings still hold for this run.
        Log::warn(fmt("Sfx: không ghi được tệp cài đặt (%s)", error));
    }
}
