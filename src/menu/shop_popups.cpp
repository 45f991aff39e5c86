// ShopScreen, the popups and the purchase: the detail of a good, the contents of a bundle, the purchase
// confirmation, and what the player is told after a purchase or a refusal.

#include <algorithm>

#include "engine/core/tree.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/label.h"
#include "loc/loc.h"
#include "menu/profile_commit.h"
#include "menu/shop_screen.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "services/shop.h"
#include "ui/item_preview.h"
#include "ui/modal_popup.h"
#include "ui/reward_popup.h"
#include "ui/toast.h"
#include "ui/ui_theme.h"

namespace {

void play(std::string_view sound) {
    if (Sfx* sfx = Sfx::get())
        sfx->play(sound);
}

// The message is dropped when there is no Toast instance.
void toast(const std::string& title, const std::string& sub = "") {
    if (Toast* t = Toast::get())
        t->show_message(title, sub);
}

std::string id_of(const Json& e) {
    return json::get_string(e, "id", "");
}

// Any currency other than "charms", a missing one included, is read as medals.
int64_t held(const Json& e) {
    return json::get_string(e, "cur", "") == "charms" ? LiveOps::charms() : Profile::require().medals();
}

// Takes over the control and returns it wrapped. Both the wrapper and the control ignore the
// mouse, so the picture itself does not catch presses.
std::unique_ptr<Control> centred(std::unique_ptr<Control> c) {
    auto centre = std::make_unique<CenterContainer>();
    centre->name = "Picture";
    centre->mouse_filter = MouseFilter::Ignore;
    c->mouse_filter = MouseFilter::Ignore;
    centre->add_child(std::move(c));
    return centre;
}

// The minimum width gives the word wrap a line length to work with.
std::unique_ptr<Label> body_label(std::string text) {
    std::unique_ptr<Label> b = UITheme::make_label(std::move(text), 24, UITheme::TEXT, HAlign::Center);
    b->name = "Body";
    b->autowrap = AutowrapMode::WordSmart;
    b->custom_minimum_size.x = 590;
    return b;
}

} // namespace

// ---- the bundle detail ----------------------------------------------------------------------------------------

void ShopScreen::_buy_option(ModalPopup& p, const Json& e) {
    Handle<ShopScreen> self(this);
    // The popup closes first; the confirmation (or the word that the balance is short) follows at the frame's end.
    Button* buy = p.add_option({Loc::tf("Mua với %d %s", Shop::price_of(e), _cur_name(e)), BUY, [self, e] {
                                    ShopScreen* page = self.get();
                                    if (page && page->tree())
                                        page->tree()->after(0, page, [self, e] {
                                            // The handle is tested a second time because the page
                                            // may have been freed between the press and this
                                            // deferred call.
                                            if (ShopScreen* s = self.get())
                                                s->_confirm_buy(e);
                                        });
                                }});
    buy->name = "BuyWith";
}

// A sold-out bundle still opens and shows its contents, only without the buy option.
void ShopScreen::_bundle_detail(const Json& e) {
    play("click");
    std::unique_ptr<ModalPopup> p = RewardPopup::make(Shop::reward_of(e), Shop::name_of(e));
    if (!Shop::sold_out(e)) {
        _buy_option(*p, e);
    }
    open_popup(std::move(p));
}

// ---- the detail popup -----------------------------------------------------------------------------------------

void ShopScreen::_detail(const Json& e) {
    // Bundles, consumables, tower looks and ids of unknown type have no detail here. They return
    // before the click sound, so such a press stays silent.
    const std::string id = id_of(e);
    const std::string type = LiveOps::item_type(id);
    if (id.starts_with("bundle_") || type.empty() || type == "consumable" || type == "tskin")
        return;
    play("click");
    std::string title = Shop::name_of(e);
    // Drops the five characters of the prefix: "Skin Abc" becomes "Abc". A title that starts
    // differently is kept whole.
    if (type == "skin" && title.starts_with("Skin "))
        title = title.substr(5);
    std::unique_ptr<ModalPopup> p = ModalPopup::create(title, "");
    p->set_accent(GOLD);
    p->add_content(centred(_big_preview(id)));
    if (type != "skin")
        p->add_content(body_label(Shop::desc_of(e)));

    Handle<ShopScreen> self(this);
    auto toggle = [self, id] {
        if (ShopScreen* page = self.get())
            page->_toggle_equip(id);
    };
    // An owned good offers equipping, or taking off when it is worn and its type is listed in
    // UNEQUIPPABLE. A worn good of another type gets neither option. A good not owned offers
    // buying unless it is sold out, in which case the popup only informs.
    if (LiveOps::owns(id)) {
        const bool on = LiveOps::is_equipped(id);
        const bool can_take_off = std::find(UNEQUIPPABLE.begin(), UNEQUIPPABLE.end(), type) != UNEQUIPPABLE.end();
        if (!on)
            p->add_option({Loc::t("Trang bị"), UITheme::GOOD, toggle})->name = "DetailEquip";
        else if (can_take_off)
            p->add_option({Loc::t("Gỡ ra"), UITheme::NONE, toggle})->name = "DetailUnequip";
    } else if (!Shop::sold_out(e)) {
        _buy_option(*p, e);
    }
    open_popup(std::move(p));
}

// ---- the purchase ---------------------------------------------------------------------------------------------

void ShopScreen::_confirm_buy(const Json& e) {
    // Checked before anything is asked, so the confirmation never shows a balance below zero and an entry that
    // ended while the page was open is not offered.
    if (!Shop::is_available(e)) {
        // The page is rebuilt here because its card still shows an entry that has ended. The
        // refusal for a short balance further down leaves the page as it is.
        play("denied");
        toast(Loc::t("Đã ngừng bán"), Shop::name_of(e));
        _show(current_tab());
        return;
    }
    const int64_t price = Shop::price_of(e);
    const std::string cur = _cur_name(e);
    if (!Shop::can_afford(e)) {
        play("denied");
        toast(Loc::t("Không đủ tiền"), Loc::tf("Cần %d %s", price, cur));
        return;
    }
    const int64_t have = held(e);
    const int64_t credit = Shop::skin_pack_credit(e);
    std::string body =
        Loc::tf("Đổi %d %s lấy %s?\nCòn lại sau khi mua: %d %s.", price, cur, Shop::name_of(e), have - price, cur);
    // The credit is an amount of currency, so dividing it by the credit for one tower gives the
    // number of towers: at 50 per tower, 150 reads as 3. This line only adds an explanation; the
    // price and the remaining balance in the text above are not altered by it.
    if (credit > 0) {
        body += "\n";
        body += Loc::tf("Bạn đã có %d tháp lẻ của bộ này: giảm %d %s.", credit / Shop::SKIN_SINGLE_CREDIT, credit, cur);
    }

    std::unique_ptr<ModalPopup> p = ModalPopup::create(Loc::t("Xác nhận mua"), "");
    p->set_accent(GOLD);
    const std::string id = id_of(e);
    std::unique_ptr<Control> picture;
    // The bundle test goes by the id prefix and comes first, then skin packs show their towers,
    // and everything else uses the large preview.
    if (id.starts_with("bundle_"))
        picture = ItemPreview::make(id, {240, 150});
    else if (LiveOps::item_type(id) == "skin")
        picture = _pack_towers(LiveOps::item_value(id), 120);
    else
        picture = _big_preview(id);
    // Raises a low picture to 150 and leaves a taller one alone: 120 becomes 150, 200 stays 200.
    // This has to happen before centred takes the picture over.
    picture->custom_minimum_size.y = std::max(picture->custom_minimum_size.y, 150.0);
    p->add_content(centred(std::move(picture)));
    p->add_content(body_label(std::move(body)));
    Handle<ShopScreen> self(this);
    // The price shown in the text is captured and handed to _buy, so the purchase is made against
    // the figure the player agreed to and not one read later.
    p->add_option({Loc::t("Xác nhận mua"), BUY,
                   [self, e, price] {
                       if (ShopScreen* page = self.get())
                           page->_buy(e, price);
                   }})
        ->name = "ConfirmBuy";
    open_popup(std::move(p));
}

// Runs the purchase inside a profile commit, then reports the result and rebuilds the page in
// either case.
void ShopScreen::_buy(const Json& e, int64_t shown_price) {
    bool refused = false;
    // The flag separates two ways to fail. When Shop::buy refuses, refused is true and the commit
    // is told to fail. When the shop accepted but the commit did not go through, refused stays
    // false, and the toasts below, which speak of the shop's reasons, are skipped.
    const bool bought = ProfileCommit::run([&] {
        refused = !Shop::buy(e, shown_price);
        return !refused;
    });
    if (!bought) {
        play("denied");
        if (refused) {
            // Say why nothing was bought: the page may have been open since before a change.
            const int64_t now = Shop::price_of(e);
            // The order decides which reason is given when several apply: an ended entry comes
            // before a changed price, and that before a short balance. Shown at 100 and now
            // costing 120, the good is reported with its new price even if the player could not
            // pay it. The last branch catches a refusal that none of these tests explains.
            if (!Shop::is_available(e))
                toast(Loc::t("Đã ngừng bán"), Shop::name_of(e));
            else if (now != shown_price)
                toast(Loc::t("Giá đã thay đổi"), Loc::tf("Giá mới: %d %s. Chưa trừ gì.", now, _cur_name(e)));
            else if (!Shop::can_afford(e))
                toast(Loc::t("Không đủ tiền"), Loc::tf("Cần %d %s", now, _cur_name(e)));
            else
                toast(Loc::t("Không mua được"), Loc::t("Chưa trừ gì."));
        }
        _show(current_tab());
        return;
    }
    play("upgrade");
    // A purchase is told by its toast and the rebuilt card, not by a reward popup.
    LiveOps::take_receipt();
    toast(Loc::t("Mua thành công!"), Shop::name_of(e));
    // The achievements are checked after the purchase has been committed, so new ones need a save
    // of their own. With none reported, nothing more is written.
    if (Profile* profile = Profile::get(); profile && !profile->check_achievements().empty())
        profile->save();
    // Rebuilt last, so the cards are drawn from the state after the purchase.
    _show(current_tab());
}
