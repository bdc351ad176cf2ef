#pragma once
// A texture: an RGBA8888 image kept in memory plus the render backend's copy of it, which the
// backend creates on first draw and refreshes when the pixels change.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <string>

namespace engine {

class Texture : public Ref {
public:
    // A texture holding the image (autoreleased), or nullptr for an empty image.
    static Texture* create(Image image);
    // A texture from raw RGBA8888 pixels (width * height * 4 bytes are copied).
    static Texture* createFromRgba(const uint8_t* rgba, int width, int height);
    // A texture of the size whose pixels come later (setImage), drawn as nothing until then
    // (autoreleased), or nullptr for an empty size.
    static Texture* createAwaitingPixels(int width, int height);

    int pixelsWide() const { return m_width; }
    int pixelsHigh() const { return m_height; }
    // Size in design points (one pixel is one point).
    Size contentSize() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    // The pixels; empty while a texture made awaiting them has not got them yet.
    const Image& image() const { return m_image; }
    // Whether the pixels are there (always, except while awaiting them).
    bool hasPixels() const { return !m_image.empty(); }
    // Bumped whenever the pixels change, so the backend knows to upload again.
    uint32_t revision() const { return m_revision; }
    // A number no other texture of the process has had, unlike its address, which a later
    // texture may reuse (with the revision it names these pixels).
    uint64_t id() const { return m_id; }
    // Replaces the pixels (same or new size).
    void setImage(Image image);
    // The image file the pixels were loaded from, as it was asked for; empty for pixels made in
    // memory. The texture cache sets it, so a sprite made from a shared texture can still name it.
    const std::string& sourceFile() const { return m_sourceFile; }
    void setSourceFile(std::string file) { m_sourceFile = std::move(file); }

    // The render backend's handle for this texture and the function that frees it.
    void* backendHandle() const { return m_backendHandle; }
    uint32_t backendRevision() const { return m_backendRevision; }
    using BackendRelease = void (*)(void*);
    // The function that frees the handle: a backend recognises its own handles by it, so two
    // backends drawing the same texture never read each other's.
    BackendRelease backendRelease() const { return m_backendRelease; }
    void setBackendHandle(void* handle, void (*release)(void*), uint32_t revision) const;

    ~Texture() override;

private:
    Texture();
    Image m_image;
    int m_width = 0, m_height = 0;
    std::string m_sourceFile;
    uint64_t m_id;
    uint32_t m_revision = 0;
    mutable void* m_backendHandle = nullptr;
    mutable void (*m_backendRelease)(void*) = nullptr;
    mutable uint32_t m_backendRevision = 0;
};

}  // namespace engine
