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
    bus.toast.connect([&](std::string text) { heard.push_back("a:" + text); });
    bus.toast.connect([&](std::string text) { heard.push_back("b:" + text); });
    // A handler that announces another notification runs it to the end first.
    bus.wave_changed.connect([&](int current, int total) {
        heard.push_back("wave " + std::to_string(current) + "/" + std::to_string(total));
        bus.toast.emit("Đợt cuối!");
        heard.push_back("wave done");
    });
    bus.resources_changed.emit();
    bus.wave_changed.emit(5, 5);
    EXPECT_EQ(heard, (std::vector<std::string>{"wave 5/5", "a:Đợt cuối!", "b:Đợt cuối!", "wave done"}));
}
