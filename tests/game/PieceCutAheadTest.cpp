// Pieces cut on the texture workers while the start popup is open, or for a race along its one
// shape set: the game built afterwards takes them instead of cutting, and they are the very
// pieces the engine thread would cut. When nothing cut ahead fits the game being built (another
// level, another shape set), it cuts for itself.

#include "GameSceneFixture.h"

#include "engine/core/EngineThread.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "game/BoardGround.h"
#include "game/PieceCutAhead.h"
#include "game/PieceCutter.h"
#include "game/PuzzlePrefetch.h"

#include <chrono>
#include <functional>
#include <utility>

namespace {

class PieceCutAhead : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        engine::setEngineThread();
        engine::TextureCache::instance().removeAll();
    }
    void TearDown() override {
        dropCutAhead();
        GameSceneTest::TearDown();
    }

    // What the start popup does when it opens on the puzzle.
    static void openStartPopup(const Puzzle& p) {
        prefetchPuzzleImages(p.picture, p.level);
        cutPuzzleAhead(p.picture, p.level, kEveryShapeSet);
    }

    // Lets every decode and cut arrive: each arrival may queue more work.
    static void settle() {
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(engine::TextureCache::instance().waitUntilIdle(std::chrono::seconds(20)));
            engine::drainEngineThreadQueue();
        }
    }

    static PixelView viewOf(const engine::Texture* texture) {
        const engine::Image& image = texture->image();
        return {image.width, image.height, image.rgba.data(), image.rgba.size()};
    }

    // The scene's pieces are byte for byte those cut on this thread from the cached decodes.
    static void expectPiecesOfTheCachedDecodes(GameLayer* layer, const Puzzle& p) {
        engine::TextureCache& cache = engine::TextureCache::instance();
        const engine::Texture* picture = cache.textureForKey(puzzlePictureFile(p.picture, getWritePath()));
        const engine::Texture* mask = cache.textureForKey(puzzleMaskFile(p.level, p.shape, false));
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(mask, nullptr);
        const std::vector<_PieceInfo> expected = cutPieces(viewOf(picture), viewOf(mask), side(p));
        ASSERT_EQ(layer->pieces.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k) {
            const engine::Image& bitmap = layer->pieces[k]->texture()->image();
            ASSERT_EQ(bitmap.width, expected[k].width()) << "piece " << k;
            ASSERT_EQ(bitmap.height, expected[k].height()) << "piece " << k;
            ASSERT_EQ(bitmap.rgba, expected[k].pixels) << "piece " << k;
        }
    }

    // The checker ground under the pieces: the one child of the board sprite.
    static const engine::Texture* boardGround(GameLayer* layer) {
        for (engine::Node* child : layer->children())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
                sprite && sprite->texture() && sprite->texture()->sourceFile() == "bg/imagebg.webp")
                return sprite->children().empty()
                           ? nullptr
                           : dynamic_cast<engine::Sprite*>(sprite->children().front())->texture();
        return nullptr;
    }
};

TEST_F(PieceCutAhead, GameBuiltAfterThePopupCutsAndDecodesNothingAndShowsTheSamePieces) {
    const Puzzle cases[] = {{0, 0, 0, 0, 0, 101}, {1, 2, 1, 0, 0, 140}, {2, 1, 0, 1, 0, 170}, {3, 2, 1, 0, 0, 200}};
    for (const Puzzle& p : cases) {
        SCOPED_TRACE("level " + std::to_string(p.level) + " shape " + std::to_string(p.shape));
        openStartPopup(p);
        settle();
        const size_t decodes = engine::TextureCache::instance().engineDecodeCount();
        const size_t cuts = enginePieceCuts();
        GameLayer* layer = start(p);
        ASSERT_NE(layer, nullptr);
        frames(1);
        EXPECT_EQ(enginePieceCuts(), cuts);
        EXPECT_EQ(engine::TextureCache::instance().engineDecodeCount(), decodes);
        expectPiecesOfTheCachedDecodes(layer, p);
        const engine::Texture* ground = boardGround(layer);
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->image().rgba, boardGroundPixels(side(p), kBoardGroundShade));
    }
}

TEST_F(PieceCutAhead, GameThatNothingCutAheadFitsCutsItsOwnPieces) {
    struct Case {
        const char* name;
        Puzzle opened;                 // the puzzle the start popup was opened on
        Puzzle started;                // the game that is built
        std::function<void()> before;  // what happens between the two
    };
    const Puzzle nine{0, 1, 0, 0, 0, 101};
    const Case cases[] = {
        // The images are in, but the game starts before the workers' cut has arrived.
        {"started before the cut arrived", nine, nine, [] {}},
        {"another level started", nine, {1, 1, 0, 0, 0, 101}, settle},
        {"picture repainted after the cut", nine, nine,
         [] {
             settle();
             engine::Texture* picture = engine::TextureCache::instance().textureForKey("picture/101.webp");
             ASSERT_NE(picture, nullptr);
             engine::Image painted = picture->image();
             for (size_t i = 0; i < painted.rgba.size(); i += 4) painted.rgba[i] = 7;
             picture->setImage(std::move(painted));
         }},
        {"popup closed", nine, nine,
         [] {
             settle();
             dropCutAhead();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Decoded ahead, so that only the cut can be missing.
        prefetchPuzzleImages(c.opened.picture, c.opened.level);
        prefetchPuzzleImages(c.started.picture, c.started.level);
        settle();
        cutPuzzleAhead(c.opened.picture, c.opened.level, kEveryShapeSet);
        c.before();
        const size_t cuts = enginePieceCuts();
        GameLayer* layer = start(c.started);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(enginePieceCuts(), cuts + 1);
        // The late cuts arrive and are let go; the scene keeps what it cut.
        settle();
        frames(2);
        expectPiecesOfTheCachedDecodes(layer, c.started);
        stopScene();
    }
}

TEST_F(PieceCutAhead, CutForOneShapeSetIsCutAloneAndServesOnlyAGameOfThatSet) {
    struct Case {
        const char* name;
        int asked;    // the shape set the cut was asked for
        int started;  // the set of the game that is built
        bool cutsOnTheEngine;
    };
    const Case cases[] = {
        {"the set asked for starts", 1, 1, false},
        {"another set starts", 1, 2, true},
        {"the first set asked for, the last starts", 0, 2, true},
        {"every set asked for", kEveryShapeSet, 2, false},
    };
    engine::TextureCache& cache = engine::TextureCache::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stopScene();
        cache.removeAll();
        const Puzzle game{1, c.started, 0, 0, 0, 150};
        cutPuzzleAhead(game.picture, game.level, c.asked);
        settle();
        // Only the masks of the sets asked for were decoded for the cut.
        for (int shape = 0; shape < 3; ++shape)
            EXPECT_EQ(cache.textureForKey(puzzleMaskFile(game.level, shape, false)) != nullptr,
                      c.asked == kEveryShapeSet || shape == c.asked)
                << "shape set " << shape;
        const size_t cuts = enginePieceCuts();
        GameLayer* layer = start(game);
        ASSERT_NE(layer, nullptr);
        frames(1);
        EXPECT_EQ(enginePieceCuts(), cuts + (c.cutsOnTheEngine ? 1 : 0));
        expectPiecesOfTheCachedDecodes(layer, game);
    }
}

TEST_F(PieceCutAhead, ShapeSetOrLevelOutOfRangeCutsNothingAndStillCallsBack) {
    for (const auto& [level, shape] : {std::pair{1, 3}, std::pair{1, -2}, std::pair{4, 0}}) {
        SCOPED_TRACE("level " + std::to_string(level) + " shape " + std::to_string(shape));
        const size_t textures = engine::TextureCache::instance().textureCount();
        bool called = false;
        cutPuzzleAhead(101, level, shape, [&called] { called = true; });
        settle();
        EXPECT_TRUE(called);
        EXPECT_EQ(engine::TextureCache::instance().textureCount(), textures);
    }
}

}  // namespace
