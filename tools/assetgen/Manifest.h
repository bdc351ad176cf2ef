#pragma once
// The one list of every asset the game uses: its file name under the asset root, its pixel size
// (0 for non-images) and kind, and the function that makes its bytes. The generator writes what
// the manifest lists and nothing else; tests read the names without producing anything.

#include "Encode.h"

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

enum class AssetKind { WebpLossy, WebpLossless, Png, Plist, Ogg, Xml, Font, Text };

struct AssetEntry {
    std::string name;  // e.g. "picture/101.webp", relative to the asset root
    int width = 0;
    int height = 0;
    AssetKind kind = AssetKind::WebpLossy;
    std::function<Bytes()> make;
};

class Manifest {
public:
    // Adds an entry; a second entry with the same name is a programming error and aborts.
    void add(AssetEntry entry);
    const std::vector<AssetEntry>& entries() const { return m_entries; }
    const AssetEntry* find(const std::string& name) const;

private:
    std::vector<AssetEntry> m_entries;
};

// Registration functions, one per area of art; each lives in its own folder.
void addPictureAssets(Manifest& manifest);  // art/: pictures and thumbnails
void addMaskAssets(Manifest& manifest);     // masks/: piece masks and outline guides
void addUiAssets(Manifest& manifest);       // ui/: scene sprites, buttons, popups, icons, flags, logo
void addMediaAssets(Manifest& manifest);    // media/: sprite sheets, sounds, particles, texts, fonts

// The complete manifest: all four areas.
Manifest buildManifest();

}  // namespace assetgen
