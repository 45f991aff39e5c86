// korvelin-content check: the shipped content passes, and each kind of fault in a copy of it is named on a line of
// its own, with exit code 1.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/temp_dir.h"
#include "engine/render/image.h"
#include "tools/tool_run.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* TOOL = "korvelin-content";

// One faulty copy of the content and the output expected for it. The later members have defaults,
// so a row gives only what it needs; one that wants english_prepended must still write an empty
// list for removed.
struct BrokenCase {
    // Serves both as the folder name under content_broken and as the last part of the test's name,
    // so it must be unique and hold only letters, digits and underscores.
    const char* fixture;
    // The complete output of the check in the order it is printed. A fault that sets off others
    // needs their lines here as well.
    std::vector<std::string> problems;
    // Shipped files taken out of the copy, for faults that are an absence.
    std::vector<std::string> removed = {};
    // Entries written at the top of the copy's English table, after its opening brace.
    std::string english_prepended = "";
};

// The shipped records and English table with the files of one broken fixture laid over them (a case made only of
// removed files has no fixture folder).
void broken_copy(const BrokenCase& c, const std::string& into) {
    // Only the records and the text tables are copied. The target folder exists already, and the
    // recursive copy creates data and i18n inside it.
    for (const char* part : {"data", "i18n"}) {
        fs::copy(fs::path(KV_CONTENT_DIR) / part, fs::path(into) / part, fs::copy_options::recursive);
    }
    fs::path fixture = fs::path(KV_FIXTURES_DIR) / "content_broken" / c.fixture;
    // A name without a folder is accepted, because some rows break the copy only by removing a
    // file or adding entries. A mistyped fixture name thus leaves the copy unbroken, and the test
    // shows it by the exit code and the absent lines.
    if (fs::exists(fixture)) {
        // The fixture repeats the layout of the content root, so its files land on the shipped
        // ones they replace. Without overwrite_existing the copy would throw at the first file
        // that is already there.
        fs::copy(fixture, into, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // Paths are relative to the content root, such as data/campaigns/abyss.json. Removing a path
    // that does not exist is no error here, so a wrong path shows up only as a different output.
    for (const std::string& file : c.removed) {
        fs::remove(fs::path(into) / file);
    }
    // Done last, so the entries go into the table as the fixture left it.
    if (!c.english_prepended.empty()) {
        const fs::path table = fs::path(into) / "i18n" / "en.json";
        std::ifstream in(table);
        // The whole table has to be in memory before the stream below truncates the same file.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Works on the text and not through a JSON writer, since a parsed object would usually
        // keep one entry per key and the duplicates under test would be lost. The shipped entries
        // follow directly, so the added text must end with a comma.
        text.insert(text.find('{') + 1, "\n" + c.english_prepended);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the tool is started on it.
        std::ofstream(table, std::ios::trunc) << text;
    }
}

// Test names and failure messages show the fixture, not the bytes of the case.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.fixture;
}

// Each row becomes a test of its own through the instantiation below. In english_twice the added
// text holds "Tiếp tục" twice but "Đóng" once, so the second "Đóng" is the shipped table's own
// entry; a key is reported on one line however often it occurs. In missing_pool_campaign one
// removed file brings four lines, its own and one for each mode that drew nights from it.
const BrokenCase BROKEN[] = {
    {"missing_split_target",
     {"data/enemies/enemy_bio_slime.json: split_into 'enemy_bio_goo' is not an enemy that loads"}},
    {"wall_off_path",
     {"data/maps/map_gate.json: wall point 0 (283, 334) is 4 units from the nearest path (at most 2)"}},
    {"requires_cycle", {"data/tech/tech_frost.json: requires form a cycle: tech_frost -> tech_ward -> tech_frost"}},
    {"map_layout",
     {"data/maps/map_gate.json: path 0 enters at (160, 20), which is not on a stage edge",
      "data/maps/map_gate.json: path 0 ends at (360, 1150), outside the core rectangle around (360, 1100)",
      "data/maps/map_gate.json: slot 0 (200, 300) overlaps the road of path 0 (its square is 0 units from the centre "
      "line, at least 28 needed)",
      "data/maps/map_gate.json: slot 2 (640, 1140): its square leaves the band between y 104 and 1160 or the stage",
      "data/maps/map_gate.json: slot 4 (380, 500) overlaps slot 6 (340, 480)"}},
    {"record_faults",
     {"data/towers/tower_cannon.json: ItemDB: trường 'damage' của data/towers/tower_cannon.json không phải số, dùng "
      "giá trị mặc định",
      "data/buildings/building_vault.json: missing or not a JSON object",
      "data/towers/tower_ballista.json: not an id of TOWER_IDS, so it is never loaded",
      "data/towers/tower_frost.json: required_tech 'tech_flame' does not unlock this tower (its effect is "
      "'unlock_tower' on 'tower_flame')",
      "data/enemies/enemy_hw_cat.json: split_into forms a cycle: enemy_hw_cat -> enemy_hw_cat",
      "data/enemies/enemy_hw_count.json: has a boss kit but is not a boss (is_boss is false)",
      "data/tech/tech_frost.json: unlocks 'tower_frost', but that tower's required_tech is 'tech_flame'",
      // The name written decomposed (NFD), as some editors save it.
      "data/towers/tower_cannon.json: \"Đa\xcc\xa3i Pha\xcc\x81o\" is not NFC UTF-8"}},
    {"value_ranges",
     {"data/towers/tower_gatling.json: ItemDB: trường 'cost_gold' của data/towers/tower_gatling.json là -10, ngoài "
      "khoảng [0, 100000]; dùng giá trị mặc định 50",
      "data/towers/tower_gatling.json: ItemDB: trường 'damage' của data/towers/tower_gatling.json là 5000000, ngoài "
      "khoảng [0, 1000000]; dùng giá trị mặc định 10",
      "data/towers/tower_gatling.json: ItemDB: trường 'attack_range' của data/towers/tower_gatling.json là -1, ngoài "
      "khoảng [0, 10000]; dùng giá trị mặc định 200",
      "data/towers/tower_gatling.json: ItemDB: trường 'attack_rate' của data/towers/tower_gatling.json là 0, ngoài "
      "khoảng (0, 100]; dùng giá trị mặc định 1",
      "data/enemies/enemy_abyss_crab.json: ItemDB: trường 'max_hp' của data/enemies/enemy_abyss_crab.json là 0, "
      "ngoài khoảng (0, 1000000000]; dùng giá trị mặc định 50",
      "data/enemies/enemy_abyss_crab.json: ItemDB: trường 'move_speed' của data/enemies/enemy_abyss_crab.json là -45, "
      "ngoài khoảng (0, 10000]; dùng giá trị mặc định 80",
      "data/enemies/enemy_abyss_crab.json: ItemDB: trường 'armor' của data/enemies/enemy_abyss_crab.json là 10000000, "
      "ngoài khoảng [0, 1000000]; dùng giá trị mặc định 0"}},
    {"campaign_rules",
     {"data/campaigns/hw_pumpkin.json: emblem_enemy 'enemy_nobody' is not an enemy that loads",
      "data/campaigns/hw_pumpkin.json: \"interval_ramp\" 1.2 is not below 1",
      "data/campaigns/hw_pumpkin.json: event \"ends\" '2026-10-32T23:59:59' is not a date and time like "
      "2026-10-31T23:59:59",
      "data/campaigns/hw_pumpkin.json: night 1: route 5 is not a path of 'map_gate', which has 1",
      "data/campaigns/hw_pumpkin.json: night 1: reward uses 'gems'; only gold, essence and scrap are run resources",
      "data/campaigns/hw_pumpkin.json: night 1: wave 1 group 1 has no \"interval\"",
      "data/campaigns/hw_pumpkin.json: night 1: wave 1 group 2: enemy 'enemy_ghoul' is not in the campaign's roster",
      "data/campaigns/hw_pumpkin.json: night 1: wave 1 group 3: enemy 'enemy_pumpkin_ghost' is not an enemy that "
      "loads",
      "data/campaigns/hw_pumpkin.json: night 2: map 'map_nowhere' is not a map that loads",
      "data/campaigns/hw_pumpkin.json: \"Đêm Bí Ngô Thử\" has no English entry in i18n/en.json"}},
    {"short_pool_campaign",
     {"data/campaigns/abyss.json: has 9 nights; the generated modes need at least 10 of a pool campaign",
      "data/campaigns/abyss.json: its last night has no boss; the generated modes use it as a boss floor"}},
    // An event campaign fought on a map not dressed for its theme.
    {"theme_map",
     {"data/campaigns/sk_sakura.json: night 3: map 'map_sk_shrine' is dressed as 'rubble', not for the campaign's "
      "theme 'sakura'",
      "data/campaigns/sk_sakura.json: night 4: map 'map_sk_shrine' is dressed as 'rubble', not for the campaign's "
      "theme 'sakura'"}},
    // A pool campaign that is not shipped leaves the generated modes with nights of no waves, each won at once.
    {"missing_pool_campaign",
     {"data/campaigns/abyss.json: missing; the generated modes draw nights from every pool campaign",
      "mode endless: 20 of 99 nights have no waves, the first night 31",
      "mode daily: 33 of 365 days of 2027 have a night without waves, the first 20270103 (night 1, from 'abyss')",
      "mode tower: 21 of 53 weeks of 2027 have a floor without waves, the first week 2975 (floor 1)"},
     {"data/campaigns/abyss.json"}},
    // A text translated twice: the reader keeps one translation and the other is lost without a word.
    {"english_twice",
     {"i18n/en.json: \"Tiếp tục\" is entered more than once",
      "i18n/en.json: \"Đóng\" is entered more than once"},
     {},
     "\"Tiếp tục\": \"Go on\",\n\"Đóng\": \"Shut\",\n\"Tiếp tục\": \"Onwards\","},
};

} // namespace

TEST(ContentCheck, ShippedContentPassesTheCheck) {
    // No --content: the tool reads the content root beside it, as the game does.
    ToolRun r = ToolRun::run(TOOL, {"check"});
    // Does not stop the test, so a failing check still gets its lines reported below.
    EXPECT_EQ(r.exit_code, 0);
    // A clean check prints nothing. Every line it does print becomes a separate failure, so a
    // single run shows all the faults in the shipped content.
    for (const std::string& line : r.lines) {
        ADD_FAILURE() << line;
    }
}

// Has no state of its own; it only ties the rows of BROKEN to the test body below.
class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContent, EachFaultIsNamedOnALineOfItsOwn) {
    const BrokenCase& c = GetParam();
    TempDir dir;
    // Every case breaks a copy in its own temporary folder, so the shipped content stays as it is
    // and the cases cannot affect each other.
    broken_copy(c, dir.path());
    ToolRun r = ToolRun::run(TOOL, {"check", "--content", dir.path()});
    // Code 1 means that the check ran and found faults; a command line it cannot use gives 2.
    EXPECT_EQ(r.exit_code, 1);
    // Compares the whole list, so a missing line, an extra one or a changed order fails. That also
    // shows that a fixture causes no faults besides those it names.
    EXPECT_EQ(r.lines, c.problems);
}

// The last argument names each test after its fixture instead of its index, as in
// ContentCheck/BrokenContent.EachFaultIsNamedOnALineOfItsOwn/wall_off_path, so one case can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(ContentCheck, BrokenContent, ::testing::ValuesIn(BROKEN),
                         [](const auto& info) { return std::string(info.param.fixture); });

TEST(ContentCheck, BadCommandLinesExitWithUsage) {
    TempDir dir;
    // In turn: no command, an unknown command, a stray argument, an option without its value, a
    // content folder that does not exist, a map command with only a map id, and an option stats
    // does not know.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"lint"},
        {"check", "extra"},
        {"check", "--content"},
        {"check", "--content", dir.file("no_such_folder")},
        {"map", "map_gate"},
        {"stats", "--verbose"},
    };
    for (const auto& args : cases) {
        ToolRun r = ToolRun::run(TOOL, args);
        EXPECT_EQ(r.exit_code, 2) << ::testing::PrintToString(args);
        // The captured lines are where faults are reported, so a refused command line must leave
        // them empty and not look like a list of faults.
        EXPECT_TRUE(r.lines.empty()) << ::testing::PrintToString(args);
    }
}

TEST(ContentCheck, PartImageSetsThatAreOnlyPartlyThereAreNamed) {
    TempDir dir;
    for (const char* part : {"data", "i18n"}) {
        // No assets are copied, so the images written below are the only part images in this
        // content root.
        fs::copy(fs::path(KV_CONTENT_DIR) / part, fs::path(dir.path()) / part, fs::copy_options::recursive);
    }
    fs::create_directories(dir.file("assets/battle"));
    // One small opaque grey picture stands for every part; the cases differ only in which file
    // names are present.
    Image img(6, 10);
    img.fill({0.5, 0.5, 0.5, 1});
    // A complete crow, a ghoul without its legs, arms without a runner to hang on, a serpent's coil without necks.
    for (const char* name : {"enemy_zombie_crow_body", "enemy_zombie_crow_wing", "enemy_ghoul_torso", "enemy_ghoul_arm",
                             "enemy_ghoul_cloth", "enemy_neon_runner_arm", "enemy_sk_orochi_coil"}) {
        // save_png returns an error text, and an empty one means that the file was written.
        ASSERT_EQ(img.save_png(dir.file(std::string("assets/battle/") + name + ".png")), "");
    }
    ToolRun check = ToolRun::run(TOOL, {"check", "--content", dir.path()});
    // The records and texts are unchanged copies, so the incomplete image sets alone turn the exit
    // code to 1.
    EXPECT_EQ(check.exit_code, 1);
    // The crow has both its body and its wing and gets no line. The ghoul has a torso, so its
    // figure is still drawn and only the leg is named. The runner and the serpent lack the part
    // the others hang on, so their images are not used at all.
    EXPECT_EQ(check.lines, (std::vector<std::string>{
                               "enemy_ghoul: its rig figure is drawn without leg",
                               "enemy_neon_runner: part images arm without torso, so none of them is drawn",
                               "enemy_sk_orochi: part images coil without neck or body, so none of them is drawn",
                           }));
    // Asks the same folder which drawer each enemy ends up with, to show that the drawing agrees
    // with what the check said.
    ToolRun drawers = ToolRun::run(TOOL, {"enemies", "--content", dir.path()});
    // The listing only reports, so the faults that made the check exit with 1 do not matter here.
    EXPECT_EQ(drawers.exit_code, 0);
    // One line for each enemy, the same 82 that the stats command counts. It must stop the test on
    // a mismatch, because fixed positions up to 32 are read next.
    ASSERT_EQ(drawers.lines.size(), 82u);
    EXPECT_EQ(drawers.lines[0], "enemy_wraith: procedural _wraith");
    // Still a rig figure although its leg is missing, as the check's wording says.
    EXPECT_EQ(drawers.lines[1], "enemy_ghoul: rig figure");
    EXPECT_EQ(drawers.lines[7], "enemy_zombie_crow: rig figure");
    // The lone arm image is ignored, and the runner falls back to the procedural drawing.
    EXPECT_EQ(drawers.lines[32], "enemy_neon_runner: procedural _modern");
}
