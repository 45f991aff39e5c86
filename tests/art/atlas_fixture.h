#pragma once
// The sprite atlas's tests run on a content folder (the packed game content or the small tests/fixtures/atlas),
// with empty catalogue caches and the error log captured. FakeBaker stands in for the display: it keeps every bake
// asked for, and the test finishes them when it likes, with a picture or with nothing.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "art/sprites.h"
#include "data/item_db.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/render/texture.h"
#include "loc/loc.h"

class FakeBaker : public AtlasBaker {
public:
    struct Request {
        std::unique_ptr<Node> content;
        Rect2 rect;
        double scale = 0;
        Baker::Done done;
    };

    bool can_bake() const override { return baking_possible; }
    double render_scale() const override { return scale; }
    int max_texture_size() const override { return max_texture; }
    void bake(std::unique_ptr<Node> content, const Rect2& rect, double s, Baker::Done done) override {
        requests.push_back({std::move(content), rect, s, std::move(done)});
    }

    // Finishes the oldest open bake with a blank picture of its size, or with nothing.
    void finish(bool with_picture = true) {
        ASSERT_LT(finished, requests.size());
        Request& r = requests[finished++];
        std::shared_ptr<Texture> picture;
        if (with_picture)
            picture = Texture::blank(static_cast<int>(r.rect.size.x * r.scale + 0.999),
                                     static_cast<int>(r.rect.size.y * r.scale + 0.999));
        Baker::Done done = std::move(r.done);
        done(picture);
    }
    size_t open() const { return requests.size() - finished; }

    bool baking_possible = true;
    double scale = 1;
    int max_texture = 16384;
    std::vector<Request> requests;
    size_t finished = 0;
};

class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override { use_content(KV_CONTENT_DIR); }
    void TearDown() override {
        Log::capture(false);
        ItemDB::clear_cache();
        Loc::reset();
    }

    static void use_content(const std::string& dir) {
        Files::set_content_dir(dir);
        Loc::reset();
        ItemDB::clear_cache();
        Log::capture(true);
    }
    static void use_fixture() { use_content(KV_FIXTURES_DIR "/atlas"); }
};
