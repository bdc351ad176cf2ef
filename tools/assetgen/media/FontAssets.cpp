// Fonts the game loads by file name. They are copied from Debian's font packages at generation
// time rather than kept in the repository.

#include "Manifest.h"
#include "media/MediaAssets.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace assetgen {

namespace {

Bytes readFont(const std::string& path, const std::string& package) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("font file missing: " + path + " (install the Debian package " + package + ")");
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12) throw std::runtime_error("font file too short: " + path);
    return bytes;
}

}  // namespace

void addFontAssets(Manifest& manifest) {
    // Liberation Sans has the same advance widths as Arial, so labels laid out for Arial fit.
    manifest.add({"fonts/arial.ttf", 0, 0, AssetKind::Font, [] {
                      return readFont("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                                      "fonts-liberation2");
                  }});
}

}  // namespace assetgen
