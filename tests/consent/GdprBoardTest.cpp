// The consent boards' words: the table in every language, and each text drawn on its plate and
// inside it, measured with the labels' own measuring; the paragraph's size search as a table.

#include "ConsentFixture.h"

#include "ShownLabel.h"
#include "app/ConsentTexts.h"
#include "app/GameLabels.h"
#include "consent/GdprBoard.h"
#include "consent/GdprLayer.h"

#include <cmath>
#include <functional>
#include <set>
#include <sstream>

namespace {

PlateParagraph* paragraphOn(const engine::Node* plate) {
    for (engine::Node* child : plate->children())
        if (auto* p = dynamic_cast<PlateParagraph*>(child)) return p;
    return nullptr;
}

// The words between spaces, which a line may not cut.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A one-line label from the table on its plate: drawn, and inside the room across.
void expectLineOnPlate(const engine::Node* plate, const std::string& text, const LabelRoom& room) {
    ASSERT_NE(plate, nullptr);
    SCOPED_TRACE(plate->sourceName() + ": " + text);
    auto* label = const_cast<engine::Label*>(labelReading(plate, text));
    ASSERT_NE(label, nullptr);
    label->updateContent();
    EXPECT_GT(label->textSize().width, 0) << "no glyphs";
    const float half = label->contentSize().width * label->scaleX() / 2;
    EXPECT_GE(label->position().x - half, room.left - 0.5f);
    EXPECT_LE(label->position().x + half, room.right + 0.5f);
    EXPECT_LE(label->contentSize().height * label->scaleY(), plate->contentSize().height + 0.5f);
}

}  // namespace

class GdprBoardTest : public ConsentTest {
protected:
    void TearDown() override {
        ex_cLanguage = m_savedLanguage;
        applyTextLanguage();
        ConsentTest::TearDown();
    }
    signed char m_savedLanguage = ex_cLanguage;
};

TEST_F(GdprBoardTest, EveryLanguageHasItsOwnWordsForEveryText) {
    for (int language = 0; language < kLanguageCount; ++language) {
        int sameAsEnglish = 0;
        std::set<std::string> seen;
        for (int k = 0; k < kConsentTextCount; ++k) {
            SCOPED_TRACE(testing::Message() << "language " << language << ", text " << k);
            const std::string text = consentText(k, language);
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.find('\n'), std::string::npos) << "the plates wrap the paragraphs themselves";
            EXPECT_TRUE(seen.insert(text).second) << "two texts of one language are the same";
            sameAsEnglish += text == consentText(k, 1);
        }
        if (language != 1) {
            EXPECT_EQ(sameAsEnglish, 0) << "language " << language;
        }
    }
    EXPECT_STREQ(consentText(kConsentTitleText, 16), "Your Privacy");
    EXPECT_STREQ(consentText(kConsentTextCount, 1), "");
}

TEST_F(GdprBoardTest, EveryLanguagesWordsAreDrawnOnTheirPlatesAndFitThem) {
    struct Board {
        const char* title;
        const char* content;
        ConsentText titleText, bodyText;
    };
    const Board boards[] = {{"gdpr/title_gdpr.webp", "gdpr/content_gdpr.webp", kConsentTitleText, kConsentBodyText},
                            {"gdpr/title_notice.webp", "gdpr/content_notice.webp", kNoticeTitleText, kNoticeBodyText}};
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        ex_cLanguage = static_cast<signed char>(language);
        applyTextLanguage();
        // Japanese and Chinese break lines between characters; the others only between words.
        const bool spacedWords = language != 2 && language != 3 && language != 9;
        for (const Board& b : boards) {
            engine::RefPtr<engine::Sprite> board(makeGdprBoard(b.title, b.content, b.titleText, b.bodyText));
            const engine::Node* title = findShowing(board.get(), b.title);
            ASSERT_NE(title, nullptr);
            expectLineOnPlate(title, consentText(b.titleText), gdprTitleRoom(title->contentSize()));

            const engine::Node* content = findShowing(board.get(), b.content);
            ASSERT_NE(content, nullptr);
            PlateParagraph* paragraph = paragraphOn(content);
            ASSERT_NE(paragraph, nullptr);
            SCOPED_TRACE(paragraph->string());
            EXPECT_EQ(paragraph->string(), consentText(b.bodyText));
            ASSERT_TRUE(paragraph->fit());
            const ParagraphRoom room = gdprContentRoom(content->contentSize());
            EXPECT_EQ(paragraph->room.left, room.left);
            paragraph->updateContent();
            const engine::Size text = paragraph->textSize();
            EXPECT_GT(text.width, 0) << "no glyphs";
            EXPECT_LE(text.width, room.right - room.left + 0.5f);
            // It fits at a readable size, not squeezed.
            EXPECT_LE(text.height, room.top - room.bottom + 0.5f);
            EXPECT_FLOAT_EQ(paragraph->scaleY(), 1);
            EXPECT_GE(paragraph->fontSize(), 18);
            if (spacedWords) {
                engine::TextStyle style;
                style.font = paragraph->font();
                style.size = paragraph->fontSize();
                for (const std::string& word : words(paragraph->string()))
                    EXPECT_LE(fonts.measure(word, style).width, room.right - room.left) << "cut inside " << word;
            }
        }
        engine::RefPtr<engine::MenuItem> learnMore(addLearnMoreCaption(
            engine::MenuItem::createWithImage("gdpr/learnmore.webp", engine::MenuItem::kPressedGrey, nullptr)));
        expectLineOnPlate(learnMore.get(), consentText(kLearnMoreText), gdprLearnMoreRoom(learnMore->contentSize()));
    }
}

TEST(ParagraphFontSize, TakesTheLargestSizeWhoseLinesFit) {
    // Made-up layouts. Wrapped: a text 2000 points wide at size 10 wrapped to 500 points, lines
    // 1.2 sizes high, so the height grows about with the square of the size. Jump: one line of
    // 4 points a size up to size 20, then the text breaks into far more lines.
    const std::function<float(float)> wrapped = [](float size) { return std::ceil(size * 0.4f) * size * 1.2f; };
    const std::function<float(float)> jump = [](float size) { return size <= 20 ? size * 4 : size * 10; };
    struct Case {
        const char* what;
        const std::function<float(float)>& height;
        float start, smallest, room, expected;
    };
    const Case cases[] = {
        {"fits at the start", wrapped, 10, 6, 100, 10},               // 4 lines of 12 = 48
        {"estimate too large, steps down", wrapped, 24, 6, 100, 13},  // estimate 14: 100.8, 13: 93.6
        {"estimate too small, steps up", jump, 22, 6, 90, 20},        // estimate 14; 20: 80, 21: 210
        {"nothing fits: the floor", wrapped, 30, 6, 15, 6},           // 6: 21.6
        {"fractional bounds are whole sizes", wrapped, 10.7f, 5.2f, 100, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(paragraphFontSize(c.start, c.smallest, c.room, c.height), c.expected);
    }
}
