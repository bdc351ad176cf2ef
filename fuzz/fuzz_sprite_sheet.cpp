// A sprite sheet as any property-list text over a small real texture: frames with broken,
// outside or huge rectangles are skipped, and every frame that is added lies within its texture.

#include "FuzzSupport.h"

#include "engine/core/Ref.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Files.h"

#include <string>
#include <vector>

namespace {

// Runs once per process, since the texture is the same for every input; only the sheet text
// changes. It needs the directory, so the general set-up goes before it.
void setUpSheetFolder() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Image image;
    image.width = 16;
    image.height = 8;
    // Four bytes per pixel, 512 in all for 16 by 8.
    image.rgba.assign(16 * 8 * 4, 200);
    std::string failure;
    const std::vector<uint8_t> png = engine::ImageDecoder::encodePng(image, failure);
    fuzz::putFile("sheet.png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    engine::Files::instance().setSearchPaths({fuzz::directory()});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpOnce();
    setUpSheetFolder();
    fuzz::putFile("sheet.plist", std::string_view(reinterpret_cast<const char*>(data), size));
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    // Frames left from the previous input would otherwise answer to the same names.
    cache.removeAll();
    if (cache.addSpriteFramesWithFile("sheet.plist")) {
        // Reads the file a second time for the frame names, which are then looked up in the cache.
        // A skipped frame gives null and is not checked.
        const engine::ValueMap map = engine::Files::instance().readValueMap("sheet.plist");
        for (const auto& [name, value] : engine::lookup(map, "frames").asMap()) {
            (void)value;
            if (engine::SpriteFrame* frame = cache.spriteFrameByName(name)) {
                const engine::Rect r = frame->rect();
                FUZZ_CHECK(r.origin.x >= 0 && r.origin.y >= 0);
                // The far edges may touch the texture's border: x 10 with width 6 ends at 16 and
                // passes, width 7 does not.
                FUZZ_CHECK(r.origin.x + r.size.width <= 16 && r.origin.y + r.size.height <= 8);
            }
        }
    }
    // Frames go first, then the autoreleased objects, so that neither still holds the texture when
    // the unused ones are dropped.
    cache.removeAll();
    engine::drainAutoreleasePool();
    engine::TextureCache::instance().removeUnusedTextures();
    return 0;
}
