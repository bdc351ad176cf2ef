/*
 * Turns a text score into notes and chords placed in time, counted in beats. tokenize cuts the
 * text at whitespace into symbols with lengths and bar lines, walkBars steps through them with a
 * running beat count, and a callback from parseMelody or parseChords reads each symbol. The
 * callback receives the beat on which its symbol starts, so neither parser keeps time itself.
 * Malformed text throws std::invalid_argument, so no partial result is returned.
 */
#include "media/Score.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace assetgen::score {

namespace {

struct Token {
    std::string symbol;
    double beats = 0.0;
    bool barLine = false;
};

std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\n' || text[i] == '\t') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\t') ++end;
        const std::string word(text.substr(i, end - i));
        i = end;
        if (word == "|") {
            tokens.push_back({"", 0.0, true});
            continue;
        }
        const size_t slash = word.find('/');
        if (slash == std::string::npos) throw std::invalid_argument("score: missing length in '" + word + "'");
        char* stop = nullptr;
        const double beats = std::strtod(word.c_str() + slash + 1, &stop);
        // An empty length parses as 0, so "C4/" fails here like a zero or negative one. Trailing
        // characters, as in "C4/1x", leave stop short of the end.
        if (*stop != '\0' || beats <= 0.0) throw std::invalid_argument("score: bad length in '" + word + "'");
        tokens.push_back({word.substr(0, slash), beats, false});
    }
    return tokens;
}

// Pitch class of a note letter with an optional sharp or flat; `used` gets the characters read.
int pitchClass(const std::string& s, size_t& used) {
    static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.empty() || s[0] < 'A' || s[0] > 'G') throw std::invalid_argument("score: bad note '" + s + "'");
    int pc = kLetters[s[0] - 'A'];
    used = 1;
    if (s.size() > 1 && (s[1] == '#' || s[1] == 'b')) {
        pc += s[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Adding 12 before the modulo keeps Cb in range: 0 - 1 + 12 = 11.
    return (pc + 12) % 12;
}

// Walks the tokens, checking every bar against the metre, and calls `emit` for each symbol.
template <typename Emit>
void walkBars(const std::vector<Token>& tokens, double beatsPerBar, Emit&& emit) {
    double beat = 0.0;
    double barStart = 0.0;
    int bar = 1;
    auto closeBar = [&] {
        // The tolerance absorbs rounding, since lengths such as .1 have no exact binary form.
        if (std::fabs(beat - barStart - beatsPerBar) > 1e-9)
            throw std::invalid_argument("score: bar " + std::to_string(bar) + " holds " + std::to_string(beat - barStart) +
                                        " beats");
        barStart = beat;
        ++bar;
    };
    for (const auto& t : tokens) {
        if (t.barLine) {
            closeBar();
            continue;
        }
        emit(t, beat);
        beat += t.beats;
    }
    // The last bar needs no closing '|'. If the text does end with one, beat equals barStart and
    // nothing is left to check.
    if (beat > barStart) closeBar();
}

}  // namespace

std::vector<Note> parseMelody(std::string_view text, double beatsPerBar) {
    std::vector<Note> notes;
    walkBars(tokenize(text), beatsPerBar, [&](const Token& t, double beat) {
        // A rest adds no note, yet walkBars still advances the beat by its length.
        if (t.symbol == "r") return;
        size_t used = 0;
        const int pc = pitchClass(t.symbol, used);
        const std::string octave = t.symbol.substr(used);
        if (octave.size() != 1 || octave[0] < '0' || octave[0] > '8')
            throw std::invalid_argument("score: bad octave in '" + t.symbol + "'");
        // The octave number belongs to the letter: Cb4 is the B just below C4, B#3 is C4.
        int pitch = 12 * (octave[0] - '0' + 1) + pc;
        // pitchClass wraps these two within the octave. Cb4 gives 60 + 11 = 71, less 12 is 59; B#3
        // gives 48 + 0, plus 12 is 60.
        if (t.symbol[0] == 'C' && used == 2 && t.symbol[1] == 'b') pitch -= 12;
        if (t.symbol[0] == 'B' && used == 2 && t.symbol[1] == '#') pitch += 12;
        notes.push_back({pitch, beat, t.beats});
    });
    return notes;
}

// What follows the root must match a listed quality exactly: Bb7 gives root 10 and quality "7". A
// rest throws here, because pitchClass rejects 'r'.
std::vector<Chord> parseChords(std::string_view text, double beatsPerBar) {
    std::vector<Chord> chords;
    walkBars(tokenize(text), beatsPerBar, [&](const Token& t, double beat) {
        size_t used = 0;
        const int root = pitchClass(t.symbol, used);
        const std::string quality = t.symbol.substr(used);
        std::vector<int> intervals;
        if (quality.empty()) intervals = {0, 4, 7};
        else if (quality == "m") intervals = {0, 3, 7};
        else if (quality == "7") intervals = {0, 4, 7, 10};
        else if (quality == "m7") intervals = {0, 3, 7, 10};
        else if (quality == "maj7") intervals = {0, 4, 7, 11};
        else if (quality == "sus4") intervals = {0, 5, 7};
        else throw std::invalid_argument("score: unknown chord '" + t.symbol + "'");
        chords.push_back({root, intervals, beat, t.beats});
    });
    return chords;
}

double lengthInBeats(std::string_view text) {
    double beats = 0.0;
    // Bar lines count as 0 beats, and bars are not checked against a metre.
    for (const auto& t : tokenize(text)) beats += t.beats;
    return beats;
}

}  // namespace assetgen::score
