// Particle emitters of the result fireworks and the title's twinkling and falling stars, and
// the glow textures they use.
//
// An emitter file is an XML property list: one <dict> of <key> followed by <real>, <integer> or
// <string>. The engine's particle system reads exactly these keys:
//
//   maxParticles              most particles alive at once; the emitter also emits
//                             maxParticles / particleLifespan particles per second
//   duration                  seconds of emitting, -1 = forever; a finished system whose
//                             particles have all died is removed when it was set to auto-remove
//   emitterType               0 = gravity (the only type used)
//   angle, angleVariance      direction of launch in degrees, 0 = right, 90 = up, +- variance
//   speed, speedVariance      launch speed in points per second
//   gravityx, gravityy        constant acceleration in points per second squared (y points up)
//   particleLifespan, particleLifespanVariance          seconds
//   startParticleSize, startParticleSizeVariance        diameter in points at birth
//   finishParticleSize, finishParticleSizeVariance      diameter at death (linear in between)
//   rotationStart, rotationStartVariance, rotationEnd, rotationEndVariance   degrees, clockwise
//   startColorRed/Green/Blue/Alpha, startColorVarianceRed/Green/Blue/Alpha     0..1, +- variance
//   finishColorRed/Green/Blue/Alpha, finishColorVarianceRed/Green/Blue/Alpha   0..1, +- variance
//   sourcePositionVariancex, sourcePositionVariancey    birth position +- points around the emitter
//   blendFuncSource, blendFuncDestination               GL blend factors: 770/1 additive, 770/771 normal
//   textureFileName           PNG file name, relative to the folder of the emitter file
//
// Particles are born into the emitter's parent space and stay where they are when the emitter
// moves afterwards, which is what draws the trail of the falling star.

#include "Manifest.h"
#include "Raster.h"
#include "media/MediaAssets.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

namespace {

constexpr int kTextureSize = 64;

struct Color {
    double r, g, b, a;
};

struct Emitter {
    int maxParticles;
    double duration;
    double angle, angleVariance;
    double speed, speedVariance;
    double gravityX, gravityY;
    double lifespan, lifespanVariance;
    double startSize, startSizeVariance;
    double finishSize, finishSizeVariance;
    double rotationStart, rotationStartVariance;
    double rotationEnd, rotationEndVariance;
    Color startColor, startColorVariance;
    Color finishColor, finishColorVariance;
    double sourceVarianceX, sourceVarianceY;
    int blendSource, blendDestination;
    const char* texture;
};

constexpr int kSrcAlpha = 770;  // GL_SRC_ALPHA
constexpr int kOne = 1;         // GL_ONE: additive
constexpr int kOneMinusSrcAlpha = 771;  // GL_ONE_MINUS_SRC_ALPHA: normal

// Fireworks over the finished picture: a short burst of about 80 sparks of many colours
// flung out at nearly one speed, so that they open as a ring and leave the middle of the
// picture clear, then droop under gravity and fade.
constexpr Emitter kResult = {
    .maxParticles = 320, .duration = 0.25,
    .angle = 90.0, .angleVariance = 180.0, .speed = 300.0, .speedVariance = 25.0,
    .gravityX = 0.0, .gravityY = -160.0,
    .lifespan = 1.0, .lifespanVariance = 0.2,
    .startSize = 30.0, .startSizeVariance = 8.0, .finishSize = 8.0, .finishSizeVariance = 3.0,
    .rotationStart = 0.0, .rotationStartVariance = 180.0, .rotationEnd = 0.0, .rotationEndVariance = 180.0,
    .startColor = {0.55, 0.5, 0.55, 1.0}, .startColorVariance = {0.45, 0.5, 0.45, 0.0},
    .finishColor = {0.6, 0.5, 0.6, 0.0}, .finishColorVariance = {0.4, 0.5, 0.4, 0.0},
    .sourceVarianceX = 6.0, .sourceVarianceY = 6.0,
    // Blended normally: added light would wash every colour out to white over a bright picture.
    .blendSource = kSrcAlpha, .blendDestination = kOneMinusSrcAlpha, .texture = "spark.png"};

// Twinkles on the title: two or three slowly turning stars that shrink and fade.
constexpr Emitter kMainStar = {
    .maxParticles = 8, .duration = 0.5,
    .angle = 90.0, .angleVariance = 180.0, .speed = 12.0, .speedVariance = 8.0,
    .gravityX = 0.0, .gravityY = 0.0,
    .lifespan = 1.4, .lifespanVariance = 0.4,
    .startSize = 44.0, .startSizeVariance = 16.0, .finishSize = 10.0, .finishSizeVariance = 6.0,
    .rotationStart = 0.0, .rotationStartVariance = 30.0, .rotationEnd = 90.0, .rotationEndVariance = 45.0,
    .startColor = {1.0, 0.95, 0.75, 0.95}, .startColorVariance = {0.0, 0.05, 0.25, 0.05},
    .finishColor = {1.0, 0.85, 0.4, 0.0}, .finishColorVariance = {0.0, 0.0, 0.0, 0.0},
    .sourceVarianceX = 40.0, .sourceVarianceY = 30.0,
    .blendSource = kSrcAlpha, .blendDestination = kOne, .texture = "star.png"};

// A falling star: the emitter itself flies down-left for a second while this leaves a short,
// cooling trail drifting slightly back along the path.
constexpr Emitter kMainFalling = {
    .maxParticles = 80, .duration = 1.0,
    .angle = 45.0, .angleVariance = 12.0, .speed = 30.0, .speedVariance = 15.0,
    .gravityX = 0.0, .gravityY = 0.0,
    .lifespan = 0.55, .lifespanVariance = 0.15,
    .startSize = 30.0, .startSizeVariance = 6.0, .finishSize = 4.0, .finishSizeVariance = 2.0,
    .rotationStart = 0.0, .rotationStartVariance = 0.0, .rotationEnd = 0.0, .rotationEndVariance = 0.0,
    .startColor = {1.0, 1.0, 0.9, 0.95}, .startColorVariance = {0.0, 0.0, 0.1, 0.05},
    .finishColor = {0.55, 0.75, 1.0, 0.0}, .finishColorVariance = {0.1, 0.1, 0.0, 0.0},
    .sourceVarianceX = 3.0, .sourceVarianceY = 3.0,
    .blendSource = kSrcAlpha, .blendDestination = kOne, .texture = "spark.png"};

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

std::string emitterPlist(const Emitter& e) {
    std::vector<std::pair<std::string, std::string>> values;  // key, complete value element
    auto real = [&](const char* key, double v) { values.emplace_back(key, "<real>" + number(v) + "</real>"); };
    auto integer = [&](const char* key, int v) {
        values.emplace_back(key, "<integer>" + std::to_string(v) + "</integer>");
    };
    auto color = [&](const std::string& prefix, const Color& c) {
        real((prefix + "Red").c_str(), c.r);
        real((prefix + "Green").c_str(), c.g);
        real((prefix + "Blue").c_str(), c.b);
        real((prefix + "Alpha").c_str(), c.a);
    };
    integer("maxParticles", e.maxParticles);
    real("duration", e.duration);
    integer("emitterType", 0);
    real("angle", e.angle);
    real("angleVariance", e.angleVariance);
    real("speed", e.speed);
    real("speedVariance", e.speedVariance);
    real("gravityx", e.gravityX);
    real("gravityy", e.gravityY);
    real("particleLifespan", e.lifespan);
    real("particleLifespanVariance", e.lifespanVariance);
    real("startParticleSize", e.startSize);
    real("startParticleSizeVariance", e.startSizeVariance);
    real("finishParticleSize", e.finishSize);
    real("finishParticleSizeVariance", e.finishSizeVariance);
    real("rotationStart", e.rotationStart);
    real("rotationStartVariance", e.rotationStartVariance);
    real("rotationEnd", e.rotationEnd);
    real("rotationEndVariance", e.rotationEndVariance);
    color("startColor", e.startColor);
    color("startColorVariance", e.startColorVariance);
    color("finishColor", e.finishColor);
    color("finishColorVariance", e.finishColorVariance);
    real("sourcePositionVariancex", e.sourceVarianceX);
    real("sourcePositionVariancey", e.sourceVarianceY);
    integer("blendFuncSource", e.blendSource);
    integer("blendFuncDestination", e.blendDestination);
    values.emplace_back("textureFileName", std::string("<string>") + e.texture + "</string>");

    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : values) xml += "\t<key>" + key + "</key>\n\t" + value + "\n";
    xml += "</dict>\n</plist>\n";
    return xml;
}

// Owns a Cairo image surface and its context.
struct Canvas {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kTextureSize, kTextureSize);
    cairo_t* cr = cairo_create(surface);
    ~Canvas() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Raster raster() {
        cairo_surface_flush(surface);
        return rasterFromCairo(surface);
    }
};

// A white radial glow with the given stops (offset, alpha), centred on the texture.
void glow(cairo_t* cr, double radius, std::initializer_list<std::pair<double, double>> stops) {
    const double c = kTextureSize / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0.0, c, c, radius);
    for (const auto& [offset, alpha] : stops) cairo_pattern_add_color_stop_rgba(p, offset, 1, 1, 1, alpha);
    cairo_set_source(cr, p);
    cairo_arc(cr, c, c, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A soft round spark: a bright core fading smoothly to nothing at the edge, so additive
// particles blend into light rather than discs.
Raster drawSpark() {
    Canvas canvas;
    glow(canvas.cr, kTextureSize / 2.0, {{0.0, 1.0}, {0.12, 0.95}, {0.3, 0.55}, {0.6, 0.15}, {1.0, 0.0}});
    return canvas.raster();
}

// A four-pointed star with thin diagonal glints over a small glow.
Raster drawStar() {
    Canvas canvas;
    cairo_t* cr = canvas.cr;
    const double c = kTextureSize / 2.0;
    glow(cr, kTextureSize * 0.3, {{0.0, 0.9}, {0.4, 0.35}, {1.0, 0.0}});
    auto ray = [&](double angle, double length, double width, double alpha) {
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, angle);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, length, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, alpha);
        cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0.0);
        cairo_set_source(cr, p);
        // A thin curved spike: wide at the centre, needle-sharp at the tip.
        cairo_move_to(cr, 0, -width);
        cairo_curve_to(cr, length * 0.25, -width * 0.3, length * 0.6, -0.4, length, 0);
        cairo_curve_to(cr, length * 0.6, 0.4, length * 0.25, width * 0.3, 0, width);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    };
    const double pi = std::numbers::pi;
    for (int i = 0; i < 4; ++i) ray(i * pi / 2, c - 1.0, 4.5, 1.0);
    for (int i = 0; i < 4; ++i) ray(pi / 4 + i * pi / 2, c * 0.55, 2.0, 0.6);
    glow(cr, 6.0, {{0.0, 1.0}, {1.0, 0.0}});
    return canvas.raster();
}

}  // namespace

void addParticleAssets(Manifest& manifest) {
    const std::pair<const char*, const Emitter*> emitters[] = {
        {"effect/result.plist", &kResult},
        {"effect/main_star.plist", &kMainStar},
        {"effect/main_falling.plist", &kMainFalling},
    };
    for (const auto& [name, emitter] : emitters)
        manifest.add({name, 0, 0, AssetKind::Plist, [e = emitter] { return bytesOf(emitterPlist(*e)); }});
    manifest.add({"effect/spark.png", kTextureSize, kTextureSize, AssetKind::Png, [] { return encodePng(drawSpark()); }});
    manifest.add({"effect/star.png", kTextureSize, kTextureSize, AssetKind::Png, [] { return encodePng(drawStar()); }});
}

}  // namespace assetgen
