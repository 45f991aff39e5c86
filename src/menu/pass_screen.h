#pragma once
// The battle pass page ("Thẻ Hành Trình"): the season's 30-tier track of free and premium rewards, climbed with
// the pass points that only the pass quests give, its missions page with the daily and weekly quests, and the
// premium pass and tier purchases paid in medals. The rules are LiveOps'; the page shows their state, calls their
// operations and rebuilds its tab after every claim or purchase. It also holds the shared picture and caption of
// a reward that the other live-ops pages use, and the drawn controls of the pass (its tier slider serves the
// wheel's ticket purchase too).
//
// The class is split by concern: pass_screen.cpp (the frame, the rewards page and its track),
// pass_screen_missions.cpp (the quests and both purchases) and pass_screen_controls.cpp (the drawn controls).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/json.h"
#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/margin_container.h"
#include "ui/menu_screen.h"

class HBoxContainer;
class PanelContainer;
class ScrollContainer;
class VBoxContainer;

class PassScreen : public MenuScreen {
public:
    // Accents of the premium and the free row.
    static constexpr Color GOLD{1.0, 0.8, 0.35};
    static constexpr Color STEEL{0.72, 0.74, 0.82};
    // One tier column of the track (the first offset is counted in it), and the height of a reward cell and of
    // the row labels.
    static constexpr double COL_W = 124;
    static constexpr double CELL_H = 178;
    static constexpr double NODE_H = 64;
    static constexpr Color DAILY{0.45, 0.75, 1.0};
    static constexpr Color WEEKLY{0.55, 0.4, 1.0};

    // ---- the drawn controls ----

    // The numbered diamond between a tier's two cells, with the links to its neighbours. Drawn once.
    class TrackNode : public Control {
    public:
        TrackNode();
        int64_t n = 1;
        bool reached = false;
        bool next_reached = false;
        bool first = false;
        bool last = false;
        Color col{1, 1, 1};
        void draw(Canvas& canvas) override;
    };

    // The state layer over a reward cell: dimmed ahead of the tier, ticked once claimed, padlocked without the
    // premium pass, and a pulsing rim with its "NHẬN" tab while claimable (the only part that animates).
    class CellOverlay : public Control {
    public:
        CellOverlay();
        bool claimed = false;
        bool locked = false;
        bool glow = false;
        bool dim = false;
        Color col{1, 1, 1};
        double clock() const { return _t; }
        void update(double dt) override;
        void draw(Canvas& canvas) override;

    private:
        double _t = 0;
    };

    // A row label of the track, one word a line, the premium one under a crown. Drawn once.
    class SideLabel : public Control {
    public:
        SideLabel();
        std::string text;
        Color col{1, 1, 1};
        bool premium = false;
        void draw(Canvas& canvas) override;
    };

    // The wax-seal plate of the banner and the status panel: a label, an optional sub-text, drips and a glow.
    class SealButton : public Button {
    public:
        static std::unique_ptr<SealButton> make(std::string label, std::string sub, const Color& colour);
        SealButton();
        std::string label;
        std::string sub;
        Color col{0.9, 0.2, 0.25};
        bool glow = false;
        // The label's fitted font size for a width (from 28 down to 14).
        int label_size(double width) const;
        void update(double dt) override;
        void draw(Canvas& canvas) override;

    private:
        double _t = 0;
    };

    // A whole-number slider from 1 to max_value, dragged by touch; a drag to another value plays "click" and
    // emits changed_value. Setting value from outside emits nothing.
    class TierSlider : public Control {
    public:
        TierSlider();
        int64_t max_value = 1;
        Color col{0.9, 0.2, 0.25};
        int64_t value() const { return _value; }
        void set_value(int64_t v);
        Signal<int64_t> changed_value;
        // The numbers under the ticks for a maximum: 1, the maximum and the multiples of the step.
        static std::vector<int64_t> ticks(int64_t max_value);
        // The track's x of a value, and the value a touch at x picks.
        double position_of(int64_t v) const;
        int64_t value_at(double x) const;
        void gui_input(InputEvent& event) override;
        void draw(Canvas& canvas) override;

    private:
        int64_t _value = 1;
    };

    // One panel of the premium popup: a ribbon with the title, a grid of reward slots and a footer for the
    // caller; the premium one is red and gold under a turning fan of rays.
    class OfferPanel : public MarginContainer {
    public:
        static constexpr double SLOT_W = 98;
        static constexpr double IMG_H = 72;
        static constexpr double TXT_H = 36;
        // slots: records with an item, or amounts (medals, charms) and a caption "cap".
        static std::unique_ptr<OfferPanel> make(bool premium, std::string title, int columns,
                                                const std::vector<Json>& slots);
        OfferPanel();
        bool premium = false;
        std::string title;
        VBoxContainer* footer = nullptr;
        void update(double dt) override;
        void draw(Canvas& canvas) override;

    private:
        static std::unique_ptr<Control> _slot(const Json& s, bool premium);
        double _t = 0;
    };

    // ---- shared reward pictures ----

    // The picture of a reward at size s, no wider than max_w when max_w > 0: a skin set as its look-set preview
    // (its painted card, one tower, or three), anything else as its reward icon.
    static std::unique_ptr<Control> reward_visual(const Json& r, double s, double max_w = 0);
    // The caption of a reward: the item's name (and "+N Huân Chương" on a second line with medals), else "×N"
    // of the medals, else of the charms.
    static std::string short_text(const Json& r);

    // ---- the page ----

    PassScreen();

    // Shows tab i (0 rewards, 1 missions); outside a tab press it rebuilds the tab from the rules.
    void _show(int i);
    // The season's colour.
    static Color _season_color();
    // The track's first horizontal offset: the lowest tier up to the current one with something to claim (else
    // the current tier) at the left edge.
    static int first_offset();
    // Plays the celebration of everything granted since the receipt was last taken.
    void _celebrate(std::string title = "");
    void _open_premium();
    void _open_buy_tiers();

    // Parts, for tests and tools.
    ScrollContainer* track_scroll() const;
    TierSlider* tier_slider() const;

    void update(double dt) override;

protected:
    std::string _title() const override;
    void _build() override;

private:
    void _rewards();
    std::unique_ptr<PanelContainer> _status_panel(const Color& season);
    std::unique_ptr<Control> _track(const Color& season);
    std::unique_ptr<Control> _side_label(std::string text, const Color& colour, bool premium);
    std::unique_ptr<Control> _cell(int64_t t, bool premium);
    void _missions();
    std::unique_ptr<HBoxContainer> _section(std::string title, std::string right);
    std::unique_ptr<PanelContainer> _quest_row(const Json& q, bool weekly);
    void _claim_quests(const std::vector<std::pair<Json, bool>>& quests);

    Handle<HBoxContainer> _tabs;
    Handle<ScrollContainer> _track_scroll;
    Handle<TierSlider> _slider;
    bool _offset_pending = false;
};
