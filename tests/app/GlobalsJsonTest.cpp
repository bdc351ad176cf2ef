// The driver's `globals` reply: every shared variable by its own name, in the shape bug reports
// and tests read.

#include "app/GameGlobals.h"
#include "desktop/GameDriverCommands.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstring>
#include <sstream>

namespace {

// A text that is not JSON fails the calling test with the parser's message, but the test goes on
// with whatever the value holds.
Json::Value parse(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errs;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(b, in, &v, &errs)) << errs;
    return v;
}

}  // namespace

TEST(GlobalsJson, NumbersTextsAndTablesByName) {
    // Fields not set below, such as ex_nImportIdx with its -1, are expected at their load-time
    // values.
    resetGameGlobals();
    ex_nRuby = -7;
    ex_nSelectIdx = 250;
    ex_cLanguage = 15;
    ex_bCall = 1;
    ex_cMultiPlayMsg = {109, 25, {0, 0}};
    std::memcpy(ex_szPlayer1Flag, "KOR", 4);
    std::memcpy(ex_szPlayer2Flag, "ABCD", 4);            // no terminator: the buffer ends the text
    // Eight bytes are copied, but the text in the reply has to end at the zero after "1.2".
    std::memcpy(ex_cVername, "1.2\0junk", 8);
    ex_szPlayer2Flag[3] = static_cast<char>(0xff);     // not UTF-8
    ex_cInfo[19] = -1;
    ex_cStarInfo[1239] = 99;
    ex_cSavedStarInfo[0] = 3;
    ex_cGameRubyInfo[1] = 7;

    const Json::Value g = parse(desktop::globalsJson());
    EXPECT_EQ(g["ex_nRuby"].asInt(), -7);
    EXPECT_EQ(g["ex_nSelectIdx"].asInt(), 250);
    EXPECT_EQ(g["ex_nImportIdx"].asInt(), -1);
    EXPECT_EQ(g["ex_cLanguage"].asInt(), 15);
    EXPECT_EQ(g["ex_bCall"].asInt(), 1);
    // Byte tables come as two hex digits per byte: 109 is 6d and 25 is 19.
    EXPECT_EQ(g["ex_cMultiPlayMsg"].asString(), "6d190000");
    EXPECT_EQ(g["ex_szPlayer1Flag"].asString(), "KOR");
    // The 0xff byte comes back as the character U+00FF, so the reply stays valid JSON text.
    EXPECT_EQ(g["ex_szPlayer2Flag"].asString(), "ABC\u00ff");
    EXPECT_EQ(g["ex_cVername"].asString(), "1.2");
    // Byte 19 was set to -1 and shows as ff, without a sign; the 01 is the load-time value of byte
    // 1.
    EXPECT_EQ(g["ex_cInfo"].asString(), "00010000000000000000000000000000000000ff");
    EXPECT_EQ(g["ex_cStarInfo"].asString().size(), 2480u);
    // 1240 bytes make 2480 digits, so byte 1239 starts at digit 2478, and 99 is hex 63.
    EXPECT_EQ(g["ex_cStarInfo"].asString().substr(2478), "63");
    EXPECT_EQ(g["ex_cSavedStarInfo"].asString().substr(0, 2), "03");
    EXPECT_EQ(g["ex_cGameRubyInfo"].asString().substr(0, 4), "0007");

    // Every shared number and byte is there by name.
    for (const char* name :
         {"ex_nHint", "ex_nChallengeBestTime", "ex_nNetworkBestTime", "ex_nStar", "ex_nRewardRuby", "ex_nYoutube",
          "ex_cPlayType", "ex_cPicCount", "ex_cPicType", "ex_cSpin", "ex_cGrid", "ex_cPopup", "ex_cRetry",
          "ex_cAttendance", "ex_cLogin", "ex_cSaveFlag", "ex_bChanged", "ex_bInvite", "ex_szUuid"})
        EXPECT_TRUE(g.isMember(name)) << name;
    // Leaves the load-time values for the tests that run after this one in the same process.
    resetGameGlobals();
}
