#include "engine/ui/FontRasterizer.h"

namespace engine {

namespace {
FontRasterizer* g_rasterizer = nullptr;
std::string g_textLanguage;
}  // namespace

FontRasterizer::~FontRasterizer() = default;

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
