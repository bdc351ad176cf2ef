#pragma once
// The shared look of every interface sprite: one palette, rounded glossy shapes with a dark
// navy outline, and bold outlined text set with Pango. Each drawing function paints into a
// Cairo context; the registration helpers turn a drawing into a manifest entry.

#include <cstddef>  // Raster.h uses size_t

#include "Manifest.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen::ui {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr Rgb hex(uint32_t v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
inline Rgb darker(Rgb c, double t = 0.25) { return mix(c, Rgb{0, 0, 0}, t); }
inline Rgb lighter(Rgb c, double t = 0.35) { return mix(c, Rgb{1, 1, 1}, t); }

// The palette: warm cream panels, a navy ink for outlines and text edges, and candy colours.
namespace colour {
inline constexpr Rgb ink = hex(0x2b3467);
inline constexpr Rgb cream = hex(0xfff6e0);
inline constexpr Rgb paper = hex(0xffffff);
inline constexpr Rgb sky = hex(0x3aa7f0);
inline constexpr Rgb deepSky = hex(0x1f6fc5);
inline constexpr Rgb grass = hex(0x46c35a);
inline constexpr Rgb sun = hex(0xffc83d);
inline constexpr Rgb orange = hex(0xff8f2e);
inline constexpr Rgb berry = hex(0xf04a6a);
inline constexpr Rgb grape = hex(0x8a63e8);
inline constexpr Rgb mint = hex(0x3ccfc0);
inline constexpr Rgb ruby = hex(0xe8174f);
inline constexpr Rgb stone = hex(0x9aa3b5);
inline constexpr Rgb night = hex(0x141a33);
}  // namespace colour

// A small seeded generator (splitmix64) for scattered decorations; the same seed always gives
// the same picture.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t next() {
        uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint64_t m_state;
};

// Pressed faces are darker and sit a few pixels lower, as if pushed in.
enum class Face { Normal, Pressed };

using Draw = std::function<void(cairo_t*)>;
using FaceDraw = std::function<void(cairo_t*, Face)>;

// Paints a drawing onto a transparent w x h canvas and returns its pixels.
Raster render(int width, int height, const Draw& draw);

// Registers a lossy WebP sprite (quality 90) made by the drawing.
void addSprite(Manifest& manifest, const std::string& name, int width, int height, Draw draw);
// Registers a PNG image made by the drawing.
void addPngImage(Manifest& manifest, const std::string& name, int width, int height, Draw draw);
// Registers the normal and the pressed face of one button.
void addButtonFaces(Manifest& manifest, const std::string& normalName, const std::string& pressedName, int width,
                    int height, const FaceDraw& draw);

// --- paths and fills ---
void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5, double turn = 0);
// A vertical gradient from top colour to bottom colour over [y0, y1].
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
// A blurred-looking drop shadow under a rounded rectangle, made of stacked translucent rims.
void softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread, double alpha);

// A candy button: outlined rounded body with a gradient, a glossy top highlight and a lip
// underneath. The pressed face is darker and pushed down by the lip height.
struct ButtonStyle {
    Rgb base = colour::grass;
    double radius = 22;
    double outline = 4;
    double lip = 6;  // height of the darker lip under the body
};
// Returns the rectangle of the face (where labels go) through the out parameters.
void drawButton(cairo_t* cr, double x, double y, double w, double h, const ButtonStyle& style, Face face,
                double* faceY = nullptr, double* faceH = nullptr);

// A popup board: cream body, navy outline, an optional coloured header ribbon.
void drawBoard(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb border, double headerHeight,
               Rgb header);

// A button filling a w x h canvas: the candy body with a centred label and, when given, an
// icon in a round badge at its left end.
using IconDraw = std::function<void(cairo_t*, double cx, double cy, double s)>;
void drawLabelButton(cairo_t* cr, double w, double h, const std::string& label, Rgb base, Face face,
                     const IconDraw& icon = {}, const std::string& font = "DejaVu Sans Bold", double textSize = 0);

// The settings buttons (title settings, pause popup, privacy options): the image, and the height
// of the plate drawn along its top.
inline constexpr int kSettingsButtonW = 340;
inline constexpr int kSettingsButtonH = 68;
inline constexpr int kSettingsPlateH = 48;

// The same button with pictograms instead of words, side by side and centred on its face; the
// game puts its own label over it where one is needed.
void drawIconButton(cairo_t* cr, double w, double h, Rgb base, Face face, const std::vector<IconDraw>& icons);

// The 720 x 120 bar across the top of a scene, in the scene's colour, sprinkled with sparkles.
void drawTopBar(cairo_t* cr, Rgb base, uint64_t seed);

// The 230 x 56 ruby counter plate: a ruby at the left end, room for six 16-pixel digits at
// x 82..178 and a small plus at the right end.
void drawRubyCounter(cairo_t* cr);

// Runs a drawing as one layer; the pressed face of it is shrunk a little about the canvas
// centre and darkened, for icons and plates that have no button body of their own.
void drawPressable(cairo_t* cr, double w, double h, Face face, const Draw& draw);

// --- text ---
struct TextStyle {
    std::string font = "DejaVu Sans Bold";
    double size = 32;  // pixels
    Rgb fill = colour::paper;
    Rgb outline = colour::ink;
    double outlineWidth = 4;  // 0 draws no outline
    bool shadow = true;       // a soft dark copy 2 px below
    double lineSpacing = 1.0;
};
inline constexpr const char* fontLatin = "DejaVu Sans Bold";
inline constexpr const char* fontCondensed = "DejaVu Sans Condensed Bold";
inline constexpr const char* fontKorean = "Noto Sans CJK KR Bold";
inline constexpr const char* fontJapanese = "Noto Sans CJK JP Bold";

// Draws UTF-8 text (lines split by '\n', centred) with its ink box centred on (cx, cy). When
// maxWidth or maxHeight is positive the font shrinks until the text fits inside them.
void drawText(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& style,
              double maxWidth = 0, double maxHeight = 0);
// Ink size of the text at the style's size, for layout decisions.
void measureText(const std::string& utf8, const TextStyle& style, double* width, double* height);

}  // namespace assetgen::ui
