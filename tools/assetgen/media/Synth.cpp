/*
 * Synthesises tones and filtered noise and mixes them into mono or stereo sample buffers, then
 * offers echo, level and fade steps for the result. addTone and addNoise run a render template
 * that computes one sample at a time and passes it to a sink, which adds it to the buffer through
 * put. Sounds therefore layer in the same buffer. With Edge::Clip the buffer grows as needed; with
 * Edge::Wrap it is a loop whose length must be set before anything is added.
 */
#include "media/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace assetgen::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Partials above this are left out: they would alias or only add hiss.
constexpr double kHighestPartial = 18000.0;

// Adds `value` at sample `index`, growing the buffer (Clip) or folding the index onto the
// start (Wrap).
inline void put(Signal& out, size_t index, float value, Edge edge) {
    if (edge == Edge::Wrap) {
        out[index % out.size()] += value;
        return;
    }
    if (index >= out.size()) out.resize(index + 1, 0.0f);
    out[index] += value;
}

// put takes the index modulo the buffer size, which is undefined for size 0, so this is checked
// once before rendering instead of at each sample.
void checkWrapTarget(const Signal& out, Edge edge) {
    if (edge == Edge::Wrap && out.empty()) throw std::logic_error("synth: a wrapped buffer needs a fixed length");
}

// Renders the tone sample by sample and hands each value to `sink(index, value)`.
template <typename Sink>
void renderTone(double start, const Tone& tone, Sink&& sink) {
    const size_t first = samplesFor(start);
    const size_t count = samplesFor(tone.length);
    // The glide is geometric, covering equal musical intervals in equal times: 1500 to 900 Hz
    // passes about 1162 Hz halfway. An endFrequency of 0 holds the pitch.
    const double glide = tone.endFrequency > 0.0 ? std::log(tone.endFrequency / tone.frequency) : 0.0;
    const size_t partialCount = tone.partials.size();
    std::vector<double> damping(partialCount, 1.0);
    std::vector<double> dampingStep(partialCount, 1.0);
    // Per-sample decay factors. Partial k fades as exp(-partialDamping * k * t), so the
    // fundamental (k = 0) is not damped and higher partials die sooner. With a damping of 8, the
    // second partial falls to about 37% in 1/8 s.
    for (size_t k = 0; k < partialCount; ++k)
        dampingStep[k] = std::exp(-tone.partialDamping * static_cast<double>(k) / kSampleRate);

    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double f = tone.frequency * std::exp(glide * t / tone.length);
        if (tone.vibratoDepth > 0.0 && t > tone.vibratoDelay) {
            // Vibrato swells in over 0.2 s after its delay, so the pitch does not jump when it
            // starts.
            const double fadeIn = std::min(1.0, (t - tone.vibratoDelay) / 0.2);
            f *= 1.0 + tone.vibratoDepth * fadeIn * std::sin(kTwoPi * tone.vibratoRate * t);
        }
        // sin(k * phase) for k = 1, 2, ... by the Chebyshev recurrence: one sin/cos per sample.
        const double s1 = std::sin(phase);
        const double c2 = 2.0 * std::cos(phase);
        // The recurrence starts from sin(0) = 0 and sin(phase), so its first step gives 2 *
        // cos(phase) * sin(phase) = sin(2 * phase).
        double previous = 0.0;
        double current = s1;
        double sum = 0.0;
        for (size_t k = 0; k < partialCount; ++k) {
            if (f * static_cast<double>(k + 1) > kHighestPartial) break;
            sum += tone.partials[k] * damping[k] * current;
            damping[k] *= dampingStep[k];
            const double next = c2 * current - previous;
            previous = current;
            current = next;
        }
        sink(first + i, static_cast<float>(sum * tone.gain * tone.envelope.at(t, tone.length)));
        // Phase is accumulated instead of computed from t, so the waveform stays continuous while
        // glide and vibrato change f.
        phase += kTwoPi * f / kSampleRate;
        if (phase > kTwoPi) phase -= kTwoPi;
    }
}

// White noise passes through two one-pole low-passes with a moving cutoff, then two one-pole
// high-passes. The same settings and seed give the same samples.
template <typename Sink>
void renderNoise(double start, const NoiseBurst& noise, Sink&& sink) {
    const size_t first = samplesFor(start);
    const size_t count = samplesFor(noise.length);
    const double sweep = noise.lowPassEnd > 0.0 ? std::log(noise.lowPassEnd / noise.lowPass) : 0.0;
    // A highPass of 0 makes this coefficient 0, so hp1 and hp2 stay at 0 and the signal passes
    // unchanged.
    const double hpCoef = 1.0 - std::exp(-kTwoPi * noise.highPass / kSampleRate);
    // The xorshift steps below would stay at zero forever if started from zero, so seed 0 gets a
    // fixed substitute.
    uint32_t state = noise.seed ? noise.seed : 0x9e3779b9u;
    double lp1 = 0.0, lp2 = 0.0, hp1 = 0.0, hp2 = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
        // The cutoff sweeps geometrically too: 600 to 5000 Hz passes about 1732 Hz halfway.
        const double cutoff = std::min(20000.0, noise.lowPass * std::exp(sweep * t / noise.length));
        const double lpCoef = 1.0 - std::exp(-kTwoPi * cutoff / kSampleRate);
        lp1 += lpCoef * (white - lp1);
        lp2 += lpCoef * (lp1 - lp2);
        // High-pass as the input minus its low-passed self, twice.
        hp1 += hpCoef * (lp2 - hp1);
        const double stage1 = lp2 - hp1;
        hp2 += hpCoef * (stage1 - hp2);
        const double value = stage1 - hp2;
        sink(first + i, static_cast<float>(value * noise.gain * noise.envelope.at(t, noise.length)));
    }
}

// Equal-power pan gains.
inline void panGains(double pan, float& left, float& right) {
    // Maps pan -1..1 to an angle of 0..pi/2. The centre gives both sides about 0.707, and the
    // squares of the gains add up to 1 at every position.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    left = static_cast<float>(std::cos(angle));
    right = static_cast<float>(std::sin(angle));
}

}  // namespace

// Negative times become 0 before the cast, which would otherwise turn them into huge counts.
size_t samplesFor(double seconds) { return static_cast<size_t>(std::llround(std::max(0.0, seconds) * kSampleRate)); }

// Note 69 is A4 at 440 Hz, and 12 steps double the frequency: 81 gives 880 Hz.
double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Decibels of amplitude, not power: -6 dB gives about 0.5.
double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Multiplies a linear attack, an exponential decay towards sustain and a linear release that ends
// at length, so the release lies inside the tone. decay is a time constant: with decay 0.4 and
// sustain 0.7, the gain 0.4 s after the attack is 0.7 + 0.3 * 0.37 = 0.81. A decay of 0 skips
// sustain altogether.
double Envelope::at(double t, double length) const {
    if (t < 0.0 || t >= length) return 0.0;
    double gain = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    if (decay > 0.0 && t > attack) gain *= sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
    if (release > 0.0) gain *= std::min(1.0, (length - t) / release);
    return gain;
}

std::vector<double> partialsOf(Wave wave, int count) {
    std::vector<double> p(static_cast<size_t>(std::max(1, count)), 0.0);
    for (size_t i = 0; i < p.size(); ++i) {
        const double k = static_cast<double>(i + 1);
        // i counts from 0, so even i means an odd harmonic. Triangle yields 1, 0, -1/9, 0, 1/25.
        const bool odd = (i % 2) == 0;
        switch (wave) {
            case Wave::Sine: p[i] = i == 0 ? 1.0 : 0.0; break;
            case Wave::Triangle: p[i] = odd ? ((i / 2) % 2 == 0 ? 1.0 : -1.0) / (k * k) : 0.0; break;
            case Wave::Square: p[i] = odd ? 1.0 / k : 0.0; break;
            case Wave::Saw: p[i] = 1.0 / k; break;
        }
    }
    return p;
}

void addTone(Signal& out, double start, const Tone& tone, Edge edge) {
    checkWrapTarget(out, edge);
    renderTone(start, tone, [&](size_t i, float v) { put(out, i, v, edge); });
}

void addTone(Stereo& out, double start, const Tone& tone, Edge edge) {
    checkWrapTarget(out.left, edge);
    float gl = 0, gr = 0;
    panGains(tone.pan, gl, gr);
    renderTone(start, tone, [&](size_t i, float v) {
        put(out.left, i, v * gl, edge);
        put(out.right, i, v * gr, edge);
    });
}

void addNoise(Signal& out, double start, const NoiseBurst& noise, Edge edge) {
    checkWrapTarget(out, edge);
    renderNoise(start, noise, [&](size_t i, float v) { put(out, i, v, edge); });
}

void addNoise(Stereo& out, double start, const NoiseBurst& noise, Edge edge) {
    checkWrapTarget(out.left, edge);
    float gl = 0, gr = 0;
    panGains(noise.pan, gl, gr);
    renderNoise(start, noise, [&](size_t i, float v) {
        put(out.left, i, v * gl, edge);
        put(out.right, i, v * gr, edge);
    });
}

void addEcho(Signal& signal, double delay, double feedback, double mix, Edge edge) {
    const size_t d = std::max<size_t>(1, samplesFor(delay));
    // Feedback must stay below 1 for the echoes to die away and the tap count to be finite. 0.3
    // gives 6 taps, 0.95 gives 135.
    feedback = std::clamp(feedback, 0.0, 0.95);
    // Echoes stop mattering once they are 60 dB down.
    const int taps = feedback > 0.0 ? static_cast<int>(std::ceil(std::log(1e-3) / std::log(feedback))) : 1;
    if (edge == Edge::Clip) {
        const size_t n = signal.size();
        Signal wet(n + d * static_cast<size_t>(taps), 0.0f);
        // wet reads its own output d samples back, so each repeat is feedback times the one
        // before. Starting at d keeps i - d from going below zero.
        for (size_t i = d; i < wet.size(); ++i) {
            const float dry = i - d < n ? signal[i - d] : 0.0f;
            wet[i] = dry + static_cast<float>(feedback) * wet[i - d];
        }
        signal.resize(wet.size(), 0.0f);
        for (size_t i = 0; i < wet.size(); ++i) signal[i] += static_cast<float>(mix) * wet[i];
        return;
    }
    checkWrapTarget(signal, edge);
    // On a loop the echo line reaches a steady state; running it round enough turns finds it.
    const size_t n = signal.size();
    Signal wet(n, 0.0f);
    // Enough turns for the whole echo tail to travel round the loop, plus two.
    const size_t turns = 2 + (d * static_cast<size_t>(taps)) / n;
    for (size_t turn = 0; turn < turns; ++turn)
        for (size_t i = 0; i < n; ++i) {
            // The sample d steps back round the loop. Reducing d first keeps the unsigned sum from
            // underflowing: n = 10, d = 3, i = 1 gives 8.
            const size_t j = (i + n - d % n) % n;
            wet[i] = signal[j] + static_cast<float>(feedback) * wet[j];
        }
    // Mixed in only after the last turn, since the loop above must keep reading the dry signal.
    for (size_t i = 0; i < n; ++i) signal[i] += static_cast<float>(mix) * wet[i];
}

double peakOf(const Signal& signal) {
    double peak = 0.0;
    for (float v : signal) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    return peak;
}

void normalize(Signal& signal, double peak) {
    const double current = peakOf(signal);
    // Silence has no peak to scale to, and dividing by it would fail.
    if (current <= 0.0) return;
    const float scale = static_cast<float>(peak / current);
    for (float& v : signal) v *= scale;
}

void normalize(Stereo& signal, double peak) {
    // Both channels share one scale, taken from the louder, which keeps the stereo balance.
    const double current = std::max(peakOf(signal.left), peakOf(signal.right));
    if (current <= 0.0) return;
    const float scale = static_cast<float>(peak / current);
    for (float& v : signal.left) v *= scale;
    for (float& v : signal.right) v *= scale;
}

void fadeEdges(Signal& signal, double fadeIn, double fadeOut) {
    const size_t n = signal.size();
    const size_t in = std::min(n, samplesFor(fadeIn));
    const size_t out = std::min(n, samplesFor(fadeOut));
    for (size_t i = 0; i < in; ++i) signal[i] *= static_cast<float>(i) / static_cast<float>(in);
    // Runs backwards from the end, so the last sample is multiplied by 0. A fade of zero samples
    // skips its loop and the division.
    for (size_t i = 0; i < out; ++i) signal[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

}  // namespace assetgen::synth
