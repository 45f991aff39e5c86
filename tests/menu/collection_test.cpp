/*
 * Checks the collection page: the bestiary, the achievements with their medal claims, and the tabs
 * where looks, frames and cosmetics are chosen. Most tests prepare the profile, open a tab, press
 * a named control and then read the result from the page and from the profile, sometimes also from
 * the saved copy. The tab, category and tower last chosen live in the run's menu memory, which
 * open() writes before the page is built and TearDown resets. The cosmetic card styling is also
 * tested on loose cards without a page.
 */
#include "menu/collection.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "art/sprites.h"
#include "data/achievements.h"
#include "data/enemy_data.h"
#include "data/item_db.h"
#include "engine/ui/label.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "page_fixture.h"
#include "services/live_ops.h"
#include "ui/backdrop.h"
#include "ui/bar.h"
#include "ui/look_shop.h"
#include "ui/ui_theme.h"

namespace {

class CollectionTest : public PageTest {
protected:
    // Tests leave a tab, a category and a tower pick in the menu memory. Resetting it keeps the
    // next test from opening on those choices. The check covers a test that ends without a game
    // state.
    void TearDown() override {
        if (GameState* gs = GameState::get())
            gs->menu = MenuMemory{};
    }
    // A card of the decoration tab, with its state line.
    std::unique_ptr<Collection::CosmeticCard> card(const std::string& item, const std::string& kind) {
        // Fills in just the item, its kind and the state label, the parts that the restyle tests
        // use. An empty item id stands for the default entry of the kind.
        auto c = std::make_unique<Collection::CosmeticCard>();
        c->item_id = item;
        c->kind = kind;
        Label* state = c->add<Label>();
        c->state_label = state;
        return c;
    }
    static std::string state(Collection::CosmeticCard& c) { return c.state_label.get()->text; }
    static Color border(Collection::CosmeticCard& c) { return c.get_style("normal").border_color; }
    // An unchecked cast: use it only while the page that was entered last is a Collection.
    Collection* screen() { return static_cast<Collection*>(page); }
    // The tab is stored before entering because the page opens on the remembered one. Tests call
    // this again after changing the profile behind the page's back, and must look their controls
    // up afresh afterwards.
    Collection* open(int tab) {
        run().menu.collection_tab = tab;
        return enter<Collection>();
    }
    static bool has(const std::vector<std::string>& all, const std::string& text) {
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // Lets a test work with the catalogue as it is instead of naming an item. Empty when no item
    // has that type.
    static std::string first_of(const std::string& type) {
        for (const LiveOpsItem& item : LiveOps::ITEMS)
            if (item.type == type)
                return item.id;
        return "";
    }
    // A card holds other labels besides its state line, so the first label whose text is one of
    // the known state lines is taken. An empty result means that none was found and makes the
    // caller's comparison fail. The texts are Vietnamese, so this works in that language only.
    std::string state_of(const std::string& name) {
        for (Label* l : all_of<Label>(named(name)))
            for (const char* s :
                 {"✓ Đang dùng", "✓ Đang dùng (chạm để gỡ)", "Chạm để chọn", "🔒 Mua ở Cửa Hàng", "🔒 Chưa mở khoá"})
                if (l->text == s)
                    return s;
        return "";
    }
};

TEST_F(CollectionTest, ASummaryIsAHeadingOverAFourteenPixelBar) {
    // The 3.0 matters: with two whole numbers the share would be cut to 0.
    auto s = Collection::_summary("Đã gặp 3/82 loại quái", 3.0 / 82, Collection::GOLD);
    ASSERT_EQ(s->child_count(), 2u);
    EXPECT_EQ(s->separation(), 6);
    auto* heading = dynamic_cast<Label*>(s->child(0));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->get_font_size(), 22);
    EXPECT_EQ(heading->horizontal_alignment, HAlign::Center);
    auto* bar = dynamic_cast<Bar*>(s->child(1));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->custom_minimum_size.y, 14);
    EXPECT_EQ(bar->color, Collection::GOLD);
}

TEST_F(CollectionTest, ACosmeticCardShowsWhetherItIsOwnedAndInUse) {
    // The default entry of a kind is in use while nothing of that kind is equipped.
    auto plain = card("", "theme");
    // This card has an empty item id and nothing of the kind is equipped, so it counts as in use:
    // gold border, width 3 and the good colour for its text.
    Collection::_restyle_cosmetic(*plain);
    EXPECT_EQ(state(*plain), "✓ Đang dùng");
    EXPECT_EQ(border(*plain), Collection::GOLD);
    EXPECT_EQ(plain->get_style("normal").border_width(Side::Left), 3);
    EXPECT_EQ(plain->state_label.get()->get_color("font_color"), UITheme::GOOD);

    const std::string id = first_of("theme");
    ASSERT_FALSE(id.empty());
    // One card object goes through all the stages below: locked, owned, in use. Each restyle reads
    // the ownership and the equipped item again.
    auto locked = card(id, "theme");
    Collection::_restyle_cosmetic(*locked);
    EXPECT_EQ(state(*locked), "🔒 Mua ở Cửa Hàng");
    EXPECT_EQ(border(*locked), Color(0.25, 0.22, 0.24));
    EXPECT_EQ(locked->get_style("normal").border_width(Side::Left), 2);

    // Owning is not wearing: the border turns to a faint gold and the text stays dim until the
    // item is equipped.
    LiveOps::give_item(id);
    Collection::_restyle_cosmetic(*locked);
    EXPECT_EQ(state(*locked), "Chạm để chọn");
    EXPECT_EQ(border(*locked), Collection::GOLD.with_alpha(0.35));
    EXPECT_EQ(locked->state_label.get()->get_color("font_color"), UITheme::TEXT_DIM);

    // Equipping changes two cards, the chosen one and the default one that was in use before.
    // Neither repaints itself here, so both are restyled.
    LiveOps::equip("theme", id);
    Collection::_restyle_cosmetic(*locked);
    Collection::_restyle_cosmetic(*plain);
    EXPECT_EQ(state(*locked), "✓ Đang dùng (chạm để gỡ)");
    EXPECT_EQ(state(*plain), "Chạm để chọn");
    // The state line is written in the language current at the restyle, so the card must be
    // restyled after the switch. The language is shared by all tests and is put back at the end.
    Loc::set_lang("en");
    Collection::_restyle_cosmetic(*locked);
    EXPECT_EQ(state(*locked), "✓ In use (tap to remove)");
    Loc::set_lang("vi");
}

TEST_F(CollectionTest, TheRosterListsEveryKnownEnemyOnceUnderItsFirstCampaignWithItsOffspringAfterIt) {
    const std::vector<Collection::Section> sections = Collection::bestiary_sections();
    std::vector<std::string> roster;
    for (const auto& s : sections) {
        EXPECT_FALSE(s.enemies.empty()) << s.campaign;
        roster.insert(roster.end(), s.enemies.begin(), s.enemies.end());
    }
    // The sections joined in order must be exactly the flat roster, so that the page and the
    // counts agree on both content and order.
    EXPECT_EQ(roster, Collection::bestiary_roster());
    // A set drops duplicates, so equal sizes mean that no enemy is listed twice, even one that
    // appears in several campaigns.
    EXPECT_EQ(std::set<std::string>(roster.begin(), roster.end()).size(), roster.size());
    ASSERT_FALSE(sections.empty());
    EXPECT_EQ(sections.front().campaign, "blood_moon");
    for (size_t i = 0; i < roster.size(); i++) {
        const EnemyData* e = ItemDB::enemy(roster[i]);
        ASSERT_NE(e, nullptr) << roster[i];
        // An enemy may split into nothing, or name an id that the item data does not have; neither
        // has an offspring to look for.
        if (!e->split_into.empty() && ItemDB::enemy(e->split_into)) {
            auto child = std::find(roster.begin(), roster.end(), e->split_into);
            ASSERT_NE(child, roster.end());
            // Right after its parent, unless an earlier campaign already listed it.
            const size_t at = static_cast<size_t>(child - roster.begin());
            // For a parent at index 7 the offspring has to be at 8, or anywhere below 7.
            EXPECT_TRUE(at < i || at == i + 1) << roster[i] << " " << e->split_into;
        }
    }
}

TEST_F(CollectionTest, UnmetEnemiesAreSilhouettesAndMetOnesShowTheirRecordInThePopup) {
    const std::string first = Collection::bestiary_roster().front();
    // A kill of an enemy this game does not know stays out of the count, which must still read 0
    // met.
    profile().add_kill("enemy_from_a_newer_game", false);
    open(0);
    const size_t total = Collection::bestiary_roster().size();
    EXPECT_TRUE(has(texts(page), Loc::tf("Đã gặp %d/%d loại quái", 0, total)));
    press_control(named("Enemy_" + first));
    ModalPopup* p = screen()->popup();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->title_label()->text, "???");
    // The popup is closed and given two frames to go, so that the popup read after reopening
    // cannot be this one.
    p->close();
    frames(2);

    // Three kills of one enemy add one to the kinds met and three to that enemy's own count.
    for (int i = 0; i < 3; i++)
        profile().add_kill(first, false);
    open(0);
    EXPECT_TRUE(has(texts(page), Loc::tf("Đã gặp %d/%d loại quái", 1, total)));
    EXPECT_TRUE(has(texts(named("Enemy_" + first)), "☠ 3"));
    press_control(named("Enemy_" + first));
    p = screen()->popup();
    ASSERT_NE(p, nullptr);
    const EnemyData* e = ItemDB::enemy(first);
    EXPECT_EQ(p->title_label()->text, e->display_name);
    std::string body;
    // The popup's labels are joined into one text, so the checks do not depend on which label
    // holds which line.
    for (const std::string& t : texts(p))
        body += t + "\n";
    // The health may have a fraction and is shown rounded to the nearest whole number, not cut
    // off.
    EXPECT_NE(body.find(Loc::tf("Máu gốc: %d", static_cast<int64_t>(std::round(e->max_hp)))), std::string::npos);
    EXPECT_NE(body.find(Loc::tf("Đã hạ gục: %d", 3)), std::string::npos);
}

TEST_F(CollectionTest, ClaimingAllPaysEveryClaimableMedalOnceAndSortsTheClaimedLast) {
    // An achievement id that this game does not know sits in front of the real ones. It must not
    // be counted, so the button below says 3 and not 4.
    profile().data["achievements"] = Json::array({"ach_from_a_newer_game"});
    std::vector<const Achievement*> three;
    for (const Achievement& row : Achievements::LIST)
        if (three.size() < 3) {
            profile().data["achievements"].push_back(std::string(row.id));
            three.push_back(&row);
        }
    // The expected pay is added up from the table, so the test survives a change of the medal
    // amounts.
    int64_t sum = 0;
    for (const Achievement* row : three)
        sum += row->medals;
    open(1);
    Button* all = named<Button>("ClaimAll");
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->text, Loc::tf("Nhận tất cả (%d)", 3));
    EXPECT_FALSE(all->disabled);
    // Rows that can be claimed come first and keep the order they have in the list.
    EXPECT_EQ(Collection::sorted_achievements().front()->id, three.front()->id);

    press_control(all);
    EXPECT_EQ(profile().medals(), sum);
    // Read back from the saved profile: the medals must be stored together with the claim.
    EXPECT_EQ(json::get_int(saved_profile(), "medals", 0), sum);
    ModalPopup* p = screen()->popup();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->title_label()->text, "Bạn đã nhận được");
    const auto sorted = Collection::sorted_achievements();
    // Counts from the end: with rank 2 for a claimed row, the last three places must hold the
    // three just claimed.
    for (size_t i = 0; i < 3; i++)
        EXPECT_EQ(Collection::_ach_rank(sorted[sorted.size() - 1 - i]->id), 2);
    // The button is looked up again by name, since the one held in `all` may have gone when the
    // claim changed the page.
    EXPECT_EQ(named<Button>("ClaimAll")->text, Loc::tf("Nhận tất cả (%d)", 0));
    EXPECT_TRUE(named<Button>("ClaimAll")->disabled);

    // Nothing more to claim: refused, nothing paid.
    EXPECT_EQ(screen()->_claim_achievement(""), 0);
    EXPECT_EQ(profile().medals(), sum);
}

TEST_F(CollectionTest, ClaimingOneRowPaysOnlyThatRow) {
    const Achievement& a = Achievements::LIST[0];
    const Achievement& b = Achievements::LIST[1];
    profile().data["achievements"] = Json::array({std::string(a.id), std::string(b.id)});
    open(1);
    // The second row is claimed rather than the first, so code that paid whichever row comes first
    // would be caught.
    press_control(named("Claim_" + std::string(b.id)));
    EXPECT_EQ(profile().medals(), b.medals);
    EXPECT_TRUE(profile().achievement_claimed(b.id));
    EXPECT_FALSE(profile().achievement_claimed(a.id));
    EXPECT_EQ(named<Button>("ClaimAll")->text, Loc::tf("Nhận tất cả (%d)", 1));
}

TEST_F(CollectionTest, TheTabAndCategoryChosenLastOpenAgain) {
    open(3);
    press_control(named("Tab2"));
    press_control(named("Cat_wall"));
    // A category that is not chosen is hidden, not removed: its section is still there to be
    // asked.
    EXPECT_FALSE(screen()->section(2, "skin")->visible);
    EXPECT_TRUE(screen()->section(2, "wall")->visible);
    // The page is dropped completely, so what opens next can come only from the menu memory.
    page->free_later();
    page = nullptr;
    frames(1);
    enter<Collection>(16);
    EXPECT_EQ(run().menu.collection_tab, 2);
    ASSERT_NE(screen()->section(2, "wall"), nullptr);
    EXPECT_TRUE(screen()->section(2, "wall")->visible);
    EXPECT_TRUE(screen()->sidebar(2)->is_visible_in_tree());
    // The other tabs are built in the background, hidden.
    EXPECT_NE(screen()->page(0), nullptr);
    EXPECT_NE(screen()->page(3), nullptr);
    EXPECT_FALSE(screen()->page(3)->visible);
}

TEST_F(CollectionTest, GlobalLooksAndFramesAreChosenOnlyWhenOwnedAndSavedAtOnce) {
    open(2);
    press_control(named("Skin_modern"));
    // The skin name in the profile must stay at "auto", since a press on a look that is not owned
    // changes nothing.
    EXPECT_EQ(json::get_string(profile().data, "skin", ""), "auto") << "not owned: refused";
    profile().unlock_skin("modern");
    // Opened again because the unlock was made directly in the profile and not through the page.
    open(2);
    press_control(named("Skin_modern"));
    EXPECT_EQ(json::get_string(saved_profile(), "skin", ""), "modern");
    EXPECT_EQ(state_of("Skin_modern"), "✓ Đang dùng");
    EXPECT_EQ(state_of("Skin_auto"), "Chạm để chọn");

    open(3);
    press_control(named("Frame_gold"));
    EXPECT_EQ(LiveOps::frame(), "default");
    // The item id and the frame value differ: the player owns "frame_gold", while the profile
    // stores "gold" as the frame in use.
    LiveOps::give_item("frame_gold");
    open(3);
    press_control(named("Frame_gold"));
    EXPECT_EQ(LiveOps::frame(), "gold");
    EXPECT_EQ(json::get_string(saved_profile(), "frame", ""), "gold");
    EXPECT_EQ(state_of("Frame_gold"), "✓ Đang dùng");
    EXPECT_EQ(state_of("Frame_default"), "Chạm để chọn");
}

TEST_F(CollectionTest, ATowerKeepsItsOwnLookWhenTheCommonSetChanges) {
    profile().unlock_skin("modern");
    // The item id is derived from the tower and the look, so the test does not rely on how such
    // ids are spelled.
    LiveOps::give_item(LookShop::item_of("tower_cannon", "blood"));
    open(2);
    press_control(named("Pick_tower_cannon"));
    EXPECT_EQ(run().menu.tower_pick, "tower_cannon");
    press_control(named("Look_blood"));
    EXPECT_EQ(profile().tower_skin_of("tower_cannon"), "blood");
    // Back to the common set: the next press changes the look for every tower that has none of its
    // own. The cannon keeps "blood" and the archer follows to "modern".
    press_control(named("Pick_all"));
    press_control(named("Skin_modern"));
    EXPECT_EQ(profile().tower_skin_of("tower_cannon"), "blood");
    EXPECT_EQ(LookShop::look_of("tower_cannon"), "blood");
    EXPECT_EQ(LookShop::look_of("tower_archer"), "modern");
}

TEST_F(CollectionTest, EquippingAThemeRecoloursThePageAndTakingItOffRestoresTheDefault) {
    const std::string theme = first_of("theme");
    LiveOps::give_item(theme);
    // Chooses the category in which tab 3 opens. Its place in this array is 1, not the tab's own
    // number.
    run().menu.collection_cat[1] = "theme";
    open(3);
    // Recolouring can leave the old backdrop in the page beside its replacement until it is freed.
    // One that is queued for freeing is passed over, so the colours read are those of the current
    // one.
    auto backdrop = [&] {
        for (size_t i = 0; i < page->child_count(); i++)
            if (auto* b = dynamic_cast<Backdrop*>(page->child(i)); b && !b->is_queued_for_free())
                return b;
        // The cast gives both returns the same type, which the lambda needs to deduce its result.
        return static_cast<Backdrop*>(nullptr);
    };
    const Color before = backdrop()->sky_bottom;
    press_control(named("Cosmetic_" + theme));
    EXPECT_EQ(LiveOps::equipped("theme"), theme);
    EXPECT_NE(backdrop()->sky_bottom, before);
    EXPECT_EQ(state_of("Cosmetic_" + theme), "✓ Đang dùng (chạm để gỡ)");
    // The same card works as a switch: a press on the theme in use takes it off, and the equipped
    // id becomes empty.
    press_control(named("Cosmetic_" + theme));
    EXPECT_EQ(LiveOps::equipped("theme"), "");
    frames(2);
    EXPECT_EQ(backdrop()->sky_bottom, before);
    EXPECT_EQ(state_of("Cosmetic_theme_default"), "✓ Đang dùng");
    // The default card pressed while in use stays in use.
    press_control(named("Cosmetic_theme_default"));
    EXPECT_EQ(state_of("Cosmetic_theme_default"), "✓ Đang dùng");
}

TEST_F(CollectionTest, LooksANewerProfileNamesShowAsTheDefaultsTheGameDraws) {
    // The ids are written straight into the profile, past the checks for owned items, as a save
    // from a newer game would bring them. The default cards must then read as in use, or no card
    // would.
    profile().data["skin"] = "starlight";
    profile().data["frame"] = "frame_from_the_future";
    profile().data["equip"]["theme"] = "theme_aurora";
    open(2);
    EXPECT_EQ(state_of("Skin_auto"), "✓ Đang dùng");
    open(3);
    EXPECT_EQ(state_of("Frame_default"), "✓ Đang dùng");
    run().menu.collection_cat[1] = "theme";
    open(3);
    EXPECT_EQ(state_of("Cosmetic_theme_default"), "✓ Đang dùng");
}

TEST_F(CollectionTest, TakingAnOutfitOffLeavesTheOtherHeroesOutfits) {
    std::vector<std::string> outfits;
    std::set<std::string> heroes;
    for (const LiveOpsItem& item : LiveOps::ITEMS) {
        // An outfit's value begins with the hero's id, up to a colon. The whole value is taken if
        // there is no colon.
        const std::string hero = item.value.substr(0, item.value.find(':'));
        // insert() reports true only for a hero not seen before, so one outfit per hero is kept.
        // The type is tested first, so that values of other items do not get into the set of
        // heroes.
        if (item.type == "outfit" && heroes.insert(hero).second)
            outfits.push_back(item.id);
    }
    ASSERT_GE(outfits.size(), 2u);
    // The second outfit belongs to another hero, so equipping it must not push out the first.
    for (const std::string& o : {outfits[0], outfits[1]}) {
        LiveOps::give_item(o);
        LiveOps::equip("outfit", o);
    }
    run().menu.collection_cat[1] = "outfit";
    open(3);
    // Outfits have no default card; one is taken off by pressing the outfit that is being worn.
    EXPECT_EQ(named("Cosmetic_outfit_default"), nullptr);
    press_control(named("Cosmetic_" + outfits[0]));
    EXPECT_FALSE(LiveOps::is_equipped(outfits[0]));
    EXPECT_TRUE(LiveOps::is_equipped(outfits[1]));
}

} // namespace
