// The game's sound effects, synthesised, and the registration of every file under "snd/".
// Effects are mono; the two tunes are stereo. All are Ogg Vorbis at quality 0.4, 44.1 kHz.

#include "Manifest.h"
#include "media/MediaAssets.h"
#include "media/OggWriter.h"
#include "media/Synth.h"
#include "media/Tunes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

using namespace synth;

constexpr float kQuality = 0.4f;

Tone bell(double note, double length, double gain) {
    Tone t;
    t.frequency = midiToHz(note);
    t.length = length;
    t.gain = gain;
    t.partials = {1.0, 0.35, 0.12, 0.06};
    t.partialDamping = 8.0;
    t.envelope = {0.002, length * 0.3, 0.0, 0.04};
    return t;
}

Tone brass(double note, double length, double gain) {
    Tone t;
    t.frequency = midiToHz(note);
    t.length = length;
    t.gain = gain;
    t.partials = {1.0, 0.6, 0.42, 0.3, 0.2, 0.12, 0.07, 0.04};
    t.envelope = {0.025, 0.4, 0.7, std::min(0.12, length * 0.4)};
    t.vibratoDepth = 0.003;
    t.vibratoDelay = 0.2;
    return t;
}

Tone blip(double from, double to, double length, double gain) {
    Tone t;
    t.frequency = from;
    t.endFrequency = to;
    t.length = length;
    t.gain = gain;
    t.partials = {1.0, 0.2};
    t.envelope = {0.002, length * 0.35, 0.0, 0.01};
    return t;
}

// A soft wooden "tock": a falling pitch with a touch of noise for the edge.
Signal button() {
    Signal s;
    addTone(s, 0.0, blip(1500.0, 900.0, 0.05, 0.6));
    Tone body = blip(700.0, 620.0, 0.06, 0.35);
    addTone(s, 0.0, body);
    NoiseBurst edge;
    edge.length = 0.012;
    edge.gain = 0.25;
    edge.envelope = {0.0005, 0.003, 0.0, 0.004};
    edge.highPass = 2000.0;
    edge.seed = 11;
    addNoise(s, 0.0, edge);
    return s;
}

// A rising run of bell notes over a shimmer: a little bit of magic.
Signal hintUse() {
    Signal s;
    const double notes[] = {84, 88, 91, 96, 100};
    for (size_t i = 0; i < std::size(notes); ++i) addTone(s, 0.06 * static_cast<double>(i), bell(notes[i], 0.5, 0.3));
    NoiseBurst shimmer;
    shimmer.length = 0.6;
    shimmer.gain = 0.12;
    shimmer.envelope = {0.12, 0.0, 1.0, 0.35};
    shimmer.highPass = 6000.0;
    shimmer.seed = 21;
    addNoise(s, 0.05, shimmer);
    addEcho(s, 0.09, 0.35, 0.3);
    return s;
}

// Three two-tone beeps: clear, urgent, not harsh.
Signal netAlarm() {
    Signal s;
    for (int pair = 0; pair < 3; ++pair)
        for (int k = 0; k < 2; ++k) {
            Tone t;
            t.frequency = k == 0 ? midiToHz(83) : midiToHz(78);  // B5, F#5
            t.length = 0.12;
            t.gain = 0.4;
            t.partials = partialsOf(Wave::Square, 7);
            t.partialDamping = 4.0;
            t.envelope = {0.005, 0.0, 1.0, 0.025};
            addTone(s, pair * 0.3 + k * 0.15, t);
        }
    return s;
}

// A quick upward arpeggio landing on a held major chord.
Signal netIntro() {
    Signal s;
    const double run[] = {67, 72, 76};
    for (size_t i = 0; i < std::size(run); ++i) addTone(s, 0.12 * static_cast<double>(i), bell(run[i], 0.3, 0.35));
    addTone(s, 0.36, bell(79, 1.0, 0.4));
    for (double n : {60.0, 64.0, 67.0}) addTone(s, 0.36, brass(n, 0.9, 0.08));
    addEcho(s, 0.12, 0.25, 0.2);
    return s;
}

// Four sinking notes, the last one sagging further: the classic "aw, too bad".
Signal netLose() {
    Signal s;
    const double notes[] = {67, 66, 65};
    for (size_t i = 0; i < std::size(notes); ++i) {
        Tone t = brass(notes[i], 0.32, 0.35);
        t.partials = {1.0, 0.5, 0.3, 0.15, 0.08};
        addTone(s, 0.34 * static_cast<double>(i), t);
    }
    Tone last = brass(64, 1.0, 0.35);
    last.partials = {1.0, 0.5, 0.3, 0.15, 0.08};
    last.endFrequency = midiToHz(62.5);
    last.vibratoDepth = 0.015;
    last.vibratoRate = 6.0;
    last.vibratoDelay = 0.15;
    last.envelope.release = 0.35;
    addTone(s, 1.02, last);
    return s;
}

// "Ta-ta-ta-taaa" on brass, a full chord under the last note and a sparkle on top.
Signal netWin() {
    Signal s;
    for (int i = 0; i < 3; ++i) addTone(s, 0.12 * i, brass(72, 0.1, 0.3));
    addTone(s, 0.36, brass(76, 0.22, 0.3));
    addTone(s, 0.6, brass(79, 1.0, 0.32));
    for (double n : {60.0, 64.0, 67.0, 72.0}) addTone(s, 0.6, brass(n, 1.0, 0.1));
    addTone(s, 0.62, bell(100, 0.6, 0.12));
    addTone(s, 0.7, bell(103, 0.6, 0.1));
    addEcho(s, 0.11, 0.25, 0.18);
    return s;
}

// Two quick rising blips: "yes, that one".
Signal optionSelect() {
    Signal s;
    addTone(s, 0.0, bell(88, 0.08, 0.4));
    addTone(s, 0.06, bell(93, 0.14, 0.4));
    return s;
}

// A soft low thump, as a piece settles onto the board.
Signal picDown() {
    Signal s;
    Tone thump = blip(170.0, 60.0, 0.16, 0.7);
    thump.envelope = {0.002, 0.05, 0.0, 0.04};
    addTone(s, 0.0, thump);
    NoiseBurst knock;
    knock.length = 0.06;
    knock.gain = 0.45;
    knock.envelope = {0.001, 0.015, 0.0, 0.02};
    knock.lowPass = 900.0;
    knock.seed = 31;
    addNoise(s, 0.0, knock);
    addTone(s, 0.0, blip(1200.0, 1000.0, 0.02, 0.08));
    return s;
}

// A short upward "bloop", as a piece is lifted.
Signal picSelect() {
    Signal s;
    Tone up = blip(420.0, 880.0, 0.09, 0.55);
    up.envelope = {0.003, 0.04, 0.3, 0.03};
    addTone(s, 0.0, up);
    NoiseBurst tick;
    tick.length = 0.01;
    tick.gain = 0.15;
    tick.envelope = {0.0005, 0.003, 0.0, 0.004};
    tick.highPass = 3000.0;
    tick.seed = 41;
    addNoise(s, 0.0, tick);
    return s;
}

// Air swept upwards, ending in a light pop as the popup lands.
Signal popup() {
    Signal s;
    NoiseBurst whoosh;
    whoosh.length = 0.3;
    whoosh.gain = 1.0;
    whoosh.envelope = {0.12, 0.0, 1.0, 0.16};
    whoosh.highPass = 300.0;
    whoosh.lowPass = 600.0;
    whoosh.lowPassEnd = 5000.0;
    whoosh.seed = 51;
    addNoise(s, 0.0, whoosh);
    addTone(s, 0.22, blip(600.0, 1000.0, 0.08, 0.18));
    return s;
}

// A glissando up a major-seventh chord over a swelling pad: the whole picture revealed.
Signal preview() {
    Signal s;
    const double notes[] = {72, 76, 79, 83, 84, 88, 91, 95};
    for (size_t i = 0; i < std::size(notes); ++i) addTone(s, 0.045 * static_cast<double>(i), bell(notes[i], 0.8, 0.22));
    for (double n : {60.0, 64.0, 67.0, 71.0}) {
        Tone pad;
        pad.frequency = midiToHz(n);
        pad.length = 1.0;
        pad.gain = 0.06;
        pad.partials = {1.0, 0.3, 0.1};
        pad.envelope = {0.35, 0.0, 1.0, 0.5};
        addTone(s, 0.0, pad);
    }
    addEcho(s, 0.1, 0.3, 0.25);
    return s;
}

// A bright arpeggio into a held brass-and-bell chord: well done.
Signal result() {
    Signal s;
    const double run[] = {72, 76, 79, 84};
    for (size_t i = 0; i < std::size(run); ++i) addTone(s, 0.09 * static_cast<double>(i), bell(run[i], 0.35, 0.32));
    for (double n : {72.0, 76.0, 79.0, 84.0}) {
        addTone(s, 0.4, brass(n, 1.2, 0.09));
        addTone(s, 0.4, bell(n + 12, 0.9, 0.08));
    }
    addTone(s, 0.45, bell(100, 0.5, 0.1));
    addTone(s, 0.55, bell(103, 0.5, 0.1));
    addEcho(s, 0.13, 0.3, 0.2);
    return s;
}

// A short swish with a tick: one quarter turn.
Signal spin() {
    Signal s;
    NoiseBurst swish;
    swish.length = 0.12;
    swish.gain = 0.6;
    swish.envelope = {0.03, 0.0, 1.0, 0.07};
    swish.highPass = 800.0;
    swish.lowPass = 1500.0;
    swish.lowPassEnd = 6000.0;
    swish.seed = 61;
    addNoise(s, 0.0, swish);
    addTone(s, 0.0, blip(2000.0, 1800.0, 0.015, 0.2));
    return s;
}

// Drops the inaudible end of an echo (below -66 dB of the peak) and makes the last sample zero.
void trimTail(Signal& s) {
    const float floor = static_cast<float>(peakOf(s) * 5e-4);
    size_t end = s.size();
    while (end > 0 && std::fabs(s[end - 1]) < floor) --end;
    s.resize(std::min(s.size(), end + samplesFor(0.005)));
    fadeEdges(s, 0.0, 0.004);
}

struct Effect {
    const char* name;
    Signal (*render)();
    double peakDb;  // quieter for the sounds heard all the time
};

const Effect kEffects[] = {
    {"snd/button.ogg", button, -6.0},          {"snd/hint_use.ogg", hintUse, -3.0},
    {"snd/net_alarm.ogg", netAlarm, -5.0},     {"snd/net_intro.ogg", netIntro, -3.0},
    {"snd/net_lose.ogg", netLose, -3.0},       {"snd/net_win.ogg", netWin, -3.0},
    {"snd/option_select.ogg", optionSelect, -5.0}, {"snd/pic_down.ogg", picDown, -4.0},
    {"snd/pic_select.ogg", picSelect, -5.0},   {"snd/popup.ogg", popup, -5.0},
    {"snd/preview.ogg", preview, -3.0},        {"snd/result.ogg", result, -3.0},
    {"snd/spin.ogg", spin, -6.0},
};

Bytes encodeTune(const Tune& tune, const char* name) {
    return encodeOggVorbis({tune.audio.left, tune.audio.right}, kQuality, oggSerialFor(name));
}

}  // namespace

void addSoundAssets(Manifest& manifest) {
    for (const Effect& e : kEffects)
        manifest.add({e.name, 0, 0, AssetKind::Ogg, [e] {
                          Signal s = e.render();
                          normalize(s, dbToGain(e.peakDb));
                          trimTail(s);
                          // Vorbis rebuilds the first block of a stream only approximately; 3 ms of
                          // silence there keeps a sharp attack from starting with a click.
                          s.insert(s.begin(), samplesFor(0.003), 0.0f);
                          return encodeOggVorbis({s}, kQuality, oggSerialFor(e.name));
                      }});
    manifest.add({"snd/bgm.ogg", 0, 0, AssetKind::Ogg, [] { return encodeTune(renderTitleTune(), "snd/bgm.ogg"); }});
    manifest.add({"snd/ingame_bgm.ogg", 0, 0, AssetKind::Ogg,
                  [] { return encodeTune(renderGameTune(), "snd/ingame_bgm.ogg"); }});
}

}  // namespace assetgen
