#pragma once
// A group of MenuItem buttons that turns touches into presses. The menu covers the visible area
// from its origin (anchor and position (0, 0)), so items are placed in screen-like coordinates.
// While it is in the running scene it listens for touches with the priority of its place in the
// tree: a touch that goes down on one of its enabled, visible items is claimed and swallowed,
// any other touch passes on to the listeners behind. The pressed item is shown selected while
// the finger stays on it and is activated when the finger is lifted there.

#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Node.h"
#include "engine/ui/MenuItem.h"

#include <vector>

namespace engine {

class Menu : public Node {
public:
    // An empty menu.
    static Menu* create();
    // A menu holding the items (nullptr entries are skipped), in that paint order.
    static Menu* create(const std::vector<MenuItem*>& items);

    bool init() override;
    ~Menu() override;

    // Switches the menu on or off; a disabled menu claims no touches, and disabling it during a
    // press drops that press without activating anything.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // The item being pressed now, or nullptr.
    MenuItem* pressedItem() const { return m_pressed.get(); }

    // Stacks the items top to bottom, centred on the menu's origin, `padding` points apart.
    void alignItemsVertically(float padding = 5.0f);
    // Lines the items up left to right, centred on the menu's origin, `padding` points apart.
    void alignItemsHorizontally(float padding = 5.0f);

    // Registers the touch listener when the menu joins the running scene.
    void onEnter() override;
    // Unregisters the touch listener and drops a press in progress.
    void onExit() override;

    const char* typeName() const override { return "Menu"; }
    bool isEnabledForTree() const override { return m_enabled; }

private:
    bool touchBegan(Touch* touch, Event* event);
    void touchMoved(Touch* touch, Event* event);
    void touchEnded(Touch* touch, Event* event);
    void touchCancelled(Touch* touch, Event* event);
    // The front-most item that would take a touch at this place, or nullptr.
    MenuItem* itemAt(const Touch& touch) const;
    // True when the item is still this menu's, enabled, visible and under the finger.
    bool takesTouch(const MenuItem& item, const Touch& touch) const;
    // The menu's items in paint order.
    std::vector<MenuItem*> items() const;
    // Unselects the pressed item and forgets the press.
    void dropPress();

    RefPtr<TouchListener> m_listener;
    RefPtr<MenuItem> m_pressed;
    RefPtr<Touch> m_touch;
    bool m_enabled = true;
};

}  // namespace engine
