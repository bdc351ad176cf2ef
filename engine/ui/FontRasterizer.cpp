#include "engine/ui/FontRasterizer.h"

namespace engine {

namespace {
FontRasterizer* g_rasterizer = nullptr;
}  // namespace

FontRasterizer::~FontRasterizer() = default;

void setFontRasterizer(FontRasterizer* rasterizer) {
    g_rasterizer = rasterizer;
}

FontRasterizer* fontRasterizer() {
    return g_rasterizer;
}

}  // namespace engine
