// The scene changes and popup openings that the main scene-change walk leaves out, each walked
// through the runner's headless driver with the servers it needs on loopback: the cross-promotion
// scene after the logo (the sample catalogue served over HTTP) and its close, the consent board and
// the Korean terms at a first start, the title's popups (calendar, settings, social bonus, reward,
// exit question, the challenge and its game, consent board and notice, the online wait), the
// selection's tabs, purchases, photo slots and a camera photo's import (a real JPEG), the puzzle's
// hint purchase, too-few-rubies notice and the resume question, and an online race found from the
// title (a real Mosquitto broker, the match maker and a bot that wins it). Each change's longest
// frame comes from `frames-stats` (the frame loop's own timing of its engine-thread work, the
// software renderer's drawing included). The run ends with one line a change: its longest frame as
// a fraction of the 16.7 ms budget of a 60 fps frame, and as a ratio to the floor of an idle logo
// frame measured in the same runs (medians over the repetitions, with the range).

#include "ChangeTable.h"
#include "DriverProcess.h"
#include "DriverSession.h"
#include "DriverWalk.h"
#include "JpegFixture.h"
#include "LoopbackHttpServer.h"
#include "MoreSampleServer.h"
#include "TestBroker.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using testsupport::parseJson;
using testsupport::TempDir;

namespace {

const std::string kNow = "--now 2026-03-05T10:00:00 ";
const char* const kFloor = "idle frame (logo) [floor]";
constexpr int kChallengeStartButton = 21;

benchsupport::ChangeTable g_table;

void record(const std::string& change, DriverSession& session) {
    g_table.record(change, session);
}

// Sends the commands, then starts the next change's count.
void settle(DriverSession& s, const std::vector<std::string>& commands) {
    for (const std::string& c : commands) s.send(c);
    s.send("frames-stats");
}

// A player who has seen the tutorial, with rubies and hints as given.
void writeSaves(const std::filesystem::path& data, int32_t rubies, int32_t hints) {
    testsupport::writePlayerSaves(data, rubies, hints);
}

// Taps the shown button with the tag in the popup drawn from `popupSrc`.
void press(DriverSession& session, const std::string& popupSrc, int tag) {
    testsupport::pressPopupButton(session, popupSrc, tag, "scene_sweep_bench");
}

// The sample cross-promotion catalogue, its "@BASE@" replaced by the server's address.
struct SampleServer : testsupport::MoreSampleServer {
    SampleServer() : MoreSampleServer(TV_MORE_SAMPLE_DIR) {}
};

// A first start: logo, the title with its calendar, then the title's popups one after another.
void walkTitle(const std::filesystem::path& dir) {
    DriverSession s(dir, kNow + "--lang en_US");
    s.send("wait 0.8");
    record(kFloor, s);
    s.send("wait 0.5");
    record("logo -> title with the calendar (first start)", s);
    s.send("wait 1.5");
    record("calendar stamps the day", s);
    g_table.recordAfterTwoFrames(s, "back", "calendar closes");
    settle(s, {"wait 0.5"});
    g_table.recordAfterTwoFrames(s, "tap 648.5 1100", "title -> settings popup");
    settle(s, {"wait 0.5"});
    g_table.recordAfterTwoFrames(s, "tap 360 510", "settings -> social bonus popup");
    settle(s, {"wait 0.5", "back", "wait 0.5", "back", "wait 0.5"});
    g_table.recordAfterTwoFrames(s, "host setReward 7", "title -> reward popup");
    settle(s, {"wait 0.5", "back", "wait 0.5"});
    g_table.recordAfterTwoFrames(s, "back", "title -> exit question");
    settle(s, {"wait 0.5", "back", "wait 0.5"});
    g_table.recordAfterTwoFrames(s, "tap 360 520", "title -> challenge popup (first start)");
    // Read for half a second, as the pieces are cut on the workers meanwhile.
    settle(s, {"wait 0.5"});
    press(s, "popupbg_2.webp", kChallengeStartButton);
    s.send("wait 0.5");
    record("challenge popup -> game, 225 turned (first start)", s);
    s.finish();
}

// The consent settings of a consent country: the board from the settings and its notice.
void walkTitleConsent(const std::filesystem::path& dir) {
    writeSaves(dir / "data", 100, 300);
    DriverSession s(dir, kNow + "--scene title --country DE");
    settle(s, {"wait 0.6", "tap 360 250", "wait 0.4", "tap 648.5 1100", "wait 0.4"});
    g_table.recordAfterTwoFrames(s, "tap 360 410", "settings -> consent popup");
    settle(s, {"wait 0.4"});
    g_table.recordAfterTwoFrames(s, "tap 510 420", "consent popup -> withdrawal notice");
    s.finish();
}

// A first start that asks for consent: the board in Germany, the terms in Korea.
void walkConsentStart(const std::filesystem::path& dir, const std::string& options, const std::string& name) {
    DriverSession s(dir, kNow + options);
    s.send("wait 0.8");
    record("launch -> " + name, s);
    s.finish();
}

// The cross-promotion scene after the logo, and its close into the title.
void walkMore(const std::filesystem::path& dir, const SampleServer& server, int layout) {
    writeSaves(dir / "data", 100, 300);
    const std::string name = layout == 0 ? "row" : "col";
    DriverSession s(dir, kNow + "--more-url " + server.url("/catalogue_" + name + ".json") + " --more-layout " +
                             std::to_string(layout));
    s.send("wait 0.9");
    record("logo, catalogue and its images downloaded", s);
    s.send("wait 0.6");
    record("logo -> more-games (" + name + ")", s);
    settle(s, {"wait 0.6"});
    s.send("back");
    s.send("wait 0.5");
    record("more-games -> title", s);
    s.finish();
}

// The selection's tabs, a purchase, the photo slots and a camera photo's import.
void walkSelection(const std::filesystem::path& dir, const std::filesystem::path& photos) {
    writeSaves(dir / "data", 100, 300);
    DriverSession s(dir, kNow + "--photos " + photos.string());
    // Through the title, whose calendar is closed with the back key, into the selection.
    settle(s, {"wait 2.3", "back", "wait 0.5", "tap 360 640", "wait 1.5"});
    g_table.recordAfterTwoFrames(s, "tap 360 989", "selection -> tab 1 (hundred pictures)");
    settle(s, {"wait 0.5"});
    g_table.recordAfterTwoFrames(s, "tap 120 540", "tab 1 -> picture purchase popup");
    settle(s, {"wait 0.5", "back", "wait 0.5"});
    g_table.recordAfterTwoFrames(s, "tap 610 989", "selection -> tab 2 (photo slots)");
    settle(s, {"wait 0.5"});
    g_table.recordAfterTwoFrames(s, "tap 360 282", "photo slot -> slot purchase popup");
    settle(s, {"wait 0.5"});
    press(s, "popupbg_3.webp", 22);
    s.send("frames 2");
    record("slot purchase", s);
    settle(s, {"wait 0.5"});
    g_table.recordAfterTwoFrames(s, "tap 360 282", "bought slot -> photo source popup");
    settle(s, {"wait 0.5"});
    press(s, "popupbg_3.webp", 23);
    s.send("wait 1");
    record("camera photo imported into the slot", s);
    g_table.recordAfterTwoFrames(s, "tap 358 338", "photo -> popup 1");
    settle(s, {"wait 0.5", "back", "wait 0.5"});
    g_table.recordAfterTwoFrames(s, "tap 110 989", "selection -> tab 0");
    s.finish();
}

// The puzzle's popups: with no hints the hint button offers a purchase, and too few rubies a notice.
void walkGamePopups(const std::filesystem::path& dir) {
    writeSaves(dir / "data", 10, 0);
    DriverSession s(dir, kNow + "--scene game --level 3 --shape 0 --picture 140 --spin 1");
    settle(s, {"wait 4", "drag 335 150 300 760", "wait 0.5"});
    g_table.recordAfterTwoFrames(s, "tap 534 1100", "game -> hint purchase popup");
    settle(s, {"wait 0.4"});
    g_table.recordAfterTwoFrames(s, "tap 360 447", "hint purchase -> too few rubies notice");
    s.finish();
}

// An unfinished game left in the background, then the same game started again.
void walkResume(const std::filesystem::path& dir) {
    writeSaves(dir / "data", 100, 300);
    const std::string game = kNow + "--scene game --level 1 --shape 1 --picture 120";
    {
        DriverSession s(dir, game);
        settle(s, {"wait 3", "drag 335 150 360 640", "wait 0.5", "background"});
        s.finish();
    }
    DriverSession s(dir, game);
    s.send("frames 1");
    s.send("frames-stats");  // the launch itself, a development start
    s.send("wait 0.6");
    record("resume question opens", s);
    s.finish();
}

// From the title's online button: the wait, the match, the race's deal, the lost race and the rematch.
void walkOnline(const std::filesystem::path& dir, const onlinetest::TestBroker& broker) {
    DriverSession s(dir, kNow + "--real-time --online " + broker.address() + " --country US");
    settle(s, {"wait 1.1", "back", "wait 0.5"});
    g_table.recordAfterTwoFrames(s, "tap 360 400", "title -> online wait (first online use)");
    s.send("wait 3");
    record("online wait -> race", s);
    s.send("wait 1");
    record("race deal", s);
    // The bot places a piece every 0.3 s and ends the 25-piece race first.
    s.send("wait 10");
    record("race lost -> result popup", s);
    // The rematch: the bot asks a second after its win, the player's retry agrees.
    settle(s, {"wait 0.5"});
    press(s, "popupbg_2.webp", 15);
    s.send("wait 1.5");
    record("result -> rematch race", s);
    s.finish();
}

// A landscape camera photo of 4000 x 3000 pixels, colour subsampled as cameras store it.
void writeCameraPhoto(const std::filesystem::path& photos) {
    std::filesystem::create_directories(photos);
    engine::Image image;
    image.width = 4000;
    image.height = 3000;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4u);
    for (size_t p = 0; p < static_cast<size_t>(image.width) * image.height; ++p) {
        const size_t x = p % 4000, y = p / 4000;
        image.rgba[4 * p] = static_cast<uint8_t>(x / 16);
        image.rgba[4 * p + 1] = static_cast<uint8_t>(y / 12);
        image.rgba[4 * p + 2] = static_cast<uint8_t>((x + y) % 256);
        image.rgba[4 * p + 3] = 255;
    }
    const std::vector<uint8_t> jpeg = testsupport::encodeJpeg(image, 88, 0, true);
    std::ofstream(photos / "camera.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
}

void BM_SceneSweep(benchmark::State& state) {
    SampleServer server;
    onlinetest::TestBroker broker;
    if (!broker.ok()) {
        state.SkipWithError("the broker did not start");
        return;
    }
    onlinetest::ChildProcess maker = broker.startMatchMaker();
    onlinetest::ChildProcess bot = broker.startBot(0.3);
    TempDir photoDir("bench-sweep-photos");
    writeCameraPhoto(photoDir.path());
    for (auto _ : state) {
        TempDir title("bench-sweep-title"), consent("bench-sweep-consent"), de("bench-sweep-de"), ko("bench-sweep-ko");
        walkTitle(title.path());
        walkTitleConsent(consent.path());
        walkConsentStart(de.path(), "--country DE", "consent board (Germany, first start)");
        walkConsentStart(ko.path(), "--lang ko_KR", "terms (Korean, first start)");
        for (int layout : {0, 1}) {
            TempDir more("bench-sweep-more");
            walkMore(more.path(), server, layout);
        }
        TempDir select("bench-sweep-select"), game("bench-sweep-game"), resume("bench-sweep-resume"),
            online("bench-sweep-online");
        walkSelection(select.path(), photoDir.path());
        walkGamePopups(game.path());
        walkResume(resume.path());
        walkOnline(online.path(), broker);
    }
}

}  // namespace

BENCHMARK(BM_SceneSweep)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_table.print(kFloor, 50, true);
    benchmark::Shutdown();
    return 0;
}
