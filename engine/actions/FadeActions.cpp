/*
 * Interpolates linearly from the opacity read at the start to a stored one; FadeIn and FadeOut fix
 * that end at 255 and 0 and share the stepping.
 */
#include "engine/actions/FadeActions.h"

#include "engine/nodes/Node.h"

#include <cmath>

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createObject<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    m_to = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_from = target->opacity();
}

void FadeTo::update(float t) {
    if (!m_target) return;
    if (t >= 1) {
        m_target->setOpacity(m_to);
        return;
    }
    // The difference may be negative: from 200 to 100 at t = 0.25 gives 175.
    const float value = static_cast<float>(m_from) + (static_cast<float>(m_to) - static_cast<float>(m_from)) * t;
    m_target->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

FadeTo* FadeTo::clone() const { return create(m_duration, m_to); }

FadeIn* FadeIn::create(float duration) { return createObject<FadeIn>(duration, uint8_t{255}); }

// Overridden so that the copy is a FadeIn; the inherited clone() would return a plain FadeTo.
FadeIn* FadeIn::clone() const { return create(m_duration); }

FadeOut* FadeOut::create(float duration) { return createObject<FadeOut>(duration, uint8_t{0}); }

FadeOut* FadeOut::clone() const { return create(m_duration); }

}  // namespace engine
