#pragma once
// One finger's touch: its id, where it is now, where it was at the previous event and where it
// began, all in design points (y up), and the camera that delivered it.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;

class Touch : public Ref {
public:
    static Touch* create(int id, Vec2 location);
    int id() const { return m_id; }
    Vec2 location() const { return m_location; }
    Vec2 previousLocation() const { return m_previous; }
    Vec2 startLocation() const { return m_start; }
    Vec2 delta() const { return m_location - m_previous; }
    // Moves the touch to a new location, keeping the old one as the previous location.
    void moveTo(Vec2 location) {
        m_previous = m_location;
        m_location = location;
    }
    // The camera the touch was delivered through (the scene's default camera).
    const Camera* camera() const { return m_camera; }
    void setCamera(const Camera* camera) { m_camera = camera; }

private:
    Touch() = default;
    int m_id = 0;
    Vec2 m_location, m_previous, m_start;
    const Camera* m_camera = nullptr;
};

// Maps screen points (design points, y up) to the world the scene is drawn in. The game uses
// the default camera, which maps every point to itself.
class Camera {
public:
    // The default camera: screen and world coincide.
    static const Camera* defaultCamera();
    // World point seen at a screen point.
    Vec2 screenToWorld(Vec2 screen) const { return m_screenToWorld.apply(screen); }
    void setScreenToWorld(const Affine& t) { m_screenToWorld = t; }

private:
    Affine m_screenToWorld;
};

}  // namespace engine
