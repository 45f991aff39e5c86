/*
 * Pins down two rules of the bus: get() returns the living EventBus or null, and emit() runs its
 * handlers before it returns, in the order they were connected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/event_bus.h"

TEST(EventBus, IsReachableOnlyWhileItLives) {
    EXPECT_EQ(EventBus::get(), nullptr);
    {
        EventBus bus;
        EXPECT_EQ(EventBus::get(), &bus);
    }
    EXPECT_EQ(EventBus::get(), nullptr);
}

TEST(EventBus, SubscribersHearInOrderInsideTheAnnouncement) {
    EventBus bus;
    std::vector<std::string> heard;
    bus.campaign_changed.connect([&](std::string id) { heard.push_back("a:" + id); });
    bus.campaign_changed.connect([&](std::string id) { heard.push_back("b:" + id); });
    // A handler that announces another notification runs it to the end first.
    bus.resources_changed.connect([&] {
        heard.push_back("resources");
        bus.campaign_changed.emit("undead");
        heard.push_back("resources done");
    });
    bus.resources_changed.emit();
    // With queued delivery, "resources done" would come before "a:undead" instead of last.
    EXPECT_EQ(heard, (std::vector<std::string>{"resources", "a:undead", "b:undead", "resources done"}));
}
