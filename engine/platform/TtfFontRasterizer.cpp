#include "engine/platform/TtfFontRasterizer.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/ui/TextWrap.h"
#include "engine/ui/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

const std::string kLiberationDir = "/usr/share/fonts/truetype/liberation2/";
const std::string kDefaultFont = kLiberationDir + "LiberationSans-Regular.ttf";
const std::string kCjkRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const std::string kCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
const std::string kNotoDir = "/usr/share/fonts/truetype/noto/";
const std::string kTlwgDir = "/usr/share/fonts/truetype/tlwg/";
const std::string kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";

// Faces inside the Noto Sans CJK collection; they hold the same characters and differ in the
// regional forms of shared ideographs.
constexpr long kCjkJapanese = 0;
constexpr long kCjkKorean = 1;
constexpr long kCjkSimplifiedChinese = 2;
constexpr long kCjkTraditionalChinese = 3;

constexpr int kMaxPixelSize = 1000;
constexpr int kMaxImageSide = 16384;

struct Face {
    std::string path;
    long index = 0;
    const char* script = nullptr;  // ISO 15924 code the shaper is told, for complex scripts
};

// SDL_ttf keeps one FreeType library for all fonts; FreeType lets faces be used on several
// threads at once but their opening and closing must not overlap.
std::mutex g_faceLock;

struct FontDeleter {
    void operator()(TTF_Font* font) const {
        std::lock_guard<std::mutex> lock(g_faceLock);
        TTF_CloseFont(font);
    }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

std::string lowercase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// A style font with a file extension or a folder is an asset; anything else is a family name.
bool isAssetName(const std::string& font) {
    const std::string name = lowercase(font);
    auto endsWith = [&](const char* ext) {
        const std::string e(ext);
        return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc") || contains(name, "/");
}

bool isHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

bool isKana(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F);
}

// Which face of the CJK collection draws Han characters: kana or Hangul in the text decide it,
// and otherwise the text language, since the same characters take Traditional, Simplified,
// Japanese or Korean forms by region. Chinese without a region, and any other language, get
// the Simplified forms.
long cjkFaceFor(std::u32string_view text, const std::string& language) {
    if (std::any_of(text.begin(), text.end(), isHangul)) return kCjkKorean;
    if (std::any_of(text.begin(), text.end(), isKana)) return kCjkJapanese;
    const std::string tag = lowercase(language);
    auto startsWith = [&](const char* prefix) { return tag.rfind(prefix, 0) == 0; };
    if (startsWith("zh-hant") || startsWith("zh-tw") || startsWith("zh-hk") || startsWith("zh-mo"))
        return kCjkTraditionalChinese;
    if (startsWith("ja")) return kCjkJapanese;
    if (startsWith("ko")) return kCjkKorean;
    return kCjkSimplifiedChinese;
}

// A font file mapped into memory once; every size opened from it reads these bytes instead of
// going back to the disk while glyphs are drawn.
class FontFile {
public:
    explicit FontFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            void* mapped = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                m_data = mapped;
                m_size = static_cast<size_t>(st.st_size);
            }
        }
        ::close(fd);
    }
    ~FontFile() {
        if (m_data) ::munmap(m_data, m_size);
    }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    bool ok() const { return m_data != nullptr; }
    // A fresh read-only stream over the bytes; the font that takes it closes it.
    SDL_RWops* stream() const { return SDL_RWFromConstMem(m_data, static_cast<int>(m_size)); }

private:
    void* m_data = nullptr;
    size_t m_size = 0;
};

struct Run {
    TTF_Font* font = nullptr;
    std::string utf8;
    int width = 0;
};

}  // namespace

// The fallback faces of one render, opened the first time a character needs them: text that
// the primary font covers never opens the large CJK collection.
class Fallbacks {
public:
    explicit Fallbacks(std::function<std::vector<TTF_Font*>()> open) : m_open(std::move(open)) {}
    const std::vector<TTF_Font*>& fonts() const {
        if (!m_opened) {
            m_fonts = m_open();
            m_opened = true;
        }
        return m_fonts;
    }

private:
    std::function<std::vector<TTF_Font*>()> m_open;
    mutable std::vector<TTF_Font*> m_fonts;
    mutable bool m_opened = false;
};

struct TtfFontRasterizer::State {
    bool ready = false;
    // Mapped font files by path; a null entry remembers a file that cannot be mapped.
    std::map<std::string, std::unique_ptr<FontFile>> files;
    // One open font per (path, face), set to the pixel size of the layout that uses it: every
    // open font holds its own copy of the face's tables and its shaper's caches (some 200 KiB),
    // while a change of size only drops the glyphs cached at the old one. A null entry remembers
    // a file that did not open.
    struct OpenFont {
        std::unique_ptr<TTF_Font, FontDeleter> font;
        int size = 0;
    };
    std::map<std::pair<std::string, long>, OpenFont> fonts;

    TTF_Font* font(const Face& face, int size);
    TTF_Font* primaryFont(const std::string& name, int size, bool* bold);
    std::vector<TTF_Font*> fallbacks(bool bold, long cjkFace, int size);
    std::vector<Run> runs(std::u32string_view line, TTF_Font* primary, const Fallbacks& fallbacks) const;
};

TTF_Font* TtfFontRasterizer::State::font(const Face& face, int size) {
    const auto key = std::make_pair(face.path, face.index);
    if (auto it = fonts.find(key); it != fonts.end()) {
        OpenFont& open = it->second;
        if (open.font && open.size != size) {
            if (TTF_SetFontSize(open.font.get(), size) != 0) {
                logOnce("font: '" + face.path + "' cannot be set to size " + std::to_string(size) + ": " +
                        TTF_GetError());
                return nullptr;
            }
            open.size = size;
        }
        return open.font.get();
    }
    std::unique_ptr<FontFile>& file = files[face.path];
    if (!file) file = std::make_unique<FontFile>(face.path);
    std::unique_ptr<TTF_Font, FontDeleter> opened;
    std::unique_lock<std::mutex> lock(g_faceLock);
    if (file->ok())
        opened.reset(TTF_OpenFontIndexRW(file->stream(), 1, size, face.index));
    else
        opened.reset(TTF_OpenFontIndex(face.path.c_str(), size, face.index));
    lock.unlock();
    if (!opened) {
        logOnce("font: cannot open '" + face.path + "': " + TTF_GetError());
    } else if (face.script) {
        // Thai and Devanagari need the shaper to know their script to place marks and conjuncts.
        TTF_SetFontScriptName(opened.get(), face.script);
    }
    TTF_Font* result = opened.get();
    fonts.emplace(key, OpenFont{std::move(opened), size});
    return result;
}

TTF_Font* TtfFontRasterizer::State::primaryFont(const std::string& name, int size, bool* bold) {
    std::string path;
    if (isAssetName(name)) {
        path = Files::instance().fullPathForFilename(name);
        if (path.empty()) logOnce("font: cannot find '" + name + "'; using Liberation Sans");
    } else {
        bool known = true;
        path = TtfFontRasterizer::systemFontPath(name, &known);
        if (!known) logOnce("font: unknown system font '" + name + "'; using Liberation Sans");
    }
    *bold = contains(lowercase(path), "bold");
    if (!path.empty()) {
        if (TTF_Font* f = font({path}, size)) return f;
        if (path != kDefaultFont) logOnce("font: '" + name + "' does not open; using Liberation Sans");
    }
    *bold = false;
    return font({kDefaultFont}, size);
}

std::vector<TTF_Font*> TtfFontRasterizer::State::fallbacks(bool bold, long cjkFace, int size) {
    // Each script lists its faces in order of preference; the first that opens is used.
    const std::vector<std::vector<Face>> scripts = {
        {{bold ? kCjkBold : kCjkRegular, cjkFace}},
        {{kTlwgDir + (bold ? "Loma-Bold.ttf" : "Loma.ttf"), 0, "Thai"},
         {kNotoDir + (bold ? "NotoSansThai-Bold.ttf" : "NotoSansThai-Regular.ttf"), 0, "Thai"}},
        {{kNotoDir + (bold ? "NotoSansDevanagari-Bold.ttf" : "NotoSansDevanagari-Regular.ttf"), 0, "Deva"}},
        {{kDejaVuDir + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf")}},
    };
    std::vector<TTF_Font*> out;
    for (const auto& faces : scripts) {
        for (const Face& face : faces) {
            if (TTF_Font* f = font(face, size)) {
                out.push_back(f);
                break;
            }
        }
    }
    return out;
}

std::vector<Run> TtfFontRasterizer::State::runs(std::u32string_view line, TTF_Font* primary,
                                                const Fallbacks& fallbacks) const {
    std::vector<Run> out;
    std::u32string text;
    TTF_Font* current = nullptr;
    auto flush = [&] {
        if (text.empty()) return;
        Run run{current, encodeUtf8(text), 0};
        TTF_SizeUTF8(run.font, run.utf8.c_str(), &run.width, nullptr);
        out.push_back(std::move(run));
        text.clear();
    };
    for (char32_t c : line) {
        TTF_Font* chosen = nullptr;
        // Marks must be shaped with their base, and spaces need not switch font, so both stay in
        // the run they follow.
        if (current && (isAttachedMark(c) || (isBreakingSpace(c) && TTF_GlyphIsProvided32(current, c))))
            chosen = current;
        else if (TTF_GlyphIsProvided32(primary, c))
            chosen = primary;
        else {
            const std::vector<TTF_Font*>& faces = fallbacks.fonts();
            auto it =
                std::find_if(faces.begin(), faces.end(), [c](TTF_Font* f) { return TTF_GlyphIsProvided32(f, c) != 0; });
            // A character no installed font has is left to the primary font's missing-glyph box.
            chosen = it != faces.end() ? *it : primary;
        }
        if (chosen != current) {
            flush();
            current = chosen;
        }
        text.push_back(c);
    }
    flush();
    return out;
}

TtfFontRasterizer::TtfFontRasterizer() : m_state(std::make_unique<State>()) {
    // SDL keeps one shared description per pixel format, made by whichever thread first needs it
    // and freed when the last surface using it goes. Rasterizers run on two threads, so the one
    // the rendered text uses is made here, on the thread that makes the rasterizers, and held for
    // the whole run: neither thread then makes or frees it while the other reads it.
    static SDL_PixelFormat* const textFormat = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    (void)textFormat;
    if (TTF_Init() != 0)
        logLine(std::string("font: SDL_ttf does not start: ") + TTF_GetError());
    else
        m_state->ready = true;
}

TtfFontRasterizer::~TtfFontRasterizer() {
    // Fonts read the mapped files until they close, so they go first.
    m_state->fonts.clear();
    m_state->files.clear();
    if (m_state->ready) TTF_Quit();
}

std::string TtfFontRasterizer::systemFontPath(const std::string& name, bool* known) {
    const std::string n = lowercase(name);
    const bool bold = contains(n, "bold");
    const bool italic = contains(n, "italic") || contains(n, "oblique");
    std::string family = "Sans";
    bool matched = true;
    // Mono is looked for first ("DejaVu Sans Mono"), sans before serif ("sans-serif").
    if (contains(n, "mono") || contains(n, "courier"))
        family = "Mono";
    else if (contains(n, "sans") || contains(n, "arial") || contains(n, "helvetica") || n.empty() || n == "system")
        family = "Sans";
    else if (contains(n, "serif") || contains(n, "times") || contains(n, "georgia"))
        family = "Serif";
    else
        matched = false;
    if (known) *known = matched;
    const char* face = bold ? (italic ? "BoldItalic" : "Bold") : (italic ? "Italic" : "Regular");
    return kLiberationDir + "Liberation" + family + "-" + face + ".ttf";
}

// Lines broken, split into runs of one font each, and measured: all that drawing needs but the
// pixels.
struct TtfFontRasterizer::Layout {
    struct Line {
        std::vector<Run> runs;
        int width = 0, ascent = 0, height = 0;
    };
    std::vector<Line> lines;
    int width = 0, height = 0;
};

bool TtfFontRasterizer::layout(const std::string& utf8, const TextStyle& style, const std::string& language,
                               Layout& out) {
    if (utf8.empty() || !m_state->ready) return false;
    if (!std::isfinite(style.size) || style.size < 1 || style.size > kMaxPixelSize) {
        logOnce("font: size " + std::to_string(style.size) + " cannot be drawn");
        return false;
    }
    float maxWidth = style.maxWidth;
    if (!std::isfinite(maxWidth) || maxWidth < 0) {
        logOnce("font: wrap width " + std::to_string(maxWidth) + " is not usable; not wrapping");
        maxWidth = 0;
    }
    const int size = static_cast<int>(std::lround(style.size));

    bool valid = true;
    std::u32string text = decodeUtf8(utf8, &valid);
    if (!valid) logOnce("font: malformed UTF-8 in label text '" + encodeUtf8(text.substr(0, 40)) + "'");
    // Tabs become spaces and other control characters are dropped; fonts have no glyphs for them.
    std::replace(text.begin(), text.end(), U'\t', U' ');
    std::erase_if(text, [](char32_t c) { return c < 0x20 && c != U'\n' && c != U'\r'; });

    bool bold = false;
    TTF_Font* primary = m_state->primaryFont(style.font, size, &bold);
    if (!primary) return false;
    const Fallbacks fallbacks(
        [this, bold, &text, &language, size] { return m_state->fallbacks(bold, cjkFaceFor(text, language), size); });

    // Line breaking asks for the same pieces many times (every character of CJK text is one,
    // measured as it is added and again as the line grows, and common syllables recur), and each
    // measure shapes the text; within one layout a piece's width is measured once.
    std::unordered_map<std::u32string, float> widths;
    auto measure = [&](std::u32string_view piece) {
        auto [known, added] = widths.try_emplace(std::u32string(piece), 0.0f);
        if (added) {
            int width = 0;
            for (const Run& run : m_state->runs(piece, primary, fallbacks)) width += run.width;
            known->second = static_cast<float>(width);
        }
        return known->second;
    };
    const std::vector<std::u32string> lines = wrapText(text, maxWidth, measure);

    using Line = Layout::Line;
    std::vector<Line>& laid = out.lines;
    int imageWidth = maxWidth > 0 ? static_cast<int>(std::ceil(maxWidth)) : 0;
    int imageHeight = 0;
    for (const std::u32string& text32 : lines) {
        Line line;
        line.runs = m_state->runs(text32, primary, fallbacks);
        // Every line has the primary font's metrics at least; taller fallback faces (CJK, Thai
        // marks) raise the line so nothing is clipped, and all runs share one baseline.
        int ascent = TTF_FontAscent(primary);
        int descent = -TTF_FontDescent(primary);
        for (const Run& run : line.runs) {
            line.width += run.width;
            ascent = std::max(ascent, TTF_FontAscent(run.font));
            descent = std::max(descent, -TTF_FontDescent(run.font));
        }
        line.ascent = ascent;
        line.height = std::max(TTF_FontLineSkip(primary), ascent + descent);
        imageWidth = std::max(imageWidth, line.width);
        imageHeight += line.height;
        laid.push_back(std::move(line));
    }
    if (imageWidth <= 0 || imageHeight <= 0) return false;
    if (imageWidth > kMaxImageSide || imageHeight > kMaxImageSide) {
        logOnce("font: label text '" + encodeUtf8(text.substr(0, 40)) + "' would be " + std::to_string(imageWidth) +
                "x" + std::to_string(imageHeight) + " pixels; not drawn");
        return false;
    }
    out.width = imageWidth;
    out.height = imageHeight;
    return true;
}

Size TtfFontRasterizer::measure(const std::string& utf8, const TextStyle& style) {
    Layout laid;
    if (!layout(utf8, style, textLanguage(), laid)) return {};
    return {static_cast<float>(laid.width), static_cast<float>(laid.height)};
}

Image TtfFontRasterizer::render(const std::string& utf8, const TextStyle& style) {
    return renderInLanguage(utf8, style, textLanguage());
}

Image TtfFontRasterizer::renderInLanguage(const std::string& utf8, const TextStyle& style,
                                          const std::string& language) {
    Layout layoutOut;
    if (!layout(utf8, style, language, layoutOut)) return {};
    const int imageWidth = layoutOut.width, imageHeight = layoutOut.height;
    const std::vector<Layout::Line>& laid = layoutOut.lines;

    Image image;
    image.width = imageWidth;
    image.height = imageHeight;
    image.rgba.assign(static_cast<size_t>(imageWidth) * imageHeight * 4, 255);
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 0;

    int top = 0;
    for (const Layout::Line& line : laid) {
        int x = 0;
        if (style.align == TextStyle::Align::Center)
            x = (imageWidth - line.width) / 2;
        else if (style.align == TextStyle::Align::Right)
            x = imageWidth - line.width;
        for (const Run& run : line.runs) {
            std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
                TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255}));
            if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888)
                surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
            if (!surface) {
                // A run of spaces has no pixels; anything else failing is worth a line.
                if (run.utf8.find_first_not_of(' ') != std::string::npos)
                    logOnce(std::string("font: a run of text did not render: ") + TTF_GetError());
                x += run.width;
                continue;
            }
            const int y0 = top + line.ascent - TTF_FontAscent(run.font);
            SDL_LockSurface(surface.get());
            for (int sy = 0; sy < surface->h; ++sy) {
                const int y = y0 + sy;
                if (y < 0 || y >= imageHeight) continue;
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                                  static_cast<size_t>(sy) * surface->pitch);
                for (int sx = 0; sx < surface->w; ++sx) {
                    const int px = x + sx;
                    if (px < 0 || px >= imageWidth) continue;
                    const uint8_t coverage = static_cast<uint8_t>(row[sx] >> 24);
                    // Neighbouring runs may overlap by a glyph's side bearing; the stronger ink wins.
                    uint8_t& alpha = image.pixel(px, y)[3];
                    alpha = std::max(alpha, coverage);
                }
            }
            SDL_UnlockSurface(surface.get());
            x += run.width;
        }
        top += line.height;
    }
    return image;
}

}  // namespace engine
