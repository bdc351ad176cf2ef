#pragma once
// Where the more-games scene puts its icon plates and bottom buttons, in design points of the
// 720 x 1280 canvas (the visible origin is added by the scene). No engine types.

struct MoreLayout {
    int rows = 0;
    int columns = 0;
    float x0 = 0, dx = 0;  // left edge of the first column and column step, in canvas widths
    float y0 = 0, dy = 0;  // bottom edge of the bottom row and row step, in canvas heights
    float bottom = 0;      // bottom edge of the more and start buttons, in canvas heights
};

struct MorePoint {
    float x = 0, y = 0;
};

// The layout of screen mode 0 (two rows of six icons) or 1 (four rows of three); any other
// value is treated as 1.
MoreLayout moreLayout(int screenMode);

// The lower left corner of icon `index`'s plate: the icons fill the rows one after another from
// the bottom row, left to right.
MorePoint morePlateCorner(const MoreLayout& layout, int index);

// Where the more button's lower left corner stands.
MorePoint moreButtonCorner(const MoreLayout& layout);

// Where the start button's centre x stands for a button of the given scaled width: its right
// edge keeps the first column's margin from the canvas's right edge.
float moreStartCentreX(const MoreLayout& layout, float scaledWidth);
