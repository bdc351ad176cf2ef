/*
 * Creates autoreleased touches whose current, previous and start locations are equal, so delta()
 * is zero until the first moveTo.
 */
#include "engine/input/Touch.h"

#include <new>

namespace engine {

Touch* Touch::create(int id, Vec2 location) {
    auto* t = new (std::nothrow) Touch();
    if (!t) return nullptr;
    t->m_id = id;
    t->m_location = t->m_previous = t->m_start = location;
    t->m_camera = Camera::defaultCamera();
    t->autorelease();
    return t;
}

const Camera* Camera::defaultCamera() {
    static Camera camera;
    return &camera;
}

}  // namespace engine
