// Cutting the picture and the deal in a real scene: the pieces at home first, the drops after
// half a second (or at the first touch), the tray filled slot by slot with tags piece x 1000 +
// slot, the turned pieces of the rotation option, the tutorial of the first games, and a photo
// that cannot be cut.

#include "GameSceneFixture.h"

#include "engine/input/Touch.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "game/PieceHomeTable.h"
#include "widgets/UIXScrollView.h"

#include <algorithm>
#include <set>

namespace {

using GameLayerDeal = GameSceneTest;

// Pieces raised above the resting z-order, that is dropped so far.
int raisedPieces(const GameLayer* layer) {
    // Counts only the pieces still in the layer's pieces list. That list is emptied when the tray
    // is filled, so the result falls back to 0 once the deal is over.
    int raised = 0;
    for (const auto& piece : layer->pieces) raised += piece->localZOrder() > GameLayer::kPieceZ;
    return raised;
}

// One puzzle for each level, giving 9, 25, 100 and 225 pieces and using each of the shapes 0, 1
// and 2 at least once.
const Puzzle kLevels[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}};

TEST_F(GameLayerDeal, PiecesStartAtHomeShowingTheWholePicture) {
    for (const Puzzle& p : kLevels) {
        SCOPED_TRACE(p.level);
        GameLayer* layer = start(p);
        ASSERT_NE(layer, nullptr);
        const int n = side(p) * side(p);
        ASSERT_EQ(layer->pieces.size(), static_cast<size_t>(n));
        int widest = 0;
        for (int k = 0; k < n; ++k) {
            const engine::Sprite* piece = layer->pieces[static_cast<size_t>(k)].get();
            // The index in the pieces list is the piece number itself, which is why the same k
            // finds the home position.
            const PieceHome& home = pieceHome(p.level, p.shape, k);
            EXPECT_EQ(piece->positionX(), home.x) << k;
            EXPECT_EQ(piece->positionY(), home.y) << k;
            EXPECT_EQ(piece->localZOrder(), GameLayer::kPieceZ);
            EXPECT_EQ(piece->parent(), layer);
            widest = std::max(widest, piece->texture()->pixelsWide());
        }
        // The width is measured in texture pixels over the whole set; the tray later derives its
        // common scale from it.
        EXPECT_EQ(layer->maxPieceWidth, widest);
        // Sorts a copy, because the layer still needs its own order for the drops. Sorted, a
        // complete order reads 0, 1, 2 and so on, which shows that no piece is missing or drawn
        // twice.
        std::vector<int16_t> order = layer->dealOrder;
        std::sort(order.begin(), order.end());
        for (int k = 0; k < n; ++k) EXPECT_EQ(order[static_cast<size_t>(k)], k);
        // Nothing answers until the tray is full.
        EXPECT_FALSE(layer->mainMenu->isEnabled());
        EXPECT_FALSE(layer->previewMenu->isEnabled());
        EXPECT_FALSE(layer->fullPicture->isVisible());
    }
}

TEST_F(GameLayerDeal, DropsBeginAfterHalfASecondAndTakeTheFramesOfTheSide) {
    struct Case {
        Puzzle puzzle;
        int frames, perFrame, lastFrame;
    };
    const Case cases[] = {{{0}, 9, 1, 1}, {{1}, 25, 1, 1}, {{2}, 20, 5, 5}, {{3}, 23, 10, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puzzle.level);
        GameLayer* layer = start(c.puzzle);
        ASSERT_NE(layer, nullptr);
        std::vector<int> drops;  // pieces dropped in each frame that dropped any
        int firstDropFrame = -1;
        int before = 0;
        // Ends once the deal has begun and finished. Both flags are needed, since dealing alone is
        // also false during the wait before the first drop; the cap of 120 frames keeps a deal
        // that never starts from looping forever.
        for (int frame = 1; frame <= 120 && !(layer->started && !layer->dealing); ++frame) {
            frames(1);
            const int now = raisedPieces(layer);
            // Only a rise counts as a drop. When the deal ends the pieces leave the list and the
            // count falls to 0, which must not be recorded.
            if (now > before) {
                if (firstDropFrame < 0) firstDropFrame = frame;
                drops.push_back(now - before);
            }
            before = now;
        }
        EXPECT_GE(firstDropFrame, 30);  // 0.5 s of waiting at 60 frames a second
        EXPECT_LE(firstDropFrame, 32);
        // Stops the test on a mismatch, since drops.back() below needs at least one entry.
        ASSERT_EQ(static_cast<int>(drops.size()), c.frames);
        for (size_t i = 0; i + 1 < drops.size(); ++i) EXPECT_EQ(drops[i], c.perFrame) << i;
        EXPECT_EQ(drops.back(), c.lastFrame);
        EXPECT_FALSE(layer->dealing);
        EXPECT_TRUE(layer->dealOrder.empty());
    }
}

TEST_F(GameLayerDeal, DroppedPiecesFallStraightToTheTrayLineRaisedInDropOrder) {
    const Puzzle p{1, 2};
    GameLayer* layer = start(p);
    ASSERT_NE(layer, nullptr);
    // Copied before any frame runs, because the layer clears its order when the deal ends.
    const std::vector<int16_t> order = layer->dealOrder;
    // The last drop of 25 pieces happens about 55 frames in; its move lasts 12 frames more.
    frames(70);
    // The pieces are still in their first list at this point, so they can be looked up by piece
    // number.
    ASSERT_EQ(layer->pieces.size(), 25u);
    for (size_t i = 0; i < order.size(); ++i) {
        const engine::Sprite* piece = layer->pieces[static_cast<size_t>(order[i])].get();
        // The counter starts at 10 and rises by one for each drop, so the first piece gets 11 and
        // the 25th gets 35. A piece dropped later therefore lies over the earlier ones.
        EXPECT_EQ(piece->localZOrder(), 11 + static_cast<int>(i));
        EXPECT_FLOAT_EQ(piece->positionY(), 150);
        // The x of the home position is unchanged, so the fall is vertical; the slots are assigned
        // only afterwards.
        EXPECT_FLOAT_EQ(piece->positionX(), pieceHome(p.level, p.shape, order[i]).x);
    }
    EXPECT_EQ(layer->topZOrder, 35);
}

TEST_F(GameLayerDeal, FirstTouchStartsTheDealAtOnceAndIsNotClaimed) {
    GameLayer* layer = start({2});
    ASSERT_NE(layer, nullptr);
    // Two frames are far short of the half second of waiting, so a deal seen after the touch was
    // started by the touch.
    frames(2);
    engine::RefPtr<engine::Touch> touch = engine::Touch::create(1, {360, 640});
    engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Began, touch.get());
    EXPECT_FALSE(layer->touchListener->hasClaimed(touch.get()));
    engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Ended, touch.get());
    EXPECT_TRUE(layer->started);
    // Both listeners are off while the deal runs, so further touches and keys cannot disturb it.
    EXPECT_FALSE(layer->touchListener->isEnabled());
    EXPECT_FALSE(layer->keyListener->isEnabled());
    frames(1);
    // A 10 x 10 board drops 5 pieces a frame, and the first batch goes in the frame right after
    // the touch.
    EXPECT_EQ(raisedPieces(layer), 5);
}

TEST_F(GameLayerDeal, AfterTheDealEachTraySlotHoldsOneUprightPieceTaggedWithItsSlot) {
    for (const Puzzle& p : kLevels) {
        SCOPED_TRACE(p.level);
        GameLayer* layer = start(p);
        ASSERT_NE(layer, nullptr);
        untilDealt(layer);
        const int n = side(p) * side(p);
        ASSERT_EQ(layer->trayPieces.size(), static_cast<size_t>(n));
        EXPECT_TRUE(layer->pieces.empty());
        EXPECT_TRUE(layer->boardPieces.empty());
        // One scale serves all pieces: it makes the widest 110 across and keeps the narrower ones
        // in proportion, so neighbouring pieces still match in size.
        const float scale = 110.0f / static_cast<float>(layer->maxPieceWidth);
        std::set<int> indexes;
        float widest = 0;
        for (int j = 0; j < n; ++j) {
            const engine::Sprite* piece = layer->trayPieces[static_cast<size_t>(j)].get();
            // A tag of 7002 means piece 7 in slot 2: the remainder by 1000 gives the slot and the
            // quotient gives the piece.
            EXPECT_EQ(piece->tag() % 1000, j);
            indexes.insert(piece->tag() / 1000);
            // Slots are 130 apart, 110 for the piece and 20 for the gap, so slot 2 is centred at
            // 75 + 260 = 335.
            EXPECT_FLOAT_EQ(piece->positionX(), 75 + 130.0f * j);
            EXPECT_FLOAT_EQ(piece->positionY(), 150);
            EXPECT_FLOAT_EQ(piece->scale(), scale);
            EXPECT_EQ(piece->rotation(), 0) << "no piece starts turned with the option off";
            EXPECT_EQ(piece->opacity(), 255);
            widest = std::max(widest, piece->contentSize().width * piece->scale());
        }
        // As many different indexes as pieces, running from 0 to n - 1, means that every piece
        // landed in exactly one slot.
        EXPECT_EQ(indexes.size(), static_cast<size_t>(n));
        EXPECT_EQ(*indexes.begin(), 0);
        EXPECT_EQ(*indexes.rbegin(), n - 1);
        EXPECT_FLOAT_EQ(widest, 110);

        // Gaps lie only between pieces, so there is one fewer than pieces: 9 x 110 + 8 x 20 = 1150
        // on the smallest board, already wider than the 700 of the scroll bar.
        EXPECT_FLOAT_EQ(layer->trayContentWidth, 110.0f * n + 20.0f * (n - 1));
        EXPECT_FLOAT_EQ(layer->scrollX, 0);
        ASSERT_NE(layer->trayScrollBar, nullptr);
        EXPECT_FLOAT_EQ(layer->trayScrollBar->positionX(), 10);
        EXPECT_FLOAT_EQ(layer->trayScrollBar->positionY(), 70);
        EXPECT_FLOAT_EQ(layer->trayScrollBar->contentSize().width, 700);
        EXPECT_FLOAT_EQ(layer->trayScrollBar->innerContainerSize().width, layer->trayContentWidth);
        EXPECT_FALSE(layer->trayScrollBar->isTouchEnabled());
        EXPECT_TRUE(layer->trayScrollBar->isEnabled());
        // The deal switched both listeners off; they must be back on by now or the player could
        // not move a piece.
        EXPECT_TRUE(layer->keyListener->isEnabled());
        EXPECT_TRUE(layer->touchListener->isEnabled());
    }
}

TEST_F(GameLayerDeal, RotationOptionTurnsSomePiecesByQuarterTurns) {
    // The third number is the rotation option; the largest board gives the most pieces to count.
    GameLayer* layer = start({3, 1, 1});
    ASSERT_NE(layer, nullptr);
    untilDealt(layer);
    ASSERT_EQ(layer->trayPieces.size(), 225u);
    int turned = 0;
    for (const auto& piece : layer->trayPieces) {
        const float r = piece->rotation();
        EXPECT_TRUE(r == 0 || r == 90 || r == 180 || r == 270) << r;
        turned += r != 0;
    }
    // One in ten on average: 22.5 of 225.
    EXPECT_GT(turned, 5);
    // The bounds are wide because the draw is random: the spread is about 4.5 pieces, so 5 lies
    // nearly four spreads below the average and 60 about eight above.
    EXPECT_LT(turned, 60);
}

TEST_F(GameLayerDeal, DropOrderAndTrayOrderAreDrawnIndependently) {
    for (const Puzzle& p : kLevels) {
        SCOPED_TRACE(p.level);
        GameLayer* layer = start(p);
        ASSERT_NE(layer, nullptr);
        const std::vector<int16_t> dropOrder = layer->dealOrder;
        untilDealt(layer);
        std::vector<int16_t> trayOrder;
        for (const auto& piece : layer->trayPieces) trayOrder.push_back(static_cast<int16_t>(piece->tag() / 1000));
        ASSERT_EQ(trayOrder.size(), dropOrder.size());
        // If both orders are equally likely to be any arrangement, nine pieces agree by chance
        // once in 9! = 362,880 deals, and larger boards far more rarely.
        EXPECT_NE(trayOrder, dropOrder);
    }
}

TEST_F(GameLayerDeal, FingerTutorialRunsInTheFirstFourGamesOnly) {
    struct Case {
        signed char shownBefore;
        int playType;
        bool shows;
    };
    // The limit is a stored count of 4, and the play type makes no difference. The count is set
    // anew for each case because a shown tutorial raises it.
    const Case cases[] = {{0, 0, true}, {3, 0, true}, {3, 1, true}, {4, 0, false}, {9, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shownBefore) + " before, play type " + std::to_string(c.playType));
        ex_cInfo[kInfoTutorial] = c.shownBefore;
        Puzzle p;
        p.playType = c.playType;
        GameLayer* layer = start(p);
        ASSERT_NE(layer, nullptr);
        untilDealt(layer);
        EXPECT_EQ(ex_cInfo[kInfoTutorial], c.shows ? c.shownBefore + 1 : c.shownBefore);
        EXPECT_EQ(static_cast<bool>(layer->tutorialFinger), c.shows);
        // While the finger is shown the main menu stays off, even though the deal is over.
        EXPECT_EQ(layer->mainMenu->isEnabled(), !c.shows);
        if (!c.shows) continue;
        // The ghost is the piece of slot 2 and heads for that piece's home.
        const engine::Sprite* slot2 = layer->trayPieces[2].get();
        EXPECT_EQ(layer->tutorialGhost->texture(), slot2->texture());
        // The tag of the piece in slot 2 gives its piece number, and with it the home on the
        // board.
        const PieceHome& home = pieceHome(0, 0, slot2->tag() / 1000);
        EXPECT_EQ(layer->tutorialTarget, engine::Vec2(home.x, home.y));
        EXPECT_TRUE(layer->tutorialFinger->isVisible());
        EXPECT_EQ(layer->tutorialFinger->localZOrder(), GameLayer::kTutorialZ);
        // Half a second later the ghost must be on screen, so the animation has started by itself.
        frames(30);
        EXPECT_TRUE(layer->tutorialGhost->isVisible());

        // A touch on the board ends it for good and gives the menus back.
        engine::RefPtr<engine::Touch> touch = engine::Touch::create(1, {360, 640});
        engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Began, touch.get());
        engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Ended, touch.get());
        EXPECT_FALSE(layer->tutorialFinger);
        EXPECT_FALSE(layer->tutorialGhost);
        EXPECT_TRUE(layer->mainMenu->isEnabled());
        EXPECT_TRUE(layer->previewMenu->isEnabled());
        // Clearing the layer's pointers is not enough: the finger must also have left the layer's
        // children, or it would still be drawn.
        for (engine::Node* child : layer->children()) EXPECT_NE(child->sourceName(), "ingame/point.webp");
    }
}

TEST_F(GameLayerDeal, PhotoOfAnotherSizeIsRefusedAndTheBoardStaysEmpty) {
    struct Case {
        const char* what;
        int width, height;  // 0: no photo file
        bool cut;
    };
    const Case cases[] = {
        {"smaller than the mask", 100, 80, false},
        {"larger than the mask", 700, 700, false},
        {"no photo in the slot", 0, 0, false},
        {"the mask's size", 660, 660, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases use the same slot file, so the photo of the previous case has to go first;
        // otherwise the case without a photo would find one.
        std::filesystem::remove(m_dir / "pic_1.png");
        // As the host's photo writer does: a rewritten slot is not served from the cache.
        engine::TextureCache::instance().removeTextureForKey((m_dir / "pic_1.png").string());
        if (c.width > 0) {
            engine::Image photo;
            photo.width = c.width;
            photo.height = c.height;
            // Four bytes a pixel, all 200. The content does not matter here, only the size.
            photo.rgba.assign(static_cast<size_t>(c.width) * c.height * 4, 200);
            ASSERT_TRUE(engine::savePng(photo, (m_dir / "pic_1.png").string()));
        }
        // Otherwise a refusal logged by an earlier case would count for this one.
        logLines().clear();
        Puzzle p;
        // Picture 201 is read from pic_1.png, the photo slot written above.
        p.picture = 201;
        GameLayer* layer = start(p);
        ASSERT_NE(layer, nullptr);
        const bool refused = std::any_of(logLines().begin(), logLines().end(),
                                         [](const std::string& l) { return l.find("refused") != std::string::npos; });
        EXPECT_EQ(refused, !c.cut);
        // Three seconds, enough to finish a 3 x 3 deal when there is one; the clock check below
        // relies on this length.
        frames(180);
        if (c.cut) {
            EXPECT_EQ(layer->trayPieces.size(), 9u);
            continue;
        }
        // A missing photo has no size to report, so the log is searched for one only when a file
        // was written.
        if (c.width > 0) {
            const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
            EXPECT_TRUE(std::any_of(logLines().begin(), logLines().end(),
                                    [&](const std::string& l) { return l.find(size) != std::string::npos; }));
        }
        // No piece, no deal, and the buttons stay usable so the player can leave.
        EXPECT_TRUE(layer->pieces.empty());
        EXPECT_TRUE(layer->trayPieces.empty());
        EXPECT_EQ(layer->maxPieceWidth, 0);
        EXPECT_FALSE(layer->dealing);
        EXPECT_TRUE(layer->mainMenu->isEnabled());
        EXPECT_TRUE(layer->previewMenu->isEnabled());
        EXPECT_TRUE(layer->touchListener->isEnabled());
        // The clock runs on although there is nothing to deal.
        EXPECT_GT(layer->gameTime, 2.9f);
        EXPECT_EQ(layer->trayScrollBar, nullptr);
    }
}

}  // namespace
