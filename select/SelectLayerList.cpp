// The selection scene's catalogue: thumbnails as they arrive, the three lists and their rows,
// the item callback with the row's hit test, and the tabs kept in step with the page view.

#include "select/SelectLayer.h"

#include "app/GameGlobals.h"
#include "app/SaveFiles.h"
#include "engine/input/Touch.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/NineSliceSprite.h"
#include "engine/widgets/Layout.h"
#include "select/Catalogue.h"
#include "select/SelectHitTest.h"
#include "widgets/UIXListView.h"
#include "widgets/UIXPageView.h"

#include <string>

namespace {

// The templates of make_listview, in this order; every sprite in a row shares one's texture.
enum Template {
    // The numbers run 0 to 13 with kTemplateCount 14: the level icons take 2 to 5, the stars 6 to
    // 9 and kLockPicture follows at 10. Code adds a level or a star count to kLevelIcon0 or
    // kStar0, so nothing may be put inside either run of four.
    kPieceButton,
    kLine,
    kLevelIcon0,               // ..3
    kStar0 = kLevelIcon0 + 4,  // ..3
    kLockPicture = kStar0 + 4,
    kLockSlot,
    kAddIcon,
    kJumpIcon,
    kTemplateCount
};

const char* const kLevelIcons[4] = {"ingame/piece9.webp", "ingame/piece25.webp", "ingame/piece100.webp",
                                    "ingame/piece225.webp"};
// Indexed by level, in the row's own coordinates. The photo file keeps an equal table for rows it
// fills later, so both have to change together, and the hit test has to agree with what is drawn
// here.
const engine::Vec2 kLevelButtonAt[4] = {{348, 184}, {588, 184}, {348, 72}, {588, 72}};
constexpr float kRowWidth = 700, kRowHeight = 256;

// A new sprite showing what the template shows.
engine::Sprite* copyOf(const engine::Sprite* templ) {
    // A missing template still yields a sprite, an empty one, so callers can place and add the
    // result without a null check. The rect is copied too, which carries the separator's cut over
    // to its copies.
    if (!templ || !templ->texture()) return engine::Sprite::create();
    return engine::Sprite::createWithTexture(templ->texture(), templ->textureRect());
}

}  // namespace

// --- thumbnails ----------------------------------------------------------------------------------

namespace {
// The callbacks receive just a texture, so the row is found from the cache key it was loaded
// under, and the sprite goes to the tab's first entry plus that row. A null texture or an unknown
// key leaves both the entry and the count untouched.
void keepThumbnail(std::vector<engine::RefPtr<engine::Sprite>>& sprites, int tab, engine::Texture* texture,
                   uint8_t& loaded) {
    if (!texture) return;
    const int row = thumbnailRow(tab, engine::TextureCache::instance().keyForTexture(texture));
    if (row < 0) return;
    const size_t entry = static_cast<size_t>(catalogueTab(tab).firstThumb + row);
    if (entry < sprites.size()) sprites[entry] = engine::Sprite::createWithTexture(texture);
    ++loaded;
}
}  // namespace

void SelectLayer::cb_Imageloading_1(engine::Texture* texture) {
    keepThumbnail(thumbSprites, 0, texture, thumbsLoaded[0]);
}

void SelectLayer::cb_Imageloading_2(engine::Texture* texture) {
    keepThumbnail(thumbSprites, 1, texture, thumbsLoaded[1]);
}

void SelectLayer::cb_Imageloading_3(engine::Texture* texture) {
    keepThumbnail(thumbSprites, 2, texture, thumbsLoaded[2]);
}

// --- the lists -----------------------------------------------------------------------------------

namespace {
// The image files of the row templates (the separator is a frame of a sheet already loaded).
const char* const kRowImages[] = {
    "select/btn_piece.webp",    "ingame/piece9.webp",       "ingame/piece25.webp",      "ingame/piece100.webp",
    "ingame/piece225.webp",     "select/selectstar_0.webp", "select/selectstar_1.webp", "select/selectstar_2.webp",
    "select/selectstar_3.webp", "select/lockicon_1.webp",   "select/lockicon_0.webp",   "select/addicon.webp",
    "select/buyicon.webp",
};
}  // namespace

void SelectLayer::prefetch_row_images() {
    // Decoded on the workers while the thumbnails load, so that the frame building the lists
    // decodes nothing; held until then, so that a purge of unused textures meanwhile (the
    // scene left behind going) keeps them.
    for (const char* file : kRowImages)
        engine::TextureCache::instance().addImageAsync(file, [alive = m_alive](engine::Texture* texture) {
            // The decode may finish after the scene has gone, so the layer is reached through the
            // shared handle, which gives null then, and not through a captured this.
            if (SelectLayer* layer = *alive; layer && texture) layer->rowImages.emplace_back(texture);
        });
}

// Builds the shared templates and then one list per tab. The rows take their thumbnails from
// thumbSprites as they are built, so a thumbnail has to be there before this runs; otherwise its
// row gets the empty frame.
void SelectLayer::make_listview() {
    std::vector<SpritePtr> templates(kTemplateCount);
    templates[kPieceButton] = engine::Sprite::create("select/btn_piece.webp");
    templates[kLine] = engine::Sprite::createWithSpriteFrameName("line.webp");
    for (int i = 0; i < 4; ++i) {
        templates[static_cast<size_t>(kLevelIcon0 + i)] = engine::Sprite::create(kLevelIcons[i]);
        templates[static_cast<size_t>(kStar0 + i)] =
            engine::Sprite::create("select/selectstar_" + std::to_string(i) + ".webp");
    }
    templates[kLockPicture] = engine::Sprite::create("select/lockicon_1.webp");
    templates[kLockSlot] = engine::Sprite::create("select/lockicon_0.webp");
    templates[kAddIcon] = engine::Sprite::create("select/addicon.webp");
    templates[kJumpIcon] = engine::Sprite::create("select/buyicon.webp");
    // The separator is a 606 x 1 cut of the line frame.
    if (templates[kLine]) templates[kLine]->setTextureRect(engine::Rect(lineFrameOrigin.x, lineFrameOrigin.y, 606, 1));
    rowImages.clear();  // the templates hold them now

    // The position in listViews is the tab number, which selected_row, tab_select and the photo
    // code rely on. Clearing first keeps that true if the lists are built again.
    listViews.clear();
    for (int tab = 0; tab < 3; ++tab) {
        engine::RefPtr<UIXListView> list(UIXListView::create());
        list->setContentSize({700, 920});
        list->setDirection(engine::ScrollView::Direction::Vertical);
        list->setBounceEnabled(false);
        list->setScrollBarColor({255, 255, 255});
        list->setScrollBarOpacity(70);
        list->setTouchEnabled(false);
        list->setItemsMargin(0);
        const int rows = catalogueRows(tab);
        // Inserting at r makes the item index equal the catalogue row, which the item callback
        // later uses to find the star record.
        for (int r = 0; r < rows; ++r) list->insertCustomItem(make_row(tab, r, templates), r);
        list->setPosition(visibleOrigin.x + 10, visibleOrigin.y + 2);
        list->addEventListener([this](engine::Ref* sender, engine::ListView::EventType type, engine::Touch* touch) {
            cb_SelectedItemEvent(sender, type, touch);
        });
        listViews.push_back(list);
    }
}

// Chooses one of four looks: the jump row, an empty photo slot, a locked photo slot, or a playable
// row. The slot icons carry tags so that the photo code can take them off when the slot changes.
engine::Layout* SelectLayer::make_row(int tab, int row, const std::vector<SpritePtr>& templates) {
    engine::Layout* item = engine::Layout::create();
    item->setContentSize({kRowWidth, kRowHeight});
    item->setTouchEnabled(true);
    const CatalogueTab& t = catalogueTab(tab);
    const engine::Vec2 middle(350, 130);
    auto icon = [&](int which, int tag) {
        engine::Sprite* s = copyOf(templates[static_cast<size_t>(which)].get());
        s->setPosition(middle);
        item->addChild(s, 1, tag);
    };

    // Rows from t.pictures on stand for no picture, so this test comes before the star record is
    // looked up.
    if (row >= t.pictures) {
        icon(kJumpIcon, -1);
    } else {
        const int starByte = starByteIndex(tab, row);
        // The first of the row's four level bytes stands for the state of the whole row.
        const signed char state = ex_cStarInfo[starByte];
        if (tab == 2 && state == kStarEmptySlot) {
            icon(kAddIcon, kAddTag);
        } else if (tab == 2 && state == kStarLocked) {
            icon(kLockSlot, kLockTag);
        } else {
            fill_playable_row(item, thumbSprites[static_cast<size_t>(t.firstThumb + row)].get(), starByte, templates);
            // A locked picture of tab 1 still gets its thumbnail and buttons, with the lock drawn
            // over the thumbnail. Buying it then needs just the lock removed, not a new row.
            if (tab == 1 && state == kStarLocked) {
                engine::Sprite* lock = copyOf(templates[kLockPicture].get());
                lock->setPosition(110, 130);
                item->addChild(lock, 2, kLockTag);
            }
        }
    }
    // The last row has nothing below it to be parted from: with 5 rows, rows 0 to 3 get a line.
    if (row < catalogueRows(tab) - 1) {
        engine::Sprite* line = copyOf(templates[kLine].get());
        line->setPosition(350, 2);
        // 606 x 1.15 is about 697, nearly the row's width of 700, and the one-pixel cut becomes 3
        // high.
        line->setScaleX(1.15f);
        line->setScaleY(3.0f);
        item->addChild(line, 0);
    }
    return item;
}

// starByte is the index of the row's first level byte; the bytes of levels 1 to 3 follow it
// directly. The thumbnail sprite itself goes into the row, not a copy, so it must not already have
// a parent.
void SelectLayer::fill_playable_row(engine::Layout* row, engine::Node* thumbnail, int starByte,
                                    const std::vector<SpritePtr>& templates) {
    if (thumbnail) {
        thumbnail->setScale(2.0f);
    } else {
        // A thumbnail that did not load: an empty frame of the thumbnail's size in its place.
        engine::NineSliceSprite* frame = engine::NineSliceSprite::create("popup/window.webp", engine::Rect(0, 0, 0, 0));
        frame->setContentSize({200, 200});
        thumbnail = frame;
    }
    thumbnail->setPosition(110, 130);
    row->addChild(thumbnail, 1, kThumbTag);
    for (int level = 0; level < 4; ++level) {
        engine::Sprite* button = copyOf(templates[kPieceButton].get());
        button->setPosition(kLevelButtonAt[level]);
        row->addChild(button, 1);
        engine::Sprite* levelIcon = copyOf(templates[static_cast<size_t>(kLevelIcon0 + level)].get());
        levelIcon->setPosition(43, 46.5f);
        button->addChild(levelIcon);
        const signed char v = ex_cStarInfo[starByte + level];
        // A locked level shows the zero-star picture. Other values outside 0 to 3 show no stars,
        // which also keeps the template index within the four star entries.
        const int shown = v == kStarLocked ? 0 : v;
        if (shown >= 0 && shown <= 3) {
            engine::Sprite* stars = copyOf(templates[static_cast<size_t>(kStar0 + shown)].get());
            stars->setPosition(143, 46.5f);
            button->addChild(stars);
        }
    }
}

// --- selecting a row -----------------------------------------------------------------------------

engine::Widget* SelectLayer::selected_row() const {
    // Callers take null as "no row selected" and then close their popup without spending rubies.
    if (currentTab >= listViews.size()) return nullptr;
    return listViews[currentTab]->getItem(ex_nSelectIdx);
}

// The start of a touch clears the selection; a later event sets it and decides which popup opens.
// The index is stored before any popup is opened because the popups read it from the global.
void SelectLayer::cb_SelectedItemEvent(engine::Ref* sender, engine::ListView::EventType type, engine::Touch* touch) {
    if (type == engine::ListView::EventType::SelectedItemStart) {
        ex_nSelectIdx = -1;
        return;
    }
    // An item event that comes while the pages are moving belongs to a swipe, so it opens nothing
    // and the selection stays at -1.
    if (pageView && pageView->pageMoving) return;
    auto* list = dynamic_cast<UIXListView*>(sender);
    if (!list) return;
    ex_nSelectIdx = static_cast<int16_t>(list->getCurSelectedIndex());
    const CatalogueTab& t = catalogueTab(currentTab);
    // The jump row sits right after the pictures: with 30 pictures, rows 0 to 29 are pictures and
    // 30 jumps to tab 1. It is handled before the star lookup, as it has no record.
    if (t.jumpRow && ex_nSelectIdx == t.pictures) {
        tab_select(1);
        return;
    }
    engine::Widget* row = list->getItem(ex_nSelectIdx);
    if (!row || ex_nSelectIdx >= t.pictures) return;
    const signed char state = ex_cStarInfo[starByteIndex(currentTab, ex_nSelectIdx)];
    const engine::Vec2 point = touch ? row->convertToNodeSpace(touch->location()) : engine::Vec2();
    // These slots hold no photo to show, so they leave before getSelectedSprite asks for a picture
    // file.
    if (currentTab == 2 && (state == kStarLocked || state == kStarEmptySlot)) {
        photo_slot_touched(state);
        return;
    }
    engine::Sprite* sprite = getSelectedSprite();
    // On a locked picture the place of the touch does not matter: the whole row leads to the
    // purchase.
    if (currentTab == 1 && state == kStarLocked)
        popup2_visible(kPictureBuyPopup, sprite);
    else
        layer_touched_proc(point, sprite);
}

// The point is in row coordinates. The thumbnail leads to the choice of level, while a level
// button skips that step and opens popup 1 with its level; a touch elsewhere in the row does
// nothing.
void SelectLayer::layer_touched_proc(engine::Vec2 point, engine::Sprite* sprite) {
    const RowArea area = rowAreaAt(point.x, point.y);
    if (area == RowArea::Thumbnail)
        popup2_visible(kPieceChoicePopup, sprite);
    else if (area != RowArea::None)
        popup1_visible(sprite, rowAreaLevel(area));
}

engine::Sprite* SelectLayer::getSelectedSprite() {
    // The picture's pixels are decoded on a texture worker and shown from the frame they arrive
    // in, so the frame that opens a popup decodes nothing; the sprite has its size at once.
    engine::Sprite* sprite = engine::Sprite::createDeferred(pictureFile(currentTab, ex_nSelectIdx, getWritePath()));
    // A picture that does not load gives no sprite: the popups then show none.
    return sprite && sprite->texture() ? sprite : nullptr;
}

// --- tabs and pages ------------------------------------------------------------------------------

bool SelectLayer::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    const engine::Vec2 at = touch->location();
    const int tab = tabButtonAt(at.x, at.y, tabCentreX, tabCentreY);
    if (tab < 0) return false;
    if (tab != currentTab) tab_select(tab);
    return true;
}

void SelectLayer::tab_select(int tab) {
    if (tab < 0 || tab > 2 || tab == currentTab) return;
    // This has to come before currentTab changes, since it stops the list being left.
    if (currentTab < listViews.size()) listViews[currentTab]->stopAutoScroll();
    currentTab = static_cast<uint8_t>(tab);
    tabMarker->setPosition(tabCentreX[tab], tabCentreY);
    if (pageView) pageView->setCurrentPageIndex(tab);
    // If turning the page has already run tab_show through the page event, the sprite is visible
    // and the list keeps its place. Otherwise the list starts at its top and the tab pictures are
    // switched here.
    if (!tabOnSprites[tab]->isVisible()) {
        if (static_cast<size_t>(tab) < listViews.size()) listViews[static_cast<size_t>(tab)]->jumpToTop();
        tab_show(tab);
    }
}

// Changes the pictures alone; currentTab and the page are left to the callers.
void SelectLayer::tab_show(int tab) {
    tabMarker->setPosition(tabCentreX[tab], tabCentreY);
    for (int t = 0; t < 3; ++t) {
        tabOnSprites[t]->setVisible(t == tab);
        tabOffSprites[t]->setVisible(t != tab);
    }
}

void SelectLayer::cb_PageViewEvent(engine::Ref* /*sender*/, engine::PageView::EventType type) {
    if (type != engine::PageView::EventType::Turning || !pageView) return;
    const int page = pageView->getCurrentPageIndex();
    // The range is checked before the cast: a page of -1 would become 255 in currentTab and index
    // past the tab arrays.
    if (page < 0 || page > 2) return;
    // The page has already turned, so currentTab follows it directly; going through tab_select
    // would set the page again.
    currentTab = static_cast<uint8_t>(page);
    tab_show(page);
}
