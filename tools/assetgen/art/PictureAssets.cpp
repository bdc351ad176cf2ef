#include "Manifest.h"
#include "Paint.h"
#include "Pictures.h"
#include "Scenes.h"

#include <cairo.h>

#include <string>

namespace assetgen {

namespace {

using Painter = void (*)(cairo_t*, art::SceneArgs);

// Consecutive pictures walk through the families in this order, so neighbours never share one;
// a family comes back every 15 pictures with the next variant and a new palette.
constexpr Painter kFamilies[] = {
    art::paintMeadow,    art::paintMosaic,     art::paintUnderwater,  art::paintStillLife, art::paintSkyline,
    art::paintQuilt,     art::paintMountainLake, art::paintAnimal,    art::paintGeometric, art::paintSeaside,
    art::paintFlowerGarden, art::paintSpace,   art::paintWinterVillage, art::paintMandala, art::paintBalloons,
};
constexpr int kFamilyCount = static_cast<int>(sizeof kFamilies / sizeof kFamilies[0]);

int pictureIndex(int number) { return number <= 10 ? number - 1 : number - 101 + 10; }

}  // namespace

std::vector<int> pictureNumbers() {
    std::vector<int> numbers;
    for (int n = 1; n <= 10; ++n) numbers.push_back(n);
    for (int n = 101; n <= 200; ++n) numbers.push_back(n);
    return numbers;
}

Raster renderPicture(int number) {
    const int index = pictureIndex(number);
    SplitMix rng(0x7069637475726500ull ^ (static_cast<uint64_t>(number) * 0x9e3779b97f4a7c15ull));
    // Each return of a family turns its palette by another 45 degrees (so returns that share a
    // mood, every second or third one, are at least 90 degrees apart), leans its natural colours
    // a different way and is seen mirrored every other time.
    constexpr double kHueSteps[8] = {0, 45, 90, 135, 180, 225, 270, 315};
    constexpr double kTintSteps[8] = {0, 28, -28, 14, -14, 40, -40, 20};
    const int variant = index / kFamilyCount;
    const double hue = kHueSteps[variant % 8] + rng.range(-10, 10);
    const double tint = kTintSteps[variant % 8] + rng.range(-5, 5);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPictureSize, kPictureSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (variant % 2) {
        cairo_translate(cr, kPictureSize, 0);
        cairo_scale(cr, -1, 1);
    }
    kFamilies[index % kFamilyCount](cr, {rng, variant, hue, tint});
    cairo_destroy(cr);
    Raster out = rasterFromCairo(surface);
    cairo_surface_destroy(surface);
    return out;
}

void addPictureAssets(Manifest& manifest) {
    for (int n : pictureNumbers()) {
        const std::string file = std::to_string(n) + ".webp";
        manifest.add({"picture/" + file, kPictureSize, kPictureSize, AssetKind::WebpLossy,
                      [n] { return encodeWebpLossy(renderPicture(n), 90.0f); }});
        manifest.add({"thum/" + file, kThumbnailSize, kThumbnailSize, AssetKind::WebpLossy,
                      [n] { return encodeWebpLossy(resample(renderPicture(n), kThumbnailSize, kThumbnailSize), 90.0f); }});
    }
}

}  // namespace assetgen
