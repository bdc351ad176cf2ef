/*
 * The inherited clock does the waiting; clone() passes on only the duration.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) { return createObject<DelayTime>(duration); }

DelayTime* DelayTime::clone() const { return create(m_duration); }

}  // namespace engine
