// The top bar's hint and preview in a real scene: a hint flies the first tray piece (or the
// first misplaced board piece) home, turning it upright, plays its effect on the piece's cell
// and gives input back; without hints it opens the purchase popup; the last piece flown home
// starts the clear. The preview fades the whole picture in and out.

#include "FlowFixture.h"

#include "game/HintRules.h"

namespace {

using GameFlowHints = FlowTest;

bool inputOn(const GameLayer* layer) {
    return layer->touchListener->isEnabled() && layer->keyListener->isEnabled() && layer->mainMenu->isEnabled() &&
           layer->previewMenu->isEnabled();
}

TEST_F(GameFlowHints, HintFliesTheFirstTrayPieceHomeUprightAndTheEffectPlaysOnItsCell) {
    for (const Puzzle& p : {Puzzle{0, 0, 1}, Puzzle{1, 2, 1}, Puzzle{2, 1, 0, 1}}) {
        SCOPED_TRACE(p.level);
        ex_nHint = 2;
        GameLayer* layer = dealt(p);
        ASSERT_NE(layer, nullptr);
        GameLayer::SpritePtr piece = layer->trayPieces.front();
        piece->setRotation(270);
        const GameLayer::SpritePtr second = layer->trayPieces[1];
        const size_t trayBefore = layer->trayPieces.size();

        press(layer->mainMenu.get(), GameLayer::kHintButton);
        EXPECT_EQ(ex_nHint, 1);
        EXPECT_EQ(saveInt("tvnruby.dat", 4), 1);
        EXPECT_FLOAT_EQ(layer->hintDigits[1]->textureRect().origin.x, layer->hintDigitX + 11);
        EXPECT_EQ(layer->selectedPiece, piece);
        EXPECT_EQ(layer->trayPieces.size(), trayBefore - 1);
        ASSERT_EQ(layer->boardPieces.size(), 1u);
        EXPECT_EQ(layer->boardPieces[0], piece);
        EXPECT_FLOAT_EQ(piece->scale(), 1);
        EXPECT_FALSE(inputOn(layer));
        // The next piece takes slot 0.
        EXPECT_EQ(second->tag() % 1000, 0);

        int flight = 1;
        while (!layer->hintEffect->isVisible() && flight < 40) {
            frames(1);
            ++flight;
        }
        EXPECT_LE(flight, 19) << "the flight lasts at most 0.3 s";
        EXPECT_EQ(piece->position(), home(piece.get()));
        EXPECT_FLOAT_EQ(piece->rotation(), 0);
        ASSERT_TRUE(layer->hintEffect->isVisible());
        const CellOffset cell = hintCellOffset(piece->tag() / 1000, side(p));
        EXPECT_FLOAT_EQ(layer->hintEffect->positionX(), 360 + cell.x);
        EXPECT_FLOAT_EQ(layer->hintEffect->positionY(), 640 + cell.y);
        EXPECT_FALSE(inputOn(layer)) << "input waits for the effect";
        // Two runs of six frames of 0.07 s: 0.84 s.
        int effect = 0;
        while (layer->hintEffect->isVisible() && effect < 120) {
            frames(1);
            ++effect;
        }
        EXPECT_GE(effect, 50);
        EXPECT_LE(effect, 52);
        EXPECT_TRUE(inputOn(layer));
        EXPECT_EQ(layer->match_piece(), 1);
        // The row closed up; at its left end it cannot move right.
        EXPECT_FLOAT_EQ(second->positionX(), 75);
    }
}

TEST_F(GameFlowHints, TheFlightTakesLongerFromFarAway) {
    GameLayer* layer = dealt({});
    ASSERT_NE(layer, nullptr);
    GameLayer::SpritePtr piece = layer->trayPieces.front();
    const engine::Vec2 target = home(piece.get());
    const engine::Vec2 lifted(piece->positionX(), piece->positionY() + 140);
    const float seconds = hintFlightSeconds(target.distance(lifted));
    press(layer->mainMenu.get(), GameLayer::kHintButton);
    // The tap took one frame; the flight ends on the frame its time is reached.
    frames(static_cast<int>(seconds * 60) - 2);
    EXPECT_NE(piece->position(), target);
    frames(2);
    EXPECT_EQ(piece->position(), target);
}

TEST_F(GameFlowHints, WithAnEmptyTrayTheHintTakesTheFirstMisplacedBoardPiece) {
    GameLayer* layer = dealt({0, 0, 1});
    ASSERT_NE(layer, nullptr);
    layHome(layer, 9);
    // Piece 3 on the board lies off home; piece 5 lies on home but turned (still "at home").
    GameLayer::SpritePtr turned = layer->boardPieces[5];
    turned->setRotation(90);
    GameLayer::SpritePtr away = layer->boardPieces[3];
    away->setPosition(away->positionX() + 12, away->positionY());
    press(layer->mainMenu.get(), GameLayer::kHintButton);
    EXPECT_EQ(ex_nHint, 1);
    EXPECT_EQ(layer->selectedPiece, away);
    frames(80);
    EXPECT_EQ(away->position(), home(away.get()));
    EXPECT_TRUE(inputOn(layer));

    // Every piece on its home position: the button does nothing and keeps the hint.
    press(layer->mainMenu.get(), GameLayer::kHintButton);
    EXPECT_EQ(ex_nHint, 1);
    EXPECT_TRUE(inputOn(layer));
    EXPECT_FLOAT_EQ(turned->rotation(), 90);
}

TEST_F(GameFlowHints, WithoutHintsTheButtonOpensThePurchasePopupWithTheRubies) {
    ex_nHint = 0;
    ex_nRuby = 1234;
    GameLayer* layer = dealt({});
    ASSERT_NE(layer, nullptr);
    const std::vector<GameLayer::SpritePtr> tray = layer->trayPieces;
    press(layer->mainMenu.get(), GameLayer::kHintButton);
    EXPECT_EQ(ex_cPopup, GameLayer::kHintBuyPopup);
    EXPECT_TRUE(layer->hintBuyPopup->isVisible());
    EXPECT_EQ(layer->trayPieces, tray);
    EXPECT_TRUE(layer->boardPieces.empty());
    const int shown[6] = {-1, -1, 1, 2, 3, 4};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(layer->rubyDigits[i]->isVisible(), shown[i] >= 0) << i;
        if (shown[i] >= 0) {
            EXPECT_FLOAT_EQ(layer->rubyDigits[i]->textureRect().origin.x, layer->timeDigitX + 16 * shown[i]) << i;
        }
    }
}

TEST_F(GameFlowHints, TheLastPieceFlownHomeClearsThePuzzleAndInputStaysWithTheResult) {
    GameLayer* layer = dealt({});
    ASSERT_NE(layer, nullptr);
    layHome(layer, 8);
    press(layer->mainMenu.get(), GameLayer::kHintButton);
    frames(20);
    EXPECT_TRUE(layer->hintBlocked);
    EXPECT_EQ(saveInt("tvnruby.dat", 0), 11);
    frames(120);
    EXPECT_EQ(ex_cPopup, GameLayer::kResultPopup);
    // The end of the effect changes nothing once the clear has begun: no input comes back to the
    // board and the sparkle is left as it is.
    EXPECT_TRUE(layer->hintEffect->isVisible());
    EXPECT_FALSE(layer->touchListener->isEnabled());
    EXPECT_FALSE(layer->mainMenu->isEnabled());
    EXPECT_FALSE(layer->previewMenu->isEnabled());
    EXPECT_TRUE(layer->keyListener->isEnabled());
}

TEST_F(GameFlowHints, PreviewFadesThePictureInAboveEverythingAndOutAgain) {
    GameLayer* layer = dealt({});
    ASSERT_NE(layer, nullptr);
    press(layer->previewMenu.get(), GameLayer::kPreviewButton);
    EXPECT_TRUE(layer->fullPicture->isVisible());
    EXPECT_LT(layer->fullPicture->opacity(), 255);
    EXPECT_TRUE(layer->dimmer->isVisible());
    EXPECT_FALSE(layer->touchListener->isEnabled());
    EXPECT_FALSE(layer->mainMenu->isEnabled());
    EXPECT_FALSE(layer->previewMenu->isEnabled());
    frames(31);
    EXPECT_EQ(layer->fullPicture->opacity(), 255);
    EXPECT_TRUE(layer->previewMenu->isEnabled());
    EXPECT_TRUE(layer->touchListener->isEnabled());
    EXPECT_FALSE(layer->mainMenu->isEnabled());
    EXPECT_EQ(layer->previewMenu->localZOrder(), GameLayer::kPopupZ);
    // The button stays above the picture.
    EXPECT_EQ(layer->children().back(), layer->previewMenu.get());

    press(layer->previewMenu.get(), GameLayer::kPreviewButton);
    EXPECT_FALSE(layer->dimmer->isVisible());
    EXPECT_FALSE(layer->previewMenu->isEnabled());
    frames(31);
    EXPECT_FALSE(layer->fullPicture->isVisible());
    EXPECT_EQ(layer->fullPicture->opacity(), 255);
    EXPECT_EQ(layer->previewMenu->localZOrder(), 2);
    EXPECT_TRUE(inputOn(layer));
}

}  // namespace
