/*
 * Keeps each tab's layout in one table and derives row counts, picture numbers, star bytes and
 * file names from it. rowOfPicture reverses pictureNumber with its own fixed bounds, so a changed
 * firstPicture must be changed there too.
 */
#include "select/Catalogue.h"

namespace {

const CatalogueTab kTabs[kCatalogueTabs] = {
    {10, true, 0, 1, 0},
    {100, false, 60, 101, 10},
    {50, true, 260, 201, 110},
};

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

const CatalogueTab& catalogueTab(int tab) {
    return kTabs[tab >= 0 && tab < kCatalogueTabs ? tab : 0];
}

int catalogueRows(int tab) {
    const CatalogueTab& t = catalogueTab(tab);
    return t.pictures + (t.jumpRow ? 1 : 0);
}

int pictureNumber(int tab, int row) {
    return catalogueTab(tab).firstPicture + row;
}

int starByteIndex(int tab, int row) {
    // A star record has four bytes, one per level: row 6 of tab 1 starts at (60 + 6) * 4 = 264.
    return (catalogueTab(tab).recordBase + row) * 4;
}

CatalogueRow rowOfPicture(int number) {
    if (number <= 0) return {0, -1};
    if (number - 1 < 100) return {0, number - 1};
    // 107 gives tab 1, row 6; the row is not checked against the tab's picture count.
    if (number - 1 < 200) return {1, number - 101};
    return {2, number - 201};
}

int thumbnailRow(int tab, const std::string& path) {
    const CatalogueTab& t = catalogueTab(tab);
    for (int row = 0; row < t.pictures; ++row) {
        // The leading "/" or "thum_" keeps "/107.webp" from matching picture 7.
        const std::string tail = tab == 2 ? "thum_" + std::to_string(row + 1) + ".png"
                                          : "/" + std::to_string(t.firstPicture + row) + ".webp";
        if (endsWith(path, tail)) return row;
    }
    return -1;
}

std::string thumbnailFile(int tab, int row, const std::string& writePath) {
    if (tab == 2) return writePath + "thum_" + std::to_string(row + 1) + ".png";
    return "thum/" + std::to_string(pictureNumber(tab, row)) + ".webp";
}

std::string pictureFile(int tab, int row, const std::string& writePath) {
    if (tab == 2) return writePath + "pic_" + std::to_string(row + 1) + ".png";
    return "picture/" + std::to_string(pictureNumber(tab, row)) + ".webp";
}
