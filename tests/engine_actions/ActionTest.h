#pragma once
// Shared set-up for the action tests: a clean action manager, a running node in a known state
// and a clock that steps virtual time at 60 fps, numbering the steps from 1 and recording on
// which step each call-back ran.

#include "engine/actions/ActionManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// The node properties actions change, compared as a whole so that an action touching the wrong
// property shows up too.
struct NodeState {
    engine::Vec2 position;
    int opacity = 255;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;

    static NodeState of(const engine::Node& n) {
        return {n.position(), n.opacity(), n.scaleX(), n.scaleY(), n.rotation()};
    }
};

// Where every test node starts.
inline constexpr NodeState kStart{{10, 20}, 100, 1, 2, 30};

// kStart with one property changed, for tables of expected states.
inline NodeState moved(engine::Vec2 p) {
    NodeState s = kStart;
    s.position = p;
    return s;
}
inline NodeState faded(int opacity) {
    NodeState s = kStart;
    s.opacity = opacity;
    return s;
}
inline NodeState scaled(float x, float y) {
    NodeState s = kStart;
    s.scaleX = x;
    s.scaleY = y;
    return s;
}
inline NodeState turned(float degrees) {
    NodeState s = kStart;
    s.rotation = degrees;
    return s;
}

// Compares bit for bit: an action's end state must be exactly its target, not a rounding away.
inline void expectExactState(const NodeState& expected, const engine::Node& node) {
    const NodeState actual = NodeState::of(node);
    EXPECT_EQ(expected.position, actual.position);
    EXPECT_EQ(expected.opacity, actual.opacity);
    EXPECT_EQ(expected.scaleX, actual.scaleX);
    EXPECT_EQ(expected.scaleY, actual.scaleY);
    EXPECT_EQ(expected.rotation, actual.rotation);
}

inline void expectState(const NodeState& expected, const engine::Node& node) {
    const NodeState actual = NodeState::of(node);
    EXPECT_NEAR(expected.position.x, actual.position.x, 1e-3);
    EXPECT_NEAR(expected.position.y, actual.position.y, 1e-3);
    EXPECT_EQ(expected.opacity, actual.opacity);
    EXPECT_NEAR(expected.scaleX, actual.scaleX, 1e-5);
    EXPECT_NEAR(expected.scaleY, actual.scaleY, 1e-5);
    EXPECT_NEAR(expected.rotation, actual.rotation, 1e-3);
}

using Calls = std::vector<std::pair<std::string, int>>;

class ActionTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    void SetUp() override { fresh(); }
    void TearDown() override {
        m_node = nullptr;
        clearEngine();
    }

    // Starts over: an empty manager, no recorded calls, a new running node at kStart.
    void fresh() {
        m_node = nullptr;
        clearEngine();
        m_node = engine::Node::create();
        applyStart(*m_node);
        m_node->onEnter();
        m_frame = 0;
        m_calls.clear();
    }

    static void applyStart(engine::Node& n) {
        n.setPosition(kStart.position);
        n.setOpacity(static_cast<uint8_t>(kStart.opacity));
        n.setScale(kStart.scaleX, kStart.scaleY);
        n.setRotation(kStart.rotation);
    }

    static void clearEngine() {
        engine::ActionManager::instance().reset();
        engine::Scheduler::instance().reset();
        engine::drainAutoreleasePool();
    }

    // Steps n frames; each ends by draining the autorelease pool as a real frame does, so an
    // action that fails to hold its children loses them here.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++m_frame;
            engine::ActionManager::instance().update(kDt);
            engine::drainAutoreleasePool();
        }
    }

    // Steps until the node runs no action, at most `limit` steps; the step it ended on, or -1.
    int runToEnd(int limit) {
        for (int i = 0; i < limit; ++i) {
            frames(1);
            if (m_node->numberOfRunningActions() == 0) return m_frame;
        }
        return -1;
    }

    // A call-back that records its name and the step it ran on.
    engine::CallFunc* mark(std::string name) {
        return engine::CallFunc::create([this, name] { m_calls.emplace_back(name, m_frame); });
    }

    engine::RefPtr<engine::Node> m_node;
    int m_frame = 0;
    Calls m_calls;
};
