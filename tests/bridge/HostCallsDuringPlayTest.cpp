// A host thread calling the entry points a million times while a puzzle plays on the engine
// thread, which takes the messages as the scenes do. Under the thread sanitizer
// (-DTV_SANITIZE=thread) a data race between the two fails the run; in every build each message
// must arrive once and in order, and the game must keep playing.

#include "GameSceneFixture.h"
#include "bridge/HostEntryPoints.h"
#include "bridge/MessageQueue.h"
#include "engine/core/EngineThread.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kHostCalls = 1000000;

using HostCallsDuringPlay = GameSceneTest;

}  // namespace

TEST_F(HostCallsDuringPlay, AMillionHostCallsWhileAPuzzlePlays) {
    engine::setEngineThread();
    GameLayer* layer = start({1, 0, 0, 0, 0, 101});
    ASSERT_NE(layer, nullptr);

    std::atomic<bool> done{false};
    std::thread host([&done] {
        MemoryBytes country = MemoryBytes::text("KR"), language = MemoryBytes::text("ko"),
                    version = MemoryBytes::text("1.0");
        for (int i = 0; i < kHostCalls; ++i) {
            switch (i % 8) {
                case 0:
                case 1:
                case 2: {
                    // Bytes 2 and 3 (not read by the game) carry a sequence number.
                    MemoryBytes message(std::vector<char>{109, static_cast<char>(i % 26), static_cast<char>(i >> 8),
                                                          static_cast<char>(i)});
                    hostentry::setGooPlayMessage(message);
                    break;
                }
                case 3:
                    hostentry::setReward(0);
                    break;
                case 4:
                    hostentry::alarmExecute();
                    break;
                case 5:
                    hostentry::setSelectIdx(101);
                    break;
                case 6: {
                    MemoryBytes tooLong(std::vector<char>(9, 1));
                    hostentry::setGooPlayMessage(tooLong);
                    break;
                }
                default:
                    // Every 8000th call the language again, which also empties the queue.
                    if (i % 8000 == 7) hostentry::setCountryLangVername(country, language, version);
                    break;
            }
        }
        done = true;
    });

    int taken = 0, cleared = 0, frames = 0;
    int last = -1;
    auto takeMessages = [&] {
        while (getMessageCount() >= 1) {
            getMessage();
            if (ex_cMultiPlayMsg.cCode == 115) continue;  // the match-start records of setSelectIdx
            ASSERT_EQ(ex_cMultiPlayMsg.cCode, 109);
            const int sequence = (static_cast<unsigned char>(ex_cMultiPlayMsg.cExtra[0]) << 8) |
                                 static_cast<unsigned char>(ex_cMultiPlayMsg.cExtra[1]);
            // In order; a language hand-over in between may have emptied the queue.
            if (last >= 0 && sequence != ((last + 1) & 0xffff) && sequence != ((last + 6) & 0xffff)) ++cleared;
            last = sequence;
            ++taken;
        }
    };
    while (!done) {
        GameSceneTest::frames(1);  // the frame hands the host's changes over first
        takeMessages();
        ++frames;
    }
    host.join();
    GameSceneTest::frames(1);
    takeMessages();

    EXPECT_GT(frames, 0);
    EXPECT_GT(taken, 0);
    EXPECT_LE(taken, kHostCalls * 3 / 8);
    // Only a language hand-over breaks the sequence, by emptying the queue.
    EXPECT_LE(cleared, kHostCalls / 8000 + 1);
    EXPECT_EQ(ex_cLanguage, 0);
    EXPECT_EQ(ex_bInvite, 1);
    EXPECT_EQ(ex_nRewardRuby, 0);
    EXPECT_EQ(engine::SceneManager::instance().runningScene()->children()[0], layer);
}
