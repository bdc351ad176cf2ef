#include "engine/render/TextureCache.h"

#include "FixtureImages.h"
#include "LogCapture.h"
#include "TempAssetDir.h"

#include "engine/core/EngineThread.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/render/SoftwareRenderer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

using engine::RefPtr;
using engine::Texture;
using engine::TextureCache;

namespace {

std::vector<uint8_t> pngOf(const engine::Image& image) {
    return encodePngFixture({image.width, image.height, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, image.rgba, {}, {}});
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setEngineThread();
        dir.write("a.png", pngOf(patternImage(3, 2)));
        dir.write("sub/b.webp", encodeWebpFixture(patternImage(4, 5), WebpKind::Lossless));
        dir.write("bad.png", std::vector<uint8_t>{0x89, 'P', 'N', 'G', 1, 2, 3});
        log.clear();
    }
    void TearDown() override {
        cache.shutdown();
        engine::drainEngineThreadQueue();
        cache.removeAll();
        engine::drainAutoreleasePool();
    }

    // Runs the engine-thread queue until the condition holds; bounded so a lost callback fails
    // the test instead of hanging it.
    static bool pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            engine::drainEngineThreadQueue();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    TextureCache& cache = TextureCache::instance();
    TempAssetDir dir;
    LogCapture log;
};

TEST_F(TextureCacheTest, EveryNameOfOneFileSharesOneDecodedTexture) {
    Texture* texture = cache.addImage("a.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelsWide(), 3);
    EXPECT_EQ(texture->pixelsHigh(), 2);
    EXPECT_EQ(texture->image().pixel(2, 1)[0], patternImage(3, 2).pixel(2, 1)[0]);
    const size_t decodes = cache.decodeCount();
    for (const std::string& name :
         {std::string("a.png"), std::string("./a.png"), std::string("sub/../a.png"), dir.path() + "/a.png"}) {
        EXPECT_EQ(cache.addImage(name), texture) << name;
        EXPECT_EQ(cache.textureForKey(name), texture) << name;
    }
    EXPECT_EQ(cache.decodeCount(), decodes);
    EXPECT_EQ(cache.keyForTexture(texture), std::filesystem::weakly_canonical(dir.path() + "/a.png").string());
    EXPECT_EQ(cache.textureForKey("sub/b.webp"), nullptr);  // a query never loads
    EXPECT_TRUE(log.lines().empty());
    // The texture names the file as it was first asked for; pixels made in memory name none.
    EXPECT_EQ(texture->sourceFile(), "a.png");
    RefPtr<Texture> made(Texture::createFromRgba(texture->image().rgba.data(), 3, 2));
    EXPECT_EQ(made->sourceFile(), "");
}

TEST_F(TextureCacheTest, FailedLoadIsReportedOnceAndRetriedOnlyWhenItCanSucceed) {
    struct Case {
        std::string name;
        bool fileExists;  // broken bytes on disk, or no file at all
    };
    for (const Case& c : {Case{"bad.png", true}, Case{TempAssetDir::uniqueName("nowhere", ".png"), false}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        const size_t decodes = cache.decodeCount();
        for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(cache.addImage(c.name), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("'" + c.name + "'"), std::string::npos) << log.lines()[0];
        EXPECT_EQ(cache.decodeCount() - decodes, c.fileExists ? 1u : 0u);

        // A missing file is looked for again (a photo may arrive later); a broken one is read
        // again only once its key has been removed.
        dir.write(c.name, pngOf(patternImage(2, 2)));
        if (c.fileExists) {
            EXPECT_EQ(cache.addImage(c.name), nullptr);
            cache.removeTextureForKey(c.name);
        }
        EXPECT_NE(cache.addImage(c.name), nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(TextureCacheTest, AsyncCallbacksArriveOnTheEngineThreadInRequestOrderAfterOneDecodePerFile) {
    struct Call {
        int tag;
        Texture* texture;
        bool onEngineThread;
    };
    std::vector<Call> calls;
    auto record = [&calls](int tag) {
        return [&calls, tag](Texture* t) { calls.push_back({tag, t, engine::isEngineThread()}); };
    };
    const std::string missing = TempAssetDir::uniqueName("missing", ".png");
    const size_t decodes = cache.decodeCount();
    cache.addImageAsync("a.png", record(1));
    cache.addImageAsync("sub/b.webp", record(2));
    cache.addImageAsync("a.png", record(3));
    cache.addImageAsync("./a.png", record(4));
    cache.addImageAsync(missing, record(5));
    cache.addImageAsync("bad.png", record(6));
    EXPECT_TRUE(calls.empty()) << "no callback may run inside addImageAsync";

    ASSERT_TRUE(pumpUntil([&] { return calls.size() == 6; }));
    Texture* a = cache.textureForKey("a.png");
    Texture* b = cache.textureForKey("sub/b.webp");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pixelsWide(), 4);
    std::vector<int> aOrder;
    for (const Call& call : calls) {
        EXPECT_TRUE(call.onEngineThread) << "tag " << call.tag;
        if (call.tag == 1 || call.tag == 3 || call.tag == 4) {
            aOrder.push_back(call.tag);
            EXPECT_EQ(call.texture, a);
        }
        if (call.tag == 2) {
            EXPECT_EQ(call.texture, b);
            EXPECT_EQ(call.texture->sourceFile(), "sub/b.webp");
        }
        if (call.tag >= 5) {
            EXPECT_EQ(call.texture, nullptr) << "tag " << call.tag;
        }
    }
    EXPECT_EQ(aOrder, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(cache.decodeCount() - decodes, 3u);  // a, b and the broken file, each once
    EXPECT_EQ(log.linesWith("'" + missing + "'").size(), 1u);
    EXPECT_EQ(log.linesWith("'bad.png'").size(), 1u);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(TextureCacheTest, CachedTextureCallsBackOnTheNextDrainAndStaysAliveUntilThen) {
    Texture* cached = cache.addImage("a.png");
    ASSERT_NE(cached, nullptr);
    const size_t decodes = cache.decodeCount();
    std::optional<int> width;
    cache.addImageAsync("a.png", [&width](Texture* t) { width = t ? t->pixelsWide() : -1; });
    EXPECT_FALSE(width.has_value());
    // Dropped from the cache before the callback runs: the request still holds it.
    cache.removeAll();
    engine::drainAutoreleasePool();
    engine::drainEngineThreadQueue();
    EXPECT_EQ(width, 3);
    EXPECT_EQ(cache.decodeCount(), decodes);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesSomeoneHolds) {
    Texture* a = cache.addImage("a.png");
    Texture* b = cache.addImage("sub/b.webp");
    ASSERT_TRUE(a && b);
    // Still in this frame's autorelease pool: the caller may not have retained them yet.
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 2u);

    RefPtr<Texture> holder(a);
    engine::drainAutoreleasePool();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureForKey("a.png"), a);
    EXPECT_EQ(cache.textureForKey("sub/b.webp"), nullptr);
    EXPECT_EQ(holder->pixelsWide(), 3);

    holder.reset();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 0u);
}

TEST_F(TextureCacheTest, KeptTexturesOutlivePurgesUntilRemovedOrRewritten) {
    dir.write("c.png", pngOf(patternImage(1, 1)));
    for (const char* name : {"a.png", "sub/b.webp", "c.png"}) ASSERT_NE(cache.addImage(name), nullptr);
    // A file not cached (or missing) is skipped: keeping never loads.
    cache.keep({"a.png", "./sub/b.webp", "c.png", "bad.png", "missing.png"});
    EXPECT_EQ(cache.textureCount(), 3u);
    engine::drainAutoreleasePool();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 3u);
    EXPECT_EQ(cache.textureForKey("bad.png"), nullptr);

    // Taken out by texture or by key, a kept texture goes at the next purge like any other.
    cache.removeTexture(cache.textureForKey("a.png"));
    cache.removeTextureForKey("sub/b.webp");
    const size_t decodes = cache.engineDecodeCount();
    Texture* a = cache.addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.engineDecodeCount(), decodes + 1);
    engine::drainAutoreleasePool();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureForKey("a.png"), nullptr);
    EXPECT_NE(cache.textureForKey("c.png"), nullptr);
    cache.removeAll();
    cache.addImage("c.png");
    engine::drainAutoreleasePool();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 0u);
}

TEST_F(TextureCacheTest, ASceneChangeDropsTheTexturesThatOnlyTheOldSceneUsed) {
    dir.write("old.png", pngOf(patternImage(8, 8)));
    dir.write("shared.png", pngOf(patternImage(6, 6)));
    dir.write("kept.png", pngOf(patternImage(5, 5)));
    auto& scenes = engine::SceneManager::instance();
    engine::Scene* first = engine::Scene::create();
    for (const char* name : {"old.png", "shared.png", "kept.png"}) first->addChild(engine::Sprite::create(name));
    cache.keep({"kept.png"});
    scenes.runWithScene(first);
    scenes.stepFrame(1.0f / 60.0f);

    engine::Scene* second = engine::Scene::create();
    second->addChild(engine::Sprite::create("shared.png"));
    scenes.replaceScene(second);
    scenes.stepFrame(1.0f / 60.0f);
    EXPECT_EQ(cache.textureForKey("old.png"), nullptr) << "nothing uses it any more";
    EXPECT_NE(cache.textureForKey("shared.png"), nullptr) << "the new scene draws it";
    EXPECT_NE(cache.textureForKey("kept.png"), nullptr) << "held by keep()";
    scenes.reset();
}

TEST_F(TextureCacheTest, RemovesByTextureByKeyAndForADeletedFile) {
    Texture* a = cache.addImage("a.png");
    Texture* b = cache.addImage("sub/b.webp");
    dir.write("c.png", pngOf(patternImage(1, 1)));
    Texture* c = cache.addImage("c.png");
    ASSERT_TRUE(a && b && c);

    cache.removeTexture(a);
    EXPECT_EQ(cache.textureForKey("a.png"), nullptr);
    EXPECT_EQ(cache.textureForKey("sub/b.webp"), b);
    cache.removeTextureForKey("sub/b.webp");
    EXPECT_EQ(cache.textureForKey("sub/b.webp"), nullptr);

    dir.remove("c.png");
    EXPECT_EQ(cache.textureForKey("c.png"), c);
    cache.removeTextureForKey("c.png");
    EXPECT_EQ(cache.textureForKey("c.png"), nullptr);
    EXPECT_EQ(cache.textureCount(), 0u);
}

TEST_F(TextureCacheTest, RequestAfterShutdownIsServedByANewWorker) {
    cache.addImageAsync("a.png", [](Texture*) {});
    cache.shutdown();  // the first request may be dropped before it started
    engine::drainEngineThreadQueue();
    Texture* got = nullptr;
    cache.addImageAsync("a.png", [&got](Texture* t) { got = t; });
    ASSERT_TRUE(pumpUntil([&] { return got != nullptr; }));
    EXPECT_EQ(got->pixelsHigh(), 2);
}

}  // namespace

TEST_F(TextureCacheTest, PrefetchFinishesOnceEveryFileHasArrivedAndHoldsThemUntilTheNext) {
    const std::string missing = TempAssetDir::uniqueName("missing", ".png");
    int done = 0;
    const size_t decodes = cache.decodeCount();
    cache.prefetch({"a.png", "sub/b.webp", missing, "bad.png"}, [&done] { ++done; });
    EXPECT_EQ(done, 0) << "nothing finishes inside the call";
    EXPECT_GT(cache.prefetchPending(), 0u);
    ASSERT_TRUE(pumpUntil([&] { return done > 0; }));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cache.prefetchPending(), 0u);
    EXPECT_EQ(cache.decodeCount() - decodes, 3u);  // a, b and the broken file
    // Nobody but the prefetch holds them, and a scene change's clean-up keeps them.
    engine::drainAutoreleasePool();
    cache.removeUnusedTextures();
    ASSERT_NE(cache.textureForKey("a.png"), nullptr);
    ASSERT_NE(cache.textureForKey("sub/b.webp"), nullptr);

    // A prefetch of what is cached decodes nothing and still finishes, on the next drain; it
    // lets go of what the one before held.
    int again = 0;
    cache.prefetch({"a.png"}, [&again] { ++again; });
    EXPECT_EQ(again, 0);
    ASSERT_TRUE(pumpUntil([&] { return again > 0; }));
    EXPECT_EQ(cache.decodeCount() - decodes, 3u);
    engine::drainAutoreleasePool();
    cache.removeUnusedTextures();
    EXPECT_NE(cache.textureForKey("a.png"), nullptr);
    EXPECT_EQ(cache.textureForKey("sub/b.webp"), nullptr);

    // An empty list finishes too.
    int empty = 0;
    cache.prefetch({}, [&empty] { ++empty; });
    ASSERT_TRUE(pumpUntil([&] { return empty > 0; }));
}

TEST_F(TextureCacheTest, ALoadOfAFileStillQueuedForThePrefetchDecodesItOnceNow) {
    // Every worker is busy with a large picture while the small file waits behind them.
    static_assert(TextureCache::kWorkerCount == 2, "one large picture per worker");
    dir.write("large.png", pngOf(patternImage(2048, 2048)));
    dir.write("large2.png", pngOf(patternImage(2048, 2047)));
    int done = 0;
    Texture* arrived = nullptr;
    const size_t decodes = cache.decodeCount();
    cache.prefetch({"large.png", "large2.png", "a.png"}, [&done] { ++done; });
    cache.addImageAsync("a.png", [&arrived](Texture* t) { arrived = t; });
    Texture* now = cache.addImage("a.png");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->pixelsWide(), 3);
    ASSERT_TRUE(pumpUntil([&] { return done > 0 && arrived; }));
    EXPECT_EQ(arrived, now);
    EXPECT_EQ(cache.decodeCount() - decodes, 3u) << "each file once";
}

TEST_F(TextureCacheTest, WaitingUntilIdleHandsEveryQueuedDecodeToTheNextDrain) {
    EXPECT_TRUE(cache.waitUntilIdle(std::chrono::milliseconds(0))) << "nothing queued, nothing to wait for";
    dir.write("large.png", pngOf(patternImage(1024, 1024)));
    std::vector<std::string> arrived;
    for (const char* name : {"large.png", "a.png", "sub/b.webp", "bad.png"})
        cache.addImageAsync(name, [&arrived, name](Texture*) { arrived.push_back(name); });
    ASSERT_TRUE(cache.waitUntilIdle(std::chrono::seconds(20)));
    EXPECT_TRUE(arrived.empty()) << "call-backs run on the engine thread's drain only";
    engine::drainEngineThreadQueue();
    EXPECT_EQ(arrived.size(), 4u);
}

TEST_F(TextureCacheTest, WaitingWithoutBackgroundLoadsStillWaitsForEveryLoadSomethingAskedForOrdinarily) {
    dir.write("large.png", pngOf(patternImage(1536, 1536)));
    dir.write("sheet.png", pngOf(patternImage(512, 512)));
    std::vector<std::string> arrived;
    auto note = [&arrived](const char* name) { return [&arrived, name](Texture*) { arrived.push_back(name); }; };
    // Background only: a prefetch and a sheet's load; nothing is left that the wait must cover.
    cache.prefetch({"sheet.png"});
    cache.addImageInBackground("large.png", note("large"));
    EXPECT_TRUE(cache.waitUntilIdle(std::chrono::milliseconds(0), false));

    // An ordinary request joining the slow pending background decode, and a quick ordinary load
    // of its own, are both waited for: their call-backs run at the next drain.
    cache.addImageAsync("large.png", note("large again"));
    cache.addImageAsync("a.png", note("a"));
    ASSERT_TRUE(cache.waitUntilIdle(std::chrono::seconds(20), false));
    engine::drainEngineThreadQueue();
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(arrived, (std::vector<std::string>{"a", "large", "large again"}));
    ASSERT_TRUE(cache.waitUntilIdle(std::chrono::seconds(20)));
    engine::drainEngineThreadQueue();
    EXPECT_EQ(cache.prefetchPending(), 0u) << "the full wait covers the background loads";
}

// --- textures whose pixels are decoded on a worker ----------------------------------------------

namespace {
// Whether a 4 x 4 frame cleared to black stays black with the texture drawn over all of it.
bool drawsNothing(const Texture* texture) {
    engine::SoftwareRenderer renderer({4, 4});
    renderer.beginFrame({0, 0, 0, 255});
    const engine::Vec2 corners[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    renderer.drawQuad(texture, corners, engine::Rect(0, 0, texture->pixelsWide(), texture->pixelsHigh()),
                      {255, 255, 255, 255}, engine::BlendMode::Normal);
    const engine::Image frame = renderer.readPixels();
    for (size_t i = 0; i < frame.rgba.size(); i += 4)
        if (frame.rgba[i] || frame.rgba[i + 1] || frame.rgba[i + 2]) return false;
    return true;
}
}  // namespace

TEST_F(TextureCacheTest, DeferredTextureHasItsSizeAtOnceAndItsPixelsAfterADrainWithoutAnEngineDecode) {
    dir.write("big.png", pngOf(patternImage(300, 200)));
    dir.write("big.webp", encodeWebpFixture(patternImage(120, 90), WebpKind::Lossy));
    struct Case {
        const char* name;
        int width, height;
    };
    for (const Case& c : {Case{"big.png", 300, 200}, Case{"big.webp", 120, 90}}) {
        SCOPED_TRACE(c.name);
        const size_t engineDecodes = cache.engineDecodeCount();
        RefPtr<Texture> texture(cache.addImageDeferred(c.name));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->pixelsWide(), c.width);
        EXPECT_EQ(texture->pixelsHigh(), c.height);
        EXPECT_FALSE(texture->hasPixels());
        EXPECT_TRUE(drawsNothing(texture.get()));
        EXPECT_EQ(cache.addImageDeferred(c.name), texture.get()) << "one texture per file";
        const uint32_t revision = texture->revision();

        ASSERT_TRUE(cache.waitUntilIdle(std::chrono::seconds(20)));
        engine::drainEngineThreadQueue();
        ASSERT_TRUE(texture->hasPixels());
        EXPECT_EQ(texture->image().width, c.width);
        EXPECT_NE(texture->revision(), revision) << "the backend must upload the new pixels";
        EXPECT_FALSE(drawsNothing(texture.get()));
        EXPECT_EQ(cache.addImage(c.name), texture.get()) << "a later load shares the pixels";
        EXPECT_EQ(cache.engineDecodeCount(), engineDecodes);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TextureCacheTest, DeferredTextureNeededNowOrFailingOrDroppedEarlyStaysSound) {
    // A whole PNG header whose image data is cut off: the size reads, the decode fails.
    std::vector<uint8_t> cut = pngOf(patternImage(64, 64));
    cut.resize(40);
    const std::string broken = TempAssetDir::uniqueName("cut", ".png");
    dir.write(broken, cut);
    dir.write("needed.png", pngOf(patternImage(30, 20)));
    dir.write("dropped.png", pngOf(patternImage(40, 10)));

    // A failed decode: drawn as nothing, reported once, and gone from the cache.
    RefPtr<Texture> failed(cache.addImageDeferred(broken));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->pixelsWide(), 64);
    ASSERT_TRUE(pumpUntil([&] { return !log.linesWith(broken).empty(); }));
    engine::drainEngineThreadQueue();
    EXPECT_FALSE(failed->hasPixels());
    EXPECT_TRUE(drawsNothing(failed.get()));
    EXPECT_EQ(cache.textureForKey(broken), nullptr);
    EXPECT_EQ(cache.addImageDeferred(broken), nullptr);
    EXPECT_EQ(cache.addImage(broken), nullptr);
    EXPECT_EQ(log.linesWith(broken).size(), 1u);

    // Asked for by a sync load before the worker is done: the pixels are there on return.
    RefPtr<Texture> needed(cache.addImageDeferred("needed.png"));
    ASSERT_NE(needed, nullptr);
    EXPECT_EQ(cache.addImage("needed.png"), needed.get());
    EXPECT_TRUE(needed->hasPixels());

    // Removed from the cache before its pixels arrive (its file rewritten): whoever holds it still
    // gets them, and the file's next request is a texture of its own with the new file's pixels.
    RefPtr<Texture> dropped(cache.addImageDeferred("dropped.png"));
    ASSERT_NE(dropped, nullptr);
    cache.removeTextureForKey("dropped.png");
    engine::Image inverted = patternImage(40, 10);
    for (uint8_t& byte : inverted.rgba) byte = static_cast<uint8_t>(255 - byte);
    inverted.rgba[3] = 255;  // an opaque first pixel, whose colour survives the encoding exactly
    // Replaced whole, as the game's files are, so that the decode on its way reads one or the other.
    dir.write("dropped.tmp", pngOf(inverted));
    std::filesystem::rename(dir.path() + "/dropped.tmp", dir.path() + "/dropped.png");
    RefPtr<Texture> rewritten(cache.addImageDeferred("dropped.png"));
    ASSERT_NE(rewritten, nullptr);
    EXPECT_NE(rewritten, dropped);
    ASSERT_TRUE(cache.waitUntilIdle(std::chrono::seconds(20)));
    engine::drainEngineThreadQueue();
    ASSERT_TRUE(rewritten->hasPixels());
    EXPECT_TRUE(rewritten->image().rgba == inverted.rgba) << "the new file's pixels, not the old";
    EXPECT_EQ(cache.textureForKey("dropped.png"), rewritten.get());
    cache.removeTextureForKey("dropped.png");
    engine::drainEngineThreadQueue();
    EXPECT_TRUE(dropped->hasPixels());
    EXPECT_EQ(cache.textureForKey("dropped.png"), nullptr);
    Texture* again = cache.addImage("dropped.png");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, dropped.get());

    // Nobody holds one that is dropped early: its decode finishes harmlessly.
    EXPECT_NE(cache.addImageDeferred("sub/b.webp"), nullptr);
    cache.removeTextureForKey("sub/b.webp");
    engine::drainAutoreleasePool();
    ASSERT_TRUE(cache.waitUntilIdle(std::chrono::seconds(20)));
    engine::drainEngineThreadQueue();
    EXPECT_EQ(log.lines().size(), 1u) << "only the cut file was reported";
}

TEST_F(TextureCacheTest, WorkRunsOnAWorkerAndItsCallBackOnTheEngineThreadOnce) {
    const std::thread::id engineThread = std::this_thread::get_id();
    std::thread::id workedOn;
    int calls = 0;
    bool doneOnEngineThread = false;
    const size_t decodes = cache.decodeCount();
    cache.runOnWorker([&workedOn] { workedOn = std::this_thread::get_id(); },
                      [&] {
                          ++calls;
                          doneOnEngineThread = std::this_thread::get_id() == engineThread;
                      });
    // Waiting until idle covers the work: its call-back is then on the queue.
    ASSERT_TRUE(cache.waitUntilIdle(std::chrono::seconds(5)));
    EXPECT_EQ(calls, 0);
    engine::drainEngineThreadQueue();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(doneOnEngineThread);
    EXPECT_NE(workedOn, engineThread);
    EXPECT_NE(workedOn, std::thread::id());
    engine::drainEngineThreadQueue();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cache.decodeCount(), decodes) << "work is not counted as a decode";
}

TEST_F(TextureCacheTest, WorkDroppedByAShutdownBeforeItStartedNeverCallsBack) {
    // Every worker is kept busy, so the last job is still queued when the shutdown comes.
    std::atomic<bool> release{false};
    std::atomic<size_t> started{0};
    int calls = 0;
    for (size_t i = 0; i < TextureCache::kWorkerCount; ++i)
        cache.runOnWorker(
            [&release, &started] {
                ++started;
                while (!release) std::this_thread::yield();
            },
            [&calls] { ++calls; });
    while (started < TextureCache::kWorkerCount) std::this_thread::yield();
    bool queuedDone = false;
    cache.runOnWorker([] {}, [&queuedDone] { queuedDone = true; });
    std::thread unblock([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    cache.shutdown();
    unblock.join();
    engine::drainEngineThreadQueue();
    EXPECT_EQ(calls, static_cast<int>(TextureCache::kWorkerCount));
    EXPECT_FALSE(queuedDone);
}
