// The outbound host calls: the changed flag around progress reports, the challenge report's two
// forms, the arguments built from the game's state, and the analytics text's 64-byte buffer.

#include "BridgeFixture.h"
#include "bridge/HostCalls.h"
#include "engine/ui/Utf8.h"

#include <cstring>
#include <string>

namespace {

using HostCalls = BridgeTest;

// Makes the game's outbound calls against a recording port and checks what the host would receive.
// The port keeps the class, method, signature and arguments of a call, and also the value
// ex_bChanged had while the call was running, which is how the tests tell whether the flag was
// cleared before or after it. Tests set the ex_ globals, make the call and read port.calls,
// emptying the list between cases. Expected star tables are full size and zero except for the
// first byte.
std::string tableWith(signed char first) {
    std::string table(kStarInfoSize, 0);
    table[0] = static_cast<char>(first);
    return table;
}

// Copies by iterator range, so zero bytes do not end the text and whole tables can be compared.
std::string bytesText(const HostArg& arg) { return std::string(arg.array.begin(), arg.array.end()); }

}  // namespace

TEST_F(HostCalls, ProgressReportsClearTheChangedFlagBeforeCallingAndSendTheTableAsItIsNow) {
    struct Case {
        void (*report)();
        const char* method;
        const char* signature;
        // Position of the star table. Rubies and hints sit directly before it, so with 3 they are
        // arguments 1 and 2, and argument 0 is the star count.
        size_t tableArg;
    };
    const Case cases[] = {
        {doMultiPlayResult, "doMultiPlayResult", "(II[B)V", 2},
        {doInfoChange, "doInfoChange", "(II[B)V", 2},
        {doSinglePlayResult, "doSinglePlayResult", "(III[B)V", 3},
    };
    ex_nRuby = 31;
    ex_nHint = 4;
    ex_nStar = 12;
    for (const Case& c : cases) {
        port.calls.clear();
        ex_bChanged = 1;
        ex_cStarInfo[0] = 3;
        c.report();
        ex_cStarInfo[0] = 2;
        c.report();  // the second finds the flag already clear and the new table
        ASSERT_EQ(port.calls.size(), 2u) << c.method;
        for (int i = 0; i < 2; ++i) {
            const RecordingPort::Call& call = port.calls[static_cast<size_t>(i)];
            EXPECT_EQ(call.className, kHostActivityClass);
            EXPECT_EQ(call.method, c.method);
            EXPECT_EQ(call.signature, c.signature);
            // Recorded inside the call: a host that looks at the flag while handling the report
            // already sees it clear.
            EXPECT_EQ(call.changedDuringCall, 0) << c.method;
            ASSERT_EQ(call.args.size(), c.tableArg + 1);
            // The first call must still hold 3 although the table has since become 2, so the
            // arguments have to be a copy and not a view of the global.
            EXPECT_EQ(bytesText(call.args[c.tableArg]), tableWith(i == 0 ? 3 : 2));
            EXPECT_EQ(call.args[c.tableArg - 2].number, 31);
            EXPECT_EQ(call.args[c.tableArg - 1].number, 4);
        }
        if (c.tableArg == 3) {
            EXPECT_EQ(port.calls[0].args[0].number, 12);
        }
        EXPECT_EQ(ex_bChanged, 0);
    }
}

TEST_F(HostCalls, ChallengeReportSendsProgressOnlyWhenItChangedAndClearsTheFlagAfterwards) {
    struct Case {
        signed char changed;
        // A missing method is still recorded by the port, so one call is expected in this case
        // too.
        bool hostLacksIt;
        const char* method;
        const char* signature;
        size_t args;
    };
    const Case cases[] = {
        {1, false, "doChallengePlayResult2", "(III[B)V", 4},
        {0, false, "doChallengePlayResult1", "(I)V", 1},
        {1, true, "doChallengePlayResult2", "(III[B)V", 4},  // skipped by the host, flag still cleared
    };
    ex_nRuby = 8;
    ex_nHint = 1;
    for (const Case& c : cases) {
        port.calls.clear();
        port.missing.clear();
        if (c.hostLacksIt) port.missing.insert(c.method);
        ex_bChanged = c.changed;
        doChallengePlayResult(95000);
        ASSERT_EQ(port.calls.size(), 1u);
        EXPECT_EQ(port.calls[0].method, c.method);
        EXPECT_EQ(port.calls[0].signature, c.signature);
        // This is the opposite order to the progress reports: the flag is still 1 during the long
        // form. Clearing it earlier would make doChallengePlayResult pick the short form and leave
        // the progress out.
        EXPECT_EQ(port.calls[0].changedDuringCall, c.changed) << "the flag picks the form before it is cleared";
        ASSERT_EQ(port.calls[0].args.size(), c.args);
        EXPECT_EQ(port.calls[0].args[0].number, 95000);
        if (c.args == 4) {
            EXPECT_EQ(port.calls[0].args[1].number, 8);
            EXPECT_EQ(port.calls[0].args[2].number, 1);
            EXPECT_EQ(port.calls[0].args[3].array.size(), static_cast<size_t>(kStarInfoSize));
        }
        EXPECT_EQ(ex_bChanged, 0);
    }
}

TEST_F(HostCalls, RewardPassesTheIdentifiersLastTwelveCharacters) {
    // The identifier is still empty here, so counting back twelve characters must not run past the
    // start of the text.
    doReward();
    std::strcpy(ex_szUuid, "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    doReward();
    ASSERT_EQ(port.calls.size(), 2u);
    EXPECT_EQ(port.calls[0].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(port.calls[0].args.at(0).utf8, "") << "an empty identifier passes an empty text";
    // Of the 36 characters the last twelve are the group after the final dash.
    EXPECT_EQ(port.calls[1].args.at(0).utf8, "A5B4C3D2E1F0");
}

TEST_F(HostCalls, NumbersPassAsSignExtendedInts) {
    doMultiMatchCnt(static_cast<char>(100));
    // Whether plain char is signed depends on the platform. Where it is unsigned, -1 would widen
    // to 255 unless it passes through a signed type first.
    doMultiMatchCnt(static_cast<char>(-1));
    doGalleryCall(49);
    // The slot is passed on unchecked, so a negative one reaches the host as it is.
    doCameraCall(-1);
    ASSERT_EQ(port.calls.size(), 4u);
    EXPECT_EQ(port.calls[0].args.at(0).number, 100);
    EXPECT_EQ(port.calls[1].args.at(0).number, -1);
    EXPECT_EQ(port.calls[2].method, "doGalleryCall");
    EXPECT_EQ(port.calls[2].args.at(0).number, 49);
    EXPECT_EQ(port.calls[3].method, "doCameraCall");
    EXPECT_EQ(port.calls[3].args.at(0).number, -1);
}

TEST_F(HostCalls, ThreeTextAnalyticsStaysWithin63BytesAndCutsOnlyBetweenCharacters) {
    const std::string a20(20, 'a'), b20(20, 'b'), c21(21, 'c'), c22(22, 'c');
    const std::string euro = "\xE2\x82\xAC";  // three bytes
    struct Case {
        std::string a, b, c;
        std::string expect;
    };
    // The 64-byte buffer leaves 63 for text: 20 + 1 + 20 + 1 + 21 = 63 just fits. With 20 c's and
    // the euro the text is 65 bytes, and a cut at 63 would keep one byte of the euro, so the whole
    // character goes and 62 remain.
    const Case cases[] = {
        {"GAME", "LEVEL", "3", "GAME,LEVEL,3"},
        {a20, b20, c21, a20 + "," + b20 + "," + c21},                    // exactly 63 bytes
        {a20, b20, c22, a20 + "," + b20 + "," + c21},                    // 64: the last byte goes
        {a20, b20, std::string(20, 'c') + euro, a20 + "," + b20 + "," + std::string(20, 'c')},  // no half euro
        {a20, b20, std::string(18, 'c') + euro, a20 + "," + b20 + "," + std::string(18, 'c') + euro},  // 63
        {std::string(200, 'x'), "b", "c", std::string(63, 'x')},
    };
    for (const Case& c : cases) {
        port.calls.clear();
        doGooanalytics(c.a.c_str(), c.b.c_str(), c.c.c_str());
        ASSERT_EQ(port.calls.size(), 1u);
        const std::string& sent = port.calls[0].args.at(0).utf8;
        EXPECT_EQ(sent, c.expect);
        EXPECT_LE(sent.size(), 63u);
        bool valid = false;
        // Decoding catches a cut inside a character independently of the expected text.
        engine::decodeUtf8(sent, &valid);
        EXPECT_TRUE(valid);
    }
    port.calls.clear();
    // Null texts count as empty but keep their commas, so the fields stay in place.
    doGooanalytics(nullptr, "b", nullptr);
    doGooanalytics("MAINMENU");
    doToastMessage(nullptr);
    ASSERT_EQ(port.calls.size(), 3u);
    EXPECT_EQ(port.calls[0].args.at(0).utf8, ",b,");
    EXPECT_EQ(port.calls[1].args.at(0).utf8, "MAINMENU");
    EXPECT_EQ(port.calls[2].args.at(0).utf8, "");
}

TEST_F(HostCalls, WithoutAHostPortCallsGoNowhereButStillClearTheFlag) {
    // The two calls below clear the flag at different moments, doInfoChange before its call and
    // doChallengePlayResult after it. Neither may depend on a port being there.
    setHostPort(nullptr);
    ex_bChanged = 1;
    doInfoChange();
    EXPECT_EQ(ex_bChanged, 0);
    ex_bChanged = 1;
    doChallengePlayResult(1000);
    EXPECT_EQ(ex_bChanged, 0);
    doExit();
    EXPECT_TRUE(port.calls.empty());
}
