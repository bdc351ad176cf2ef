/*
 * Tests how sprite frames are read from plist sheets, looked up by name, removed, and loaded in
 * the background. The fixture writes one sheet with good and bad entries, and the tests add it to
 * the shared frame cache and inspect the frames, textures and log lines that result. The caches
 * are singletons that outlive a test, so each test has to empty them when it ends. Background
 * loads complete when the test thread drains the engine queue, or earlier if a frame is asked for.
 */
#include "engine/render/SpriteFrameCache.h"

#include "FixtureImages.h"
#include "LogCapture.h"
#include "TempAssetDir.h"

#include "engine/core/EngineThread.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;

namespace {

std::vector<uint8_t> pngOf(const engine::Image& image) {
    return encodePngFixture({image.width, image.height, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, image.rgba, {}, {}});
}

// Both strings go into the XML as they are, so they must not hold characters that need escaping.
std::string frameEntry(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>\n";
}

// Wraps the two fragments in the smallest plist the tests need: a frames dictionary and a metadata
// dictionary.
std::string sheet(const std::string& frames, const std::string& metadata) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>\n<key>frames</key><dict>\n" +
           frames + "</dict>\n<key>metadata</key><dict>" + metadata + "</dict>\n</dict></plist>\n";
}

std::string rect(const std::string& text) { return "<key>frame</key><string>" + text + "</string>"; }

// The stated size matches the 8 x 4 image that SetUp writes as sheet.png; the texture name has no
// folder although both files lie in gfx.
const std::string kSheetMetadata =
    "<key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string>"
    "<key>size</key><string>{8,4}</string>";

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test thread plays the engine thread, as it is also the one that drains the queue in
        // the asynchronous test.
        engine::setEngineThread();
        dir.write("gfx/sheet.png", pngOf(patternImage(8, 4)));
        // Three entries are usable: digits, whole (with extra spaces in its rectangle) and shared.
        // Four are not: typo gives one number for its size, words has letters, rotated is marked
        // as turned, and outside spans x from 6 to 10 on a sheet 8 wide.
        dir.write("gfx/sheet.plist",
                  sheet(frameEntry("digits.webp",
                                   rect("{{2,0},{3,1}}") + "<key>offset</key><string>{1,-1}</string>"
                                                           "<key>rotated</key><false/>"
                                                           "<key>sourceSize</key><string>{5,4}</string>") +
                            frameEntry("whole.webp", rect("{ {0, 0}, {8, 4} }")) +
                            frameEntry("shared.webp", rect("{{0,0},{1,1}}")) +
                            frameEntry("typo.webp", rect("{{1,2},{3}}")) +
                            frameEntry("words.webp", rect("{{a,b},{c,d}}")) +
                            frameEntry("rotated.webp", rect("{{0,0},{2,2}}") + "<key>rotated</key><true/>") +
                            frameEntry("outside.webp", rect("{{6,0},{4,4}}")),
                        kSheetMetadata));
        log.clear();
    }
    void TearDown() override {
        // Frames hold their textures, so they go first, then the texture cache, and last the
        // objects waiting in the autorelease pool. Without this the next test would find the sheet
        // already added.
        frames.removeAll();
        engine::TextureCache::instance().removeAll();
        engine::drainAutoreleasePool();
    }

    SpriteFrameCache& frames = SpriteFrameCache::instance();
    TempAssetDir dir;
    LogCapture log;
};

TEST_F(SpriteFrameCacheTest, ReadsFramesInSheetPixelsAndSkipsBadOnesWithOneLineEach) {
    ASSERT_TRUE(frames.addSpriteFramesWithFile("gfx/sheet.plist"));

    struct Good {
        const char* name;
        Rect rect;
        Vec2 offset;
        Size originalSize;
    };
    // digits states its own offset and source size. whole states neither, so its offset must be
    // zero and its original size that of its rectangle, 8 x 4.
    for (const Good& g : {Good{"digits.webp", {2, 0, 3, 1}, {1, -1}, {5, 4}}, Good{"whole.webp", {0, 0, 8, 4}, {}, {8, 4}}}) {
        SCOPED_TRACE(g.name);
        SpriteFrame* frame = frames.spriteFrameByName(g.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->rect(), g.rect);
        EXPECT_EQ(frame->offset(), g.offset);
        EXPECT_EQ(frame->originalSize(), g.originalSize);
        // The frame cuts from the sheet image itself, whose rows run down from the top.
        const engine::Image& sheetImage = frame->texture()->image();
        const int x = static_cast<int>(g.rect.origin.x), y = static_cast<int>(g.rect.origin.y);
        // Green is y * 50 + 11 and depends on the row alone. Both rectangles start at row 0, which
        // gives 11; an image stored upside down would give 161 from row 3.
        EXPECT_EQ(sheetImage.pixel(x, y)[1], patternImage(8, 4).pixel(x, y)[1]);
    }
    // Comparing pointers shows that both frames share one texture rather than loading the sheet
    // twice.
    EXPECT_EQ(frames.spriteFrameByName("digits.webp")->texture(), frames.spriteFrameByName("whole.webp")->texture());

    struct Skipped {
        const char* name;
        const char* reason;
    };
    for (const Skipped& s : {Skipped{"typo.webp", "bad rectangle"}, Skipped{"words.webp", "bad rectangle"},
                             Skipped{"rotated.webp", "rotated"}, Skipped{"outside.webp", "outside"}}) {
        SCOPED_TRACE(s.name);
        // The quotes keep the search to the exact name, so a longer name containing it would not
        // match.
        const std::vector<std::string> lines = log.linesWith("'" + std::string(s.name) + "'");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(s.reason), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("gfx/sheet.plist"), std::string::npos) << lines[0];
    }
    // Four lines in total, one for each bad entry, means that the good entries logged nothing.
    EXPECT_EQ(log.lines().size(), 4u);

    EXPECT_EQ(frames.spriteFrameByName("typo.webp"), nullptr);
    const std::string unknown = TempAssetDir::uniqueName("unknown", ".webp");
    log.clear();
    // Repeated lookups of an unknown name, as a game would make every frame, must log only once. A
    // name asked for earlier might therefore stay silent, which is why this one is generated.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(frames.spriteFrameByName(unknown), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("'" + unknown + "'"), std::string::npos);
}

TEST_F(SpriteFrameCacheTest, UnusableSheetAddsNothingAndNamesTheFaultyFile) {
    // This entry is valid in itself, so a sheet using it can fail only through its metadata or its
    // texture.
    const std::string okFrames = frameEntry("only.webp", rect("{{0,0},{1,1}}"));
    dir.write("notxml.plist", std::string("frames = {{0,0},{1,1}}"));
    dir.write("noframes.plist", std::string("<plist><dict><key>metadata</key><dict/></dict></plist>"));
    dir.write("notexturename.plist", sheet(okFrames, "<key>size</key><string>{8,4}</string>"));
    // lost.png is never written, while garbage.png below exists but holds no image. In both cases
    // the log line must name the texture, not the plist that refers to it.
    dir.write("lost.plist", sheet(okFrames, "<key>textureFileName</key><string>lost.png</string>"));
    dir.write("garbage.png", std::string("not pixels at all"));
    dir.write("garbage.plist", sheet(okFrames, "<key>textureFileName</key><string>garbage.png</string>"));
    struct Case {
        std::string plist;
        std::string named;  // the offending file the one log line must name
    };
    const std::vector<Case> cases = {
        {"absent.plist", "absent.plist"},        {"notxml.plist", "notxml.plist"},
        {"noframes.plist", "noframes.plist"},    {"notexturename.plist", "notexturename.plist"},
        {"lost.plist", "lost.png"},              {"garbage.plist", "garbage.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plist);
        log.clear();
        EXPECT_FALSE(frames.addSpriteFramesWithFile(c.plist));
        // A failed sheet must not be remembered as loaded.
        EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded(c.plist));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.named), std::string::npos) << log.lines()[0];
    }
    log.clear();
    EXPECT_EQ(frames.spriteFrameByName("only.webp"), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetDropsOnlyItsOwnFramesAndReleasesItsTexture) {
    dir.write("gfx/other.png", pngOf(patternImage(2, 2)));
    // This sheet also defines shared.webp, at {1,1} instead of {0,0}, so the rectangle tells which
    // sheet a frame came from.
    dir.write("gfx/other.plist", sheet(frameEntry("shared.webp", rect("{{1,1},{1,1}}")) +
                                           frameEntry("mine.webp", rect("{{0,0},{2,2}}")),
                                       "<key>textureFileName</key><string>other.png</string>"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("gfx/sheet.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("gfx/other.plist"));
    log.clear();
    // Reading the sheet again would log its four bad entries once more, so an empty log shows that
    // it was skipped. It also must not take shared.webp back from the later sheet.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("gfx/sheet.plist"));  // already added: nothing new
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(frames.spriteFrameByName("shared.webp")->rect(), Rect(1, 1, 1, 1));  // the later sheet's frame

    engine::TextureCache& textures = engine::TextureCache::instance();
    frames.removeSpriteFramesFromFile("gfx/sheet.plist");
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("gfx/sheet.plist"));
    EXPECT_EQ(frames.spriteFrameByName("digits.webp"), nullptr);
    // The name occurs in both sheets, but the frame now belongs to the later one and must survive
    // the removal of the first.
    EXPECT_NE(frames.spriteFrameByName("shared.webp"), nullptr);
    EXPECT_NE(frames.spriteFrameByName("mine.webp"), nullptr);

    // The frames held the sheet image; without them nothing does, and the texture cache lets go.
    engine::drainAutoreleasePool();
    textures.removeUnusedTextures();
    EXPECT_EQ(textures.textureForKey("gfx/sheet.png"), nullptr);
    // The frames of the other sheet still hold this texture, so it does not count as unused.
    EXPECT_NE(textures.textureForKey("gfx/other.png"), nullptr);

    frames.removeSpriteFramesFromFile("gfx/other.plist");
    // Removing the later sheet does not bring back the first sheet's frame of the same name.
    EXPECT_EQ(frames.spriteFrameByName("shared.webp"), nullptr);
}

TEST_F(SpriteFrameCacheTest, AsyncSheetArrivesOnTheEngineThreadOrIsFinishedWhenAFrameIsAskedFor) {
    engine::TextureCache& textures = engine::TextureCache::instance();
    // Drains the engine queue until the condition holds, pausing 1 ms between tries. The 5000
    // rounds bound the wait, so a load that never arrives fails the test instead of hanging it.
    auto pumpUntil = [](const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            engine::drainEngineThreadQueue();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };

    // Arrival: the frames appear only on the engine thread, and both callers hear once.
    std::vector<bool> outcomes;
    // The callbacks write to outcomes by reference, so they must have run before the test returns.
    // The second request comes while the first is pending and must still get its own answer.
    frames.addSpriteFramesWithFileAsync("gfx/sheet.plist", [&](bool ok) { outcomes.push_back(ok); });
    frames.addSpriteFramesWithFileAsync("gfx/sheet.plist", [&](bool ok) { outcomes.push_back(ok); });
    // Nothing has drained the queue yet, so the sheet must count as pending and not as loaded,
    // however quickly the background work ends.
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("gfx/sheet.plist"));
    EXPECT_TRUE(frames.isSpriteFramesWithFilePending("gfx/sheet.plist"));
    ASSERT_TRUE(pumpUntil([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));
    EXPECT_FALSE(frames.isSpriteFramesWithFilePending("gfx/sheet.plist"));
    EXPECT_EQ(frames.spriteFrameByName("whole.webp")->rect(), Rect(0, 0, 8, 4));

    // A frame asked for before the texture arrives: the sheet is finished on the spot, and the
    // late arrival neither adds it again nor calls back twice.
    frames.removeAll();
    // The texture has to go as well, or sheet.png could be served from the cache and there would
    // be no late arrival to test.
    textures.removeAll();
    outcomes.clear();
    frames.addSpriteFramesWithFileAsync("gfx/sheet.plist", [&](bool ok) { outcomes.push_back(ok); });
    // No drain happens between the request and this lookup, so the frame can exist only if the
    // lookup completed the sheet itself. The callback has run by the time it returns.
    ASSERT_NE(frames.spriteFrameByName("digits.webp"), nullptr);
    EXPECT_EQ(outcomes, (std::vector<bool>{true}));
    textures.shutdown();
    // Whatever the background load left in the queue runs here, and the count must stay at one.
    engine::drainEngineThreadQueue();
    EXPECT_EQ(outcomes.size(), 1u);

    // A sheet that cannot be read says so at once and is not left pending.
    outcomes.clear();
    frames.addSpriteFramesWithFileAsync("gfx/missing.plist", [&](bool ok) { outcomes.push_back(ok); });
    // The callback runs before the request returns, as nothing is drained in between.
    EXPECT_EQ(outcomes, (std::vector<bool>{false}));
    EXPECT_FALSE(frames.isSpriteFramesWithFilePending("gfx/missing.plist"));
}

TEST(SpriteFrame, RefusesAMissingTextureOrARectangleOutsideIt) {
    LogCapture log;
    engine::Texture* texture = engine::Texture::create(patternImage(4, 4));
    struct Case {
        engine::Texture* texture;
        Rect rect;
        bool accepted;
    };
    // On a 4 x 4 texture, {3,3,1,1} ends exactly at the edge, 3 + 1 = 4, and is accepted, while a
    // width of 2 reaches 5 and is refused. A negative origin, a negative width and a null texture
    // are refused too.
    const Case cases[] = {
        {texture, {0, 0, 4, 4}, true},  {texture, {3, 3, 1, 1}, true},   {texture, {3, 3, 2, 1}, false},
        {texture, {-1, 0, 2, 2}, false}, {texture, {0, 0, -1, 2}, false}, {nullptr, {0, 0, 1, 1}, false},
    };
    for (const Case& c : cases) {
        log.clear();
        SpriteFrame* frame = SpriteFrame::create(c.texture, c.rect);
        EXPECT_EQ(frame != nullptr, c.accepted) << c.rect.origin.x << "," << c.rect.size.width;
        EXPECT_EQ(log.lines().size(), c.accepted ? 0u : 1u);
        if (frame) {
            // Given only a rectangle, the frame takes its original size from it.
            EXPECT_EQ(frame->originalSize(), c.rect.size);
        }
    }
    // Drained once after the loop rather than in each round, because the cases share one texture.
    engine::drainAutoreleasePool();
}

}  // namespace
