#pragma once
// A small additive synthesiser for the game's sounds: tones built from harmonic partials with
// envelopes, pitch glides and vibrato, filtered noise bursts, an echo, and level helpers.
// Everything is computed from its parameters alone (noise from a seeded generator), so a sound
// renders to the same samples every time.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen::synth {

constexpr int kSampleRate = 44100;

// One channel of samples, nominally within [-1, 1].
using Signal = std::vector<float>;

struct Stereo {
    Signal left;
    Signal right;
};

// What happens to sound that runs past the end of the buffer: cut off, or folded back onto the
// start. Folding makes a buffer that loops seamlessly, because a note ringing over the loop
// point continues at the start exactly as it would when the player jumps back.
enum class Edge { Clip, Wrap };

size_t samplesFor(double seconds);
double midiToHz(double note);

// Linear attack, exponential fall toward the sustain level, linear release ending with the note.
struct Envelope {
    double attack = 0.005;  // seconds from silence to full level
    double decay = 0.0;     // time constant in seconds of the fall toward `sustain`; 0 holds full level
    double sustain = 1.0;
    double release = 0.02;  // seconds to silence; this tail lies inside the note's length

    double at(double t, double length) const;
};

// Partial amplitudes of the classic waveforms, band-limited by construction.
enum class Wave { Sine, Triangle, Square, Saw };
std::vector<double> partialsOf(Wave wave, int count);

struct Tone {
    double frequency = 440.0;
    double endFrequency = 0.0;  // 0 keeps the pitch; otherwise an exponential glide over the length
    double length = 0.1;        // seconds, release included
    double gain = 0.5;
    std::vector<double> partials{1.0};  // amplitude of harmonic 1, 2, 3, ...
    double partialDamping = 0.0;        // harmonic k also decays by exp(-damping * (k - 1) * t): plucked tones mellow
    Envelope envelope;
    double vibratoDepth = 0.0;  // fraction of the frequency
    double vibratoRate = 5.0;   // Hz
    double vibratoDelay = 0.0;  // seconds before the vibrato fades in
    double pan = 0.0;           // -1 left .. 1 right, for stereo targets
};

void addTone(Signal& out, double start, const Tone& tone, Edge edge = Edge::Clip);
void addTone(Stereo& out, double start, const Tone& tone, Edge edge = Edge::Clip);

// White noise through a two-pole high-pass and a two-pole low-pass whose cutoff can sweep.
struct NoiseBurst {
    double length = 0.1;
    double gain = 0.3;
    Envelope envelope;
    double highPass = 20.0;      // Hz
    double lowPass = 16000.0;    // Hz at the start
    double lowPassEnd = 0.0;     // 0 keeps the cutoff; otherwise an exponential sweep to this value
    uint32_t seed = 1;
    double pan = 0.0;
};

void addNoise(Signal& out, double start, const NoiseBurst& noise, Edge edge = Edge::Clip);
void addNoise(Stereo& out, double start, const NoiseBurst& noise, Edge edge = Edge::Clip);

// Feedback echo: out += mix * (delayed copies, each `feedback` times the previous). With
// Edge::Wrap the buffer is treated as one turn of a loop, so the echoes of the end fall on
// the start.
void addEcho(Signal& signal, double delay, double feedback, double mix, Edge edge = Edge::Clip);

double peakOf(const Signal& signal);
// Scales so the largest magnitude equals `peak` (a silent signal stays silent).
void normalize(Signal& signal, double peak);
void normalize(Stereo& signal, double peak);
// Linear fades over the first and last given seconds, so the ends are exactly zero.
void fadeEdges(Signal& signal, double fadeIn, double fadeOut);

double dbToGain(double db);

}  // namespace assetgen::synth
