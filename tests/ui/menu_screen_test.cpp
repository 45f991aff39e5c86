/*
 * Drives a tabbed MenuScreen subclass through set-up, tab presses, background building, popups and
 * side bars, then checks the static widget factories. TabsPage logs each page build in a list, so
 * a test tells a reused page from a rebuilt one by comparing that list. The fixture puts the page
 * into a live tree and runs one frame, after which it is set up and its first tab is shown. Frame
 * counts matter from there on, because background pages appear only as frames pass and replaced or
 * closed popups are freed at the end of a frame.
 */
#include "ui/menu_screen.h"

#include <cstdlib>

#include "engine/platform/display.h"
#include "engine/ui/button.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/v_box_container.h"
#include "kit_fixture.h"
#include "loc/loc.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "ui/backdrop.h"
#include "ui/drag_scroll.h"
#include "ui/modal_popup.h"
#include "ui/ui_theme.h"

namespace {

// A page with three tabs; each build adds one 400-px block and is counted.
class TabsPage : public MenuScreen {
public:
    bool charms = true;
    // Read by _build, so it has to be set before the page enters the tree.
    bool background = true;
    // Tab numbers in build order, from presses, refreshes and the background builder alike.
    std::vector<int> built;
    HBoxContainer* tabs = nullptr;
    // What _build saw of the profile.
    bool saved_before_build = false;
    bool unlocked_before_build = false;

    void show(int tab) {
        // open_page decides whether the callback runs: pressing the tab already shown reuses its
        // page and adds nothing to the list.
        open_page(tab, [this, tab] {
            built.push_back(tab);
            // While a page is being built, content points at that page, so the block lands in the
            // right one even when another page is on screen.
            auto* block = content->add<Control>();
            block->custom_minimum_size = {0, 400};
        });
    }
    Button* tab(int i) const { return dynamic_cast<Button*>(tabs->child(static_cast<size_t>(i))); }

protected:
    std::string _title() const override { return "Sự Kiện"; }
    bool _show_charms() const override { return charms; }
    void _build() override {
        // Both profile facts are captured first, before any widget exists, so they show what entry
        // had finished by the time the build began.
        saved_before_build = Files::user_exists(Profile::FILE_NAME);
        unlocked_before_build = Profile::get()->has_achievement("first_blood");
        tabs = UITheme::add_to(*header, make_tabs({"Một", "Hai", "Ba"}, [this](int i) { show(i); }));
        // Page 0 is opened before the background builders are queued, so the builder finds it
        // already there and skips it.
        show(0);
        if (background)
            prebuild_pages({[this] { show_built(0); }, [this] { show_built(1); }, [this] { show_built(2); }});
    }

private:
    // Builds the same block as show but without open_page, since a background build must not
    // switch the shown tab.
    void show_built(int tab) {
        built.push_back(tab);
        auto* block = content->add<Control>();
        block->custom_minimum_size = {0, 400};
    }
};

// Overrides nothing, to expose the base class defaults.
class PlainPage : public MenuScreen {};

class MenuScreenTest : public KitTest {
protected:
    // Returns a raw pointer to a page the tree owns; it stays valid while the page remains in the
    // tree.
    TabsPage* enter(bool background = true) {
        auto p = std::make_unique<TabsPage>();
        p->background = background;
        page = p.get();
        root->add_child(std::move(p));
        frame();
        return page;
    }
    // Lists the tabs from 0 to 2 that have a page at this moment, shown or hidden.
    std::vector<int> page_keys() const {
        std::vector<int> keys;
        for (int k = 0; k < 3; k++)
            if (page->page(k))
                keys.push_back(k);
        return keys;
    }
    TabsPage* page = nullptr;
};

TEST_F(MenuScreenTest, TheFrameIsBuiltWhenThePageEntersTheScreen) {
    enter();
    ASSERT_TRUE(page->is_set_up());
    EXPECT_NE(dynamic_cast<Backdrop*>(page->child(0)), nullptr) << "the backdrop is the page's first child";
    // The popup layer is the last child as well as having z-index 50.
    EXPECT_EQ(page->child(page->child_count() - 1), page->_popup_layer);
    EXPECT_EQ(page->_popup_layer->z_index, 50);
    EXPECT_EQ(page->_popup_layer->mouse_filter, MouseFilter::Ignore);
    ASSERT_NE(page->medal_label(), nullptr);
    ASSERT_NE(page->charm_label(), nullptr);
    EXPECT_EQ(page->medal_label()->text, "0 Huân Chương");
    EXPECT_EQ(page->back_button()->text, "← Menu chính");
    EXPECT_EQ(page->_scroll->horizontal_mode, ScrollMode::Disabled);
    EXPECT_EQ(page->_scroll->scroll_deadzone, 100000) << "the page's own touch scroller drives the body";
    bool has_scroller = false;
    for (size_t i = 0; i < page->_scroll->child_count(); i++)
        has_scroller |= dynamic_cast<DragScroll*>(page->_scroll->child(i)) != nullptr;
    EXPECT_TRUE(has_scroller);
    EXPECT_FALSE(page->side->visible);
    EXPECT_EQ(page->theme(), UITheme::get_theme());
}

TEST_F(MenuScreenTest, APageWithoutOverridesHasAnEmptyTitleAndNoCharmCounter) {
    auto* plain = root->add<PlainPage>();
    frame();
    EXPECT_EQ(plain->charm_label(), nullptr);
    int titles = 0;
    // Walks the whole tree and keeps only labels under this page, so a title elsewhere is not
    // counted. The title label exists even when its text is empty.
    tree.walk([&](Node* n) {
        if (auto* l = dynamic_cast<Label*>(n); l && l->name == "Title" && plain->is_ancestor_of(l)) {
            titles++;
            EXPECT_TRUE(l->text.empty());
        }
    });
    EXPECT_EQ(titles, 1);
}

TEST_F(MenuScreenTest, AchievementsMetBeforeEntryAreUnlockedAndSavedBeforeTheBuild) {
    Profile::get()->stat_add("kills", 1);
    // With no profile file beforehand, the file _build sees can only have been written during
    // entry.
    ASSERT_FALSE(Files::user_exists(Profile::FILE_NAME));
    enter();
    EXPECT_TRUE(page->unlocked_before_build);
    EXPECT_TRUE(page->saved_before_build);
}

TEST_F(MenuScreenTest, AnyProfileSaveRefreshesTheCounters) {
    enter();
    Profile::get()->add_medals(37);
    // Medals and charms are both changed before the single save, which has to refresh both
    // counters.
    LiveOps::add_charms(12);
    EXPECT_EQ(page->medal_label()->text, "0 Huân Chương") << "nothing until a save";
    Profile::get()->save();
    EXPECT_EQ(page->medal_label()->text, "37 Huân Chương");
    EXPECT_EQ(page->charm_label()->text, "12 Huyết Ngọc");
    Loc::set_lang("en");
    // The wording is looked up at each refresh: the same 37 medals now read in English.
    page->_refresh_medals();
    EXPECT_EQ(page->medal_label()->text, "37 Medals");
}

TEST_F(MenuScreenTest, PressingTheShownTabAgainRebuildsNothingAndScrollsToTheTop) {
    // With the background builder off, the build list records only what the opening and the
    // presses caused.
    enter(false);
    EXPECT_EQ(page->built, std::vector<int>{0});
    tap(centre(page->tab(1)));
    EXPECT_EQ(page->built, (std::vector<int>{0, 1}));
    EXPECT_TRUE(page->page(1)->visible);
    EXPECT_FALSE(page->page(0)->visible);
    EXPECT_EQ(page->content, page->page(1));
    // The flag must be down again after the press, because opening a page outside a tab press
    // counts as a refresh and frees the built pages.
    EXPECT_FALSE(page->_switching_tab);
    // Tall content, scrolled part-way: the same tab again reuses the page and scrolls back up.
    for (int i = 0; i < 4; i++)
        page->content->add<Control>()->custom_minimum_size = {0, 400};
    // Lays out the five blocks, 2000 px in all, so that there is a range to scroll through before
    // the offset is set.
    frame();
    page->_scroll->set_scroll_vertical(300);
    frame();
    ASSERT_EQ(page->_scroll->scroll_vertical(), 300);
    frame(0.1);
    tap(centre(page->tab(1)));
    EXPECT_EQ(page->built, (std::vector<int>{0, 1}));
    frame();
    EXPECT_EQ(page->_scroll->scroll_vertical(), 0);
    // The active look follows the press.
    EXPECT_EQ(page->tab(1)->get_style("normal").bg_color, Color(0.32, 0.05, 0.09));
    EXPECT_NE(page->tab(0)->get_style("normal").bg_color, Color(0.32, 0.05, 0.09));
    // Three tabs still use the largest tab font.
    EXPECT_EQ(page->tab(0)->get_font_size(), 28);
}

TEST_F(MenuScreenTest, PagesAreBuiltInTheBackgroundEveryThirdFrameAndARefreshFreesThem) {
    enter();
    // Entering ran frame 1; the builder waits three frames per page.
    EXPECT_EQ(page_keys(), std::vector<int>{0});
    // Brings the count to frame 3, the builder's first turn, which goes to page 0. Page 1 follows
    // at frame 6.
    frames(2);
    EXPECT_EQ(page_keys(), std::vector<int>{0}) << "page 0 already exists: skipped";
    frames(3);
    EXPECT_EQ(page_keys(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(page->page(1)->visible);
    EXPECT_EQ(page->content, page->page(0)) << "content points back at the shown page";
    // A tab press builds page 2 first; the builder skips it.
    tap(centre(page->tab(2)));
    frames(6);
    EXPECT_EQ(page->built, (std::vector<int>{0, 1, 2}));

    // A refresh outside a tab press frees every page and builds only the current one again.
    page->_scroll->set_scroll_vertical(200);
    // Called directly rather than through a tap, so it counts as a refresh even though tab 2 is
    // already shown.
    page->show(2);
    frame();
    EXPECT_EQ(page_keys(), std::vector<int>{2});
    EXPECT_EQ(page->built.back(), 2);
    // Three first builds plus the one rebuild of page 2; pages 0 and 1 are not built again.
    EXPECT_EQ(page->built.size(), 4u);
}

TEST_F(MenuScreenTest, NothingIsBuiltOnceThePageHasLeftTheScreen) {
    enter();
    // It leaves and comes back: the builder it had when it left is gone.
    root->add_child(root->remove_child(page));
    // Twelve frames exceed the nine that three pages would take at one turn every three frames, so
    // a surviving builder would have shown itself.
    frames(12);
    EXPECT_EQ(page->built, std::vector<int>{0});
}

TEST_F(MenuScreenTest, OpeningAPopupReplacesTheShownOneWhichStillSendsClosed) {
    enter();
    int first_closed = 0;
    // The last argument makes this popup not dismissable, which is the case where replacing it
    // leaves a log line.
    auto first = ModalPopup::create("Một", "", {}, false);
    first->closed.connect([&] { first_closed++; });
    ModalPopup* a = page->open_popup(std::move(first));
    frame();
    EXPECT_EQ(page->popup(), a);
    // Empties the log so that the lines taken below come from the replacement alone.
    Log::take();
    ModalPopup* b = page->open_popup(ModalPopup::create("Hai", ""));
    // No frame has run since the second popup was opened: the first one sends closed inside
    // open_popup, and the later check shows it is not sent again.
    EXPECT_EQ(first_closed, 1) << "the host's clean-up still runs";
    const std::vector<std::string> lines = Log::take();
    ASSERT_EQ(lines.size(), 1u) << "replacing a popup the player could not dismiss is not silent";
    frame();
    EXPECT_EQ(page->popup(), b);
    EXPECT_EQ(page->_popup_layer->child_count(), 1u);
    EXPECT_EQ(first_closed, 1);
}

TEST_F(MenuScreenTest, TheBodyDoesNotDragUnderAPopupEvenOneClosingThisFrame) {
    enter();
    for (int i = 0; i < 6; i++)
        page->content->add<Control>()->custom_minimum_size = {0, 400};
    frame();
    ModalPopup* p = page->open_popup(ModalPopup::create("Một", ""));
    frame();
    // Closing does not remove the popup at once, so for the rest of this frame it must go on
    // blocking the drag.
    p->close();
    DragScroll* scroller = nullptr;
    for (size_t i = 0; i < page->_scroll->child_count(); i++)
        if (auto* d = dynamic_cast<DragScroll*>(page->_scroll->child(i)))
            scroller = d;
    ASSERT_NE(scroller, nullptr);
    // The blocker is a callback asked for the current state: true while a popup is still in the
    // layer, false once it has been freed.
    ASSERT_TRUE(scroller->blocker());
    frame();
    EXPECT_FALSE(scroller->blocker()) << "freed at the end of the frame";
}

TEST_F(MenuScreenTest, TheSafeAreaMarginsAreReadOnceAtSetUp) {
    setenv("FAKE_SAFE", "30,60,0,10", 1);
    // Makes the display take up the new variable; this has to happen before the page enters, as
    // the margins are read at set-up.
    Display::reset_fake_safe();
    enter();
    MarginContainer* margin = nullptr;
    for (size_t i = 0; i < page->child_count(); i++)
        if (auto* m = dynamic_cast<MarginContainer*>(page->child(i)))
            margin = m;
    ASSERT_NE(margin, nullptr);
    // The four results fit insets given as top, bottom, left, right over base margins of 24, 22,
    // 22 and 22: 24 + 30, 22 + 60, 22 + 0 and 22 + 10.
    EXPECT_EQ(margin->get_constant("margin_top"), 54);
    EXPECT_EQ(margin->get_constant("margin_bottom"), 82);
    EXPECT_EQ(margin->get_constant("margin_left"), 22);
    EXPECT_EQ(margin->get_constant("margin_right"), 32);
    unsetenv("FAKE_SAFE");
    // Clears the fake insets for later tests, and also proves that the margins do not follow a
    // change after set-up.
    Display::reset_fake_safe();
    frame();
    EXPECT_EQ(margin->get_constant("margin_top"), 54);
}

TEST_F(MenuScreenTest, SideBarsAreShownOneAtATime) {
    enter();
    auto* a = page->side->add<Control>();
    auto* holder = root->add<Control>();
    // This bar starts under a different parent, so set_sidebar has to move it into the side area
    // as well as show it.
    auto* b = holder->add<Control>();
    page->set_sidebar(b);
    EXPECT_EQ(b->parent(), page->side);
    EXPECT_TRUE(page->side->visible);
    EXPECT_TRUE(b->visible);
    EXPECT_FALSE(a->visible);
    page->set_sidebar(a);
    EXPECT_FALSE(b->visible);
    EXPECT_TRUE(a->visible);
    // Null hides the whole side area, not just the bar inside it.
    page->set_sidebar(nullptr);
    EXPECT_FALSE(page->side->visible);
}

TEST(MenuScreen, FactoriesFollowTheirTables) {
    struct Tabs {
        size_t count;
        int size;
    };
    // Covers both sides of each step: up to three tabs get 28, four get 22, five or more get 16.
    for (const Tabs& t : {Tabs{1, 28}, Tabs{3, 28}, Tabs{4, 22}, Tabs{5, 16}, Tabs{7, 16}})
        EXPECT_EQ(MenuScreen::tab_font_size(t.count), t.size) << t.count;

    struct Pips {
        int level;
        int max;
        double w;
        int gap;
    };
    // Ten pips are narrower and closer together than three or five. Level 9 of 3 still makes three
    // pips, all lit, since the row's length follows the maximum.
    for (const Pips& c : {Pips{2, 5, 18, 4}, Pips{7, 10, 10, 3}, Pips{9, 3, 18, 4}}) {
        auto row = MenuScreen::level_pips(c.level, c.max, UITheme::WARN);
        ASSERT_EQ(row->child_count(), static_cast<size_t>(c.max));
        EXPECT_EQ(row->separation(), c.gap);
        for (int i = 0; i < c.max; i++) {
            auto* pip = dynamic_cast<Panel*>(row->child(static_cast<size_t>(i)));
            EXPECT_EQ(pip->custom_minimum_size, Vec2(c.w, 8));
            EXPECT_EQ(pip->get_style("panel").bg_color, i < c.level ? UITheme::WARN : Color(1, 1, 1, 0.1));
        }
    }
}

TEST_F(MenuScreenTest, CostButtonsColourEachPriceByWhetherItsBalanceCoversIt) {
    LiveOps::add_charms(50);
    struct Case {
        bool enabled;
        int64_t charms;
        Color medal;
        Color charm;
    };
    const Color price{1.0, 0.86, 0.45}, short_of = UITheme::ACCENT.lightened(0.35);
    // Builds a button costing 120 medals plus the case's charms, then compares its kind and the
    // colours of both prices.
    auto check = [&](const Case& c) {
        auto b = MenuScreen::cost_button("Nâng cấp", 120, c.enabled, UITheme::GOOD, 60, c.charms);
        EXPECT_EQ(b->disabled, !c.enabled);
        auto* f = dynamic_cast<FantasyButton*>(b.get());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->kind(), c.enabled ? FantasyButton::Kind::EMBER : FantasyButton::Kind::TINT);
        std::vector<Color> numbers;
        // Collects the colour of each label that starts with a digit, depth first, so the medal
        // price comes before the charm price.
        std::function<void(Node*)> walk = [&](Node* n) {
            if (auto* l = dynamic_cast<Label*>(n); l && !l->text.empty() && std::isdigit(l->text[0]))
                numbers.push_back(l->get_color("font_color"));
            for (size_t i = 0; i < n->child_count(); i++)
                walk(n->child(i));
        };
        walk(b.get());
        ASSERT_EQ(numbers.size(), 2u);
        EXPECT_EQ(numbers[0], c.medal);
        EXPECT_EQ(numbers[1], c.charm);
    };
    // The balances are 0 medals and 50 charms. An enabled button keeps the normal medal colour
    // even with 0 of 120, so medals turn red only when it is disabled. Charms go by the balance
    // alone: 50 covers 50 exactly, while 51 is short even on an enabled button.
    for (const Case& c :
         {Case{true, 50, price, price}, Case{false, 50, short_of, price}, Case{true, 51, price, short_of}})
        check(c);
    // Disabled by the charms alone: the medals cover their price, so only the charm price is red.
    Profile::get()->add_medals(200);
    check(Case{false, 51, price, short_of});
}

} // namespace
