#include "engine/platform/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <unordered_set>

namespace engine {

namespace {

// The backend's copy of a texture. It outlives neither its texture (the texture frees it) nor,
// usefully, its renderer: when a renderer goes away it destroys its SDL textures and leaves the
// handles empty, so a texture freed later does not touch a dead renderer.
struct Handle {
    SDL_Texture* texture = nullptr;
    const SdlRenderer* owner = nullptr;
};

std::unordered_set<Handle*>& liveHandles() {
    static std::unordered_set<Handle*> handles;
    return handles;
}

void releaseHandle(void* p) {
    auto* h = static_cast<Handle*>(p);
    if (h->texture) SDL_DestroyTexture(h->texture);
    liveHandles().erase(h);
    delete h;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Size design) : m_renderer(renderer), m_design(design) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    setOutputSize(w, h);
}

SdlRenderer::~SdlRenderer() {
    for (Handle* h : liveHandles()) {
        if (h->owner != this) continue;
        if (h->texture) SDL_DestroyTexture(h->texture);
        h->texture = nullptr;
        h->owner = nullptr;
    }
}

void SdlRenderer::setOutputSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    m_scaleX = static_cast<float>(width) / m_design.width;
    m_scaleY = static_cast<float>(height) / m_design.height;
}

void SdlRenderer::beginFrame(Color4B clear) {
    m_drawCalls = 0;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m_renderer);
}

SDL_Texture* SdlRenderer::textureFor(const Texture* texture) {
    auto* h = static_cast<Handle*>(texture->backendHandle());
    const bool fresh = h && h->owner == this && h->texture && texture->backendRevision() == texture->revision();
    if (fresh) return h->texture;

    const Image& img = texture->image();
    SDL_Texture* sdl = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, img.width,
                                         img.height);
    if (!sdl) {
        logOnce(std::string("cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(sdl, nullptr, img.rgba.data(), img.width * 4);
    auto* nh = new Handle{sdl, this};
    liveHandles().insert(nh);
    texture->setBackendHandle(nh, releaseHandle, texture->revision());
    return sdl;
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount, BlendMode blend) {
    SDL_Texture* sdl = nullptr;
    if (texture) {
        sdl = textureFor(texture);
        if (!sdl) return;
    }
    const SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (sdl)
        SDL_SetTextureBlendMode(sdl, mode);
    else
        SDL_SetRenderDrawBlendMode(m_renderer, mode);

    m_scratch.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex& o = m_scratch[static_cast<size_t>(i)];
        o.position.x = v.pos.x * m_scaleX;
        o.position.y = (m_design.height - v.pos.y) * m_scaleY;
        o.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        o.tex_coord = SDL_FPoint{v.u, v.v};
    }
    SDL_RenderGeometry(m_renderer, sdl, m_scratch.data(), vertexCount, indices, indexCount);
    ++m_drawCalls;
}

void SdlRenderer::setClip(const Rect& rect) {
    if (rect.size.width <= 0 || rect.size.height <= 0) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    SDL_Rect r;
    r.x = static_cast<int>(rect.minX() * m_scaleX);
    r.y = static_cast<int>((m_design.height - rect.maxY()) * m_scaleY);
    r.w = static_cast<int>(rect.size.width * m_scaleX + 0.5f);
    r.h = static_cast<int>(rect.size.height * m_scaleY + 0.5f);
    SDL_RenderSetClipRect(m_renderer, &r);
}

void SdlRenderer::endFrame() {
    if (m_presents) SDL_RenderPresent(m_renderer);
}

Image SdlRenderer::readPixels() {
    Image img;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    if (w <= 0 || h <= 0) return img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, img.rgba.data(), w * 4) != 0) {
        logLine(std::string("cannot read the frame: ") + SDL_GetError());
        return {};
    }
    return img;
}

}  // namespace engine
