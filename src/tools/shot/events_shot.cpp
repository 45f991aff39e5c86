#include "tools/shot/events_shot.h"

#include <cmath>

#include "data/server_clock.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "menu/events_screen.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "ui/fantasy_button.h"

namespace {

// 10:00 at UTC+7 on the first of December 2026, a Tuesday, and the days after it.
constexpr int64_t DECEMBER_FIRST = 1796094000;
constexpr int64_t DAY = 86400;
// The days of the month the scene checks in before its "today", the 18th (a Friday of the winter festival).
constexpr int TODAY = 18;
// A Wednesday between the autumn and winter festivals, and the Saturday before it.
constexpr int64_t CLOSED_DAY = 1794366000;
constexpr int64_t CLOSED_WEEKEND = CLOSED_DAY - 4 * DAY;
// Frames before the wheel's spin starts: the page is built and the cover is gone.
constexpr int SPIN_START = 30;

void set_time(int64_t utc) {
    if (ServerClock* clock = ServerClock::get())
        clock->set_server_time(utc);
}

// Shards earned in the running event of that id, as its quests would have given them.
void earn(std::string_view id, int64_t shards) {
    for (const EventInstance& e : LiveOps::active_events())
        if (e.id == id)
            LiveOps::add_shards(e, shards);
}

// A month of check-ins (the 4th and the 11th missed), shards in every event, a milestone claimed and an event
// quest finished; medals, charms and tickets to spend.
void play_december() {
    Profile* profile = Profile::get();
    if (!profile)
        return;
    for (int d = 1; d < TODAY; d++) {
        if (d == 4 || d == 11)
            continue;
        set_time(DECEMBER_FIRST + (d - 1) * DAY);
        LiveOps::claim_checkin();
    }
    set_time(DECEMBER_FIRST + (TODAY - 1) * DAY);
    profile->add_medals(140);
    LiveOps::add_charms(260);
    LiveOps::add_inv("con_spin", 3);
    // Seven spins behind: three to the guaranteed big prize.
    profile->data["wheel"] = {{"total", 7}};
    for (const EventInstance& e : LiveOps::active_events()) {
        const int kind = LiveOps::event_kind(e.id);
        LiveOps::add_shards(e, kind == 1 ? 25 : (kind == 2 ? 12 : 34));
        if (kind == 1) {
            LiveOps::claim_event_tier(e, 0);
            const Json quests = LiveOps::event_quests(e);
            if (!quests.empty()) {
                const QuestDef def = LiveOps::equest_def(json::get_string(quests[0], "id", ""));
                profile->stat_add(def.metric, def.target);
            }
        }
    }
    LiveOps::take_receipt();
    profile->save();
}

// A Wednesday between festivals, with shards kept from last weekend.
void play_closed() {
    set_time(CLOSED_WEEKEND);
    earn("weekend", 18);
    set_time(CLOSED_DAY);
    if (Profile* profile = Profile::get()) {
        LiveOps::take_receipt();
        profile->save();
    }
}

// Presses the page's spin button once the page stands.
class SpinStarter : public Node {
public:
    void update(double dt) override {
        (void)dt;
        if (++_frames != SPIN_START)
            return;
        if (FantasyButton* b = find(parent()))
            b->pressed.emit();
    }

private:
    static FantasyButton* find(Node* n) {
        if (!n)
            return nullptr;
        if (auto* b = dynamic_cast<FantasyButton*>(n); b && b->name == "Spin1" && b->is_visible_in_tree())
            return b;
        for (size_t i = 0; i < n->child_count(); i++)
            if (FantasyButton* b = find(n->child(i)))
                return b;
        return nullptr;
    }
    int _frames = 0;
};

// Opens the ticket question or the ticket purchase once the page stands.
class TicketPopupOpener : public Node {
public:
    bool question = false;
    void update(double dt) override {
        (void)dt;
        if (++_frames != 2)
            return;
        if (auto* screen = dynamic_cast<EventsScreen*>(parent()))
            question ? screen->_ask_buy_tickets(2) : screen->_open_buy_tickets(2);
    }

private:
    int _frames = 0;
};

} // namespace

bool EventsShot::handles(std::string_view scene) {
    return scene == "events" || scene == "events-closed" || scene == "wheel" || scene == "wheel-ask" ||
           scene == "wheel-buy";
}

std::unique_ptr<Node> EventsShot::build(std::string_view scene, int tab, double spin_at) {
    if (scene == "events-closed")
        play_closed();
    else
        play_december();
    if (GameState* gs = GameState::get())
        gs->menu.events_tab = scene.starts_with("wheel") ? EventsScreen::TAB_WHEEL : tab;
    auto screen = std::make_unique<EventsScreen>();
    if (scene == "wheel-ask" || scene == "wheel-buy")
        screen->add<TicketPopupOpener>()->question = scene == "wheel-ask";
    if (scene == "wheel" && spin_at >= 0)
        screen->add<SpinStarter>();
    return screen;
}

int EventsShot::frames(std::string_view scene, double spin_at) {
    if (scene == "wheel" && spin_at >= 0)
        return SPIN_START + static_cast<int>(std::lround(spin_at * 60));
    return FRAMES;
}
