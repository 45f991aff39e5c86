#pragma once
// Short notices on the menu screens: a small card with a title and an optional second line drops in at the top of
// the safe area, stays 2.4 seconds and slides away; up to three stand one under the other, the newest on top, and
// a fourth pushes the oldest out. The cards live on a drawing layer of their own, above every screen and popup and
// below the scene transition's cover, and never take a touch. The battle's HUD has its own notice line. A notice
// already on screen is not shown twice; the services' own notices (EventBus::notice) are shown here too.
//
// One instance lives for the whole program; the program makes it after Services and gives it to Services to own:
//
//     services.adopt(std::make_unique<Toast>());
//     if (Toast* toast = Toast::get())
//         toast->show_message(Loc::t("Đã lưu"), Loc::t("Hồ sơ đã được sao lưu"));

#include <memory>
#include <string>
#include <vector>

#include "engine/core/connection.h"
#include "engine/core/handle.h"

class Control;
class Node;
class Tree;

class Toast {
public:
    static constexpr double HOLD = 2.4;
    static constexpr size_t MAX_VISIBLE = 3;
    static constexpr double GAP = 8;
    // Above screens and popups, below the transition's cover.
    static constexpr int LAYER = 90;
    static constexpr double FADE_IN = 0.18;
    static constexpr double FADE_OUT = 0.3;
    // A card pushed out by a newer one goes faster.
    static constexpr double PUSHED_OUT = 0.12;
    static constexpr double MOVE = 0.25;
    static constexpr double SLIDE = 40;
    // Below the top of the safe area.
    static constexpr double TOP_MARGIN = 14;

    Toast();
    ~Toast();
    Toast(const Toast&) = delete;
    Toast& operator=(const Toast&) = delete;

    // The running instance, or null.
    static Toast* get();

    // Shows one notice; texts come already looked up. sub "" shows the title alone. Nothing when a live card
    // shows the same texts.
    void show_message(std::string title, std::string sub = "");
    // The live cards, newest first (a card leaves the list when its dismissal starts).
    std::vector<Control*> cards() const;
    // The line the top card stands on, in the layer's units.
    double top_line() const;

    // For the cards: the one-frame wait is over, the card knows its size.
    void _place(Control* card);
    // Starts a card's dismissal over duration seconds; nothing when it is no longer live.
    void _dismiss(Control* card, double duration);

private:
    bool _ensure_layer();
    void _layout();

    Tree* _tree = nullptr;
    Handle<Node> _layer;
    Handle<Control> _root;
    std::vector<Handle<Control>> _live;
    Connection _on_notice;
};
