#pragma once
// The cross-promotion against a real loopback HTTP server: a clean game and engine (AppTest), a
// server that hands out a catalogue chosen by the test and real PNG images, and helpers that load
// the catalogue through the manager and wait until the network has nothing more to say.

#include "AppFixture.h"

#include "LoopbackHttpServer.h"
#include "engine/core/EngineThread.h"
#include "engine/network/HttpClient.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileWriter.h"
#include "more/MoreManager.h"

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class MoreTest : public AppTest {
protected:
    static constexpr const char* kOwnApp = "com.quorvel.tilvanor";

    void TearDown() override {
        engine::HttpClient::instance().shutdown();
        engine::drainEngineThreadQueue();
        engine::TextureCache::instance().removeAll();
        AppTest::TearDown();
    }

    // The address of a served image, without its extension (the catalogue's form).
    std::string image(const std::string& stem) const { return server.url("/img/" + stem); }

    // A catalogue with the six decorations and `games` games g01, g02, ... (packages
    // "com.test.gNN"); `extra` adds members, `gameExtra` members of every game.
    std::string catalogue(int games, const std::string& extra = "", const std::string& gameExtra = "") const {
        std::string out = "{\"RATE\": 100, \"BG_IMG_URL_ROW\": \"" + image("bg") + "\", \"BG_IMG_URL_COL\": \"" +
                          image("bg") + "\", \"GOTIT_IMG_URL\": \"" + image("badge") + "\", \"ICONBACK_IMG_URL\": \"" +
                          image("plate") + "\", \"MORE_IMG_URL\": \"" + image("more") + "\", \"START_IMG_URL\": \"" +
                          image("start") + "\", \"X_IMG_URL\": \"" + image("close") + "\"" + extra + ", \"PACKAGE\": [";
        for (int i = 1; i <= games; ++i) {
            const std::string n = gameName(i);
            out += (i > 1 ? "," : "") + std::string("{\"AOS_PACKAGE\": \"com.test.") + n + "\", \"IMG_URL\": \"" +
                   image(n) + "\"" + gameExtra + "}";
        }
        return out + "]}";
    }
    static std::string gameName(int i) { return std::string("g") + (i < 10 ? "0" : "") + std::to_string(i); }

    void serve(const std::string& catalogueText) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_catalogue = catalogueText;
    }
    // Answers the image's address with this status instead of the image.
    void failImage(const std::string& fileName, int status = 404) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_failing[fileName] = status;
    }

    // A catalogue load as the host starts it (Android, PNG images), run until the network is quiet.
    MoreManager* load(const std::string& country = "KR", QUOR_SCREEN screen = QUOR_SCREEN_COL, bool noAuto = false) {
        MoreManager* more = MoreManager::getInstance();
        more->connect_cdn(QUOR_OS_ANDROID, 1, screen, kOwnApp, country, server.url("/catalogue.json"), noAuto);
        settle();
        return more;
    }

    // Delivers every answer, and the answers to the requests those start, and runs frames until
    // the final check is over.
    static void settle() {
        auto& http = engine::HttpClient::instance();
        for (int round = 0; round < 200; ++round) {
            ASSERT_TRUE(http.waitUntilIdle(std::chrono::seconds(10))) << "the loopback server did not answer";
            ASSERT_TRUE(engine::TextureCache::instance().waitUntilIdle(std::chrono::seconds(10)));
            engine::drainEngineThreadQueue();
            const bool checking = MoreManager::m_Instance && MoreManager::m_Instance->checking();
            if (http.pendingCount() == 0 && !checking) return;
            frames(1);
        }
        FAIL() << "the load did not settle";
    }

    // A new launch: the manager and the texture cache are gone, the writable directory stays with
    // every file the writer had queued (a run ends only once they are on disk).
    static void nextLaunch() {
        engine::FileWriter::instance().flush();
        MoreManager::closeInstance();
        engine::TextureCache::instance().removeAll();
    }

    // How often the server was asked for the path.
    int requestsFor(const std::string& path) const {
        int n = 0;
        for (const auto& e : server.received())
            if (e.path == path) ++n;
        return n;
    }

    // The size each served image has, by its stem; games' icons are 50 x 60.
    static std::pair<int, int> sizeOf(const std::string& stem) {
        static const std::map<std::string, std::pair<int, int>> sizes = {
            {"bg", {360, 800}},  {"badge", {40, 10}},  {"plate", {60, 80}},
            {"more", {100, 40}}, {"start", {120, 40}}, {"close", {30, 30}},
        };
        const auto it = sizes.find(stem);
        return it == sizes.end() ? std::pair<int, int>{50, 60} : it->second;
    }

    static std::string pngOf(int w, int h) {
        engine::Image image;
        image.width = w;
        image.height = h;
        image.rgba.assign(static_cast<size_t>(w) * h * 4, 200);
        std::string failure;
        const std::vector<uint8_t> bytes = engine::ImageDecoder::encodePng(image, failure);
        return std::string(bytes.begin(), bytes.end());
    }

    testsupport::HttpReply route(const testsupport::HttpExchange& e) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (e.path == "/catalogue.json") return testsupport::HttpReply::text(m_catalogue, "application/json");
        const std::string prefix = "/img/";
        if (e.path.rfind(prefix, 0) != 0) return testsupport::HttpReply::withStatus(404);
        const std::string file = e.path.substr(prefix.size());
        if (auto f = m_failing.find(file); f != m_failing.end()) return testsupport::HttpReply::withStatus(f->second);
        const size_t dot = file.rfind('.');
        const auto [w, h] = sizeOf(file.substr(0, dot));
        return testsupport::HttpReply::text(pngOf(w, h), "image/png");
    }

    std::mutex m_lock;
    std::string m_catalogue;
    std::map<std::string, int> m_failing;
    testsupport::LoopbackHttpServer server{[this](const testsupport::HttpExchange& e) { return route(e); }};
};
