#pragma once
// The scene-graph node: a transform (position, anchor, size, scale, rotation), opacity and tint,
// a z-ordered list of children it holds references to, timers and actions. Changing the tree
// while it is being walked is safe: walks run over copies and removed nodes stop receiving calls.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A plain node (autoreleased).
    static Node* create();
    // Initialisation step run by create(); subclasses extend it and return false on failure.
    virtual bool init() { return true; }

    // --- hierarchy -------------------------------------------------------------------------
    // Adds a child (the node takes a reference) at the given local z-order and tag.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    // Removes a child; with cleanup its actions and timers stop.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // The first child with the tag, or nullptr.
    Node* getChildByTag(int tag) const;
    // Children in paint order (z-order, ties in order of insertion).
    const std::vector<Node*>& children() const;
    size_t childCount() const { return m_children.size(); }
    Node* parent() const { return m_parent; }
    // Moves a child to a new z-order; it goes behind nothing else of its new z (it becomes last).
    void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int localZOrder() const { return m_localZOrder; }
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& name() const { return m_name; }

    // --- transform ---------------------------------------------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    Vec2 position() const { return m_position; }
    float positionX() const { return m_position.x; }
    float positionY() const { return m_position.y; }
    // Anchor in fractions of the content size: (0.5, 0.5) centres the node on its position.
    void setAnchorPoint(Vec2 anchor);
    Vec2 anchorPoint() const { return m_anchor; }
    virtual void setContentSize(Size size);
    Size contentSize() const { return m_contentSize; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    // The x scale (the common case where both are equal).
    float scale() const { return m_scaleX; }
    // Rotation in degrees, clockwise positive.
    void setRotation(float degrees);
    float rotation() const { return m_rotation; }

    // Local-to-parent transform.
    Affine nodeToParentTransform() const;
    // Local-to-world transform (world = the scene's design space).
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    // World point to this node's local space (origin at its bottom-left corner).
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // The touch's location in this node's local space.
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;
    // Axis-aligned box of the content rectangle in the parent's space.
    Rect boundingBox() const;
    // True when the world point lies inside the node's content rectangle.
    bool hitTest(Vec2 world) const;

    // --- appearance --------------------------------------------------------------------------
    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    // True when this node and all its ancestors are visible.
    bool isShown() const;
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    uint8_t opacity() const { return m_opacity; }
    // Opacity multiplied down from the ancestors that cascade it.
    uint8_t displayedOpacity() const;
    // Whether this node's opacity multiplies into its children's (on by default).
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void setColor(Color3B color) { m_color = color; }
    Color3B color() const { return m_color; }
    void setCascadeColorEnabled(bool on) { m_cascadeColor = on; }
    Color3B displayedColor() const;

    // --- life cycle --------------------------------------------------------------------------
    // Called when the node joins a running scene / leaves it.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();

    // --- timers ------------------------------------------------------------------------------
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // Calls fn every `interval` seconds (0 = every frame), `repeat` extra times after the first
    // (-1 = forever), the first time after `delay`. Re-scheduling a key replaces its interval.
    void schedule(std::function<void(float)> fn, float interval, int repeat, float delay, const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, const std::string& key) {
        schedule(std::move(fn), interval, -1, 0.0f, key);
    }
    // Calls fn once, `delay` seconds from now.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- actions -----------------------------------------------------------------------------
    // Starts the action on this node (the node's action list holds it) and returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int numberOfRunningActions() const;

    // Pauses/resumes this node's timers, actions and input listeners.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }

    // --- drawing -----------------------------------------------------------------------------
    // Draws this node and its subtree in paint order: children below z 0, itself, the rest.
    virtual void visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor);
    // Draws this node's own content with its world transform and final colour.
    virtual void draw(Renderer& /*renderer*/, const Affine& /*toWorld*/, Color4B /*color*/) {}
    // Cuts what this node and its subtree draw to a rectangle in the parent's space (on screen the
    // box around it, within any clip already in force), for nodes that must stay where they are in
    // the tree but show only inside an area of it. Only drawing is cut: hit tests and touches are
    // not, and a subtree wholly outside the rectangle is not drawn at all.
    void setDrawClip(const Rect& inParentSpace);
    // Draws the node uncut again.
    void clearDrawClip() { m_hasDrawClip = false; }
    bool hasDrawClip() const { return m_hasDrawClip; }
    // The rectangle set by setDrawClip (meaningful while hasDrawClip()).
    Rect drawClip() const { return m_drawClip; }

    // --- introspection (driver's `tree`) -----------------------------------------------------
    virtual const char* typeName() const { return "Node"; }
    // The file or frame shown (sprites), else empty.
    virtual std::string sourceName() const { return {}; }
    // The text shown (labels), else empty.
    virtual std::string displayText() const { return {}; }
    // For menus and menu items; other nodes report true.
    virtual bool isEnabledForTree() const { return true; }

    Node();
    ~Node() override;

protected:
    // Marks the cached transform dirty in this node and its subtree.
    void transformChanged();

private:
    void visitInPlace(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor);
    void insertChild(Node* child, int z, int tag);
    void detachChild(Node* child, size_t index, bool cleanup);
    void sortChildren() const;

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    bool m_cascadeOpacity = true;
    Color3B m_color;
    bool m_cascadeColor = false;
    int m_localZOrder = 0;
    uint64_t m_orderOfArrival = 0;
    int m_tag = kInvalidTag;
    std::string m_name;
    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children;
    mutable bool m_childrenDirty = false;
    bool m_running = false;
    bool m_paused = false;
    mutable Affine m_toParent;
    mutable bool m_transformDirty = true;
    bool m_hasDrawClip = false;
    Rect m_drawClip;
};

}  // namespace engine
