#pragma once
// Renders label text on a thread of its own with a rasterizer of its own, so that a frame that
// shows many new paragraphs (a terms screen in a CJK face) does not wait for the glyphs. A label
// hands over its text and style and draws the pixels at the first frame after they are made; its
// size is still measured on the engine thread, so the layout is the same from the start. Without
// an installed queue labels render on the engine thread as they are drawn.

#include "engine/render/Image.h"
#include "engine/ui/FontRasterizer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// One text to render; the label keeps it until the pixels are there.
class TextRenderJob {
public:
    // True once the image is made; after that it is the label's to take.
    bool ready() const { return m_ready.load(std::memory_order_acquire); }
    // The rendered image (white coverage, as FontRasterizer::render); once ready only.
    Image takeImage() { return std::move(m_image); }
    // What the job's maker made from the rendered image (empty without a maker); once ready only.
    Image takeDerivedImage() { return std::move(m_derived); }

private:
    friend class TextRenderQueue;
    std::string m_text;
    TextStyle m_style;
    std::string m_language;
    DerivedImageMaker m_makeDerived;
    Image m_image;
    Image m_derived;
    std::atomic<bool> m_ready{false};
};

class TextRenderQueue {
public:
    // Renders with `rasterizer`, which the queue owns and uses on its thread only; it must give
    // the same pixels as the one the engine thread measures with.
    explicit TextRenderQueue(std::unique_ptr<FontRasterizer> rasterizer);
    // Stops the thread after the text it is on; queued texts are dropped (not made ready).
    ~TextRenderQueue();
    TextRenderQueue(const TextRenderQueue&) = delete;
    TextRenderQueue& operator=(const TextRenderQueue&) = delete;

    // Stops the thread after the text it is on and drops the queued texts (not made ready); the
    // rasterizer stays until the queue is destroyed. Submitting afterwards starts the thread again.
    void stop();
    // Queues a text in the language of textLanguage() now; when `makeDerived` is set, it runs on
    // the queue's thread right after the text renders, on the rendered image.
    std::shared_ptr<TextRenderJob> submit(const std::string& utf8, TextStyle style, DerivedImageMaker makeDerived = {});
    // Waits until every queued text is rendered, or `limit` has passed; true when none is left.
    bool waitUntilIdle(std::chrono::milliseconds limit);
    // Texts queued so far (the runner's screenshot tells from it whether a draw asked for any).
    size_t submitted() const { return m_submitted; }

private:
    // How many texts may be drawn ahead of the oldest one for sharing its predecessor's face and size.
    static constexpr int kMaxPassOvers = 16;

    void run();
    // The queued text to draw next (the queue is not empty; m_lock is held).
    std::deque<std::shared_ptr<TextRenderJob>>::iterator nextJob();

    std::unique_ptr<FontRasterizer> m_rasterizer;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::shared_ptr<TextRenderJob>> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    size_t m_submitted = 0;  // engine thread only
    // The face and size of the text drawn last, and how often the oldest text has been passed
    // over since the front of the queue last changed (m_lock).
    std::string m_lastFont;
    float m_lastSize = 0;
    int m_frontPassedOver = 0;
    std::thread m_thread;
};

// Installs the queue labels hand their text to; the caller keeps it alive (nullptr uninstalls it,
// and labels render on the engine thread again).
void setTextRenderQueue(TextRenderQueue* queue);
// The installed queue, or nullptr.
TextRenderQueue* textRenderQueue();

}  // namespace engine
