#include "engine/ui/FontRasterizer.h"

namespace engine {

namespace {
FontRasterizer* g_rasterizer = nullptr;
}  // namespace

FontRasterizer::~FontRasterizer() = default;

Size FontRasterizer::measure(const std::string& utf8, const TextStyle& style) {
    const Image image = render(utf8, style);
    if (image.empty()) return {};
    return {static_cast<float>(image.width), static_cast<float>(image.height)};
}

void setFontRasterizer(FontRasterizer* rasterizer) {
    g_rasterizer = rasterizer;
}

FontRasterizer* fontRasterizer() {
    return g_rasterizer;
}

}  // namespace engine
