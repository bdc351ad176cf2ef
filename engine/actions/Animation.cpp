/*
 * Checks frames and timing before storing any of them, so a refused init() leaves the members
 * untouched and the list holds no null. The length is worked out from the current frame count at
 * each call.
 */
#include "engine/actions/Animation.h"

#include "engine/core/Log.h"

#include <string>

namespace engine {

Animation* Animation::create(std::vector<RefPtr<Ref>> frames, float delayPerUnit, int loops) {
    return createObject<Animation>(std::move(frames), delayPerUnit, loops);
}

bool Animation::init(std::vector<RefPtr<Ref>> frames, float delayPerUnit, int loops) {
    // An empty list and a zero delay are both accepted and give a duration of 0.
    if (delayPerUnit < 0) {
        logLine("Animation: negative frame delay " + std::to_string(delayPerUnit));
        return false;
    }
    if (loops < 1) {
        logLine("Animation: loops must be at least 1, got " + std::to_string(loops));
        return false;
    }
    for (size_t i = 0; i < frames.size(); ++i)
        if (!frames[i]) {
            logLine("Animation: frame " + std::to_string(i) + " is null");
            return false;
        }
    m_frames = std::move(frames);
    m_delayPerUnit = delayPerUnit;
    m_loops = loops;
    return true;
}

void Animation::addFrame(Ref* frame) {
    if (!frame) {
        logLine("Animation: null frame not added");
        return;
    }
    m_frames.emplace_back(frame);
}

float Animation::duration() const {
    // Multiplying in double rounds to float only once: 4 frames of 0.25 s played twice give 2 s.
    return static_cast<float>(static_cast<double>(m_delayPerUnit) * static_cast<double>(m_frames.size()) * m_loops);
}

}  // namespace engine
