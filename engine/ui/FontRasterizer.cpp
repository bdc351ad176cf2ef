/*
 * Keeps the installed rasterizer and the text language as plain unlocked globals, and supplies
 * fallbacks that route measuring and per-language rendering through render().
 */
#include "engine/ui/FontRasterizer.h"

namespace engine {

namespace {
FontRasterizer* g_rasterizer = nullptr;
std::string g_textLanguage;
}  // namespace

FontRasterizer::~FontRasterizer() = default;

// Costs a full render whose pixels are dropped, so a label measured at creation rasterizes its
// text again when first drawn.
Size FontRasterizer::measure(const std::string& utf8, const TextStyle& style) {
    const Image image = render(utf8, style);
    if (image.empty()) return {};
    return {static_cast<float>(image.width), static_cast<float>(image.height)};
}

Image FontRasterizer::renderInLanguage(const std::string& utf8, const TextStyle& style, const std::string&) {
    return render(utf8, style);
}

void setFontRasterizer(FontRasterizer* rasterizer) {
    g_rasterizer = rasterizer;
}

FontRasterizer* fontRasterizer() {
    return g_rasterizer;
}

void setTextLanguage(const std::string& tag) {
    g_textLanguage = tag;
}

const std::string& textLanguage() {
    return g_textLanguage;
}

}  // namespace engine
