#include "tools/shot/shop_shot.h"

#include <cstdint>
#include <string>

#include "engine/core/node.h"
#include "menu/shop_screen.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "services/shop.h"

namespace {

// Charms and medals to spend, a frame, a theme and one tower look owned and worn, a few consumables, the weekly
// medal exchange bought once and two of the blood set's tower looks owned, so the set's price is lowered.
void shop_a_while(int64_t charms_left) {
    Profile* profile = Profile::get();
    if (!profile)
        return;
    profile->add_medals(180);
    LiveOps::add_charms(3000);
    for (const char* item : {"frame_void", "theme_snow", "core_jade", "tskin_blood_archer", "tskin_blood_cannon"})
        LiveOps::give_item(item);
    LiveOps::set_frame("void");
    LiveOps::equip("core", "core_jade");
    LiveOps::add_inv("con_reroll", 2);
    LiveOps::add_inv("con_spin", 1);
    const Json exchange = Shop::find("exchange_medals");
    Shop::buy(exchange, Shop::price_of(exchange));
    LiveOps::take_receipt();
    // Spent down again, so some prices are out of reach.
    LiveOps::spend_charms(LiveOps::charms() - charms_left);
    profile->save();
}

// Opens the purchase confirmation or a bundle's detail once the shop has been built.
class ShopPopupOpener : public Node {
public:
    bool bundle = false;
    void update(double dt) override {
        (void)dt;
        if (opened)
            return;
        opened = true;
        auto* screen = dynamic_cast<ShopScreen*>(parent());
        if (!screen)
            return;
        if (bundle)
            screen->_bundle_detail(Shop::find("bundle_starter"));
        else
            screen->_confirm_buy(Shop::find("skin_blood"));
    }

private:
    bool opened = false;
};

} // namespace

bool ShopShot::handles(std::string_view scene) {
    return scene == "shop" || scene == "shop-looks" || scene == "shop-confirm" || scene == "shop-bundle";
}

std::unique_ptr<Node> ShopShot::build(std::string_view scene, int tab) {
    // The confirmation is of a look set the player can pay for.
    shop_a_while(scene == "shop-confirm" ? 1600 : 600);
    if (GameState* gs = GameState::get()) {
        gs->menu.shop_tab = scene == "shop" ? tab : (scene == "shop-looks" ? ShopScreen::TAB_DECO : 0);
        if (scene == "shop-looks")
            gs->menu.shop_cat[ShopScreen::TAB_DECO] = "tskin";
    }
    auto screen = std::make_unique<ShopScreen>();
    if (scene == "shop-confirm" || scene == "shop-bundle")
        screen->add<ShopPopupOpener>()->bundle = scene == "shop-bundle";
    return screen;
}
