#pragma once
// Label text on SDL2_ttf. A style names a TrueType asset or a system font; system names map to
// the Liberation families installed with Debian's fonts-liberation2. Characters the chosen font
// lacks (Korean, Japanese, Chinese, Thai, Devanagari, symbols) are drawn with installed Noto,
// TLWG and DejaVu faces, each run of text in the font that has its glyphs, on one baseline.
// One instance serves one thread at a time; instances on different threads (the engine thread's
// and a text render queue's) may work side by side. SDL types stay inside the .cpp.

#include "engine/ui/FontRasterizer.h"

#include <memory>
#include <string>

namespace engine {

class TtfFontRasterizer : public FontRasterizer {
public:
    // Starts SDL_ttf; when it cannot start, every render gives an empty image.
    TtfFontRasterizer();
    ~TtfFontRasterizer() override;
    TtfFontRasterizer(const TtfFontRasterizer&) = delete;
    TtfFontRasterizer& operator=(const TtfFontRasterizer&) = delete;

    // Renders the text as white coverage; see FontRasterizer::render.
    Image render(const std::string& utf8, const TextStyle& style) override;
    // As render, the regional Han forms chosen by `language` instead of textLanguage().
    Image renderInLanguage(const std::string& utf8, const TextStyle& style, const std::string& language) override;
    // The size render would give, from the layout alone.
    Size measure(const std::string& utf8, const TextStyle& style) override;

    // The installed font file a system font name stands for: Arial, Helvetica and sans-serif give
    // Liberation Sans, Times and serif Liberation Serif, Courier and monospace Liberation Mono,
    // with Bold and Italic in the name choosing those faces. `known` is cleared for names that
    // match no family (they get Liberation Sans).
    static std::string systemFontPath(const std::string& name, bool* known = nullptr);

private:
    struct State;
    struct Layout;
    bool layout(const std::string& utf8, const TextStyle& style, const std::string& language, Layout& out);
    std::unique_ptr<State> m_state;
};

}  // namespace engine
