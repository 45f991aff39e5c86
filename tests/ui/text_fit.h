#pragma once
// Whether every text of a built screen fits: each one-line label, button caption and drawn button label is as wide
// as its box at most, and stays inside the screen. Wrapped, clipped and ellipsised texts fit by their own rule.
// The texts that do not fit come back described, for a test to print.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "ui/fantasy_button.h"

namespace text_fit {

inline bool shown(const Control& c) {
    if (!c.is_visible_in_tree() || c.is_queued_for_free())
        return false;
    // A control at rest: a text in the middle of a pop or slide is measured once it has settled.
    for (const Node* n = &c; n; n = n->parent())
        if (const auto* v = dynamic_cast<const Visual*>(n); v && (v->scale.x != 1 || v->scale.y != 1))
            return false;
    // A text scrolled sideways wholly out of a scroll area's view is not on the screen (a track's far columns);
    // one below a page's fold is still measured, as its width does not depend on the scroll.
    const Rect2 box = c.global_rect();
    for (const Node* n = c.parent(); n; n = n->parent())
        if (const auto* s = dynamic_cast<const ScrollContainer*>(n)) {
            const Rect2 view = s->global_rect();
            if (box.position.x >= view.position.x + view.size.x || box.position.x + box.size.x <= view.position.x)
                return false;
        }
    return true;
}

inline std::string where(const Control& c, const std::string& text, double width, double room) {
    return "\"" + text + "\" (" + c.name + "): " + std::to_string(static_cast<int>(width)) + " wide in " +
           std::to_string(static_cast<int>(room));
}

// The texts under root that leave their boxes or the screen (stage units).
inline std::vector<std::string> overflowing(Node* root, const Rect2& screen) {
    std::vector<std::string> out;
    auto check = [&](const Control& c, const std::string& text, double width, double room, double left) {
        const Rect2 box = c.global_rect();
        if (width > room + 1.0)
            out.push_back(where(c, text, width, room));
        else if (left < screen.position.x - 1.0 || left + width > screen.position.x + screen.size.x + 1.0)
            out.push_back(where(c, text, width, room) + " off the screen at x " + std::to_string(int(left)) +
                          " (box from " + std::to_string(int(box.position.x)) + ")");
    };
    auto visit = [&](auto&& self, Node* n) -> void {
        if (!n || n->is_queued_for_free())
            return;
        if (auto* l = dynamic_cast<Label*>(n); l && shown(*l) && !l->text.empty() && l->autowrap == AutowrapMode::Off &&
                                               !l->clip_text && l->text_overrun == OverrunBehavior::NoTrimming) {
            const Rect2 box = l->global_rect();
            const Font* font = l->get_font();
            if (font) {
                const std::string text = l->shown_text();
                double width = 0;
                size_t start = 0;
                while (true) {
                    const size_t nl = text.find('\n', start);
                    width = std::max(
                        width, font->string_width(text.substr(start, nl - start), l->fitted_font_size(box.size.x)));
                    if (nl == std::string::npos)
                        break;
                    start = nl + 1;
                }
                double left = box.position.x;
                if (l->horizontal_alignment == HAlign::Center)
                    left += (box.size.x - width) / 2;
                else if (l->horizontal_alignment == HAlign::Right)
                    left += box.size.x - width;
                check(*l, text, width, box.size.x, left);
            }
        } else if (auto* f = dynamic_cast<FantasyButton*>(n); f && shown(*f) && !f->text.empty()) {
            const Font* font = f->get_font();
            if (font) {
                const double width = font->string_width(f->text, f->fitted_font_size());
                const Rect2 box = f->global_rect();
                check(*f, f->text, width, f->text_room(), box.position.x + (box.size.x - width) / 2);
            }
        }
        for (size_t i = 0; i < n->child_count(); i++)
            self(self, n->child(i));
    };
    visit(visit, root);
    return out;
}

} // namespace text_fit
