// Generated profiles with random and wrong-typed values anywhere: loading, every getter, one change of each kind,
// saving and loading again must neither throw nor break the record's shape.

#include "data/achievements.h"
#include "data/heroes.h"
#include "engine/core/rng.h"
#include "services/profile_fixture.h"

namespace {

// Mixes choices the record accepts elsewhere in these tests, such as "frost:night" and "lvl:10",
// with near misses of the same form: "storm:" and ":" lack a part, "lvl:-3" is below every level,
// and "lvl:99999999999" does not fit a 32-bit integer. Drawing real ids often enough lets a record
// get past the first check of a getter and reach the code behind it.
const std::vector<std::string> STRINGS = {"",
                                          "storm",
                                          "frost",
                                          "necromancer",
                                          "20261005",
                                          "lvl:10",
                                          "lvl:99999999999",
                                          "lvl:-3",
                                          "tskin_void_archer",
                                          "frost:night",
                                          "storm:",
                                          ":",
                                          "#nm",
                                          "undead#nm",
                                          "12",
                                          "first_blood",
                                          "title_abyss",
                                          "auto",
                                          "void",
                                          "Kael",
                                          "\xe1\xbb\x87",
                                          "classic",
                                          "tower_archer",
                                          "a\nb"};

// Names at the top of a record, each drawn on its own by profile(). A key missing from this list
// is never given a random value, so a new field of the record needs a line here to be covered.
const std::vector<std::string> TOP_KEYS = {"stars",
                                           "upgrades",
                                           "kills",
                                           "stats",
                                           "daily",
                                           "heroes",
                                           "tier_won",
                                           "usage",
                                           "achievements",
                                           "ach_claimed",
                                           "skins",
                                           "showcase",
                                           "history",
                                           "name",
                                           "renames",
                                           "cmd_xp",
                                           "medals",
                                           "skin",
                                           "hero",
                                           "tower",
                                           "tower_skins",
                                           "avatar",
                                           "notes",
                                           "nightmare_won",
                                           "charms",
                                           "owned",
                                           "equip",
                                           "checkin",
                                           "boss_seen_enemy_lich"};

// Keys a record of each kind may hold, so that generated objects reach the getters' paths.
const std::vector<std::string> INNER_KEYS = {"undead",
                                             "undead#t1",
                                             "blood_moon#nm",
                                             "1",
                                             "2",
                                             "10",
                                             "start_gold",
                                             "tower_range",
                                             "hope",
                                             "enemy_ghoul",
                                             "kills",
                                             "bosses",
                                             "nights_won",
                                             "endless_best",
                                             "medals_earned",
                                             "done",
                                             "storm",
                                             "frost",
                                             "pyro",
                                             "card",
                                             "tower",
                                             "hero",
                                             "week",
                                             "best",
                                             "levels",
                                             "ach",
                                             "ready",
                                             "tower_archer",
                                             "title",
                                             "c",
                                             "t",
                                             "w",
                                             "n",
                                             "s",
                                             "d"};

// All randomness comes from one generator, so the records depend only on the seed and the order of
// the draws. Adding, removing or moving a draw changes every record after it.
class Gen {
public:
    explicit Gen(uint64_t seed) : _rng(seed) {}

    // The depth bounds the nesting. At depth 0 the draw stops at 7, so the list (8) and the object
    // (9) cannot come up and the recursion ends. From value(3) at most three containers nest:
    // their contents are drawn at depths 2, 1 and 0, and the last are plain values.
    Json value(int depth) {
        switch (_rng.randi_range(0, depth > 0 ? 9 : 7)) {
        case 0:
            return nullptr;
        case 1:
            return _rng.randi_range(0, 1) == 1;
        case 2:
            return _rng.randi_range(-5, 200);
        case 3: {
            // The ends of the 64-bit range leave no room for arithmetic: adding the 500 medals of
            // change_everything to INT64_MAX, or negating INT64_MIN, would overflow, which is
            // undefined for signed integers.
            const int64_t huge[] = {INT64_MAX, INT64_MIN, INT64_MAX - 1, -1, 0};
            return huge[_rng.randi_range(0, 4)];
        }
        case 4:
            return _rng.randf_range(-1e6, 1e6);
        case 5: {
            // 1e300 and 1e19 lie beyond INT64_MAX, about 9.2e18, and converting such a double to
            // an integer without a range check is undefined. 0.5 and 2.999 show what happens to
            // fractions where whole numbers are expected.
            const double extreme[] = {1e300, -1e300, 1e19, -1e19, 0.5, 2.999};
            return extreme[_rng.randi_range(0, 5)];
        }
        // Strings take two of the ten draws, twice the share of any other kind, because many
        // fields hold ids.
        case 6:
        case 7:
            return _rng.pick(STRINGS);
        case 8: {
            Json a = Json::array();
            // The length is drawn once, before the loop, and may be 0, which gives an empty list.
            for (int64_t i = _rng.randi_range(0, 4); i > 0; --i) {
                // About one entry in three is a value of any kind and the rest are strings, so
                // most lists look like lists of ids with a few odd entries among them. The same
                // string may come twice.
                a.push_back(_rng.randi_range(0, 2) == 0 ? value(depth - 1) : Json(_rng.pick(STRINGS)));
            }
            return a;
        }
        default:
            return object(depth - 1);
        }
    }

    // The depth is that of the members, so the caller has already taken one off for the object
    // itself.
    Json object(int depth) {
        Json o = Json::object();
        for (int64_t i = _rng.randi_range(0, 6); i > 0; --i) {
            // A key drawn twice overwrites its first value, so six rounds may leave fewer than six
            // members. The right side of an assignment is evaluated first since C++17, so the
            // value is drawn before its key.
            o[_rng.pick(INNER_KEYS)] = value(depth);
        }
        return o;
    }

    Json profile() {
        Json p = Json::object();
        for (const std::string& key : TOP_KEYS) {
            // Each key is left out one time in four, so of the 29 names about 22 are present.
            // Missing keys try the defaults while present ones try the type checks, both in the
            // same record.
            if (_rng.randf() < 0.75) {
                p[key] = value(3);
            }
        }
        return p;
    }

private:
    Rng _rng;
};

// The shape every loaded record keeps, whatever the file held.
void expect_shape(Profile& p) {
    // On a record that is not const, [] adds a null for a missing key, so a field the loader
    // failed to fill in shows up here as a failed type check and not as an exception.
    for (const char* key : {"stars", "upgrades", "kills", "stats", "daily", "heroes", "tier_won", "usage"}) {
        EXPECT_TRUE(p.data[key].is_object()) << key;
    }
    for (const char* key : {"achievements", "ach_claimed", "skins", "showcase", "history"}) {
        EXPECT_TRUE(p.data[key].is_array()) << key;
    }
    EXPECT_TRUE(p.data["name"].is_string());
    EXPECT_TRUE(p.data["skin"].is_string());
    // The generator draws negative numbers down to INT64_MIN for "medals", and none of them may be
    // read back as a debt.
    EXPECT_GE(p.medals(), 0);
    // Storm must be unlocked even when the generated "heroes" is absent, is no object or gives
    // storm a level of 0 or less.
    EXPECT_GE(p.hero_level("storm"), 1);
    // The stored hero may be any string or no string at all. Whatever it was, hero() has to name
    // one that the hero table knows.
    EXPECT_NE(Heroes::find(p.hero()), nullptr);
    EXPECT_TRUE(p.has_skin("classic"));
    // Only the list form is migrated away, so a "nightmare_won" of another type may stay. Asking
    // contains() first also keeps [] from adding the key.
    EXPECT_FALSE(p.data.contains("nightmare_won") && p.data["nightmare_won"].is_array());
}

// Most results are dropped, since for them the test asks only that the call does not throw. Those
// with a known range are checked. The test runs this before and after the changes, so the getters
// also meet a record that was altered on top of odd values.
void read_everything(Profile& p) {
    (void)p.path();
    (void)p.medals();
    // The loader moves a "blood_moon#nm" table to "blood_moon#t1", so the last key reads a
    // generated table after its migration.
    for (const char* key : {"undead", "undead#t1", "blood_moon#t1"}) {
        (void)p.night_stars(key, 1);
        (void)p.campaign_stars(key);
    }
    (void)p.total_stars();
    (void)p.tier_stars("undead", 1);
    (void)p.max_tier_won("undead");
    (void)p.endless_best();
    (void)p.tower_best();
    (void)p.daily_done("20261005");
    for (std::string_view id : Profile::UPGRADE_ORDER) {
        EXPECT_GE(p.upgrade_level(id), 0);
        (void)p.upgrade_maxed(id);
        EXPECT_GE(p.upgrade_cost(id), 0);
        EXPECT_GE(p.upgrade_value(id), 0);
        (void)p.upgrade_name(id);
        (void)p.upgrade_desc(id);
    }
    // Experience may be negative or close to INT64_MAX, and the level must still end up between 1
    // and the maximum.
    int level = p.cmd_level();
    EXPECT_GE(level, 1);
    EXPECT_LE(level, Profile::MAX_LEVEL);
    (void)p.cmd_progress();
    (void)p.level_titles_unlocked();
    // An equipped title such as "lvl:-3" cannot be shown, so there must be a title to fall back
    // on.
    EXPECT_FALSE(p.title_text().empty());
    EXPECT_FALSE(p.player_name().empty());
    (void)p.rename_cost();
    (void)p.name_error("Kael");
    for (const char* kind : {"card", "tower", "hero"}) {
        (void)p.usage_top(kind);
    }
    for (std::string_view id : Heroes::ORDER) {
        // 0 stands for a locked hero. A stored level such as 200 must be read as no more than the
        // maximum, or the price of the next step would be looked up past the last one.
        int l = p.hero_level(id);
        EXPECT_GE(l, 0);
        EXPECT_LE(l, Heroes::MAX_LEVEL);
        (void)p.hero_next_cost(id);
        (void)p.hero_next_charms(id);
        (void)p.can_upgrade_hero(id);
    }
    (void)p.hero();
    (void)p.has_skin("void");
    (void)p.tower_skin_of("tower_archer");
    (void)p.avatar();
    (void)p.avatar_hero();
    (void)p.avatar_outfit();
    EXPECT_FALSE(p.avatar_options().empty());
    for (const Achievement& a : Achievements::LIST) {
        (void)p.metric(a.metric);
        (void)p.has_achievement(a.id);
        (void)p.achievement_claimed(a.id);
    }
    (void)p.kills_of("enemy_ghoul");
    (void)p.discovered_count();
    (void)p.achievements_claimable();
    (void)p.notes_pending();
}

// Results are ignored because a refused change is as valid as an accepted one here; what matters
// is that nothing throws and that the record can still be saved. The medals come before the
// purchases so that more of them go through.
void change_everything(Profile& p) {
    std::vector<std::string> claimable = p.achievements_claimable();
    // front() on an empty vector is undefined, so a fixed id stands in when nothing can be
    // claimed.
    p.claim_achievement(claimable.empty() ? "first_blood" : claimable.front());
    p.claim_all_achievements();
    p.add_medals(500);
    p.buy_upgrade("tower_range");
    p.upgrade_hero("frost");
    // Follows the upgrade because a locked hero is refused; by now frost may have been unlocked.
    p.set_hero("frost");
    p.rename("Tân Binh Mới");
    p.set_skin("classic");
    p.set_tower_skin("tower_archer", "void");
    p.set_avatar("frost:night");
    p.set_showcase({"first_blood"});
    p.record_night("undead", 3, 2);
    p.record_victory("easy", true, 0);
    p.record_tier_victory("hard", 2);
    p.record_endless(9);
    p.record_tower(12);
    p.record_daily("20261005");
    p.add_cmd_xp(500);
    p.record_run("daily", 0, false, 4, 9);
    p.usage_add("tower", "tower_archer");
    p.add_kill("enemy_ghoul", true);
    p.stat_add("towers_built", 3);
    p.stat_max("endless_best", 4);
    p.check_achievements();
    p.notes_mark_ready();
    p.take_notes();
    // Must stay last: the test copies the record after this and expects the next start to load the
    // same content from the file.
    p.save();
}

// The seed is fixed, so every run meets the same 300 records and a failure can be repeated.
TEST_F(ProfileTest, GeneratedDamagedProfilesNeverThrow) {
    Gen gen(20261005);
    for (int i = 0; i < 300; ++i) {
        Json record = gen.profile();
        // Attaches the whole record to any failure in this round, which is the quickest way to see
        // what input caused it.
        SCOPED_TRACE(json::dump_compact(record));
        // The copy is taken before start() loads the file again. Saved files have sorted keys
        // while the record in memory keeps its own order, so both sides go through unordered().
        // The block is a single macro argument: a comma outside parentheses would split it.
        EXPECT_NO_THROW({
            load_json(record);
            expect_shape(p());
            read_everything(p());
            change_everything(p());
            read_everything(p());
            Json after = p().data;
            start();
            expect_shape(p());
            EXPECT_EQ(unordered(p().data), unordered(after));
        });
        // Stops at the first record that fails, or one cause could fill the output with hundreds
        // of long traces.
        if (HasFailure()) {
            break;
        }
    }
    Log::take();
}

} // namespace
