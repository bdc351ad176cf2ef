/*
 * Turns two short scores written as text into finished stereo loops. Each render function checks
 * that its chord line and melody fill the loop, parses both, and asks the instrument builders for
 * parameters; a builder makes no sound itself, samples appear only when its result is added to a
 * buffer. Lead, band and percussion are rendered into separate buffers of equal length, so that
 * the echo touches the lead alone and each can have its own gain in the mix. The level is set
 * last, on the sum. Notes, noise and echoes all use Edge::Wrap, on which the seamless repeat
 * depends.
 */
#include "media/Tunes.h"

#include "media/Score.h"

#include <stdexcept>
#include <string>

namespace assetgen {

namespace {

using namespace synth;

// ---- Instruments. Every note lasts its written length plus a short overlap for legato; the
// release lies inside that, so a note never outlives what is asked of it.

Tone bellPiano(int pitch, double seconds, double gain) {
    Tone t;
    t.frequency = midiToHz(pitch);
    // The 0.22 s release fits inside the 0.25 s extension, so the fade starts 0.03 s after the
    // written end.
    t.length = seconds + 0.25;
    t.gain = gain;
    t.partials = {1.0, 0.45, 0.18, 0.12, 0.05, 0.03};
    t.partialDamping = 5.0;
    t.envelope = {0.004, 0.45, 0.3, 0.22};
    t.pan = -0.2;
    return t;
}

Tone flute(int pitch, double seconds, double gain) {
    Tone t;
    t.frequency = midiToHz(pitch);
    // Here the release is longer than the extension: the fade starts 0.06 s before the written end
    // and overlaps the attack of a note that follows directly.
    t.length = seconds + 0.08;
    t.gain = gain;
    t.partials = {1.0, 0.22, 0.1, 0.04};
    t.envelope = {0.04, 0.8, 0.8, 0.14};
    t.vibratoDepth = 0.0035;
    t.vibratoRate = 5.0;
    t.vibratoDelay = 0.3;
    t.pan = -0.15;
    return t;
}

Tone padVoice(double pitch, double seconds, double gain, double pan) {
    Tone t;
    t.frequency = midiToHz(pitch);
    // The fade starts 0.1 s before the chord ends and runs 0.3 s past it, while the next chord
    // rises over its 0.22 s attack, so chords crossfade.
    t.length = seconds + 0.3;
    t.gain = gain;
    // A saw with its upper harmonics rolled off: warm, never buzzing.
    t.partials = {1.0, 0.35, 0.16, 0.07, 0.03, 0.015};
    t.envelope = {0.22, 0.0, 1.0, 0.4};
    t.pan = pan;
    return t;
}

// `ring` is the whole length of the note, independent of the spacing between notes. The decay
// scales with it, and a sustain of 0 lets the tone die away without being held.
Tone pluck(int pitch, double gain, double pan, double ring) {
    Tone t;
    t.frequency = midiToHz(pitch);
    t.length = ring;
    t.gain = gain;
    t.partials = {1.0, 0.5, 0.25, 0.1, 0.05};
    t.partialDamping = 9.0;
    t.envelope = {0.003, ring * 0.35, 0.0, 0.05};
    t.pan = pan;
    return t;
}

Tone bass(int pitch, double seconds, double gain) {
    Tone t;
    t.frequency = midiToHz(pitch);
    t.length = seconds + 0.02;
    t.gain = gain;
    // The second and third harmonics let the line be heard on a phone speaker.
    t.partials = {1.0, 0.45, 0.2, 0.06};
    t.partialDamping = 3.0;
    t.envelope = {0.01, 0.6, 0.55, 0.09};
    return t;
}

Tone kick(double gain) {
    Tone t;
    // The fast fall in pitch from 130 to 46 Hz makes the thump; without endFrequency this would be
    // a steady low tone.
    t.frequency = 130.0;
    t.endFrequency = 46.0;
    t.length = 0.26;
    t.gain = gain;
    t.envelope = {0.002, 0.09, 0.0, 0.06};
    return t;
}

// The caller passes a different seed for each hit, so that repeated hits are not identical copies,
// while every render still gives the same noise.
NoiseBurst hat(double gain, double pan, uint32_t seed) {
    NoiseBurst n;
    n.length = 0.06;
    n.gain = gain;
    n.envelope = {0.001, 0.018, 0.0, 0.02};
    n.highPass = 7000.0;
    n.lowPass = 15000.0;
    n.seed = seed;
    n.pan = pan;
    return n;
}

NoiseBurst snare(double gain, uint32_t seed) {
    NoiseBurst n;
    n.length = 0.18;
    n.gain = gain;
    n.envelope = {0.002, 0.06, 0.0, 0.05};
    n.highPass = 900.0;
    n.lowPass = 6000.0;
    n.lowPassEnd = 2500.0;
    n.seed = seed;
    n.pan = 0.1;
    return n;
}

NoiseBurst shaker(double gain, double pan, uint32_t seed) {
    NoiseBurst n;
    n.length = 0.09;
    n.gain = gain;
    n.envelope = {0.025, 0.03, 0.0, 0.03};
    n.highPass = 4500.0;
    n.lowPass = 11000.0;
    n.seed = seed;
    n.pan = pan;
    return n;
}

// ---- Voicings.

// Chord tones in close position from `floor` upwards.
std::vector<int> voicing(const score::Chord& c, int floor) {
    std::vector<int> notes;
    // The double modulo keeps the offset in 0..11 even when the difference is negative, so each
    // note lies in floor..floor + 11. With floor 55, C major (0, 4, 7) gives 60, 64, 55: the order
    // follows the intervals, not the pitch.
    for (int iv : c.intervals) notes.push_back(floor + ((c.root + iv - floor) % 12 + 12) % 12);
    return notes;
}

int bassNote(const score::Chord& c) {
    int note = 48 + c.root;  // C3 .. B3, folded down to E2 .. D#3
    // G (root 7) starts at 55 and becomes 43, while D (root 2) stays at 50.
    if (note > 51) note -= 12;
    return note;
}

// Chord tones spread over two octaves above the bass, for arpeggios.
std::vector<int> arpeggioNotes(const score::Chord& c) {
    // For C major the result is 60, 64, 67, 72, 76, 79, 84. A seventh chord gives seven notes too,
    // so a pattern index means the same chord tone in both.
    const int low = bassNote(c) + 12;
    std::vector<int> notes;
    for (int octave = 0; octave < 2; ++octave)
        for (int iv : c.intervals)
            if (iv < 10) notes.push_back(low + 12 * octave + iv);  // sevenths left to the pad
    notes.push_back(low + 24);
    return notes;
}

Stereo makeLoop(int beats, double beatSeconds) {
    Stereo s;
    s.left.assign(samplesFor(beats * beatSeconds), 0.0f);
    s.right = s.left;
    return s;
}

void mixInto(Stereo& target, const Stereo& source, float gain) {
    // Only the target's length is checked, so the source must be at least as long. Buffers from
    // makeLoop with the same beats and tempo satisfy this.
    for (size_t i = 0; i < target.left.size(); ++i) {
        target.left[i] += gain * source.left[i];
        target.right[i] += gain * source.right[i];
    }
}

void checkLength(std::string_view line, int beats, const char* what) {
    // A line that is too long would fold onto the opening bars and one that is too short would
    // leave a gap, so a miscounted score stops the render instead.
    if (score::lengthInBeats(line) != beats) throw std::logic_error(std::string("tune: the ") + what + " does not fill the loop");
}

// A pad of two slightly detuned voices per chord tone, one a little left, one a little right.
void addPad(Stereo& out, const std::vector<score::Chord>& chords, double beat, int floor, double gain) {
    for (const auto& c : chords)
        for (int note : voicing(c, floor)) {
            // The two voices are 0.08 of a semitone apart, about 0.5 % in frequency, which makes
            // them beat slowly against each other. `gain` applies to each voice, so a triad sounds
            // six of them.
            addTone(out, c.beat * beat, padVoice(note - 0.04, c.beats * beat, gain, -0.5), Edge::Wrap);
            addTone(out, c.beat * beat, padVoice(note + 0.04, c.beats * beat, gain, 0.5), Edge::Wrap);
        }
}

// Walks the chords eighth by eighth, playing the arpeggio pattern.
void addArpeggio(Stereo& out, const std::vector<score::Chord>& chords, double beat, const std::vector<int>& pattern,
                 double gain, double pan, double ring) {
    for (const auto& c : chords) {
        const std::vector<int> notes = arpeggioNotes(c);
        // Adding 0.5 rounds to the nearest whole eighth. The pattern restarts with each chord, so
        // a two-beat chord plays only its first four steps.
        const int eighths = static_cast<int>(c.beats * 2.0 + 0.5);
        for (int e = 0; e < eighths; ++e) {
            // Both indices wrap, so the pattern may have any length except zero. On C major the
            // title pattern 0, 2, 4, 2 plays 60, 67, 76, 67.
            const int note = notes[static_cast<size_t>(pattern[static_cast<size_t>(e) % pattern.size()]) % notes.size()];
            const double accent = e % 2 == 0 ? 1.0 : 0.75;
            addTone(out, c.beat * beat + e * beat * 0.5, pluck(note, gain * accent, pan, ring), Edge::Wrap);
        }
    }
}

// ---- The tunes.

constexpr const char* kTitleChords =
    "C/4 | Am/4 | F/4 | G/4 | C/4 | Em/4 | F/2 G/2 | C/4 |"
    " F/4 | G/4 | Em/2 Am/2 | Dm7/2 G7/2";
constexpr const char* kTitleMelody =
    "E5/1 G5/1 C6/1.5 B5/.5 | A5/1 E5/1 C5/2 | F5/1 A5/1 C6/1 A5/1 | G5/2.5 r/.5 D5/.5 E5/.5 |"
    " E5/1 G5/1 C6/1.5 D6/.5 | E6/1 D6/1 B5/2 | A5/1 C6/1 B5/1 G5/1 | C6/3 r/1 |"
    " A5/1 C6/1 A5/1 F5/1 | D6/1 B5/1 G5/1.5 r/.5 | G5/1 E5/1 A5/1 C6/1 | D6/1 C6/.5 A5/.5 B5/1 r/1";

// Splitting the last bar into D and D7 restarts the arpeggio and strikes the same bass note again;
// the added seventh is heard in the pad alone.
constexpr const char* kGameChords = "G/4 | Em/4 | C/4 | D/4 | G/4 | Bm/4 | C/4 | D/2 D7/2";
constexpr const char* kGameMelody =
    "D5/1.5 B4/.5 G4/1 B4/1 | E5/2 D5/1 B4/1 | C5/1 E5/1 G5/1.5 E5/.5 | F#5/2 A5/1 r/1 |"
    " G5/1.5 F#5/.5 E5/1 D5/1 | D5/1 B4/1 F#5/2 | E5/1 G5/1 E5/1 C5/1 | D5/2 C5/1 r/1";

}  // namespace

Tune renderTitleTune() {
    constexpr int kBeats = 48;
    const double beat = 60.0 / 120.0;
    checkLength(kTitleChords, kBeats, "chord line");
    checkLength(kTitleMelody, kBeats, "melody");
    const auto chords = score::parseChords(kTitleChords, 4);
    const auto melody = score::parseMelody(kTitleMelody, 4);

    Stereo lead = makeLoop(kBeats, beat);
    for (const auto& n : melody) {
        // Truncation gives an off-beat note the accent of the beat it falls in: 2.5 counts as beat
        // 2 and is full, 3.5 counts as beat 3 and is softer.
        const double accent = static_cast<int>(n.beat) % 2 == 0 ? 1.0 : 0.85;
        addTone(lead, n.beat * beat, bellPiano(n.pitch, n.beats * beat, 0.30 * accent), Edge::Wrap);
        // A quiet flute an octave down gives the bell a singing sustain.
        addTone(lead, n.beat * beat, flute(n.pitch - 12, n.beats * beat, 0.07), Edge::Wrap);
    }
    // Different echo times left and right widen the melody.
    addEcho(lead.left, beat * 0.75, 0.28, 0.22, Edge::Wrap);
    addEcho(lead.right, beat * 0.5, 0.28, 0.22, Edge::Wrap);

    Stereo band = makeLoop(kBeats, beat);
    addPad(band, chords, beat, 55, 0.035);
    addArpeggio(band, chords, beat, {0, 2, 4, 2, 3, 4, 5, 4}, 0.07, 0.45, 0.35);
    for (const auto& c : chords)
        for (double b = 0; b < c.beats; b += 2.0) {
            // The root sounds first, then the fifth below it halfway through a four-beat chord: C
            // plays 48, then 48 + 7 - 12 = 43. Two-beat chords get the root only.
            const int note = bassNote(c) + (b > 0 && c.intervals.size() > 2 ? c.intervals[2] - 12 : 0);
            addTone(band, (c.beat + b) * beat, bass(note, 2.0 * beat, 0.26), Edge::Wrap);
        }

    Stereo drums = makeLoop(kBeats, beat);
    for (int b = 0; b < kBeats; ++b) {
        const double at = b * beat;
        if (b % 2 == 0) addTone(drums, at, kick(0.35), Edge::Wrap);
        else addNoise(drums, at, snare(0.10, 7000u + static_cast<uint32_t>(b)), Edge::Wrap);
        // Hats fall between the beats, with kick and snare alternating on them.
        addNoise(drums, at + beat * 0.5, hat(0.06, 0.3, 100u + static_cast<uint32_t>(b)), Edge::Wrap);
    }

    Tune tune{makeLoop(kBeats, beat), beat, kBeats};
    mixInto(tune.audio, lead, 1.0f);
    mixInto(tune.audio, band, 1.0f);
    mixInto(tune.audio, drums, 0.7f);
    // The summed buffers can exceed 1, so the peak is set only after mixing; -3 dB is a peak of
    // about 0.71.
    normalize(tune.audio, dbToGain(-3.0));
    return tune;
}

Tune renderGameTune() {
    constexpr int kBeats = 32;
    const double beat = 60.0 / 84.0;
    checkLength(kGameChords, kBeats, "chord line");
    checkLength(kGameMelody, kBeats, "melody");
    const auto chords = score::parseChords(kGameChords, 4);
    const auto melody = score::parseMelody(kGameMelody, 4);

    Stereo lead = makeLoop(kBeats, beat);
    for (const auto& n : melody) addTone(lead, n.beat * beat, flute(n.pitch, n.beats * beat, 0.3), Edge::Wrap);
    // The echo must follow the last lead note, since it repeats only what is already in the
    // buffer.
    addEcho(lead.left, beat * 1.5, 0.3, 0.2, Edge::Wrap);
    addEcho(lead.right, beat * 1.0, 0.3, 0.2, Edge::Wrap);

    Stereo band = makeLoop(kBeats, beat);
    addPad(band, chords, beat, 55, 0.024);
    addArpeggio(band, chords, beat, {0, 1, 2, 3, 4, 3, 2, 1}, 0.065, 0.3, 0.6);
    for (const auto& c : chords) addTone(band, c.beat * beat, bass(bassNote(c), c.beats * beat, 0.24), Edge::Wrap);

    Stereo air = makeLoop(kBeats, beat);
    // Two shakes per beat, the second one louder; the pan changes side with every beat.
    for (int e = 0; e < kBeats * 2; ++e)
        addNoise(air, e * beat * 0.5, shaker(e % 2 ? 0.05 : 0.03, e % 4 < 2 ? -0.4 : 0.4, 300u + static_cast<uint32_t>(e)),
                 Edge::Wrap);

    Tune tune{makeLoop(kBeats, beat), beat, kBeats};
    mixInto(tune.audio, lead, 1.0f);
    mixInto(tune.audio, band, 1.0f);
    mixInto(tune.audio, air, 1.0f);
    normalize(tune.audio, dbToGain(-3.0));
    return tune;
}

}  // namespace assetgen
