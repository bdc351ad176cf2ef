#include "engine/ui/TextRenderQueue.h"

#include "engine/core/SceneManager.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/HeadlessSurface.h"
#include "engine/platform/TtfFontRasterizer.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A Korean paragraph wrapped in a fixed width, and a short Latin line, drawn on a headless frame.
class TextRenderQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setFontRasterizer(&fonts);
        engine::setTextLanguage("ko");
        auto& sm = engine::SceneManager::instance();
        sm.setRenderer(surface.renderer());
        sm.setDesignResolution({720, 1280}, engine::ResolutionPolicy::ExactFit);
    }
    void TearDown() override {
        engine::setTextRenderQueue(nullptr);
        engine::SceneManager::instance().reset();
        engine::SceneManager::instance().setRenderer(nullptr);
        engine::setFontRasterizer(nullptr);
        engine::setTextLanguage("");
    }

    // Runs a scene with the two labels and draws it once; the labels stay for later draws.
    void show() {
        engine::Scene* scene = engine::Scene::create();
        const std::string paragraph =
            "제1조(목적) 이 약관은 회사가 제공하는 게임 서비스의 이용과 관련하여 회사와 이용자의 권리, "
            "의무 및 책임사항을 규정함을 목적으로 합니다.";
        engine::Label* korean = engine::Label::createWithSystemFont(paragraph, "Arial", 22, {696, 0});
        korean->setPosition(360, 900);
        korean->setTextColor({0, 0, 0, 255});
        scene->addChild(korean);
        engine::Label* latin = engine::Label::createWithSystemFont("Terms of use", "Arial", 30);
        latin->setPosition(360, 400);
        scene->addChild(latin);
        labelHeight = korean->contentSize().height;
        engine::SceneManager::instance().runWithScene(scene);
        engine::SceneManager::instance().drawScene();
    }
    engine::Image frame() {
        engine::SceneManager::instance().drawScene();
        return surface.renderer()->readPixels();
    }

    engine::HeadlessSurface surface{engine::Size(720, 1280)};
    engine::TtfFontRasterizer fonts;
    float labelHeight = 0;
};

TEST_F(TextRenderQueueTest, LabelsRenderedOnTheQueueDrawTheSamePixelsOnceReady) {
    show();
    const engine::Image onEngineThread = frame();
    const float measured = labelHeight;
    ASSERT_GT(measured, 44.0f);  // wrapped to at least two lines
    engine::SceneManager::instance().reset();

    engine::TextRenderQueue queue(std::make_unique<engine::TtfFontRasterizer>());
    engine::setTextRenderQueue(&queue);
    show();
    // The size is measured at creation as before; the first draw only hands the texts over.
    EXPECT_EQ(labelHeight, measured);
    EXPECT_EQ(queue.submitted(), 2u);
    ASSERT_TRUE(queue.waitUntilIdle(std::chrono::seconds(10)));
    const engine::Image fromQueue = frame();
    EXPECT_EQ(queue.submitted(), 2u);  // nothing is rendered twice
    ASSERT_EQ(fromQueue.width, onEngineThread.width);
    ASSERT_EQ(fromQueue.height, onEngineThread.height);
    EXPECT_TRUE(fromQueue.rgba == onEngineThread.rgba);
}

TEST_F(TextRenderQueueTest, ATextChangedWhileRenderingShowsOnlyTheNewOne) {
    engine::TextRenderQueue queue(std::make_unique<engine::TtfFontRasterizer>());
    engine::setTextRenderQueue(&queue);
    engine::Scene* scene = engine::Scene::create();
    engine::Label* label = engine::Label::createWithSystemFont("first", "Arial", 30);
    label->setPosition(360, 640);
    scene->addChild(label);
    engine::SceneManager::instance().runWithScene(scene);
    const engine::Image empty = frame();
    label->setString("second, longer");
    ASSERT_TRUE(queue.waitUntilIdle(std::chrono::seconds(10)));
    frame();  // asks for the new text; the old pixels are shown meanwhile
    ASSERT_TRUE(queue.waitUntilIdle(std::chrono::seconds(10)));
    const engine::Image shown = frame();

    engine::setTextRenderQueue(nullptr);
    engine::SceneManager::instance().reset();
    engine::Scene* direct = engine::Scene::create();
    engine::Label* same = engine::Label::createWithSystemFont("second, longer", "Arial", 30);
    same->setPosition(360, 640);
    direct->addChild(same);
    engine::SceneManager::instance().runWithScene(direct);
    EXPECT_TRUE(frame().rgba == shown.rgba);
    EXPECT_FALSE(empty.rgba == shown.rgba);
}

TEST_F(TextRenderQueueTest, PixelsAskedForAtBuildShowWithTheirDerivedImageFromTheFirstFrame) {
    // A derived image that differs from the glyphs (inverted alpha) and notes the threads it ran on.
    std::mutex lock;
    std::vector<std::thread::id> ranOn;
    auto build = [&] {
        engine::Scene* scene = engine::Scene::create();
        engine::Label* label = engine::Label::createWithSystemFont("Outlined words", "Arial-Bold", 40);
        label->setPosition(360, 640);
        label->setDerivedImage([&](const engine::Image& glyphs) {
            std::lock_guard<std::mutex> hold(lock);
            ranOn.push_back(std::this_thread::get_id());
            engine::Image out = glyphs;
            for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = static_cast<uint8_t>(255 - out.rgba[i]);
            return out;
        });
        scene->addChild(label);
        engine::Label* hidden = engine::Label::createWithSystemFont("not shown", "Arial", 30);
        hidden->setVisible(false);
        scene->addChild(hidden);
        engine::SceneManager::instance().runWithScene(scene);
        return label;
    };
    engine::Label* direct = build();
    // Without a queue the words wait for the draw, not to load the frame that builds the scene.
    engine::requestShownLabelPixels(engine::SceneManager::instance().runningScene());
    EXPECT_EQ(direct->texture(), nullptr);
    const engine::Image onEngineThread = frame();
    ASSERT_NE(direct->derivedTexture(), nullptr);
    const engine::Image derivedHere = direct->derivedTexture()->image();
    EXPECT_FALSE(derivedHere.rgba == direct->texture()->image().rgba);
    engine::SceneManager::instance().reset();

    engine::TextRenderQueue queue(std::make_unique<engine::TtfFontRasterizer>());
    engine::setTextRenderQueue(&queue);
    engine::Label* queued = build();
    engine::requestShownLabelPixels(engine::SceneManager::instance().runningScene());
    EXPECT_EQ(queue.submitted(), 1u);  // the hidden label waits until it is shown
    ASSERT_TRUE(queue.waitUntilIdle(std::chrono::seconds(10)));
    EXPECT_TRUE(frame().rgba == onEngineThread.rgba);  // the first draw has the text
    ASSERT_NE(queued->derivedTexture(), nullptr);
    EXPECT_TRUE(queued->derivedTexture()->image().rgba == derivedHere.rgba);
    ASSERT_EQ(ranOn.size(), 2u);
    EXPECT_EQ(ranOn[0], std::this_thread::get_id());
    EXPECT_NE(ranOn[1], std::this_thread::get_id());
}

}  // namespace

namespace {

// Notes the order texts are drawn in; the first draw waits until it is let go, so that the
// texts submitted meanwhile are all queued when the queue picks the next one.
class OrderRasterizer : public engine::FontRasterizer {
public:
    engine::Image render(const std::string& utf8, const engine::TextStyle&) override {
        std::unique_lock<std::mutex> hold(lock);
        if (order.empty()) released.wait(hold, [this] { return go; });
        order.push_back(utf8);
        return {};
    }
    void release() {
        std::lock_guard<std::mutex> hold(lock);
        go = true;
        released.notify_all();
    }
    std::vector<std::string> drawn() {
        std::lock_guard<std::mutex> hold(lock);
        return order;
    }

private:
    std::mutex lock;
    std::condition_variable released;
    bool go = false;
    std::vector<std::string> order;
};

}  // namespace

// Texts in the face and size just drawn go ahead of the others, which keeps a rasterizer's
// glyphs in use, but the oldest text waits behind a bounded number of them only.
TEST(TextRenderQueueOrder, TextsInTheLastFaceAndSizeGoFirstAndTheOldestIsNotStarved) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, float>> queued;  // after "first", at size 24 in Arial
        std::vector<std::string> drawn;                     // after "first"
    };
    std::vector<std::pair<std::string, float>> many = {{"big", 46}};
    std::vector<std::string> manyDrawn;
    for (int i = 0; i < 20; ++i) many.push_back({"small " + std::to_string(i), 24});
    for (int i = 0; i < 16; ++i) manyDrawn.push_back("small " + std::to_string(i));
    manyDrawn.push_back("big");
    for (int i = 16; i < 20; ++i) manyDrawn.push_back("small " + std::to_string(i));
    const Case cases[] = {
        {"grouped", {{"a", 46}, {"b", 24}, {"c", 46}, {"d", 24}}, {"b", "d", "a", "c"}},
        {"none alike", {{"a", 46}, {"b", 30}}, {"a", "b"}},
        {"bounded", many, manyDrawn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rasterizer = std::make_unique<OrderRasterizer>();
        OrderRasterizer* recorder = rasterizer.get();
        engine::TextRenderQueue queue(std::move(rasterizer));
        std::vector<std::shared_ptr<engine::TextRenderJob>> jobs;
        jobs.push_back(queue.submit("first", engine::TextStyle{"Arial", 24}));
        for (const auto& [text, size] : c.queued) jobs.push_back(queue.submit(text, engine::TextStyle{"Arial", size}));
        recorder->release();
        ASSERT_TRUE(queue.waitUntilIdle(std::chrono::seconds(10)));
        std::vector<std::string> expected = {"first"};
        expected.insert(expected.end(), c.drawn.begin(), c.drawn.end());
        EXPECT_EQ(recorder->drawn(), expected);
        for (const auto& job : jobs) EXPECT_TRUE(job->ready());
    }
}
