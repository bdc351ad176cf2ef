#pragma once
// A button of a Menu: up to three image nodes held as children and shown one at a time (normal;
// selected while a finger presses it; disabled while it is switched off), and a call-back run
// when a press is released on it. An item without a selected or disabled image shows its normal
// image in that state.

#include "engine/nodes/Node.h"

#include <functional>
#include <string>

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;

    // A pressed-image tint for buttons drawn from one picture: a mid grey that darkens the
    // normal image visibly without hiding it.
    static constexpr Color3B kPressedGrey{166, 166, 166};

    // An item showing the given image nodes (selected and disabled may be nullptr); the item's
    // content size is the normal image's.
    static MenuItem* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    // An item of sprites made from image files; an empty name means no image for that state.
    static MenuItem* createWithImages(const std::string& normalFile, const std::string& selectedFile,
                                      const std::string& disabledFile, Callback callback);
    // An item of sprites made from sprite-sheet frames; an empty name means no image for that state.
    static MenuItem* createWithFrames(const std::string& normalFrame, const std::string& selectedFrame,
                                      const std::string& disabledFrame, Callback callback);
    // An item whose selected image is a copy of the image file tinted with `pressedTint`.
    static MenuItem* createWithImage(const std::string& file, Color3B pressedTint, Callback callback);
    // An item whose selected image is a copy of the sprite-sheet frame tinted with `pressedTint`.
    static MenuItem* createWithFrame(const std::string& frameName, Color3B pressedTint, Callback callback);

    bool init() override;
    // Replaces the image shown in the normal state (the item takes its size from it).
    void setNormalImage(Node* image);
    // Replaces the image shown while pressed; nullptr shows the normal image instead.
    void setSelectedImage(Node* image);
    // Replaces the image shown while disabled; nullptr shows the normal image instead.
    void setDisabledImage(Node* image);
    Node* normalImage() const { return m_normal.get(); }
    Node* selectedImage() const { return m_selected.get(); }
    Node* disabledImage() const { return m_disabled.get(); }

    // Switches the item on or off; a disabled item is not pressed and does not run its call-back.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Shows the pressed state (menus call this when a finger goes down on the item).
    void selected();
    // Leaves the pressed state.
    void unselected();
    bool isSelected() const { return m_isSelected; }
    // Runs the call-back with this item when the item is enabled.
    void activate();
    // Replaces the call-back run by activate().
    void setCallback(Callback callback) { m_callback = std::move(callback); }

    const char* typeName() const override { return "MenuItem"; }
    bool isEnabledForTree() const override { return m_enabled; }

private:
    // Puts a new image in one of the three slots, taking it out of the tree if one was there.
    void replaceImage(RefPtr<Node>& slot, Node* image);
    // Shows the one image that belongs to the current state.
    void updateImages();

    RefPtr<Node> m_normal;
    RefPtr<Node> m_selected;
    RefPtr<Node> m_disabled;
    Callback m_callback;
    bool m_enabled = true;
    bool m_isSelected = false;
};

}  // namespace engine
