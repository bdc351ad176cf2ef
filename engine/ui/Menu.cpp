#include "engine/ui/Menu.h"

#include "engine/core/SceneManager.h"
#include "engine/input/EventDispatcher.h"

namespace engine {

Menu* Menu::create() { return createObject<Menu>(); }

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    Menu* menu = create();
    if (!menu) return nullptr;
    for (MenuItem* item : items)
        if (item) menu->addChild(item);
    return menu;
}

bool Menu::init() {
    setAnchorPoint({0, 0});
    setPosition(0, 0);
    setContentSize(SceneManager::instance().visibleSize());
    m_listener = TouchListener::create();
    if (!m_listener) return false;
    // Buttons on top of other buttons or of a touch area must keep the press for themselves.
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](Touch* t, Event* e) { return touchBegan(t, e); };
    m_listener->onTouchMoved = [this](Touch* t, Event* e) { touchMoved(t, e); };
    m_listener->onTouchEnded = [this](Touch* t, Event* e) { touchEnded(t, e); };
    m_listener->onTouchCancelled = [this](Touch* t, Event* e) { touchCancelled(t, e); };
    return true;
}

Menu::~Menu() {
    if (!m_listener) return;
    EventDispatcher::instance().removeEventListener(m_listener.get());
    // The dispatcher may still hold the listener in the list it is walking; it must not reach
    // back into a destroyed menu.
    m_listener->onTouchBegan = nullptr;
    m_listener->onTouchMoved = nullptr;
    m_listener->onTouchEnded = nullptr;
    m_listener->onTouchCancelled = nullptr;
}

void Menu::onEnter() {
    Node::onEnter();
    if (m_listener && !m_listener->isRegistered())
        EventDispatcher::instance().addListenerWithSceneGraphPriority(m_listener.get(), this);
}

void Menu::onExit() {
    dropPress();
    if (m_listener) EventDispatcher::instance().removeEventListener(m_listener.get());
    Node::onExit();
}

void Menu::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) dropPress();
}

void Menu::dropPress() {
    if (m_pressed) m_pressed->unselected();
    m_pressed.reset();
    m_touch.reset();
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> out;
    for (Node* child : children())
        if (auto* item = dynamic_cast<MenuItem*>(child)) out.push_back(item);
    return out;
}

bool Menu::takesTouch(const MenuItem& item, const Touch& touch) const {
    return item.parent() == this && item.isVisible() && item.isEnabled() && item.hitTest(touch.location());
}

MenuItem* Menu::itemAt(const Touch& touch) const {
    const std::vector<MenuItem*> all = items();
    // The item drawn last is on top, so it is the one the finger lands on.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (takesTouch(**it, touch)) return *it;
    return nullptr;
}

bool Menu::touchBegan(Touch* touch, Event*) {
    // A press whose end never reached this menu (its listener was paused or switched off
    // mid-touch) is stale; it must not block the menu for good.
    if (m_touch && !m_listener->hasClaimed(m_touch.get())) dropPress();
    // One finger at a time: a second finger must not steal or double a press.
    if (m_touch || !m_enabled || !isRunning() || !isShown()) return false;
    MenuItem* item = itemAt(*touch);
    if (!item) return false;
    m_touch = touch;
    m_pressed = item;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch, Event*) {
    if (m_touch.get() != touch || !m_pressed) return;
    const bool on = takesTouch(*m_pressed, *touch);
    if (on && !m_pressed->isSelected()) m_pressed->selected();
    if (!on && m_pressed->isSelected()) m_pressed->unselected();
}

void Menu::touchEnded(Touch* touch, Event*) {
    if (m_touch.get() != touch) return;
    // The call-back may remove this menu or replace the scene; both must outlive the call.
    RefPtr<Menu> keepMenu(this);
    RefPtr<MenuItem> item = m_pressed;
    m_pressed.reset();
    m_touch.reset();
    if (!item) return;
    const bool release = m_enabled && isShown() && takesTouch(*item, *touch);
    item->unselected();
    if (release) item->activate();
}

void Menu::touchCancelled(Touch* touch, Event*) {
    if (m_touch.get() == touch) dropPress();
}

void Menu::alignItemsVertically(float padding) {
    const std::vector<MenuItem*> all = items();
    float total = all.empty() ? 0 : padding * static_cast<float>(all.size() - 1);
    for (MenuItem* item : all) total += item->contentSize().height * item->scaleY();
    float top = total / 2;
    for (MenuItem* item : all) {
        const float h = item->contentSize().height * item->scaleY();
        item->setPosition(0, top - h / 2);
        top -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    const std::vector<MenuItem*> all = items();
    float total = all.empty() ? 0 : padding * static_cast<float>(all.size() - 1);
    for (MenuItem* item : all) total += item->contentSize().width * item->scaleX();
    float left = -total / 2;
    for (MenuItem* item : all) {
        const float w = item->contentSize().width * item->scaleX();
        item->setPosition(left + w / 2, 0);
        left += w + padding;
    }
}

}  // namespace engine
