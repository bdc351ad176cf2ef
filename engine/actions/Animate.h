#pragma once
// Plays a frame animation on a node. The action library knows nothing of sprites: the sprite
// module registers, once at start-up, a frame setter (show this frame on this node) and a frame
// getter (the frame this node shows now, remembered for restoring). Frames reach the setter as
// the Ref objects stored in the Animation; the setter ignores nodes or frames of other kinds.
// Without a registered setter the animation runs its time but shows nothing.

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"

#include <functional>

namespace engine {

class Animate : public ActionInterval {
public:
    using FrameSetter = std::function<void(Node* node, Ref* frame)>;
    using FrameGetter = std::function<Ref*(Node* node)>;

    // Plays `animation` (autoreleased); its length is fixed from the animation now; nullptr for a null animation.
    static Animate* create(Animation* animation);
    // Initialisation step run by create().
    bool init(Animation* animation);
    // Installs how a frame is shown on a node (the sprite module calls it; an empty one clears it).
    static void setFrameSetter(FrameSetter setter);
    // Installs how to read the frame a node shows (the sprite module calls it; an empty one clears it).
    static void setFrameGetter(FrameGetter getter);

    // Remembers the node's current frame; the first frame shows on the first step.
    void startWithTarget(Node* target) override;
    // Puts the remembered frame back when the animation asks for it, then unbinds the target.
    void stop() override;
    // Shows the frame at fraction t of the whole animation.
    void update(float t) override;
    // Shows frame k of the run from k x delay seconds on (the last one from the end on).
    void updateAtTime(double seconds) override;
    // A fresh copy playing the same animation (autoreleased).
    Animate* clone() const override;
    // The animation played.
    Animation* animation() const { return m_animation.get(); }

private:
    RefPtr<Animation> m_animation;
    RefPtr<Ref> m_originalFrame;
    // Index into the whole run (frames x loops) last shown; -1 before the first.
    long m_shownIndex = -1;
};

}  // namespace engine
