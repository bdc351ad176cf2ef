/*
 * Real HTTP requests go to a loopback server, and the tests check what the shared client reports
 * back. A request finishes on the network side first, and its completion then waits in the engine
 * thread's queue until a test drains it. pumpUntil drains in a loop, and fetch builds on it to
 * make one request look synchronous. The path picks the answer in route, except where a test
 * brings its own handler. The client outlives each test, so the fixture shuts it down and empties
 * the queue afterwards.
 */
#include "engine/core/EngineThread.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequestOwner.h"

#include "LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;
using testsupport::HttpExchange;
using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;

namespace {

// Runs the engine thread's queue until `done` holds or 10 s of real time pass; the network is
// real, so waiting on it cannot be virtual.
template <typename Pred>
bool pumpUntil(Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        // Giving up returns false instead of failing here, so the caller chooses between an EXPECT
        // and an ASSERT.
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::drainEngineThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Sends one request and waits for its completion.
HttpResponse fetch(HttpRequest request) {
    std::optional<HttpResponse> got;
    HttpClient::instance().send(std::move(request), [&](const HttpResponse& r) { got = r; });
    // An ASSERT would not compile here, since it returns without a value and fetch returns a
    // response.
    EXPECT_TRUE(pumpUntil([&] { return got.has_value(); })) << "no completion";
    // After a timeout the caller gets a default response, so its own checks still run and no empty
    // optional is read.
    return got.value_or(HttpResponse{});
}

HttpRequest get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    return r;
}

// Serves the paths the tests ask for.
HttpReply route(const HttpExchange& e) {
    if (e.path == "/json") return HttpReply::text(R"({"games":[1,2]})", "application/json");
    // Method and body share one string, so a single comparison such as "POST:a=1" covers both.
    if (e.path == "/echo") return HttpReply::text(e.method + ":" + e.body);
    if (e.path == "/missing") return HttpReply::withStatus(404);
    // The hops chain downwards to /json: /hop3 takes three redirects to get there and /hop4 takes
    // four. The status codes differ along the way, so several kinds of redirect are followed in
    // one request.
    if (e.path == "/hop3") return HttpReply::redirect("/hop2");
    if (e.path == "/hop2") return HttpReply::redirect("/hop1", 301);
    if (e.path == "/hop1") return HttpReply::redirect("/json", 307);
    if (e.path == "/hop4") return HttpReply::redirect("/hop3");
    if (e.path == "/loop") return HttpReply::redirect("/loop");
    if (e.path == "/to-file") return HttpReply::redirect("file:///etc/passwd");
    if (e.path == "/big") return HttpReply::text(std::string(5000, 'x'));
    // The same 5000 bytes as /big without an announced length, so the cap has to hold by counting
    // what arrives.
    if (e.path == "/big-unsized") {
        HttpReply r = HttpReply::text(std::string(5000, 'x'));
        r.sendLength = false;
        return r;
    }
    if (e.path == "/silent") return HttpReply::noAnswer();
    // A mistyped path gives 500, which cannot be mistaken for the 404 that /missing is expected to
    // give.
    return HttpReply::withStatus(500);
}

class HttpClientTest : public ::testing::Test {
protected:
    void TearDown() override {
        HttpClient::instance().shutdown();
        // Drained after the shutdown, so tasks still queued run here and do not spill into the
        // next test.
        engine::drainEngineThreadQueue();
    }
    // Each test gets a new fixture object and with it a new server, so received() starts out
    // empty.
    LoopbackHttpServer server{route};
};

}  // namespace

TEST_F(HttpClientTest, AnswersRedirectsAndCapsEndAsExpected) {
    struct Case {
        const char* path;
        size_t cap;
        bool succeeded;
        int status;
        const char* body;   // expected body, or nullptr for "empty"
        const char* error;  // a piece of the error text, or nullptr for none
    };
    // A refused redirect reports the status of the answer that asked for it. /hop4 follows /hop3,
    // /hop2 and /hop1, and the 307 from /hop1 would be the fourth redirect, so 307 is what the
    // caller sees.
    const Case cases[] = {
        {"/json", 1 << 20, true, 200, R"({"games":[1,2]})", nullptr},
        {"/missing", 1 << 20, false, 404, "status 404", "404"},
        {"/hop3", 1 << 20, true, 200, R"({"games":[1,2]})", nullptr},  // three redirects are allowed
        {"/hop4", 1 << 20, false, 307, nullptr, "redirects"},
        {"/loop", 1 << 20, false, 302, nullptr, "redirects"},
        {"/to-file", 1 << 20, false, 302, nullptr, ""},
        {"/big", 5000, true, 200, nullptr, nullptr},  // exactly at the cap
        {"/big", 4999, false, 200, nullptr, "cap"},
        {"/big-unsized", 4999, false, 200, nullptr, "cap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " cap " + std::to_string(c.cap));
        HttpRequest request = get(server.url(c.path));
        request.maxBodyBytes = c.cap;
        const HttpResponse r = fetch(request);
        EXPECT_EQ(r.succeeded, c.succeeded);
        EXPECT_EQ(r.statusCode, c.status);
        if (c.body) {
            EXPECT_EQ(r.body, c.body);
        } else if (!c.succeeded) {
            // A body over the cap is not handed over in part. The successful /big row has no
            // expected body either, and passes here without a comparison.
            EXPECT_TRUE(r.body.empty());
        }
        if (c.error) {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        } else {
            EXPECT_EQ(r.error, "");
        }
    }
    EXPECT_EQ(fetch(get(server.url("/big"))).body.size(), 5000u);
}

TEST_F(HttpClientTest, PostSendsItsBodyAndHeaders) {
    HttpRequest request = get(server.url("/echo"));
    request.method = HttpMethod::Post;
    request.body = "a=1";
    request.headers = {{"X-Game", "tilvanor"}};
    request.tag = "echo";
    const HttpResponse r = fetch(request);
    EXPECT_TRUE(r.succeeded);
    EXPECT_EQ(r.body, "POST:a=1");
    EXPECT_EQ(r.tag, "echo");
    // An ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(server.received().size(), 1u);
    // The header went out as X-Game but is looked up in lower case, the form in which the server
    // records names.
    EXPECT_EQ(server.received()[0].headers.at("x-game"), "tilvanor");

    request.body.clear();  // an empty POST is still a POST
    // fetch takes its request by value, so the first call left this one whole and just the body
    // differs.
    EXPECT_EQ(fetch(request).body, "POST:");
}

TEST_F(HttpClientTest, RefusedAddressesAndDeadServersFailOnTheEngineThread) {
    // A port that was just free: nothing listens there.
    uint16_t deadPort = 0;
    {
        LoopbackHttpServer closed{route};
        deadPort = closed.port();
    }
    // The first two fail on their scheme and the third on connecting, yet all must report in the
    // same way.
    for (const std::string& url : {std::string("ftp://127.0.0.1/x"), std::string("file:///etc/passwd"),
                                   "http://127.0.0.1:" + std::to_string(deadPort) + "/"}) {
        SCOPED_TRACE(url);
        bool called = false;
        bool onEngineThread = false;
        // The lambda refers to locals of this pass, so the wait below has to see it run before the
        // pass ends.
        HttpClient::instance().send(get(url), [&](const HttpResponse& r) {
            called = true;
            onEngineThread = engine::isEngineThread();
            EXPECT_FALSE(r.succeeded);
            EXPECT_FALSE(r.error.empty());
        });
        // Even an address refused at once completes later, so callers can finish their own setup
        // after send returns.
        EXPECT_FALSE(called) << "completed inside send";
        EXPECT_TRUE(pumpUntil([&] { return called; }));
        EXPECT_TRUE(onEngineThread);
    }
    EXPECT_EQ(HttpClient::instance().pendingCount(), 0u);
}

TEST_F(HttpClientTest, AServerThatNeverAnswersRunsIntoTheReadTimeout) {
    HttpRequest request = get(server.url("/silent"));
    request.readTimeout = std::chrono::milliseconds(200);
    const HttpResponse r = fetch(request);
    EXPECT_FALSE(r.succeeded);
    // No status line arrived, so the status stays 0.
    EXPECT_EQ(r.statusCode, 0);
    EXPECT_NE(r.error.find("no data"), std::string::npos) << r.error;

    // The total limit ends a request even while the read limit would let it wait.
    request.readTimeout = std::chrono::milliseconds(60000);
    // If this limit were ignored, the 60 s read limit would outlast the 10 s of pumpUntil and
    // fetch would report no completion.
    request.totalTimeout = std::chrono::milliseconds(300);
    const HttpResponse total = fetch(request);
    EXPECT_FALSE(total.succeeded);
    EXPECT_FALSE(total.error.empty());
}

TEST_F(HttpClientTest, AGoneOwnerIsNeverCalledBack) {
    // Atomic because the server's handler reads it on another thread while the test writes it.
    std::atomic<bool> release{false};
    LoopbackHttpServer slow{[&](const HttpExchange&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return HttpReply::text("late");
    }};
    bool called = false;
    auto owner = std::make_unique<engine::HttpRequestOwner>();
    owner->send(get(slow.url("/")), [&](const HttpResponse&) { called = true; });
    owner->send(get(slow.url("/")), [&](const HttpResponse&) { called = true; });
    EXPECT_EQ(owner->pendingCount(), 2u);
    // Both requests must have reached the server first, so that the owner goes away with its
    // requests under way.
    ASSERT_TRUE(pumpUntil([&] { return slow.received().size() == 2; }));
    // Destroying the owner cancels both requests at once: the count drops to 0 while the handler
    // is still blocked.
    owner.reset();
    EXPECT_EQ(HttpClient::instance().pendingCount(), 0u);
    // The next fetch uses the same handler, which would block it too if this were still false.
    release = true;

    // A request sent after the cancelled ones completes; by then the cancelled ones had their
    // chance to call back.
    EXPECT_TRUE(fetch(get(slow.url("/"))).succeeded);
    for (int i = 0; i < 20; ++i) {
        engine::drainEngineThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, AnOwnerMayGoAwayInsideItsOwnCompletion) {
    auto owner = std::make_unique<engine::HttpRequestOwner>();
    bool called = false;
    owner->send(get(server.url("/json")), [&](const HttpResponse& r) {
        called = true;
        // The request has already left the owner's count when its completion runs.
        EXPECT_EQ(owner->pendingCount(), 0u);
        EXPECT_TRUE(r.succeeded);
        // Comes last in the lambda, so nothing captured is used after the owner is gone.
        owner.reset();
    });
    EXPECT_TRUE(pumpUntil([&] { return called; }));
    EXPECT_EQ(owner, nullptr);
}

TEST_F(HttpClientTest, WaitingUntilIdleLeavesTheCompletionsForTheEngineThread) {
    // A plain int is enough, since the completions run inside the drain calls on this thread.
    int answered = 0;
    for (const char* path : {"/json", "/missing", "/big"})
        HttpClient::instance().send(get(server.url(path)), [&](const HttpResponse&) { ++answered; });
    EXPECT_TRUE(HttpClient::instance().waitUntilIdle(std::chrono::seconds(10)));
    EXPECT_EQ(answered, 0);  // queued, not run
    // A finished request counts as pending until its completion has run, although the client is
    // already idle.
    EXPECT_EQ(HttpClient::instance().pendingCount(), 3u);
    engine::drainEngineThreadQueue();
    EXPECT_EQ(answered, 3);

    // A server that never answers keeps the client busy until its request is cancelled.
    const engine::HttpRequestId silent =
        HttpClient::instance().send(get(server.url("/silent")), [&](const HttpResponse&) { ++answered; });
    EXPECT_FALSE(HttpClient::instance().waitUntilIdle(std::chrono::milliseconds(200)));
    HttpClient::instance().cancel(silent);
    // With no time to wait, this passes only if the cancelled request has already stopped counting
    // as busy.
    EXPECT_TRUE(HttpClient::instance().waitUntilIdle(std::chrono::milliseconds(0)));
    engine::drainEngineThreadQueue();
    EXPECT_EQ(answered, 3);
}
