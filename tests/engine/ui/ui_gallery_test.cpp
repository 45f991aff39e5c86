/*
 * Builds the widget gallery as the scene root and checks it in two ways: as a half-scale picture
 * against a stored golden image, and as a walk over the laid-out controls. Both tests run two
 * frames after setting the root, before they look at anything.
 */
#include "engine/ui/ui_gallery.h"

#include "engine/render/canvas_renderer.h"
#include "engine/render/render_fixture.h"
#include "engine/ui/scroll_container.h"
#include "ui_fixture.h"

namespace {

class UiGalleryTest : public UiTest {};

// The whole gallery at half the stage's size (a smaller golden file; the layout is the stage's).
TEST_F(UiGalleryTest, MatchesItsGoldenImage) {
    REQUIRE_GL();
    use_content_fonts();
    // The oversampling matches the half-scale transform below. It is static to Font, so it goes
    // back to 1 before the ASSERT, which could leave the test early.
    Font::set_oversampling(0.5);
    tree.set_root(UiGallery::build());
    frame();
    frame();
    CanvasRenderer renderer;
    Transform2D half(Vec2(0.5, 0), Vec2(0, 0.5), Vec2());
    Image image = renderer.render_to_image(tree.root(), 360, 640, half, false, {0, 0, 0, 1});
    Font::set_oversampling(1);
    ASSERT_FALSE(image.empty());
    expect_golden(image, "ui_gallery");
}

TEST_F(UiGalleryTest, LaysOutWithinTheStageWithTheScrollAreaPartScrolled) {
    tree.set_root(UiGallery::build());
    frame();
    frame();
    int scrolls = 0;
    tree.walk([&](Node* n) {
        auto* c = dynamic_cast<Control*>(n);
        if (!c || !c->is_visible_in_tree())
            return;
        if (auto* s = dynamic_cast<ScrollContainer*>(c)) {
            scrolls++;
            EXPECT_GT(s->scroll_vertical(), 0);
            EXPECT_LT(s->scroll_vertical(), s->max_scroll_vertical());
            return;
        }
        for (Node* p = c->parent(); p; p = p->parent())
            if (dynamic_cast<ScrollContainer*>(p))
                return; // scrolled content may lie outside; the area clips it
        Rect2 r = c->global_rect();
        // A bottom edge at 1280.5 still passes; one at 1281 fails.
        EXPECT_LE(r.end().y, 1280.5) << c->name << " reaches below the stage";
    });
    EXPECT_EQ(scrolls, 1);
}

} // namespace
