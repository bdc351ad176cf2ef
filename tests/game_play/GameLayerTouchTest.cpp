// Handling pieces in a real scene: lifting from the tray, the 30-point rule and the gap closing,
// putting pieces back, picking on the board in the order the pieces left the tray, the snap
// radius of every level, the rotation ring, the drag height under the top bar and the last piece.

#include "PlayFixture.h"

#include <cmath>

namespace {

using GameLayerTouch = PlayTest;

const Puzzle k3x3{0, 0};
const Puzzle k5x5Turning{1, 0, 1};
// A board point more than 40 points from every home of the 3 x 3 pieces.
const engine::Vec2 kOffHome{250, 540};

// The finger on the ring's band at `degrees` (counter-clockwise from the x axis).
engine::Vec2 onRing(const GameLayer* layer, float radius, float degrees) {
    const float r = degrees / 57.29577951308232f;
    return layer->spinHandle->position() + engine::Vec2(std::cos(r), std::sin(r)) * radius;
}

TEST_F(GameLayerTouch, MoreUpwardThanSidewaysLiftsATrayPieceOtherMovesScroll) {
    struct Case {
        float dx, dy;
        bool lifts;
    };
    const Case cases[] = {{0, 10, true}, {-8, 10, true}, {10, 10, false}, {-12, 3, false}, {6, -9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        GameLayer* layer = dealt(k3x3);
        ASSERT_NE(layer, nullptr);
        const GameLayer::SpritePtr piece = layer->trayPieces[1];
        const int index = piece->tag() / 1000;
        Finger finger({205, 150});
        ASSERT_TRUE(finger.claimed(layer));
        finger.moveTo({205 + c.dx, 150 + c.dy});
        if (c.lifts) {
            EXPECT_FALSE(inTray(layer, piece));
            ASSERT_EQ(layer->boardPieces.size(), 1u);
            EXPECT_EQ(layer->boardPieces[0], piece);
            EXPECT_TRUE(layer->draggingPiece);
            EXPECT_EQ(piece->position(), engine::Vec2(205, 290));
            EXPECT_EQ(piece->scale(), 1);
            EXPECT_GT(piece->localZOrder(), GameLayer::kPieceZ);
            EXPECT_EQ(effects("snd/pic_select.ogg"), 1);
            // The rest are renumbered but stay where they are until the gap closes.
            ASSERT_EQ(layer->trayPieces.size(), 8u);
            for (size_t s = 0; s < 8; ++s) EXPECT_EQ(layer->trayPieces[s]->tag() % 1000, static_cast<int>(s));
            EXPECT_EQ(layer->trayPieces[1]->positionX(), 335);
            EXPECT_EQ(piece->tag(), index * 1000 + 1);
            EXPECT_EQ(layer->trayContentWidth, 8 * 110 + 7 * 20);
        } else {
            EXPECT_TRUE(inTray(layer, piece));
            EXPECT_TRUE(layer->boardPieces.empty());
            EXPECT_EQ(layer->scrollX, c.dx);
            EXPECT_EQ(piece->positionX(), 205 + c.dx);
        }
        finger.lift();
    }
}

TEST_F(GameLayerTouch, LiftedPieceLeavesTheTrayAfterThirtyPointsAndTheRowCloses) {
    GameLayer* layer = dealt(k3x3);
    ASSERT_NE(layer, nullptr);
    const GameLayer::SpritePtr piece = layer->trayPieces[1];
    Finger finger({205, 150});
    finger.moveTo({205, 160});
    finger.moveTo({300, 180});  // 30 up from the start: still in the tray's keeping
    EXPECT_TRUE(layer->fromTray);
    EXPECT_EQ(layer->trayPieces[1]->positionX(), 335);
    finger.moveTo({300, 181});
    EXPECT_FALSE(layer->fromTray);
    EXPECT_EQ(piece->position(), engine::Vec2(300, 321));
    frames(13);
    // At the left end the row stays and the pieces right of the gap move left.
    EXPECT_EQ(layer->scrollX, 0);
    for (size_t s = 0; s < layer->trayPieces.size(); ++s)
        EXPECT_EQ(layer->trayPieces[s]->position(), engine::Vec2(75 + 130.0f * static_cast<float>(s), 150)) << s;
    finger.moveTo({300, 500});
    finger.lift();
    EXPECT_EQ(effects("snd/pic_down.ogg"), 1);
    EXPECT_EQ(piece->position(), engine::Vec2(300, 640));
    EXPECT_EQ(layer->boardPieces.size(), 1u);
}

TEST_F(GameLayerTouch, PieceDroppedBackWithoutAThirtyPointMoveReturnsToItsSlot) {
    GameLayer* layer = dealt(k3x3);
    ASSERT_NE(layer, nullptr);
    const std::vector<GameLayer::SpritePtr> before = layer->trayPieces;
    Finger finger({205, 150});
    finger.moveTo({205, 155});
    finger.moveTo({260, 125});  // the piece hangs at y 265, inside the tray's drop zone
    finger.lift();
    EXPECT_EQ(layer->trayPieces, before);
    EXPECT_TRUE(layer->boardPieces.empty());
    EXPECT_EQ(before[1]->localZOrder(), GameLayer::kPieceZ);
    EXPECT_FLOAT_EQ(before[1]->scale(), layer->trayScale);
    frames(13);
    for (size_t s = 0; s < before.size(); ++s) {
        EXPECT_EQ(before[s]->tag() % 1000, static_cast<int>(s));
        EXPECT_EQ(before[s]->position(), engine::Vec2(75 + 130.0f * static_cast<float>(s), 150)) << s;
    }
}

TEST_F(GameLayerTouch, PieceLiftedALittleAndLeftOverTheBoardLeavesItsGapUntilTheNextReplacement) {
    GameLayer* layer = dealt(k3x3);
    ASSERT_NE(layer, nullptr);
    const GameLayer::SpritePtr piece = layer->trayPieces[1];
    Finger finger({205, 150});
    finger.moveTo({205, 160});  // lifted; the piece hangs at y 290, above the drop zone
    finger.lift();
    EXPECT_FALSE(inTray(layer, piece));
    EXPECT_EQ(piece->position(), engine::Vec2(205, 290));
    frames(13);
    // The row keeps its gap and its offset: slot 0 stays, the others still stand one slot right.
    EXPECT_EQ(layer->scrollX, 0);
    for (size_t s = 0; s < layer->trayPieces.size(); ++s)
        EXPECT_EQ(layer->trayPieces[s]->positionX(), 75 + 130.0f * static_cast<float>(s + (s >= 1))) << s;
    // The next scroll places every piece in its slot again.
    Finger scroll({660, 150});
    scroll.moveTo({650, 150});
    scroll.lift();
    for (size_t s = 0; s < layer->trayPieces.size(); ++s)
        EXPECT_EQ(layer->trayPieces[s]->positionX(), layer->scrollX + 75 + 130.0f * static_cast<float>(s)) << s;
}

TEST_F(GameLayerTouch, PieceReleasedOverTheTrayGoesBackWhereverItsHomeIs) {
    struct Case {
        float x, y;
        bool intoTray;
        int position;
        float scrollX;
    };
    // After the lift the row holds eight pieces at 75, 205, ... 985.
    const Case cases[] = {
        {20, 100, true, 0, 0},     // left of the first piece
        {250, 150, true, 2, -45},  // after the piece at 205; the row shifts 45 left
        {2000, 26, true, 8, 0},    // beyond every slot: the end
        {250, 269, true, 2, -45},  // top of the drop zone
        {250, 270, false, 0, 0},   // just above it: it stays on the board
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        GameLayer* layer = dealt(k3x3);
        ASSERT_NE(layer, nullptr);
        const GameLayer::SpritePtr piece = drop(layer, 0, kOffHome);
        frames(13);
        ASSERT_FALSE(inTray(layer, piece));
        Finger finger(kOffHome);
        finger.moveTo({c.x, c.y - 140});
        finger.lift();
        EXPECT_EQ(inTray(layer, piece), c.intoTray);
        if (!c.intoTray) continue;
        EXPECT_EQ(layer->trayPieces.at(static_cast<size_t>(c.position)), piece);
        EXPECT_FLOAT_EQ(layer->scrollX, c.scrollX);
        frames(13);
        EXPECT_EQ(piece->position(), engine::Vec2(c.scrollX + 75 + 130.0f * static_cast<float>(c.position), 150));
        EXPECT_EQ(layer->trayContentWidth, 9 * 110 + 8 * 20);
    }
}

TEST_F(GameLayerTouch, UprightPieceSnapsInsideTheRadiusOfItsLevel) {
    struct Case {
        Puzzle puzzle;
        float offset;
        bool snaps;
    };
    const Case cases[] = {
        {{0, 0}, 39.9f, true}, {{0, 0}, 40, false}, {{1, 2}, 34.9f, true}, {{1, 2}, 35, false},
        {{2, 1}, 29.9f, true}, {{2, 1}, 30, false}, {{3, 0}, 24.9f, true}, {{3, 0}, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.puzzle.level << " offset " << c.offset);
        GameLayer* layer = dealt(c.puzzle);
        ASSERT_NE(layer, nullptr);
        const engine::Sprite* first = layer->trayPieces[0].get();
        const engine::Vec2 target = home(layer, first) + engine::Vec2(-c.offset, 0);
        const GameLayer::SpritePtr piece = drop(layer, 0, target);
        EXPECT_EQ(inputOn(layer), !c.snaps);
        frames(4);
        EXPECT_EQ(piece->position(), c.snaps ? home(layer, piece.get()) : target);
        EXPECT_EQ(layer->match_piece(), c.snaps ? 1 : 0);
        EXPECT_TRUE(inputOn(layer));
    }
}

TEST_F(GameLayerTouch, OverlappingBoardPiecesPickTheOneThatLeftTheTrayFirst) {
    GameLayer* layer = dealt(k3x3);
    ASSERT_NE(layer, nullptr);
    const GameLayer::SpritePtr first = drop(layer, 0, kOffHome);
    frames(13);
    const GameLayer::SpritePtr second = drop(layer, 0, kOffHome + engine::Vec2(20, 0));
    frames(13);
    ASSERT_GT(second->localZOrder(), first->localZOrder());  // drawn on top
    Finger finger(kOffHome + engine::Vec2(10, 0));
    EXPECT_TRUE(finger.claimed(layer));
    EXPECT_EQ(layer->selectedPiece, first);
    EXPECT_GT(first->localZOrder(), second->localZOrder());
    const std::vector<GameLayer::SpritePtr> order{first, second};
    EXPECT_EQ(layer->boardPieces, order);
    finger.lift();
}

TEST_F(GameLayerTouch, PieceInPlaceCannotBePicked) {
    GameLayer* layer = dealt(k3x3);
    ASSERT_NE(layer, nullptr);
    const GameLayer::SpritePtr placed = drop(layer, 0, home(layer, layer->trayPieces[0].get()));
    frames(4);
    ASSERT_EQ(layer->match_piece(), 1);
    const engine::Vec2 spot = placed->position();
    {
        // Nothing else there: the touch is not taken at all.
        Finger finger(spot);
        EXPECT_FALSE(finger.claimed(layer));
        EXPECT_EQ(layer->selectedPiece, nullptr);
        finger.lift();
    }
    // A second piece over it, far from its own home: the touch picks that one.
    frames(13);
    const engine::Sprite* next = layer->trayPieces[0].get();
    ASSERT_GT(home(layer, next).distance(spot), 40);
    const GameLayer::SpritePtr over = drop(layer, 0, spot);
    frames(13);
    Finger finger(spot);
    EXPECT_EQ(layer->selectedPiece, over);
    finger.moveTo(spot + engine::Vec2(0, 100));
    EXPECT_EQ(placed->position(), spot);
    finger.lift();
}

TEST_F(GameLayerTouch, TurnedPieceSnapsOnlyOnceTheRingTurnsItUpright) {
    GameLayer* layer = dealt(k5x5Turning);
    ASSERT_NE(layer, nullptr);
    layer->trayPieces[0]->setRotation(90);
    const engine::Vec2 near = home(layer, layer->trayPieces[0].get()) + engine::Vec2(10, 0);
    const GameLayer::SpritePtr piece = drop(layer, 0, near);
    frames(13);
    EXPECT_EQ(piece->position(), near);
    EXPECT_EQ(layer->match_piece(), 0);
    ASSERT_TRUE(layer->spinHandle->isVisible());
    EXPECT_EQ(layer->spinHandle->position(), near);

    // Off the band: the ring hides and the touch picks the piece instead.
    {
        Finger finger(onRing(layer, 60, 0));
        EXPECT_FALSE(layer->rotating);
        EXPECT_FALSE(layer->spinHandle->isVisible());
        EXPECT_EQ(layer->selectedPiece, piece);
        finger.lift();
    }
    ASSERT_TRUE(layer->spinHandle->isVisible());  // released over the board, not home: shown again

    // Counter-clockwise from a start on the screen's side of the ring, clear of the angle wrap.
    const float base = near.x > 360 ? 130.0f : 0.0f;
    Finger finger(onRing(layer, 120, base));
    ASSERT_TRUE(layer->rotating);
    for (float a = 4; a <= 44; a += 4) finger.moveTo(onRing(layer, 120, base + a));
    EXPECT_EQ(piece->rotation(), 90);
    EXPECT_EQ(effects("snd/spin.ogg"), 0);
    finger.moveTo(onRing(layer, 120, base + 46));
    EXPECT_EQ(piece->rotation(), 0);
    EXPECT_EQ(effects("snd/spin.ogg"), 1);
    EXPECT_NEAR(layer->spinHandle->rotation(), -46, 1e-3f);
    finger.lift();
    EXPECT_EQ(layer->spinHandle->rotation(), 0);
    EXPECT_FALSE(inputOn(layer));
    frames(4);
    EXPECT_EQ(piece->position(), home(layer, piece.get()));
    EXPECT_EQ(layer->match_piece(), 1);
    EXPECT_FALSE(layer->spinHandle->isVisible());
    EXPECT_TRUE(inputOn(layer));
}

TEST_F(GameLayerTouch, DraggedPieceKeepsItsTopEdgeUnderTheTopBar) {
    GameLayer* layer = dealt(k3x3);
    ASSERT_NE(layer, nullptr);
    const GameLayer::SpritePtr piece = layer->trayPieces[0];
    Finger finger({75, 150});
    finger.moveTo({75, 160});
    finger.moveTo({300, 1200});
    EXPECT_EQ(piece->positionY() + piece->contentSize().height / 2, 1050);
    finger.moveTo({300, 600});
    EXPECT_EQ(piece->positionY(), 740);
    finger.lift();
}

TEST_F(GameLayerTouch, LastPieceInPlaceStartsTheClearAndInputStaysOff) {
    GameLayer* layer = dealt(k3x3);
    ASSERT_NE(layer, nullptr);
    for (int placed = 1; placed <= 9; ++placed) {
        drop(layer, 0, home(layer, layer->trayPieces[0].get()));
        frames(13);
        ASSERT_EQ(layer->match_piece(), placed);
        if (placed < 9) {
            ASSERT_TRUE(inputOn(layer)) << placed;
        }
    }
    EXPECT_TRUE(layer->trayPieces.empty());
    frames(60);
    EXPECT_FALSE(layer->touchListener->isEnabled());
    EXPECT_FALSE(layer->mainMenu->isEnabled());
}

}  // namespace
