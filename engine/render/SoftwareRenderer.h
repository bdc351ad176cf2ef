#pragma once
// The node tree's renderer drawn by the CPU into a frame in memory, one pixel per design point,
// RGBA8888 with straight alpha: the headless screen of the runner, the scene tests and the
// benchmarks. It needs nothing from the platform, so it sits beside the Renderer interface.
//
// Coverage follows the top-left rule at pixel centres, so the two triangles of a quad and
// quads that share an edge cover every pixel exactly once. A sprite drawn at one texel a pixel
// (straight, mirrored or turned by quarters) copies its texels exactly, sampled nearest at the
// pixel centre; a scaled or freely turned one mixes the four texels around the pixel centre
// (bilinear, weighted by alpha), as the window's renderer filters. Normal blending is "over" with alpha accumulating as
// a + dst * (1 - a); additive blending adds rgb * a and keeps the frame's alpha.

#include "engine/render/Renderer.h"

#include <cstdint>
#include <list>
#include <utility>
#include <vector>

namespace engine {

class SoftwareRenderer : public Renderer {
public:
    // A frame `design` points large (one pixel each), transparent black until the first frame.
    explicit SoftwareRenderer(Size design = {720, 1280});

    // Clears the frame to the colour and lifts the clip rectangle.
    void beginFrame(Color4B clear) override;
    // Rasterises indexed triangles; a null texture fills with the vertex colours.
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override;
    // Limits drawing to the pixels whose centres lie in the rectangle; a zero size lifts it.
    void setClip(const Rect& rect) override;
    // Nothing to present: the frame stays in memory.
    void endFrame() override {}
    // A copy of the frame, rows top to bottom.
    Image readPixels() override;
    // Draw calls issued since beginFrame.
    int drawCallCount() const override { return m_drawCalls; }

    // Keeps a copy of the frame's pixels as they are now (one copy; the last one kept counts).
    void keepFrame();
    // Puts the kept copy back; nothing happens when none was kept.
    void restoreKeptFrame();
    // Pixel rows written since the copy was kept or put back ({0, 0} when none): only these differ
    // between the frame and the copy, so keeping and putting back copy only them.
    std::pair<int, int> rowsChangedSinceKept() const { return {m_changedY0, m_changedY1}; }

private:
    struct ScreenPoint {
        int64_t x = 0, y = 0;  // 1/256 pixel, y down from the top row
        bool ok = false;       // finite and near enough to the frame for the fixed-point edge maths
    };
    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
    };
    struct TexelView;

    // Draws a quad whose sides lie along the frame's axes with one colour as row spans; false
    // when the quad is anything else.
    bool drawAxisAlignedQuad(const TexelView* texels, const Vertex* const v[4], const ScreenPoint* const q[4],
                             BlendMode blend);
    // Draws one triangle by its edge functions, span by span.
    void drawTriangle(const TexelView* texels, const Vertex* const v[3], const ScreenPoint* const q[3],
                      BlendMode blend);

    // A scaled quad's filtered pixels, named by its texels, its corners on the frame, its texture
    // coordinates and the pixels it covers.
    struct FilteredKey {
        uint64_t textureId = 0;
        uint32_t revision = 0;
        int64_t q[8] = {};
        float uv[4] = {};
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        bool operator==(const FilteredKey& o) const;
    };
    struct Filtered {
        FilteredKey key;
        std::vector<uint32_t> pixels;  // rows of the covered pixels, before blending
        uint64_t lastFrame = 0;
    };
    // Quads smaller than this are filtered afresh each time: keeping them would not pay.
    static constexpr size_t kMinFilteredPixels = 16384;
    // At most this many frames' worth of filtered pixels are kept.
    static constexpr size_t kFilteredFrames = 2;
    // The store's entry for a quad of that many pixels drawn before (its pixels empty until they
    // are kept); nullptr, noting the quad, when it is new, and for a quad too small to keep.
    Filtered* findFiltered(const FilteredKey& key, size_t pixels);
    // Room in the entry for the quad's filtered pixels, or nullptr when the store is full.
    std::vector<uint32_t>* startFiltered(Filtered& entry, size_t pixels);

    // Widens the rows the frame differs from the kept copy in by rows [y0, y1).
    void markRowsChanged(int y0, int y1);
    // Copies rows [y0, y1) from one frame-sized buffer to another.
    void copyRows(const std::vector<uint32_t>& from, std::vector<uint32_t>& to, int y0, int y1) const;

    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;  // R in the low byte: the bytes are R, G, B, A in memory
    PixelRect m_frame;
    PixelRect m_clip;
    int m_drawCalls = 0;
    std::vector<ScreenPoint> m_screen;   // the current call's vertices on the frame
    std::vector<int32_t> m_columns;      // byte offset into a texel row for each column of a quad
    std::vector<int32_t> m_taps;         // a scaled quad's two texel offsets and weight per column
    std::vector<uint64_t> m_columnMix;   // a magnified quad's texel columns mixed down a row, 16 bits a channel
    std::vector<uint32_t> m_rowSpan;     // a magnified quad's row of pixels before they are blended
    std::vector<uint64_t> m_mixWeights;  // a magnified quad's column weights, 16 bits a lane
    std::vector<uint32_t> m_kept;        // the kept copy of the frame, empty until one is kept
    std::list<Filtered> m_filtered;      // scaled quads drawn this frame or the last, filtered
    uint64_t m_frameNumber = 0;
    int m_changedY0 = 0, m_changedY1 = 0;  // rows written since m_kept matched the frame
};

}  // namespace engine
