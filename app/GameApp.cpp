#include "app/GameApp.h"

#include "app/GameGlobals.h"
#include "app/GameLabels.h"
#include "app/LogoLayer.h"
#include "app/SaveFiles.h"
#include "app/Sound.h"
#include "app/StarTotal.h"
#include "consent/AgreeLayer.h"
#include "consent/GdprLayer.h"
#include "consent/GdprManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/EngineThread.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/FileWriter.h"
#include "game/GameLayer.h"
#include "more/MoreManager.h"

namespace {
constexpr float kFrameInterval = 1.0f / 60.0f;
constexpr engine::Size kDesignSize{720, 1280};
}  // namespace

GameApp::~GameApp() {
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile("gfx/num.plist");
    MoreManager::closeInstance();
    GdprManager::purgeGdprManager();
    engine::FileWriter::instance().flush();
}

void GameApp::initSurfaceAttributes(engine::SurfaceAttributes& attributes) {
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
}

bool GameApp::applicationDidFinishLaunching() {
    // The platform runner owns the drawing view ("Tilvanor"), so there is none to create here.
    auto& sm = engine::SceneManager::instance();
    sm.setDisplayStats(false);
    sm.setAnimationInterval(kFrameInterval);
    sm.setDesignResolution(kDesignSize, engine::ResolutionPolicy::ExactFit);

    // The logo shows one image of its own; the two sheets decode on the texture cache's worker
    // during its second and are in place before the first scene that uses them.
    engine::SpriteFrameCache::instance().addSpriteFramesWithFileAsync("gfx/popup.plist");
    engine::SpriteFrameCache::instance().addSpriteFramesWithFileAsync("gfx/num.plist");
    preloadAllEffect();

    loadSaveFiles();
    // The host may have handed over its language, country and version (and perhaps a reward)
    // from its own thread before this launch. They take effect now, before the consent check
    // and the first scene read them; after the loads, so that a reward adds to the stored rubies.
    engine::drainEngineThreadQueue();
    // The total is not saved: it follows from the star table, as the selection scene counts it.
    ex_nStar = starTotal(ex_cStarInfo);
    applyTextLanguage();

    GdprManager::getInstance()->checkGdprOn();
    sm.runWithScene(firstScene());
    return true;
}

engine::Scene* GameApp::firstScene() {
    if (ex_cInfo[kInfoAgreed] == 0 && ex_cLanguage == 0) return AgreeLayer::scene();
    return consentOrLogoScene();
}

engine::Scene* GameApp::consentOrLogoScene() {
    GdprManager* gdpr = GdprManager::getInstance();
    if (gdpr->ipCheckPending || gdpr->showConsentScreen) return GdprLayer::scene();
    return LogoLayer::scene();
}

void GameApp::applicationDidEnterBackground() {
    ex_bCall = 1;
    // The system may end the app while it is away: a puzzle in progress is written first.
    GameLayer::resume_save_running();
    // and every save still queued reaches the disk before the app is left to the system.
    engine::FileWriter::instance().flush();
    engine::SceneManager::instance().stopAnimation();
    engine::Audio::instance().pauseBackgroundMusic();
}

void GameApp::applicationWillEnterForeground() {
    engine::SceneManager::instance().startAnimation();
    engine::Audio::instance().resumeBackgroundMusic();
}
