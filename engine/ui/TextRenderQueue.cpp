/*
 * Takes texts from the engine thread and renders them one at a time on a worker thread. submit()
 * puts what a render needs into a shared job and starts the thread if none is running; run() picks
 * a job through nextJob(), fills in its images and marks it ready. m_lock guards the queue and the
 * flags but is free while a text renders. waitUntilIdle() sleeps on m_idle, which run() and stop()
 * signal.
 */
#include "engine/ui/TextRenderQueue.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
TextRenderQueue* g_queue = nullptr;
}

TextRenderQueue::TextRenderQueue(std::unique_ptr<FontRasterizer> rasterizer) : m_rasterizer(std::move(rasterizer)) {}

TextRenderQueue::~TextRenderQueue() {
    stop();
    if (g_queue == this) g_queue = nullptr;
}

void TextRenderQueue::stop() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
        m_queue.clear();
        m_frontPassedOver = 0;
    }
    m_wake.notify_all();
    // Joined without the lock, because run() needs m_lock to finish its text and see m_stopping.
    if (m_thread.joinable()) m_thread.join();
    std::lock_guard<std::mutex> lock(m_lock);
    m_stopping = false;
    m_idle.notify_all();
}

std::shared_ptr<TextRenderJob> TextRenderQueue::submit(const std::string& utf8, TextStyle style,
                                                       DerivedImageMaker makeDerived) {
    auto job = std::make_shared<TextRenderJob>();
    job->m_text = utf8;
    job->m_style = std::move(style);
    job->m_makeDerived = std::move(makeDerived);
    // The thread must not read the engine thread's language while it may change.
    job->m_language = textLanguage();
    ++m_submitted;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_queue.push_back(job);
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
    return job;
}

bool TextRenderQueue::waitUntilIdle(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_idle.wait_for(lock, limit, [this] { return m_queue.empty() && !m_busy; });
}

void TextRenderQueue::run() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping) return;
        auto next = nextJob();
        std::shared_ptr<TextRenderJob> job = std::move(*next);
        // With the queue's reference gone, `job` is the only one left unless the submitter kept
        // its own, which the count below tests.
        m_queue.erase(next);
        // A label that went away meanwhile holds no reference any more: its text is not drawn.
        if (job.use_count() == 1) {
            if (m_queue.empty()) m_idle.notify_all();
            continue;
        }
        // Set before the lock is released, so a waiter cannot take the empty queue for idle while
        // the last text renders.
        m_busy = true;
        m_lastFont = job->m_style.font;
        m_lastSize = job->m_style.size;
        lock.unlock();
        job->m_image =
            m_rasterizer ? m_rasterizer->renderInLanguage(job->m_text, job->m_style, job->m_language) : Image{};
        if (job->m_makeDerived && !job->m_image.empty()) job->m_derived = job->m_makeDerived(job->m_image);
        // Must follow both image writes: the release store pairs with the acquire load in ready(),
        // so a label that sees true also sees the finished pixels.
        job->m_ready.store(true, std::memory_order_release);
        lock.lock();
        m_busy = false;
        if (m_queue.empty()) m_idle.notify_all();
    }
}

std::deque<std::shared_ptr<TextRenderJob>>::iterator TextRenderQueue::nextJob() {
    // A rasterizer keeps the glyphs of the face and size it drew last, so a queued text in those
    // goes first; the oldest text waits behind a bounded number of them.
    if (m_frontPassedOver < kMaxPassOvers) {
        // With 20 texts in the last face and size behind a front text in another, 16 go first;
        // then the front is taken and the count returns to 0.
        auto same = std::find_if(m_queue.begin(), m_queue.end(), [this](const std::shared_ptr<TextRenderJob>& job) {
            return job->m_style.size == m_lastSize && job->m_style.font == m_lastFont;
        });
        if (same != m_queue.begin() && same != m_queue.end()) {
            ++m_frontPassedOver;
            return same;
        }
    }
    m_frontPassedOver = 0;
    return m_queue.begin();
}

void setTextRenderQueue(TextRenderQueue* queue) {
    g_queue = queue;
}

TextRenderQueue* textRenderQueue() {
    return g_queue;
}

}  // namespace engine
