#pragma once
// The challenges page ("Thử Thách"): the three generated modes, each on an animated card with the player's record,
// the next reward and the buttons that start or continue a run of it: the weekly tower (100 floors renewed every
// Monday, with the week's leaderboard), the endless run and the daily challenge (its source campaign, its two odd
// rules and the countdown to the next one). Starting or continuing leads to the city. The page is rebuilt on every
// entry; only the daily countdown changes while it is shown.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/json.h"
#include "ui/menu_screen.h"

class ChallengeCard;
class HBoxContainer;
class Label;
struct DailyMod;

class Challenges : public MenuScreen {
public:
    static constexpr Color TOWER_ACCENT{0.4, 0.75, 1.0};
    static constexpr Color ENDLESS_ACCENT{0.75, 0.4, 1.0};
    static constexpr Color DAILY_ACCENT{0.3, 0.85, 1.0};

    // One stat tile: its icon kind, label (looked up when shown) and value text.
    struct Stat {
        std::string icon;
        std::string label;
        std::string value;
    };

    Challenges();

    // The ways into a mode run. A start replaces the mode's saved run with a fresh one; a continue loads it, and
    // when it cannot, starts afresh, after asking first when the save is there but cannot be read.
    void _start(const std::string& mode);
    void _continue(const std::string& mode);
    // Opens the week's tower leaderboard: a loading popup, then the lines of the reply.
    void _show_tower_board();

    // The time to local midnight as "%02d:%02d:%02d"; "24:00:00" at midnight itself.
    static std::string _until_midnight();
    static std::string until_midnight_at(int64_t local_seconds);
    // The first tower milestone floor above best (a multiple of 5).
    static int next_milestone(int64_t best);
    // The farthest endless chapter of a record: "0" without one, else the chapter of the record night.
    static std::string endless_chapter(int64_t best);
    // The run save of a mode that a continue would resume: empty when there is none, when it cannot be read, when
    // it is a daily of another day or a tower of an earlier week.
    static Json current_save(std::string_view mode);
    // The save of the mode is there but cannot be read.
    static bool save_damaged(std::string_view mode);
    // The leaderboard popup's text for a reply; every field read with a typed default.
    static std::string board_text(const Json& reply);

    // ---- parts, for tests and tools ----
    ChallengeCard* tower_card() const;
    ChallengeCard* endless_card() const;
    ChallengeCard* daily_card() const;
    Label* reset_label() const;

    void update(double dt) override;

protected:
    std::string _title() const override;
    void _build() override;

private:
    std::unique_ptr<ChallengeCard> _tower_card();
    std::unique_ptr<ChallengeCard> _endless_card();
    std::unique_ptr<ChallengeCard> _daily_card();
    void _ask_start_over(const std::string& mode);

    static std::unique_ptr<Control> _head(const std::string& title, const std::string& subtitle, const Color& accent);
    static std::unique_ptr<HBoxContainer> _stat_row(const std::vector<Stat>& items, const Color& accent);
    static std::unique_ptr<Control> _reward_line(const std::string& text);
    static std::unique_ptr<Control> _mod_chip(const DailyMod& mod);
    static std::unique_ptr<Control> _note(const std::string& text);

    Handle<ChallengeCard> _tower;
    Handle<ChallengeCard> _endless;
    Handle<ChallengeCard> _daily;
    Handle<Label> _reset;
    double _tick = 0;
    // Counts leaderboard requests: a reply is shown only for the latest one, while its loading popup is open.
    uint64_t _board_request = 0;
};
