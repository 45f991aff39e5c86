// korvelin-content stats: one JSON object of counts per kind of the shipped content.

#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "tools/tool_run.h"

TEST(ContentStats, ShippedContentIsCountedPerKind) {
    ToolRun r = ToolRun::run("korvelin-content", {"stats"});
    ASSERT_EQ(r.exit_code, 0);
    // The whole object is on one line, and lines[0] is read next, so any other count has to stop
    // the test.
    ASSERT_EQ(r.lines.size(), 1u);
    auto stats = json::parse(r.lines[0]);
    ASSERT_TRUE(stats && stats->is_object()) << r.lines[0];
    // These totals are fixed by hand: adding or removing a shipped record means changing its count
    // here.
    EXPECT_EQ(json::get_int(*stats, "towers"), 9);
    EXPECT_EQ(json::get_int(*stats, "buildings"), 5);
    EXPECT_EQ(json::get_int(*stats, "techs"), 14);
    EXPECT_EQ(json::get_int(*stats, "enemies"), 82);
    EXPECT_EQ(json::get_int(*stats, "bosses"), 16);
    EXPECT_EQ(json::get_int(*stats, "maps"), 64);
    EXPECT_EQ(json::get_int(*stats, "campaigns"), 16);
}
