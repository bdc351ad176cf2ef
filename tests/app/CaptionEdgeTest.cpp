// The ink edge of light captions: every glyph pixel spreads its alpha over a round
// neighbourhood of the edge image, which is larger by the radius on every side; a caption makes
// it with its text's pixels, wherever those are made.

#include "app/CaptionEdge.h"

#include "app/ImageLabels.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/HeadlessSurface.h"
#include "engine/platform/TtfFontRasterizer.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextRenderQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// A w x h image of white glyph pixels whose alpha is given row by row, top first.
engine::Image glyphs(int w, int h, const std::vector<uint8_t>& alpha) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4, 255);
    for (int i = 0; i < w * h; ++i) img.rgba[static_cast<size_t>(i) * 4 + 3] = alpha[static_cast<size_t>(i)];
    return img;
}

// The edge image's alpha as rows of '.', '+' (partly) and '#' (the ink's full alpha).
std::vector<std::string> picture(const engine::Image& img, uint8_t full) {
    std::vector<std::string> rows;
    for (int y = 0; y < img.height; ++y) {
        std::string row;
        for (int x = 0; x < img.width; ++x) {
            const uint8_t a = img.pixel(x, y)[3];
            row += a == 0 ? '.' : a == full ? '#' : '+';
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(CaptionEdge, GlyphPixelsSpreadOverARoundNeighbourhood) {
    const engine::Color4B ink{40, 50, 100, 200};
    struct Case {
        const char* name;
        engine::Image in;
        int radius;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"one pixel, radius 1: a plus", glyphs(1, 1, {255}), 1, {".#.", "###", ".#."}},
        {"one pixel, radius 2: a round blot", glyphs(1, 1, {255}), 2, {"..#..", ".###.", "#####", ".###.", "..#.."}},
        {"the strongest alpha nearby wins; faint glyph pixels give a faint edge",
         glyphs(3, 1, {255, 0, 100}),
         1,
         {".#.+.", "###++", ".#.+."}},
        {"radius 0 keeps the glyphs' own shape", glyphs(2, 2, {255, 0, 0, 255}), 0, {"#.", ".#"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Image edge = captionEdgeImage(c.in, c.radius, ink);
        ASSERT_EQ(edge.width, c.in.width + 2 * c.radius);
        ASSERT_EQ(edge.height, c.in.height + 2 * c.radius);
        EXPECT_EQ(picture(edge, ink.a), c.want);
        const uint8_t* centre = edge.pixel(c.radius, c.radius);
        EXPECT_EQ((engine::Color4B{centre[0], centre[1], centre[2], centre[3]}), ink);
    }
    EXPECT_TRUE(captionEdgeImage(engine::Image{}, 2, ink).empty());
}

// A caption drawn on a headless frame, once with its pixels made on the engine thread and once on
// a text queue as the runner makes them: the two frames and the two edges match pixel for pixel.
TEST(CaptionEdge, ACaptionsEdgeMadeWithItsTextOnTheTextThreadEqualsTheOneMadeOnTheEngineThread) {
    engine::TtfFontRasterizer fonts;
    engine::setFontRasterizer(&fonts);
    engine::HeadlessSurface surface{engine::Size(720, 1280)};
    auto& sm = engine::SceneManager::instance();
    sm.setRenderer(surface.renderer());
    sm.setDesignResolution({720, 1280}, engine::ResolutionPolicy::ExactFit);
    struct Drawn {
        engine::Image frame, edge;
        bool hasEdge = false;
    };
    auto draw = [&](engine::Color4B colour, engine::TextRenderQueue* queue) {
        engine::setTextRenderQueue(queue);
        engine::Scene* scene = engine::Scene::create();
        engine::Label* caption = createCaptionLabel("Leaderboard", 30, 150, colour);
        caption->setPosition(360, 640);
        scene->addChild(caption);
        sm.runWithScene(scene);
        sm.drawScene();
        if (queue) {
            EXPECT_TRUE(queue->waitUntilIdle(std::chrono::seconds(10)));
            sm.drawScene();
        }
        Drawn d;
        d.frame = surface.renderer()->readPixels();
        d.hasEdge = caption->derivedTexture() != nullptr;
        if (d.hasEdge) d.edge = caption->derivedTexture()->image();
        sm.reset();
        engine::setTextRenderQueue(nullptr);
        return d;
    };
    struct Case {
        const char* name;
        engine::Color4B colour;
        bool edged;
    };
    const Case cases[] = {{"white words are edged", {255, 255, 255, 255}, true},
                          {"dark words are not", {45, 38, 56, 255}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn here = draw(c.colour, nullptr);
        engine::TextRenderQueue queue(std::make_unique<engine::TtfFontRasterizer>());
        const Drawn queued = draw(c.colour, &queue);
        EXPECT_EQ(here.hasEdge, c.edged);
        EXPECT_EQ(queued.hasEdge, c.edged);
        EXPECT_TRUE(queued.edge.rgba == here.edge.rgba);
        EXPECT_TRUE(queued.frame.rgba == here.frame.rgba);
    }
    sm.setRenderer(nullptr);
    engine::setFontRasterizer(nullptr);
}
