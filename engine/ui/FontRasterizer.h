#pragma once
// Turning text into pixels for labels. The interface is platform-free; the SDL2_ttf implementation
// lives in engine/platform and the runner installs it with setFontRasterizer.

#include <cstddef>  // before Image.h, which uses size_t without including it
#include <functional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/render/Image.h"

namespace engine {

struct TextStyle {
    enum class Align { Left, Center, Right };
    // A TrueType asset name ("fonts/arial.ttf", found through Files) or a system font name
    // ("Arial", "Helvetica-Bold", "Times", "" for the default face).
    std::string font;
    float size = 12;     // em size in pixels
    float maxWidth = 0;  // lines are wrapped to this width; 0 = no wrapping
    Align align = Align::Left;
};

// Makes a second image from rendered text (an outline around the glyphs, a shadow). It may run on
// a text render queue's thread, so it must use nothing but the image it is given and what it holds.
using DerivedImageMaker = std::function<Image(const Image& glyphs)>;

class FontRasterizer {
public:
    virtual ~FontRasterizer();
    // Renders UTF-8 text as white glyphs with alpha coverage into an RGBA8888 image (straight
    // alpha): lines break at '\n' and, when maxWidth is set, on word boundaries (inside words that
    // are longer than a line, and between any two CJK characters), each line aligned in the
    // image. Empty text, or a style that cannot be used (logged once), gives a 0x0 image.
    virtual Image render(const std::string& utf8, const TextStyle& style) = 0;
    // As render, for text in the given language (a BCP 47 tag) instead of textLanguage(), so that
    // it may run off the engine thread; this default ignores the language.
    virtual Image renderInLanguage(const std::string& utf8, const TextStyle& style, const std::string& language);
    // The size of the image render would give, without drawing it where the rasterizer can lay
    // text out alone (this default renders and measures).
    virtual Size measure(const std::string& utf8, const TextStyle& style);
};

// Installs the rasterizer labels use; the caller keeps it alive (nullptr uninstalls it).
void setFontRasterizer(FontRasterizer* rasterizer);
// The installed rasterizer, or nullptr (headless runs without fonts).
FontRasterizer* fontRasterizer();

// The language of the text labels show, as a BCP 47 tag ("en", "ko", "zh-Hant"): it picks the
// regional forms of Han characters, which the characters alone do not say. Engine thread only.
void setTextLanguage(const std::string& tag);
// The tag last set; "" until then.
const std::string& textLanguage();

}  // namespace engine
