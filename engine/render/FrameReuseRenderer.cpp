#include "engine/render/FrameReuseRenderer.h"

#include "engine/render/Texture.h"

#include <cstring>

namespace engine {

static_assert(sizeof(Vertex) == 20, "vertices are compared as bytes: no padding");

FrameReuseRenderer::FrameReuseRenderer(SoftwareRenderer& target) : m_target(target) {
    // The copy's memory is taken (and its pages touched) now rather than in the first frame that
    // keeps one.
    m_target.keepFrame();
}

void FrameReuseRenderer::beginFrame(Color4B clear) {
    if (m_inFrame) materialise();
    std::swap(m_previous, m_current);
    m_current.reset(clear);
    m_drawCalls = 0;
    m_inFrame = true;
    const bool sameClear = clear == m_previous.clear;
    m_comparing = sameClear;
    m_deferring = sameClear && m_keptCalls > 0 && clear == m_keptClear;
    if (!m_deferring) {
        m_keptCalls = 0;
        m_target.beginFrame(clear);
    }
}

void FrameReuseRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                       const int* indices, int indexCount, BlendMode blend) {
    ++m_drawCalls;
    Call call;
    call.texture = texture;
    call.textureId = texture ? texture->id() : 0;
    call.revision = texture ? texture->revision() : 0;
    call.blend = blend;
    call.vertexCount = vertices && vertexCount > 0 ? static_cast<size_t>(vertexCount) : 0;
    call.indexCount = indices && indexCount > 0 ? static_cast<size_t>(indexCount) : 0;
    record(call, vertices, indices);
}

void FrameReuseRenderer::setClip(const Rect& rect) {
    Call call;
    call.clip = true;
    call.rect = rect;
    record(call, nullptr, nullptr);
}

void FrameReuseRenderer::record(const Call& in, const Vertex* vertices, const int* indices) {
    if (!m_inFrame) {
        // Drawing outside a frame goes straight through, as it would without this renderer.
        m_target.beginFrame(m_current.clear);
        m_inFrame = true;
    }
    Call call = in;
    call.vertexFirst = m_current.vertices.size();
    call.indexFirst = m_current.indices.size();
    m_current.vertices.insert(m_current.vertices.end(), vertices, vertices + call.vertexCount);
    m_current.indices.insert(m_current.indices.end(), indices, indices + call.indexCount);
    m_current.calls.push_back(call);
    onCall();
}

bool FrameReuseRenderer::sameCall(const Frame& a, size_t i, const Frame& b, size_t j) {
    const Call& x = a.calls[i];
    const Call& y = b.calls[j];
    if (x.clip != y.clip) return false;
    if (x.clip) return x.rect == y.rect;
    if (x.textureId != y.textureId || x.revision != y.revision || x.blend != y.blend ||
        x.vertexCount != y.vertexCount || x.indexCount != y.indexCount)
        return false;
    // Counted sizes only: an empty list may have no storage at all.
    return (x.vertexCount == 0 || std::memcmp(a.vertices.data() + x.vertexFirst, b.vertices.data() + y.vertexFirst,
                                              x.vertexCount * sizeof(Vertex)) == 0) &&
           (x.indexCount == 0 || std::memcmp(a.indices.data() + x.indexFirst, b.indices.data() + y.indexFirst,
                                             x.indexCount * sizeof(int)) == 0);
}

void FrameReuseRenderer::onCall() {
    const size_t i = m_current.calls.size() - 1;
    const bool same = m_comparing && i < m_previous.calls.size() && sameCall(m_current, i, m_previous, i);
    const bool firstDifference = m_comparing && !same;
    if (firstDifference) m_comparing = false;

    if (m_deferring) {
        if (same && i + 1 < m_keptCalls) return;  // still inside the kept copy
        if (same && i + 1 == m_keptCalls) {
            m_target.restoreKeptFrame();
            // The copy holds the pixels; the target still needs the clip those calls left.
            m_target.setClip({});
            for (size_t k = 0; k < m_keptCalls; ++k)
                if (m_current.calls[k].clip) m_target.setClip(m_current.calls[k].rect);
            m_deferring = false;
            return;
        }
        // A difference inside the kept copy: draw the leading calls again and keep the shorter
        // copy they make.
        m_deferring = false;
        replay(i);
        keepCopy(i);
        execute(i);
        return;
    }
    // The leading calls that match the frame before grew past the kept copy: keep the longer one.
    if (firstDifference && i > m_keptCalls) keepCopy(i);
    execute(i);
}

void FrameReuseRenderer::execute(size_t i) {
    const Call& c = m_current.calls[i];
    if (c.clip) {
        m_target.setClip(c.rect);
        return;
    }
    m_target.drawTriangles(
        c.texture, c.vertexCount ? m_current.vertices.data() + c.vertexFirst : nullptr, static_cast<int>(c.vertexCount),
        c.indexCount ? m_current.indices.data() + c.indexFirst : nullptr, static_cast<int>(c.indexCount), c.blend);
}

void FrameReuseRenderer::replay(size_t end) {
    m_target.beginFrame(m_current.clear);
    for (size_t k = 0; k < end; ++k) execute(k);
}

void FrameReuseRenderer::keepCopy(size_t calls) {
    m_keptCalls = calls;
    m_keptClear = m_current.clear;
    if (calls > 0) m_target.keepFrame();
}

void FrameReuseRenderer::materialise() {
    if (!m_deferring) return;
    // Fewer calls than the kept copy stands for: draw them.
    m_deferring = false;
    const size_t n = m_current.calls.size();
    replay(n);
    m_keptCalls = std::min(m_keptCalls, n);
    if (m_keptCalls > 0) keepCopy(m_keptCalls);
}

void FrameReuseRenderer::endFrame() {
    materialise();
    // A frame that matched the one before to its end: keep all of it for the next.
    if (m_comparing && m_current.calls.size() == m_previous.calls.size() && m_current.calls.size() > m_keptCalls)
        keepCopy(m_current.calls.size());
    m_inFrame = false;
    m_target.endFrame();
}

Image FrameReuseRenderer::readPixels() {
    materialise();
    return m_target.readPixels();
}

}  // namespace engine
