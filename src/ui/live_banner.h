#pragma once
// The header card of every live-ops page: a large title, an optional countdown ("Còn" until the last day ends,
// "Mở sau" until the first day opens), and behind them a painted banner image or one of the animated drawn
// scenes chosen by style (blood, boss, wheel, charm, halloween, sakura, winter, lunar, valentine, checkin, quests,
// shop, pass), over a shaded background in the accent with a bronze-tinted border. Pointer-transparent; it clips
// its children. The drawing redraws on the kit's throttle, except the static styles (only on a new ticket count
// or layout) and painted banners (never).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/ui/control.h"

class Label;
class Texture;

class LiveBanner : public Control {
public:
    static constexpr std::array<std::string_view, 1> STATIC_STYLES = {"wheel"};
    // Every style with a scene, in the order of the review sheet.
    static constexpr std::array<std::string_view, 13> STYLES = {"blood",  "boss",   "wheel", "charm",     "halloween",
                                                                "sakura", "winter", "lunar", "valentine", "checkin",
                                                                "quests", "shop",   "pass"};

    // A banner of style with the title (already looked up) in accent, counting down to the end of end_day (−1 for
    // no countdown), height high. sub is kept for callers but never shown.
    static std::unique_ptr<LiveBanner> make(std::string style, std::string title, std::string sub, const Color& accent,
                                            int64_t end_day = -1, double height = 168);

    LiveBanner();

    std::string style = "blood";
    Color accent{0.9, 0.2, 0.2};
    // Local day numbers: the last day counted, and the first (the countdown runs to it while it lies ahead).
    int64_t end_day = -1;
    int64_t start_day = -1;
    // A painted image that takes precedence over "banner_<style>"; set before the banner enters the screen.
    std::string art_key;

    // The wheel scene's ticket stock; a change redraws.
    int64_t ticket_count() const { return _tickets; }
    void set_ticket_count(int64_t n);

    // Whether a painted image replaced the drawing (decided on entering the screen).
    bool art_mode() const { return _art != nullptr; }
    bool is_static_style() const;
    double time() const { return _time; }
    Label* title_label() const;
    Label* subtitle_label() const;
    Label* countdown_label() const;
    // Re-reads the clock and rewrites the countdown line.
    void update_countdown();
    // The countdown line for seconds left; opening counts to the first day.
    static std::string countdown_text(int64_t left, bool opening);

    void on_enter() override;
    void update(double dt) override;
    void draw(Canvas& canvas) override;

protected:
    void size_changed() override;

private:
    void _layout();
    void _scene(Canvas& c, double w, double h, double t) const;
    void _wheel(Canvas& c, double w, double h) const;

    std::string _title_text;
    double _height = 168;
    int64_t _tickets = 0;
    double _time = 0;
    double _acc = 1.0;
    bool _entered = false;
    std::shared_ptr<Texture> _art;
    Handle<Label> _title;
    Handle<Label> _subtitle;
    Handle<Label> _countdown;
};
