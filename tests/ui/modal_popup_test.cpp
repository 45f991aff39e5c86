/*
 * Opens popups in a live tree and checks the order of their column, who receives a tap, when
 * closed is sent and how the frame looks and grows in. Most tests keep a raw pointer, give the
 * popup to the tree and let enough frames pass for the entry animation to end, so that taps hit
 * widgets at their final places. They then count closed signals and callbacks, which shows both
 * that an event happened and that it did not happen twice.
 */
#include "ui/modal_popup.h"

#include "engine/ui/button.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "kit_fixture.h"
#include "ui/charm_icon.h"
#include "ui/ornate_divider.h"
#include "ui/ui_theme.h"

namespace {

class ModalPopupTest : public KitTest {
protected:
    // Takes ownership, passes it to the tree and returns a pointer that is valid until the popup
    // is freed. The 30 frames outlast the grow-in animation.
    ModalPopup* open(std::unique_ptr<ModalPopup> p) {
        ModalPopup* raw = p.get();
        root->add_child(std::move(p));
        frames(30);
        return raw;
    }
    // The column top to bottom: label and button texts, "row" for a row, "*" for anything else.
    static std::vector<std::string> column(ModalPopup* p) {
        std::vector<std::string> out;
        for (size_t i = 0; i < p->column()->child_count(); i++) {
            Node* n = p->column()->child(i);
            // A node waiting to be freed is still a child until the frame ends, so it is left out
            // of the list.
            if (n->is_queued_for_free())
                continue;
            if (auto* b = dynamic_cast<Button*>(n))
                out.push_back(b->text);
            else if (auto* l = dynamic_cast<Label*>(n))
                out.push_back(l->text);
            else if (dynamic_cast<HBoxContainer*>(n))
                out.push_back("row");
            else
                out.push_back("*");
        }
        return out;
    }
    static Button* button(ModalPopup* p, const std::string& text) {
        // Looks only at direct children of the column, so a button inside an option row is not
        // found; with no exact text match the result is null.
        for (size_t i = 0; i < p->column()->child_count(); i++)
            if (auto* b = dynamic_cast<Button*>(p->column()->child(i)); b && b->text == text)
                return b;
        return nullptr;
    }
    // A point on the dimmed area beside the panel.
    static constexpr Vec2 OUTSIDE{360, 40};
};

using Strings = std::vector<std::string>;

TEST_F(ModalPopupTest, OptionsAndContentAlwaysGoAboveClose) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ModalPopup>()> make;
        Strings expected;
    };
    const Case cases[] = {
        {"create with two options",
         [] {
             return ModalPopup::create("Tiêu đề", "Nội dung", {PopupOption("Một"), PopupOption("Hai")});
         },
         {"Tiêu đề", "Nội dung", "Một", "Hai", "Đóng"}},
        {"an option, then content",
         [] {
             // Options, content and a row are added in mixed order after creation: they keep that
             // order among themselves, and Close stays last.
             auto p = ModalPopup::create("Tiêu đề", "Nội dung");
             p->add_option({"Mua"});
             p->add_content(std::make_unique<Control>());
             p->add_option_row({"Huỷ"}, {"Đồng ý"});
             p->add_option({"Sau cùng"});
             return p;
         },
         {"Tiêu đề", "Nội dung", "Mua", "*", "row", "Sau cùng", "Đóng"}},
        {"nothing and not dismissable", [] { return ModalPopup::create("", "", {}, false); }, {}},
        {"after tap anywhere",
         [] {
             // The hint takes the place of Close at the bottom, and content added afterwards still
             // goes above it.
             auto p = ModalPopup::create("Lên cấp!", "");
             p->tap_anywhere_to_close();
             p->add_content(std::make_unique<Control>());
             return p;
         },
         {"Lên cấp!", "*", "Chạm vào bất kỳ đâu để đóng"}},
    };
    for (const Case& c : cases) {
        ModalPopup* p = open(c.make());
        EXPECT_EQ(column(p), c.expected) << c.name;
        // The expected column also tells whether a Close button should exist; the empty test comes
        // first because back() needs at least one entry.
        EXPECT_EQ(p->close_button() != nullptr, !c.expected.empty() && c.expected.back() == "Đóng") << c.name;
        // Removes this popup before the next case opens its own in the same tree.
        p->free_later();
        frame();
    }
}

TEST_F(ModalPopupTest, AnOptionClosesFirstThenCallsBackOnce) {
    std::vector<std::string> events;
    // Declared ahead of the popup because the option's callback captures it by reference; it is
    // filled in before any tap can run that callback.
    ModalPopup* p = nullptr;
    auto popup =
        ModalPopup::create("Xác nhận", "", {PopupOption("Đồng ý", UITheme::GOOD, [&] {
                               events.push_back(p->is_closing() ? "callback after close" : "callback while open");
                               ASSERT_NE(p->title_label(), nullptr) << "still readable";
                               // Closing again from inside the callback must do nothing more: the
                               // list below holds a single "closed".
                               p->close();
                           })});
    p = popup.get();
    p->closed.connect([&] { events.push_back("closed"); });
    open(std::move(popup));
    tap(centre(button(p, "Đồng ý")));
    // The signal precedes the callback, and the popup is already marked as closing when the
    // callback runs.
    EXPECT_EQ(events, (Strings{"closed", "callback after close"}));
}

TEST_F(ModalPopupTest, KeepOpenRunsTheCallbackAndStaysAndDisabledOptionsAreRefused) {
    int kept = 0, refused = 0, closed = 0;
    auto popup = ModalPopup::create("Đổi tên", "");
    // The last two arguments are enabled and keep-open; the second option passes false for enabled
    // and leaves keep-open at its default.
    Button* keep = popup->add_option({"Lưu", UITheme::ACCENT, [&] { kept++; }, true, true});
    Button* off = popup->add_option({"Khoá", UITheme::NONE, [&] { refused++; }, false});
    ModalPopup* p = open(std::move(popup));
    p->closed.connect([&] { closed++; });
    tap(centre(keep));
    frame();
    EXPECT_EQ(kept, 1);
    EXPECT_FALSE(p->is_closing());
    EXPECT_TRUE(off->disabled);
    // Discards the sounds heard so far, so that only the tap on the disabled option is checked.
    heard();
    frame(0.1);
    tap(centre(off));
    EXPECT_EQ(heard(), Strings{"denied"});
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(p->is_closing());
}

TEST_F(ModalPopupTest, ATapBesideThePanelClosesOnlyWhatMayBeDismissed) {
    struct Case {
        bool dismissable;
        bool tap_anywhere;
        bool bare;
        bool on_panel;
        bool closes;
    };
    // A tap outside closes a dismissable popup, bare or not, and leaves the others open. A tap on
    // the panel closes only in the fourth case, where tap-anywhere is on, even though that popup
    // was created as not dismissable.
    for (const Case& c : {Case{true, false, false, false, true}, Case{false, false, false, false, false},
                          Case{true, false, false, true, false}, Case{false, true, false, true, true},
                          Case{true, false, true, false, true}}) {
        auto popup = ModalPopup::create("Tiêu đề", "Một dòng nội dung để bảng có chiều cao.", {}, c.dismissable);
        if (c.tap_anywhere)
            popup->tap_anywhere_to_close();
        if (c.bare)
            popup->make_bare();
        ModalPopup* p = open(std::move(popup));
        // Inside the frame's margin, where no widget of the panel lies.
        const Vec2 at = c.on_panel ? p->panel()->global_rect().position + Vec2(30, 14) : OUTSIDE;
        // Makes sure the fixed outside point really misses the panel, whose size depends on its
        // content.
        ASSERT_FALSE(p->panel()->global_rect().has_point(OUTSIDE));
        int closed = 0;
        p->closed.connect([&] { closed++; });
        // A full-screen control placed under the popup counts each event that gets through. It
        // must stay at zero even when the tap closes the popup.
        auto* catcher = root->add<Control>();
        catcher->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        catcher->z_index = -1;
        int below = 0;
        catcher->gui_event.connect([&](const InputEvent&) { below++; });
        tap(at);
        EXPECT_EQ(closed, c.closes ? 1 : 0) << c.dismissable << c.tap_anywhere << c.bare;
        EXPECT_EQ(below, 0) << "nothing beneath a popup hears a touch";
        frame();
        // Frees the popup and the catcher together; a popup that stayed open would otherwise take
        // the next case's tap.
        for (size_t i = 0; i < root->child_count(); i++)
            root->child(i)->free_later();
        frame();
    }
}

TEST_F(ModalPopupTest, TapAnywhereStillLetsButtonsTakeTheirOwnTaps) {
    int pressed = 0, closed = 0;
    auto popup = ModalPopup::create("Lên cấp!", "",
                                    {PopupOption(
                                        "Xem", UITheme::NONE, [&] { pressed++; }, true, true)},
                                    false);
    // Also turns dismissable on, although the popup was created with it off.
    popup->tap_anywhere_to_close();
    ModalPopup* p = open(std::move(popup));
    p->closed.connect([&] { closed++; });
    EXPECT_TRUE(p->dismissable);
    EXPECT_EQ(p->close_button(), nullptr);
    // The hint is the last entry of the column, where Close would otherwise be.
    Label* hint = dynamic_cast<Label*>(p->column()->child(p->column()->child_count() - 1));
    ASSERT_NE(hint, nullptr);
    frames(30);
    EXPECT_LT(hint->tint.a, 1) << "the hint pulses";
    tap(centre(button(p, "Xem")));
    EXPECT_EQ(pressed, 1);
    // The button consumes its tap: with keep-open set, a closed signal could only come from the
    // tap-anywhere handling.
    EXPECT_EQ(closed, 0);
}

TEST_F(ModalPopupTest, BareAndAccentedFrames) {
    auto popup = ModalPopup::create("Xem", "");
    popup->make_bare();
    ModalPopup* p = open(std::move(popup));
    EXPECT_TRUE(p->panel()->get_style("panel").is_empty());
    // A bare popup keeps its Close button but hides it, unlike tap-anywhere, where the pointer is
    // null.
    EXPECT_FALSE(p->close_button()->visible);
    EXPECT_LT(p->panel()->size().x, ModalPopup::MIN_WIDTH);

    StyleBox f = ModalPopup::frame_style(FantasyButton::BRONZE);
    EXPECT_EQ(f.border_width(Side::Bottom), 3) << "no heavier bottom edge";
    EXPECT_EQ(f.corner_detail, 2);
    EXPECT_EQ(f.margin(Side::Left), 26);
    auto accented = ModalPopup::create("Chiến thắng", "");
    accented->set_accent({1.0, 0.72, 0.25});
    StyleBox a = accented->panel()->get_style("panel");
    EXPECT_EQ(a.shadow_size, 30);
    // The border moves 35% of the way from its own colour to the accent: green goes from 0.58
    // towards 0.72 and ends at 0.629.
    EXPECT_NEAR(a.border_color.g, 0.58 + (0.72 - 0.58) * 0.35, 1e-9);
    EXPECT_NEAR(a.shadow_color.a, 0.5, 1e-9);
}

TEST_F(ModalPopupTest, AHeaderIconGoesBeforeTheTitleAndNeedsATitle) {
    auto with = ModalPopup::create("Xác nhận mua", "Nội dung");
    with->set_header_icon(CharmIcon::make(40));
    // The icon and the title now share a row in the title's old place, at the top of the column.
    auto* row = dynamic_cast<HBoxContainer*>(with->column()->child(0));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->child_count(), 2u);
    EXPECT_NE(dynamic_cast<CharmIcon*>(row->child(0)), nullptr);
    EXPECT_EQ(row->child(1), with->title_label());
    // Inside the row the title no longer wraps.
    EXPECT_EQ(with->title_label()->autowrap, AutowrapMode::Off);

    auto without = ModalPopup::create("", "Chỉ có nội dung");
    const Strings before = column(without.get());
    // Without a title there is no place for the icon, so the call leaves the column as it was.
    without->set_header_icon(CharmIcon::make(40));
    EXPECT_EQ(column(without.get()), before) << "no title: nothing moves";
    EXPECT_NE(dynamic_cast<Label*>(without->column()->child(0)), nullptr);
}

TEST_F(ModalPopupTest, AHostThatFreesItsPopupStillHearsItCloseButASceneChangeSendsNothing) {
    auto* layer = root->add<Control>();
    layer->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    int closed = 0;
    auto popup = ModalPopup::create("Tạm dừng", "");
    popup->closed.connect([&] { closed++; });
    layer->add_child(std::move(popup));
    frame();
    // Frees the parent, not the popup: the popup sends closed as it goes down with its layer,
    // without close() being called.
    layer->free_later();
    frame();
    EXPECT_EQ(closed, 1);

    int on_change = 0;
    auto next = std::make_unique<Node>("next");
    auto p2 = ModalPopup::create("Tạm dừng", "");
    p2->closed.connect([&] { on_change++; });
    root->add_child(std::move(p2));
    frame();
    // Replacing the root takes the whole old scene away, and in that case the popup stays silent.
    tree.set_root(std::move(next));
    frame();
    EXPECT_EQ(on_change, 0);
}

TEST_F(ModalPopupTest, ItGrowsInOnceItHasItsSize) {
    // Added directly instead of through open, whose 30 frames would skip the animation being
    // checked.
    ModalPopup* p = UITheme::add_to(*root, ModalPopup::create("Tiêu đề", "Nội dung"));
    EXPECT_EQ(heard(), Strings{"popup"});
    // Panel and dim are fully transparent before the first frame, so the popup is not seen at full
    // size before it starts to grow.
    EXPECT_EQ(p->panel()->tint.a, 0);
    EXPECT_EQ(p->dim()->tint.a, 0);
    frame();
    EXPECT_EQ(p->panel()->scale, Vec2(1, 1)) << "waiting for the first layout";
    frame();
    EXPECT_GE(p->panel()->scale.x, 0.86);
    EXPECT_LT(p->panel()->scale.x, 0.95) << "growing from 0.86";
    // The pivot is half the laid-out size, so the panel grows from its centre; this is why growth
    // waits for the first layout.
    EXPECT_EQ(p->panel()->pivot_offset, p->panel()->size() * 0.5);
    frames(20);
    EXPECT_NEAR(p->panel()->scale.x, 1, 1e-9);
    EXPECT_EQ(p->panel()->tint.a, 1);
    EXPECT_EQ(p->dim()->tint.a, 1);
}

TEST_F(ModalPopupTest, ADividerNarrowerThanItsWidthDrawsToItsOwnEdges) {
    Canvas::set_keep_commands_default(true);
    OrnateDivider* d = UITheme::add_to(*root, OrnateDivider::make(420));
    EXPECT_EQ(d->half, 210);
    place(d, {0, 0, 200, 16});
    // Drops the minimum width so that the divider can stay at 200 px, narrower than the 420 it was
    // made for.
    d->custom_minimum_size = {0, 16};
    frame();
    const Canvas& c = d->update_canvas();
    double right = 0;
    for (const CanvasCommand& cmd : c.commands())
        for (Vec2 pt : cmd.points)
            right = std::max(right, pt.x);
    // The line stops at the real edge, 200, and the arrowhead adds 6. Using the full half width of
    // 210 from the centre at 100 would reach 310.
    EXPECT_NEAR(right, 200 + 6, 1e-9) << "the arrowhead at the edge points outward";
    Canvas::set_keep_commands_default(false);
}

} // namespace
