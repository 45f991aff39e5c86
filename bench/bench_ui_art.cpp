// The menus' drawn widgets: what one redraw of each costs on the CPU (recording and tessellating its canvas; no
// GL). Portraits redraw about 20 times a second, moving item previews 30, the four moving icons every second frame
// and moving tower previews every frame, so a page of them stays within a frame's budget only while each redraw is
// a few tens of microseconds. The catalogue is read from the packed content beside the program.
//   BM_PortraitRedraw/<k>: a 120-px portrait in the k-th frame style (0 the bronze default).
//   BM_IconRedraw: every drawn icon kind once, at 28 px (items_per_second: icon redraws).
//   BM_ItemPreviewRedraw: a dozen drawn item previews once each, at 220 × 120.
//   BM_TowerPreviewRedraw: every tower kind once, moving, at 84 px.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "data/item_db.h"
#include "engine/render/visual.h"
#include "ui/hero_portrait.h"
#include "ui/icon.h"
#include "ui/item_preview.h"
#include "ui/tower_icon.h"

namespace {

const std::vector<std::string> FRAMES = {"default", "gold",   "blood",  "void",      "ember", "frost",
                                         "pumpkin", "sakura", "dragon", "celestial", "bone",  "storm"};

size_t redraw(Control& c) {
    c.redraw();
    return c.update_canvas(1).vertices().size();
}

void BM_PortraitRedraw(benchmark::State& state) {
    auto p = HeroPortrait::make("frost", 120);
    p->frame_override = FRAMES[static_cast<size_t>(state.range(0))];
    p->set_size({120, 120});
    size_t vertices = 0;
    for (auto _ : state) {
        p->update(1.0 / 60);
        vertices = redraw(*p);
    }
    state.SetLabel(p->frame_override);
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_PortraitRedraw)->DenseRange(0, 11);

void BM_IconRedraw(benchmark::State& state) {
    std::vector<std::unique_ptr<Icon>> icons;
    for (std::string_view kind : Icon::DRAWN_KINDS) {
        icons.push_back(Icon::make(std::string(kind), 28));
        icons.back()->set_size({28, 28});
    }
    for (auto _ : state)
        for (auto& icon : icons)
            benchmark::DoNotOptimize(redraw(*icon));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(icons.size()));
}
BENCHMARK(BM_IconRedraw);

void BM_ItemPreviewRedraw(benchmark::State& state) {
    std::vector<std::unique_ptr<ItemPreview>> previews;
    for (const char* id : {"core_blood", "core_obsidian", "wall_spike", "wall_ice", "theme_snow", "theme_bloom",
                           "title_bossbane", "con_reroll", "con_revive", "con_spin", "con_double", "bundle_starter"}) {
        previews.push_back(ItemPreview::make(id, {220, 120}));
        previews.back()->set_size({220, 120});
    }
    for (auto _ : state)
        for (auto& p : previews)
            benchmark::DoNotOptimize(redraw(*p));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(previews.size()));
}
BENCHMARK(BM_ItemPreviewRedraw);

void BM_TowerPreviewRedraw(benchmark::State& state) {
    std::vector<std::unique_ptr<TowerIcon>> towers;
    for (const std::string& id : ItemDB::TOWER_IDS) {
        towers.push_back(TowerIcon::make(ItemDB::tower(id), 84, 2));
        towers.back()->on_enter();
        towers.back()->set_size({84, 84});
    }
    for (auto _ : state)
        for (auto& t : towers) {
            t->update(1.0 / 60);
            auto* body = const_cast<Visual*>(t->body());
            benchmark::DoNotOptimize(body->update_canvas(1).vertices().size());
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(towers.size()));
}
BENCHMARK(BM_TowerPreviewRedraw);

} // namespace

BENCHMARK_MAIN();
