#include "engine/render/TextureCache.h"

#include "engine/core/EngineThread.h"
#include "engine/core/Log.h"
#include "engine/render/ImageDecoder.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// Keys are absolute and normalised so that "a/../b.png", "./b.png" and "b.png" found in the same
// directory share one texture, and so that the worker can read a key without the search path.
std::string normalisedPath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return std::filesystem::path(path).lexically_normal().string();
    return absolute.lexically_normal().string();
}

std::string missingLine(const std::string& name) {
    return "image file not found: '" + name + "'";
}

// Reads a resolved file and decodes it; the failure line names the file as it was asked for.
std::optional<Image> loadKey(const std::string& key, const std::string& name, std::string& failure) {
    std::optional<std::vector<uint8_t>> bytes = Files::instance().readAll(key);
    if (!bytes) {
        failure = "cannot read image file '" + name + "'";
        return std::nullopt;
    }
    return ImageDecoder::decode(bytes->data(), bytes->size(), name, failure);
}

}  // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() {
    // The worker reads through Files; constructing it first makes it outlive this cache, whose
    // destructor waits for the worker at exit.
    Files::instance();
}

TextureCache::~TextureCache() {
    shutdown();
}

std::string TextureCache::keyFor(const std::string& name) {
    std::string path = Files::instance().fullPathForFilename(name);
    return path.empty() ? std::string() : normalisedPath(path);
}

std::vector<std::string> TextureCache::lookupKeys(const std::string& name) {
    if (std::string key = keyFor(name); !key.empty()) return {key};
    // The file may have been deleted since it was cached (an imported photo replaced): rebuild
    // the keys it could have had from the search path.
    if (name.empty()) return {};
    if (name.front() == '/') return {normalisedPath(name)};
    std::vector<std::string> keys;
    for (const std::string& dir : Files::instance().searchPaths())
        keys.push_back(normalisedPath(dir.empty() ? name : dir + "/" + name));
    return keys;
}

void TextureCache::reportMissing(const std::string& name) {
    logOnce(missingLine(name));
}

Texture* TextureCache::store(const std::string& key, Image image, const std::string& name) {
    Texture* texture = Texture::create(std::move(image));
    if (texture) {
        texture->setSourceFile(name);
        m_textures[key] = texture;
    }
    return texture;
}

Texture* TextureCache::addImage(const std::string& name) {
    const std::string key = keyFor(name);
    if (key.empty()) {
        reportMissing(name);
        return nullptr;
    }
    Texture* awaiting = nullptr;
    if (auto it = m_textures.find(key); it != m_textures.end()) {
        if (it->second->hasPixels()) return it->second.get();
        awaiting = it->second.get();  // handed out deferred: its pixels are needed now
    }
    if (m_brokenKeys.count(key)) return nullptr;
    // A file still waiting in the worker's queue (a prefetch not finished yet) is taken out of
    // it and decoded here, once; its callbacks get this texture on the next drain.
    const bool takenFromQueue = takeQueuedJob(key);
    std::string failure;
    std::optional<Image> image = loadKey(key, name, failure);
    ++m_decodeCount;
    ++m_engineDecodeCount;
    Texture* texture = nullptr;
    if (awaiting) {
        // A decode already running on a worker finds the pixels there and is dropped.
        m_awaiting.erase(key);
        if (fillAwaiting(awaiting, image, name, failure)) {
            texture = awaiting;
        } else {
            logLine(failure);
            m_brokenKeys.insert(key);
            m_textures.erase(key);
        }
    } else if (!image) {
        logLine(failure);
        m_brokenKeys.insert(key);
    } else {
        texture = store(key, std::move(*image), name);
    }
    if (takenFromQueue) {
        auto none = std::make_shared<std::optional<Image>>();
        // Any failure was reported above.
        runOnEngineThread([this, key, name, none] { finishAsync(key, name, none, std::string()); });
    }
    return texture;
}

namespace {
// Reads the pixel size from the start of the file at the key, without decoding.
bool readHeaderSize(const std::string& key, int& width, int& height) {
    // A file with a queued save (a photo just imported) is read as the save leaves it, as every
    // other read of the engine's files is.
    FileWriter::instance().waitFor(key);
    std::FILE* f = std::fopen(key.c_str(), "rb");
    if (!f) return false;
    uint8_t head[ImageDecoder::kHeaderBytes];
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return ImageDecoder::headerSize(head, got, width, height);
}
}  // namespace

Texture* TextureCache::addImageDeferred(const std::string& name) {
    const std::string key = keyFor(name);
    if (key.empty()) {
        reportMissing(name);
        return nullptr;
    }
    if (auto it = m_textures.find(key); it != m_textures.end()) return it->second.get();
    if (m_brokenKeys.count(key)) return nullptr;
    // An earlier deferred texture of the file was dropped (the file rewritten) while its decode
    // is still on its way, and that decode may hold the old bytes: this one is decoded now, and
    // the earlier one still gets the pixels of its own decode.
    if (m_awaiting.count(key)) {
        std::string failure;
        std::optional<Image> image = loadKey(key, name, failure);
        ++m_decodeCount;
        ++m_engineDecodeCount;
        if (image) return store(key, std::move(*image), name);
        logLine(failure);
        m_brokenKeys.insert(key);
        return nullptr;
    }
    int width = 0, height = 0;
    if (!readHeaderSize(key, width, height)) {
        logLine("cannot decode image '" + name + "': not a WebP or PNG header of an acceptable size");
        m_brokenKeys.insert(key);
        return nullptr;
    }
    Texture* texture = Texture::createAwaitingPixels(width, height);
    if (!texture) return nullptr;
    texture->setSourceFile(name);
    m_textures[key] = texture;
    m_awaiting[key] = texture;
    // A decode already on its way (a prefetch) brings the pixels; otherwise one is queued.
    if (!m_pending.count(key)) {
        m_pending[key];
        queueDecode(key, name);
    } else {
        makeForeground(key);
    }
    return texture;
}

bool TextureCache::fillAwaiting(Texture* texture, std::optional<Image>& image, const std::string& name,
                                std::string& failure) {
    if (!image) return false;
    if (image->width != texture->pixelsWide() || image->height != texture->pixelsHigh()) {
        failure = "cannot decode image '" + name + "': its pixels are " + std::to_string(image->width) + " x " +
                  std::to_string(image->height) + ", not the " + std::to_string(texture->pixelsWide()) + " x " +
                  std::to_string(texture->pixelsHigh()) + " of its header";
        return false;
    }
    texture->setImage(std::move(*image));
    image.reset();
    return true;
}

bool TextureCache::takeQueuedJob(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_jobLock);
    const auto job = std::find_if(m_jobs.begin(), m_jobs.end(), [&key](const Job& j) { return j.key == key; });
    if (job == m_jobs.end()) return false;
    m_jobs.erase(job);
    return true;
}

void TextureCache::requestAsync(const std::string& name, std::function<void(Texture*)> callback, bool background) {
    const std::string key = keyFor(name);
    if (key.empty() || m_brokenKeys.count(key)) {
        if (key.empty()) reportMissing(name);
        runOnEngineThread([cb = std::move(callback)] {
            if (cb) cb(nullptr);
        });
        return;
    }
    // A pending load is joined before the cache is consulted, so that callbacks for one file keep
    // their request order even when a sync load cached it meanwhile.
    if (auto pending = m_pending.find(key); pending != m_pending.end()) {
        pending->second.push_back(std::move(callback));
        if (!background) makeForeground(key);
        return;
    }
    if (auto it = m_textures.find(key); it != m_textures.end()) {
        // The captured reference keeps the texture alive until the callback has run, even if the
        // cache drops it first.
        runOnEngineThread([cb = std::move(callback), texture = it->second] {
            if (cb) cb(texture.get());
        });
        return;
    }
    m_pending[key].push_back(std::move(callback));
    queueDecode(key, name, background);
}

void TextureCache::queueDecode(const std::string& key, const std::string& name, bool background) {
    queueJob({key, name, background, {}});
}

void TextureCache::queueJob(Job job) {
    {
        std::lock_guard<std::mutex> lock(m_jobLock);
        m_jobs.push_back(std::move(job));
    }
    startWorkers();
    m_jobReady.notify_one();
}

void TextureCache::prefetch(const std::vector<std::string>& names, std::function<void()> done) {
    auto batch = std::make_shared<Prefetch>();
    batch->done = std::move(done);
    // Counted as one more until every request is made, so that nothing finishes it early.
    batch->remaining = names.size() + 1;
    m_prefetch = batch;
    auto arrived = [batch](Texture* texture) {
        if (texture && !batch->released) batch->held.emplace_back(texture);
        if (--batch->remaining == 0 && batch->done) batch->done();
    };
    // A prefetch is for a scene made later: nothing on screen waits for it.
    for (const std::string& name : names) addImageInBackground(name, arrived);
    runOnEngineThread([arrived] { arrived(nullptr); });
}

void TextureCache::releasePrefetch() {
    if (!m_prefetch) return;
    m_prefetch->released = true;
    m_prefetch->held.clear();
}

size_t TextureCache::prefetchPending() const {
    return m_prefetch && m_prefetch->remaining > 0 ? m_prefetch->remaining - 1 : 0;
}

void TextureCache::runOnWorker(std::function<void()> work, std::function<void()> done) {
    const std::string key = "work:" + std::to_string(++m_workCount);
    m_workDone[key] = std::move(done);
    queueJob({key, key, true, std::move(work)});
}

void TextureCache::startWorkers() {
    while (m_workers.size() < kWorkerCount) m_workers.emplace_back(&TextureCache::workerLoop, this);
}

void TextureCache::makeForeground(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_jobLock);
    for (Job& job : m_jobs)
        if (job.key == key) job.background = false;
    for (Job& job : m_decoding)
        if (job.key == key) job.background = false;
}

bool TextureCache::waitUntilIdle(std::chrono::milliseconds limit, bool includeBackground) {
    auto waitedFor = [includeBackground](const Job& job) { return includeBackground || !job.background; };
    std::unique_lock<std::mutex> lock(m_jobLock);
    return m_jobDone.wait_for(lock, limit, [&] {
        return m_workers.empty() || (std::none_of(m_jobs.begin(), m_jobs.end(), waitedFor) &&
                                     std::none_of(m_decoding.begin(), m_decoding.end(), waitedFor));
    });
}

void TextureCache::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_jobLock);
            m_jobReady.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_decoding.push_back({job.key, job.name, job.background, {}});
        }
        if (job.work) {
            job.work();
            job.work = nullptr;
            runOnEngineThread([this, key = job.key] {
                const auto done = m_workDone.find(key);
                if (done == m_workDone.end()) return;
                std::function<void()> call = std::move(done->second);
                m_workDone.erase(done);
                if (call) call();
            });
        } else {
            // The worker only decodes: Ref counts are not atomic, so textures are made and handed
            // out on the engine thread.
            std::string failure;
            auto image = std::make_shared<std::optional<Image>>(loadKey(job.key, job.name, failure));
            ++m_decodeCount;
            runOnEngineThread([this, key = job.key, name = job.name, image, failure = std::move(failure)] {
                finishAsync(key, name, image, failure);
            });
        }
        {
            std::lock_guard<std::mutex> lock(m_jobLock);
            const auto mine = std::find_if(m_decoding.begin(), m_decoding.end(),
                                           [&job](const Job& j) { return j.key == job.key; });
            if (mine != m_decoding.end()) m_decoding.erase(mine);
        }
        m_jobDone.notify_all();
    }
}

void TextureCache::finishAsync(const std::string& key, const std::string& name,
                               std::shared_ptr<std::optional<Image>> image, const std::string& failure) {
    std::vector<std::function<void(Texture*)>> callbacks;
    if (auto pending = m_pending.find(key); pending != m_pending.end()) {
        callbacks = std::move(pending->second);
        m_pending.erase(pending);
    }
    RefPtr<Texture> texture;
    RefPtr<Texture> awaiting;
    if (auto a = m_awaiting.find(key); a != m_awaiting.end()) {
        awaiting = a->second;
        m_awaiting.erase(a);
    }
    const auto cached = m_textures.find(key);
    const bool awaitingCached = awaiting && cached != m_textures.end() && cached->second == awaiting;
    std::string why = failure;
    if (awaiting && fillAwaiting(awaiting.get(), *image, name, why)) {
        // The texture handed out deferred has its pixels, also when the cache dropped it meanwhile
        // (its holders still draw it); callbacks get the cached texture when there is one.
        texture = cached != m_textures.end() ? cached->second : awaiting;
    } else if (awaitingCached) {
        if (!why.empty()) logLine(why);
        m_brokenKeys.insert(key);
        m_textures.erase(cached);
    } else if (cached != m_textures.end()) {
        texture = cached->second;  // a sync load got there first; its texture is the shared one
    } else if (awaiting) {
        // Dropped from the cache before its pixels came, and they did not: nothing to hold.
        if (!why.empty()) logLine(why);
    } else if (*image) {
        texture = store(key, std::move(**image), name);
    } else {
        if (!failure.empty()) logLine(failure);
        m_brokenKeys.insert(key);
    }
    // Held locally so that a callback removing the texture from the cache does not free it under
    // the callbacks after it.
    for (auto& cb : callbacks)
        if (cb) cb(texture.get());
}

Texture* TextureCache::textureForKey(const std::string& name) const {
    for (const std::string& key : lookupKeys(name))
        if (auto it = m_textures.find(key); it != m_textures.end()) return it->second.get();
    return nullptr;
}

std::string TextureCache::keyForTexture(const Texture* texture) const {
    if (!texture) return {};
    for (const auto& [key, held] : m_textures)
        if (held.get() == texture) return key;
    return {};
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    std::erase_if(m_textures, [texture](const auto& entry) { return entry.second.get() == texture; });
    std::erase_if(m_kept, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeTextureForKey(const std::string& name) {
    for (const std::string& key : lookupKeys(name)) {
        m_textures.erase(key);
        m_brokenKeys.erase(key);
        m_kept.erase(key);
    }
}

void TextureCache::keep(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const std::string key = keyFor(name);
        if (auto it = m_textures.find(key); !key.empty() && it != m_textures.end()) m_kept[key] = it->second;
    }
}

void TextureCache::unkeep(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        for (const std::string& key : lookupKeys(name)) m_kept.erase(key);
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(m_textures, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAll() {
    m_textures.clear();
    m_brokenKeys.clear();
    m_kept.clear();
    if (m_prefetch) m_prefetch->held.clear();
}

void TextureCache::shutdown() {
    std::deque<Job> dropped;
    {
        std::lock_guard<std::mutex> lock(m_jobLock);
        m_stopping = true;
        dropped.swap(m_jobs);
    }
    m_jobReady.notify_all();
    for (std::thread& worker : m_workers)
        if (worker.joinable()) worker.join();
    m_workers.clear();
    {
        std::lock_guard<std::mutex> lock(m_jobLock);
        m_stopping = false;
    }
    // Loads that never started will not call back; forgetting them lets a later request for the
    // same file start afresh instead of waiting on a decode that will never come. A texture still
    // awaiting such pixels leaves the cache, so that a later request decodes again.
    for (const Job& job : dropped) {
        m_workDone.erase(job.key);
        m_pending.erase(job.key);
        if (auto a = m_awaiting.find(job.key); a != m_awaiting.end()) {
            if (auto it = m_textures.find(job.key); it != m_textures.end() && it->second == a->second)
                m_textures.erase(it);
            m_awaiting.erase(a);
        }
    }
}

}  // namespace engine
