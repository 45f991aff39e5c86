/*
 * Builds the gallery of widgets as the tree's root and measures the laid-out result: labels
 * against their buttons, widgets against the screen they stand on, and the states held for
 * display. The constructor shows it once; a test that changes the language calls show() again, as
 * the texts are made while building.
 */
#include "ui/ui_kit_gallery.h"

#include "engine/render/font.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/v_box_container.h"
#include "kit_fixture.h"
#include "loc/loc.h"
#include "ui/fantasy_button.h"
#include "ui/menu_screen.h"
#include "ui/modal_popup.h"

namespace {

class UiKitGalleryTest : public KitTest {
protected:
    UiKitGalleryTest() {
        gui.view_rect = {0, 0, UiKitGallery::WIDTH, UiKitGallery::HEIGHT};
        show();
    }
    // Replaces the whole tree, so pointers gathered by all() before this call are no longer valid.
    // The frames let opening animations end.
    void show() {
        tree.set_root(UiKitGallery::build());
        frames(UiKitGallery::FRAMES);
    }
    template <class T> std::vector<T*> all() {
        std::vector<T*> out;
        tree.walk([&](Node* n) {
            if (auto* t = dynamic_cast<T*>(n); t && t->is_visible_in_tree())
                out.push_back(t);
        });
        return out;
    }
    // Starts at the parent, so a scroll container does not count as scrolled merely for being one.
    static bool scrolled(const Node* n) {
        for (const Node* p = n->parent(); p; p = p->parent())
            if (dynamic_cast<const ScrollContainer*>(p))
                return true;
        return false;
    }
};

TEST_F(UiKitGalleryTest, EveryWidgetStaysOnItsScreenAndEveryLabelFitsItsButton) {
    for (const char* lang : {"vi", "en"}) {
        SCOPED_TRACE(lang);
        Loc::set_lang(lang);
        show();
        int buttons = 0;
        for (FantasyButton* b : all<FantasyButton>()) {
            if (b->text.empty())
                continue;
            buttons++;
            const Font* font = b->get_font();
            ASSERT_NE(font, nullptr);
            EXPECT_LE(font->string_width(b->text, b->fitted_font_size()), b->text_room() + 0.5) << b->text;
        }
        // Keeps the loop above from passing just because it found few buttons with text.
        EXPECT_GE(buttons, 30);
        for (Control* c : all<Control>()) {
            // Scrolled contents may reach past an edge, and a control taller than one screen
            // cannot be held to a single one.
            if (scrolled(c) || c->name == "RedDot" || c->size().y > UiKitGallery::SCREEN_HEIGHT)
                continue;
            const Rect2 r = c->global_rect();
            // Screens are stacked downward, and this finds the top of the one the widget begins
            // on. The added 1 lets a widget starting up to 1 px above a boundary count for the
            // lower screen.
            const double screen_top =
                std::floor((r.position.y + 1) / UiKitGallery::SCREEN_HEIGHT) * UiKitGallery::SCREEN_HEIGHT;
            EXPECT_GE(r.position.x, -1) << c->name;
            EXPECT_LE(r.end().x, UiKitGallery::WIDTH + 1) << c->name;
            EXPECT_LE(r.end().y, screen_top + UiKitGallery::SCREEN_HEIGHT + 1) << c->name << " runs off its screen";
        }
    }
}

TEST_F(UiKitGalleryTest, ThePressedLooksAreHeldAndTheMenuPagesAreBuilt) {
    int held = 0;
    for (Button* b : all<Button>())
        held += b->draw_mode() == ButtonDrawMode::Pressed || b->draw_mode() == ButtonDrawMode::HoverPressed ? 1 : 0;
    EXPECT_EQ(held, 8) << "six kinds, one medallion and the toggled tab";
    const auto pages = all<MenuScreen>();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0]->popup(), nullptr);
    EXPECT_EQ(pages[0]->popup()->panel()->scale, Vec2(1, 1)) << "the popup has finished opening";
    EXPECT_EQ(pages[1]->popup(), nullptr);
    EXPECT_TRUE(pages[1]->side->visible);
}

} // namespace
