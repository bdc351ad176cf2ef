#include "engine/platform/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine {

namespace {

// The backend's copy of a texture. It outlives neither its texture (the texture frees it) nor,
// usefully, its renderer: when a renderer goes away it destroys its SDL textures and leaves the
// handles empty, so a texture freed later does not touch a dead renderer.
struct Handle {
    SDL_Texture* texture = nullptr;
    const SdlRenderer* owner = nullptr;
    bool opaque = false;  // every pixel has alpha 255: drawn without blending when not faded
};

bool allOpaque(const Image& img) {
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        if (img.rgba[i] != 255) return false;
    return true;
}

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
    // The texture may carry another backend's handle (a headless test drawing with both).
    auto* h = texture->backendRelease() == releaseHandle ? static_cast<Handle*>(texture->backendHandle()) : nullptr;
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
    auto* nh = new Handle{sdl, this, allOpaque(img)};
    liveHandles().insert(nh);
    texture->setBackendHandle(nh, releaseHandle, texture->revision());
    return sdl;
}

bool SdlRenderer::drawAxisAlignedQuad(SDL_Texture* sdl, const Texture* texture, const Vertex* v, int vertexCount,
                                      const int* indices, int indexCount, BlendMode blend) {
    // A quad from Renderer::drawQuad: corners bottom-left, bottom-right, top-right, top-left of
    // the node's own rectangle, wherever the transform put them.
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (vertexCount != 4 || indexCount != 6 || !std::equal(indices, indices + 6, kQuad)) return false;
    for (int i = 1; i < 4; ++i)
        if (!(v[i].color == v[0].color)) return false;
    if (v[0].u != v[3].u || v[1].u != v[2].u || v[0].v != v[1].v || v[2].v != v[3].v) return false;

    // The node's x and y axes on the screen must each lie along a screen axis: the node is
    // straight or turned by a quarter, half or three quarters, possibly mirrored.
    constexpr float kEps = 0.01f;
    const Vec2 ex = v[1].pos - v[0].pos, ey = v[3].pos - v[0].pos;
    const bool exHorizontal = std::fabs(ex.y) < kEps, exVertical = std::fabs(ex.x) < kEps;
    if (exHorizontal == exVertical) return false;  // slanted, or degenerate
    if (exHorizontal ? std::fabs(ey.x) >= kEps : std::fabs(ey.y) >= kEps) return false;
    if (std::fabs((v[2].pos - v[1].pos - ey).length()) >= kEps) return false;

    // Quarter turns clockwise on the screen, from the direction the node's x axis points.
    int quarter = exHorizontal ? (ex.x > 0 ? 0 : 2) : (ex.y < 0 ? 1 : 3);
    // Without mirroring, y is x turned a quarter counter-clockwise (in y-up space).
    const Vec2 expectedY{-ex.y, ex.x};
    int flip = (expectedY.x * ey.x + expectedY.y * ey.y) < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    if (quarter >= 2) {
        // A half turn is a mirror in both axes.
        quarter -= 2;
        flip ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
    }
    const float w = ex.length(), h = ey.length();
    const Vec2 centre = v[0].pos + (ex + ey) * 0.5f;
    // The unturned rectangle around the centre, in screen pixels (y down).
    const float sw = quarter ? w * m_scaleY : w * m_scaleX;
    const float sh = quarter ? h * m_scaleX : h * m_scaleY;
    const SDL_FRect dst{centre.x * m_scaleX - sw * 0.5f, (m_design.height - centre.y) * m_scaleY - sh * 0.5f, sw, sh};
    const SDL_Color c{v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a};
    if (!sdl) {
        if (quarter) return false;  // a turned colour fill: let the triangles draw it
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(m_renderer, &dst);
        return true;
    }
    // Texture coordinates back to whole source pixels (u left to right, v from the top row).
    float u0 = v[0].u, u1 = v[1].u, vt = v[3].v, vb = v[0].v;
    if (u1 < u0) {
        std::swap(u0, u1);
        flip ^= SDL_FLIP_HORIZONTAL;
    }
    if (vb < vt) {
        std::swap(vb, vt);
        flip ^= SDL_FLIP_VERTICAL;
    }
    const float tw = static_cast<float>(texture->pixelsWide()), th = static_cast<float>(texture->pixelsHigh());
    const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(vt * th)),
                       static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((vb - vt) * th))};
    if (src.w <= 0 || src.h <= 0) return true;
    // Opaque pictures (backgrounds, photos) need no blending unless faded: a plain copy is far
    // cheaper for the software renderer.
    const auto* handle = static_cast<const Handle*>(texture->backendHandle());
    if (handle && handle->opaque && c.a == 255 && blend == BlendMode::Normal)
        SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(sdl, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(sdl, c.a);
    if (quarter == 0 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(m_renderer, sdl, &src, &dst);
    else
        SDL_RenderCopyExF(m_renderer, sdl, &src, &dst, quarter ? 90.0 : 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(sdl, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdl, 255);
    return true;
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

    // Unrotated quads go through the renderer's rectangle copy, which SDL's software renderer
    // does several times faster than general triangles.
    if (drawAxisAlignedQuad(sdl, texture, vertices, vertexCount, indices, indexCount, blend)) {
        ++m_drawCalls;
        return;
    }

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
    // A pixel is kept when its centre lies inside, as in the engine's own renderer; both edges are
    // rounded the same way, so that neighbouring clips share their edge without a gap.
    auto firstPixel = [](float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); };
    SDL_Rect r;
    r.x = firstPixel(rect.minX() * m_scaleX);
    r.y = firstPixel((m_design.height - rect.maxY()) * m_scaleY);
    r.w = std::max(0, firstPixel(rect.maxX() * m_scaleX) - r.x);
    r.h = std::max(0, firstPixel((m_design.height - rect.minY()) * m_scaleY) - r.y);
    if (r.w == 0 || r.h == 0) {
        // Nothing inside: SDL would take an empty rectangle for "no clip", so clip to a pixel
        // outside the target instead.
        r = SDL_Rect{-2, -2, 1, 1};
    }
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
