/*
 * Drives the HTTP client, the sound backend, the MQTT client and the online service while the
 * libraries they load at run time are replaced by broken ones. Each test first checks the library
 * path, then expects an ordinary failure whose text names the library. Where the work happens on
 * another thread, the test itself has to drain the queue or pump the service until the result
 * arrives or ten seconds have passed.
 */
#include "desktop/online/MqttClient.h"
#include "desktop/online/OnlineService.h"
#include "engine/audio/Audio.h"
#include "engine/core/EngineThread.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/SdlAudioBackend.h"

#include "LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::HttpExchange;
using testsupport::HttpReply;

// These tests only mean something when the broken stand-ins shadow the real libraries.
void expectStandIns() {
    const char* path = std::getenv("LD_LIBRARY_PATH");
    ASSERT_TRUE(path && std::string(path).find("broken-libraries") != std::string::npos)
        << "run through ctest, which points LD_LIBRARY_PATH at the broken libraries";
}

// The loader's wording is part of the check: for libcurl.so.4 the text must contain "cannot open
// libcurl.so.4".
void expectNames(const std::string& text, const char* library) {
    EXPECT_NE(text.find(std::string("cannot open ") + library), std::string::npos) << text;
}

TEST(BrokenLibraryTest, RequestsFailWithTheLibrarysName) {
    expectStandIns();
    // A real listening server rules out a refused connection as the cause; its empty list of
    // received requests at the end shows that nothing was sent.
    testsupport::LoopbackHttpServer server{[](const HttpExchange&) { return HttpReply::text("never served"); }};
    auto& client = engine::HttpClient::instance();
    // The first request finds the library missing on the worker, the second is refused at once;
    // both complete on the engine thread.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        engine::HttpRequest request;
        request.url = server.url("/");
        std::optional<engine::HttpResponse> got;
        client.send(request, [&](const engine::HttpResponse& r) { got = r; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!got && std::chrono::steady_clock::now() < deadline) {
            // The completion runs inside this call, on the test's own thread, so `got` needs no
            // lock.
            engine::drainEngineThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(got) << "no completion";
        EXPECT_FALSE(got->succeeded);
        expectNames(got->error, "libcurl.so.4");
        // A failed request must also leave the pending count, or it would look as if it were still
        // under way.
        EXPECT_EQ(client.pendingCount(), 0u);
    }
    EXPECT_TRUE(server.received().empty());
    client.shutdown();
}

TEST(BrokenLibraryTest, SoundFallsBackToTheRecordOnly) {
    expectStandIns();
    engine::SdlAudioBackend backend;
    EXPECT_FALSE(backend.open());
    expectNames(backend.lastError(), "libSDL2_mixer-2.0.so.0");
    // Playing on a backend that did not open gives -1 as the channel.
    EXPECT_EQ(backend.playChunk("snd/none.wav", false, 1, 0, 1), -1);
    backend.close();

    engine::Audio& audio = engine::Audio::instance();
    audio.setBackend(std::make_unique<engine::SdlAudioBackend>());
    EXPECT_FALSE(audio.hasBackend());
    // The same when the device opens on a thread of its own, as at launch.
    audio.openBackendInBackground(std::make_unique<engine::SdlAudioBackend>());
    // True means that the attempt has finished, not that it worked; hasBackend() tells that.
    ASSERT_TRUE(audio.waitForBackend(std::chrono::seconds(10)));
    EXPECT_FALSE(audio.hasBackend());
    // Audio is one shared instance, so its state is put back for whatever runs next in this
    // process.
    audio.reset();
}

TEST(BrokenLibraryTest, TheOnlineClientCannotConnect) {
    expectStandIns();
    online::MqttClient client("standin", {});
    client.setWill("tv/gone/standin", "gone", 120);
    client.setLogin("user", "secret");
    std::string error;
    EXPECT_FALSE(client.connectAndWait("127.0.0.1", 1883, 1.0, error));
    expectNames(error, "libmosquitto.so.1");
    EXPECT_FALSE(client.isConnected());
    // Without a connection both calls must report false at once, and disconnect() must still be
    // callable.
    EXPECT_FALSE(client.publish("tv/lobby/standin", "join"));
    EXPECT_FALSE(client.subscribe("tv/inbox/standin"));
    client.disconnect();
}

TEST(BrokenLibraryTest, TheOnlineServiceTellsTheGameItCannotSignIn) {
    expectStandIns();
    // Declared before the service because the sink holds a reference to it.
    std::vector<int> codes;
    online::OnlineService::Sink sink;
    sink.message = [&codes](int code, int) { codes.push_back(code); };
    sink.opponent = [](const std::string&, int) {};
    sink.rematch = [](int) {};
    // Capturing starts before the service exists and ends after its destruction, so messages from
    // either end are included.
    testing::internal::CaptureStderr();
    {
        online::OnlineService service("127.0.0.1", 1883, "-", "US", sink);
        // The library is looked for on the sign-in's own thread; its failure arrives at a pump.
        service.quickStart();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (codes.empty() && std::chrono::steady_clock::now() < deadline) {
            service.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(service.signedIn());
    }
    const std::string said = testing::internal::GetCapturedStderr();
    // Exactly one message is expected: a failure reported twice would give {100, 100} and fail.
    EXPECT_EQ(codes, std::vector<int>{100});
    expectNames(said, "libmosquitto.so.1");
}

}  // namespace
