#pragma once
// The game's only popup: a full-screen layer that dims what lies beneath, takes every touch, and shows one centred
// bronze-framed panel with an optional title and body, whatever its caller adds, option buttons and, when the
// player may dismiss it, "Đóng" last. A host makes it with create, adds to it, puts it into its popup layer and
// listens to closed; the popup never stacks or queues popups itself. It plays "popup" and grows in when shown.
//
//     auto popup = ModalPopup::create(Loc::t("Xác nhận mua"), Loc::t("Dùng 200 Huyết Ngọc?"));
//     popup->add_option({Loc::t("Đồng ý"), UITheme::GOOD, [] { buy(); }});
//     popup->closed.connect(host, [host] { host->unpause(); });
//     host->open_popup(std::move(popup));

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/ui/control.h"
#include "engine/ui/style_box.h"

class Button;
class HBoxContainer;
class Label;
class PanelContainer;
class VBoxContainer;

// One option button of a popup.
struct PopupOption {
    PopupOption() = default;
    PopupOption(std::string text_, const Color& accent_ = {0, 0, 0, 0}, std::function<void()> callback_ = {},
                bool enabled_ = true, bool keep_open_ = false)
        : text(std::move(text_)), accent(accent_), callback(std::move(callback_)), enabled(enabled_),
          keep_open(keep_open_) {}

    // Already looked up by the caller.
    std::string text;
    // Picks the button's kind as the kit buttons do; alpha 0 for none.
    Color accent{0, 0, 0, 0};
    // Runs when the button is pressed, after the popup closed unless keep_open is set.
    std::function<void()> callback;
    // False: the button is disabled and a press only gets the refusal feedback.
    bool enabled = true;
    // True: pressing leaves the popup open (the callback may close it).
    bool keep_open = false;
};

class ModalPopup : public Control {
public:
    static constexpr double MIN_WIDTH = 640;
    static constexpr double OPTION_HEIGHT = 76;
    static constexpr double CLOSE_HEIGHT = 64;

    // Title and body are left out when empty; each option is added by add_option in order; a dismissable popup
    // ends with "Đóng" and closes on a tap beside the panel.
    static std::unique_ptr<ModalPopup> create(std::string title, std::string body,
                                              std::vector<PopupOption> options = {}, bool can_dismiss = true);

    ModalPopup();

    // The player may dismiss it (close button, tap outside).
    bool dismissable = true;
    // No frame and no ornaments (make_bare).
    bool is_bare() const { return _bare; }

    // A kit button 76 px high, placed above "Đóng"; disabled when the option is. The caller may change it later.
    Button* add_option(PopupOption option);
    // Two kit buttons sharing a row equally, left then right; both always enabled and always closing.
    HBoxContainer* add_option_row(PopupOption left, PopupOption right);
    // Any widget, placed above "Đóng".
    Control* add_content(std::unique_ptr<Control> widget);
    // Puts the widget before the title in a centred row; the title stops wrapping. Nothing on a popup without a
    // title (the widget is dropped).
    void set_header_icon(std::unique_ptr<Control> widget);
    // A frame of bronze lerped toward the colour, with a halo of it.
    void set_accent(const Color& colour);
    // No frame, ornaments or minimum width; "Đóng" hidden; the dim stays.
    void make_bare();
    // Dismissable; "Đóng" removed for good; a tap anywhere that no button takes closes it; a pulsing hint last.
    void tap_anywhere_to_close();
    // Emits closed once and frees the popup at the end of the frame; nothing when it is already closing.
    void close();
    bool is_closing() const { return _closing; }

    // The panel's style box.
    static StyleBox frame_style(const Color& border);
    // The inner rules, the top glow, the corner and edge diamonds, over a panel of that size.
    static void draw_ornaments(Canvas& canvas, Vec2 size);

    // Emitted once when the popup closes: by close, or when its host frees it in any other way.
    Signal<> closed;

    // Parts, for hosts and tests.
    Control* dim() const;
    PanelContainer* panel() const;
    VBoxContainer* column() const;
    Button* close_button() const;
    Label* title_label() const;

    void on_enter() override;
    void on_exit() override;
    void update(double dt) override;
    void gui_input(InputEvent& event) override;

private:
    // Adds a widget to the column above the closing elements ("Đóng", or the tap hint).
    void _insert(std::unique_ptr<Control> widget);
    void _option_pressed(const PopupOption& option);

    Handle<Control> _dim;
    Handle<PanelContainer> _panel;
    Handle<VBoxContainer> _column;
    Handle<Button> _close;
    Handle<Label> _title;
    Handle<Label> _hint;
    bool _bare = false;
    bool _closing = false;
    // Opening: set on entering, started once a layout has given the panel its size.
    bool _opening = false;
    uint64_t _entered_frame = 0;
};
