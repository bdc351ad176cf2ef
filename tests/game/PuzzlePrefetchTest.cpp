// The puzzle's images decoded ahead on the worker: the frame that builds the scene then decodes
// nothing, and the pieces are cut from the picture's one decode.

#include "GameSceneFixture.h"

#include "engine/core/EngineThread.h"
#include "engine/render/TextureCache.h"
#include "game/PuzzlePrefetch.h"

#include <chrono>
#include <thread>

namespace {

class PuzzlePrefetch : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        engine::setEngineThread();
        engine::TextureCache::instance().removeAll();
    }

    // Prefetches the puzzle's images and runs the engine-thread queue until they are in.
    static bool prefetched(const Puzzle& p) {
        bool done = false;
        prefetchPuzzleImages(p.picture, p.level, [&done] { done = true; });
        for (int i = 0; i < 10000 && !done; ++i) {
            engine::drainEngineThreadQueue();
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done;
    }
};

TEST_F(PuzzlePrefetch, SceneBuiltAfterThePrefetchDecodesNothingAtAnyLevelOrShape) {
    // Every option that adds images: the guide, the rotation ring; challenge play's popups.
    const Puzzle cases[] = {
        {0, 0, 1, 0, 0, 101}, {1, 2, 0, 0, 0, 140}, {2, 1, 1, 1, 1, 170}, {3, 2, 1, 0, 0, 200}, {3, 0, 1, 0, 1, 103},
    };
    for (const Puzzle& p : cases) {
        SCOPED_TRACE("level " + std::to_string(p.level) + " shape " + std::to_string(p.shape));
        ASSERT_TRUE(prefetched(p));
        // On the engine thread: the guide of the drawn shape set decodes on a worker.
        const size_t decodes = engine::TextureCache::instance().engineDecodeCount();
        GameLayer* layer = start(p);
        ASSERT_NE(layer, nullptr);
        frames(1);
        EXPECT_EQ(engine::TextureCache::instance().engineDecodeCount(), decodes);
        EXPECT_EQ(layer->pieces.size(), static_cast<size_t>(side(p) * side(p)));
        untilDealt(layer);  // the tutorial's finger is among the images too
        EXPECT_EQ(engine::TextureCache::instance().engineDecodeCount(), decodes);
    }
}

TEST_F(PuzzlePrefetch, PiecesAreCutFromThePicturesCachedDecode) {
    const Puzzle p{0, 0, 0, 0, 0, 101};
    ASSERT_TRUE(prefetched(p));
    engine::Texture* picture = engine::TextureCache::instance().textureForKey("picture/101.webp");
    ASSERT_NE(picture, nullptr);
    // Paint the cached decode one colour: pieces cut from a second decode would not show it.
    engine::Image painted = picture->image();
    for (size_t i = 0; i < painted.rgba.size(); i += 4) {
        painted.rgba[i] = 10;
        painted.rgba[i + 1] = 20;
        painted.rgba[i + 2] = 30;
    }
    picture->setImage(std::move(painted));
    GameLayer* layer = start(p);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->fullPicture->texture(), picture);
    for (const auto& piece : layer->pieces) {
        const engine::Image& bitmap = piece->texture()->image();
        int opaque = 0;
        for (size_t i = 0; i < bitmap.rgba.size(); i += 4) {
            if (bitmap.rgba[i + 3] != 255) continue;
            ++opaque;
            ASSERT_EQ(bitmap.rgba[i], 10);
            ASSERT_EQ(bitmap.rgba[i + 1], 20);
            ASSERT_EQ(bitmap.rgba[i + 2], 30);
        }
        EXPECT_GT(opaque, 0);
    }
}

}  // namespace
