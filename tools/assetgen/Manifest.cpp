/*
 * Collects the assets of four areas into one Manifest, in registration order, with names kept
 * unique.
 */
#include "Manifest.h"

#include <cstdio>
#include <cstdlib>

namespace assetgen {

void Manifest::add(AssetEntry entry) {
    if (find(entry.name)) {
        std::fprintf(stderr, "assetgen: asset listed twice: %s\n", entry.name.c_str());
        std::abort();
    }
    m_entries.push_back(std::move(entry));
}

// The returned pointer holds only until the next add, which may move the entries.
const AssetEntry* Manifest::find(const std::string& name) const {
    for (const auto& e : m_entries)
        if (e.name == name) return &e;
    return nullptr;
}

Manifest buildManifest() {
    Manifest m;
    addPictureAssets(m);
    addMaskAssets(m);
    addUiAssets(m);
    addMediaAssets(m);
    return m;
}

}  // namespace assetgen
