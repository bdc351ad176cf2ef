/*
 * Checks the text notation for melodies and chords: what each symbol means, where it falls in
 * time, and which lines are refused. Positions count in beats from the start of the line, and the
 * second argument is the beats in a bar.
 */
#include "media/Score.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using assetgen::score::parseChords;
using assetgen::score::parseMelody;

TEST(Score, MelodyNotesHaveTheirPitchAndPlace) {
    const auto notes = parseMelody("C4/1 A4/1 F#5/.5 Bb3/.5 r/1 | Cb4/2 B#3/2", 4);
    struct Expected {
        int pitch;
        double beat, beats;
    };
    // C4 is 60, and an accidental shifts the pitch without changing the octave number: Cb4 is 60 -
    // 1 = 59 and B#3 is 59 + 1 = 60. The rest yields no note but fills beat 3, so Cb4 starts at 4.
    const Expected expected[] = {{60, 0, 1}, {69, 1, 1}, {78, 2, 0.5}, {58, 2.5, 0.5}, {59, 4, 2}, {60, 6, 2}};
    ASSERT_EQ(notes.size(), std::size(expected));
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].pitch, expected[i].pitch) << i;
        EXPECT_DOUBLE_EQ(notes[i].beat, expected[i].beat) << i;
        EXPECT_DOUBLE_EQ(notes[i].beats, expected[i].beats) << i;
    }
}

TEST(Score, ChordSymbolsGiveTheirTones) {
    const auto chords = parseChords("Am/2 G7/2 | F#m7/3 Ebmaj7/1 | Dsus4/4", 4);
    ASSERT_EQ(chords.size(), 5u);
    // Roots count semitones above C, so A is 9.
    EXPECT_EQ(chords[0].root, 9);
    EXPECT_EQ(chords[0].intervals, (std::vector<int>{0, 3, 7}));
    EXPECT_EQ(chords[1].intervals, (std::vector<int>{0, 4, 7, 10}));
    EXPECT_EQ(chords[2].root, 6);
    EXPECT_EQ(chords[2].intervals, (std::vector<int>{0, 3, 7, 10}));
    EXPECT_DOUBLE_EQ(chords[2].beat, 4.0);
    EXPECT_EQ(chords[3].root, 3);
    EXPECT_EQ(chords[3].intervals, (std::vector<int>{0, 4, 7, 11}));
    EXPECT_EQ(chords[4].intervals, (std::vector<int>{0, 5, 7}));
}

TEST(Score, RefusesLinesThatDoNotFitTheMetre) {
    // Bars too short or too long, an unknown note letter, a missing octave, and a length that is
    // malformed or absent.
    const char* bad[] = {"C4/1 D4/1 | E4/4", "C4/4 | D4/3", "C4/5", "H4/4", "C/4", "C4/x", "C4 D4/3"};
    for (const char* line : bad) EXPECT_THROW(parseMelody(line, 4), std::invalid_argument) << line;
    EXPECT_THROW(parseChords("C/2 | G/4", 4), std::invalid_argument);
    EXPECT_THROW(parseChords("Cdim/4", 4), std::invalid_argument);
}

}  // namespace
