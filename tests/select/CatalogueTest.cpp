// The catalogue's arithmetic: picture numbers and star bytes of rows, the way back from a picture
// number, and which row a thumbnail file belongs to.

#include "select/Catalogue.h"

#include <gtest/gtest.h>

#include <string>

// Picture numbers are tab * 100 + row + 1. A row has four star bytes, and the tabs start at bytes
// 0, 240 and 1040: row 99 of tab 1 is picture 200 and byte 240 + 99 * 4 = 636.
TEST(Catalogue, RowsStandForTheirPicturesAndStarRecords) {
    struct Case {
        int tab, row;
        int picture, starByte;
    };
    const Case cases[] = {
        {0, 0, 1, 0},      {0, 9, 10, 36},    {1, 0, 101, 240},   {1, 99, 200, 636},
        {2, 0, 201, 1040}, {2, 2, 203, 1048}, {2, 49, 250, 1236},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tab) + "/" + std::to_string(c.row));
        EXPECT_EQ(pictureNumber(c.tab, c.row), c.picture);
        EXPECT_EQ(starByteIndex(c.tab, c.row), c.starByte);
        const CatalogueRow back = rowOfPicture(c.picture);
        EXPECT_EQ(back.tab, c.tab);
        EXPECT_EQ(back.row, c.row);
    }
    // Tabs 0 and 2 have one row more than their 10 pictures and 50 photo slots; that last row
    // leads to tab 1.
    EXPECT_EQ(catalogueRows(0), 11);
    EXPECT_EQ(catalogueRows(1), 100);
    EXPECT_EQ(catalogueRows(2), 51);
    // Numbers below 1 belong to no picture and give row -1.
    EXPECT_EQ(rowOfPicture(0).row, -1);
    EXPECT_EQ(rowOfPicture(-5).row, -1);
}

TEST(Catalogue, ThumbnailPathsNameTheirRowFromTheEnd) {
    struct Case {
        int tab;
        std::string path;
        int row;
    };
    // A file of another tab, or a number past the tab's last picture, gives -1. "thum_11.png" must
    // give row 10, not row 0 through its last digit.
    const Case cases[] = {
        {0, "/assets/thum/1.webp", 0},    {0, "/assets/thum/10.webp", 9},
        {0, "/assets/thum/101.webp", -1},  // "/1.webp" must not match the end of "/101.webp"
        {1, "/assets/thum/101.webp", 0},  {1, "/assets/thum/200.webp", 99},
        {1, "/assets/thum/5.webp", -1},   {1, "/assets/thum/201.webp", -1},
        {2, "/data/thum_1.png", 0},       {2, "/data/thum_11.png", 10},
        {2, "/data/thum_50.png", 49},     {2, "/data/pic_3.png", -1},
        {2, "/data/thum_51.png", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(thumbnailRow(c.tab, c.path), c.row) << c.path;
}

// Tabs 0 and 1 use asset paths relative to the search path; tab 2 puts the writable folder in
// front and counts its slots from 1.
TEST(Catalogue, FilesOfRows) {
    EXPECT_EQ(thumbnailFile(0, 3, "/w/"), "thum/4.webp");
    EXPECT_EQ(pictureFile(1, 49, "/w/"), "picture/150.webp");
    EXPECT_EQ(thumbnailFile(2, 2, "/w/"), "/w/thum_3.png");
    EXPECT_EQ(pictureFile(2, 2, "/w/"), "/w/pic_3.png");
}
