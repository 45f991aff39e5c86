#pragma once
// The menu pages' tests: a page entered on the menus' fixture, taps on controls inside its scrolling body, the
// profile as the file on disk holds it, a battle of the next night set up from the run and the profile, and a way
// to make the next profile save fail.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "battle/battle.h"
#include "engine/core/files.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "menu_fixture.h"
#include "ui/menu_screen.h"

class PageTest : public MenuTest {
public:
    template <class T> T* enter(int settle = 4) {
        if (page)
            page->free_later();
        frames(1);
        auto p = std::make_unique<T>();
        T* raw = p.get();
        page = raw;
        root->add_child(std::move(p));
        frames(settle);
        return raw;
    }
    // Scrolls the control into view and taps it.
    void press_control(Control* c, int settle = 3) {
        ASSERT_NE(c, nullptr);
        for (Node* n = c; page && page->_scroll && n; n = n->parent())
            if (n == page->_scroll) {
                page->_scroll->ensure_visible(c);
                break;
            }
        frames(2);
        tap(centre(c));
        frames(settle);
    }
    // The first control of that name under the page, or null.
    template <class T = Control> T* named(const std::string& name) {
        for (T* c : all_of<T>(page))
            if (c->name == name && !c->is_queued_for_free() && c->is_visible_in_tree())
                return c;
        return nullptr;
    }
    std::string medal_text() {
        Label* l = page ? page->medal_label() : nullptr;
        return l ? l->text : "";
    }
    // The profile file as saved.
    Json saved_profile() {
        std::optional<std::string> text = Files::read_user(Profile::FILE_NAME);
        return text ? json::parse(*text).value_or(Json::object()) : Json::object();
    }
    // From now on the profile cannot be written: its name is taken by a folder.
    void break_profile_saves() {
        const std::filesystem::path file = std::filesystem::path(_user.path()) / std::string(Profile::FILE_NAME);
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);
        std::ofstream(file / "keep") << "x";
    }
    // A battle of the run's current night, set up headless from the run state and the profile.
    Battle* next_battle() {
        auto b = std::make_unique<Battle>();
        b->sim_mode = true;
        Battle* raw = b.get();
        root->add_child(std::move(b));
        frames(1);
        return raw;
    }

    MenuScreen* page = nullptr;
};
