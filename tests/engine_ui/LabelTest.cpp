/*
 * Checks when a label measures its text, when it asks for pixels and where the resulting quad
 * lands. CountingRasterizer replaces real font rendering with sizes that can be worked out by
 * hand, and the fixture installs it for the length of each test. A test changes a label, draws it
 * through RecordingRenderer and compares render counts, content size and quads. Each draw starts a
 * fresh list of quads, while the rasterizer's counts run on until a test resets them.
 */
#include "UiTest.h"

#include "engine/render/DrawClip.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/Label.h"

#include <functional>
#include <string>

using namespace engine;

namespace {

// Renders every byte as a 10-pixel wide cell of the font size's height and counts its calls.
class CountingRasterizer : public FontRasterizer {
public:
    // "Score" at size 20 gives 5 x 10 = 50 by 20. The call is counted before the check for empty
    // text, so an empty render counts too.
    Image render(const std::string& utf8, const TextStyle& style) override {
        ++calls;
        lastStyle = style;
        Image image;
        if (utf8.empty()) return image;
        image.width = static_cast<int>(utf8.size()) * 10;
        image.height = static_cast<int>(style.size);
        image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 255);
        return image;
    }
    // The size render would give, counted apart from the renders.
    Size measure(const std::string& utf8, const TextStyle& style) override {
        ++measures;
        lastStyle = style;
        if (utf8.empty()) return {};
        // The same formula as in render, because a label is expected to stay 50 x 20 from its
        // creation through its first draw. Only render cuts the height to a whole number, so the
        // two agree for the whole font sizes used here.
        return {static_cast<float>(utf8.size()) * 10, style.size};
    }
    int calls = 0;
    int measures = 0;
    TextStyle lastStyle;
};

class LabelTest : public UiTest {
protected:
    // The base set-up runs first and the base tear-down last, so the rasterizer is installed and
    // removed inside the base fixture's lifetime.
    void SetUp() override {
        UiTest::SetUp();
        setFontRasterizer(&fonts);
    }
    void TearDown() override {
        // The rasterizer is a member of the fixture, which is destroyed after each test, so a
        // pointer left installed would dangle.
        setFontRasterizer(nullptr);
        UiTest::TearDown();
    }

    // A label whose local space is the world's, so drawn quads read in label coordinates.
    static Label* atOrigin(Label* label) {
        label->setAnchorPoint({0, 0});
        label->setPosition(0, 0);
        return label;
    }

    CountingRasterizer fonts;
    RecordingRenderer renderer;
};

}  // namespace

// Rows expecting 0 change how the finished image is tinted or placed; rows expecting 1 change the
// image itself. Horizontal alignment belongs to the second group, vertical alignment to the first.
TEST_F(LabelTest, RendersAgainOnlyWhenTextOrStyleChange) {
    struct Case {
        const char* name;
        std::function<void(Label*)> change;
        int renders;
    };
    const Case cases[] = {
        {"the same text", [](Label* l) { l->setString("Score"); }, 0},
        {"colour, opacity and position",
         [](Label* l) {
             l->setTextColor({255, 0, 0, 255});
             l->setOpacity(100);
             l->setPosition(30, 40);
         },
         0},
        {"a box height only",
         [](Label* l) {
             // The width stays at 0, the wrap width the label already had, so the text is laid out
             // as before and only its box grows.
             l->setDimensions({0, 80});
         },
         0},
        {"vertical alignment only", [](Label* l) { l->setAlignment(TextAlign::Left, VAlign::Bottom); }, 0},
        {"new text", [](Label* l) { l->setString("Best"); }, 1},
        {"two texts before one draw",
         [](Label* l) {
             // Changes wait for the next draw, so the text "1" is never rendered.
             l->setString("1");
             l->setString("12");
         },
         1},
        {"font size", [](Label* l) { l->setFont("Arial", 30); }, 1},
        {"wrap width", [](Label* l) { l->setWidth(200); }, 1},
        {"horizontal alignment", [](Label* l) { l->setAlignment(TextAlign::Right); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithSystemFont("Score", "Arial", 20);
        EXPECT_EQ(label->contentSize(), Size(50, 20));  // rendered by the time it is created
        renderer.draw(label);
        // Forgets the render made by the first draw, so that only those caused by the change are
        // counted.
        fonts.calls = 0;
        c.change(label);
        // The second of these draws must reuse the image; if it rendered again, a row expecting 1
        // would count 2.
        renderer.draw(label);
        renderer.draw(label);
        EXPECT_EQ(fonts.calls, c.renders);
        EXPECT_EQ(renderer.quads.size(), 1u);
    }
}

TEST_F(LabelTest, SizeComesFromTheBoxOrTheTextAndTheTextIsPlacedInIt) {
    // "abcd" at size 20 renders 40 x 20.
    struct Case {
        const char* name;
        // An axis of 0 takes its extent from the text: {200, 0} becomes 200 x 20.
        Size dimensions;
        TextAlign h;
        VAlign v;
        Size size;
        // With y up, text at the top of a 100-point box starts at 100 - 20 = 80. Centred text
        // starts at ((200 - 40) / 2, (100 - 20) / 2) = (80, 40).
        Rect quad;
        Rect uv;  // a box smaller than the text shows its top-left part
    };
    const Case cases[] = {
        {"no box", {0, 0}, TextAlign::Left, VAlign::Top, {40, 20}, {0, 0, 40, 20}, {0, 0, 1, 1}},
        {"top left", {200, 100}, TextAlign::Left, VAlign::Top, {200, 100}, {0, 80, 40, 20}, {0, 0, 1, 1}},
        {"centred", {200, 100}, TextAlign::Center, VAlign::Center, {200, 100}, {80, 40, 40, 20}, {0, 0, 1, 1}},
        {"bottom right", {200, 100}, TextAlign::Right, VAlign::Bottom, {200, 100}, {160, 0, 40, 20}, {0, 0, 1, 1}},
        {"width only", {200, 0}, TextAlign::Center, VAlign::Top, {200, 20}, {80, 0, 40, 20}, {0, 0, 1, 1}},
        {"box smaller than the text",
         {20, 10},
         TextAlign::Left,
         VAlign::Top,
         {20, 10},
         {0, 0, 20, 10},
         {0, 0, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = atOrigin(Label::createWithTTF("abcd", "fonts/arial.ttf", 20, c.dimensions, c.h, c.v));
        EXPECT_EQ(label->contentSize(), c.size);
        EXPECT_EQ(fonts.lastStyle.font, "fonts/arial.ttf");
        // The width of the box doubles as the wrap width, and 0 is handed on unchanged.
        EXPECT_EQ(fonts.lastStyle.maxWidth, c.dimensions.width);
        renderer.draw(label);
        ASSERT_EQ(renderer.quads.size(), 1u);
        const DrawnQuad& q = renderer.quads[0];
        EXPECT_TRUE(rectNear(q.pos, c.quad));
        EXPECT_TRUE(rectNear(q.uv, c.uv));
        EXPECT_TRUE(q.filledUpright);
    }
}

TEST_F(LabelTest, TextColourTintsTheGlyphsAndItsAlphaMultipliesTheOpacity) {
    Label* label = Label::createWithSystemFont("x", "Arial", 20);
    label->setTextColor({200, 100, 50, 128});
    label->setOpacity(128);
    renderer.draw(label);
    ASSERT_EQ(renderer.quads.size(), 1u);
    // The alpha is 128 * 128 / 255, about 64. Opacity leaves the red, green and blue values as
    // they were set.
    EXPECT_EQ(renderer.quads[0].color, (Color4B{200, 100, 50, 64}));
}

TEST_F(LabelTest, WithoutARasterizerItIsEmptyUntilOneIsInstalled) {
    setFontRasterizer(nullptr);
    Label* label = atOrigin(Label::createWithSystemFont("Please wait", "Arial", 32));
    renderer.draw(label);
    EXPECT_EQ(label->contentSize(), Size(0, 0));
    EXPECT_TRUE(renderer.quads.empty());
    EXPECT_EQ(label->displayText(), "Please wait");
    setFontRasterizer(&fonts);
    // No setter is called after the rasterizer arrives, so the label has to notice it by itself.
    // Its 11 bytes then make it 110 wide.
    renderer.draw(label);
    EXPECT_EQ(label->contentSize(), Size(110, 32));
    EXPECT_EQ(renderer.quads.size(), 1u);
}

TEST_F(LabelTest, ANewLabelKnowsItsSizeAndRendersOnlyWhenFirstShown) {
    Node* popup = Node::create();
    popup->setVisible(false);
    Label* label = atOrigin(Label::createWithSystemFont("Retry", "Arial", 20));
    popup->addChild(label);
    EXPECT_EQ(label->contentSize(), Size(50, 20));
    // The size came from measure alone, so knowing it costs no pixels.
    EXPECT_EQ(fonts.measures, 1);
    renderer.draw(popup);
    EXPECT_EQ(fonts.calls, 0) << "a label in a hidden popup makes no pixels";
    EXPECT_TRUE(renderer.quads.empty());
    popup->setVisible(true);
    renderer.draw(popup);
    renderer.draw(popup);
    EXPECT_EQ(fonts.calls, 1);
    ASSERT_EQ(renderer.quads.size(), 1u);
    EXPECT_EQ(label->contentSize(), Size(50, 20));
}

TEST_F(LabelTest, ALabelOutsideTheClipBeingDrawnWaitsForItsPixelsUntilItComesIntoView) {
    Label* label = atOrigin(Label::createWithSystemFont("Terms", "Arial", 20));  // 50 x 20 at (0, 0)
    // RecordingRenderer ignores setClip, so the window is put on the stack by hand. It covers y
    // 100..200 and the label y 0..20, so they do not meet.
    drawClipStack().push_back(Rect(0, 100, 200, 100));                           // a scroll view's window above it
    renderer.draw(label);
    EXPECT_EQ(fonts.calls, 0);
    label->setString("Terms of use");
    renderer.draw(label);
    EXPECT_EQ(fonts.calls, 0);
    EXPECT_EQ(label->contentSize(), Size(120, 20)) << "the size follows the text all the same";
    // The label now covers y 90..110 and overlaps the window by 10 points.
    label->setPosition(0, 90);  // scrolled so that its top reaches into the window
    renderer.draw(label);
    EXPECT_EQ(fonts.calls, 1);
    // The stack is not owned by this test, so an entry left on it could hide labels drawn later.
    drawClipStack().pop_back();
}
