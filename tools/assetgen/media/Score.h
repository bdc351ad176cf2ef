#pragma once
// A compact text notation for the tunes, so a melody reads like sheet music in the source:
//   melody: "E5/1 G5/1 C6/1.5 B5/.5 | A5/2 r/2"   note name and octave (or r for a rest), a slash,
//           the length in beats; '|' marks a bar line and every bar must fill the metre.
//   chords: "C/4 | Am/2 F/2 | G7/4"                chord symbol (root, then "", m, 7, m7, maj7,
//           sus4) and its length in beats.
// A bar that does not add up is a composing mistake and throws with the bar's number.

#include <string_view>
#include <vector>

namespace assetgen::score {

struct Note {
    int pitch = 0;  // MIDI note number (C4 = 60)
    double beat = 0.0;
    double beats = 1.0;
};

struct Chord {
    int root = 0;                // pitch class, C = 0
    std::vector<int> intervals;  // semitones above the root, the root (0) included
    double beat = 0.0;
    double beats = 1.0;
};

std::vector<Note> parseMelody(std::string_view text, double beatsPerBar);
std::vector<Chord> parseChords(std::string_view text, double beatsPerBar);

// Total length in beats of a line in either notation (rests included).
double lengthInBeats(std::string_view text);

}  // namespace assetgen::score
