// BattleHud, the three small popups: the wall menu, the pause menu with the sound, music and battery-saver switches
// and the way back to the main menu, and the revive offer of a lost night.

#include <string>

#include "battle/battle.h"
#include "battle/hud/battle_hud.h"
#include "engine/ui/button.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/sfx.h"
#include "ui/modal_popup.h"
#include "ui/ui_theme.h"

namespace {

// The scrap colour, for the wall's option.
constexpr Color WALL_ACCENT{0.76, 0.48, 0.23, 1};

// These texts pass through the translator inside _sound_label, so the first label and each later
// refresh of a switch come from the same key.
constexpr std::string_view SOUND = "Âm thanh";
constexpr std::string_view MUSIC = "Nhạc nền";
constexpr std::string_view BATTERY = "Tiết kiệm pin";

} // namespace

// Name and state are translated separately and joined here. With texts the translator leaves
// unchanged, the sound switch reads "Âm thanh: BẬT" when on and "Âm thanh: TẮT" when off.
std::string BattleHud::_sound_label(std::string_view name, bool on) {
    return Loc::t(name) + ": " + Loc::t(on ? "BẬT" : "TẮT");
}

// ---- wall menu --------------------------------------------------------------------------------------------------

void BattleHud::show_wall_menu(int wall_index) {
    Battle* b = battle();
    const GameState* gs = GameState::get();
    if (!b || !gs)
        return;
    // A wall with no entry in the map counts as durability 0, the same as a destroyed one, so both
    // get the build option below.
    const auto it = gs->walls.find(wall_index);
    const int durability = it == gs->walls.end() ? 0 : it->second;
    const int full = gs->wall_max_hp();
    // The option callbacks run later, when the HUD may be gone. They hold a handle instead of a
    // raw this and look up both the HUD and its battle at the moment of the press.
    Handle<BattleHud> self(this);
    std::string body;
    PopupOption option;
    if (durability <= 0) {
        body = Loc::tf("Tường chặn quái đi bộ cho tới khi bị phá. Quái bay bay qua được.\nĐộ bền: %d", full);
        // Whether the option can be pressed is settled once, as the popup opens. The press itself
        // goes through try_build_wall.
        option = PopupOption(
            Loc::tf("Xây tường: %s", GameState::cost_to_text(GameState::WALL_BUILD_COST)), WALL_ACCENT,
            [self, wall_index] {
                if (BattleHud* h = self.get(); h && h->battle())
                    h->battle()->try_build_wall(wall_index);
            },
            gs->can_afford(GameState::WALL_BUILD_COST));
    } else {
        body = Loc::tf("Độ bền: %d/%d", durability, full);
        // Repair needs both a damaged wall and enough resources. At 40/40 the option is disabled
        // however much the player owns, while at 39/40 the cost decides.
        option = PopupOption(
            Loc::tf("Sửa tường: %s", GameState::cost_to_text(GameState::WALL_REPAIR_COST)), WALL_ACCENT,
            [self, wall_index] {
                if (BattleHud* h = self.get(); h && h->battle())
                    h->battle()->try_repair_wall(wall_index);
            },
            durability < full && gs->can_afford(GameState::WALL_REPAIR_COST));
    }
    std::vector<PopupOption> options;
    options.push_back(std::move(option));
    _open_popup(ModalPopup::create(Loc::t("Tường Chắn"), body, std::move(options)));
}

// ---- pause menu -------------------------------------------------------------------------------------------------

void BattleHud::show_pause_menu() {
    Battle* b = battle();
    if (!b)
        return;
    // The battle stops before the popup is built and stays stopped until the closed handler below
    // clears the flag.
    b->paused = true;
    // Reset on every opening, because a flag left true would keep the closed handler from resuming
    // the battle.
    _leaving = false;
    const Sfx* sfx = Sfx::get();
    auto popup = ModalPopup::create(
        Loc::t("Tạm dừng"), Loc::t("Tiến trình được lưu vào đầu mỗi NGÀY.\nThoát bây giờ sẽ chơi lại đêm này từ đầu."),
        {}, false);
    Handle<BattleHud> self(this);
    popup->add_option({Loc::t("Tiếp tục"), UITheme::GOOD});
    // Turns a member function into an option callback. The pointer is bound now, but the HUD is
    // resolved at each press, so a press after the HUD has gone does nothing.
    auto toggle = [self](void (BattleHud::*fn)()) {
        return [self, fn] {
            if (BattleHud* h = self.get())
                (h->*fn)();
        };
    };
    // The three switch buttons are kept as members so that _update_sound_buttons can rewrite their
    // text while the menu stays open. Without a sound service the labels start as off.
    _btn_sfx = popup->add_option(
        {_sound_label(SOUND, sfx && sfx->sfx_on()), UITheme::NONE, toggle(&BattleHud::_toggle_sfx), true, true});
    _btn_music = popup->add_option(
        {_sound_label(MUSIC, sfx && sfx->music_on()), UITheme::NONE, toggle(&BattleHud::_toggle_music), true, true});
    _btn_battery = popup->add_option({_sound_label(BATTERY, sfx && sfx->battery_saver()), UITheme::NONE,
                                      toggle(&BattleHud::_toggle_battery), true, true});
    // Taken while popup still owns the menu, since the pointer is moved away at the end. The
    // handle lets the option close the menu without owning it.
    Handle<ModalPopup> menu(popup.get());
    // Kept open by the option itself, so that the battle is known to be leaving before the popup closes: the night
    // must stay still until the scene has changed.
    popup->add_option({Loc::t("Về menu chính"), UITheme::NONE,
                       [self, menu] {
                           BattleHud* h = self.get();
                           if (!h)
                               return;
                           h->_leaving = true;
                           if (ModalPopup* p = menu.get())
                               p->close();
                           h->_go(GameState::SCENE_MENU);
                       },
                       true, true});
    // This is the one place here that resumes the battle, so whichever way the menu closes the
    // night goes on, except when _leaving is set. It has to be connected before the popup is
    // handed over.
    popup->closed.connect(this, [self] {
        BattleHud* h = self.get();
        if (h && !h->_leaving && h->battle())
            h->battle()->paused = false;
    });
    _open_popup(std::move(popup));
}

// The three toggles share one pattern: flip the value in the sound service, then rebuild the
// labels from what the service now reports. Without a service nothing changes.
void BattleHud::_toggle_sfx() {
    if (Sfx* sfx = Sfx::get())
        sfx->set_sfx_on(!sfx->sfx_on());
    _update_sound_buttons();
}

void BattleHud::_toggle_music() {
    if (Sfx* sfx = Sfx::get())
        sfx->set_music_on(!sfx->music_on());
    _update_sound_buttons();
}

void BattleHud::_toggle_battery() {
    if (Sfx* sfx = Sfx::get())
        sfx->set_battery_saver(!sfx->battery_saver());
    _update_sound_buttons();
}

// Reads all three states afresh, so any toggle can call it without saying what changed. Without an
// open popup or a sound service it leaves the buttons alone.
void BattleHud::_update_sound_buttons() {
    const Sfx* sfx = Sfx::get();
    if (!has_popup() || !sfx)
        return;
    const std::pair<Button*, std::string> labels[] = {
        {_btn_sfx.get(), _sound_label(SOUND, sfx->sfx_on())},
        {_btn_music.get(), _sound_label(MUSIC, sfx->music_on())},
        {_btn_battery.get(), _sound_label(BATTERY, sfx->battery_saver())},
    };
    for (const auto& [button, text] : labels) {
        // The stored buttons belong to the popup, so a handle may come back empty and is skipped.
        if (!button)
            continue;
        button->text = text;
        button->redraw();
    }
}

// ---- revive offer -----------------------------------------------------------------------------------------------

void BattleHud::offer_revive(std::function<void()> accept, std::function<void()> decline) {
    // Nothing is spent here. The charm count is read once for the text, and what follows either
    // choice is left to the two callbacks.
    auto popup =
        ModalPopup::create(Loc::t("Lõi thành đã vỡ!"),
                           Loc::tf("Dùng 1 Bùa Hồi Sinh để chơi lại đêm này từ đầu, không mất Hy Vọng? (còn %d)",
                                   LiveOps::inv("con_revive")),
                           {}, false);
    popup->set_accent(UITheme::GOOD);
    // Both callbacks are moved into the options and are not to be used again in this function.
    popup->add_option({Loc::t("Dùng Bùa Hồi Sinh"), UITheme::GOOD, std::move(accept)});
    popup->add_option({Loc::t("Chấp nhận thất bại"), UITheme::NONE, std::move(decline)});
    _open_popup(std::move(popup));
}
