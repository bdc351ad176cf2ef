#pragma once
// The picture-selection arrangement the adapters were made for: a 700 x 920 UIXPageView at
// (10, 2) whose three pages are vertical UIXListViews with their own touch off and bounce off,
// each holding touch-enabled 700 x 256 rows. At a list's top, row r of the current page shows
// at y 922 - 256 (r + 1) .. 922 - 256 r.

#include "engine/widgets/Layout.h"
#include "widgets/UIXListView.h"
#include "widgets/UIXPageView.h"

#include <functional>

struct SelectionPages {
    UIXPageView* pageView = nullptr;
    UIXListView* lists[3] = {};

    // Builds the pages into `parent`; `fillRow` may decorate each row (page, row, row widget).
    static SelectionPages build(engine::Node* parent, int rowsPerList,
                                const std::function<void(int, int, engine::Layout*)>& fillRow = {}) {
        SelectionPages s;
        s.pageView = UIXPageView::create();
        s.pageView->setContentSize({700, 920});
        s.pageView->setPosition(10, 2);
        s.pageView->removeAllPages();
        s.pageView->setTouchEnabled(true);
        s.pageView->setBounceEnabled(false);
        parent->addChild(s.pageView, 1);
        for (int t = 0; t < 3; ++t) {
            UIXListView* list = UIXListView::create();
            list->setContentSize({700, 920});
            list->setDirection(engine::ScrollView::Direction::Vertical);
            list->setBounceEnabled(false);
            list->setScrollBarColor({255, 255, 255});
            list->setScrollBarOpacity(70);
            list->setTouchEnabled(false);
            list->setItemsMargin(0);
            for (int r = 0; r < rowsPerList; ++r) {
                engine::Layout* row = engine::Layout::create();
                row->setContentSize({700, 256});
                row->setTouchEnabled(true);
                if (fillRow) fillRow(t, r, row);
                list->insertCustomItem(row, r);
            }
            s.pageView->addPage(list);
            s.lists[t] = list;
        }
        return s;
    }
};
