// The tray scrolling in a real scene: the finger moves the row (at half speed past an end), a
// release throws it on or springs it back, a glide that runs out of the window brakes and
// bounces, and every step sets the pieces' x directly and mirrors the offset to the indicator.

#include "PlayFixture.h"

#include "engine/platform/HeadlessSurface.h"
#include "widgets/UIXScrollView.h"

#include <cmath>

namespace {

using GameLayerTray = PlayTest;

const Puzzle k3x3{0, 0};
const Puzzle k10x10{2, 1};
// Between the pieces of slots 0 and 1 (slot 0 spans at most 20..130, slot 1 from 150), and of
// slots 4 and 5.
const engine::Vec2 kTrayGapPoint{140, 150};
const engine::Vec2 kRightTrayGapPoint{660, 150};

// Every tray piece sits in its slot for the layer's scrollX, with no action moving it.
void expectPiecesInSlots(const GameLayer* layer) {
    for (size_t s = 0; s < layer->trayPieces.size(); ++s) {
        const engine::Sprite* piece = layer->trayPieces[s].get();
        ASSERT_NEAR(piece->positionX(), layer->scrollX + 75 + 130.0f * static_cast<float>(s), 1e-3f) << s;
        ASSERT_EQ(piece->numberOfRunningActions(), 0) << s;
    }
}

TEST_F(GameLayerTray, FingerMovesTheRowAtHalfSpeedPastEitherEnd) {
    struct Case {
        float start, delta, scrollX, out;
    };
    // Nine pieces: 1150 wide, so the right end meets the window at scrollX = -450.
    const Case cases[] = {
        {0, -100, -100, 0},      // inside: full speed
        {-400, -100, -500, 50},  // inside when the move starts: full speed, ends outside
        {-460, -100, -510, 60},  // outside: half speed
        {0, 40, 40, -40},        // pulled past the left end
        {40, 40, 60, -60},       // further: half speed
        {40, -100, -10, 0},      // back in, still at half speed for this move
    };
    GameLayer* layer = dealt(k3x3);
    ASSERT_NE(layer, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        layer->moveInnerContainer({c.start - layer->scrollX, 0}, false);
        layer->scrollChildren({c.delta, 0});
        EXPECT_FLOAT_EQ(layer->scrollX, c.scrollX);
        EXPECT_FLOAT_EQ(layer->getHowMuchOutOfBoundary().x, c.out);
        EXPECT_FLOAT_EQ(layer->trayScrollBar->innerContainerPosition().x, c.scrollX);
        expectPiecesInSlots(layer);
    }
}

TEST_F(GameLayerTray, RowPulledPastTheLeftEndSpringsBackInOneSecondEasingOut) {
    GameLayer* layer = dealt(k3x3);
    ASSERT_NE(layer, nullptr);
    Finger finger(kTrayGapPoint);
    ASSERT_TRUE(finger.claimed(layer));
    finger.glideTo(kTrayGapPoint + engine::Vec2(100, 0), 5);
    // The first 20 at full speed, the other 80 at half.
    EXPECT_FLOAT_EQ(layer->scrollX, 60);
    finger.lift();
    ASSERT_TRUE(layer->autoScrolling);

    frames(15);
    EXPECT_NEAR(layer->scrollX, 60 * std::pow(0.75f, 5.0f), 0.5f);
    expectPiecesInSlots(layer);
    int more = 0;
    while (layer->autoScrolling && more < 120) {
        EXPECT_GT(layer->scrollX, 0);
        frames(1);
        ++more;
    }
    // The ease-out is within float precision of its end a frame or two before the second.
    EXPECT_GE(15 + more, 57);
    EXPECT_LE(15 + more, 60);
    EXPECT_EQ(layer->scrollX, 0);
    expectPiecesInSlots(layer);
}

TEST_F(GameLayerTray, RowExactlyAsWideAsTheWindowSpringsBackFromAnyDrag) {
    GameLayer* layer = dealt(k3x3);
    ASSERT_NE(layer, nullptr);
    // Four pieces out: five left, narrower than the window, so the content counts 700 wide.
    for (int i = 0; i < 4; ++i) {
        layer->selectedPiece = layer->trayPieces[0];
        layer->piece_choice();
        layer->selectedPiece->setPosition(360, 800);
    }
    layer->draggingPiece = false;
    ASSERT_EQ(layer->trayContentWidth, 700);
    EXPECT_EQ(layer->getHowMuchOutOfBoundary().x, 0);

    Finger finger(kTrayGapPoint);
    finger.glideTo(kTrayGapPoint - engine::Vec2(30, 0), 3);
    EXPECT_FLOAT_EQ(layer->scrollX, -20);  // 10 at full speed, then half
    finger.lift();
    frames(61);
    EXPECT_EQ(layer->scrollX, 0);
}

TEST_F(GameLayerTray, FlickGlidesOnWithTheLastFiveMovesAndARestedFingerThrowsNothing) {
    GameLayer* layer = dealt(k10x10);
    ASSERT_NE(layer, nullptr);
    {
        Finger finger(kRightTrayGapPoint);
        finger.glideTo(kRightTrayGapPoint - engine::Vec2(240, 0), 8);
        EXPECT_FLOAT_EQ(layer->scrollX, -240);
        finger.lift();
    }
    // The last five samples: five moves of 30 in five frames (83 or 84 ms on the clock); the
    // lift itself adds none.
    ASSERT_TRUE(layer->autoScrolling);
    EXPECT_NEAR(layer->autoScrollDelta.x, -0.7f * 150 / 0.0835f, 15);
    const float end = layer->autoScrollStart.x + layer->autoScrollDelta.x;
    for (int i = 0; i < 600 && layer->autoScrolling; ++i) {
        frames(1);
        expectPiecesInSlots(layer);
        if (HasFatalFailure()) return;
    }
    EXPECT_FALSE(layer->autoScrolling);
    EXPECT_FLOAT_EQ(layer->scrollX, end);
    EXPECT_FLOAT_EQ(layer->trayScrollBar->innerContainerPosition().x, end);

    // The same way with ten frames between moves: the samples took too long.
    Finger slow(kRightTrayGapPoint);
    for (int i = 1; i <= 8; ++i) {
        frames(10);
        slow.moveTo(kRightTrayGapPoint - engine::Vec2(30.0f * static_cast<float>(i), 0));
    }
    slow.lift();
    EXPECT_FALSE(layer->autoScrolling);
    EXPECT_FLOAT_EQ(layer->scrollX, end - 240);
}

TEST_F(GameLayerTray, FingerThatRestsBeforeLiftingStillThrowsItsLastMoves) {
    GameLayer* layer = dealt(k10x10);
    ASSERT_NE(layer, nullptr);
    Finger finger(kRightTrayGapPoint);
    finger.glideTo(kRightTrayGapPoint - engine::Vec2(90, 0), 3);
    frames(40);
    finger.lift();
    // Only the moves count: three of 30 in three frames (50 ms), however long the finger rested.
    ASSERT_TRUE(layer->autoScrolling);
    EXPECT_FLOAT_EQ(layer->autoScrollStart.x, -90);
    EXPECT_NEAR(layer->autoScrollDelta.x, -0.7f * 90 / 0.05f, 30);
}

TEST_F(GameLayerTray, ScrollingWhilePiecesGlideToTheirSlotsPutsThemThereAtOnce) {
    GameLayer* layer = dealt(k3x3);
    ASSERT_NE(layer, nullptr);
    // A piece taken from slot 1 to the board: the pieces right of it start gliding left.
    drop(layer, 1, {250, 540});
    ASSERT_GT(layer->trayPieces[1]->numberOfRunningActions(), 0);
    Finger finger(kTrayGapPoint);
    finger.moveTo(kTrayGapPoint - engine::Vec2(10, 0));
    EXPECT_FLOAT_EQ(layer->scrollX, -10);
    frames(20);
    finger.lift();
    expectPiecesInSlots(layer);
    for (const auto& piece : layer->trayPieces) EXPECT_EQ(piece->positionY(), 150);
}

TEST_F(GameLayerTray, GlideThatLeavesTheWindowBrakesThenSpringsBack) {
    GameLayer* layer = dealt(k10x10);
    ASSERT_NE(layer, nullptr);
    const float rightAligned = 700 - layer->trayContentWidth;
    layer->moveInnerContainer({rightAligned + 200, 0}, false);
    layer->startInertiaScroll({-2000, 0});  // 1400 to go, 200 of them inside
    ASSERT_FALSE(layer->autoScrollBraking);

    float deepest = layer->scrollX;
    int framesToLeave = 0;
    while (!layer->autoScrollBraking && framesToLeave < 600) {
        frames(1);
        ++framesToLeave;
    }
    ASSERT_TRUE(layer->autoScrollBraking);
    // Braking began where the content had just left the window.
    const float brakedFrom = layer->brakingStart.x;
    EXPECT_LT(brakedFrom, rightAligned);
    EXPECT_GT(brakedFrom, rightAligned - 40);
    // The rest of the glide shrinks to 5 % and runs 20 times faster: a few frames.
    int framesBraking = 0;
    const float glideEnd = layer->autoScrollStart.x + layer->autoScrollDelta.x;
    while (layer->autoScrollTotalTime > 1.5f && framesBraking < 600) {
        frames(1);
        ++framesBraking;
        deepest = std::min(deepest, layer->scrollX);
    }
    EXPECT_LT(framesBraking, 20);
    EXPECT_NEAR(deepest, brakedFrom + (glideEnd - brakedFrom) * 0.05f, 0.01f);
    // Now the bounce-back.
    EXPECT_TRUE(layer->autoScrolling);
    EXPECT_FLOAT_EQ(layer->autoScrollTotalTime, 1.0f);
    frames(61);
    EXPECT_FALSE(layer->autoScrolling);
    EXPECT_NEAR(layer->scrollX, rightAligned, 1e-3f);
    expectPiecesInSlots(layer);
}

TEST_F(GameLayerTray, GlideStartingOutsideAndHeadingFurtherOutBrakesFromWhereItIs) {
    GameLayer* layer = dealt(k3x3);
    ASSERT_NE(layer, nullptr);
    layer->moveInnerContainer({30, 0}, false);
    layer->startInertiaScroll({500, 0});
    EXPECT_TRUE(layer->autoScrollBraking);
    frames(1);
    // Braking: 5 % of the way to the unbraked target, from 30, not from the origin.
    EXPECT_GT(layer->scrollX, 30);
    EXPECT_LT(layer->scrollX, 30 + 0.05f * 350);
    frames(120);
    EXPECT_FALSE(layer->autoScrolling);
    EXPECT_NEAR(layer->scrollX, 0, 1e-3f);
}

TEST_F(GameLayerTray, TouchThatLeavesTheTrayDoesNotScroll) {
    GameLayer* layer = dealt(k3x3);
    ASSERT_NE(layer, nullptr);
    Finger finger(kTrayGapPoint);
    finger.moveTo({100, 210});  // above the tray
    EXPECT_EQ(layer->scrollX, 0);
    finger.moveTo({60, 190});  // back in, but from outside
    EXPECT_EQ(layer->scrollX, 0);
    finger.moveTo({20, 180});
    EXPECT_EQ(layer->scrollX, -40);
    finger.lift();
}

bool samePixel(const engine::Image& a, const engine::Image& b, int x, int y) {
    const uint8_t *p = a.pixel(x, 1280 - 1 - y), *q = b.pixel(x, 1280 - 1 - y);
    return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
}

TEST_F(GameLayerTray, FlungRowStaysInsideTheTrayWhileALiftedPieceDoesNot) {
    GameLayer* layer = dealt(k10x10);
    ASSERT_NE(layer, nullptr);
    engine::HeadlessSurface surface;
    ASSERT_TRUE(surface.ok());
    engine::SceneManager::instance().setRenderer(surface.renderer());
    auto nextFrame = [&] {
        frames(1);
        return surface.renderer()->readPixels();
    };
    const engine::Image before = nextFrame();
    // The tray's two rounded ends with their rim, over the height of the row (the scroll bar's
    // strip, which moves with the row, left out).
    auto endsUnchanged = [&](const engine::Image& now) {
        for (int y = 112; y <= 236; y += 2)
            for (int x : {0, 3, 6, 9, 12, 14, 705, 708, 711, 714, 717, 719})
                if (!samePixel(before, now, x, y)) {
                    ADD_FAILURE() << "the tray's end changed at " << x << "," << y;
                    return false;
                }
        return true;
    };

    Finger finger(kRightTrayGapPoint);
    finger.glideTo(kRightTrayGapPoint - engine::Vec2(400, 0), 4);
    finger.lift();
    ASSERT_TRUE(layer->autoScrolling);
    bool moved = false;
    for (int f = 0; f < 40 && layer->autoScrolling; ++f) {
        const engine::Image now = nextFrame();
        moved = moved || !samePixel(before, now, 360, 150) || !samePixel(before, now, 200, 150);
        if (!endsUnchanged(now)) break;
    }
    EXPECT_TRUE(moved) << "the row did not move";
    EXPECT_LT(layer->scrollX, -400);

    // A piece lifted out of the row and laid over the tray's left end shows whole; it is still
    // the layer's child.
    while (layer->autoScrolling) frames(1);
    size_t shown = 0;
    while (shown < layer->trayPieces.size() && layer->trayPieces[shown]->positionX() < 200) ++shown;
    ASSERT_LT(shown, layer->trayPieces.size());
    const GameLayer::SpritePtr piece = drop(layer, shown, {8, 400});
    ASSERT_FALSE(inTray(layer, piece));
    EXPECT_EQ(piece->parent(), layer);
    const engine::Image lifted = nextFrame();
    EXPECT_FALSE(samePixel(before, lifted, 6, 400));
    engine::SceneManager::instance().setRenderer(nullptr);
}

}  // namespace
