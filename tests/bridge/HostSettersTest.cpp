// The setters behind the entry points: rewards, the host's saved game, photos, the message
// queue, and the hand-over of a change made on a host thread to the engine thread.

#include "BridgeFixture.h"
#include "bridge/HostSetters.h"
#include "bridge/MessageQueue.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/AtomicFile.h"

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

using HostSetters = BridgeTest;

// Runs fn on a thread of its own, as a host call would arrive.
template <class F>
void onHostThread(F fn) {
    // Joining at once means fn has returned before the test goes on, so the checks after it need
    // no waiting and can tell a queued change from one already made.
    std::thread host(fn);
    host.join();
}

}  // namespace

TEST_F(HostSetters, SavedDataKeepsTheLargerRubiesAndHintsAndWritesOnlyOnAChange) {
    struct Case {
        int rubies, hints;
        int expectRuby, expectHint;
        bool written;
    };
    // Local values are 10 rubies and 2 hints.
    const Case cases[] = {
        {5, 1, 10, 2, false},  // both lower: nothing written
        {10, 2, 10, 2, false}, // equal is no change
        {20, 1, 20, 2, true},  // rubies only
        {5, 7, 10, 7, true},   // hints only
        {20, 7, 20, 7, true},
    };
    // Rubies and hints are compared separately: the offer of 20 and 1 raises rubies to 20, keeps
    // the local 2 hints, and the file then holds (20, 2), a mix of both sides.
    for (const Case& c : cases) {
        ex_nRuby = 10;
        ex_nHint = 2;
        ex_bChanged = 0;
        // A file left by the row before would hide that a row wrote nothing. rubyFile() gives (-1,
        // -1) when there is no file.
        std::filesystem::remove(m_dir / "tvnruby.dat");
        // A null table of length 0 leaves the star table out of the call, so ex_cSaveFlag has to
        // stay 0 in every row.
        setSavedData(c.rubies, c.hints, nullptr, 0);
        EXPECT_EQ(ex_nRuby, c.expectRuby);
        EXPECT_EQ(ex_nHint, c.expectHint);
        EXPECT_EQ(rubyFile(), c.written ? std::make_pair(c.expectRuby, c.expectHint) : std::make_pair(-1, -1));
        EXPECT_EQ(ex_bChanged, 0) << "values from the host's own save are not reported back to it";
        EXPECT_EQ(ex_cSaveFlag, 0);
    }
}

TEST_F(HostSetters, SavedTableIsTakenOnlyWhenItHoldsExactly1240Bytes) {
    // One byte more than the table needs, so the oversized call below still has real bytes behind
    // its length. The fill value 2 differs from the 0 expected after the refused calls.
    std::vector<char> table(kStarInfoSize + 1, 2);
    setSavedData(1, 1, table.data(), kStarInfoSize - 1);
    EXPECT_EQ(ex_cSaveFlag, 0);
    setSavedData(1, 1, table.data(), kStarInfoSize + 1);
    EXPECT_EQ(ex_cSaveFlag, 0);
    // A wrong length must not copy even a part of the table, since the flag alone would not show a
    // half-filled one.
    EXPECT_EQ(ex_cSavedStarInfo[0], 0);
    setSavedData(1, 1, table.data(), kStarInfoSize);
    EXPECT_EQ(ex_cSaveFlag, 1);
    EXPECT_EQ(std::memcmp(ex_cSavedStarInfo, table.data(), kStarInfoSize), 0);
    EXPECT_EQ(rubyFile(), std::make_pair(-1, -1)) << "lower rubies and hints write nothing";
}

TEST_F(HostSetters, RewardAddsPositiveRubiesAndAlwaysRecordsTheAmount) {
    struct Case {
        int rubies;
        int expectRuby;
        bool written;
    };
    const Case cases[] = {{7, 17, true},
                          {0, 10, false},
                          {-3, 10, false},
                          // The sum stops at the largest count instead of wrapping to a negative one.
                          {INT32_MAX, INT32_MAX, true},
                          {INT32_MAX - 10, INT32_MAX, true},
                          {INT32_MIN, 10, false}};
    // From 10 rubies, INT32_MAX - 10 is the largest reward whose sum still fits and INT32_MAX
    // needs the stop. Zero and negative rewards change neither the count nor the file.
    for (const Case& c : cases) {
        ex_nRuby = 10;
        ex_bChanged = 0;
        std::filesystem::remove(m_dir / "tvnruby.dat");
        setRewardRuby(c.rubies);
        // The amount is recorded even where it adds nothing, so ex_nRewardRuby may hold 0 or a
        // negative number.
        EXPECT_EQ(ex_nRewardRuby, c.rubies);
        EXPECT_EQ(ex_nRuby, c.expectRuby);
        // Unlike values from the host's saved game, a reward that raises the count does set the
        // changed flag.
        EXPECT_EQ(ex_bChanged, c.written ? 1 : 0);
        // The loop never sets ex_nHint, so the 2 is the starting value, written along with the new
        // ruby count.
        EXPECT_EQ(rubyFile(), c.written ? std::make_pair(c.expectRuby, 2) : std::make_pair(-1, -1));
    }
}

TEST_F(HostSetters, LanguageOutsideTheTableIsEnglishAndLongTextsNeverOverflow) {
    struct Case {
        int language;
        int expect;
    };
    // 15 is the last index taken as it is and 16 the first that becomes 1. The -1 is out of range
    // whether char is signed or not, as it turns into 255 where it is unsigned.
    const Case cases[] = {{0, 0}, {15, 15}, {16, 1}, {-1, 1}, {127, 1}};
    for (const Case& c : cases) {
        setLanguageEtc(static_cast<char>(c.language), "", "");
        EXPECT_EQ(ex_cLanguage, c.expect) << c.language;
    }
    // Known texts go in first, so the checks can tell a refused text from a shortened one: "KOREA"
    // must not end up as "KO", the old "KR" has to stay.
    std::strcpy(ex_szPlayer1Flag, "KR");
    std::strcpy(ex_cVername, "1.0");
    setLanguageEtc(1, "KOREA", "a version text far longer than twelve bytes");
    EXPECT_STREQ(ex_szPlayer1Flag, "KR");
    EXPECT_STREQ(ex_cVername, "1.0");
    // A null text counts as not given and leaves the stored one in place.
    setLanguageEtc(1, nullptr, nullptr);
    EXPECT_STREQ(ex_szPlayer1Flag, "KR");
}

TEST_F(HostSetters, QueueHandsOutRecordsInOrderAndAnEmptyReadGivesCodeZero) {
    const char first[] = {109, 25};
    const char second[] = {111};
    // The first byte becomes the code and the second the parameter. The one-byte message that
    // follows must read back with parameter 0, not with the 25 of the record before it.
    setMultiPlayMessage(first, 2);
    setMultiPlayMessage(second, 1);
    ASSERT_EQ(getMessageCount(), 2);
    getMessage();
    EXPECT_EQ(ex_cMultiPlayMsg.cCode, 109);
    EXPECT_EQ(ex_cMultiPlayMsg.cParam, 25);
    EXPECT_EQ(getMessageCount(), 1);
    getMessage();
    EXPECT_EQ(ex_cMultiPlayMsg.cCode, 111);
    EXPECT_EQ(ex_cMultiPlayMsg.cParam, 0);
    // Reading an empty queue still overwrites ex_cMultiPlayMsg. Otherwise the last record, 111,
    // would stay there and could be handled twice.
    getMessage();
    EXPECT_EQ(getMessageCount(), 0);
    EXPECT_EQ(ex_cMultiPlayMsg.cCode, 0) << "no scene handles code 0";

    // Reporting the language empties the queue.
    setMultiPlayMessage(first, 2);
    setLanguageEtc(1, "US", "1");
    EXPECT_EQ(getMessageCount(), 0);
}

TEST_F(HostSetters, ChangesFromAHostThreadWaitForTheEngineThreadAndArriveWholeAndInOrder) {
    const char photo[] = "PNGDATA";
    const char progress[] = {109, 3};
    std::vector<char> table(kStarInfoSize, 1);
    onHostThread([&] {
        setRewardRuby(5);
        setSavedData(40, 9, table.data(), kStarInfoSize);
        // Slot 2 is stored as pic_3.png, one higher than its index. The picture goes before its
        // thumbnail because a thumbnail without a picture is refused.
        setPicImage(2, photo, 7);
        // Four of the seven bytes are passed, so the file must end up as "PNGD": the length given
        // decides, not the end of the text.
        setThumImage(2, photo, 4);
        setMultiPlayOppInfo("JP", 104);
        setMultiPlayMessage(progress, 2);
        alarmExecute();
    });
    // Nothing has touched the game's state yet.
    EXPECT_EQ(ex_nRuby, 10);
    EXPECT_EQ(ex_cSaveFlag, 0);
    EXPECT_EQ(ex_nImportIdx, -1);
    EXPECT_EQ(ex_bInvite, 0);
    EXPECT_EQ(getMessageCount(), 0);
    EXPECT_FALSE(exists("pic_3.png"));

    // Runs the queued changes on this thread. Their order shows in the rubies: 10 + 5 = 15, then
    // raised to 40, whereas the saved game first and the reward second would give 45.
    engine::drainEngineThreadQueue();
    EXPECT_EQ(ex_nRewardRuby, 5);
    EXPECT_EQ(ex_nRuby, 40);  // 15 after the reward, then the saved game's 40
    EXPECT_EQ(ex_nHint, 9);
    EXPECT_EQ(rubyFile(), std::make_pair(40, 9));
    EXPECT_EQ(ex_cSaveFlag, 1);
    EXPECT_EQ(readFile("pic_3.png"), "PNGDATA");
    EXPECT_EQ(readFile("thum_3.png"), "PNGD");
    EXPECT_EQ(ex_nImportIdx, 2);
    EXPECT_STREQ(ex_szPlayer2Flag, "JP");
    EXPECT_EQ(ex_nSelectIdx, 104);
    EXPECT_EQ(ex_bInvite, 1);
    // The opponent's record first, as the host sent it, then the progress message.
    ASSERT_EQ(getMessageCount(), 2);
    getMessage();
    // setMultiPlayOppInfo sets the flag, the index and the invitation, and also queues a record of
    // its own with code 99.
    EXPECT_EQ(ex_cMultiPlayMsg.cCode, 99);
    getMessage();
    EXPECT_EQ(ex_cMultiPlayMsg.cCode, 109);
}

TEST_F(HostSetters, APhotoReplacesTheSlotsOldFileWhole) {
    // The old content is 22 bytes longer than the new, so writing over it in place without
    // shortening the file would leave a visible tail.
    setPicImage(0, "a much longer old picture", 25);
    setPicImage(0, "new", 3);
    EXPECT_EQ(readFile("pic_1.png"), "new");
}

TEST_F(HostSetters, AThumbnailWithoutAReadablePictureLeavesTheSlotEmptyAndNothingPending) {
    struct Case {
        const char* name;
        std::function<void()> preparePicture;  // what lies at pic_3.png
    };
    // A picture path that merely exists is not enough: an empty file and a directory are refused
    // just like a missing one.
    const Case cases[] = {
        {"missing", [] {}},
        {"empty file", [this] { std::ofstream(m_dir / "pic_3.png"); }},
        {"directory", [this] { std::filesystem::create_directories(m_dir / "pic_3.png"); }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(m_dir / "pic_3.png");
        std::filesystem::remove_all(m_dir / "thum_3.png");
        c.preparePicture();
        // Starting from 7 rather than -1 shows that a refusal clears the pending import itself,
        // even one that belongs to another slot.
        ex_nImportIdx = 7;  // another slot's import, still pending
        setThumImage(2, "THUMB", 5);
        EXPECT_EQ(ex_nImportIdx, -1) << c.name;
        EXPECT_FALSE(exists("thum_3.png")) << c.name;
    }
    // With its picture in place the same thumbnail is taken.
    std::filesystem::remove_all(m_dir / "pic_3.png");
    setPicImage(2, "PICTURE", 7);
    setThumImage(2, "THUMB", 5);
    EXPECT_EQ(ex_nImportIdx, 2);
    EXPECT_EQ(readFile("thum_3.png"), "THUMB");
}

TEST_F(HostSetters, APhotoWriteCutShortByACrashKeepsTheOldFilesWhole) {
    using Fault = engine::AtomicFile::Fault;
    // Both stages must leave the old file whole: while the new bytes are being written, and once
    // they are written but not yet renamed over the old name.
    for (const Fault fault : {Fault::DuringWrite, Fault::BeforeRename}) {
        setPicImage(0, "old picture", 11);
        setThumImage(0, "old thumbnail", 13);
        // The successful thumbnail just above made slot 0 pending. Without this reset the last
        // check could not tell that import from one wrongly reported by the failed write.
        ex_nImportIdx = -1;

        engine::AtomicFile::setFaultInjection(fault);
        setPicImage(0, "a new picture", 13);
        EXPECT_EQ(readFile("pic_1.png"), "old picture");

        // The fault is set again for the thumbnail, so that its own write is cut short too and not
        // only the picture's.
        engine::AtomicFile::setFaultInjection(fault);
        setThumImage(0, "a new thumbnail", 15);
        EXPECT_EQ(readFile("thum_1.png"), "old thumbnail");
        EXPECT_EQ(ex_nImportIdx, -1) << "a thumbnail that was not written is no import";
    }
}

TEST_F(HostSetters, ARewrittenPhotoIsNotServedFromTheTextureCache) {
    // Builds a 2 x 2 opaque picture, 16 bytes of 255 with only the red bytes at 0, 4, 8 and 12
    // replaced. PNG is lossless, so 10 and 200 can be compared exactly later.
    auto pngOf = [](uint8_t red) {
        engine::Image image;
        image.width = image.height = 2;
        image.rgba.assign(16, 255);
        for (int i = 0; i < 4; ++i) image.rgba[i * 4] = red;
        std::string failure;
        std::vector<uint8_t> bytes = engine::ImageDecoder::encodePng(image, failure);
        return std::vector<char>(bytes.begin(), bytes.end());
    };
    engine::TextureCache& cache = engine::TextureCache::instance();
    for (const char* prefix : {"pic_", "thum_"}) {
        SCOPED_TRACE(prefix);
        const std::string path = (m_dir / (std::string(prefix) + "5.png")).string();
        auto deliver = [&](const std::vector<char>& bytes) {
            if (std::string(prefix) == "pic_") {
                setPicImage(4, bytes.data(), static_cast<int>(bytes.size()));
            } else {
                setThumImage(4, bytes.data(), static_cast<int>(bytes.size()));
            }
        };
        const std::vector<char> first = pngOf(10), second = pngOf(200);
        // The thumbnail round needs a picture in the slot, or its thumbnail would be refused. In
        // the picture round this only writes the same bytes twice.
        setPicImage(4, first.data(), static_cast<int>(first.size()));
        deliver(first);
        // Holding a reference keeps the old texture alive after the cache lets go of it. Its
        // address then cannot be reused, so comparing the two pointers below is meaningful.
        engine::RefPtr<engine::Texture> old = cache.addImage(path);
        ASSERT_TRUE(old);
        deliver(second);
        // The path is the same as before, so an entry still left in the cache would bring back the
        // old texture with red 10.
        engine::Texture* now = cache.addImage(path);
        ASSERT_TRUE(now);
        EXPECT_NE(now, old.get());
        EXPECT_EQ(now->image().rgba[0], 200);
        EXPECT_EQ(old->image().rgba[0], 10) << "a sprite that holds the old texture keeps its pixels";
    }
    // The cache is one shared instance that outlives the test, so its entries for this test's
    // folder are dropped here.
    cache.removeAll();
}
