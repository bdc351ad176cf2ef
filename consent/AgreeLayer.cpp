/*
 * Shows two scrolling agreement texts, each with a check box, and lets the player go on only when
 * both boxes are ticked at once. init builds the windows, boxes, marks and Back key listener;
 * after that, control comes from touches and the key. The second tick stores the agreement and
 * starts a short timer that replaces the scene, while Back starts another timer that ends the
 * application. Both paths first drop the key listener, so a later Back press cannot start an exit.
 */
#include "consent/AgreeLayer.h"

#include "app/GameApp.h"
#include "app/GameGlobals.h"
#include "app/LayerScene.h"
#include "app/SaveFiles.h"
#include "app/Sound.h"
#include "bridge/HostCalls.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/storage/Files.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/NineSliceSprite.h"
#include "engine/widgets/ScrollView.h"

#include <string>

namespace {
constexpr engine::Color3B kPressedTint{207, 202, 95};
constexpr float kTextWidth = 696;
constexpr float kFontSize = 22;
constexpr float kAgreeDelay = 0.05f;
constexpr float kExitDelay = 0.1f;

std::string paragraphKey(int n) {
    return "agree_cotent_" + std::to_string(n);
}
}  // namespace

engine::Scene* AgreeLayer::scene() {
    return createLayerScene<AgreeLayer>();
}

bool AgreeLayer::init() {
    if (!initWithColor({40, 40, 40, 255})) return false;
    // These members must be set before the windows and boxes are built, because make_text_window
    // and the box lambda read them.
    visibleSize = engine::SceneManager::instance().visibleSize();
    visibleOrigin = engine::SceneManager::instance().visibleOrigin();
    const engine::Vec2 o = visibleOrigin;
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const float cx = o.x + w / 2;

    const engine::ValueMap texts = engine::Files::instance().readValueMap("raw/agree_k.xml");
    // Paragraphs 0 to 10 fill the upper window and 11 to 16 the lower one. In both calls scrollY
    // is 250 below frameY, which keeps each text area aligned with its frame.
    make_text_window(texts, 0, 10, o.y + h - 280, o.y + h - 530);
    make_text_window(texts, 11, 16, o.y + h - 920, o.y + h - 1170);

    auto box = [this](int tag, float y) {
        engine::MenuItem* item =
            engine::MenuItem::createWithImage("agree/notice_check_00.webp", kPressedTint,
                                              [this](engine::MenuItem* sender) { cb_checkbtn_touched(sender); });
        item->setTag(tag);
        item->setPosition(visibleOrigin.x + visibleSize.width / 2, y);
        return item;
    };
    // With the menu at (0, 0), the box positions are in the layer's own coordinates, so each box
    // and its mark can use the same y, such as h - 590 above the origin for the first pair.
    m_boxMenu = engine::Menu::create({box(kBox1Tag, o.y + h - 590), box(kBox2Tag, o.y + h - 1230)});
    m_boxMenu->setPosition(0, 0);
    addChild(m_boxMenu.get(), 3);

    checkMark1 = engine::Sprite::create("agree/notice_check_01.webp");
    checkMark1->setPosition(cx - 120, o.y + h - 590);
    checkMark1->setVisible(false);
    addChild(checkMark1.get(), 4);
    // The second mark shares the first one's texture.
    checkMark2 = engine::Sprite::createWithTexture(checkMark1->texture());
    checkMark2->setPosition(cx - 120, o.y + h - 1230);
    checkMark2->setVisible(false);
    addChild(checkMark2.get(), 4);

    agreeKeyListener = engine::KeyListener::create();
    agreeKeyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key != engine::KeyCode::Back) return;
        // Removed before the timer starts, so a second Back press within the 0.1 s delay does not
        // run the exit steps again.
        remove_key_listener();
        doExit();
        releaseAllEffect();
        scheduleOnce([this](float dt) { cb_ExitTimer(dt); }, kExitDelay, "cb_ExitTimer");
    };
    engine::EventDispatcher::instance().addListenerWithSceneGraphPriority(agreeKeyListener.get(), this);
    return true;
}

void AgreeLayer::make_text_window(const engine::ValueMap& texts, int first, int last, float frameY, float scrollY) {
    const engine::Vec2 o = visibleOrigin;
    engine::NineSliceSprite* frame =
        engine::NineSliceSprite::create("popup/window.webp", {0, 0, 48, 48}, {18, 18, 12, 12});
    frame->setContentSize({720, 540});
    frame->setPosition(o.x + visibleSize.width / 2, frameY);
    addChild(frame, 1);

    engine::ScrollView* scroll = engine::ScrollView::create();
    scroll->setDirection(engine::ScrollView::Direction::Vertical);
    scroll->setBounceEnabled(true);
    scroll->setAnchorPoint({0, 0});
    scroll->setPosition(o.x + 2, scrollY);
    scroll->setContentSize({710, 500});
    addChild(scroll, 2);

    // Stacked from the bottom: the last paragraph at height 0, each earlier one on top of it.
    float height = 0;
    // Counting down puts the last paragraph lowest. If the last is 40 high and the one before it
    // 30, they sit at heights 0 and 40, and the total becomes 70.
    for (int n = last; n >= first; --n) {
        const auto text = texts.find(paragraphKey(n));
        // A key missing from the table gives an empty label instead of stopping the layout.
        const std::string paragraph = text != texts.end() ? text->second.asString() : std::string();
        engine::Label* label = engine::Label::createWithSystemFont(paragraph, "Arial", kFontSize, {kTextWidth, 0});
        label->setTextColor({0, 0, 0, 255});
        label->setAnchorPoint({0.5f, 0});
        label->setPosition(visibleSize.width / 2 + o.x, o.y + height);
        scroll->innerContainer()->addChild(label);
        height += label->contentSize().height;
    }
    // The inner size can be set only now, as the total height is known once every label has been
    // measured.
    scroll->setInnerContainerSize({kTextWidth, height});
    // The text reads from its first paragraph.
    scroll->jumpToTop();
}

void AgreeLayer::cb_checkbtn_touched(engine::MenuItem* sender) {
    if (sender->tag() == kBox1Tag) {
        // Flips between 0 and 1; the subtraction yields an int, hence the cast back.
        box1On = static_cast<uint8_t>(1 - box1On);
        checkMark1->setVisible(box1On == 1);
        playEffect("snd/button.ogg");
    } else if (sender->tag() == kBox2Tag) {
        box2On = static_cast<uint8_t>(1 - box2On);
        checkMark2->setVisible(box2On == 1);
    }
    // Tested after each touch, so the order of ticking does not matter, and unticking one box
    // means it must be ticked again.
    if (box1On == 1 && box2On == 1) {
        remove_key_listener();
        // Stops further touches from unticking a box or starting the agreement steps again while
        // the timer runs.
        m_boxMenu->setEnabled(false);
        ex_cInfo[kInfoAgreed] = 1;
        infoWrite();
        playEffect("snd/button.ogg");
        scheduleOnce([this](float dt) { cb_AgreeTimer(dt); }, kAgreeDelay, "cb_AgreeTimer");
    }
}

void AgreeLayer::remove_key_listener() {
    if (!agreeKeyListener) return;
    engine::EventDispatcher::instance().removeEventListener(agreeKeyListener.get());
    // Clearing the pointer makes a repeated call return at the check above.
    agreeKeyListener = nullptr;
}

void AgreeLayer::cb_AgreeTimer(float /*dt*/) {
    engine::SceneManager::instance().replaceScene(GameApp::consentOrLogoScene());
}

void AgreeLayer::cb_ExitTimer(float /*dt*/) {
    engine::SceneManager::instance().end();
}
