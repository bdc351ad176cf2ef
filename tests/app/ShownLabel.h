#pragma once
// Checks that an image's label from the game's table is there and can be seen: a child label
// reading the running language's words, drawn with glyphs, visible with every parent up to
// the scene, and inside the image it sits on.

#include "app/GameLabels.h"
#include "engine/nodes/Node.h"
#include "engine/platform/TtfFontRasterizer.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <string>

// The system's fonts for the labels of a scene built while it lives.
class ScopedFonts {
public:
    ScopedFonts() { engine::setFontRasterizer(&m_fonts); }
    ~ScopedFonts() { engine::setFontRasterizer(nullptr); }
    ScopedFonts(const ScopedFonts&) = delete;
    ScopedFonts& operator=(const ScopedFonts&) = delete;

private:
    engine::TtfFontRasterizer m_fonts;
};

inline const engine::Label* labelReading(const engine::Node* node, const std::string& text) {
    for (const engine::Node* child : node->children())
        if (auto* label = dynamic_cast<const engine::Label*>(child); label && label->string() == text) return label;
    return nullptr;
}

inline bool shownWithParents(const engine::Node* node) {
    for (; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

inline void expectShownLabel(const engine::Node* node, GameLabel text, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_NE(node, nullptr);
    const std::string words = gameLabel(text);
    ASSERT_FALSE(words.empty());
    const engine::Label* label = labelReading(node, words);
    ASSERT_NE(label, nullptr) << "no label \"" << words << "\"";
    EXPECT_TRUE(shownWithParents(label));
    EXPECT_GT(label->textSize().width, 0) << "no glyphs for \"" << words << "\"";
    // On the image from end to end, however long the words run.
    const float half = label->contentSize().width * label->scaleX() / 2;
    EXPECT_GE(label->position().x - half, 0) << words;
    EXPECT_LE(label->position().x + half, node->contentSize().width) << words;
}
