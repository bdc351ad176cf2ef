#include "engine/ui/MenuItem.h"

#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"

namespace engine {

namespace {
// A sprite for the file or frame name, or nullptr for an empty name (no image for that state).
Sprite* spriteFromFile(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }
Sprite* spriteFromFrame(const std::string& frame) {
    return frame.empty() ? nullptr : Sprite::createWithSpriteFrameName(frame);
}
}  // namespace

MenuItem* MenuItem::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    MenuItem* item = createObject<MenuItem>();
    if (!item) return nullptr;
    // An item without a picture still builds (it has no size, so no finger can hit it), so a
    // scene with a missing button keeps working.
    if (!normal) logOnce("MenuItem: created without a normal image");
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(callback));
    return item;
}

MenuItem* MenuItem::createWithImages(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    return create(spriteFromFile(normalFile), spriteFromFile(selectedFile), spriteFromFile(disabledFile),
                  std::move(callback));
}

MenuItem* MenuItem::createWithFrames(const std::string& normalFrame, const std::string& selectedFrame,
                                     const std::string& disabledFrame, Callback callback) {
    return create(spriteFromFrame(normalFrame), spriteFromFrame(selectedFrame), spriteFromFrame(disabledFrame),
                  std::move(callback));
}

MenuItem* MenuItem::createWithImage(const std::string& file, Color3B pressedTint, Callback callback) {
    Sprite* pressed = spriteFromFile(file);
    if (pressed) pressed->setColor(pressedTint);
    return create(spriteFromFile(file), pressed, nullptr, std::move(callback));
}

MenuItem* MenuItem::createWithFrame(const std::string& frameName, Color3B pressedTint, Callback callback) {
    Sprite* pressed = spriteFromFrame(frameName);
    if (pressed) pressed->setColor(pressedTint);
    return create(spriteFromFrame(frameName), pressed, nullptr, std::move(callback));
}

bool MenuItem::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void MenuItem::replaceImage(RefPtr<Node>& slot, Node* image) {
    if (slot.get() == image) return;
    if (image && image->parent()) {
        logOnce("MenuItem: an image that already has a parent cannot be used");
        return;
    }
    if (slot) removeChild(slot.get(), true);
    slot = image;
    if (image) {
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    updateImages();
}

void MenuItem::setNormalImage(Node* image) {
    replaceImage(m_normal, image);
    setContentSize(m_normal ? m_normal->contentSize() : Size());
}

void MenuItem::setSelectedImage(Node* image) { replaceImage(m_selected, image); }

void MenuItem::setDisabledImage(Node* image) { replaceImage(m_disabled, image); }

void MenuItem::setEnabled(bool enabled) {
    m_enabled = enabled;
    // A button switched off mid-press must not stay drawn as pressed.
    if (!enabled) m_isSelected = false;
    updateImages();
}

void MenuItem::selected() {
    if (!m_enabled) return;
    m_isSelected = true;
    updateImages();
}

void MenuItem::unselected() {
    m_isSelected = false;
    updateImages();
}

void MenuItem::activate() {
    if (!m_enabled || !m_callback) return;
    // The call-back may drop the last other reference to this item (removing its menu, or
    // replacing its own call-back), so both the item and the function outlive the call.
    RefPtr<MenuItem> keep(this);
    Callback callback = m_callback;
    callback(this);
}

void MenuItem::updateImages() {
    Node* shown = m_normal.get();
    if (!m_enabled && m_disabled) shown = m_disabled.get();
    else if (m_enabled && m_isSelected && m_selected) shown = m_selected.get();
    for (Node* image : {m_normal.get(), m_selected.get(), m_disabled.get()})
        if (image) image->setVisible(image == shown);
}

}  // namespace engine
