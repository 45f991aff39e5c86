#pragma once
// The menus' tests: the UI kit's tree and pointer input over the packed content, with toasts, and helpers that
// restart the services at another time, or with an online client that sends nothing, and that leave progress and
// run saves behind as play would.

#include <memory>
#include <string>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "services/game_state.h"
#include "services/profile.h"
#include "services/transition.h"
#include "support/quiet_services.h"
#include "ui/kit_find.h"
#include "ui/kit_fixture.h"
#include "ui/modal_popup.h"
#include "ui/toast.h"

class MenuTest : public KitTest {
public:
    // A moment when every limited event is open, and one after all of them have ended.
    static constexpr int64_t DURING_EVENTS = 1'790'000'000;
    static constexpr int64_t AFTER_EVENTS = 1'900'000'000;

    MenuTest() { restart(DURING_EVENTS); }

    // New services on the same user folder at that time; network gives an enabled online client that never sends.
    void restart(int64_t unix_time, bool network = false) {
        _services.reset();
        ServicesOptions o = network ? quiet_services(_user.path(), KV_CONTENT_DIR, unix_time) : ServicesOptions{};
        o.user_dir = _user.path();
        o.content_dir = KV_CONTENT_DIR;
        o.fake_clock = true;
        o.fake_unix = unix_time;
        _services = std::make_unique<Services>(o);
        _services->adopt(std::make_unique<Toast>());
        tree.make_current();
    }

    GameState& run() { return *GameState::get(); }
    Profile& profile() { return *Profile::get(); }

    // The campaign's run saved at that tier and night, as a start and a few nights would leave it.
    void save_run(const std::string& cid, int tier, int night) {
        GameState& gs = run();
        // Only an opened tier is played: the base tier conquered, and each tier below a higher one won.
        if (tier == 1 && !json::get_bool(gs.campaign_progress(cid), "completed")) {
            Json all = gs.load_progress();
            all[cid]["completed"] = true;
            Files::write_user(gs.progress_file(), json::dump(all));
        }
        if (tier >= 2 && profile().max_tier_won(cid) < tier - 1)
            profile().data["tier_won"][cid] = tier - 1;
        gs.set_campaign(cid);
        gs.set_tier(tier);
        gs.new_game();
        gs.night = night;
        ASSERT_TRUE(gs.save_game());
    }
    // The campaign's progress record: the best night reached and the base-tier victories.
    void set_progress(const std::string& cid, int best, int victories) {
        Json all = run().load_progress();
        all[cid] = {{"best", best}, {"completed", victories > 0}, {"victories", victories}};
        Files::write_user(run().progress_file(), json::dump(all));
    }
    Json read_save(const std::string& cid) { return run().peek_save(cid); }

    // The popup shown under root, or null.
    static ModalPopup* popup_in(Node* root) {
        for (ModalPopup* p : all_of<ModalPopup>(root))
            if (!p->is_closing())
                return p;
        return nullptr;
    }
    // The option and close texts of a popup, in order.
    static std::vector<std::string> buttons_of(ModalPopup* p) {
        std::vector<std::string> out;
        for (Button* b : all_of<Button>(p))
            if (!b->text.empty())
                out.push_back(b->text);
        return out;
    }
    void press(Node* root, const std::string& text) {
        Button* b = button_with(root, text);
        ASSERT_NE(b, nullptr) << text;
        tap(centre(b));
        frames(2);
    }
    // The titles of the toasts shown now.
    std::vector<std::string> toasts() {
        std::vector<std::string> out;
        if (Toast* t = Toast::get())
            for (Control* card : t->cards())
                for (const std::string& s : texts(card))
                    out.push_back(s);
        return out;
    }
    Transition& transition() { return *Transition::get(); }
};
