// EventsScreen, the fortune wheel page: the drawn wheel under its banner, the line toward the guaranteed big
// prize, the ×1 and ×5 spins (the free spin of the day first), the question when tickets are short and the ticket
// purchase paid in charms. A spin's prizes are granted before the wheel turns; the wheel only presents them.

#include <algorithm>

#include "art/art.h"
#include "engine/core/format.h"
#include "engine/core/tree.h"
#include "engine/ui/center_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/events_screen.h"
#include "menu/pass_screen.h"
#include "services/live_ops.h"
#include "services/sfx.h"
#include "services/transition.h"
#include "ui/charm_icon.h"
#include "ui/fantasy_button.h"
#include "ui/fortune_wheel.h"
#include "ui/live_banner.h"
#include "ui/modal_popup.h"
#include "ui/red_dot.h"
#include "ui/reward_popup.h"
#include "ui/toast.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color WHEEL_ACCENT{0.95, 0.45, 0.35};
constexpr Color GOLD{1.0, 0.75, 0.3};
constexpr Color PITY{1.0, 0.85, 0.5};
constexpr Color SHORT{1.0, 0.55, 0.45};
constexpr Color PRICE{1.0, 0.86, 0.45};
// The inventory key that LiveOps::inv takes for the ticket count, both on the banner and in the
// purchase question.
constexpr std::string_view TICKET = "con_spin";

// The medals and charms of a receipt as one line, "" when it holds neither.
std::string winnings(const Json& receipt) {
    // Amounts of zero or less are left out instead of being passed on as 0, so medals 50 with
    // charms 0 hands reward_text just {"medals": 50}.
    Json r = Json::object();
    if (const int64_t m = json::get_int(receipt, "medals", 0); m > 0)
        r["medals"] = m;
    if (const int64_t c = json::get_int(receipt, "charms", 0); c > 0)
        r["charms"] = c;
    return LiveOps::reward_text(r);
}

} // namespace

// ---- the page -------------------------------------------------------------------------------------------------

void EventsScreen::_wheel() {
    std::unique_ptr<LiveBanner> banner =
        LiveBanner::make("wheel", Loc::t("Vòng Quay Vận Mệnh"), "", WHEEL_ACCENT, LiveOps::day());
    banner->name = "WheelBanner";
    // The count is read once, while the page is built. A finished spin and a purchase both end in
    // _show(TAB_WHEEL), so that the page shows the new number.
    banner->set_ticket_count(LiveOps::inv(TICKET));
    content->add_child(std::move(banner));

    auto* centre = content->add<CenterContainer>();
    centre->mouse_filter = MouseFilter::Ignore;
    auto* wheel = centre->add<FortuneWheel>();
    wheel->custom_minimum_size = {WHEEL_SIZE, WHEEL_SIZE};
    // _spin looks the wheel up through this handle at press time and copes with it being gone,
    // because content owns the wheel and may drop it.
    _wheel_view = wheel;

    Label* pity = UITheme::add_to(
        *content,
        UITheme::make_heading(Loc::tf("Còn %d lượt nữa chắc chắn trúng quà lớn", LiveOps::spins_to_pity()), 20, PITY));
    pity->name = "PityLine";
    pity->autowrap = AutowrapMode::WordSmart;

    auto* row = content->add<HBoxContainer>();
    row->name = "SpinRow";
    row->set_separation(12);
    // Both buttons' callbacks share this one list. It is still empty when the ×1 button is made,
    // but since the callback holds the pointer and not a copy, a press on ×1 also finds the ×5
    // button added after it.
    auto buttons = std::make_shared<std::vector<Handle<FantasyButton>>>();
    row->add_child(_spin_button(1, buttons));
    row->add_child(_spin_button(5, buttons));
}

std::unique_ptr<FantasyButton> EventsScreen::_spin_button(int64_t n, SpinButtons buttons) {
    // Only the ×1 button can carry the free label; the ×5 button always reads as a paid spin.
    const bool free = n == 1 && LiveOps::can_spin_free();
    auto b = FantasyButton::make(free ? Loc::t("Quay miễn phí") : Loc::tf("Quay x%d", n), 84,
                                 FantasyButton::Kind::PRIMARY, true, 30);
    b->name = "Spin" + std::to_string(n);
    b->size_flags_h = SIZE_EXPAND_FILL;
    UITheme::_disabled_feedback(*b);
    if (n == 1)
        RedDot::watch(
            b.get(), [] { return LiveOps::can_spin_free(); }, this);
    // The list holds handles, not owning pointers. The button's callback keeps the list alive, so
    // owning entries here would form a cycle that keeps the buttons from being freed.
    buttons->emplace_back(b.get());
    b->pressed.connect(this, [this, n, buttons] { _spin(n, *buttons); });
    return b;
}

void EventsScreen::_spin(int64_t n, const std::vector<Handle<FantasyButton>>& buttons) {
    // One spin at a time: the flag is set once the prizes are granted and cleared by _spin_over or
    // on_exit. Without it a second press during the turn would pay for and grant another spin.
    if (_spinning)
        return;
    // A shortage is caught before anything is spent, and the missing number goes on to the
    // question and from there to the slider's starting value.
    if (!LiveOps::can_spin_x(n)) {
        _play("denied");
        _ask_buy_tickets(LiveOps::tickets_short(n));
        return;
    }
    const std::vector<int> segments = LiveOps::spin_x(n);
    // An empty result counts as a refused spin. Returning before _spinning is set leaves the
    // buttons usable.
    if (segments.empty()) {
        _play("denied");
        return;
    }
    // The button's own press sound is the spin's click.
    _spinning = true;
    // Both buttons are switched off, whichever was pressed; a handle whose button is gone is
    // skipped.
    for (const Handle<FantasyButton>& h : buttons)
        if (FantasyButton* b = h.get())
            b->disabled = true;
    FortuneWheel* wheel = _wheel_view.get();
    // With no wheel there is no turn and no callback to wait for, so the spin is ended at once.
    // Otherwise _spinning would stay true and block the next press.
    if (!wheel) {
        _spin_over(false);
        return;
    }
    Handle<EventsScreen> self(this);
    // The wheel can stop at just one place, so a ×5 spin turns to the last of its results:
    // segments 2, 7, 1, 4, 3 end on 3. The callback holds a handle because the page may be gone
    // when the wheel stops.
    wheel->spin_to(segments.back(), [self] {
        if (EventsScreen* page = self.get())
            page->_spin_over(true);
    });
}

void EventsScreen::_spin_over(bool wheel_alive) {
    // Cleared before anything is shown, so the page that _show brings up accepts a new spin.
    _spinning = false;
    if (wheel_alive) {
        _celebrate();
        _show(TAB_WHEEL);
        return;
    }
    // The wheel's page was rebuilt under the spin: what it won is shown now, unless a celebration already did.
    const Json receipt = LiveOps::take_receipt();
    if (RewardPopup::cells(receipt).empty())
        return;
    _play("research");
    open_popup(RewardPopup::make(receipt));
}

// Outside a spin there is nothing to report. During one, the wheel's callback can no longer
// present the prizes, so the receipt is taken here and turned into text.
void EventsScreen::on_exit() {
    MenuScreen::on_exit();
    if (!_spinning)
        return;
    _spinning = false;
    // Leaving during a spin: the prizes are granted already, so the next screen tells the player what they were.
    const std::string won = winnings(LiveOps::take_receipt());
    Tree* tree = Tree::current();
    if (won.empty() || !tree || !tree->in_frame())
        return;
    // This page is on its way out, so the toast is tied to a persistent node that outlives it. The
    // callback captures the title and text by value, touches nothing of the page, and frees the
    // node once the toast is shown.
    Node* courier = tree->add_persistent<Node>();
    courier->name = "WheelWinnings";
    Handle<Node> h(courier);
    const std::string title = Loc::t("Vòng Quay Vận Mệnh");
    Transition::on_reveal(*courier, [h, title, won] {
        _toast(title, won);
        if (Node* n = h.get())
            n->free_later();
    });
}

// ---- tickets --------------------------------------------------------------------------------------------------

void EventsScreen::_ask_buy_tickets(int64_t short_by) {
    std::unique_ptr<ModalPopup> popup = ModalPopup::create(
        Loc::t("Không đủ Vé Quay"),
        Loc::tf("Bạn cần thêm %d Vé Quay (đang có %d). Mua thêm Vé Quay không?", short_by, LiveOps::inv(TICKET)));
    popup->name = "TicketQuestion";
    popup->set_accent(GOLD);
    Handle<EventsScreen> self(this);
    popup->add_option({Loc::t("Có"), UITheme::WARN, [self, short_by] {
                           // The page is looked up twice, here and again in the deferred step,
                           // because it can disappear between the press and the moment the second
                           // popup opens.
                           EventsScreen* page = self.get();
                           if (!page || !page->tree())
                               return;
                           // After the press that closed the question has been handled.
                           page->tree()->after(0, page, [self, short_by] {
                               if (EventsScreen* p = self.get())
                                   p->_open_buy_tickets(short_by);
                           });
                       }});
    open_popup(std::move(popup));
}

void EventsScreen::_open_buy_tickets(int64_t start) {
    std::unique_ptr<ModalPopup> popup = ModalPopup::create(
        Loc::t("Mua Vé Quay"), Loc::tf("Kéo để chọn số vé muốn mua (tối đa %d vé mỗi lần).", LiveOps::TICKET_BUY_MAX));
    popup->name = "BuyTicketsPopup";
    popup->set_accent(GOLD);
    Handle<ModalPopup> handle(popup.get());

    // add_content takes ownership and returns the added node as a more general type. The cast is
    // valid because the label is made in the same expression; the slider and the button below
    // follow the same pattern.
    Label* amount = static_cast<Label*>(popup->add_content(UITheme::make_title("", 34, {1.0, 0.88, 0.6})));
    amount->name = "TicketAmount";
    auto slider = std::make_unique<PassScreen::TierSlider>();
    slider->name = "TicketSlider";
    slider->max_value = LiveOps::TICKET_BUY_MAX;
    // The slider opens at the number of missing tickets, held between 1 and the purchase limit: 3
    // missing opens at 3, 0 opens at 1, and a number above the limit opens at the limit.
    slider->set_value(std::clamp<int64_t>(start, 1, LiveOps::TICKET_BUY_MAX));
    slider->col = GOLD;
    slider->custom_minimum_size = {580, 96};
    slider->size_flags_h = SIZE_SHRINK_CENTER;
    auto* s = static_cast<PassScreen::TierSlider*>(popup->add_content(std::move(slider)));

    auto price_row = std::make_unique<HBoxContainer>();
    price_row->alignment = BoxAlign::Center;
    price_row->set_separation(6);
    price_row->mouse_filter = MouseFilter::Ignore;
    Label* price = UITheme::add_to(*price_row, UITheme::make_heading("", 30, PRICE, HAlign::Left));
    price->name = "Price";
    price->set_font(Art::bold_font());
    price->size_flags_v = SIZE_SHRINK_CENTER;
    std::unique_ptr<CharmIcon> icon = CharmIcon::make(32);
    icon->size_flags_v = SIZE_SHRINK_CENTER;
    price_row->add_child(std::move(icon));
    popup->add_content(std::move(price_row));
    Label* line =
        static_cast<Label*>(popup->add_content(UITheme::make_label("", 17, UITheme::TEXT_DIM, HAlign::Center)));
    line->name = "BalanceLine";
    auto buy = FantasyButton::make("", 76, FantasyButton::Kind::PRIMARY, true, 30);
    buy->name = "BuyTicketsButton";
    buy->set_chamfered(false);
    UITheme::_disabled_feedback(*buy);
    auto* button = static_cast<FantasyButton*>(popup->add_content(std::move(buy)));

    Handle<Label> h_amount(amount), h_price(price), h_line(line);
    Handle<FantasyButton> h_button(button);
    Handle<PassScreen::TierSlider> h_slider(s);
    // Recomputes the popup's texts and the button's state from the slider. It holds handles and
    // checks each one, so a widget that is already gone is skipped.
    auto refresh = [h_amount, h_price, h_line, h_button, h_slider] {
        PassScreen::TierSlider* sl = h_slider.get();
        if (!sl)
            return;
        const int64_t k = sl->value();
        const int64_t cost = LiveOps::TICKET_PRICE * k;
        const int64_t balance = LiveOps::charms();
        const bool ok = LiveOps::can_buy_tickets(k);
        if (Label* l = h_amount.get())
            l->text = Loc::tf("×%d Vé Quay", k);
        if (Label* l = h_price.get())
            l->text = std::to_string(cost);
        if (FantasyButton* b = h_button.get()) {
            b->disabled = !ok;
            b->set_kind(ok ? FantasyButton::Kind::PRIMARY : FantasyButton::Kind::NORMAL);
            b->text = Loc::tf("Mua %d vé", k);
        }
        if (Label* l = h_line.get()) {
            // With a price of 20, 3 tickets cost 60, and a balance of 45 gives "15 more needed".
            // The floor of 0 matters when the purchase is refused although the balance covers the
            // cost; the difference would then be negative.
            l->text = ok ? Loc::tf("Bạn có %d Huyết Ngọc", balance)
                         : Loc::tf("Cần thêm %d Huyết Ngọc", std::max<int64_t>(0, cost - balance));
            l->set_font_color(ok ? UITheme::TEXT_DIM : SHORT);
        }
    };
    // The labels and the button were created with empty texts and the slider's value was set
    // before the signal is connected, so this first call fills them in.
    refresh();
    s->changed_value.connect(s, [refresh](int64_t) { refresh(); });
    // The amount is read from the slider at the press, and buy_tickets decides again whether the
    // purchase goes through. A refusal leaves the popup open so that another number can be tried.
    button->pressed.connect(this, [this, handle, h_slider] {
        PassScreen::TierSlider* sl = h_slider.get();
        const int64_t k = sl ? sl->value() : 0;
        if (!sl || !LiveOps::buy_tickets(k)) {
            _play("denied");
            return;
        }
        _play("upgrade");
        _toast(Loc::t("Mua thành công!"), Loc::tf("×%d Vé Quay", k));
        if (ModalPopup* p = handle.get())
            p->close();
        // Shows the wheel page again so that the banner counts the new tickets. The spin itself is
        // not started; the player presses the button again.
        _show(TAB_WHEEL);
    });
    open_popup(std::move(popup));
}
