/*
 * Keeps the scene tree and walks it for life cycle and drawing. A parent holds a reference on each
 * child, while the child's parent pointer is a plain back link. Timers, actions and input
 * listeners live in shared managers under the node's address; entering, leaving, pausing and
 * resuming switch them there. The child order and the local matrix are refreshed lazily, on the
 * first read after a change. Drawing passes transform, opacity and tint down as arguments, so a
 * visit never has to climb to the ancestors.
 */
#include "engine/nodes/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/render/DrawClip.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

namespace {
// Shared by all nodes. Each insertion or reorder takes the next value, so among children of equal
// z the latest arrival has the highest number and is painted last.
uint64_t g_arrivalCounter = 0;
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}  // namespace

Node* Node::create() { return createObject<Node>(); }

Node::Node() = default;

// A child may outlive this node through a reference held elsewhere, so its parent link is cleared
// before the release. The managers' entries must go too: they are keyed by this address, and the
// update timer captures `this`.
Node::~Node() {
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    Scheduler::instance().unscheduleAll(this);
    ActionManager::instance().removeAllActionsFromTarget(this);
    EventDispatcher::instance().removeListenersForNode(this);
}

// --- hierarchy -------------------------------------------------------------------------------

void Node::addChild(Node* child) { insertChild(child, child ? child->m_localZOrder : 0, child ? child->m_tag : kInvalidTag); }

// The tag is read before insertChild can turn down a null child, hence the test here.
void Node::addChild(Node* child, int localZOrder) { insertChild(child, localZOrder, child ? child->m_tag : kInvalidTag); }

void Node::addChild(Node* child, int localZOrder, int tag) { insertChild(child, localZOrder, tag); }

// Every addChild form ends here. A null child, the node itself or a child that already has a
// parent is not added, so moving a node means removing it from its old parent first.
void Node::insertChild(Node* child, int z, int tag) {
    if (!child || child == this) return;
    if (child->m_parent) {
        logLine("addChild: the node already has a parent; it is not added again");
        return;
    }
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = z;
    child->m_tag = tag;
    child->m_orderOfArrival = ++g_arrivalCounter;
    child->transformChanged();
    m_children.push_back(child);
    m_childrenDirty = true;
    // Comes last, so that the child's onEnter finds its parent, z-order and tag in place. Under a
    // parent that is not running, the child enters later, with the parent's own onEnter.
    if (m_running) child->onEnter();
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // onExit and cleanup run while the child is still linked, so overrides can reach the parent.
    if (child->m_running) child->onExit();
    // Without cleanup the timers and actions stay registered, paused by onExit. If something else
    // keeps the node alive, they go on when it enters a running tree again.
    if (cleanup) child->cleanup();
    child->m_parent = nullptr;
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    // Last, because it may destroy the child.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(child, static_cast<size_t>(it - m_children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

// Taking the last child each time means the erase has no others to shift.
void Node::removeAllChildren(bool cleanup) {
    while (!m_children.empty()) detachChild(m_children.back(), m_children.size() - 1, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Searches in paint order, so among children with the same tag the one painted first is
    // returned.
    for (Node* child : children())
        if (child->m_tag == tag) return child;
    return nullptr;
}

const std::vector<Node*>& Node::children() const {
    sortChildren();
    return m_children;
}

// Runs from const readers, which is why the list and its flag are mutable; several changes between
// two reads cost one sort. For example, (z 1, arrival 5), (z 0, arrival 9), (z 1, arrival 2)
// become arrivals 9, 2, 5.
void Node::sortChildren() const {
    if (!m_childrenDirty) return;
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->m_parent != this) return;
    child->m_localZOrder = localZOrder;
    // A fresh number even when z stays the same, so the call also brings a child to the front of
    // its equals.
    child->m_orderOfArrival = ++g_arrivalCounter;
    m_childrenDirty = true;
}

void Node::setLocalZOrder(int z) {
    if (m_parent) {
        m_parent->reorderChild(this, z);
    } else {
        // Without a parent there is no list to reorder; the value is used when addChild is called
        // without a z-order.
        m_localZOrder = z;
    }
}

// --- transform -------------------------------------------------------------------------------

void Node::transformChanged() {
    // Only the local matrix is cached. World transforms are composed on each request, so
    // descendants need no mark.
    m_transformDirty = true;
}

void Node::setPosition(Vec2 p) {
    m_position = p;
    transformChanged();
}

void Node::setAnchorPoint(Vec2 anchor) {
    m_anchor = anchor;
    transformChanged();
}

void Node::setContentSize(Size size) {
    m_contentSize = size;
    transformChanged();
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
    m_scaleX = sx;
    m_scaleY = sy;
    transformChanged();
}

void Node::setScaleX(float sx) { setScale(sx, m_scaleY); }

void Node::setScaleY(float sy) { setScale(m_scaleX, sy); }

void Node::setRotation(float degrees) {
    m_rotation = degrees;
    transformChanged();
}

Affine Node::nodeToParentTransform() const {
    if (!m_transformDirty) return m_toParent;
    // p_parent = position + R(-rotation) * S * (p_local - anchorInPoints); clockwise rotation
    // in a y-up space is a negative mathematical angle.
    const float rad = -m_rotation * kDegToRad;
    const float c = std::cos(rad), s = std::sin(rad);
    const float ax = m_anchor.x * m_contentSize.width, ay = m_anchor.y * m_contentSize.height;
    Affine t;
    t.a = c * m_scaleX;
    t.b = s * m_scaleX;
    t.c = -s * m_scaleY;
    t.d = c * m_scaleY;
    // Places the anchor point on the position. Size 100 x 50, anchor (0.5, 0.5), scale 2, no
    // rotation and position (200, 100) give ax = 50, ay = 25, tx = 200 - 100 = 100, ty = 100 - 50
    // = 50; local (50, 25) then lands on (200, 100).
    t.tx = m_position.x - (t.a * ax + t.c * ay);
    t.ty = m_position.y - (t.b * ax + t.d * ay);
    m_toParent = t;
    m_transformDirty = false;
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor multiplies from the left, so a point passes through the nearest parent first
    // and the root last.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.location()); }

Rect Node::boundingBox() const {
    return transformRect(Rect(0, 0, m_contentSize.width, m_contentSize.height), nodeToParentTransform());
}

bool Node::hitTest(Vec2 world) const {
    // Testing in local space follows the node's rotation exactly, unlike boundingBox, which grows
    // around a rotated node. Visibility plays no part.
    const Vec2 local = convertToNodeSpace(world);
    return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(local);
}

// --- appearance ------------------------------------------------------------------------------

bool Node::isShown() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible) return false;
    return true;
}

uint8_t Node::displayedOpacity() const {
    unsigned value = m_opacity;
    for (const Node* p = m_parent; p; p = p->m_parent) {
        // The first ancestor that does not cascade ends the walk: neither its own opacity nor that
        // of anything above it counts.
        if (!p->m_cascadeOpacity) break;
        // Integer division rounds down: 128 under a parent at 128 gives 16384 / 255 = 64.
        value = value * p->m_opacity / 255;
    }
    return static_cast<uint8_t>(value);
}

Color3B Node::displayedColor() const {
    unsigned r = m_color.r, g = m_color.g, b = m_color.b;
    for (const Node* p = m_parent; p; p = p->m_parent) {
        // Colour cascading is off in a new node, so a parent's tint reaches its children only once
        // enabled.
        if (!p->m_cascadeColor) break;
        r = r * p->m_color.r / 255;
        g = g * p->m_color.g / 255;
        b = b * p->m_color.b / 255;
    }
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// --- life cycle ------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so that a child added by a handler meanwhile enters at
    // once through insertChild.
    m_running = true;
    // Copy: a child's onEnter may add or remove siblings.
    const std::vector<Node*> kids = children();
    for (Node* child : kids) {
        // Holds the child through its own onEnter, which may remove it from this node.
        RefPtr<Node> keep(child);
        if (child->m_parent == this && !child->m_running) child->onEnter();
    }
    // A node paused through pause() stays paused on entering; onExit leaves m_paused alone so that
    // this choice survives leaving and coming back.
    if (!m_paused) resume();
}

void Node::onExit() {
    m_running = false;
    Scheduler::instance().pauseTarget(this);
    ActionManager::instance().pauseTarget(this);
    EventDispatcher::instance().pauseListenersForNode(this, true);
    const std::vector<Node*> kids = children();
    for (Node* child : kids) {
        RefPtr<Node> keep(child);
        if (child->m_running) child->onExit();
    }
}

// Input listeners are not touched here; this class removes them in the destructor.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : children()) child->cleanup();
}

// --- timers ----------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    Scheduler::instance().scheduleUpdate(this, [this](float dt) { update(dt); });
    // A timer added while the node is paused or outside a running tree must wait; resume() starts
    // it, called directly or by onEnter. schedule() does the same.
    if (!m_running || m_paused) Scheduler::instance().pauseTarget(this);
}

void Node::unscheduleUpdate() { Scheduler::instance().unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> fn, float interval, int repeat, float delay, const std::string& key) {
    Scheduler::instance().schedule(this, key, std::move(fn), interval, repeat, delay);
    if (!m_running || m_paused) Scheduler::instance().pauseTarget(this);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // With no extra repeats only the first call happens, so the interval of 0 has no effect.
    schedule(std::move(fn), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Scheduler::instance().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
    return Scheduler::instance().isScheduled(const_cast<Node*>(this), key);
}

void Node::unscheduleAllCallbacks() { Scheduler::instance().unscheduleAll(this); }

// --- actions ---------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    ActionManager::instance().addAction(action, this, !m_running || m_paused);
    return action;
}

void Node::stopAllActions() { ActionManager::instance().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { ActionManager::instance().removeAction(action); }

void Node::stopActionByTag(int tag) { ActionManager::instance().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return ActionManager::instance().getActionByTag(tag, this); }

int Node::numberOfRunningActions() const { return ActionManager::instance().numberOfRunningActionsInTarget(this); }

// Acts on this node alone; its children keep their own state.
void Node::pause() {
    m_paused = true;
    Scheduler::instance().pauseTarget(this);
    ActionManager::instance().pauseTarget(this);
    EventDispatcher::instance().pauseListenersForNode(this, true);
}

void Node::resume() {
    m_paused = false;
    // Outside a running tree only the flag is cleared. onEnter calls resume() again once the node
    // runs, and the managers are switched on then.
    if (!m_running) return;
    Scheduler::instance().resumeTarget(this);
    ActionManager::instance().resumeTarget(this);
    EventDispatcher::instance().pauseListenersForNode(this, false);
}

// --- drawing ---------------------------------------------------------------------------------

void Node::setDrawClip(const Rect& inParentSpace) {
    m_drawClip = inParentSpace;
    m_hasDrawClip = true;
}

void Node::visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor) {
    if (!m_visible) return;
    if (!m_hasDrawClip) {
        visitInPlace(renderer, parentToWorld, parentOpacity, parentColor);
        return;
    }
    // The rectangle is in the parent's space, so the node's own transform is left out: moving or
    // scaling the node does not move the cut.
    const ScopedDrawClip clip(renderer, transformRect(m_drawClip, parentToWorld));
    if (clip.empty()) return;
    visitInPlace(renderer, parentToWorld, parentOpacity, parentColor);
}

void Node::visitInPlace(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor) {
    const Affine toWorld = parentToWorld * nodeToParentTransform();
    const uint8_t opacity = static_cast<uint8_t>(static_cast<unsigned>(m_opacity) * parentOpacity / 255);
    const Color3B color{static_cast<uint8_t>(m_color.r * parentColor.r / 255),
                        static_cast<uint8_t>(m_color.g * parentColor.g / 255),
                        static_cast<uint8_t>(m_color.b * parentColor.b / 255)};
    // With cascading off the children start afresh from 255, or from white for the tint, which
    // also shuts out everything above this node, as in displayedOpacity and displayedColor.
    const uint8_t childOpacity = m_cascadeOpacity ? opacity : 255;
    const Color3B childColor = m_cascadeColor ? color : Color3B::white();

    const std::vector<Node*>& kids = children();
    // One index serves both loops because the children are sorted by z. With children at -1, 0 and
    // 3, the first loop draws -1 and stops, the node draws itself, and the second loop goes on
    // with 0 and 3.
    size_t i = 0;
    for (; i < kids.size() && kids[i]->m_localZOrder < 0; ++i) kids[i]->visit(renderer, toWorld, childOpacity, childColor);
    draw(renderer, toWorld, Color4B{color.r, color.g, color.b, opacity});
    for (; i < kids.size(); ++i) kids[i]->visit(renderer, toWorld, childOpacity, childColor);
}

}  // namespace engine
