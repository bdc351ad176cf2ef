/*
 * Builds textures from decoded images, raw pixels or a bare size, and owns the backend handle
 * attached to each. The factories return autoreleased objects, so a caller keeping one must retain
 * it.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

#include <cstring>
#include <new>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};
}  // namespace

Texture::Texture() : m_id(g_nextTextureId++) {}

Texture* Texture::create(Image image) {
    if (image.empty()) return nullptr;
    auto* t = new (std::nothrow) Texture();
    if (!t) return nullptr;
    t->m_width = image.width;
    t->m_height = image.height;
    t->m_image = std::move(image);
    t->autorelease();
    return t;
}

Texture* Texture::createAwaitingPixels(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* t = new (std::nothrow) Texture();
    if (!t) return nullptr;
    t->m_width = width;
    t->m_height = height;
    t->autorelease();
    return t;
}

Texture* Texture::createFromRgba(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return nullptr;
    Image img;
    img.width = width;
    img.height = height;
    // Widened before multiplying: 30000 x 30000 x 4 is 3,600,000,000, past a 32-bit int.
    img.rgba.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return create(std::move(img));
}

void Texture::setImage(Image image) {
    m_width = std::max(0, image.width);
    m_height = std::max(0, image.height);
    m_image = std::move(image);
    // Rises even for identical pixels; the old handle stays attached until the backend sets
    // another.
    ++m_revision;
}

void Texture::setBackendHandle(void* handle, void (*release)(void*), uint32_t revision) const {
    // Runs before the fields change, because the old handle needs the release function stored with
    // it. Setting the same handle again frees nothing.
    if (m_backendHandle && m_backendHandle != handle && m_backendRelease) m_backendRelease(m_backendHandle);
    m_backendHandle = handle;
    m_backendRelease = release;
    m_backendRevision = revision;
}

Texture::~Texture() {
    if (m_backendHandle && m_backendRelease) m_backendRelease(m_backendHandle);
}

}  // namespace engine
