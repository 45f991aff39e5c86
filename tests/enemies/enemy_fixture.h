#pragma once
// Enemies of the packed content's kinds drawn headless onto recording canvases: the drawing callback in the menus'
// and tools' fallback mode, or in atlas mode over a fake-baked atlas. Part images are plain pictures given to the
// enemy, so that cut-out figures can be drawn without any painted art.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "art/atlas_fixture.h"
#include "art/enemies/enemy_figure.h"
#include "art/sprites.h"
#include "data/enemy_data.h"
#include "enemies/enemy.h"
#include "engine/core/tree.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

class EnemyDrawTest : public AtlasTest {
protected:
    void TearDown() override {
        _tree.set_root(nullptr);
        _sprites.reset();
        AtlasTest::TearDown();
    }

    // An enemy of the kind, full grown, in the scene tree, at a known moment of its clock.
    Enemy* make(const std::string& id, bool preview = false, double anim = 0.3) {
        if (!_tree.root())
            _tree.set_root(std::make_unique<Node>("scene"));
        auto made = std::make_unique<Enemy>();
        made->setup(ItemDB::enemy(id), 1.0, preview);
        made->position = {200, 300};
        Enemy* e = made.get();
        _tree.root()->add_child(std::move(made));
        e->set_spawn_progress(1.0);
        e->set_anim(anim);
        e->tick_status(0.0);
        return e;
    }

    // A baked atlas of a campaign, installed over blank pictures: enemies that join it draw in atlas mode.
    void bake(const std::string& campaign = "blood_moon") {
        auto baker = std::make_shared<FakeBaker>();
        _sprites = std::make_unique<Sprites>(baker);
        _sprites->ensure_fresh(campaign, "classic");
        baker->finish();
        ASSERT_TRUE(_sprites->baked());
    }

    // Plain part images of the given sizes.
    static std::shared_ptr<EnemyParts> parts(std::initializer_list<std::pair<EnemyPart, Vec2>> list) {
        auto out = std::make_shared<EnemyParts>();
        for (const auto& [part, size] : list) {
            Image img(static_cast<int>(size.x), static_cast<int>(size.y));
            img.fill({0.7, 0.5, 0.3, 1});
            out->set(part, Texture::from_image(img));
        }
        return out;
    }

    // The drawing callback's commands.
    static Canvas drawn(Enemy& e) {
        Canvas c;
        c.keep_commands = true;
        e.draw(c);
        return c;
    }

    static std::vector<const CanvasCommand*> ops(const Canvas& c, DrawOp op) {
        std::vector<const CanvasCommand*> out;
        for (const CanvasCommand& cmd : c.commands())
            if (cmd.op == op)
                out.push_back(&cmd);
        return out;
    }

    static bool near(const Color& a, const Color& b) {
        return std::abs(a.r - b.r) < 1e-9 && std::abs(a.g - b.g) < 1e-9 && std::abs(a.b - b.b) < 1e-9 &&
               std::abs(a.a - b.a) < 1e-9;
    }

    static int count_color(const Canvas& c, DrawOp op, const Color& color) {
        int n = 0;
        for (const CanvasCommand* cmd : ops(c, op))
            n += near(cmd->color, color);
        return n;
    }

    Tree _tree;
    std::unique_ptr<Sprites> _sprites;
};
