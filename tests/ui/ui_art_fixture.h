#pragma once
// The drawn widgets' tests: a tree with a Gui (so that on-screen tests and redraw throttles work), a content root
// of either the small tests/fixtures/painted_art (packed pictures only, named by their side in pixels below) or
// the game's own content (the catalogue, no pictures), fresh image caches, and canvases that keep their drawing as
// commands.
//
// Fixture pictures, side in pixels: shop/both 2, battle/both 4, icons/icon_only 3, battle/battle_only 5,
// shop/sub/x 6, x 7 (at assets/), ui/banner_shop 8, ui/hero_storm 9, ui/hero_storm_gold 10, ui/frame_gold 11,
// icons/gold 12, icons/hope 12, shop/bundle_starter 13, shop/con_spin 14, icons/research_x 15, icons/medal 16,
// icons/charm 16, ui/tskin_blood_archer 17, battle/enemy_ghoul_torso 18.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/item_db.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"
#include "loc/loc.h"

class UiArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        Canvas::set_keep_commands_default(true);
        Log::capture(true);
        use_fixture();
        gui.attach(tree);
        auto r = std::make_unique<Node>("root");
        root = r.get();
        tree.set_root(std::move(r));
    }
    void TearDown() override {
        tree.set_root(nullptr);
        gui.detach();
        TextureCache::clear();
        ItemDB::clear_cache();
        Loc::reset();
        Log::capture(false);
        Canvas::set_keep_commands_default(false);
    }

    static void use_content(const std::string& dir) {
        Files::set_content_dir(dir);
        TextureCache::clear();
        ItemDB::clear_cache();
        Loc::reset();
    }
    static void use_fixture() { use_content(KV_FIXTURES_DIR "/painted_art"); }
    static void use_game_content() { use_content(KV_CONTENT_DIR); }

    // Adds a widget to the scene at a rectangle and runs a frame, so that it is laid out, shown and drawn.
    template <class T> T* show(std::unique_ptr<T> widget, const Rect2& at = {10, 10, 120, 120}) {
        T* raw = widget.get();
        for (int i = 0; i < 4; i++)
            raw->anchor[i] = 0;
        raw->offset[0] = at.position.x;
        raw->offset[1] = at.position.y;
        raw->offset[2] = at.end().x;
        raw->offset[3] = at.end().y;
        root->add_child(std::move(widget));
        frame();
        return raw;
    }
    // Runs a frame and records the drawing of every item that asked for a redraw, as the renderer would.
    void frame(double dt = 1.0 / 60.0) {
        tree.frame(dt);
        if (tree.root())
            draw_all(*tree.root());
    }
    static void draw_all(Node& n) {
        if (auto* v = dynamic_cast<Visual*>(&n))
            v->update_canvas(1);
        for (const auto& child : n.children())
            draw_all(*child);
    }

    // A widget's drawing at a size, recorded now (outside any tree).
    static const Canvas& drawn(Control& c, Vec2 size) {
        c.set_size(size);
        c.redraw();
        return c.update_canvas(1);
    }

    // The recorded commands of one kind.
    static std::vector<const CanvasCommand*> of(const Canvas& c, DrawOp op) {
        std::vector<const CanvasCommand*> out;
        for (const CanvasCommand& cmd : c.commands())
            if (cmd.op == op)
                out.push_back(&cmd);
        return out;
    }
    static bool near(const Color& a, const Color& b, double eps = 1e-6) {
        return std::abs(a.r - b.r) < eps && std::abs(a.g - b.g) < eps && std::abs(a.b - b.b) < eps &&
               std::abs(a.a - b.a) < eps;
    }
    // Whether any command was drawn in that colour.
    static bool uses(const Canvas& c, const Color& color) {
        return std::any_of(c.commands().begin(), c.commands().end(),
                           [&](const CanvasCommand& cmd) { return near(cmd.color, color); });
    }

    Tree tree;
    Gui gui;
    Node* root = nullptr;
};
