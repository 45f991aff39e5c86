#pragma once
// The popups that close a night and open a day: a popup the player cannot dismiss, headed by the result banner,
// then a column of ready-made blocks (stat tiles that count up, resource chips, the row of hope flames, the
// campaign's night track, a quote, notes, the medal line) and the caller's buttons. Static builders only, each
// returning one block, plus the star rule of a won night. The battle's HUD and the city choose which blocks to stack;
// every block animates once, when it is first shown.
//
//     std::vector<std::unique_ptr<Control>> blocks;
//     blocks.push_back(ResultPopup::stat_tiles({{"skull", 42, Loc::t("Quái đã diệt")}}));
//     blocks.push_back(ResultPopup::medal_row(3));
//     auto popup = ResultPopup::create(ResultBanner::DAWN, Loc::t("BÌNH MINH ĐÃ ĐẾN"), "", UITheme::GOOD, 3,
//                                      std::move(blocks), {PopupOption(Loc::t("Về thành"), UITheme::GOOD, go)});

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/json.h"
#include "engine/ui/control.h"
#include "ui/modal_popup.h"
#include "ui/result_banner.h"
#include "ui/ui_theme.h"

class HBoxContainer;
class Label;
class PanelContainer;
class VBoxContainer;

// One tile of stat_tiles: an Icon kind, a value (a whole number counts up; a text shows as it is), a label.
struct StatTile {
    std::string icon = "gold";
    Json value = 0;
    std::string label;
    Color color = UITheme::TEXT;
};

class ResultPopup {
public:
    ResultPopup() = delete;

    // Width of the popup's content column.
    static constexpr double CONTENT_W = 596;
    // Count-ups: the first tile waits COUNT_WAIT, each next one COUNT_STEP more, and counts over COUNT_TIME.
    static constexpr double COUNT_WAIT = 0.3;
    static constexpr double COUNT_STEP = 0.12;
    static constexpr double COUNT_TIME = 0.7;
    static constexpr Color DIM_FLAME{0.3, 0.3, 0.34, 0.7};

    // The campaign's night track: done nights of total, the last done one filling in.
    class NightTrack : public Control {
    public:
        static constexpr double WAIT = 0.5;
        static constexpr double FILL = 0.6;
        static constexpr double GAP = 5;

        NightTrack();
        int done = 0;
        int total = 10;
        Color accent = UITheme::GOOD;
        // 0..1, the fill of the night just completed.
        double fill = 0;
        double time() const { return _time; }
        // Filled fraction of segment i.
        double filled(int i) const;
        // Segment i's rectangle on a track of that size.
        Rect2 segment(int i, Vec2 size) const;

        void update(double dt) override;
        void draw(Canvas& canvas) override;

    private:
        double _time = 0;
        bool _started = false;
    };

    // A popup without title, body, close button or backdrop closing; the banner, the blocks that are not null in
    // order, then the options (each closes it and then runs its callback).
    static std::unique_ptr<ModalPopup> create(ResultBanner::Mood mood, std::string title, std::string subtitle,
                                              const Color& accent, int stars,
                                              std::vector<std::unique_ptr<Control>> blocks,
                                              std::vector<PopupOption> options);
    // Stars of a won night: 3 with a full core, 2 when twice its hit points reach the maximum, else 1.
    static int night_stars(double core_hp, double core_max);
    // "+N Huân Chương" and "+N Huyết Ngọc" with their icons; null when both are 0 or less.
    static std::unique_ptr<HBoxContainer> medal_row(int64_t medals, int64_t charms = 0);
    static std::unique_ptr<HBoxContainer> stat_tiles(const std::vector<StatTile>& tiles);
    // One chip per run resource above 0, in run order, in its colour for "+" and red for any other sign; "Không có"
    // when there is none.
    static std::unique_ptr<VBoxContainer> resource_block(std::string title, const Json& resources,
                                                         const std::string& sign = "+");
    static std::unique_ptr<HBoxContainer> side_by_side(std::unique_ptr<Control> a, std::unique_ptr<Control> b);
    // The text upper-cased, bold 15 px, dim.
    static std::unique_ptr<Label> section_title(std::string text);
    // One flame per point of maximum hope, lit up to hope; the one at index hope, when just lost, flares and dies.
    static std::unique_ptr<VBoxContainer> hope_row(int hope, int max_hope, bool just_lost);
    static std::unique_ptr<VBoxContainer> night_track(int done, int total, const Color& accent);
    // The text in curly quotes on a dark panel, with a coloured bar down its left edge when stripe is set.
    static std::unique_ptr<PanelContainer> quote(std::string text, const Color& accent, bool stripe = true);
    static std::unique_ptr<Label> note(std::string text, const Color& colour = UITheme::TEXT_DIM, int size = 18);

    // The value a count-up shows at a progress 0..1 of its time (cubic ease-out, nearest whole number).
    static int64_t counted(int64_t value, double progress);
};
