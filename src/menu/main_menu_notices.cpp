// MainMenu: the notices shown right after the hub is built (level-ups and achievements from the profile's progress
// notes, a newer version, the service's announcement) and the supply chest under the profile button.

#include <algorithm>

#include "data/achievements.h"
#include "engine/core/format.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"
#include "engine/platform/os.h"
#include "engine/ui/label.h"
#include "loc/loc.h"
#include "menu/boot_screen.h"
#include "menu/main_menu.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/net.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "ui/medallion_button.h"
#include "ui/modal_popup.h"
#include "ui/progress_popup.h"
#include "ui/reward_popup.h"
#include "ui/toast.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color SUPPLY_COLOUR{1.0, 0.75, 0.3};
constexpr Color STREAK_COLOUR{1.0, 0.62, 0.25};

void play(std::string_view sound) {
    if (Sfx* sfx = Sfx::get())
        sfx->play(sound);
}

std::string achievement_name(const Json& id) {
    // An id without an achievement entry is shown as it is, so the toast still names something.
    const Achievement* a = Achievements::find(json::to_string(id, ""));
    return a ? Loc::t(a->name) : json::to_string(id, "");
}

} // namespace

// ---- progress notes ---------------------------------------------------------------------------------------------

void MainMenu::_show_progress_notes() {
    Profile* profile = Profile::get();
    // Outside the tree the notes are left untaken and stay with the profile for a later visit.
    if (!is_inside_tree() || !profile || !profile->notes_pending())
        return;
    const Json notes = profile->take_notes();
    // The popups and the toast are independent: level-ups go through the chain, while achievements
    // are announced below even if the chain is empty.
    _show_popup_chain(ProgressPopup::make_all(notes));

    const Json& ach = json::get_array(notes, "ach");
    Toast* toast = Toast::get();
    if (!toast || ach.empty())
        return;
    if (ach.size() == 1) {
        toast->show_message(Loc::tf("Thành tựu: %s", achievement_name(ach[0])),
                            Loc::t("Vào Sưu Tập › Thành Tựu để nhận quà"));
        return;
    }
    std::string names;
    // At most three names are listed, joined by commas, and an ellipsis marks the rest. Five
    // achievements give a title with 5 and three names followed by the ellipsis; exactly three
    // give no ellipsis.
    for (size_t i = 0; i < std::min<size_t>(3, ach.size()); i++)
        names += (i ? ", " : "") + achievement_name(ach[i]);
    if (ach.size() > 3)
        names += " …";
    toast->show_message(Loc::tf("Đạt %d thành tựu mới", static_cast<int64_t>(ach.size())), names);
}

void MainMenu::_show_popup_chain(std::vector<std::unique_ptr<ModalPopup>> popups) {
    // This is also how a chain ends: the call made after the last popup closes arrives with an
    // empty list and lets clicks through to the hub again. If the menu has left the tree, the
    // remaining popups are destroyed with the parameter.
    if (popups.empty() || !is_inside_tree()) {
        _layer_takes_input(false);
        return;
    }
    std::unique_ptr<ModalPopup> first = std::move(popups.front());
    popups.erase(popups.begin());
    play("research");
    // The rest waits in the closing handler; the popup owns it through the connection.
    auto rest = std::make_shared<std::vector<std::unique_ptr<ModalPopup>>>(std::move(popups));
    // Connected before the popup opens, so its closing cannot be missed. With three popups the
    // chain runs as 3, 2, 1 and then 0 left, each closing starting the next call.
    first->closed.connect(this, [this, rest] {
        if (!tree())
            return;
        // The delayed call may run after the menu is gone, so it goes through a Handle instead of
        // using this directly.
        Handle<MainMenu> self(this);
        // The next popup enters after this one has left the layer.
        tree()->after(0, this, [self, rest] {
            if (MainMenu* m = self.get())
                m->_show_popup_chain(std::move(*rest));
        });
    });
    _open_popup(std::move(first));
    _layer_takes_input(true);
}

// ---- online notices ---------------------------------------------------------------------------------------------

void MainMenu::_online_notices() {
    // An open popup is not replaced by a notice. Nothing is marked as shown on this path, so a
    // later config_changed can still bring the notice up.
    if (!is_inside_tree() || popup())
        return;
    Net* net = Net::get();
    GameState* gs = GameState::get();
    if (!net || !gs)
        return;

    const Json info = net->update_info();
    // The flag in GameState limits the update notice to once per program run, even if the hub is
    // rebuilt. Once it is set, later calls fall through to the announcement.
    if (!info.empty() && !gs->menu.update_shown) {
        gs->menu.update_shown = true;
        std::string body = Loc::tf("Đã có phiên bản %s. Tải về để nhận nội dung và bản sửa lỗi mới nhất.",
                                   json::get_string(info, "name", ""));
        const std::string notes = json::get_string(info, "notes", "");
        if (!notes.empty())
            body += "\n\n" + notes;
        std::vector<PopupOption> options;
        // Only a web page is opened here: a package download is the phone's installer's, never the browser's.
        const std::string page = BootScreen::desktop_page(info, net->base_url());
        // Without a page the popup still tells of the version but gets no download option.
        if (!page.empty())
            options.push_back({Loc::t("Tải về"), UITheme::GOOD, [this, page] {
                                   if (open_url)
                                       open_url(page);
                               }});
        _open_popup(ModalPopup::create(Loc::t("Có bản mới!"), body, std::move(options)));
        // The announcement waits for a later check.
        return;
    }

    const Json ann = net->announcement();
    Profile* profile = Profile::get();
    if (ann.empty() || !profile)
        return;
    const std::string id = json::get_string(ann, "id", "");
    // Only the last announcement's id is remembered, so a new id shows again while a repeated one
    // stays silent.
    if (id == json::get_string(profile->data, "ann_seen", ""))
        return;
    // Recorded before it shows, so that it never returns even if the game stops with the popup open.
    profile->data["ann_seen"] = id;
    profile->save();
    _open_popup(ModalPopup::create(json::get_string(ann, "title", ""), json::get_string(ann, "text", "")));
}

// ---- the supply chest -------------------------------------------------------------------------------------------

std::string MainMenu::supply_label(int64_t seconds_left) {
    // Hours and two-digit minutes, with seconds dropped: 7500 gives 2:05 and 59 gives 0:00. Only
    // zero or less reads as ready.
    if (seconds_left <= 0)
        return Loc::t("Mở!");
    return fmt("%d:%02d", seconds_left / 3600, (seconds_left % 3600) / 60);
}

void MainMenu::_build_supply() {
    const SafeInsets in = _insets;
    auto chest = MedallionButton::make("gift", "", SUPPLY_COLOUR, 30);
    chest->name = "Supply";
    chest->offset[0] = in.left + 12;
    // The profile button's top (10) and height (96) plus a gap of 4 put the chest 110 below the
    // safe top. Its own size is 84 by 96.
    chest->offset[1] = in.top + 10 + 96 + 4;
    chest->offset[2] = in.left + 12 + 84;
    chest->offset[3] = in.top + 10 + 96 + 4 + 96;
    chest->pressed.connect(chest.get(), [this] { _open_supply(); });
    _btn_supply = chest.get();
    add_child(std::move(chest));

    const int64_t streak = LiveOps::streak();
    // A streak of one day is not worth a label. The text is set once here and, unlike the chest's,
    // is not touched by _refresh_supply.
    if (streak >= 2) {
        Label* label = UITheme::add_to(*this, UITheme::make_heading(Loc::tf("Chuỗi %d ngày", streak),
                                                                    UITheme::FONT_SMALL, STREAK_COLOUR, HAlign::Left));
        label->name = "Streak";
        label->offset[0] = in.left + 12 + 84 + 4;
        label->offset[2] = in.left + 12 + 84 + 4 + 200;
        label->offset[1] = in.top + 10 + 96 + 4 + 30;
        label->offset[3] = in.top + 10 + 96 + 4 + 62;
        _streak = label;
    }
    // Fills in the label and badge now; otherwise they would stay blank until update's first
    // one-second tick.
    _refresh_supply();
}

void MainMenu::_refresh_supply() {
    MedallionButton* chest = _btn_supply.get();
    if (!chest)
        return;
    const int64_t left = LiveOps::supply_left();
    chest->badge = left <= 0;
    const std::string label = supply_label(left);
    // Called every second, but the text changes only about once a minute, so the redraw is limited
    // to a real change.
    if (chest->label_text != label) {
        chest->label_text = label;
        chest->redraw();
    }
}

void MainMenu::_open_supply() {
    const Json got = LiveOps::claim_supply();
    // An empty result means nothing was claimed. The toast then gives the remaining time in hours
    // and minutes, so 7500 seconds reads as 2 and 5.
    if (got.empty()) {
        const int64_t left = LiveOps::supply_left();
        if (Toast* toast = Toast::get())
            toast->show_message(Loc::t("Rương Tiếp Tế"),
                                Loc::tf("Mở lại sau %d giờ %d phút", left / 3600, (left % 3600) / 60));
        return;
    }
    play("research");
    // The receipt is taken after the claim, and the popup shows what it holds.
    std::unique_ptr<ModalPopup> reward = RewardPopup::make(LiveOps::take_receipt(), Loc::t("Rương Tiếp Tế"));
    reward->tap_anywhere_to_close();
    // Gives input back to the hub when the reward closes, matching the _layer_takes_input(true)
    // below. Without it the layer would go on swallowing every press.
    reward->closed.connect(this, [this] { _layer_takes_input(false); });
    _open_popup(std::move(reward));
    _layer_takes_input(true);

    if (MedallionButton* chest = _btn_supply.get()) {
        // The pivot is centred before scaling so that the chest grows and shrinks around its
        // middle and not from a corner.
        chest->center_pivot();
        chest->scale = {1.3, 1.3};
        Handle<MedallionButton> h(chest);
        auto tw = Tween::create(chest);
        tw->tween_method(
              [h](double s) {
                  if (MedallionButton* c = h.get())
                      c->scale = {s, s};
              },
              1.3, 1.0, 0.3)
            .with_trans(Trans::Back)
            .with_ease(Ease::Out);
    }
    // Shows the chest's new countdown at once instead of waiting for the next tick.
    _refresh_supply();
}

// ---- the popup layer --------------------------------------------------------------------------------------------

ModalPopup* MainMenu::_open_popup(std::unique_ptr<ModalPopup> popup) {
    Control* layer = _popup_layer.get();
    if (!layer || !popup)
        return nullptr;
    // Popups still open are told to close before the new one is added, so the loop cannot reach
    // the new one. Those already closing are left to finish.
    for (size_t i = 0; i < layer->child_count(); i++) {
        if (auto* p = dynamic_cast<ModalPopup*>(layer->child(i)); p && !p->is_closing())
            p->close();
    }
    // The layer owns the popup from the next line on. The returned pointer is only for access, and
    // null means there was no layer or no popup to open.
    ModalPopup* raw = popup.get();
    layer->add_child(std::move(popup));
    return raw;
}

ModalPopup* MainMenu::popup() const {
    const Control* layer = _popup_layer.get();
    if (!layer)
        return nullptr;
    for (size_t i = 0; i < layer->child_count(); i++)
        if (auto* p = dynamic_cast<ModalPopup*>(layer->child(i)); p && !p->is_closing())
            return p;
    return nullptr;
}

void MainMenu::_layer_takes_input(bool on) {
    // With Stop the full-screen layer catches presses meant for the hub; with Ignore they pass
    // through to the buttons.
    if (Control* layer = _popup_layer.get())
        layer->mouse_filter = on ? MouseFilter::Stop : MouseFilter::Ignore;
}

MedallionButton* MainMenu::supply_button() const {
    return _btn_supply.get();
}
