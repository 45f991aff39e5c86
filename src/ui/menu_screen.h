#pragma once
// The base of every menu page that shares the common frame (challenges, collection, heroes, profile, sanctum,
// battle pass, events, shop). Each page derives from it and is the root of a scene of its own. When the page
// enters the screen the base builds the whole frame in code: backdrop and shade, safe-area margins, title and
// divider, the medal (and charm) counters, `header`, an optional side column, the scrolling body with touch
// dragging, the back button and a one-popup layer. It settles achievements and the reward receipt and then hands
// over to the page's _build. It also gives pages tab pages built lazily and in the background, and static
// factories (currency pills, panels, level pips, side and tab buttons, cost buttons) that other screens use too.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/json.h"
#include "engine/ui/control.h"

class Backdrop;
class Button;
class HBoxContainer;
class Label;
class ModalPopup;
class PanelContainer;
class ScrollContainer;
class VBoxContainer;

class MenuScreen : public Control {
public:
    // Frames between two pages built in the background.
    static constexpr int PREBUILD_FRAMES = 3;

    MenuScreen();
    ~MenuScreen() override;

    // ---- for derived pages and popup hosts ----
    // Shows popup as the page's only popup. Any popup it replaces is closed (it still sends closed, so its
    // host's clean-up runs); replacing one the player could not dismiss is logged.
    ModalPopup* open_popup(std::unique_ptr<ModalPopup> popup);
    // The popup shown now (also one closing in this frame), or null.
    ModalPopup* popup() const;
    // Shows tab page key. Inside a tab press a page already built is reused (build is not called) and the body
    // scrolls to the top; otherwise every page is freed and the page is built again with build.
    void open_page(int key, const std::function<void()>& build);
    // Builds the pages of builders (index = key) hidden, one every PREBUILD_FRAMES frames; a page built meanwhile
    // is skipped, and nothing is built once the page has left the screen.
    void prebuild_pages(std::vector<std::function<void()>> builders);
    // Shows only bar in the side column (adding it the first time); null hides the column.
    void set_sidebar(Control* bar);
    // Frees everything in content (hidden at once, gone at the end of the frame).
    void clear_content();
    // A row of tab buttons, the first styled active; a press plays "click", restyles the row and calls on_select
    // with the index while _switching_tab is set. The caller adds the row (to header).
    std::unique_ptr<HBoxContainer> make_tabs(const std::vector<std::string>& labels,
                                             std::function<void(int)> on_select);
    // Writes the medal and charm counters; pages call it after spending or earning.
    void _refresh_medals();

    // ---- the frame of every full screen ----
    // How a screen's frame looks: the shade over the backdrop, the margins inside the safe area and the column's
    // spacing.
    struct FrameLook {
        double shade = 0.4;
        double side = 22, top = 24, bottom = 22;
        int separation = 12;
    };
    // Builds under screen the frame this page, campaign select and the city share: the menus' night backdrop, a
    // shade over it, margins inside the safe area, and the column the screen fills, which is returned. The backdrop
    // is handed back through backdrop when asked, for screens that colour their sky.
    static VBoxContainer* add_frame(Control& screen, const FrameLook& look, Backdrop** backdrop = nullptr);

    // ---- static factories ----
    static std::unique_ptr<PanelContainer> currency_pill(std::unique_ptr<Control> icon, std::unique_ptr<Label> label);
    // A dark card panel with an accent-toned border.
    static std::unique_ptr<PanelContainer> panel(const Color& accent, double min_h = 0);
    static std::unique_ptr<HBoxContainer> level_pips(int level, int max_level, const Color& colour);
    static std::unique_ptr<Button> side_button(std::string text, bool active);
    static void style_side(Button& button, bool active);
    static void style_tab(Button& button, bool active);
    // A buy button showing the text, the medal price and, when charm_cost > 0, the charm price.
    static std::unique_ptr<Button> cost_button(std::string text, int64_t cost, bool enabled, const Color& accent,
                                               double height = 60, int64_t charm_cost = 0);
    // The tab rows' font size for a count of tabs: 28 up to 3, 22 for 4, 16 for 5 or more.
    static int tab_font_size(size_t count);

    // ---- what derived pages read and write ----
    // Where the page adds its widgets (the shown tab page while tabs are used).
    VBoxContainer* content = nullptr;
    // Between the counters and the body: tab rows and intro texts.
    VBoxContainer* header = nullptr;
    // Side column left of the body, hidden until set_sidebar shows a bar.
    VBoxContainer* side = nullptr;
    ScrollContainer* _scroll = nullptr;
    Control* _popup_layer = nullptr;
    // True only while the handler of a tab press runs.
    bool _switching_tab = false;

    // Parts, for tests and tools.
    Label* medal_label() const;
    Label* charm_label() const;
    Button* back_button() const;
    // The page of key, or null.
    VBoxContainer* page(int key) const;
    bool is_set_up() const { return _set_up; }

    void on_enter() override;
    void on_exit() override;
    void update(double dt) override;

protected:
    // Called last in the set-up: the page builds itself.
    virtual void _build() {}
    // The page title, already looked up.
    virtual std::string _title() const { return ""; }
    // True adds the charm counter.
    virtual bool _show_charms() const { return false; }

private:
    void _set_up_frame();
    VBoxContainer* _new_page(int key);
    void _free_pages();
    // Leaves the page for the main menu.
    void _go_menu();

    bool _set_up = false;
    Handle<Label> _medal_label;
    Handle<Label> _charm_label;
    Handle<Button> _back;
    VBoxContainer* _page_root = nullptr;
    std::vector<std::pair<int, Handle<VBoxContainer>>> _pages;

    // The background builder: what remains to build and the frames until the next.
    std::vector<std::function<void()>> _prebuild;
    size_t _prebuild_next = 0;
    int _prebuild_wait = 0;
};
