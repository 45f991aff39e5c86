#pragma once
// The drawn header over each themed run of limited-event campaigns on campaign select: the event's title, its
// nights and difficulty, and a countdown to its end that ticks every second, over an animated scene: a Halloween
// night (bats, jack-o'-lanterns, candles, cobwebs) or, for the "sakura" theme, a cherry-blossom evening (a hill, a
// pagoda, blossoming branches, swaying lanterns, falling petals). Any other theme draws as Halloween. It ignores
// touches.

#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "engine/ui/control.h"

class Label;

class EventBanner : public Control {
public:
    static constexpr double HEIGHT = 190;

    // A banner for the event of campaign cid, its theme read from the campaign's record.
    static std::unique_ptr<EventBanner> make(const std::string& cid);

    EventBanner();

    std::string campaign_id;
    // The record's "theme", "halloween" when absent.
    std::string theme_id = "halloween";

    bool is_sakura() const { return theme_id == "sakura"; }
    // The countdown as last refreshed, for tests.
    Label* title_label() const;
    Label* subtitle_label() const;
    Label* countdown_label() const;
    double clock() const { return _time; }
    // Reads the seconds left and rewrites the countdown.
    void refresh_countdown();

    void on_enter() override;
    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    void _draw_halloween(Canvas& c, double w, double h, double t) const;
    void _draw_sakura(Canvas& c, double w, double h, double t) const;

    double _time = 0;
    double _tick = 0;
    int64_t _left = -1;
    bool _built = false;
    Handle<Label> _title;
    Handle<Label> _subtitle;
    Handle<Label> _countdown;
};
