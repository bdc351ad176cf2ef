// The sample catalogue through the real runner: handed over by --more-url or by the host
// command, the more-games scene follows the logo, and an icon opens its game's store page.

#include "DriverProcess.h"
#include "MoreSampleServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using testsupport::findNode;
using testsupport::parseJson;

namespace {

// The sample folder on a loopback port.
struct SampleServer : testsupport::MoreSampleServer {
    SampleServer() : MoreSampleServer(TV_MORE_SAMPLE_DIR) {}
};

}  // namespace

TEST(MoreEndToEnd, TheSceneFollowsTheLogoAndAnIconOpensItsStorePage) {
    SampleServer server;
    struct Case {
        const char* name;
        std::string options;
        std::vector<std::string> before;  // commands at the start
        int firstIcon;                    // tag of the first icon
    };
    const std::vector<Case> cases = {
        {"--more-url, four rows of three",
         "--more-url " + server.url("/catalogue_col.json") + " --more-layout 1 --installed com.quorvel.pixelpond",
         {},
         100},
        {"the host command, two rows of six",
         "",
         {"host NativeInstallPackage com.quorvel.pixelpond",
          "host NativeMoreSet AOS_PACKAGE webp null com.quorvel.tilvanor " + server.url("/catalogue_row.json") +
              " 0 0"},
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir("more-e2e");
        std::vector<std::string> commands = c.before;
        for (const char* cmd : {"wait 0.9", "tree", "wait 0.2", "tree"}) commands.push_back(cmd);
        const testsupport::DriverRun first = testsupport::runDriver(dir.path(), c.options, commands);
        ASSERT_EQ(first.status, 0);
        const size_t n = c.before.size();
        ASSERT_EQ(first.replies.size(), n + 4);
        EXPECT_EQ(parseJson(first.replies[n + 1])["scene"].asString(), "LogoLayer");
        const Json::Value tree = parseJson(first.replies[n + 3]);
        ASSERT_EQ(tree["scene"].asString(), "MoreLayer");
        int icons = 0;
        for (int tag = 100; tag < 112; ++tag) icons += findNode(tree, "MenuItem", tag) != nullptr;
        EXPECT_EQ(icons, 12);
        const Json::Value* icon = findNode(tree, "MenuItem", c.firstIcon);
        ASSERT_NE(icon, nullptr);
        // Icons hang from their top centre.
        const double x = (*icon)["wx"].asDouble();
        const double y = (*icon)["wy"].asDouble() - (*icon)["h"].asDouble() * (*icon)["sy"].asDouble() / 2;

        // A second launch finds the images on disk; a press on an icon asks for its store page.
        const testsupport::DriverRun second = testsupport::runDriver(dir.path(), c.options, [&] {
            std::vector<std::string> again = c.before;
            for (const std::string& cmd :
                 {std::string("wait 1.1"), "tap " + std::to_string(x) + " " + std::to_string(y),
                  std::string("frames 1"), std::string("hostlog")})
                again.push_back(cmd);
            return again;
        }());
        ASSERT_EQ(second.status, 0);
        const Json::Value log = parseJson(second.replies.back());
        std::string package;
        for (const Json::Value& call : log)
            if (call["method"].asString() == "doGameCall") package = call["args"][0].asString();
        EXPECT_EQ(package.rfind("com.quorvel.", 0), 0u) << package;
        EXPECT_NE(package, "com.quorvel.tilvanor");
    }
}
