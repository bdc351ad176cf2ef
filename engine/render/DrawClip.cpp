#include "engine/render/DrawClip.h"

namespace engine {

std::vector<Rect>& drawClipStack() {
    static std::vector<Rect> stack;
    return stack;
}

bool outsideDrawClip(const Rect& world) {
    const std::vector<Rect>& stack = drawClipStack();
    if (stack.empty()) return false;
    const Rect& clip = stack.back();
    return world.maxX() <= clip.minX() || world.minX() >= clip.maxX() || world.maxY() <= clip.minY() ||
           world.minY() >= clip.maxY();
}

}  // namespace engine
