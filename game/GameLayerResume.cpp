// The unfinished single game kept across app restarts: the puzzle scene writes its pieces, tray
// and clock to the resume file when the app goes to the background, when the scene is left before
// the clear and, after moves, at most once a second; the clear and a restart remove the file.
// Starting the same picture, level and options again offers, before the deal, to continue the
// saved game (board and tray rebuilt as they were, the clock going on) or to deal a new one.
// Challenges and online matches neither write nor offer: their clocks are the point.

#include "game/GameLayer.h"

#include "app/GameGlobals.h"
#include "app/ImageLabels.h"
#include "app/ResumeTexts.h"
#include "app/SaveFiles.h"
#include "app/Sound.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Scene.h"
#include "engine/storage/Files.h"
#include "engine/ui/NineSliceSprite.h"
#include "game/DigitCells.h"
#include "game/PieceHomeTable.h"
#include "game/PieceSnap.h"
#include "game/ResumeFile.h"
#include "game/TrayLayout.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// Moves are written at most this often.
constexpr float kResumeWriteSeconds = 1.0f;
constexpr float kResumeButtonW = 260;
constexpr float kResumeButtonH = 76;
const engine::Color4B kInk{45, 38, 56, 255};

std::string resumePath() {
    std::string dir = getWritePath();
    if (dir.empty()) dir = engine::Files::instance().writablePath();
    return dir + kResumeFileName;
}

std::string photoPath(int picture) {
    char name[512];
    std::snprintf(name, sizeof name, "%s%s%d.png", getWritePath(), "pic_", picture - 200);
    return name;
}

void forgetFile(const std::string& why) {
    const std::string path = resumePath();
    removeResumeFile(path);
    engine::logLine("saved game " + path + " is ignored and removed: " + why);
}

// The game as the scene holds it now. A board piece still moving is on its way home (a snap or
// a hint flight, the only moves that run on board pieces), so it is kept where it will land.
ResumeGame snapshotOf(const GameLayer& layer) {
    ResumeGame g;
    g.picture = ex_nSelectIdx;
    g.level = ex_cPicCount;
    g.shape = ex_cPicType;
    g.spin = ex_cSpin;
    g.grid = ex_cGrid;
    g.hintsUsed = layer.hintsUsed;
    g.gameTime = layer.gameTime;
    g.scrollX = layer.scrollX;
    for (const GameLayer::SpritePtr& piece : layer.trayPieces)
        g.tray.push_back({piece->tag() / 1000, piece->rotation()});
    for (const GameLayer::SpritePtr& piece : layer.boardPieces) {
        const int k = piece->tag() / 1000;
        if (piece->numberOfRunningActions() > 0) {
            const PieceHome& home = pieceHome(ex_cPicCount, ex_cPicType, k);
            g.board.push_back({k, home.x, home.y, 0});
        } else {
            g.board.push_back({k, piece->positionX() - layer.visibleOrigin.x,
                               piece->positionY() - layer.visibleOrigin.y, piece->rotation()});
        }
    }
    return g;
}

// The pieces' part of the file: what a move changes (the clock runs on without moves).
std::vector<unsigned char> piecesKey(ResumeGame game) {
    game.gameTime = 0;
    return encodeResume(game);
}

int piecesInPlace(const ResumeGame& g) {
    int count = 0;
    for (const ResumeBoardPiece& p : g.board) {
        const PieceHome& home = pieceHome(g.level, g.shape, p.index);
        count += isInPlace(p.x, p.y, p.rotation, home.x, home.y);
    }
    return count;
}

engine::Node* buttonFace(const std::string& plate, const std::string& text, engine::Color3B tint) {
    engine::NineSliceSprite* face = engine::NineSliceSprite::create(plate, engine::Rect(0, 0, 0, 0));
    face->setContentSize({kResumeButtonW, kResumeButtonH});
    face->setColor(tint);
    // Long words in some languages shrink to stay on the plate.
    engine::Label* label = createCaptionLabel(text, kResumeButtonH * 0.42f, kResumeButtonW - 28);
    label->setPosition(kResumeButtonW / 2, kResumeButtonH / 2 + 3);
    face->addChild(label);
    return face;
}

engine::MenuItem* resumeButton(const std::string& plate, const std::string& text, int tag,
                               engine::MenuItem::Callback callback) {
    engine::MenuItem* item =
        engine::MenuItem::create(buttonFace(plate, text, {255, 255, 255}),
                                 buttonFace(plate, text, engine::MenuItem::kPressedGrey), nullptr, std::move(callback));
    item->setTag(tag);
    return item;
}

}  // namespace

void GameLayer::resume_check() {
    resumePending.reset();
    if (ex_cPlayType != 0) return;
    ResumeLoad load = readResumeFile(resumePath());
    if (load.state == ResumeLoad::State::Missing) return;
    if (load.state == ResumeLoad::State::Refused) {
        forgetFile(load.refusal);
        return;
    }
    if (load.game.picture > 200 && !file_exist(photoPath(load.game.picture).c_str())) {
        forgetFile("the photo of slot " + std::to_string(load.game.picture - 200) + " is gone");
        return;
    }
    if (!resumeMatches(load.game, ex_nSelectIdx, ex_cPicCount, ex_cSpin, ex_cGrid)) return;
    // The pieces are cut along the saved game's shape set, so that they fit where they lie.
    ex_cPicType = static_cast<signed char>(load.game.shape);
    resumePending = std::make_shared<ResumeGame>(std::move(load.game));
}

void GameLayer::resume_offer() {
    if (!resumePending) return;
    const int side = g_cPicRowCol[ex_cPicCount];
    // A picture that could not be cut has no pieces to put back; the save waits for a better day.
    if (static_cast<int>(pieces.size()) != side * side) {
        resumePending.reset();
        return;
    }
    const ResumeGame& saved = *resumePending;
    const engine::Vec2 centre(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    resumePopup = engine::Sprite::createWithSpriteFrameName("popupbg_4.webp");
    resumePopup->setPosition(centre.x, centre.y - 20);
    resumePopup->setVisible(false);
    addChild(resumePopup.get(), kPopupZ);
    const engine::Size size = resumePopup->contentSize();
    const float mid = size.width / 2;

    // The picture, small, on the left; the saved clock and the pieces in place on the right.
    engine::Sprite* copy = engine::Sprite::createWithTexture(fullPicture->texture());
    copy->setScale(200.0f / std::max(1.0f, copy->contentSize().width));
    copy->setPosition(mid - 140, size.height - 150);
    resumePopup->addChild(copy, 1);

    const float infoX = mid + 120;
    engine::Sprite* plate = engine::Sprite::create("ingame/timebg.webp");
    plate->setPosition(infoX, size.height - 105);
    resumePopup->addChild(plate, 1);
    const std::array<int, 4> clock = clockDigits(saved.gameTime);
    const float digitX[4] = {-22, -6, 26, 42};
    for (int i = 0; i < 4; ++i) {
        SpritePtr d = digit_sprite("timenum.webp", timeDigitX, clock[static_cast<size_t>(i)], 16, 21);
        d->setPosition(infoX + digitX[i], size.height - 104);
        resumePopup->addChild(d.get(), 2);
    }
    SpritePtr colon = digit_sprite("timenum.webp", timeDigitX, 10, 16, 21);
    colon->setPosition(infoX + 10, size.height - 104);
    resumePopup->addChild(colon.get(), 2);

    char icon[64];
    std::snprintf(icon, sizeof icon, "ingame/piece%d.webp", side * side);
    engine::Sprite* count = engine::Sprite::create(icon);
    count->setPosition(infoX - 70, size.height - 190);
    resumePopup->addChild(count, 1);
    char placed[32];
    std::snprintf(placed, sizeof placed, "%d / %d", piecesInPlace(saved), side * side);
    engine::Label* progress = engine::Label::createWithTTF(placed, "fonts/arial.ttf", 30);
    progress->setTextColor(kInk);
    progress->setPosition(infoX + 30, size.height - 190);
    resumePopup->addChild(progress, 1);

    auto touched = [this](engine::MenuItem* item) { cb_GameResumePopupBtn_touched(item); };
    engine::MenuItem* fresh =
        resumeButton("common/topbar_0.webp", resumeText(kResumeNewGameText), kResumeNewGameButton, touched);
    fresh->setPosition(mid - 150, 70);
    engine::MenuItem* go =
        resumeButton("common/topbar_2.webp", resumeText(kResumeContinueText), kResumeContinueButton, touched);
    go->setPosition(mid + 150, 70);
    engine::Menu* menu = engine::Menu::create({fresh, go});
    menu->setPosition(0, 0);
    resumePopup->addChild(menu, 3);

    // The deal waits behind the popup: the update is stopped and touches are off while it shows.
    popup_visible(resumePopup.get(), kResumePopup);
}

void GameLayer::cb_GameResumePopupBtn_touched(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || !resumePending) return;
    playEffect("snd/button.ogg");
    const std::shared_ptr<ResumeGame> saved = std::move(resumePending);
    popup_invisible(resumePopup.get());

    if (item->tag() != kResumeContinueButton) {
        // A new deal, which the closed popup left waiting as after any build; the old game is gone.
        resume_forget();
        return;
    }

    // The deal is skipped: the pieces go straight from home to where they were.
    started = true;
    dealing = false;
    dealOrder.clear();
    trayGap = kTrayGap;
    trayScale = trayScaleFor(maxPieceWidth);
    trayPieces.clear();
    boardPieces.clear();
    for (const ResumeTrayPiece& p : saved->tray) {
        const SpritePtr& piece = pieces[static_cast<size_t>(p.index)];
        piece->setTag(p.index * 1000 + static_cast<int>(trayPieces.size()));
        piece->setScale(trayScale);
        piece->setRotation(p.rotation);
        piece->setPosition(0, visibleOrigin.y + kTrayLineY);
        trayPieces.push_back(piece);
    }
    for (const ResumeBoardPiece& p : saved->board) {
        const SpritePtr& piece = pieces[static_cast<size_t>(p.index)];
        piece->setTag(p.index * 1000);
        piece->setScale(1);
        piece->setRotation(p.rotation);
        piece->setPosition(p.x + visibleOrigin.x, p.y + visibleOrigin.y);
        reorderChild(piece.get(), ++topZOrder);
        boardPieces.push_back(piece);
    }
    pieces.clear();

    trayContentWidth = trayContentWidthFor(static_cast<int>(trayPieces.size()), trayGap);
    scrollX = 0;
    outOfBoundaryDirty = true;
    tray_indicator_setup();
    tray_indicator_resize();
    moveInnerContainer({resumeTrayScroll(saved->scrollX, trayContentWidth, rightBoundary), 0}, false);

    gameTime = saved->gameTime;
    view_gametime();
    hintsUsed = saved->hintsUsed;
    resumeWritten = piecesKey(snapshotOf(*this));
    resumeWait = 0;
    // Input on as at the end of a deal (the finger tutorial belongs to a deal).
    cb_piecefadein_done();
    // A save whose every piece lies in place is a finished puzzle: it clears now.
    const int side = g_cPicRowCol[ex_cPicCount];
    if (match_piece() == side * side) cb_piece_movedone();
}

void GameLayer::resume_tick(float dt) {
    resumeWait += dt;
    if (resumeWait < kResumeWriteSeconds) return;
    resumeWait = 0;
    if (ex_cPlayType != 0 || hintBlocked || !started || dealing || resumePending) return;
    if (boardPieces.empty() && resumeWritten.empty()) return;
    const ResumeGame game = snapshotOf(*this);
    std::vector<unsigned char> key = piecesKey(game);
    if (key == resumeWritten) return;
    if (writeResumeFile(resumePath(), game)) resumeWritten = std::move(key);
}

void GameLayer::resume_save() {
    // Only a single game between its deal and its clear; a game still untouched keeps whatever
    // game was saved before.
    if (ex_cPlayType != 0 || hintBlocked || !started || dealing || !pieces.empty() || resumePending) return;
    if (boardPieces.empty() && resumeWritten.empty()) return;
    const ResumeGame game = snapshotOf(*this);
    if (writeResumeFile(resumePath(), game)) resumeWritten = piecesKey(game);
    resumeWait = 0;
}

void GameLayer::resume_forget() {
    if (ex_cPlayType != 0) return;
    removeResumeFile(resumePath());
    resumeWritten.clear();
    resumeWait = 0;
    hintsUsed = 0;
}

bool GameLayer::resume_back_key() {
    if (!resumePopup || !resumePopup->isVisible()) return false;
    // Back out of the offer and out of the scene; the saved game stays for another time.
    resumePopup->setVisible(false);
    pre_replaceScene();
    return true;
}

void GameLayer::resume_save_running() {
    engine::Scene* scene = engine::SceneManager::instance().runningScene();
    if (!scene) return;
    for (engine::Node* child : scene->children())
        if (auto* layer = dynamic_cast<GameLayer*>(child)) layer->resume_save();
}
