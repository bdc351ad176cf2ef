/*
 * Runs HTTP requests on one worker thread through libcurl's multi interface and hands the results
 * to the engine thread. send queues a job and starts or wakes the worker; workerLoop turns jobs
 * into transfers, drives them and posts deliver, which runs the callback. Under m_lock, m_live
 * holds the ids whose callback may still run and m_working those the worker has yet to finish.
 * cancel and shutdown take ids out of both, so a result already posted for such an id is dropped.
 */
#include "engine/network/HttpClient.h"

#include "engine/core/EngineThread.h"
#include "engine/network/CurlLibrary.h"
#include "engine/network/HttpUrl.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
using SteadyClock = std::chrono::steady_clock;

// Shared by the whole process, so a worker started again after shutdown does not repeat libcurl's
// global set-up.
std::once_flag g_curlInit;
}  // namespace

struct HttpClient::Job {
    HttpRequestId id = 0;
    HttpRequest request;
    HttpCallback done;
};

// A job while the worker runs it. Only the worker thread touches it.
struct HttpClient::Transfer {
    const CurlLibrary& curl;
    std::unique_ptr<Job> job;
    CURL* easy = nullptr;
    // libcurl keeps a pointer to this list and does not copy it, so it must outlive the easy
    // handle's use.
    curl_slist* headers = nullptr;
    std::string body;
    bool overCap = false;
    bool connected = false;
    // Time of the last sign of life: connection made, header line or body piece. The read time-out
    // in workerLoop is measured from it.
    SteadyClock::time_point lastData;
    char errorText[CURL_ERROR_SIZE] = {};

    explicit Transfer(const CurlLibrary& library) : curl(library) {}
    // The handle goes first because it still refers to the header list. It must already be out of
    // the multi handle by now.
    ~Transfer() {
        if (easy) curl.easyCleanup(easy);
        if (headers) curl.slistFreeAll(headers);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        t->lastData = SteadyClock::now();
        // The cap itself is allowed: with a cap of 1000 and 900 bytes held, a piece of 100 fits,
        // while one of 200 would make 1100 and ends the transfer.
        if (t->body.size() + n > t->job->request.maxBodyBytes) {
            t->overCap = true;
            return 0;  // stops the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }
    // Header contents are dropped, but their arrival counts as data for the read time-out.
    // Returning less than the full size would make libcurl abort.
    static size_t onHeader(char*, size_t size, size_t count, void* self) {
        static_cast<Transfer*>(self)->lastData = SteadyClock::now();
        return size * count;
    }
    // Runs once the connection stands, before the request goes out: from here the read
    // time-out counts instead of the connect time-out.
    static int onConnected(void* self, char*, char*, int, int) {
        auto* t = static_cast<Transfer*>(self);
        t->connected = true;
        t->lastData = SteadyClock::now();
        return CURL_PREREQFUNC_OK;
    }

    bool setUp() {
        easy = curl.easyInit();
        if (!easy) return false;
        const HttpRequest& r = job->request;
        curl.easySetopt(easy, CURLOPT_URL, r.url.c_str());
        // Lets workerLoop get back from a finished easy handle to its Transfer.
        curl.easySetopt(easy, CURLOPT_PRIVATE, this);
        curl.easySetopt(easy, CURLOPT_ERRORBUFFER, errorText);
        // Keeps libcurl from using signals for its time-outs, which do not mix with several
        // threads.
        curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl.easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl.easySetopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count()));
        curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalTimeout.count()));
        // Ends the transfer early when the server announces a length over the cap; onBody catches
        // bodies whose length is not announced.
        curl.easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
        curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl.easySetopt(easy, CURLOPT_WRITEDATA, this);
        curl.easySetopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl.easySetopt(easy, CURLOPT_HEADERDATA, this);
        curl.easySetopt(easy, CURLOPT_PREREQFUNCTION, &Transfer::onConnected);
        curl.easySetopt(easy, CURLOPT_PREREQDATA, this);
        if (r.method == HttpMethod::Post) {
            curl.easySetopt(easy, CURLOPT_POST, 1L);
            // libcurl reads the body from this memory without copying it, so the job must stay
            // with the transfer. The explicit size lets a body contain zero bytes.
            curl.easySetopt(easy, CURLOPT_POSTFIELDS, r.body.data());
            curl.easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            // No "100 continue" round trip: the bodies are small.
            headers = curl.slistAppend(headers, "Expect:");
        }
        for (const auto& [name, value] : r.headers) headers = curl.slistAppend(headers, (name + ": " + value).c_str());
        if (headers) curl.easySetopt(easy, CURLOPT_HTTPHEADER, headers);
        lastData = SteadyClock::now();
        return true;
    }

    // The response for a finished transfer: `error` is empty when curl completed it.
    HttpResponse response(CURLcode result) const {
        HttpResponse out;
        out.tag = job->request.tag;
        long status = 0;
        curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        out.statusCode = static_cast<int>(status);
        // Tested first because a stop from onBody reaches here as a plain write error, which would
        // hide the real reason.
        if (overCap || result == CURLE_FILESIZE_EXCEEDED) {
            out.error = "answer body over its cap of " + std::to_string(job->request.maxBodyBytes) + " bytes";
        } else if (result == CURLE_TOO_MANY_REDIRECTS) {
            out.error = "more than " + std::to_string(kMaxRedirects) + " redirects";
        } else if (result != CURLE_OK) {
            out.error = errorText[0] ? errorText : curl.easyStrerror(result);
        } else if (status < 200 || status >= 300) {
            // Any status outside 200 to 299 is a failure but keeps the body: a 404 gives "HTTP
            // status 404" together with the server's error page.
            out.error = "HTTP status " + std::to_string(status);
            out.body = body;
        } else {
            out.succeeded = true;
            out.body = body;
        }
        return out;
    }
};

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

// The worker must be joined before the members go; destroying a std::thread that is still joinable
// ends the program.
HttpClient::~HttpClient() {
    shutdown();
}

HttpRequestId HttpClient::send(HttpRequest request, HttpCallback done) {
    auto job = std::make_unique<Job>();
    std::unique_lock<std::mutex> lock(m_lock);
    const HttpRequestId id = m_nextId++;
    m_live.insert(id);
    // Once libcurl is known to be missing, every request fails at once with the same reason.
    const std::string problem = m_unavailable.empty() ? httpUrlProblem(request.url) : m_unavailable;
    if (!problem.empty()) {
        // deliver takes m_lock itself, so the lock is released before the refusal is handed over.
        // The id is in m_live but not in m_working: cancel still works on it, while waitUntilIdle
        // does not wait for it.
        lock.unlock();
        HttpResponse refused;
        refused.error = problem;
        refused.tag = request.tag;
        runOnEngineThread([this, id, done = std::move(done), refused] { deliver(id, done, refused); });
        return id;
    }
    m_working.insert(id);
    job->id = id;
    job->request = std::move(request);
    job->done = std::move(done);
    m_incoming.push_back(std::move(job));
    // True for the first request and again after shutdown has moved the thread out.
    if (!m_worker.joinable()) {
        m_stop = false;
        m_worker = std::thread([this] { workerLoop(); });
    }
    wakeWorker();
    return id;
}

void HttpClient::cancel(HttpRequestId id) {
    std::lock_guard<std::mutex> lock(m_lock);
    // An id that is unknown, already delivered or already cancelled is ignored.
    if (m_live.erase(id) == 0) return;
    if (m_working.erase(id) != 0) m_idle.notify_all();
    auto queued = std::find_if(m_incoming.begin(), m_incoming.end(), [id](const auto& j) { return j->id == id; });
    // A job still in the queue has no transfer yet, so removing it is enough. Otherwise the worker
    // has taken it and must drop it itself.
    if (queued != m_incoming.end()) {
        m_incoming.erase(queued);
        return;
    }
    m_cancelled.push_back(id);
    wakeWorker();
}

size_t HttpClient::pendingCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_live.size();
}

// Waits for the worker's part, not for the callbacks: on true, results may still be waiting for
// the engine thread. False means the limit passed first.
bool HttpClient::waitUntilIdle(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_idle.wait_for(lock, limit, [this] { return m_working.empty(); });
}

void HttpClient::finished(HttpRequestId id) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_working.erase(id) != 0) m_idle.notify_all();
}

void HttpClient::shutdown() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
        m_live.clear();
        m_working.clear();
        m_idle.notify_all();
        m_incoming.clear();
        m_cancelled.clear();
        wakeWorker();
        // The thread is taken out under the lock but joined outside it, because the worker needs
        // m_lock to see m_stop.
        worker.swap(m_worker);
    }
    if (worker.joinable()) worker.join();
}

void HttpClient::deliver(HttpRequestId id, HttpCallback done, HttpResponse response) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Removing the id decides who wins: after cancel or shutdown it is gone and the callback
        // does not run. The lock is released before the callback, so that may call send or cancel.
        if (m_live.erase(id) == 0) return;  // cancelled meanwhile
    }
    if (done) done(response);
}

// The caller holds m_lock, which keeps the worker from cleaning up the multi handle between the
// test and the call. While m_multi is still null no wake is needed, as the worker reads the queues
// before its first poll.
void HttpClient::wakeWorker() {
    if (m_multi) m_curl->multiWakeup(static_cast<CURLM*>(m_multi));
}

// The caller holds m_lock. The ids stay in m_live so that deliver still runs their callbacks.
void HttpClient::failQueued(const std::string& reason) {
    for (auto& job : m_incoming) {
        HttpResponse failed;
        failed.error = reason;
        failed.tag = job->request.tag;
        const HttpRequestId id = job->id;
        runOnEngineThread([this, id, done = std::move(job->done), failed] { deliver(id, done, failed); });
        m_working.erase(id);
    }
    m_incoming.clear();
    m_idle.notify_all();
}

void HttpClient::workerLoop() {
    // libcurl is opened here, on the worker, so that loading it and its libraries never holds
    // up a frame.
    std::string unavailable;
    const CurlLibrary* curl = CurlLibrary::get(unavailable);
    if (!curl) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_unavailable = "HTTP is unavailable: " + unavailable;
        failQueued(m_unavailable);
        return;
    }
    std::call_once(g_curlInit, [curl] { curl->globalInit(CURL_GLOBAL_DEFAULT); });
    CURLM* multi = curl->multiInit();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_curl = curl;
        m_multi = multi;
    }
    std::vector<std::unique_ptr<Transfer>> active;
    // Posts the result and then destroys the transfer, so `t` must not be used afterwards. The id
    // and callback are taken out first, and the handle leaves the multi handle before its
    // clean-up.
    auto finish = [&](Transfer* t, HttpResponse response) {
        curl->multiRemoveHandle(multi, t->easy);
        const HttpRequestId id = t->job->id;
        HttpCallback done = std::move(t->job->done);
        runOnEngineThread(
            [this, id, done = std::move(done), response = std::move(response)] { deliver(id, done, response); });
        // Comes after the posting, so whoever waitUntilIdle wakes can count on the result having
        // been handed over.
        finished(id);
        active.erase(std::find_if(active.begin(), active.end(), [t](const auto& a) { return a.get() == t; }));
    };

    while (true) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stop) {
                // Cleared under the lock so that wakeWorker cannot reach the handle once it is
                // cleaned up below.
                m_multi = nullptr;
                break;
            }
            for (auto& job : m_incoming) {
                auto t = std::make_unique<Transfer>(*curl);
                t->job = std::move(job);
                if (!t->setUp()) {
                    HttpResponse failed;
                    failed.error = "cannot start an HTTP transfer";
                    failed.tag = t->job->request.tag;
                    const HttpRequestId id = t->job->id;
                    runOnEngineThread([this, id, done = t->job->done, failed] { deliver(id, done, failed); });
                    m_working.erase(id);  // the lock is held here
                    m_idle.notify_all();
                    continue;
                }
                curl->multiAddHandle(multi, t->easy);
                active.push_back(std::move(t));
            }
            m_incoming.clear();
            // Handled after the new jobs are added, so each cancelled id either has a transfer
            // here or has already finished and is skipped.
            for (HttpRequestId id : m_cancelled) {
                auto it = std::find_if(active.begin(), active.end(), [id](const auto& a) { return a->job->id == id; });
                if (it == active.end()) continue;
                curl->multiRemoveHandle(multi, (*it)->easy);
                active.erase(it);
            }
            m_cancelled.clear();
        }

        int running = 0;
        // Runs without the lock, so send and cancel do not wait for network work.
        curl->multiPerform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl->multiInfoRead(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl->easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // The response is built before finish runs, since finish destroys the transfer it is
            // read from.
            if (t) finish(t, t->response(msg->data.result));
        }

        const auto now = SteadyClock::now();
        for (size_t i = 0; i < active.size();) {
            Transfer* t = active[i].get();
            const auto& limit = t->job->request.readTimeout;
            // Before the connection stands, libcurl's own connect time-out applies instead. With a
            // limit of 5000 ms, a transfer silent for 5001 ms is ended here.
            if (t->connected && now - t->lastData > limit) {
                HttpResponse late;
                late.tag = t->job->request.tag;
                late.error = "no data from the server for " + std::to_string(limit.count()) + " ms";
                finish(t, std::move(late));
                // finish erased this element and the next one moved into its place, so the index
                // stays.
                continue;
            }
            ++i;
        }

        // With transfers running, the wait is at most 20 ms so that read time-outs are noticed
        // soon. An idle worker sleeps up to a second, and wakeWorker cuts that short.
        curl->multiPoll(multi, nullptr, 0, active.empty() ? 1000 : 20, nullptr);
    }

    // Transfers left at shutdown are dropped without a result. Each handle is detached first, then
    // cleaned up by its Transfer, and the multi handle goes last.
    for (auto& t : active) curl->multiRemoveHandle(multi, t->easy);
    active.clear();
    curl->multiCleanup(multi);
}

}  // namespace engine
