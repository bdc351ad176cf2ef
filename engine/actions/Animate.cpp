/*
 * Maps elapsed seconds to a position in the whole run of frames and calls the registered setter
 * only when that position changes. startWithTarget() saves the shown frame through the getter,
 * updateAtTime() picks frames, and stop() may put the saved one back. update() converts its
 * fraction to seconds, so both entries share one path.
 */
#include "engine/actions/Animate.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Function-local statics: the sprite module registers from its own static initialiser, which
// may run before this file's globals would have been constructed.
Animate::FrameSetter& frameSetter() {
    static Animate::FrameSetter setter;
    return setter;
}
Animate::FrameGetter& frameGetter() {
    static Animate::FrameGetter getter;
    return getter;
}
}  // namespace

Animate* Animate::create(Animation* animation) { return createObject<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation) {
        logLine("Animate: no animation given");
        return false;
    }
    m_animation = animation;
    return initWithDuration(animation->duration());
}

void Animate::setFrameSetter(FrameSetter setter) { frameSetter() = std::move(setter); }

void Animate::setFrameGetter(FrameGetter getter) { frameGetter() = std::move(getter); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No index equals -1, so a restarted action shows its first frame again.
    m_shownIndex = -1;
    m_originalFrame = (target && frameGetter()) ? frameGetter()(target) : nullptr;
}

void Animate::stop() {
    // Must come before the base stop(), which clears m_target.
    if (m_target && m_animation->restoreOriginalFrame() && m_originalFrame && frameSetter())
        frameSetter()(m_target, m_originalFrame.get());
    m_originalFrame = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) { updateAtTime(secondsAt(t)); }

void Animate::updateAtTime(double seconds) {
    const auto& frames = m_animation->frames();
    if (!m_target || frames.empty()) return;
    const long count = static_cast<long>(frames.size()) * m_animation->loops();
    const double delay = m_animation->delayPerUnit();
    long index = count - 1;
    // With 3 frames, 2 loops and a 0.1 s delay, 0.35 s gives index 3, shown as frame 3 % 3 = 0;
    // from 0.6 s on the index is 5. The epsilon lets a time a hair short of a boundary count as
    // having reached it.
    if (delay > 0 && seconds + kTimeEpsilon < m_duration)
        index = std::min(count - 1, static_cast<long>(std::floor((seconds + kTimeEpsilon) / delay)));
    if (index == m_shownIndex) return;
    m_shownIndex = index;
    if (!frameSetter()) {
        logOnce("Animate: no frame setter registered; frames are not shown");
        return;
    }
    frameSetter()(m_target, frames[static_cast<size_t>(index % static_cast<long>(frames.size()))].get());
}

Animate* Animate::clone() const { return create(m_animation.get()); }

}  // namespace engine
