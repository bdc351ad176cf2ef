// Frame animations: which frame the node shows on which 60 fps step, when the animation ends,
// and the frame the node gets back, through the frame setter and getter a sprite module installs.

#include "ActionTest.h"

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Log.h"

#include <functional>
#include <map>

using namespace engine;

namespace {

// A frame with a number, standing in for a sprite frame.
class TestFrame : public Ref {
public:
    bool init(int id) {
        m_id = id;
        return true;
    }
    int id() const { return m_id; }

private:
    int m_id = 0;
};

}  // namespace

// Stands in for the sprite module: the installed setter and getter work on m_showing, and each
// setter call also adds an entry to m_shown. Tests seed m_showing with an original frame, run an
// Animate and compare both.
class AnimateTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        installSeam();
    }
    // The installed functions capture this fixture but are kept by Animate itself, so they have to
    // go before the fixture does; otherwise a later animation could call into a destroyed object.
    void TearDown() override {
        Animate::setFrameSetter(nullptr);
        Animate::setFrameGetter(nullptr);
        m_showing.clear();
        ActionTest::TearDown();
    }

    void installSeam() {
        // m_frame is read when the call comes, not when the setter is installed, and frames()
        // raises it before the update, so the pair carries the step in progress.
        Animate::setFrameSetter([this](Node* node, Ref* frame) {
            m_showing[node] = frame;
            m_shown.emplace_back(static_cast<TestFrame*>(frame)->id(), m_frame);
        });
        // The map owns the frame handed out, and the next setter call for that node replaces the
        // entry. Null means the node has no frame yet.
        Animate::setFrameGetter([this](Node* node) -> Ref* {
            auto it = m_showing.find(node);
            return it == m_showing.end() ? nullptr : it->second.get();
        });
    }

    static Animation* animation(int frameCount, float delay, int loops, bool restore) {
        std::vector<RefPtr<Ref>> frames;
        for (int i = 0; i < frameCount; ++i) frames.emplace_back(createObject<TestFrame>(i));
        Animation* a = Animation::create(std::move(frames), delay, loops);
        a->setRestoreOriginalFrame(restore);
        return a;
    }

    int showingId(Node* node) const { return static_cast<TestFrame*>(m_showing.at(node).get())->id(); }

    std::map<Node*, RefPtr<Ref>> m_showing;
    std::vector<std::pair<int, int>> m_shown;  // (frame id, step)
};

TEST_F(AnimateTest, ShowsEachFrameOnTheStepItsTimeComesAndEndsOnTime) {
    constexpr int kOriginal = 99;
    using Shown = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        // A counted reference, because fresh() drains the autorelease pool before the action is
        // run.
        RefPtr<Action> action;
        bool seamInstalled;
        Shown shown;
        int doneStep;
        int finalFrame;
        Calls calls;
    };
    // A frame comes up on the first step at or past its start time. With 0.07 s a frame, starts
    // lie 4.2 steps apart: 4.2 gives step 5, 8.4 gives 9, and the second loop begins at 12.6, step
    // 13, so rounding does not add up. Six such frames take 25.2 steps, which puts the second
    // round's first frame on step 26 and the end, at 50.4, on 51.
    const Case cases[] = {
        {"three frames of 0.07 s, twice",
         Animate::create(animation(3, 0.07f, 2, false)),
         true,
         {{0, 1}, {1, 5}, {2, 9}, {0, 13}, {1, 17}, {2, 21}},
         26,
         2,
         {}},
        {"the original frame comes back at the end",
         Animate::create(animation(3, 0.07f, 2, true)),
         true,
         {{0, 1}, {1, 5}, {2, 9}, {0, 13}, {1, 17}, {2, 21}, {kOriginal, 26}},
         26,
         kOriginal,
         {}},
        {"the hint effect: six frames played twice, then a call-back",
         Sequence::create({Repeat::create(Animate::create(animation(6, 0.07f, 1, false)), 2), mark("done")}),
         true,
         {{0, 1}, {1, 5}, {2, 9}, {3, 13}, {4, 17}, {5, 21}, {0, 26}, {1, 30}, {2, 34}, {3, 38}, {4, 42}, {5, 47}},
         51,
         5,
         {{"done", 51}}},
        {"a frame delay a hair above its frame count",
         Animate::create(animation(2, 241 / 60.0f, 1, false)),
         true,
         {{0, 1}, {1, 241}},
         482,
         1,
         {}},
        {"no frame delay shows the last frame at once",
         Animate::create(animation(3, 0, 1, false)),
         true,
         {{2, 1}},
         1,
         2,
         {}},
        {"without a frame setter the time still runs",
         Sequence::create({Animate::create(animation(3, 0.1f, 1, true)), mark("done")}),
         false,
         {},
         18,
         kOriginal,
         {{"done", 18}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        m_shown.clear();
        // The map is keyed by raw address and the new node may reuse an old one, so stale entries
        // are dropped before the original is seeded.
        m_showing.clear();
        m_showing[m_node.get()] = createObject<TestFrame>(kOriginal);
        if (c.seamInstalled) {
            installSeam();
        } else {
            Animate::setFrameSetter(nullptr);
            Animate::setFrameGetter(nullptr);
            setLogSink([](const std::string&) {});
        }
        m_node->runAction(c.action.get());
        EXPECT_EQ(c.doneStep, runToEnd(600));
        setLogSink(nullptr);
        EXPECT_EQ(c.shown, m_shown);
        EXPECT_EQ(c.finalFrame, showingId(m_node.get()));
        EXPECT_EQ(c.calls, m_calls);
    }
}

TEST_F(AnimateTest, StoppedMidwayRestoresTheOriginalFrameOnlyWhenAsked) {
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore);
        fresh();
        m_showing.clear();
        m_showing[m_node.get()] = createObject<TestFrame>(7);
        Action* a = m_node->runAction(Animate::create(animation(4, 0.05f, 1, restore)));
        frames(4);  // 0.067 s: the second frame
        ASSERT_EQ(1, showingId(m_node.get()));
        m_node->stopAction(a);
        // Ten more steps pass the animation's own end at step 12 (four frames of 3 steps), so an
        // action that went on after the stop would show later frames.
        frames(10);
        EXPECT_EQ(restore ? 7 : 1, showingId(m_node.get()));
    }
}
