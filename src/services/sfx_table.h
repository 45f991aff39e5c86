#pragma once
// The levels of the game's sounds: the sound table (volume, voices, gap and pitch spread per sound), the music
// tracks' levels, the effect bus and the loudness every sound is made to reach through them. Constant tables only,
// with nothing but the standard library, so that the build-time sound generator reads the same rows the game
// plays its sounds with and levels each file for them.

#include <string_view>

class SfxTable {
public:
    SfxTable() = delete;

    struct Row {
        double db;    // volume
        int max;      // voices that may play this sound at once
        double gap;   // shortest time between two starts, seconds
        double pitch; // random pitch spread: the scale is 1 + uniform [-pitch, +pitch]
    };
    struct Sound {
        std::string_view name;
        Row row;
    };
    struct Track {
        std::string_view track;
        double db;
    };

    // The sound table, in the order the game's sounds were tuned.
    static constexpr Sound SOUNDS[] = {
        {"shoot_crossbow", {-9, 3, 0.05, 0.08}},
        {"shoot_cannon", {-6, 2, 0.08, 0.06}},
        {"explode", {-8, 2, 0.08, 0.08}},
        {"shoot_gatling", {-16, 3, 0.06, 0.12}},
        {"shoot_sniper", {-6, 2, 0.1, 0.04}},
        {"flame", {-15, 2, 0.12, 0.1}},
        {"shoot_mortar", {-7, 2, 0.1, 0.06}},
        {"shoot_frost", {-13, 2, 0.1, 0.05}},
        {"hit_frost", {-14, 2, 0.08, 0.1}},
        {"zap", {-10, 2, 0.08, 0.1}},
        {"hit", {-16, 3, 0.04, 0.15}},
        {"death_wraith", {-11, 3, 0.06, 0.1}},
        {"death_ghoul", {-9, 2, 0.06, 0.08}},
        {"death_drone", {-11, 2, 0.06, 0.1}},
        {"death_caster", {-9, 2, 0.06, 0.05}},
        {"boss_roar", {-6, 1, 1.0, 0}},
        {"boss_death", {-4, 1, 1.0, 0}},
        {"spawn", {-20, 1, 0.25, 0.1}},
        {"leak", {-4, 2, 0.15, 0.05}},
        {"wall_hit", {-16, 2, 0.12, 0.15}},
        {"wall_break", {-5, 1, 0.3, 0.05}},
        {"build_tower", {-5, 2, 0.05, 0.05}},
        {"upgrade", {-6, 2, 0.05, 0}},
        {"sell", {-7, 2, 0.05, 0.05}},
        {"build_wall", {-6, 1, 0.1, 0.05}},
        {"build_building", {-6, 1, 0.1, 0}},
        {"research", {-6, 1, 0.2, 0}},
        {"click", {-14, 2, 0.03, 0.05}},
        {"popup", {-16, 1, 0.08, 0.05}},
        {"denied", {-20, 1, 0.15, 0}},
        {"wave_start", {-4, 1, 0.5, 0}},
        {"wave_clear", {-7, 1, 0.5, 0}},
        {"slam", {-8, 1, 0.3, 0}},
        {"night_win", {-3, 1, 1.0, 0}},
        {"night_lose", {-3, 1, 1.0, 0}},
        {"bossdie_boss", {-3, 1, 1.0, 0}},
        {"bossdie_zombie_boss", {-3, 1, 1.0, 0}},
        {"bossdie_bio_boss", {-3, 1, 1.0, 0}},
        {"bossdie_cosmic_boss", {-3, 1, 1.0, 0}},
        {"bossdie_abyss_boss", {-3, 1, 1.0, 0}},
        {"bossdie_hell_boss", {-3, 1, 1.0, 0}},
        {"bossdie_hw_count", {-3, 1, 1.0, 0}},
        {"bossdie_hw_grand_witch", {-3, 1, 1.0, 0}},
        {"bossdie_hw_pumpkin_king", {-3, 1, 1.0, 0}},
        {"bossdie_mech_boss", {-3, 1, 1.0, 0}},
        {"bossdie_nano_boss", {-3, 1, 1.0, 0}},
        {"bossdie_neon_boss", {-3, 1, 1.0, 0}},
        {"bossdie_orb_boss", {-3, 1, 1.0, 0}},
        {"bossdie_sk_orochi", {-3, 1, 1.0, 0}},
        {"bossdie_swarm_boss", {-3, 1, 1.0, 0}},
        {"bossdie_ai_boss", {-3, 1, 1.0, 0}},
        {"victory", {-2, 1, 1.0, 0}},
        {"game_over", {-2, 1, 1.0, 0}},
        {"coin", {-17, 2, 0.07, 0.12}},
        {"shatter", {-13, 2, 0.06, 0.15}},
        {"boss_kill", {-9, 1, 1.0, 0}},
        {"hero_cast", {-5, 1, 0.5, 0}},
        {"streak", {-5, 1, 0.5, 0}},
        {"chest_open", {-5, 1, 0.3, 0}},
    };
    // A sound without a row.
    static constexpr Row DEFAULT_ROW = {-8.0, 2, 0.05, 0.0};

    static constexpr Track MUSIC_DB[] = {{"menu", -8}, {"day", -10}, {"night", -10}, {"boss", -8}};
    static constexpr double OTHER_TRACK_DB = -10.0;
    // The effect bus's own volume, under every sound's row.
    static constexpr double SFX_BUS_DB = -2.0;

    // Where a sound lands once its row (and the bus) have played it, in LUFS: every effect within EFFECT_RANGE of
    // EFFECT_LUFS and the music at MUSIC_LUFS, so that shots and clicks are heard over the music instead of sinking
    // under it. An effect whose row is far below 0 dB is raised to EFFECT_QUIET_LUFS at least (its peaks rounded
    // off), not all the way, so that it keeps its shape.
    static constexpr double EFFECT_LUFS = -20.0;
    static constexpr double EFFECT_RANGE = 6.0;
    static constexpr double EFFECT_QUIET_LUFS = -23.0;
    static constexpr double MUSIC_LUFS = -20.0;

    // The row of a sound; DEFAULT_ROW for one without.
    static constexpr const Row& row_of(std::string_view sound) {
        for (const Sound& s : SOUNDS)
            if (s.name == sound)
                return s.row;
        return DEFAULT_ROW;
    }
    // The level of a music track.
    static constexpr double music_db(std::string_view track) {
        for (const Track& t : MUSIC_DB)
            if (t.track == track)
                return t.db;
        return OTHER_TRACK_DB;
    }
};
