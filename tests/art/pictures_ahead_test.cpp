// Generated pictures made ahead on worker threads and taken by the caches in place of making them.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "art/art.h"
#include "art/map_art.h"
#include "art/pictures_ahead.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

// The second start under the same name finds the first still waiting and adds nothing, so the
// counter stays at one. A take removes what it returns, which is why the next take under that name
// is empty, just like a name that was never started.
TEST(PicturesAhead, APictureIsMadeOnceTakenOnceAndAFailedOneIsNone) {
    std::atomic<int> made{0};
    auto make = [&made] {
        ++made;
        Image image(3, 2);
        image.fill({1, 0, 0, 1});
        return image;
    };
    PicturesAhead::start("test_ahead_once", make);
    PicturesAhead::start("test_ahead_once", make);
    std::optional<Image> taken = PicturesAhead::take("test_ahead_once");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->width(), 3);
    EXPECT_DOUBLE_EQ(taken->pixel(2, 1).r, 1);
    EXPECT_EQ(made.load(), 1);
    EXPECT_FALSE(PicturesAhead::take("test_ahead_once"));
    EXPECT_FALSE(PicturesAhead::take("test_ahead_never_started"));

    // An exception on the worker must not reach the caller; it turns into an empty result. The
    // return type is spelled out because a body that only throws would deduce void.
    PicturesAhead::start("test_ahead_fails", []() -> Image { throw std::runtime_error("no memory"); });
    EXPECT_FALSE(PicturesAhead::take("test_ahead_fails"));
    PicturesAhead::start("test_ahead_empty", nullptr);
    EXPECT_FALSE(PicturesAhead::take("test_ahead_empty"));
}

// The caches take the picture made ahead, which has the same pixels as one made in place; a picture already made
// is not made again.
TEST(PicturesAhead, CachesTakeThePictureMadeAheadWithTheSamePixels) {
    const Color dark{0.1, 0.2, 0.3, 1}, light{0.9, 0.8, 0.7, 1};
    Art::noise_texture_ahead("test_ahead_ground", dark, light, 0.012, 360, 640, 417);
    EXPECT_GE(PicturesAhead::waiting(), 1u);
    auto ahead = Art::noise_texture("test_ahead_ground", dark, light, 0.012, 360, 640, 417);
    // A second name with equal arguments misses the cache entry made above, so this picture is
    // generated on the spot and the byte comparison means something.
    auto in_place = Art::noise_texture("test_in_place_ground", dark, light, 0.012, 360, 640, 417);
    ASSERT_TRUE(ahead && in_place);
    EXPECT_EQ(ahead->image().width(), 360);
    EXPECT_TRUE(ahead->image().data() && in_place->image().data());
    EXPECT_TRUE(std::equal(ahead->image().data(), ahead->image().data() + 360 * 640 * 4, in_place->image().data()));
    EXPECT_FALSE(PicturesAhead::take("noise_test_ahead_ground"));
    // The finished texture is already cached under this name, so nothing may be queued; a picture
    // left waiting here would have no taker.
    Art::noise_texture_ahead("test_ahead_ground", dark, light, 0.012, 360, 640, 417);
    EXPECT_FALSE(PicturesAhead::take("noise_test_ahead_ground"));

    MapArt::fog_ahead();
    auto fog = MapArt::fog_texture(1);
    ASSERT_TRUE(fog);
    EXPECT_EQ(fog->width(), MapArt::FOG_SIZE);
    MapArt::fog_ahead();
    EXPECT_FALSE(PicturesAhead::take("map_art/fog_1"));
}
