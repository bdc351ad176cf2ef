#pragma once
// The picture catalogue of the selection scene: its three tabs, which picture and star record
// each row stands for, which thumbnail file belongs to which row, and the way back from a
// picture number to its tab and row. No engine types.

#include <string>

// Tab 0: the ten first pictures, tab 1: the hundred pictures, tab 2: the fifty photo slots.
constexpr int kCatalogueTabs = 3;

struct CatalogueTab {
    int pictures;      // rows that stand for a picture or a slot
    bool jumpRow;      // a last row that switches to tab 1
    int recordBase;    // star record of row 0
    int firstPicture;  // picture number of row 0
    int firstThumb;    // index of row 0's entry among the 160 thumbnail sprites
};

// The tab's layout; tabs out of range give tab 0's.
const CatalogueTab& catalogueTab(int tab);

// Rows of the tab's list: its pictures plus the jump row.
int catalogueRows(int tab);

// The picture number of a row of a tab, as the puzzle scene receives it (1..10, 101..200, 201..250).
int pictureNumber(int tab, int row);

// Index of the level-0 byte of a row's star record in the star table.
int starByteIndex(int tab, int row);

struct CatalogueRow {
    int tab;
    int row;
};

// The tab and row of a picture number (the last game's, when the scene reopens it); numbers of
// 0 or below give row -1.
CatalogueRow rowOfPicture(int number);

// The row of the tab whose thumbnail the file path names, found from the path's end ("/7.webp"
// for row 6 of tab 0, "/107.webp" for row 6 of tab 1, "thum_7.png" for slot 7); -1 for none.
int thumbnailRow(int tab, const std::string& path);

// The thumbnail file of a built-in picture, or of a photo slot's thumbnail under `writePath`.
std::string thumbnailFile(int tab, int row, const std::string& writePath);
// The full picture file of a row.
std::string pictureFile(int tab, int row, const std::string& writePath);
