/*
 * Drops notices in from the top of the screen, stacks them and slides them out. show_message makes
 * sure of the drawing layer, turns away a repeat, puts an invisible ToastCard at the front of
 * _live and pushes out what exceeds MAX_VISIBLE. A frame later the card calls back into _place,
 * which sizes it, fades it in and starts its hold timer; the timer or a newer card leads to
 * _dismiss. _live is the shared state, and _place and _dismiss ignore a card that is not in it.
 */
#include "ui/toast.h"

#include <algorithm>

#include "art/art.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"
#include "engine/platform/display.h"
#include "engine/render/layer.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "services/event_bus.h"
#include "ui/screen_fit.h"
#include "ui/ui_theme.h"

namespace {

// Not owned: the constructor sets it, and the destructor clears it only while it still names the
// dying instance, so destroying an older Toast does not hide a newer one.
Toast* g_toast = nullptr;

constexpr Color FILL{0.1, 0.07, 0.12, 0.96};
constexpr Color BORDER{1.0, 0.78, 0.35};
constexpr Color GLOW{1.0, 0.7, 0.2, 0.25};
constexpr Color TITLE{1.0, 0.85, 0.5};

// One notice. It waits one frame after entering, so that a layout has given it its size, then asks to be placed.
class ToastCard : public PanelContainer {
public:
    ToastCard() {
        name = "ToastCard";
        mouse_filter = MouseFilter::Ignore;
    }
    void on_enter() override { _entered = tree() ? tree()->frame_count() : 0; }
    void update(double dt) override {
        (void)dt;
        if (_placed || !tree() || tree()->frame_count() <= _entered)
            return;
        _placed = true;
        if (Toast* t = Toast::get())
            t->_place(this);
    }
    std::shared_ptr<Tween> move;
    // The title and second line, so that the same notice is not stacked twice.
    std::string texts;

private:
    uint64_t _entered = 0;
    bool _placed = false;
};

Rect2 view_of(const Tree* tree) {
    const Gui* gui = Gui::of(tree);
    return gui ? gui->view_rect : Display::visible_rect();
}

} // namespace

Toast::Toast() {
    g_toast = this;
    if (EventBus* bus = EventBus::get())
        _on_notice = bus->notice.connect([](const std::string& text) {
            if (Toast* toast = Toast::get())
                toast->show_message(text);
        });
}

Toast::~Toast() {
    if (EventBus* bus = EventBus::get())
        bus->notice.disconnect(_on_notice);
    if (Node* layer = _layer.get())
        layer->free_later();
    if (g_toast == this)
        g_toast = nullptr;
}

Toast* Toast::get() {
    return g_toast;
}

// The layer is reused while it lives and its tree is still the current one. Otherwise the old
// layer goes, the card list is emptied with it and a new layer is built; without a tree nothing is
// shown.
bool Toast::_ensure_layer() {
    if (_layer.get() && _tree == Tree::current())
        return true;
    if (Node* old = _layer.get())
        old->free_later();
    _live.clear();
    _tree = Tree::current();
    if (!_tree)
        return false;
    auto* layer = _tree->add_persistent<Layer>(LAYER, "Toasts");
    layer->pause_mode = PauseMode::Always;
    auto* root = layer->add<Control>("ToastRoot");
    root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    root->mouse_filter = MouseFilter::Ignore;
    root->set_theme(UITheme::get_theme());
    _layer = layer;
    _root = root;
    return true;
}

double Toast::top_line() const {
    // With the view at y 0 and the safe area starting at y 40, the line is 40 - 0 + 14 = 54.
    const Rect2 view = view_of(_tree);
    return ScreenFit::safe_rect(view).position.y - view.position.y + TOP_MARGIN;
}

std::vector<Control*> Toast::cards() const {
    std::vector<Control*> out;
    for (const Handle<Control>& h : _live)
        if (Control* c = h.get())
            out.push_back(c);
    return out;
}

void Toast::show_message(std::string title, std::string sub) {
    if (!_ensure_layer())
        return;
    Control* root = _root.get();
    if (!root)
        return;
    // Built before title and sub are moved into the labels, after which their contents can't be
    // relied on.
    std::string texts = title + '\n' + sub;
    for (const Handle<Control>& h : _live)
        if (auto* live = dynamic_cast<ToastCard*>(h.get()); live && live->texts == texts)
            return;
    auto* card = root->add<ToastCard>();
    card->texts = std::move(texts);
    StyleBox box = UITheme::box(FILL, BORDER, 2, 16, 12);
    box.shadow_size = 14;
    box.shadow_offset = {0, 3};
    box.shadow_color = GLOW;
    card->set_style_override("panel", box);
    card->tint.a = 0;
    auto* col = card->add<VBoxContainer>();
    col->set_separation(4);
    col->mouse_filter = MouseFilter::Ignore;
    Label* heading = UITheme::add_to(*col, UITheme::make_heading(std::move(title), 21, TITLE, HAlign::Center));
    heading->set_font(Art::bold_font());
    if (!sub.empty()) {
        Label* line = UITheme::add_to(*col, UITheme::make_label(std::move(sub), 16, UITheme::TEXT, HAlign::Center));
        line->name = "Line";
        line->autowrap = AutowrapMode::Word;
        line->custom_minimum_size.x = std::min(520.0, view_of(_tree).size.x - 64);
    }
    _live.insert(_live.begin(), Handle<Control>(card));
    // Both branches shorten the list, so the loop ends: a handle whose card is gone is simply
    // dropped, and _dismiss erases the live one it is given.
    while (_live.size() > MAX_VISIBLE) {
        Control* oldest = _live.back().get();
        if (!oldest) {
            _live.pop_back();
            continue;
        }
        _dismiss(oldest, PUSHED_OUT);
    }
}

void Toast::_place(Control* card) {
    Control* root = _root.get();
    // A card pushed out before it could show stays out.
    const bool live =
        std::any_of(_live.begin(), _live.end(), [card](const Handle<Control>& h) { return h.get() == card; });
    if (!card || !root || !live)
        return;
    const Vec2 size = card->get_combined_minimum_size();
    // Starts above the line by 0.6 of its height: for a card 60 high and a line at 14 that is y =
    // -22, from where _layout eases it down.
    card->set_position({(root->size().x - size.x) / 2, top_line() - 0.6 * size.y});
    card->set_size(size);
    auto fade = Tween::create(card);
    fade->tween_property([card](double a) { card->tint.a = a; }, 0.0, 1.0, FADE_IN);
    // After set_size, because _layout adds up the cards' heights.
    _layout();
    // The card may be gone before the hold ends; the handle then yields null, and _dismiss returns
    // on null or on a card already leaving.
    Handle<Control> h(card);
    if (Tree* tree = card->tree())
        tree->after(HOLD, card, [h] {
            if (Toast* t = Toast::get())
                t->_dismiss(h.get(), FADE_OUT);
        });
}

void Toast::_layout() {
    // With the line at 14, three cards 60 high go to 14, 82 and 150.
    double y = top_line();
    for (const Handle<Control>& h : _live) {
        auto* card = dynamic_cast<ToastCard*>(h.get());
        if (!card)
            continue;
        // Two moves at once would both write y, so the earlier one stops first; the new one starts
        // from wherever the card is.
        if (card->move)
            card->move->kill();
        Control* c = card;
        card->move = Tween::create(card);
        card->move
            ->tween_property([c] { return c->position.y; },
                             [c](double v) {
                                 c->set_position({c->position.x, v});
                             },
                             y, MOVE)
            .with_trans(Trans::Back)
            .with_ease(Ease::Out);
        y += card->size().y + GAP;
    }
}

void Toast::_dismiss(Control* card, double duration) {
    if (!card)
        return;
    auto it = std::find_if(_live.begin(), _live.end(), [card](const Handle<Control>& h) { return h.get() == card; });
    if (it == _live.end())
        return;
    // Erased first, so a second call finds nothing to do and the _layout below closes the gap.
    _live.erase(it);
    if (auto* tc = dynamic_cast<ToastCard*>(card); tc && tc->move)
        tc->move->kill();
    const double from_a = card->tint.a;
    const double from_x = card->position.x;
    auto out = Tween::create(card);
    out->tween_property([card](double a) { card->tint.a = a; }, from_a, 0.0, duration);
    // Runs beside the fade; the callback after them frees the card once it is out of sight.
    out->parallel().tween_property(
        [card](double x) {
            card->set_position({x, card->position.y});
        },
        from_x, from_x + SLIDE, duration);
    out->tween_callback([card] { card->free_later(); });
    _layout();
}
