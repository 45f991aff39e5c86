/*
 * Exercises the static log in both of its outlets: while capture is on, messages collect in memory
 * until Log::take() hands them over and empties the list; otherwise they go to stderr. Capture
 * outlives a test, so tests that switch it on also switch it off.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"

TEST(Log, CapturedMessagesKeepTextVerbatimAndOrder) {
    Log::capture(true);
    Log::error("Không đọc được tệp: save_daily.json");
    Log::warn("w");
    Log::info("i");
    EXPECT_EQ(Log::take(), (std::vector<std::string>{"Không đọc được tệp: save_daily.json", "w", "i"}));
    EXPECT_TRUE(Log::take().empty());
    Log::capture(false);
}

TEST(Log, ErrorOnceReportsEachTextOnce) {
    Log::capture(true);
    Log::error_once("thiếu bản ghi tower_x");
    Log::error_once("thiếu bản ghi tower_x");
    Log::error_once("thiếu bản ghi tower_y");
    EXPECT_EQ(Log::take(), (std::vector<std::string>{"thiếu bản ghi tower_x", "thiếu bản ghi tower_y"}));
    Log::capture(false);
}

TEST(Log, WritesLinesToStderrUnchanged) {
    testing::internal::CaptureStderr();
    Log::error("Lỗi: đêm 3");
    Log::info("xong");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "ERROR: Lỗi: đêm 3\nxong\n");
}
