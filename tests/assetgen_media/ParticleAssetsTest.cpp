/*
 * Generates the particle emitters in memory and checks them as the engine would meet them, first
 * the plist values and then the texture each one names. Both tests build the manifest, look an
 * entry up by name and call make() to get its bytes. Emitters are read back through readPlistDict
 * and textures through libpng, so the checks apply to the encoded output and not to the
 * generator's own data.
 */
#include "Manifest.h"
#include "PlistDict.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using assetgen_test::readPlistDict;

// Both bounds are inclusive, so equal bounds, as for emitterType, allow a single value.
struct Range {
    const char* key;
    double min, max;
};

// Every key the engine's particle system reads, with the values that make sense for it.
const Range kRanges[] = {
    {"maxParticles", 1, 1000},          {"duration", -1, 10},
    {"emitterType", 0, 0},              {"angle", -360, 360},
    {"angleVariance", 0, 360},          {"speed", 0, 1000},
    {"speedVariance", 0, 1000},         {"gravityx", -2000, 2000},
    {"gravityy", -2000, 2000},          {"particleLifespan", 0.05, 5},
    {"particleLifespanVariance", 0, 5}, {"startParticleSize", 1, 256},
    {"startParticleSizeVariance", 0, 256}, {"finishParticleSize", 0, 256},
    {"finishParticleSizeVariance", 0, 256}, {"rotationStart", -720, 720},
    {"rotationStartVariance", 0, 720},  {"rotationEnd", -720, 720},
    {"rotationEndVariance", 0, 720},    {"startColorRed", 0, 1},
    {"startColorGreen", 0, 1},          {"startColorBlue", 0, 1},
    {"startColorAlpha", 0, 1},          {"startColorVarianceRed", 0, 1},
    {"startColorVarianceGreen", 0, 1},  {"startColorVarianceBlue", 0, 1},
    {"startColorVarianceAlpha", 0, 1},  {"finishColorRed", 0, 1},
    {"finishColorGreen", 0, 1},         {"finishColorBlue", 0, 1},
    {"finishColorAlpha", 0, 1},         {"finishColorVarianceRed", 0, 1},
    {"finishColorVarianceGreen", 0, 1}, {"finishColorVarianceBlue", 0, 1},
    {"finishColorVarianceAlpha", 0, 1}, {"sourcePositionVariancex", 0, 720},
    {"sourcePositionVariancey", 0, 1280}, {"blendFuncSource", 1, 770},
    {"blendFuncDestination", 1, 771},
};

const char* const kEmitters[] = {"effect/result.plist", "effect/main_star.plist", "effect/main_falling.plist"};

TEST(ParticleAssets, EmittersHoldEveryKeyInRange) {
    const assetgen::Manifest manifest = assetgen::buildManifest();
    for (const char* name : kEmitters) {
        SCOPED_TRACE(name);
        const auto* entry = manifest.find(name);
        ASSERT_NE(entry, nullptr);
        const auto plist = readPlistDict(entry->make());
        ASSERT_TRUE(plist.parsed);
        // The map keeps just the last value of a repeated key, so neither the range checks nor the
        // count below would notice a repeat.
        EXPECT_TRUE(plist.repeatedKeys.empty());
        for (const auto& r : kRanges) {
            const auto it = plist.values.find(r.key);
            // Fatal, because the iterator is dereferenced just below.
            ASSERT_NE(it, plist.values.end()) << r.key << " missing";
            char* end = nullptr;
            const double v = std::strtod(it->second.text.c_str(), &end);
            // The whole text must be a number: empty text leaves end at the start, and "12px"
            // leaves it at the p.
            ASSERT_TRUE(end != it->second.text.c_str() && *end == '\0') << r.key << " is not a number";
            EXPECT_GE(v, r.min) << r.key;
            EXPECT_LE(v, r.max) << r.key;
        }
        // The extra one is textureFileName, which the other test checks. All keys of the table
        // were found above, so a larger count means that the plist has keys the table does not
        // know.
        EXPECT_EQ(plist.values.size(), std::size(kRanges) + 1) << "keys the engine does not read";
        // Emitting maxParticles / lifespan per second for `duration` must give a visible effect.
        const double rate = std::stod(plist.values.at("maxParticles").text) / std::stod(plist.values.at("particleLifespan").text);
        const double duration = std::stod(plist.values.at("duration").text);
        // A duration of -1 skips the count. Otherwise at least two particles must come out: 20
        // particles with a lifespan of 0.5 give 40 per second, so a duration of 0.1 gives 4 and
        // passes. Zero and other negative durations fail here although the table's range lets some
        // of them through.
        EXPECT_TRUE(duration == -1 || (duration > 0 && rate * duration >= 2)) << "emits next to nothing";
        for (const char* blend : {"blendFuncSource", "blendFuncDestination"}) {
            const int v = std::stoi(plist.values.at(blend).text);
            // The table's range is only a rough bound for these keys; here the value must be one
            // of three.
            EXPECT_TRUE(v == 1 || v == 770 || v == 771) << blend << " = " << v;
        }
    }
}

// The texture, named relative to the emitter's folder, is a generated PNG: a white glow that
// is opaque in the middle and fades to nothing at the edges, so no particle shows a square.
TEST(ParticleAssets, TexturesAreSoftWhiteGlows) {
    const assetgen::Manifest manifest = assetgen::buildManifest();
    for (const char* name : kEmitters) {
        SCOPED_TRACE(name);
        const auto plist = readPlistDict(manifest.find(name)->make());
        const auto texture = plist.values.find("textureFileName");
        ASSERT_NE(texture, plist.values.end());
        EXPECT_EQ(texture->second.type, "string");
        // Keeps the folder with its slash, so "effect/main_star.plist" gives "effect/". For a name
        // without a slash, npos + 1 wraps to 0 and the folder is empty.
        const std::string path = std::string(name).substr(0, std::string(name).rfind('/') + 1) + texture->second.text;
        const auto* entry = manifest.find(path);
        ASSERT_NE(entry, nullptr) << path << " is not generated";
        ASSERT_EQ(entry->kind, assetgen::AssetKind::Png);
        const assetgen::Bytes png = entry->make();

        png_image image{};
        // libpng's simplified reader wants a zeroed struct with its version set before the first
        // call.
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
        // Has to stand between the two read calls: the first fills in the file's own format, and
        // replacing it asks the second to convert to RGBA. PNG_IMAGE_SIZE depends on the format
        // too, so the buffer is sized after this.
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
        // A row stride of 0 means tightly packed rows, which is the layout px relies on.
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
        const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
        EXPECT_EQ(w, entry->width);
        EXPECT_EQ(h, entry->height);
        auto px = [&](int x, int y) { return rgba.data() + (static_cast<size_t>(y) * w + x) * 4; };
        const uint8_t* centre = px(w / 2, h / 2);
        EXPECT_GT(centre[3], 200);
        EXPECT_EQ(centre[0], 255);
        EXPECT_EQ(centre[1], 255);
        EXPECT_EQ(centre[2], 255);
        // One loop covers all four edges: px(x, y) walks the top and bottom rows, and swapping the
        // coordinates walks the left and right columns. The swap relies on the texture being
        // square.
        for (int x = 0; x < w; ++x)
            for (int y : {0, h - 1}) {
                EXPECT_LT(px(x, y)[3], 16) << "edge pixel " << x << "," << y;
                EXPECT_LT(px(y, x)[3], 16) << "edge pixel " << y << "," << x;
            }
    }
}

}  // namespace
