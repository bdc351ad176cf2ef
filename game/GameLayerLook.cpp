// The puzzle scene's feedback that is only drawn: the checker ground of the board on the
// level's own cells, the badge under the hint count, the shadow under a held piece and the
// glow of a piece that lands home.

#include "game/GameLayer.h"

#include "app/GameGlobals.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/render/Texture.h"
#include "game/BoardGround.h"
#include "game/PieceCutAhead.h"

#include <cmath>

namespace {

// The held piece's shadow: two copies in black, offset down and right, the wider one fainter so
// that the edge looks soft.
constexpr float kShadowOffsetX = 7, kShadowOffsetY = -10;
constexpr uint8_t kShadowOpacity[2] = {46, 70};
constexpr float kShadowGrow[2] = {1.035f, 1.0f};
constexpr int kShadowTag = 7201;
// A landed piece flashes warm white and fades in this time.
constexpr float kGlowSeconds = 0.35f;
constexpr uint8_t kGlowOpacity = 150;

}  // namespace

void GameLayer::build_board_ground(engine::Node* board) {
    engine::Image pixels;
    pixels.width = pixels.height = kBoardSide;
    // Usually painted on a worker while the start popup was open.
    pixels.rgba = puzzleBoardGround(g_cPicRowCol[ex_cPicCount]);
    engine::Texture* texture = engine::Texture::create(std::move(pixels));
    engine::Sprite* ground = engine::Sprite::createWithTexture(texture);
    // A child of the board sprite, at the picture's place in it: the layer's own children, their
    // order and tags stay as they are.
    const engine::Size size = board->contentSize();
    ground->setPosition(size.width / 2, size.height / 2);
    board->addChild(ground);
}

void GameLayer::piece_shadow_show(engine::Sprite* piece) {
    piece_shadow_hide();
    if (!piece || !piece->texture()) return;
    // The offset is in the piece's own space: turn it back by the piece's rotation so that the
    // shadow always falls down and to the right on the screen.
    const float turn = piece->rotation() * 3.14159265f / 180.0f;
    const float dx = kShadowOffsetX * std::cos(turn) - kShadowOffsetY * std::sin(turn);
    const float dy = kShadowOffsetX * std::sin(turn) + kShadowOffsetY * std::cos(turn);
    const engine::Size size = piece->contentSize();
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* shadow = engine::Sprite::createWithTexture(piece->texture(), piece->textureRect());
        shadow->setColor({0, 0, 0});
        shadow->setOpacity(kShadowOpacity[i]);
        shadow->setScale(kShadowGrow[i]);
        shadow->setPosition(size.width / 2 + dx, size.height / 2 + dy);
        piece->addChild(shadow, -1 - i, kShadowTag);
    }
    heldShadowPiece = piece;
}

void GameLayer::piece_shadow_hide() {
    if (!heldShadowPiece) return;
    while (engine::Node* shadow = heldShadowPiece->getChildByTag(kShadowTag)) shadow->removeFromParent();
    heldShadowPiece.reset();
}

void GameLayer::piece_snap_glow(engine::Sprite* piece) {
    if (!piece || !piece->texture()) return;
    engine::Sprite* glow = engine::Sprite::createWithTexture(piece->texture(), piece->textureRect());
    glow->setBlendMode(engine::BlendMode::Additive);
    glow->setColor({255, 240, 190});
    glow->setOpacity(kGlowOpacity);
    const engine::Size size = piece->contentSize();
    glow->setPosition(size.width / 2, size.height / 2);
    piece->addChild(glow, 1);
    glow->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::FadeOut::create(kGlowSeconds), engine::ScaleTo::create(kGlowSeconds, 1.06f)}),
         engine::CallFuncN::create([](engine::Node* node) { node->removeFromParent(); })}));
}
