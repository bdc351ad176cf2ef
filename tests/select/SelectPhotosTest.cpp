// The photo slots in a real selection scene: a slot bought at the edge of its price, the photo
// source asking the host, a photo delivered from the host's thread becoming a playable row in
// place, deliveries that must change nothing, a used slot whose thumbnail went away between two
// visits, and popup 3's modes sharing its nodes.

#include "SelectSceneFixture.h"

#include "bridge/HostSetters.h"
#include "engine/storage/FileWriter.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Saves go through the file writer, so its pending writes are flushed before reading; without that
// a check could see the file as it was before the last save.
std::string readFile(const std::filesystem::path& path) {
    engine::FileWriter::instance().flush();
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The byte is read as signed, so 128 and above come back negative. A file that is missing or too
// short gives -1000, which no signed char can hold, so it cannot pass for a saved value.
int savedStarByte(const std::filesystem::path& dir, size_t at) {
    const std::string bytes = readFile(dir / "tvngame.dat");
    return bytes.size() > at ? static_cast<signed char>(bytes[at]) : -1000;
}

void writeFile(const std::string& path, const std::vector<char>& bytes) {
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file when the function returns.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A PNG of the size with a colour ramp, as the host hands photos over.
std::vector<char> photoPng(int size) {
    engine::Image image;
    image.width = image.height = size;
    image.rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4u);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        const size_t p = i / 4;
        // Red follows the column and green the row. The cast keeps the low eight bits, so in a 660
        // pixel picture the ramp starts again at 256 and 512.
        image.rgba[i] = static_cast<uint8_t>(p % static_cast<size_t>(size));
        image.rgba[i + 1] = static_cast<uint8_t>(p / static_cast<size_t>(size));
        image.rgba[i + 2] = 90;
        image.rgba[i + 3] = 255;
    }
    std::string failure;
    const std::vector<uint8_t> png = engine::ImageDecoder::encodePng(image, failure);
    return {png.begin(), png.end()};
}

// In row coordinates this lies right of the thumbnail, which ends at 212, and between the two rows
// of buttons, which leave 118 to 138 free. A tap here therefore hits no single area of a playable
// row, only the row as a whole, which is what a locked or empty slot answers to.
const engine::Vec2 kRowMiddle{350, 130};

}  // namespace

class SelectPhotosTest : public SelectSceneTest {
protected:
    // A ready scene showing tab 2.
    SelectLayer* photoTab() {
        SelectLayer* layer = ready();
        // When the scene did not come up the tap is skipped and null is returned, so each caller
        // has to check the result before using it.
        if (layer) tapAt(tabPoint(layer, 2));
        return layer;
    }
    // The host's two deliveries for slot row `row`, from a thread of its own, picture first.
    static void deliver(int row, const std::vector<char>& picture, const std::vector<char>& thumbnail) {
        // The lambda borrows the row and both buffers by reference. The join below keeps them
        // alive long enough and means both deliveries are complete on return; the scene itself
        // takes them in only during later frames.
        std::thread host([&] {
            setPicImage(row, picture.data(), static_cast<int>(picture.size()));
            setThumImage(row, thumbnail.data(), static_cast<int>(thumbnail.size()));
        });
        host.join();
    }
    // Frames, giving the texture cache's workers time, until `done` holds (bounded).
    static bool framesUntil(const std::function<bool()>& done, int limit = 2000) {
        // The limit counts frames, not time: 2000 frames with a sleep of at least 1 ms each give
        // the workers two seconds or more.
        for (int i = 0; i < limit && !done(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The condition is asked once more, so a result that arrives with the very last frame
        // still counts.
        return done();
    }
    // Files are numbered by slot from 1 while rows count from 0, so row 1 belongs to slot 2 and
    // its thumbnail is thum_2.png.
    std::string slotFile(const char* prefix, int slot) const {
        return (m_dir / (prefix + std::to_string(slot) + ".png")).string();
    }
};

// The price is 30. With 30 rubies the purchase leaves 0 and an empty slot; with 29 the rubies, the
// lock and the saved record stay and the popup for missing rubies opens instead. Both rounds use
// the same slot, so the state is reset between them.
TEST_F(SelectPhotosTest, ALockedSlotSellsForThirtyRubiesAndNotOneLess) {
    struct Case {
        int rubies;
        bool bought;
    };
    for (const Case c : {Case{30, true}, Case{29, false}}) {
        SCOPED_TRACE(c.rubies);
        ex_nRuby = c.rubies;
        SelectLayer* layer = photoTab();
        ASSERT_NE(layer, nullptr);
        tapAt(rowPoint(2, kRowMiddle));  // slot 3, locked
        ASSERT_EQ(ex_cPopup, SelectLayer::kSlotBuyPopup);
        EXPECT_EQ(labelText(layer->popup3.get()), langText(5));
        for (int tag : {SelectLayer::kSlotIconTag, SelectLayer::kRubyBarTag, SelectLayer::kRubyIconTag})
            EXPECT_TRUE(layer->popup3->getChildByTag(tag)->isVisible()) << tag;
        for (int tag : {SelectLayer::kHintIconTag, SelectLayer::kTitleTag})
            EXPECT_FALSE(layer->popup3->getChildByTag(tag)->isVisible()) << tag;
        EXPECT_FALSE(layer->cameraItem->isVisible());
        // Digits are cut from a strip in which each is 16 wide, so digit d starts at digitRectX +
        // 16 * d. An offset of 48 is a 3 and an offset of 0 is a 0, which together read as the
        // price 30.
        EXPECT_FLOAT_EQ(layer->popup3PriceDigits[1]->textureRect().origin.x, layer->digitRectX + 16 * 3);
        EXPECT_FLOAT_EQ(layer->popup3PriceDigits[2]->textureRect().origin.x, layer->digitRectX);

        press(layer->popup3.get(), SelectLayer::kBuyButton);
        engine::Widget* row = rowOf(layer, 2, 2);
        EXPECT_EQ(ex_nRuby, c.bought ? 0 : c.rubies);
        EXPECT_EQ(row->getChildByTag(SelectLayer::kLockTag) == nullptr, c.bought);
        EXPECT_EQ(row->getChildByTag(SelectLayer::kAddTag) != nullptr, c.bought);
        // A slot's record is four bytes, one for each level, starting at 1040 + 4 * row; row 2
        // gives 1048 to 1051. Buying or refusing must leave all four alike.
        for (int level = 0; level < 4; ++level)
            EXPECT_EQ(ex_cStarInfo[1048 + level], c.bought ? kStarEmptySlot : kStarLocked);
        // The refused case needs the file too: a missing one would read as -1000 and not as the
        // locked value.
        EXPECT_EQ(savedStarByte(m_dir, 1048), c.bought ? kStarEmptySlot : kStarLocked);
        EXPECT_FALSE(layer->popup3->isVisible());
        EXPECT_EQ(ex_cPopup, c.bought ? 0 : SelectLayer::kNoRubyPopup);

        if (c.bought) {
            // The bought slot now takes a photo: its touch opens the photo source.
            tapAt(rowPoint(2, kRowMiddle));
            ASSERT_EQ(ex_cPopup, SelectLayer::kPhotoSourcePopup);
        }
        // The order matters: the scene stops first, then the save file goes, and only then are the
        // globals reset and loaded again. Loading with the file still there would bring back the
        // slot bought in the first round, and the second would find nothing to buy.
        stopScene();
        std::filesystem::remove(m_dir / "tvngame.dat");
        resetGameGlobals();
        loadSaveFiles();
    }
}

// The three buttons are tried on the same slot with no reset between rounds, since none of them
// changes its record; the checks at the end of each round hold that to be true.
TEST_F(SelectPhotosTest, ThePhotoSourceAsksTheHostForThatSlot) {
    struct Case {
        int button;
        const char* call;
    };
    // An empty call name stands for the close button, which must not reach the host at all.
    for (const Case c : {Case{SelectLayer::kCameraButton, "doCameraCall"},
                         Case{SelectLayer::kGalleryButton, "doGalleryCall"}, Case{SelectLayer::kCloseButton, ""}}) {
        SCOPED_TRACE(c.button);
        SelectLayer* layer = photoTab();
        ASSERT_NE(layer, nullptr);
        tapAt(rowPoint(1, kRowMiddle));  // slot 2, empty
        ASSERT_EQ(ex_cPopup, SelectLayer::kPhotoSourcePopup);
        EXPECT_EQ(labelText(layer->popup3.get()), langText(8));
        EXPECT_TRUE(layer->popup3->getChildByTag(SelectLayer::kTitleTag)->isVisible());
        for (int tag : {SelectLayer::kSlotIconTag, SelectLayer::kRubyBarTag, SelectLayer::kRubyIconTag,
                        SelectLayer::kHintIconTag})
            EXPECT_FALSE(layer->popup3->getChildByTag(tag)->isVisible()) << tag;
        EXPECT_FALSE(layer->popup3BuyItem->isVisible());
        for (const auto& d : layer->popup3RubyDigits) EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(layer->galleryItem->isVisible());

        // Cleared right before the press, so that only calls made by the button are counted and
        // not those from opening the scene.
        port.calls.clear();
        port.lastArgs.clear();
        press(layer->popup3.get(), c.button);
        EXPECT_EQ(ex_cPopup, 0);
        EXPECT_FALSE(layer->dimLayer->isVisible());
        // The sum rules out a second call but not the wrong one of the two; the recorded
        // arguments, looked up by the expected name below, settle which was made.
        EXPECT_EQ(port.count("doCameraCall") + port.count("doGalleryCall"), *c.call ? 1 : 0);
        if (*c.call) {
            ASSERT_EQ(port.lastArgs[c.call].size(), 1u);
            // The host is given the row counted from 0, so slot 2 is sent as 1.
            EXPECT_EQ(port.lastArgs[c.call][0].number, 1);
        }
        // Nothing changes in the slot until the host delivers.
        EXPECT_EQ(ex_cStarInfo[1044], kStarEmptySlot);
        EXPECT_NE(rowOf(layer, 2, 1)->getChildByTag(SelectLayer::kAddTag), nullptr);
    }
}

TEST_F(SelectPhotosTest, ADeliveredPhotoBecomesAPlayableRowInPlace) {
    SelectLayer* layer = photoTab();
    ASSERT_NE(layer, nullptr);
    // The row pointers are kept to compare identity later: a rebuilt list could look the same and
    // still hold other objects.
    std::vector<engine::Widget*> rowsBefore = layer->listViews[2]->getItems();
    port.calls.clear();

    deliver(1, photoPng(660), photoPng(100));
    engine::Widget* row = rowOf(layer, 2, 1);
    // The row is looked up once, before the photo arrives, and watched through that pointer. The
    // thumbnail appears only some frames later, after the scene has noticed the delivery and the
    // texture has been loaded.
    ASSERT_TRUE(framesUntil([&] { return row->getChildByTag(SelectLayer::kThumbTag) != nullptr; }));
    frames(1);

    // The same list and row objects: the list was not rebuilt.
    EXPECT_EQ(layer->listViews[2]->getItems(), rowsBefore);
    const std::string button = "select/btn_piece.webp", star0 = "select/selectstar_0.webp";
    // A multiset ignores the order of the children but counts repeats, so exactly four buttons and
    // four empty stars are required, and a leftover add icon would fail the comparison.
    const std::multiset<std::string> expected = {slotFile("thum_", 2),
                                                 button,
                                                 button,
                                                 button,
                                                 button,
                                                 "ingame/piece9.webp",
                                                 "ingame/piece25.webp",
                                                 "ingame/piece100.webp",
                                                 "ingame/piece225.webp",
                                                 star0,
                                                 star0,
                                                 star0,
                                                 star0,
                                                 "gfx/popup.webp"};
    EXPECT_EQ(rowSources(row), expected);
    const engine::Node* thumb = row->getChildByTag(SelectLayer::kThumbTag);
    // The 100 pixel thumbnail is drawn at double size, so around x 110 it covers 10 to 210, just
    // within the touch area of 8 to 212.
    EXPECT_FLOAT_EQ(thumb->scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(thumb->positionX(), 110);
    EXPECT_FLOAT_EQ(thumb->positionY(), 130);
    // The record goes from the empty-slot value to 0 on all four levels, meaning open with no
    // star; row 1 starts at 1040 + 4 = 1044.
    for (int level = 0; level < 4; ++level) EXPECT_EQ(ex_cStarInfo[1044 + level], 0);
    EXPECT_EQ(savedStarByte(m_dir, 1044), 0);
    EXPECT_EQ(port.count("doAchievePicLoad"), 1);
    // -1 means that no delivery is waiting.
    EXPECT_EQ(ex_nImportIdx, -1);

    // The row plays now: its 25-piece button opens the piece-count popup with the new picture.
    tapAt(rowPoint(1, {588, 184}));
    ASSERT_EQ(ex_cPopup, SelectLayer::kPieceCountPopup);
    // This is the level and not the number of pieces: 1 stands for the 25-piece game.
    EXPECT_EQ(ex_cPicCount, 1);
    auto* picture = dynamic_cast<engine::Sprite*>(layer->popup1->getChildByTag(SelectLayer::kPictureTag));
    ASSERT_NE(picture, nullptr);
    // The popup has to load the full picture, not the thumbnail that the row shows.
    EXPECT_EQ(picture->texture()->sourceFile(), slotFile("pic_", 2));
    // A later tick takes nothing in twice.
    frames(10);
    EXPECT_EQ(port.count("doAchievePicLoad"), 1);
}

// Each case plants the files and the waiting index by hand instead of going through the host's
// setters, so the scene alone has to refuse. The row, the record, the save file and the call to
// the host are compared with what they were before.
TEST_F(SelectPhotosTest, ADeliveryThatCannotBeTakenInChangesNothing) {
    struct Case {
        const char* what;
        int row;  // slot row the delivery names
        bool readablePicture;
    };
    const Case cases[] = {
        {"an unreadable picture file", 0, false},
        {"a locked slot", 5, true},
        {"the jump row", 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectLayer* layer = photoTab();
        ASSERT_NE(layer, nullptr);
        const int slot = c.row + 1;
        // Four bytes that are no image make the picture fail to decode. The thumbnail stays valid,
        // so the refusal can only come from the picture.
        const std::vector<char> picture = c.readablePicture ? photoPng(660) : std::vector<char>{'n', 'o', 'p', 'e'};
        const std::vector<char> thumbnail = photoPng(100);
        writeFile(slotFile("pic_", slot), picture);
        writeFile(slotFile("thum_", slot), thumbnail);
        engine::Widget* row = rowOf(layer, 2, c.row);
        ASSERT_NE(row, nullptr);
        const std::multiset<std::string> before = rowSources(row);
        // Slots fill rows 0 to 49; the jump row at 50 has no record, so 0 is a filler here and the
        // comparison below is left out for it.
        const int record = c.row < 50 ? ex_cStarInfo[1040 + 4 * c.row] : 0;
        const std::string starFile = readFile(m_dir / "tvngame.dat");
        port.calls.clear();

        ex_nImportIdx = static_cast<int16_t>(c.row);
        frames(7);  // one tick of the scene timer
        // The index is cleared even though the delivery is refused, so the same one is not tried
        // again at every tick.
        EXPECT_EQ(ex_nImportIdx, -1);
        // The condition never holds, so this runs all 100 frames and its false result is ignored
        // on purpose.
        framesUntil([] { return false; }, 100);  // any decode that was started has ended
        EXPECT_EQ(rowSources(row), before);
        if (c.row < 50) {
            EXPECT_EQ(ex_cStarInfo[1040 + 4 * c.row], record);
        }
        EXPECT_EQ(port.count("doAchievePicLoad"), 0);
        EXPECT_EQ(readFile(m_dir / "tvngame.dat"), starFile);
    }
}

TEST_F(SelectPhotosTest, AUsedSlotWhoseThumbnailWentAwayShowsEmptyAndTakesANewPhoto) {
    // Slot 4 is row 3, whose record starts at 1040 + 4 * 3 = 1052. Its second level is given two
    // stars, so that the checks can tell a kept record from a cleared one.
    plantPhoto(4);
    ex_cStarInfo[1052 + 1] = 2;
    starinfoWrite();
    SelectLayer* layer = photoTab();
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(rowOf(layer, 2, 3)->getChildByTag(SelectLayer::kThumbTag), nullptr);
    EXPECT_EQ(ex_nStar, 2);

    // Between two visits the thumbnail file goes.
    stopScene();
    // The scene is stopped before the file goes, so the loss is first met when the next visit
    // builds its rows.
    std::filesystem::remove(slotFile("thum_", 4));
    layer = photoTab();
    ASSERT_NE(layer, nullptr);
    engine::Widget* row = rowOf(layer, 2, 3);
    EXPECT_EQ(row->getChildByTag(SelectLayer::kThumbTag), nullptr);
    EXPECT_NE(row->getChildByTag(SelectLayer::kAddTag), nullptr);
    // Only the first level's byte turns to the empty-slot value, and only in memory; the save file
    // keeps its 0.
    EXPECT_EQ(ex_cStarInfo[1052], kStarEmptySlot);
    EXPECT_EQ(ex_cStarInfo[1053], 2);          // the other levels are left as they were
    EXPECT_EQ(savedStarByte(m_dir, 1052), 0);  // and nothing is written
    tapAt(rowPoint(3, kRowMiddle));
    ASSERT_EQ(ex_cPopup, SelectLayer::kPhotoSourcePopup);
    press(layer->popup3.get(), SelectLayer::kGalleryButton);

    deliver(3, photoPng(660), photoPng(100));
    ASSERT_TRUE(framesUntil([&] { return row->getChildByTag(SelectLayer::kThumbTag) != nullptr; }));
    EXPECT_EQ(row->getChildByTag(SelectLayer::kAddTag), nullptr);
    // A new photo starts afresh: the two stars earned with the old one must not carry over to it.
    for (int level = 0; level < 4; ++level) EXPECT_EQ(ex_cStarInfo[1052 + level], 0);
    // The file held 2 here since the test's own write at the start, so a 0 proves that the new
    // record was saved.
    EXPECT_EQ(savedStarByte(m_dir, 1053), 0);
}

TEST_F(SelectPhotosTest, PopupThreeShowsOnlyItsModesOwnPartsWhateverModeCameBefore) {
    // Each mode shares popup 3's nodes with the others, so each is opened after each.
    SelectLayer* layer = ready();
    ASSERT_NE(layer, nullptr);
    ex_nSelectIdx = 0;
    auto visible = [&](int tag) { return layer->popup3->getChildByTag(tag)->isVisible(); };
    // Both buying modes are opened after each of the other two modes, so parts left visible by
    // either would show up. The photo source comes first on an unused popup and again after the
    // slot purchase.
    const int modes[] = {SelectLayer::kPhotoSourcePopup, SelectLayer::kHintBuyPopup, SelectLayer::kSlotBuyPopup,
                         SelectLayer::kPhotoSourcePopup, SelectLayer::kSlotBuyPopup, SelectLayer::kHintBuyPopup};
    for (const int mode : modes) {
        SCOPED_TRACE(mode);
        layer->popup3_visible(mode);
        const bool hints = mode == SelectLayer::kHintBuyPopup, slot = mode == SelectLayer::kSlotBuyPopup;
        const bool buying = hints || slot;
        EXPECT_EQ(visible(SelectLayer::kTitleTag), !buying);
        EXPECT_EQ(layer->cameraItem->isVisible(), !buying);
        EXPECT_EQ(layer->galleryItem->isVisible(), !buying);
        EXPECT_EQ(layer->popup3BuyItem->isVisible(), buying);
        EXPECT_EQ(visible(SelectLayer::kRubyIconTag), buying);
        EXPECT_EQ(visible(SelectLayer::kRubyBarTag), buying);
        EXPECT_EQ(visible(SelectLayer::kSeparatorTag + 2), buying);
        EXPECT_EQ(layer->popup3RubyDigits[5]->isVisible(), buying);
        EXPECT_EQ(layer->popup3PriceDigits[1]->isVisible(), buying);
        EXPECT_EQ(visible(SelectLayer::kHintIconTag), hints);
        EXPECT_EQ(layer->hintAmountDigits[0]->isVisible(), hints);
        EXPECT_EQ(visible(SelectLayer::kSlotIconTag), slot);
        // The tens digit tells the two prices apart, 2 for hints and 3 for a slot. It is hidden in
        // the photo source, so its value is not checked there.
        if (buying) {
            EXPECT_FLOAT_EQ(layer->popup3PriceDigits[1]->textureRect().origin.x,
                            layer->digitRectX + 16.0f * (hints ? 2 : 3));
        }
        EXPECT_EQ(labelText(layer->popup3.get()), langText(hints ? 6 : slot ? 5 : 8));
        layer->popup_invisible(layer->popup3.get());
    }
}
