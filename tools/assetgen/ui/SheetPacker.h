#pragma once
// Packs named frames into one sprite-sheet image and writes the sheet's property list: a
// "frames" dictionary (frame, offset, rotated, sourceSize per frame) and "metadata" (format 2,
// texture file name, size). Frames are never rotated and keep a fixed padding between them
// and the sheet edge, so linear filtering of one frame never picks up pixels of another.

#include <string>
#include <vector>

namespace assetgen::ui {

struct FrameSize {
    std::string name;
    int width = 0;
    int height = 0;
};

struct FramePlace {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct SheetLayout {
    int width = 0;
    int height = 0;
    std::vector<FramePlace> frames;  // in the order of the input list
};

// Shelf packing: frames sorted by height (then name) fill rows left to right, a row no wider
// than maxWidth (wider frames get a row of their own). The result depends only on the input.
SheetLayout packSheet(const std::vector<FrameSize>& frames, int maxWidth, int padding = 2);

// The XML property list of a packed sheet whose image is textureFileName (relative to the list).
std::string sheetPlist(const SheetLayout& layout, const std::string& textureFileName);

}  // namespace assetgen::ui
