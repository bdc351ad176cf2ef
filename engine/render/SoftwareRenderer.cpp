#include "engine/render/SoftwareRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>  // the span loops blend four pixels at a time where x86-64 allows
#endif

namespace engine {

// Pixels and texels are handled as 32-bit words with red in the low byte, which is the RGBA
// byte order of Image only on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "pixel words assume a little-endian machine");

namespace {

// Vertex positions are snapped to 1/256 pixel so that coverage is decided in exact integers: a
// vertex shared by two triangles is the same point for both, whatever path draws them.
constexpr int64_t kSub = 256;
constexpr int64_t kHalf = kSub / 2;
// Beyond this many pixels from the origin the edge-function products could leave 62 bits.
constexpr double kMaxCoord = 1 << 21;
// Texel coordinates step in 32.32 fixed point, vertex colours in 48.16.
constexpr double kTexelOne = 4294967296.0;
constexpr double kColourOne = 65536.0;

int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t ceilDiv(int64_t a, int64_t b) {  // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

// The first pixel whose centre lies at or after the snapped coordinate: a pixel centre on a left
// or top edge is inside, on a right or bottom edge outside.
int firstPixelFrom(int64_t q) {
    return static_cast<int>(ceilDiv(q - kHalf, kSub));
}

// The per-pixel helpers from here on are forced inline: the span loops are only fast when they
// fold into them, and at -O2 GCC keeps some as calls once many loops use them.

[[gnu::always_inline]] inline uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint32_t pack(Color4B c) {
    return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16 |
           static_cast<uint32_t>(c.a) << 24;
}

// x / 255 rounded down, for x up to 255 * 255, without a division.
[[gnu::always_inline]] inline uint32_t div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// div255 on the two 16-bit lanes of a word at once (bytes 0 and 2 of the result).
[[gnu::always_inline]] inline uint32_t div255Lanes(uint32_t x) {
    return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// dst = src * a + dst * (1 - a) per channel, with the alpha lane taking 255 as its source so that
// the frame's alpha accumulates as a + dstA * (1 - a). Each term is rounded down on its own, as
// SDL's software renderer does, so that layer upon layer the two stay within a level or two.
[[gnu::always_inline]] inline uint32_t over(uint32_t d, uint32_t s, uint32_t a) {
    const uint32_t ia = 255 - a;
    const uint32_t rb = div255Lanes((s & 0x00FF00FFu) * a) + div255Lanes((d & 0x00FF00FFu) * ia);
    const uint32_t ga =
        div255Lanes((((s >> 8) & 0xFFu) | 0x00FF0000u) * a) + div255Lanes(((d >> 8) & 0x00FF00FFu) * ia);
    return rb | ga << 8;
}

// dst.rgb += src.rgb * a, each channel saturating at 255; the frame's alpha stays.
[[gnu::always_inline]] inline uint32_t add(uint32_t d, uint32_t s, uint32_t a) {
    uint32_t rb = div255Lanes((s & 0x00FF00FFu) * a) + (d & 0x00FF00FFu);
    const uint32_t g = std::min<uint32_t>(div255(((s >> 8) & 0xFFu) * a) + ((d >> 8) & 0xFFu), 255u);
    rb = (rb | ((rb >> 8) & 0x00010001u) * 0xFFu) & 0x00FF00FFu;
    return rb | g << 8 | (d & 0xFF000000u);
}

// How a source pixel (rgb and its effective alpha in the top byte) reaches the frame.
struct CopyPut {  // opaque texels at full opacity: no blending at all
    [[gnu::always_inline]] static void put(uint32_t& d, uint32_t s) { d = s; }
};
struct OverPut {
    [[gnu::always_inline]] static void put(uint32_t& d, uint32_t s) {
        const uint32_t a = s >> 24;
        if (a == 255)
            d = s;
        else if (a != 0)
            d = over(d, s, a);
    }
};
struct AddPut {
    [[gnu::always_inline]] static void put(uint32_t& d, uint32_t s) {
        const uint32_t a = s >> 24;
        if (a != 0) d = add(d, s, a);
    }
};

// Where a span's texels come from.
struct RunFetch {  // consecutive texels: a straight row at one texel per pixel
    const uint8_t* p;
    [[gnu::always_inline]] uint32_t operator()() {
        const uint32_t t = load(p);
        p += 4;
        return t;
    }
};
struct TableFetch {  // one texel row (or column) through the quad's column table
    const uint8_t* row;
    const int32_t* offset;
    [[gnu::always_inline]] uint32_t operator()() { return load(row + *offset++); }
};
struct StepFetch {  // texel coordinates stepped along a triangle's span, known to stay inside
    const uint8_t* texels;
    int64_t stride;
    int64_t u, v, du, dv;
    [[gnu::always_inline]] uint32_t operator()() {
        const uint8_t* p = texels + (v >> 32) * stride + (u >> 32) * 4;
        u += du;
        v += dv;
        return load(p);
    }
};
struct ClampedStepFetch {  // the same where a span end touches the edge of the texel rectangle
    StepFetch f;
    int64_t uLo, uHi, vLo, vHi;
    [[gnu::always_inline]] uint32_t operator()() {
        const int64_t iu = std::clamp(f.u >> 32, uLo, uHi), iv = std::clamp(f.v >> 32, vLo, vHi);
        f.u += f.du;
        f.v += f.dv;
        return load(f.texels + iv * f.stride + iu * 4);
    }
};
// a + (b - a) * f / 256 on the four bytes of two pixels at once, f in 0..256, rounded: each
// 16-bit lane holds at most 255 * 256 + 128, so no lane carries into the next.
// Used by the scalar mixFour; the SSE2 one keeps its rounding.
[[maybe_unused, gnu::always_inline]] inline uint32_t lerpLanes(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f + 0x00800080u) >> 8) & 0x00FF00FFu;
    const uint32_t ga =
        ((((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f + 0x00800080u) >> 8) & 0x00FF00FFu;
    return rb | ga << 8;
}

#if defined(__SSE2__)
// The four texels mixed in 16-bit lanes: the two rows first, then the two columns; the same
// rounding as lerpLanes, so either form gives the same pixel.
[[gnu::always_inline]] inline uint32_t mixFour(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fx,
                                               uint32_t fy) {
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i top = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t00)), _mm_cvtsi32_si128(static_cast<int>(t10))), zero);
    const __m128i bottom = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t01)), _mm_cvtsi32_si128(static_cast<int>(t11))), zero);
    const __m128i gy = _mm_set1_epi16(static_cast<short>(256 - fy)), wy = _mm_set1_epi16(static_cast<short>(fy));
    const __m128i column =
        _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(top, gy), _mm_mullo_epi16(bottom, wy)), half), 8);
    const short gx = static_cast<short>(256 - fx), wx = static_cast<short>(fx);
    const __m128i weighted = _mm_mullo_epi16(column, _mm_set_epi16(wx, wx, wx, wx, gx, gx, gx, gx));
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), half), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}
#else
[[gnu::always_inline]] inline uint32_t mixFour(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fx,
                                               uint32_t fy) {
    return lerpLanes(lerpLanes(t00, t01, fy), lerpLanes(t10, t11, fy), fx);
}
#endif

// The four texels around a sample point mixed by their distances, fx and fy in 1/256 of a
// texel. Where their alphas differ the colours are weighted by alpha as well (what
// premultiplied filtering gives), so that a transparent neighbour's colour does not darken an
// edge.
[[gnu::always_inline]] inline uint32_t bilinear(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fx,
                                                uint32_t fy) {
    if (t00 == t10 && t00 == t01 && t00 == t11) return t00;  // flat areas cost one comparison
    const uint32_t a0 = t00 >> 24;
    if (a0 == t10 >> 24 && a0 == t01 >> 24 && a0 == t11 >> 24) return mixFour(t00, t10, t01, t11, fx, fy);
    // Weighted by alpha: the sums stay exact in 32 bits and one division a channel turns them
    // back to straight alpha. Only where alpha changes (edges, fades) does a pixel come here.
    const uint32_t w[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};  // sum 65536
    const uint32_t t[4] = {t00, t10, t01, t11};
    uint32_t alpha = 0;
    uint32_t wa[4];
    for (int i = 0; i < 4; ++i) {
        wa[i] = w[i] * (t[i] >> 24);
        alpha += wa[i];
    }
    if (alpha == 0) return 0;
    uint32_t out = static_cast<uint32_t>((alpha + 32768) >> 16) << 24;
    // At most 65536 * 255 for alpha and alpha * 255.5 for a channel's sum, so 32-bit arithmetic,
    // whose divisions are the quicker ones, is exact.
    for (int c = 0; c < 24; c += 8) {
        uint32_t sum = alpha / 2;
        for (int i = 0; i < 4; ++i) sum += wa[i] * ((t[i] >> c) & 0xFFu);
        out |= std::min<uint32_t>(sum / alpha, 255) << c;
    }
    return out;
}

// One sample position along an axis of a scaled quad: the two texel offsets it mixes and the
// weight of the second. Kept in the renderer's tap table as three words a column.
struct TapPair {
    int32_t first = 0, second = 0;
    uint32_t weight = 0;  // 0..255
};
static_assert(sizeof(TapPair) == 3 * sizeof(int32_t));

struct BilinearTableFetch {  // a scaled quad: the rows and columns each pixel mixes, from tables
    const uint8_t* row0;
    const uint8_t* row1;
    uint32_t fy;
    const int32_t* column;  // first, second, weight per column
    [[gnu::always_inline]] uint32_t operator()() {
        const int32_t first = column[0], second = column[1];
        const auto fx = static_cast<uint32_t>(column[2]);
        column += 3;
        return bilinear(load(row0 + first), load(row0 + second), load(row1 + first), load(row1 + second), fx, fy);
    }
};

// A turned or scaled triangle: texel coordinates stepped along the span. kClamped holds the
// taps to the texel rectangle; without it the span is known to keep both taps inside.
template <bool kClamped>
struct BilinearStepFetch {
    const uint8_t* texels;
    int64_t stride;
    int64_t u, v, du, dv;  // 32.32, already half a texel back so that the floor is the first tap
    int64_t uLo, uHi, vLo, vHi;
    [[gnu::always_inline]] uint32_t operator()() {
        const int64_t iu = u >> 32, iv = v >> 32;
        const uint32_t fx = static_cast<uint32_t>(u >> 24) & 0xFFu, fy = static_cast<uint32_t>(v >> 24) & 0xFFu;
        u += du;
        v += dv;
        if (!kClamped) {
            const uint8_t* r0 = texels + iv * stride + iu * 4;
            return bilinear(load(r0), load(r0 + 4), load(r0 + stride), load(r0 + stride + 4), fx, fy);
        }
        const int64_t u0 = std::clamp(iu, uLo, uHi) * 4, u1 = std::clamp(iu + 1, uLo, uHi) * 4;
        const uint8_t* r0 = texels + std::clamp(iv, vLo, vHi) * stride;
        const uint8_t* r1 = texels + std::clamp(iv + 1, vLo, vHi) * stride;
        return bilinear(load(r0 + u0), load(r0 + u1), load(r1 + u0), load(r1 + u1), fx, fy);
    }
};

// A texel's four channels in the four 16-bit lanes of a word, and back.
[[gnu::always_inline]] inline uint64_t spreadLanes(uint32_t t) {
    return (t & 0xFFu) | static_cast<uint64_t>((t >> 8) & 0xFFu) << 16 |
           static_cast<uint64_t>((t >> 16) & 0xFFu) << 32 | static_cast<uint64_t>(t >> 24) << 48;
}
[[gnu::always_inline]] inline uint32_t packLanes(uint64_t l) {
    return static_cast<uint32_t>((l & 0xFFu) | ((l >> 8) & 0xFF00u) | ((l >> 16) & 0xFF0000u) |
                                 ((l >> 24) & 0xFF000000u));
}
// a + (b - a) * f / 256 in each 16-bit lane, rounded as mixFour rounds: every product and the
// sum stay below 65536, so no lane carries into the next.
[[gnu::always_inline]] inline uint64_t lerpSpread(uint64_t a, uint64_t b, uint32_t f) {
    return ((a * (256 - f) + b * f + 0x0080008000800080ull) >> 8) & 0x00FF00FF00FF00FFull;
}

// A magnified quad's row of pixels from its texel columns mixed down the row: each pixel mixes the
// two columns its taps name (first, second as byte offsets, four a texel, and the weight), with
// the rounding of the four-texel filter. `weights` holds each pixel's weight and its complement
// in four 16-bit lanes apiece (filled by mixWeights), the same for every row of the quad.
#if defined(__SSE2__)
// Two neighbouring pixels of a magnified row in 16-bit lanes, from the taps and the weights of the
// first of them: every product and sum stays below 65536.
[[gnu::always_inline]] inline __m128i mixTwo(const uint64_t* mixed, const int32_t* taps, const uint64_t* weights) {
    const __m128i a =
        _mm_set_epi64x(static_cast<long long>(mixed[taps[3] >> 2]), static_cast<long long>(mixed[taps[0] >> 2]));
    const __m128i b =
        _mm_set_epi64x(static_cast<long long>(mixed[taps[4] >> 2]), static_cast<long long>(mixed[taps[1] >> 2]));
    const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights));
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 2));
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, g), _mm_mullo_epi16(b, f)), _mm_set1_epi16(128)), 8);
}
#endif

void mixRow(const uint64_t* mixed, const int32_t* taps, const uint64_t* weights, int n, uint32_t* out) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 2 <= n; i += 2, taps += 6, weights += 4) {
        const __m128i mix = mixTwo(mixed, taps, weights);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(mix, mix));
    }
#else
    (void)weights;
#endif
    for (; i < n; ++i, taps += 3)
        out[i] = packLanes(lerpSpread(mixed[taps[0] >> 2], mixed[taps[1] >> 2], static_cast<uint32_t>(taps[2])));
}

// mixRow's weights for the taps of n pixels: for each pair, the complements of both, then the
// weights of both, each in four 16-bit lanes.
void mixWeights(const int32_t* taps, int n, std::vector<uint64_t>& weights) {
    weights.assign(static_cast<size_t>(n / 2) * 4, 0);
    for (int pair = 0; pair < n / 2; ++pair) {
        uint64_t* w = weights.data() + static_cast<size_t>(pair) * 4;
        for (int k = 0; k < 2; ++k) {
            const auto f = static_cast<uint64_t>(taps[(pair * 2 + k) * 3 + 2]);
            w[k] = (256 - f) * 0x0001000100010001ull;
            w[2 + k] = f * 0x0001000100010001ull;
        }
    }
}

struct WhiteFetch {  // colour fills with per-vertex colours modulate white
    [[gnu::always_inline]] uint32_t operator()() const { return 0xFFFFFFFFu; }
};

// How the vertex colour modulates a texel.
struct NoMod {
    [[gnu::always_inline]] uint32_t operator()(uint32_t t) const { return t; }
};
struct AlphaMod {
    uint32_t a;
    [[gnu::always_inline]] uint32_t operator()(uint32_t t) const {
        return (t & 0x00FFFFFFu) | div255((t >> 24) * a) << 24;
    }
};
struct TintMod {
    uint32_t r, g, b, a;
    [[gnu::always_inline]] uint32_t operator()(uint32_t t) const {
        return div255((t & 0xFFu) * r) | div255(((t >> 8) & 0xFFu) * g) << 8 | div255(((t >> 16) & 0xFFu) * b) << 16 |
               div255((t >> 24) * a) << 24;
    }
};
struct VertexMod {  // colours interpolated across a triangle, stepped along the span
    int64_t c[4] = {}, dc[4] = {};
    [[gnu::always_inline]] uint32_t operator()(uint32_t t) {
        uint32_t m[4];
        for (int i = 0; i < 4; ++i) {
            m[i] = static_cast<uint32_t>(std::clamp<int64_t>(c[i] >> 16, 0, 255));
            c[i] += dc[i];
        }
        return TintMod{m[0], m[1], m[2], m[3]}(t);
    }
};

template <class Put, class Fetch, class Mod>
void spanLoop(uint32_t* d, int n, Fetch fetch, Mod mod) {
    for (int k = 0; k < n; ++k) Put::put(d[k], mod(fetch()));
}

enum class Op { Copy, Over, Add };
enum class ModKind { None, Alpha, Tint, Vertex };

// What one primitive does to each pixel it covers.
struct Shade {
    Op op = Op::Over;
    ModKind mod = ModKind::None;
    Color4B colour;
};

Shade shadeFor(Color4B colour, BlendMode blend, bool opaqueTexels) {
    Shade s;
    s.colour = colour;
    s.op = blend == BlendMode::Additive ? Op::Add : Op::Over;
    if (colour.r == 255 && colour.g == 255 && colour.b == 255)
        s.mod = colour.a == 255 ? ModKind::None : ModKind::Alpha;
    else
        s.mod = ModKind::Tint;
    if (opaqueTexels && s.mod == ModKind::None && s.op == Op::Over) s.op = Op::Copy;
    return s;
}

template <class Fetch, class Mod>
void putSpan(Op op, uint32_t* d, int n, Fetch fetch, Mod mod) {
    switch (op) {
        case Op::Copy:
            spanLoop<CopyPut>(d, n, fetch, mod);
            break;
        case Op::Over:
            spanLoop<OverPut>(d, n, fetch, mod);
            break;
        case Op::Add:
            spanLoop<AddPut>(d, n, fetch, mod);
            break;
    }
}

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes: the same arithmetic as the one-pixel helpers above,
// lane for lane, so a span's result does not depend on where its four-pixel groups fall.

[[gnu::always_inline]] inline __m128i div255Wide(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha lane copied to its four lanes.
[[gnu::always_inline]] inline __m128i alphaLanes(__m128i x) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF);
}

// Two pixels in lanes, modulated, blended into two frame pixels in lanes.
template <bool kAdd, bool kModulate>
[[gnu::always_inline]] inline __m128i blendLanes(__m128i s, __m128i d, __m128i tint) {
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    if (kModulate) s = div255Wide(_mm_mullo_epi16(s, tint));
    const __m128i a = alphaLanes(s);
    if (kAdd) {
        // Adds nothing to the alpha lane; the pack that follows saturates at 255.
        return _mm_add_epi16(d, div255Wide(_mm_mullo_epi16(_mm_andnot_si128(alphaLane, s), a)));
    }
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(div255Wide(_mm_mullo_epi16(_mm_or_si128(s, alphaLane), a)),
                         div255Wide(_mm_mullo_epi16(d, ia)));
}

template <class Fetch>
[[gnu::always_inline]] inline __m128i fetchFour(Fetch& fetch) {
    const uint32_t t0 = fetch(), t1 = fetch(), t2 = fetch(), t3 = fetch();  // in this order
    return _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1), static_cast<int>(t0));
}

[[gnu::always_inline]] inline __m128i fetchFour(RunFetch& fetch) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fetch.p));
    fetch.p += 16;
    return t;
}

template <bool kAdd, bool kModulate>
[[gnu::always_inline]] inline void blendFour(uint32_t* d, __m128i s, __m128i tintLanes) {
    const __m128i zero = _mm_setzero_si128(), alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i alphas = _mm_and_si128(s, alphaBytes);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) return;  // all clear
    auto* out = reinterpret_cast<__m128i*>(d);
    if (!kAdd && !kModulate && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaBytes)) == 0xFFFF) {
        _mm_storeu_si128(out, s);  // all opaque
        return;
    }
    const __m128i f = _mm_loadu_si128(out);
    const __m128i lo = blendLanes<kAdd, kModulate>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(f, zero), tintLanes);
    const __m128i hi = blendLanes<kAdd, kModulate>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(f, zero), tintLanes);
    _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
}

// The whole span in groups of four. The last group is filled up with clear texels, which leave
// the pixels after the span exactly as they were (the frame keeps room for them past its end).
template <bool kAdd, bool kModulate, class Fetch>
void blendWide(uint32_t* d, int n, Fetch& fetch, Color4B tint) {
    const __m128i tintLanes = _mm_set_epi16(tint.a, tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r);
    int k = 0;
    for (; k + 4 <= n; k += 4) blendFour<kAdd, kModulate>(d + k, fetchFour(fetch), tintLanes);
    if (k == n) return;
    uint32_t rest[4] = {0, 0, 0, 0};
    for (int i = 0; k + i < n; ++i) rest[i] = fetch();
    blendFour<kAdd, kModulate>(d + k, _mm_loadu_si128(reinterpret_cast<const __m128i*>(rest)), tintLanes);
}

template <class Fetch>
void shadeWide(const Shade& s, uint32_t* d, int n, Fetch& fetch) {
    const bool modulate = s.mod != ModKind::None;
    if (s.op == Op::Add)
        modulate ? blendWide<true, true>(d, n, fetch, s.colour) : blendWide<true, false>(d, n, fetch, s.colour);
    else
        modulate ? blendWide<false, true>(d, n, fetch, s.colour) : blendWide<false, false>(d, n, fetch, s.colour);
}
#endif

// mixRow's pixels, all of one alpha once modulated (`alpha`), blended straight over a frame row:
// the pixels of mixing the row and then blending it, without the row in between and with the
// blend's alpha worked out once instead of per pixel.
void mixOverRow(const uint64_t* mixed, const int32_t* taps, const uint64_t* weights, int n, uint32_t alpha,
                uint32_t* d) {
    if (alpha == 0) return;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i a = _mm_set1_epi16(static_cast<short>(alpha)), ia = _mm_set1_epi16(static_cast<short>(255 - alpha));
    // Pixels k and k + 1 (k even) in 16-bit lanes, as mixRow mixes them.
    auto mixPair = [&](int k) {
        return mixTwo(mixed, taps + static_cast<ptrdiff_t>(k) * 3, weights + static_cast<ptrdiff_t>(k / 2) * 4);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i lo = mixPair(i), hi = mixPair(i + 2);
        auto* out = reinterpret_cast<__m128i*>(d + i);
        if (alpha != 255) {
            // The alpha lane takes 255 as its source, as in blendLanes.
            const __m128i frame = _mm_loadu_si128(out);
            lo = _mm_add_epi16(div255Wide(_mm_mullo_epi16(_mm_or_si128(lo, alphaLane), a)),
                               div255Wide(_mm_mullo_epi16(_mm_unpacklo_epi8(frame, zero), ia)));
            hi = _mm_add_epi16(div255Wide(_mm_mullo_epi16(_mm_or_si128(hi, alphaLane), a)),
                               div255Wide(_mm_mullo_epi16(_mm_unpackhi_epi8(frame, zero), ia)));
        }
        _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
    }
#else
    (void)weights;
#endif
    for (; i < n; ++i) {
        const int32_t* t = taps + static_cast<ptrdiff_t>(i) * 3;
        const uint32_t s = packLanes(lerpSpread(mixed[t[0] >> 2], mixed[t[1] >> 2], static_cast<uint32_t>(t[2])));
        d[i] = alpha == 255 ? s : over(d[i], s, alpha);
    }
}

template <class Fetch>
void shadeSpan(const Shade& s, uint32_t* d, int n, Fetch fetch, const VertexMod* vertexMod) {
    if (s.mod == ModKind::Vertex) {
        putSpan(s.op, d, n, fetch, *vertexMod);
        return;
    }
    if (s.op == Op::Copy) {
        spanLoop<CopyPut>(d, n, fetch, NoMod{});
        return;
    }
#if defined(__SSE2__)
    shadeWide(s, d, n, fetch);
#else
    const Color4B c = s.colour;
    switch (s.mod) {
        case ModKind::None:
            putSpan(s.op, d, n, fetch, NoMod{});
            break;
        case ModKind::Alpha:
            putSpan(s.op, d, n, fetch, AlphaMod{c.a});
            break;
        case ModKind::Tint:
            putSpan(s.op, d, n, fetch, TintMod{c.r, c.g, c.b, c.a});
            break;
        case ModKind::Vertex:
            break;
    }
#endif
}

// One colour over a span, with the source side of the blend worked out once.
void fillSpan(Op op, uint32_t* d, int n, uint32_t colour) {
    const uint32_t a = colour >> 24;
    if (a == 0) return;
    if (op == Op::Add) {
        // The added amount per channel, alpha adding nothing: a saturating byte add.
        const uint32_t add = div255Lanes((colour & 0x00FF00FFu) * a) | div255(((colour >> 8) & 0xFFu) * a) << 8;
        int k = 0;
#if defined(__SSE2__)
        const __m128i wideAdd = _mm_set1_epi32(static_cast<int>(add));
        for (; k + 4 <= n; k += 4) {
            auto* p = reinterpret_cast<__m128i*>(d + k);
            _mm_storeu_si128(p, _mm_adds_epu8(_mm_loadu_si128(p), wideAdd));
        }
#endif
        for (; k < n; ++k) {
            uint32_t rb = (add & 0x00FF00FFu) + (d[k] & 0x00FF00FFu);
            rb = (rb | ((rb >> 8) & 0x00010001u) * 0xFFu) & 0x00FF00FFu;
            const uint32_t g = std::min<uint32_t>(((add >> 8) & 0xFFu) + ((d[k] >> 8) & 0xFFu), 255u);
            d[k] = rb | g << 8 | (d[k] & 0xFF000000u);
        }
        return;
    }
    if (a == 255) {
        std::fill_n(d, n, colour);
        return;
    }
    const uint32_t ia = 255 - a;
    const uint32_t srcRb = div255Lanes((colour & 0x00FF00FFu) * a);
    const uint32_t srcGa = div255Lanes((((colour >> 8) & 0xFFu) | 0x00FF0000u) * a);
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), wideIa = _mm_set1_epi16(static_cast<short>(ia));
    const uint32_t src = srcRb | srcGa << 8;
    const __m128i wideSrc = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(src)), zero);
    for (; k + 4 <= n; k += 4) {
        auto* p = reinterpret_cast<__m128i*>(d + k);
        const __m128i f = _mm_loadu_si128(p);
        const __m128i lo = _mm_add_epi16(wideSrc, div255Wide(_mm_mullo_epi16(_mm_unpacklo_epi8(f, zero), wideIa)));
        const __m128i hi = _mm_add_epi16(wideSrc, div255Wide(_mm_mullo_epi16(_mm_unpackhi_epi8(f, zero), wideIa)));
        _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; k < n; ++k) {
        const uint32_t rb = srcRb + div255Lanes((d[k] & 0x00FF00FFu) * ia);
        const uint32_t ga = srcGa + div255Lanes(((d[k] >> 8) & 0x00FF00FFu) * ia);
        d[k] = rb | ga << 8;
    }
}

// floor(t) held to [lo, hi]; also safe for NaN and values far outside int.
int clampFloor(double t, int lo, int hi) {
    if (!(t >= lo)) return lo;
    if (!(t < hi + 1.0)) return hi;
    return static_cast<int>(std::floor(t));
}

// The texels a primitive may sample along one axis: those its texture coordinates span, so
// that a pixel centre on the far edge of a sprite-sheet frame does not pick its neighbour's.
struct TexelRange {
    int lo = 0, hi = 0;
    TexelRange(double a, double b, int size) {
        constexpr double kSlack = 1e-4;  // coordinates made by dividing whole pixels by the size
        lo = clampFloor(std::min(a, b) + kSlack, 0, size - 1);
        hi = std::max(lo, clampFloor(std::ceil(std::max(a, b) - kSlack) - 1, 0, size - 1));
    }
    int at(double t) const { return clampFloor(t, lo, hi); }
};

// The two texels a sample at texel coordinate t mixes along one axis, as byte offsets `step`
// apart per texel, held to the range.
TapPair tapPair(double t, const TexelRange& range, int64_t step) {
    const double back = t - 0.5;  // texel centres lie at half coordinates
    const double first = std::floor(back);
    int weight = static_cast<int>(std::lround((back - first) * 256));
    int i = clampFloor(first, -1, range.hi + 1);
    if (weight >= 256) {
        weight = 0;
        ++i;
    }
    TapPair p;
    p.first = static_cast<int32_t>(std::clamp(i, range.lo, range.hi) * step);
    p.second = static_cast<int32_t>(std::clamp(i + 1, range.lo, range.hi) * step);
    p.weight = static_cast<uint32_t>(weight);
    return p;
}

// Whether every texel in the ranges has the same alpha. Then the filter mixes each pixel's four
// texels without weighting by alpha, which lets a row's vertical mix be worked out per texel
// column instead of per pixel.
bool oneAlpha(const uint8_t* texels, int64_t stride, const TexelRange& us, const TexelRange& vs) {
    const uint8_t alpha = texels[vs.lo * stride + static_cast<int64_t>(us.lo) * 4 + 3];
    for (int y = vs.lo; y <= vs.hi; ++y) {
        const uint8_t* row = texels + y * stride;
        for (int x = us.lo; x <= us.hi; ++x)
            if (row[static_cast<int64_t>(x) * 4 + 3] != alpha) return false;
    }
    return true;
}

// How far a texel step a pixel may be from one and still count as an exact copy: coordinates
// made by dividing whole pixels by the texture size are off by far less.
constexpr double kUnitSlack = 1e-3;

// An attribute's plane over a triangle: value at (x, y) = a + dx * (x - x0) + dy * (y - y0).
struct Plane {
    double a = 0, dx = 0, dy = 0;
    double at(double x, double y, double x0, double y0) const { return a + dx * (x - x0) + dy * (y - y0); }
};

// Texel coordinates are held within this many texels, and their steps within this many texels a
// pixel, so that stepping them across the whole frame stays far inside 64 bits. Only absurd
// geometry (a sliver spanning thousands of texels a pixel) comes near.
constexpr double kMaxTexel = 1 << 20;
constexpr double kMaxTexelStep = 1 << 16;

// Fixed point from a double; truncated, as a part in 2^32 of a texel does not matter.
int64_t toFixed(double value, double one, double limit) {
    return static_cast<int64_t>(std::clamp(value, -limit, limit) * one);
}

struct TextureInfo {
    bool opaque = false;
};

void releaseTextureInfo(void* info) {
    std::unique_ptr<TextureInfo>(static_cast<TextureInfo*>(info)).reset();
}

// Whether every texel is opaque, worked out once per revision of the pixels and kept in the
// texture's backend slot.
bool opaqueTexels(const Texture* texture) {
    auto* info =
        texture->backendRelease() == releaseTextureInfo ? static_cast<TextureInfo*>(texture->backendHandle()) : nullptr;
    if (info && texture->backendRevision() == texture->revision()) return info->opaque;
    if (!info) info = std::make_unique<TextureInfo>().release();
    const std::vector<uint8_t>& rgba = texture->image().rgba;
    info->opaque = true;
    for (size_t i = 3; i < rgba.size() && info->opaque; i += 4) info->opaque = rgba[i] == 255;
    texture->setBackendHandle(info, releaseTextureInfo, texture->revision());
    return info->opaque;
}

}  // namespace

struct SoftwareRenderer::TexelView {
    const uint8_t* data;
    int width, height;
    int64_t stride;  // bytes per row
    bool opaque;
    uint64_t textureId;  // with the revision, names these texels for the filtered-quad store
    uint32_t revision;
};

bool SoftwareRenderer::FilteredKey::operator==(const FilteredKey& o) const {
    return textureId == o.textureId && revision == o.revision && std::equal(std::begin(q), std::end(q), o.q) &&
           std::equal(std::begin(uv), std::end(uv), o.uv) && x0 == o.x0 && x1 == o.x1 && y0 == o.y0 && y1 == o.y1;
}

SoftwareRenderer::Filtered* SoftwareRenderer::findFiltered(const FilteredKey& key, size_t pixels) {
    if (pixels < kMinFilteredPixels) return nullptr;
    for (Filtered& f : m_filtered)
        if (f.key == key) {
            f.lastFrame = m_frameNumber;
            return &f;
        }
    // Seen for the first time: only noted, so that a quad drawn once (the first frame of a popup)
    // costs nothing more; the second time keeps its pixels.
    Filtered& f = m_filtered.emplace_back();
    f.key = key;
    f.lastFrame = m_frameNumber;
    return nullptr;
}

std::vector<uint32_t>* SoftwareRenderer::startFiltered(Filtered& entry, size_t pixels) {
    const size_t room = kFilteredFrames * static_cast<size_t>(m_width) * m_height;
    auto held = [this] {
        size_t sum = 0;
        for (const Filtered& f : m_filtered) sum += f.pixels.size();
        return sum;
    };
    // Full: what this frame has not drawn yet makes way first (the entry itself was drawn).
    if (held() + pixels > room)
        std::erase_if(m_filtered, [this](const Filtered& f) { return f.lastFrame < m_frameNumber; });
    if (held() + pixels > room) return nullptr;
    entry.pixels.resize(pixels);
    return &entry.pixels;
}

SoftwareRenderer::SoftwareRenderer(Size design)
    : m_width(std::max(0, static_cast<int>(design.width))),
      m_height(std::max(0, static_cast<int>(design.height))),
      // Three pixels of room past the end for the four-pixel groups that end a span.
      m_pixels(static_cast<size_t>(m_width) * m_height + 3, 0u),
      m_frame{0, 0, m_width, m_height},
      m_clip(m_frame) {}

void SoftwareRenderer::beginFrame(Color4B clear) {
    m_drawCalls = 0;
    // Filtered quads neither this frame nor the last one drew are let go (a frame drawn again
    // from its start begins twice).
    ++m_frameNumber;
    std::erase_if(m_filtered, [this](const Filtered& f) { return f.lastFrame + 2 < m_frameNumber; });
    m_clip = m_frame;
    if (m_width == 0 || m_height == 0) return;
    // One row filled, then copied: the library's block copy is several times faster than a
    // loop of word stores.
    markRowsChanged(0, m_height);
    std::fill_n(m_pixels.data(), m_width, pack(clear));
    for (int y = 1; y < m_height; ++y)
        std::memcpy(m_pixels.data() + static_cast<size_t>(y) * m_width, m_pixels.data(),
                    static_cast<size_t>(m_width) * 4);
}

void SoftwareRenderer::markRowsChanged(int y0, int y1) {
    if (y0 >= y1) return;
    if (m_changedY0 >= m_changedY1) {
        m_changedY0 = y0;
        m_changedY1 = y1;
        return;
    }
    m_changedY0 = std::min(m_changedY0, y0);
    m_changedY1 = std::max(m_changedY1, y1);
}

void SoftwareRenderer::copyRows(const std::vector<uint32_t>& from, std::vector<uint32_t>& to, int y0, int y1) const {
    if (y0 >= y1) return;
    const size_t first = static_cast<size_t>(y0) * m_width, count = static_cast<size_t>(y1 - y0) * m_width;
    std::memcpy(to.data() + first, from.data() + first, count * 4);
}

void SoftwareRenderer::keepFrame() {
    if (m_kept.size() != m_pixels.size()) {
        m_kept = m_pixels;
    } else {
        // The copy already matches the frame outside the rows written since it last did.
        copyRows(m_pixels, m_kept, m_changedY0, m_changedY1);
    }
    m_changedY0 = m_changedY1 = 0;
}

void SoftwareRenderer::restoreKeptFrame() {
    if (m_kept.size() != m_pixels.size()) return;
    copyRows(m_kept, m_pixels, m_changedY0, m_changedY1);
    m_changedY0 = m_changedY1 = 0;
}

void SoftwareRenderer::setClip(const Rect& rect) {
    if (rect.size.width <= 0 || rect.size.height <= 0) {
        m_clip = m_frame;
        return;
    }
    // The same snapping and pixel-centre rule as the triangles, so a clip rectangle equal to a
    // quad keeps exactly that quad's pixels.
    auto snap = [](double c) {
        if (std::isnan(c)) return int64_t{0};
        return static_cast<int64_t>(std::llround(std::clamp(c, -kMaxCoord, kMaxCoord) * kSub));
    };
    const double top = m_height - static_cast<double>(rect.maxY()),
                 bottom = m_height - static_cast<double>(rect.minY());
    m_clip.x0 = std::max(m_frame.x0, firstPixelFrom(snap(rect.minX())));
    m_clip.x1 = std::min(m_frame.x1, firstPixelFrom(snap(rect.maxX())));
    m_clip.y0 = std::max(m_frame.y0, firstPixelFrom(snap(top)));
    m_clip.y1 = std::min(m_frame.y1, firstPixelFrom(snap(bottom)));
}

Image SoftwareRenderer::readPixels() {
    Image img;
    img.width = m_width;
    img.height = m_height;
    img.rgba.resize(static_cast<size_t>(m_width) * m_height * 4);
    if (!img.rgba.empty()) std::memcpy(img.rgba.data(), m_pixels.data(), img.rgba.size());
    return img;
}

void SoftwareRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                     const int* indices, int indexCount, BlendMode blend) {
    ++m_drawCalls;
    if (!vertices || !indices || vertexCount <= 0 || indexCount < 3) return;
    TexelView view{};
    const TexelView* texels = nullptr;
    if (texture) {
        const Image& img = texture->image();
        if (img.empty() || img.rgba.size() < static_cast<size_t>(img.width) * img.height * 4) return;
        view = {img.rgba.data(),       img.width,     img.height,         static_cast<int64_t>(img.width) * 4,
                opaqueTexels(texture), texture->id(), texture->revision()};
        texels = &view;
    }

    m_screen.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        // Design points to the frame: one pixel a point, y flipped so that row 0 is the top.
        const double x = vertices[i].pos.x, y = m_height - static_cast<double>(vertices[i].pos.y);
        ScreenPoint& p = m_screen[static_cast<size_t>(i)];
        p.ok = std::fabs(x) < kMaxCoord && std::fabs(y) < kMaxCoord;  // also false for NaN
        if (p.ok) {
            p.x = std::llround(x * kSub);
            p.y = std::llround(y * kSub);
        }
    }
    auto usable = [&](int index) {
        return index >= 0 && index < vertexCount && m_screen[static_cast<size_t>(index)].ok;
    };

    for (int k = 0; k + 3 <= indexCount;) {
        const int* t = indices + k;
        // Quads come as (a, b, c) (a, c, d): try them whole as row spans first.
        if (k + 6 <= indexCount && t[3] == t[0] && t[4] == t[2] && usable(t[0]) && usable(t[1]) && usable(t[2]) &&
            usable(t[5])) {
            const int ids[4] = {t[0], t[1], t[2], t[5]};
            const Vertex* v[4];
            const ScreenPoint* q[4];
            for (int i = 0; i < 4; ++i) {
                v[i] = &vertices[ids[i]];
                q[i] = &m_screen[static_cast<size_t>(ids[i])];
            }
            if (drawAxisAlignedQuad(texels, v, q, blend)) {
                k += 6;
                continue;
            }
        }
        if (usable(t[0]) && usable(t[1]) && usable(t[2])) {
            const Vertex* v[3] = {&vertices[t[0]], &vertices[t[1]], &vertices[t[2]]};
            const ScreenPoint* q[3] = {&m_screen[static_cast<size_t>(t[0])], &m_screen[static_cast<size_t>(t[1])],
                                       &m_screen[static_cast<size_t>(t[2])]};
            drawTriangle(texels, v, q, blend);
        } else if (!(t[0] >= 0 && t[0] < vertexCount && t[1] >= 0 && t[1] < vertexCount && t[2] >= 0 &&
                     t[2] < vertexCount)) {
            logOnce("a triangle names a vertex that was not given; it is skipped");
        }
        k += 3;
    }
}

bool SoftwareRenderer::drawAxisAlignedQuad(const TexelView* texels, const Vertex* const v[4],
                                           const ScreenPoint* const q[4], BlendMode blend) {
    // v[0] -> v[1] is the quad's own x axis and v[0] -> v[3] its y axis, wherever they point.
    const Color4B colour = v[0]->color;
    for (int i = 1; i < 4; ++i)
        if (!(v[i]->color == colour)) return false;
    // The texture's u must follow the x axis alone and v the y axis alone.
    if (texels && (v[0]->u != v[3]->u || v[1]->u != v[2]->u || v[0]->v != v[1]->v || v[2]->v != v[3]->v)) return false;
    const int64_t exx = q[1]->x - q[0]->x, exy = q[1]->y - q[0]->y;
    const int64_t eyx = q[3]->x - q[0]->x, eyy = q[3]->y - q[0]->y;
    if (q[2]->x != q[1]->x + eyx || q[2]->y != q[1]->y + eyy) return false;
    const bool xAcross = exy == 0 && eyx == 0 && exx != 0 && eyy != 0;  // x axis along the rows
    const bool xDown = exx == 0 && eyy == 0 && exy != 0 && eyx != 0;    // turned a quarter
    if (!xAcross && !xDown) return false;
    if (colour.a == 0) return true;

    const int x0 = std::max(m_clip.x0, firstPixelFrom(std::min(q[0]->x, q[2]->x)));
    const int x1 = std::min(m_clip.x1, firstPixelFrom(std::max(q[0]->x, q[2]->x)));
    const int y0 = std::max(m_clip.y0, firstPixelFrom(std::min(q[0]->y, q[2]->y)));
    const int y1 = std::min(m_clip.y1, firstPixelFrom(std::max(q[0]->y, q[2]->y)));
    if (x0 >= x1 || y0 >= y1) return true;
    markRowsChanged(y0, y1);
    const int n = x1 - x0;
    uint32_t* frameRow = m_pixels.data() + static_cast<size_t>(y0) * m_width + x0;

    const Shade shade = shadeFor(colour, blend, texels && texels->opaque);
    if (!texels) {
        const uint32_t c = pack(colour);
        for (int y = y0; y < y1; ++y, frameRow += m_width) fillSpan(shade.op, frameRow, n, c);
        return true;
    }

    // Pixel centre (x + 0.5, y + 0.5) as fractions along the quad's axes, then as texels.
    const double w = texels->width, h = texels->height;
    const double ua = v[0]->u * w, ub = v[1]->u * w, va = v[0]->v * h, vd = v[3]->v * h;
    const TexelRange us(ua, ub, texels->width), vs(va, vd, texels->height);
    const double ax = static_cast<double>(q[0]->x) / kSub, ay = static_cast<double>(q[0]->y) / kSub;
    const double acrossLen = static_cast<double>(xAcross ? exx : eyx) / kSub;
    const double downLen = static_cast<double>(xAcross ? eyy : exy) / kSub;
    const double acrossTexels = xAcross ? ub - ua : vd - va, downTexels = xAcross ? vd - va : ub - ua;
    const bool oneToOne = std::fabs(std::fabs(acrossTexels / acrossLen) - 1) < kUnitSlack &&
                          std::fabs(std::fabs(downTexels / downLen) - 1) < kUnitSlack;
    if (!oneToOne) {
        // Scaled: each pixel mixes the four texels around its centre, as the window's renderer
        // filters scaled sprites. The taps stay inside the frame's texels. What the filter gives
        // depends only on the texels, the quad and the pixels drawn, so a large quad drawn again
        // the same way (the glow behind a popup's picture, over an animated scene) takes its
        // filtered pixels from the last time and only blends them.
        FilteredKey key{texels->textureId, texels->revision, {}, {v[0]->u, v[1]->u, v[0]->v, v[3]->v}, x0, x1, y0, y1};
        for (int i = 0; i < 4; ++i) key.q[2 * i] = q[i]->x, key.q[2 * i + 1] = q[i]->y;
        Filtered* known = findFiltered(key, static_cast<size_t>(n) * (y1 - y0));
        if (known && !known->pixels.empty()) {
            const uint32_t* source = known->pixels.data();
            for (int y = y0; y < y1; ++y, frameRow += m_width, source += n)
                shadeSpan(shade, frameRow, n, RunFetch{reinterpret_cast<const uint8_t*>(source)}, nullptr);
            return true;
        }
        const TexelRange& acrossRange = xAcross ? us : vs;
        const TexelRange& downRange = xAcross ? vs : us;
        const int64_t acrossStep = xAcross ? 4 : texels->stride, downStep = xAcross ? texels->stride : 4;
        const double acrossStart = xAcross ? ua : va, downStart = xAcross ? va : ua;
        m_taps.resize(static_cast<size_t>(n) * 3);
        for (int i = 0; i < n; ++i) {
            const double f = (x0 + i + 0.5 - ax) / acrossLen;
            const TapPair t = tapPair(acrossStart + f * acrossTexels, acrossRange, acrossStep);
            int32_t* slot = m_taps.data() + static_cast<size_t>(i) * 3;
            slot[0] = t.first, slot[1] = t.second, slot[2] = static_cast<int32_t>(t.weight);
        }
        // Magnified (a few texels stretched over many pixels, as the dimming behind a popup): each
        // row mixes its two texel rows once per texel column, and its pixels, two at a time, only
        // mix two of those, with the same rounding as the four-texel filter.
        const int64_t texelCount = static_cast<int64_t>(us.hi - us.lo + 1) * (vs.hi - vs.lo + 1);
        if (xAcross && texelCount * 4 <= static_cast<int64_t>(n) * (y1 - y0) &&
            oneAlpha(texels->data, texels->stride, us, vs)) {
            m_columnMix.resize(static_cast<size_t>(us.hi) + 1);
            m_rowSpan.resize(static_cast<size_t>(n));
            mixWeights(m_taps.data(), n, m_mixWeights);
            // Under a white tint every pixel blends at the same alpha (the texels' own, times the
            // opacity), so the rows are mixed and blended in one pass.
            const bool oneBlendAlpha = shade.op != Op::Add && colour.r == 255 && colour.g == 255 && colour.b == 255;
            const uint32_t blendAlpha = div255(
                static_cast<uint32_t>(texels->data[vs.lo * texels->stride + static_cast<int64_t>(us.lo) * 4 + 3]) *
                colour.a);
            for (int y = y0; y < y1; ++y, frameRow += m_width) {
                const double f = (y + 0.5 - ay) / downLen;
                const TapPair rows = tapPair(downStart + f * downTexels, downRange, downStep);
                const uint8_t* row0 = texels->data + rows.first;
                const uint8_t* row1 = texels->data + rows.second;
                for (int x = us.lo; x <= us.hi; ++x)
                    m_columnMix[static_cast<size_t>(x)] =
                        lerpSpread(spreadLanes(load(row0 + x * 4)), spreadLanes(load(row1 + x * 4)), rows.weight);
                if (oneBlendAlpha) {
                    mixOverRow(m_columnMix.data(), m_taps.data(), m_mixWeights.data(), n, blendAlpha, frameRow);
                    continue;
                }
                mixRow(m_columnMix.data(), m_taps.data(), m_mixWeights.data(), n, m_rowSpan.data());
                shadeSpan(shade, frameRow, n, RunFetch{reinterpret_cast<const uint8_t*>(m_rowSpan.data())}, nullptr);
            }
            return true;
        }
        // Kept only here: this filter is the costly one, while the magnified one above mixes
        // about as fast as its pixels could be copied back.
        std::vector<uint32_t>* keep = known ? startFiltered(*known, static_cast<size_t>(n) * (y1 - y0)) : nullptr;
        for (int y = y0; y < y1; ++y, frameRow += m_width) {
            const double f = (y + 0.5 - ay) / downLen;
            const TapPair rows = tapPair(downStart + f * downTexels, downRange, downStep);
            BilinearTableFetch fetch{texels->data + rows.first, texels->data + rows.second, rows.weight, m_taps.data()};
            if (!keep) {
                shadeSpan(shade, frameRow, n, fetch, nullptr);
                continue;
            }
            uint32_t* span = keep->data() + static_cast<size_t>(y - y0) * n;
            for (int i = 0; i < n; ++i) span[i] = fetch();
            shadeSpan(shade, frameRow, n, RunFetch{reinterpret_cast<const uint8_t*>(span)}, nullptr);
        }
        return true;
    }
    m_columns.resize(static_cast<size_t>(n));
    bool run = true;
    for (int i = 0; i < n; ++i) {
        const double f = (x0 + i + 0.5 - ax) / acrossLen;
        const int32_t offset =
            xAcross ? us.at(ua + f * (ub - ua)) * 4 : static_cast<int32_t>(vs.at(va + f * (vd - va)) * texels->stride);
        m_columns[static_cast<size_t>(i)] = offset;
        if (i > 0 && offset != m_columns[static_cast<size_t>(i) - 1] + 4) run = false;
    }
    const bool copyRows = run && shade.op == Op::Copy;
    for (int y = y0; y < y1; ++y, frameRow += m_width) {
        const double f = (y + 0.5 - ay) / downLen;
        const int64_t rowOffset = xAcross ? vs.at(va + f * (vd - va)) * texels->stride : us.at(ua + f * (ub - ua)) * 4;
        const uint8_t* row = texels->data + rowOffset;
        if (copyRows)
            std::memcpy(frameRow, row + m_columns[0], static_cast<size_t>(n) * 4);
        else if (run)
            shadeSpan(shade, frameRow, n, RunFetch{row + m_columns[0]}, nullptr);
        else
            shadeSpan(shade, frameRow, n, TableFetch{row, m_columns.data()}, nullptr);
    }
    return true;
}

void SoftwareRenderer::drawTriangle(const TexelView* texels, const Vertex* const vIn[3],
                                    const ScreenPoint* const qIn[3], BlendMode blend) {
    const Vertex* v[3] = {vIn[0], vIn[1], vIn[2]};
    const ScreenPoint* q[3] = {qIn[0], qIn[1], qIn[2]};
    const int64_t area = (q[1]->x - q[0]->x) * (q[2]->y - q[0]->y) - (q[1]->y - q[0]->y) * (q[2]->x - q[0]->x);
    if (area == 0) return;  // degenerate: covers no pixel centre
    if (area < 0) {
        // Either winding draws; with this one the edge functions are positive inside.
        std::swap(v[1], v[2]);
        std::swap(q[1], q[2]);
    }
    const bool uniform = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
    if (uniform && v[0]->color.a == 0) return;

    const int x0 = std::max(m_clip.x0, firstPixelFrom(std::min({q[0]->x, q[1]->x, q[2]->x})));
    const int x1 = std::min(m_clip.x1, firstPixelFrom(std::max({q[0]->x, q[1]->x, q[2]->x})));
    const int y0 = std::max(m_clip.y0, firstPixelFrom(std::min({q[0]->y, q[1]->y, q[2]->y})));
    const int y1 = std::min(m_clip.y1, firstPixelFrom(std::max({q[0]->y, q[1]->y, q[2]->y})));
    if (x0 >= x1 || y0 >= y1) return;
    markRowsChanged(y0, y1);

    // Edge a -> b: E(p) = dx * (p.y - a.y) - dy * (p.x - a.x), positive inside. A pixel centre
    // exactly on an edge belongs to the triangle only when the edge is a top or left one, so
    // a shared edge goes to exactly one of its two triangles; that decision is folded in as +1.
    // Along a row E changes by stepX a pixel, so the edge bounds the row's span at
    // floor(-E / |stepX|) from the box's left: that quotient and its remainder are carried from
    // row to row (E changes by stepY), exactly and without a division per row.
    struct Edge {
        int64_t quotient = 0, remainder = 0;  // floor(-E / divisor) and what is left over
        int64_t divisor = 0;                  // |stepX|; zero for a horizontal edge
        int64_t stepQuotient = 0, stepRemainder = 0;
        int64_t e = 0, stepY = 0;  // E itself, for horizontal edges only
        bool bindsLeft = false;    // inside lies to the right: the span starts here
    };
    Edge edges[3];
    const int64_t px = int64_t{x0} * kSub + kHalf, py = int64_t{y0} * kSub + kHalf;
    for (int i = 0; i < 3; ++i) {
        const ScreenPoint& a = *q[i];
        const ScreenPoint& b = *q[(i + 1) % 3];
        const int64_t dx = b.x - a.x, dy = b.y - a.y;
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        Edge& edge = edges[i];
        edge.e = dx * (py - a.y) - dy * (px - a.x) + (topLeft ? 1 : 0);
        edge.stepY = dx * kSub;
        const int64_t stepX = -dy * kSub;
        if (stepX == 0) continue;
        edge.bindsLeft = stepX > 0;
        edge.divisor = stepX > 0 ? stepX : -stepX;
        edge.quotient = floorDiv(-edge.e, edge.divisor);
        edge.remainder = -edge.e - edge.quotient * edge.divisor;
        edge.stepQuotient = floorDiv(-edge.stepY, edge.divisor);
        edge.stepRemainder = -edge.stepY - edge.stepQuotient * edge.divisor;
    }

    // Attribute planes over the snapped positions, in pixels.
    const double X0 = static_cast<double>(q[0]->x) / kSub, Y0 = static_cast<double>(q[0]->y) / kSub;
    const double dX1 = static_cast<double>(q[1]->x) / kSub - X0, dY1 = static_cast<double>(q[1]->y) / kSub - Y0;
    const double dX2 = static_cast<double>(q[2]->x) / kSub - X0, dY2 = static_cast<double>(q[2]->y) / kSub - Y0;
    const double inv = 1.0 / (dX1 * dY2 - dY1 * dX2);
    auto plane = [&](double a0, double a1, double a2) {
        const double d1 = a1 - a0, d2 = a2 - a0;
        return Plane{a0, (d1 * dY2 - d2 * dY1) * inv, (d2 * dX1 - d1 * dX2) * inv};
    };

    Shade shade = shadeFor(v[0]->color, blend, texels && texels->opaque);
    Plane colour[4];
    if (!uniform) {
        shade.mod = ModKind::Vertex;
        shade.op = blend == BlendMode::Additive ? Op::Add : Op::Over;
        auto channel = [&](int c) {
            auto get = [c](const Vertex* x) {
                const uint8_t ch[4] = {x->color.r, x->color.g, x->color.b, x->color.a};
                return static_cast<double>(ch[c]);
            };
            return plane(get(v[0]), get(v[1]), get(v[2]));
        };
        for (int c = 0; c < 4; ++c) colour[c] = channel(c);
    }
    Plane uPlane, vPlane;
    int64_t du = 0, dv = 0, uRow = 0, vRow = 0, duRow = 0, dvRow = 0;  // at the box's left, per row
    int64_t uLo = 0, uHi = 0, vLo = 0, vHi = 0;
    bool filtered = false;  // scaled or freely turned: bilinear instead of the nearest texel
    if (texels) {
        const double w = texels->width, h = texels->height;
        uPlane = plane(v[0]->u * w, v[1]->u * w, v[2]->u * w);
        vPlane = plane(v[0]->v * h, v[1]->v * h, v[2]->v * h);
        const TexelRange us(std::min({v[0]->u, v[1]->u, v[2]->u}) * w, std::max({v[0]->u, v[1]->u, v[2]->u}) * w,
                            texels->width);
        const TexelRange vs(std::min({v[0]->v, v[1]->v, v[2]->v}) * h, std::max({v[0]->v, v[1]->v, v[2]->v}) * h,
                            texels->height);
        uLo = us.lo, uHi = us.hi, vLo = vs.lo, vHi = vs.hi;
        auto one = [](double d) { return std::fabs(std::fabs(d) - 1) < kUnitSlack; };
        auto none = [](double d) { return std::fabs(d) < kUnitSlack; };
        const bool straight = one(uPlane.dx) && none(uPlane.dy) && none(vPlane.dx) && one(vPlane.dy);
        const bool quarter = none(uPlane.dx) && one(uPlane.dy) && one(vPlane.dx) && none(vPlane.dy);
        filtered = !straight && !quarter;
        // Bounded so that stepping across the frame stays far inside 64 bits.
        du = toFixed(uPlane.dx, kTexelOne, kMaxTexelStep);
        dv = toFixed(vPlane.dx, kTexelOne, kMaxTexelStep);
        uRow = toFixed(uPlane.at(x0 + 0.5, y0 + 0.5, X0, Y0), kTexelOne, kMaxTexel);
        vRow = toFixed(vPlane.at(x0 + 0.5, y0 + 0.5, X0, Y0), kTexelOne, kMaxTexel);
        duRow = toFixed(uPlane.dy, kTexelOne, kMaxTexelStep);
        dvRow = toFixed(vPlane.dy, kTexelOne, kMaxTexelStep);
    }
    const uint32_t fill = pack(v[0]->color);

    uint32_t* frameRow = m_pixels.data() + static_cast<size_t>(y0) * m_width + x0;
    const int64_t width = x1 - x0;
    for (int y = y0; y < y1; ++y, frameRow += m_width) {
        int64_t lo = 0, hi = width;
        for (Edge& edge : edges) {
            if (edge.divisor == 0) {
                if (edge.e <= 0) hi = 0;
                edge.e += edge.stepY;
                continue;
            }
            if (edge.bindsLeft)
                lo = std::max(lo, edge.quotient + 1);
            else
                hi = std::min(hi, -edge.quotient);
            edge.quotient += edge.stepQuotient;
            edge.remainder += edge.stepRemainder;
            if (edge.remainder >= edge.divisor) {
                edge.remainder -= edge.divisor;
                ++edge.quotient;
            }
        }
        const int64_t uAtLeft = uRow, vAtLeft = vRow;
        uRow += duRow;
        vRow += dvRow;
        if (lo >= hi) continue;
        uint32_t* d = frameRow + lo;
        const int n = static_cast<int>(hi - lo);
        const double cx = x0 + static_cast<double>(lo) + 0.5, cy = y + 0.5;
        VertexMod vertexMod;
        if (!uniform) {
            for (int c = 0; c < 4; ++c) {
                // Half a level added once, so that the stepped colour rounds to nearest.
                vertexMod.c[c] = toFixed(colour[c].at(cx, cy, X0, Y0) + 0.5, kColourOne, 1 << 20);
                vertexMod.dc[c] = toFixed(colour[c].dx, kColourOne, 1 << 20);
            }
        }
        if (!texels) {
            if (uniform)
                fillSpan(shade.op, d, n, fill);
            else
                shadeSpan(shade, d, n, WhiteFetch{}, &vertexMod);
            continue;
        }
        const int64_t u = uAtLeft + lo * du, vv = vAtLeft + lo * dv;
        if (filtered) {
            constexpr int64_t kHalfTexel = int64_t{1} << 31;
            const int64_t fu = u - kHalfTexel, fv = vv - kHalfTexel;
            const int64_t fuEnd = fu + du * (n - 1), fvEnd = fv + dv * (n - 1);
            // Linear along the span, so its two ends bound every pair of taps it reads.
            const bool within = std::min(fu, fuEnd) >> 32 >= uLo && (std::max(fu, fuEnd) >> 32) + 1 <= uHi &&
                                std::min(fv, fvEnd) >> 32 >= vLo && (std::max(fv, fvEnd) >> 32) + 1 <= vHi;
            if (within)
                shadeSpan(shade, d, n,
                          BilinearStepFetch<false>{texels->data, texels->stride, fu, fv, du, dv, uLo, uHi, vLo, vHi},
                          &vertexMod);
            else
                shadeSpan(shade, d, n,
                          BilinearStepFetch<true>{texels->data, texels->stride, fu, fv, du, dv, uLo, uHi, vLo, vHi},
                          &vertexMod);
            continue;
        }
        const StepFetch fetch{texels->data, texels->stride, u, vv, du, dv};
        // The coordinates are linear along the span, so its two ends bound every texel it reads.
        const int64_t uEnd = u + du * (n - 1), vEnd = vv + dv * (n - 1);
        const bool inside = std::min(u, uEnd) >> 32 >= uLo && std::max(u, uEnd) >> 32 <= uHi &&
                            std::min(vv, vEnd) >> 32 >= vLo && std::max(vv, vEnd) >> 32 <= vHi;
        if (inside)
            shadeSpan(shade, d, n, fetch, &vertexMod);
        else
            shadeSpan(shade, d, n, ClampedStepFetch{fetch, uLo, uHi, vLo, vHi}, &vertexMod);
    }
}

}  // namespace engine
