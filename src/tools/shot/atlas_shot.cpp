/*
 * Bakes a campaign's sprite atlas by running a bare tree for a few frames, reads the texture back
 * and saves it as a PNG. The theme is settled before the bake and named again in the summary line.
 * An opaque backdrop is blended in only on request.
 */
#include "tools/shot/atlas_shot.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "art/sprites.h"
#include "data/item_db.h"
#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/core/tree.h"
#include "engine/render/image.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "loc/loc.h"

namespace {

// The premultiplied picture over an opaque colour.
Image over(const Image& atlas, const Color& backdrop) {
    Image out(atlas.width(), atlas.height());
    for (int y = 0; y < atlas.height(); ++y)
        for (int x = 0; x < atlas.width(); ++x) {
            Color p = atlas.pixel(x, y);
            // The colour channels already carry their alpha, so only the backdrop is weighted.
            // Half transparent white, (0.5, 0.5, 0.5, 0.5), over red gives (1, 0.5, 0.5).
            double k = 1 - p.a;
            out.set_pixel(x, y, {p.r + backdrop.r * k, p.g + backdrop.g * k, p.b + backdrop.b * k, 1});
        }
    return out;
}

} // namespace

int AtlasShot::run(const AtlasShotOptions& options) {
    Loc::set_lang(options.lang);
    if (ItemDB::campaign(options.campaign)->empty()) {
        std::fprintf(stderr, "korvelin-shot: unknown campaign \"%s\"\n", options.campaign.c_str());
        return 2;
    }
    std::string theme = options.theme.empty() ? Sprites::tower_skin(options.campaign, "auto", false) : options.theme;

    Tree tree;
    tree.set_root(std::make_unique<Node>("atlas"));
    Sprites sprites(AtlasBaker::display_at(options.scale));
    sprites.ensure_fresh(options.campaign, theme);
    // The bake moves on as the tree runs its frames. The limit of 8 keeps a bake that never
    // finishes from hanging the tool.
    for (int i = 0; i < 8 && sprites.is_baking(); ++i)
        tree.frame(1.0 / 60.0);
    std::shared_ptr<Texture> atlas = sprites.atlas();
    // Without an atlas the image is empty, so the one check below covers both a failed bake and a
    // failed read-back.
    Image pixels = atlas ? RenderTarget::pixels(*atlas) : Image();
    if (pixels.empty()) {
        std::fprintf(stderr, "korvelin-shot: the atlas could not be baked\n");
        return 1;
    }
    // Zero is a real backdrop, black, which is why only negative values mean none. Without a
    // backdrop pixels is moved from here, so later code takes the size from the atlas.
    Image image =
        options.backdrop >= 0 ? over(pixels, Color::hex(static_cast<uint32_t>(options.backdrop))) : std::move(pixels);
    std::string error = image.save_png(options.out);
    if (!error.empty()) {
        std::fprintf(stderr, "korvelin-shot: cannot write %s: %s\n", options.out.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s: atlas of %s (%s), %dx%d, %zu regions\n", options.out.c_str(), options.campaign.c_str(),
                theme.c_str(), atlas->width(), atlas->height(), sprites.region_count());
    return 0;
}
