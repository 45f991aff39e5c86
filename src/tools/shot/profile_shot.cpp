/*
 * Fills the current profile with fixed progress, builds the profile page on it, and hangs a helper
 * node under the page that opens a popup or scrolls. The profile is changed before the page is
 * constructed, so the page starts from the finished data. The helper then waits a few frames and
 * drives the page through its own methods, handing it canned answers where a server's would go.
 * The link between the steps is the global profile, which is also saved, so a run alters whatever
 * profile is loaded.
 */
#include "tools/shot/profile_shot.h"

#include "data/achievements.h"
#include "data/buff_cards.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_field.h"
#include "engine/ui/v_box_container.h"
#include "menu/profile_screen.h"
#include "services/live_ops.h"
#include "services/net.h"
#include "services/profile.h"

namespace {

// A commander some weeks into the game.
void seasoned_profile() {
    Profile* profile = Profile::get();
    if (!profile)
        return;
    Json& d = profile->data;
    d["name"] = "Lâm Phong";
    d["renames"] = 1;
    // This and the stat_add calls below add to what the profile already holds, so the figures come
    // out as written only when it starts empty.
    profile->add_cmd_xp(Profile::xp_for(12) + 340);
    profile->add_medals(420);
    LiveOps::add_charms(260);
    profile->stat_add("kills", 1234567);
    profile->stat_add("nights_won", 48);
    profile->stat_add("bosses", 9);
    profile->stat_add("campaigns_won", 2);
    profile->stat_add("perfect_nights", 12);
    profile->stat_max("endless_best", 25);
    profile->stat_add("towers_built", 310);
    // Nights 3, 6 and 9 get 2 stars and the other seven get 3, so the total is 3 * 2 + 7 * 3 = 27,
    // the s of the first history row below.
    for (int night = 1; night <= 10; night++)
        profile->record_night(Profile::star_key("blood_moon", 0), night, night % 3 == 0 ? 2 : 3);
    d["tier_won"]["blood_moon"] = 1;
    d["heroes"]["frost"] = 4;
    d["hero"] = "frost";
    // Seven uses against one for tower_archer leave no tie for the favourite tower.
    for (int i = 0; i < 7; i++)
        profile->usage_add("tower", "tower_frost");
    profile->usage_add("tower", "tower_archer");
    for (int i = 0; i < 4; i++)
        profile->usage_add("hero", "frost");
    profile->usage_add("card", BuffCards::LIST.front().id);
    // Runs after the statistics are in, because the showcase below picks from the achievements
    // held by then: the first two in list order, or fewer if fewer are held.
    profile->check_achievements();
    std::vector<std::string> shown;
    for (const Achievement& a : Achievements::LIST)
        if (profile->has_achievement(a.id) && shown.size() < 2)
            shown.emplace_back(a.id);
    profile->set_showcase(shown);
    LiveOps::give_item("frame_ember");
    LiveOps::give_item("frame_frost");
    LiveOps::set_frame("ember");
    LiveOps::give_item("title_bossbane");
    // History days count back from today, so the rows keep the same age whatever day the shot is
    // taken. They run from newest to oldest.
    const int64_t today = LiveOps::day();
    d["history"] = Json::array({
        {{"c", "blood_moon"}, {"t", 1}, {"w", true}, {"n", 10}, {"s", 27}, {"d", today}},
        {{"c", "daily"}, {"t", 0}, {"w", false}, {"n", 4}, {"s", 9}, {"d", today}},
        {{"c", "undead"}, {"t", 0}, {"w", false}, {"n", 6}, {"s", 14}, {"d", today - 1}},
        {{"c", "endless"}, {"t", 0}, {"w", false}, {"n", 25}, {"s", 61}, {"d", today - 3}},
        {{"c", "blood_moon"}, {"t", 0}, {"w", true}, {"n", 10}, {"s", 28}, {"d", today - 6}},
    });
    profile->save();
}

// Opens what the scene shows once the page has laid itself out, then scrolls to the asked panel.
class Opener : public Node {
public:
    Opener(std::string scene, std::string panel) : _scene(std::move(scene)), _panel(std::move(panel)) {}

    // The frame count is the last test in the chain, so it advances only while the parent is a
    // ProfileScreen that is set up. The body runs once, when the count reaches 3; at 4 and later
    // it returns early.
    void update(double) override {
        auto* page = dynamic_cast<ProfileScreen*>(parent());
        if (!page || !page->is_set_up() || ++_frames != 3)
            return;
        if (_scene == "profile-rename") {
            page->_rename_popup();
            if (TextField* f = page->popup_field())
                f->set_text("Lâm Phong Vũ");
        } else if (_scene == "profile-looks") {
            page->_settings_popup(_panel.empty() ? "frame" : _panel);
        } else if (_scene == "profile-gift") {
            page->_gift_popup();
            if (TextField* f = page->popup_field())
                f->set_text("TET2027");
            if (Label* l = page->popup_error())
                l->text = Net::error_text("already_redeemed");
        } else if (_scene == "profile-board") {
            page->_leaderboard_popup("daily");
            // Read after the popup is opened, so that the canned answer below carries the id of
            // the board now showing.
            const int id = page->board_popup_id();
            Json top = Json::array();
            const char* names[] = {"Hắc Long", "Mai Anh", "Lâm Phong", "nightowl_42", "Trần Khải", "Bảo Ngọc"};
            // Scores fall by 100 from 1030 to 530. The third row, with 830, bears the profile's
            // own name and so agrees with the rank of 3 in the answer.
            for (int i = 0; i < 6; i++)
                top.push_back({{"name", names[i]}, {"score", 1030 - 100 * i}, {"extra", ""}});
            top[0]["extra"] = "10 đêm · 30★";
            page->_take_board("daily", id,
                              {{"ok", true}, {"me", {{"rank", 3}}}, {"total", 1284}, {"top", top}});
        } else if (!_panel.empty() && page->content && page->_scroll) {
            // The two arrays are parallel: the panel argument is matched in the second and the
            // child's name in the first. The scroll stops 70 units above the panel, so one at y
            // 900 gives 830. A panel that matches nothing leaves the page at the top.
            const char* names[] = {"Online", "Stats", "History"};
            const char* panels[] = {"online", "stats", "history"};
            for (int i = 0; i < 3; i++)
                if (_panel == panels[i])
                    for (size_t k = 0; k < page->content->child_count(); k++)
                        if (auto* c = dynamic_cast<Control*>(page->content->child(k)); c && c->name == names[i])
                            page->_scroll->set_scroll_vertical(static_cast<int>(c->position.y) - 70);
        }
    }

private:
    std::string _scene;
    std::string _panel;
    int _frames = 0;
};

} // namespace

bool ProfileShot::handles(std::string_view scene) {
    return scene == "profile" || scene == "profile-rename" || scene == "profile-looks" || scene == "profile-gift" ||
           scene == "profile-board";
}

std::unique_ptr<Node> ProfileShot::build(std::string_view scene, const std::string& panel) {
    seasoned_profile();
    if (panel == "online")
        if (Net* net = Net::get())
            // The address as a finished link leaves it; with no service the upload that follows fails quietly.
            net->apply_google({{"ok", true}, {"mode", "linked"}, {"email", "lam.phong@example.org"}}, false, {});
    auto page = std::make_unique<ProfileScreen>();
    // The scene is copied into a string because the helper reads it frames after build has
    // returned, when the viewed text may be gone.
    page->add_child(std::make_unique<Opener>(std::string(scene), panel));
    return page;
}
