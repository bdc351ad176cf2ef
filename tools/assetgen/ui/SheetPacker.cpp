/*
 * Computes rectangles and text only; drawing is left to the caller. packSheet turns frame sizes
 * into a SheetLayout, and sheetPlist writes that finished layout as text. Placement sorts indices,
 * not the frames, so the result keeps the input's order, which addSheet in Sheets.cpp relies on
 * when it draws frame i at place i.
 */
#include "ui/SheetPacker.h"

#include <algorithm>
#include <numeric>
#include <sstream>

namespace assetgen::ui {

SheetLayout packSheet(const std::vector<FrameSize>& frames, int maxWidth, int padding) {
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Tall frames first keeps the heights within a row close, so little space is lost under the
    // shorter ones.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (frames[a].height != frames[b].height) return frames[a].height > frames[b].height;
        return frames[a].name < frames[b].name;
    });
    SheetLayout out;
    out.frames.resize(frames.size());
    int x = padding, y = padding, rowHeight = 0;
    for (size_t i : order) {
        const FrameSize& f = frames[i];
        // The first test keeps a frame that is too wide from wrapping out of a row that is still
        // empty. With the digit strips (limit 512, padding 2), buynum goes to (2, 2), resultnum to
        // (2, 46), timenum beside it at (208, 46) and hintnum to (2, 73), giving a 412 x 90 sheet.
        if (x > padding && x + f.width + padding > maxWidth) {
            y += rowHeight + padding;
            x = padding;
            rowHeight = 0;
        }
        out.frames[i] = {f.name, x, y, f.width, f.height};
        x += f.width + padding;
        rowHeight = std::max(rowHeight, f.height);
        // x already includes the padding after the frame, so this is the used width with its right
        // margin, not maxWidth.
        out.width = std::max(out.width, x);
    }
    out.height = y + rowHeight + padding;
    return out;
}

std::string sheetPlist(const SheetLayout& layout, const std::string& textureFileName) {
    // Sorted by name through pointers, so the text does not follow packing or input order and the
    // layout stays untouched.
    std::vector<const FramePlace*> sorted;
    for (const auto& f : layout.frames) sorted.push_back(&f);
    std::sort(sorted.begin(), sorted.end(), [](const FramePlace* a, const FramePlace* b) { return a->name < b->name; });
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n"
         "    <dict>\n"
         "        <key>frames</key>\n"
         "        <dict>\n";
    for (const FramePlace* f : sorted) {
        o << "            <key>" << f->name << "</key>\n"
          << "            <dict>\n"
          << "                <key>frame</key>\n"
          << "                <string>{{" << f->x << ',' << f->y << "},{" << f->width << ',' << f->height << "}}</string>\n"
          << "                <key>offset</key>\n"
          << "                <string>{0,0}</string>\n"
          << "                <key>rotated</key>\n"
          << "                <false/>\n"
          << "                <key>sourceColorRect</key>\n"
          << "                <string>{{0,0},{" << f->width << ',' << f->height << "}}</string>\n"
          << "                <key>sourceSize</key>\n"
          << "                <string>{" << f->width << ',' << f->height << "}</string>\n"
          << "            </dict>\n";
    }
    o << "        </dict>\n"
         "        <key>metadata</key>\n"
         "        <dict>\n"
         "            <key>format</key>\n"
         "            <integer>2</integer>\n"
         "            <key>realTextureFileName</key>\n"
         "            <string>" << textureFileName << "</string>\n"
         "            <key>size</key>\n"
         "            <string>{" << layout.width << ',' << layout.height << "}</string>\n"
         "            <key>textureFileName</key>\n"
         "            <string>" << textureFileName << "</string>\n"
         "        </dict>\n"
         "    </dict>\n"
         "</plist>\n";
    return o.str();
}

}  // namespace assetgen::ui
