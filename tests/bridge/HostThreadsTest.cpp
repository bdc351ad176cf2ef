// Host calls from several threads while the engine thread runs its frames and reads the same
// values. Built in every configuration; under the thread sanitizer (-DTV_SANITIZE=thread) any
// data race between a host thread and the engine thread fails the run.

#include "BridgeFixture.h"
#include "bridge/HostEntryPoints.h"
#include "bridge/HostSetters.h"
#include "bridge/MessageQueue.h"
#include "bridge/MoreEntryPoints.h"
#include "more/MoreManager.h"

#include <array>
#include <thread>
#include <vector>

namespace {

using HostThreads = BridgeTest;

constexpr int kThreads = 4;
constexpr int kCalls = 150;

}  // namespace

TEST_F(HostThreads, SettersFromManyThreadsAllArriveWholeAndInEachThreadsOrder) {
    std::atomic<int> running{kThreads};
    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t) {
        hosts.emplace_back([t, &running] {
            std::vector<char> table(kStarInfoSize, static_cast<char>(t));
            for (int i = 0; i < kCalls; ++i) {
                hostentry::setReward(1);
                // Bytes 2 and 3 (not read by the game) carry the sender and its sequence number.
                MemoryBytes message(std::vector<char>{109, static_cast<char>(i % 26), static_cast<char>(t),
                                                      static_cast<char>(i)});
                hostentry::setGooPlayMessage(message);
                if (i % 25 == 0) {
                    MemoryBytes saved(table);
                    hostentry::setSavedData(0, 2 + t, saved, kStarInfoSize);
                    MemoryBytes photo(std::vector<char>(64, static_cast<char>(i)));
                    hostentry::picPngData(t, photo, 64);
                    hostentry::thumPngData(t, photo, 32);
                    hostentry::setSelectIdx(101 + t);
                    hostentry::NativeInstallPackage("com.host" + std::to_string(t));
                }
            }
            hostentry::alarmExecute();
            --running;
        });
    }

    // The engine thread: frames hand the changes over, the scenes read and change the values.
    std::array<int, kThreads> nextSequence{};
    int taken = 0, moved = 0;
    auto frame = [&] {
        engine::drainEngineThreadQueue();
        volatile int readBack = ex_nRuby + ex_nHint + ex_nImportIdx + ex_nSelectIdx + ex_bInvite + ex_cSaveFlag +
                                ex_cSavedStarInfo[kStarInfoSize - 1] +
                                static_cast<int>(MoreManager::getInstance()->installedPackages.size());
        (void)readBack;
        if (ex_nImportIdx >= 0) ex_nImportIdx = -1;  // the selection scene takes the import in
        // A scene spends rubies meanwhile, as a purchase would.
        if (ex_nRuby > 20 && moved < 10) {
            ex_nRuby -= 1;
            ++moved;
        }
        while (getMessageCount() >= 1) {
            getMessage();
            if (ex_cMultiPlayMsg.cCode != 109) continue;  // the match-start records
            const int sender = ex_cMultiPlayMsg.cExtra[0];
            ASSERT_TRUE(sender >= 0 && sender < kThreads);
            EXPECT_EQ(static_cast<signed char>(nextSequence[sender]), ex_cMultiPlayMsg.cExtra[1]);
            ++nextSequence[sender];
            ++taken;
        }
    };
    while (running > 0) frame();
    for (std::thread& h : hosts) h.join();
    frame();

    EXPECT_EQ(taken, kThreads * kCalls);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(nextSequence[t], kCalls);
    EXPECT_EQ(ex_nRewardRuby, 1);
    EXPECT_EQ(ex_nRuby, 10 + kThreads * kCalls - moved);
    EXPECT_EQ(ex_nHint, 2 + kThreads - 1);
    EXPECT_EQ(ex_bInvite, 1);
    EXPECT_EQ(ex_cSaveFlag, 1);
    // The file holds the last reward's values: the save is written after each whole change.
    EXPECT_EQ(rubyFile().second, ex_nHint);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(readFile("pic_" + std::to_string(t + 1) + ".png").size(), 64u);
    EXPECT_EQ(MoreManager::getInstance()->installedPackages.size(), static_cast<size_t>(kThreads * kCalls / 25));
    MoreManager::closeInstance();
}

TEST_F(HostThreads, QueueAppendsFromManyThreadsHoldTheLock) {
    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t)
        hosts.emplace_back([] {
            for (int i = 0; i < kCalls; ++i) appendMessage(_MSGDATA{109, static_cast<signed char>(i % 26), {0, 0}});
        });
    int taken = 0;
    while (taken < kThreads * kCalls) {
        if (getMessageCount() >= 1) {
            getMessage();
            if (ex_cMultiPlayMsg.cCode == 109) ++taken;
        }
    }
    for (std::thread& h : hosts) h.join();
    EXPECT_EQ(getMessageCount(), 0);
}
