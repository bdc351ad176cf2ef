// The cross-promotion catalogue as the content server sends it, read with a device filter that
// also comes from the input: the platform, the layout, this game's id, the country and the image
// extension. Whatever the text and the filter, what is kept must be safe to download and store:
// every local file name is plain and is the address's last segment, the rate is a percentage,
// this game is never promoted to itself, and a refused or switched-off catalogue keeps nothing.

#include "FuzzSupport.h"

#include "more/MoreCatalogue.h"

#include <string>

namespace {

bool plainFileName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void checkImage(const MoreImage& image, const MoreFilter& filter) {
    FUZZ_CHECK(plainFileName(image.fileName));
    FUZZ_CHECK(endsWith(image.url, filter.imageExt));
    // The file name is the address's last path segment, nothing else of the address.
    FUZZ_CHECK(endsWith(image.url, image.fileName));
    const size_t before = image.url.size() - image.fileName.size();
    FUZZ_CHECK(before == 0 || image.url[before - 1] == '/');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const uint8_t flags = in.byte();
    MoreFilter filter;
    filter.ios = (flags & 1) != 0;
    const int screenMode = (flags >> 1) & 1;
    filter.ownAppId = std::string(in.bytes(40));
    filter.countryCode = std::string(in.bytes(4));
    filter.imageExt = std::string(in.bytes(8));
    const std::string_view json = in.rest();

    const MoreCatalogue c = parseMoreCatalogue(json, filter, screenMode);
    FUZZ_CHECK(c.rate >= 0 && c.rate <= 100);
    FUZZ_CHECK(c.decorations.size() <= MoreCatalogue::kDecorations);
    if (!c.parsed || c.denied) {
        FUZZ_CHECK(c.parsed || !c.denied);
        FUZZ_CHECK(c.decorations.empty() && c.games.empty());
    }
    if (!c.parsed) FUZZ_CHECK(c.rate == 10);
    if (!c.complete()) FUZZ_CHECK(c.games.empty());
    for (const MoreImage& d : c.decorations) checkImage(d, filter);
    for (const MoreCatalogueGame& g : c.games) {
        checkImage(g.icon, filter);
        FUZZ_CHECK(!g.package.empty() && !moreSameText(g.package, "empty"));
        FUZZ_CHECK(!moreSameText(g.package, filter.ownAppId));
    }
    return 0;
}
