#pragma once
// The shared texture store. Textures are keyed by the resolved path of their file, so two names
// of one file share one texture, and each remembers the name it was first loaded under. Images
// load on the engine thread (addImage) or are decoded on worker threads and turned into textures
// on the engine thread (addImageAsync). Every function except the workers' own is for the engine
// thread only.

#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class TextureCache {
public:
    // The one texture cache of the process.
    static TextureCache& instance();

    // The cached texture for the file, loading it now when needed; nullptr when the file is
    // missing or not an image (reported once per file, and a broken file is not read again until
    // its key is removed).
    Texture* addImage(const std::string& name);
    // Decodes the file on the worker thread, then calls back on the engine thread with the texture
    // (nullptr on failure). Requests for one file decode it once and call back in request order;
    // an already cached texture calls back on the next drain, never inside this call.
    void addImageAsync(const std::string& name, std::function<void(Texture*)> callback) {
        requestAsync(name, std::move(callback), false);
    }
    // The same for a load that nothing on screen waits for (a sheet for later scenes, which a
    // frame that needs it early finishes on the spot): waitUntilIdle may leave it out. A request
    // for the file that is not a background one makes its decode an ordinary one.
    void addImageInBackground(const std::string& name, std::function<void(Texture*)> callback) {
        requestAsync(name, std::move(callback), true);
    }
    // The cached texture for the file at once, without decoding on this thread: when it is not
    // cached yet its size is read from the file's header and its pixels are decoded on a worker,
    // arriving at a later drain (it is drawn as nothing until then; a failed decode is reported
    // once and the texture stays without pixels). A later addImage of the file decodes here what
    // has not arrived. nullptr when the file is missing or its header is not an image's.
    Texture* addImageDeferred(const std::string& name);

    // Decodes on the worker every file that is not cached yet, so that a scene made later finds
    // them all ready; `done` runs on the engine thread once each has arrived or failed (on the
    // next drain when all are cached already). The textures are held until the next prefetch, so
    // a scene change that drops unused textures keeps them. They are background loads.
    void prefetch(const std::vector<std::string>& names, std::function<void()> done = {});
    // Files of the last prefetch that have not arrived yet.
    size_t prefetchPending() const;
    // Lets go of the last prefetch's textures (the player went elsewhere): they are dropped with
    // the other unused textures, and what is still on its way is not held either.
    void releasePrefetch();

    // Holds the cached textures of the files (those not cached are skipped) through every purge
    // of unused textures until removeAll: a scene the player comes back to keeps its pixels.
    void keep(const std::vector<std::string>& names);
    // Ends keep()'s hold on the files: the next purge drops those nothing else uses.
    void unkeep(const std::vector<std::string>& names);

    // The cached texture for the file, or nullptr; never loads.
    Texture* textureForKey(const std::string& name) const;
    // The absolute file path under which the texture is cached (async callbacks tell their files
    // apart by it); empty when it is not cached.
    std::string keyForTexture(const Texture* texture) const;
    // Drops the cache's reference to the texture.
    void removeTexture(Texture* texture);
    // Drops the texture of the file and forgets an earlier failure to load it.
    void removeTextureForKey(const std::string& name);
    // Drops every texture that nobody but the cache holds (scene changes call this).
    void removeUnusedTextures();
    // Drops every texture and every remembered failure; pending async loads still call back.
    void removeAll();
    // Runs `work` on a worker thread between the decodes, then `done` on the engine thread. The
    // work must touch no engine object (reference counts are not atomic): it reads pixels the
    // caller keeps alive until `done` runs, and its captures are destroyed on the worker. `done`
    // never leaves the engine thread. waitUntilIdle waits for it as for a background decode; after
    // a shutdown that dropped it before it started, `done` never runs.
    void runOnWorker(std::function<void()> work, std::function<void()> done);

    // Number of cached textures.
    size_t textureCount() const { return m_textures.size(); }
    // Images decoded so far, sync and async (diagnostics; tests check duplicates decode once).
    size_t decodeCount() const { return m_decodeCount.load(); }
    // Of those, the images decoded on the engine thread, inside the frame that asked for them.
    size_t engineDecodeCount() const { return m_engineDecodeCount; }

    // Worker threads that decode asynchronous loads side by side.
    static constexpr size_t kWorkerCount = 2;

    // Waits until every queued decode has been handed to the engine thread (its callback then
    // runs at the next drain), or until `limit` has passed; true when nothing is left. Headless
    // runs call it before each frame so that virtual time, which runs faster than the workers,
    // sees every load arrive at the same frame on any machine. With `includeBackground` false it
    // does not wait for background loads (addImageInBackground).
    bool waitUntilIdle(std::chrono::milliseconds limit, bool includeBackground = true);

    // Stops the worker threads and waits for them; queued decodes that did not start are dropped
    // and their callbacks never run. A later addImageAsync starts new workers.
    void shutdown();

    // Stops the workers (at exit) before the textures are released.
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    struct Job {
        std::string key;   // resolved path
        std::string name;  // as requested, for the log line and the texture's source file
        bool background = false;
        std::function<void()> work;  // set for runOnWorker's jobs, whose key is "work:" and a number
    };

    TextureCache();
    // The key of a file that exists now; empty when it does not.
    static std::string keyFor(const std::string& name);
    // Every key the name may have been cached under, also for a file deleted since.
    static std::vector<std::string> lookupKeys(const std::string& name);
    // Removes the file's decode from the worker's queue if it has not started; true when it did.
    bool takeQueuedJob(const std::string& key);
    void requestAsync(const std::string& name, std::function<void(Texture*)> callback, bool background);
    // Puts the file's decode on the workers' queue (the caller has made sure none is pending).
    void queueDecode(const std::string& key, const std::string& name, bool background = false);
    // Puts a job on the workers' queue and makes sure they run.
    void queueJob(Job job);
    // A pending decode of the file is waited for from now on (see waitUntilIdle).
    void makeForeground(const std::string& key);
    // Gives a texture awaiting its pixels the decoded image; false (and the failure line) when the
    // image is missing or not the size the header promised.
    static bool fillAwaiting(Texture* texture, std::optional<Image>& image, const std::string& name,
                             std::string& failure);
    void startWorkers();
    void workerLoop();
    void finishAsync(const std::string& key, const std::string& name, std::shared_ptr<std::optional<Image>> image,
                     const std::string& failure);
    Texture* store(const std::string& key, Image image, const std::string& name);
    void reportMissing(const std::string& name);

    // Engine thread only.
    std::map<std::string, RefPtr<Texture>> m_textures;
    std::set<std::string> m_brokenKeys;                                           // files that exist but did not decode
    std::map<std::string, std::vector<std::function<void(Texture*)>>> m_pending;  // key -> callbacks
    struct Prefetch {
        size_t remaining = 0;
        std::function<void()> done;
        std::vector<RefPtr<Texture>> held;
        bool released = false;
    };
    std::shared_ptr<Prefetch> m_prefetch;  // the last prefetch; earlier ones still finish
    std::map<std::string, RefPtr<Texture>> m_kept;
    // Textures handed out by addImageDeferred whose pixels have not arrived, by key. They are
    // held here so that the pixels still reach whoever holds one after the cache dropped it.
    std::map<std::string, RefPtr<Texture>> m_awaiting;
    size_t m_engineDecodeCount = 0;                           // key -> texture held by keep()
    std::map<std::string, std::function<void()>> m_workDone;  // runOnWorker's call-backs by job key
    uint64_t m_workCount = 0;

    // Shared with the worker.
    std::mutex m_jobLock;
    std::condition_variable m_jobReady;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::vector<Job> m_decoding;        // jobs taken by a worker and not yet handed over
    std::condition_variable m_jobDone;  // a job was handed over
    std::vector<std::thread> m_workers;
    std::atomic<size_t> m_decodeCount{0};
};

}  // namespace engine
