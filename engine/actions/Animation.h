#pragma once
// The frames of a frame animation and their timing. Frames are held as plain engine objects
// (sprite frames in practice) so that the action library does not depend on sprites; Animate
// hands them to the node through the frame setter the sprite module registers.

#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class Animation : public Ref {
public:
    // Frames shown `delayPerUnit` seconds each, the whole run played `loops` times (autoreleased);
    // nullptr for a negative delay, loops < 1 or a null frame.
    static Animation* create(std::vector<RefPtr<Ref>> frames, float delayPerUnit, int loops = 1);
    // Initialisation step run by create().
    bool init(std::vector<RefPtr<Ref>> frames, float delayPerUnit, int loops);

    // Appends a frame (ignored and reported when null); Animate actions created before keep their length.
    void addFrame(Ref* frame);
    // The frames in the order shown.
    const std::vector<RefPtr<Ref>>& frames() const { return m_frames; }
    // Seconds each frame is shown.
    float delayPerUnit() const { return m_delayPerUnit; }
    // How many times the frames are played.
    int loops() const { return m_loops; }
    // Seconds of the whole animation: frames x delay x loops.
    float duration() const;
    // Whether the node gets back the frame it showed before, when the animation ends or is stopped.
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    // Whether the original frame comes back (see setRestoreOriginalFrame).
    bool restoreOriginalFrame() const { return m_restoreOriginalFrame; }

private:
    std::vector<RefPtr<Ref>> m_frames;
    float m_delayPerUnit = 0;
    int m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

}  // namespace engine
