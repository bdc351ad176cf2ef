// The selection scene's photo slots: finding the photos of used slots again at creation, buying
// a locked slot, asking the host for a photo from the camera or the gallery, and taking in a
// photo the host has delivered by turning its row into a playable one where it stands.

#include "select/SelectLayer.h"

#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "app/Sound.h"
#include "bridge/HostCalls.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Files.h"
#include "engine/ui/Label.h"
#include "engine/widgets/Layout.h"
#include "select/Catalogue.h"
#include "widgets/UIXListView.h"

#include <memory>
#include <string>

namespace {

constexpr int kPhotoTab = 2;
const char* const kLevelIcons[4] = {"ingame/piece9.webp", "ingame/piece25.webp", "ingame/piece100.webp",
                                    "ingame/piece225.webp"};
const engine::Vec2 kLevelButtonAt[4] = {{348, 184}, {588, 184}, {348, 72}, {588, 72}};

void setShown(engine::Node* parent, int tag, bool shown) {
    if (engine::Node* n = parent->getChildByTag(tag)) n->setVisible(shown);
}

void showAll(const std::vector<engine::RefPtr<engine::Sprite>>& sprites, bool shown) {
    for (const auto& s : sprites) s->setVisible(shown);
}

int tagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->tag() : -1;
}

engine::Sprite* spriteAt(const std::string& file, engine::Vec2 at) {
    engine::Sprite* s = engine::Sprite::create(file);
    s->setPosition(at);
    return s;
}

}  // namespace

// The two images of a delivered photo on their way from the texture cache's workers.
struct SelectLayer::PhotoArrival {
    int row = 0;
    int arrived = 0;
    engine::RefPtr<engine::Texture> picture, thumbnail;
    bool failed = false;
};

// --- finding photos again ------------------------------------------------------------------------

void SelectLayer::photo_scan() {
    const std::string writePath = getWritePath();
    for (int row = 0; row < catalogueTab(kPhotoTab).pictures; ++row) {
        signed char& state = ex_cStarInfo[starByteIndex(kPhotoTab, row)];
        if (state > 98) continue;
        const std::string file = thumbnailFile(kPhotoTab, row, writePath);
        if (engine::Files::instance().isFileExist(file)) {
            ++importThumbsRequested;
            engine::TextureCache::instance().addImageAsync(file, thumbnail_callback(kPhotoTab));
        } else {
            state = kStarEmptySlot;  // shown as empty; the star file is left as it is
        }
    }
}

// --- touching a slot -----------------------------------------------------------------------------

void SelectLayer::photo_slot_touched(signed char state) {
    if (state == kStarLocked)
        popup3_visible(kSlotBuyPopup);
    else if (state == kStarEmptySlot)
        popup3_visible(kPhotoSourcePopup);
}

void SelectLayer::popup3_photo_mode(int mode) {
    const bool buying = mode == kSlotBuyPopup;
    for (int tag : {int{kRubyIconTag}, int{kRubyBarTag}, kSeparatorTag + 1, kSeparatorTag + 2})
        setShown(popup3.get(), tag, buying);
    setShown(popup3.get(), kHintIconTag, false);
    showAll(hintAmountDigits, false);
    setShown(popup3.get(), kSlotIconTag, buying);
    setShown(popup3.get(), kTitleTag, !buying);
    popup3BuyItem->setVisible(buying);
    cameraItem->setVisible(!buying);
    galleryItem->setVisible(!buying);
    showAll(popup3PriceDigits, buying);
    if (buying) {
        view_price(popup3PriceDigits, kSlotPrice);
        viewRubyView(popup3RubyDigits);
    } else {
        showAll(popup3RubyDigits, false);
    }
    if (auto* label = dynamic_cast<engine::Label*>(popup3->getChildByTag(kLabelTag))) {
        label->setString(lang_text(buying ? 5 : 8));
        label->setPositionY(popup3->contentSize().height - (buying ? 144 : 170));
        label->setVisible(true);
    }
}

void SelectLayer::photo_popup3_touched(engine::Ref* sender) {
    switch (tagOf(sender)) {
        case kCloseButton:
            playEffect("snd/button.ogg");
            popup_invisible(popup3.get());
            break;
        case kBuyButton:
            if (ex_cPopup == kSlotBuyPopup) slot_buy();
            break;
        case kCameraButton:
            if (ex_cPopup != kPhotoSourcePopup) break;
            playEffect("snd/button.ogg");
            popup_invisible(popup3.get());
            doCameraCall(ex_nSelectIdx);
            break;
        case kGalleryButton:
            if (ex_cPopup != kPhotoSourcePopup) break;
            playEffect("snd/button.ogg");
            popup_invisible(popup3.get());
            doGalleryCall(ex_nSelectIdx);
            break;
        default:
            break;
    }
}

void SelectLayer::slot_buy() {
    if (ex_nRuby < kSlotPrice) {
        popup3->setVisible(false);
        popup_visible(popup4.get(), kNoRubyPopup);
        return;
    }
    playEffect("snd/button.ogg");
    engine::Widget* row = listViews.size() > kPhotoTab ? listViews[kPhotoTab]->getItem(ex_nSelectIdx) : nullptr;
    const int record = ex_nSelectIdx >= 0 && ex_nSelectIdx < catalogueTab(kPhotoTab).pictures
                           ? starByteIndex(kPhotoTab, ex_nSelectIdx)
                           : -1;
    // Only a slot that is still locked is sold: nothing is spent twice for one slot.
    if (row && record >= 0 && ex_cStarInfo[record] == kStarLocked) {
        ex_nRuby -= kSlotPrice;
        rubyhintWrite();
        viewRubyView(rubyDigits);
        row->removeChildByTag(kLockTag);
        row->addChild(spriteAt("select/addicon.webp", {350, 130}), 1, kAddTag);
        for (int level = 0; level < 4; ++level) ex_cStarInfo[record + level] = kStarEmptySlot;
        starinfoWrite();
    }
    popup_invisible(popup3.get());
}

// --- taking in a delivered photo -----------------------------------------------------------------

void SelectLayer::photo_import_step() {
    if (ex_nImportIdx < 0) return;
    const int row = ex_nImportIdx;
    ex_nImportIdx = -1;
    if (row >= catalogueTab(kPhotoTab).pictures || listViews.size() <= kPhotoTab || !listViews[kPhotoTab]->getItem(row))
        return;
    // A photo goes only into an empty slot: a locked slot is not opened by a delivery, and a used
    // row already holds its thumbnail and buttons.
    if (ex_cStarInfo[starByteIndex(kPhotoTab, row)] != kStarEmptySlot) return;

    // Both images decode on the workers, so that the tick that sees the delivery stays short; the
    // row changes once both have arrived, and not at all when either fails.
    auto arrival = std::make_shared<PhotoArrival>();
    arrival->row = row;
    const std::string writePath = getWritePath();
    auto arrived = [alive = m_alive, arrival](bool isPicture, engine::Texture* texture) {
        (isPicture ? arrival->picture : arrival->thumbnail) = texture;
        arrival->failed = arrival->failed || !texture;
        if (++arrival->arrived < 2) return;
        if (SelectLayer* layer = *alive; layer && !arrival->failed) layer->photo_taken_in(*arrival);
    };
    auto& cache = engine::TextureCache::instance();
    cache.addImageAsync(pictureFile(kPhotoTab, row, writePath),
                        [arrived](engine::Texture* t) mutable { arrived(true, t); });
    cache.addImageAsync(thumbnailFile(kPhotoTab, row, writePath),
                        [arrived](engine::Texture* t) mutable { arrived(false, t); });
}

void SelectLayer::photo_taken_in(const PhotoArrival& arrival) {
    if (leaving || listViews.size() <= kPhotoTab) return;
    engine::Widget* row = listViews[kPhotoTab]->getItem(arrival.row);
    const int record = starByteIndex(kPhotoTab, arrival.row);
    // The slot may have changed while the images decoded (a second delivery for the same row).
    if (!row || ex_cStarInfo[record] != kStarEmptySlot) return;

    engine::Sprite* thumbnail = engine::Sprite::createWithTexture(arrival.thumbnail.get());
    thumbnail->setPosition(110, 130);
    thumbnail->setScale(2.0f);
    row->addChild(thumbnail, 1, kThumbTag);
    for (int level = 0; level < 4; ++level) {
        engine::Sprite* button = spriteAt("select/btn_piece.webp", kLevelButtonAt[level]);
        button->addChild(spriteAt(kLevelIcons[level], {43, 46.5f}));
        button->addChild(spriteAt("select/selectstar_0.webp", {143, 46.5f}));
        row->addChild(button, 1);
    }
    row->removeChildByTag(kAddTag);
    for (int level = 0; level < 4; ++level) ex_cStarInfo[record + level] = 0;
    starinfoWrite();
    doAchievePicLoad();
}
