#include "desktop/HostOverlay.h"

#include "engine/core/Geometry.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/ui/Label.h"

namespace desktop {

namespace {

constexpr const char* kFont = "fonts/arial.ttf";

// The medium advertisement stands clear above the popups that ask for it (the leave and exit
// confirmations: a 640 x 420 board centred 250 points below the screen's centre, so its top
// edge is at y 600), as a phone shows it, and below the scenes' top bars.
constexpr float kMiddleX = 160, kMiddleY = 640, kMiddleW = 400, kMiddleH = 320;

// A box of the colour at (x, y) with a centred caption.
engine::ColorLayer* labelledBox(float x, float y, float w, float h, engine::Color4B color, const std::string& caption,
                                engine::Label** labelOut = nullptr) {
    engine::ColorLayer* box = engine::ColorLayer::create(color, w, h);
    box->setPosition(x, y);
    engine::Label* label = engine::Label::createWithTTF(caption, kFont, 28, engine::Size{w - 20, h - 10},
                                                        engine::TextAlign::Center, engine::VAlign::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(w / 2, h / 2);
    box->addChild(label);
    if (labelOut) *labelOut = label;
    return box;
}

void drawNode(engine::Renderer& renderer, engine::ColorLayer* node) {
    node->visit(renderer, engine::Affine::identity(), 255, engine::Color3B::white());
}

}  // namespace

HostOverlay::HostOverlay() {
    m_bannerBox = labelledBox(0, 0, 720, 100, {30, 30, 30, 220}, "Banner ad");
    m_middleBox = labelledBox(kMiddleX, kMiddleY, kMiddleW, kMiddleH, {60, 60, 90, 230}, "Ad");
    m_fullBox = labelledBox(60, 140, 600, 1000, {20, 20, 40, 235}, "Full-screen ad");
    engine::Label* label = nullptr;
    m_toastBox = labelledBox(60, 220, 600, 110, {0, 0, 0, 200}, "", &label);
    m_toastLabel = label;
}

HostOverlay::~HostOverlay() = default;

engine::Rect HostOverlay::middleArea() {
    return {kMiddleX, kMiddleY, kMiddleW, kMiddleH};
}

void HostOverlay::showToast(const std::string& text, int64_t untilMs) {
    m_toastText = text;
    m_toastUntil = untilMs;
    m_toastLabel->setString(text);
}

void HostOverlay::expire(int64_t nowMs) {
    if (m_fullUntil >= 0 && nowMs >= m_fullUntil) m_fullUntil = -1;
    if (m_toastUntil >= 0 && nowMs >= m_toastUntil) {
        m_toastUntil = -1;
        m_toastText.clear();
    }
}

void HostOverlay::draw(engine::Renderer& renderer) {
    if (m_banner) drawNode(renderer, m_bannerBox.get());
    if (m_middle) drawNode(renderer, m_middleBox.get());
    if (fullShown()) drawNode(renderer, m_fullBox.get());
    if (!m_toastText.empty()) drawNode(renderer, m_toastBox.get());
}

}  // namespace desktop
