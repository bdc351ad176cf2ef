#pragma once
// Named sprite frames from XML property-list sprite sheets. A sheet's root dictionary holds
// "frames" (frame name -> dictionary with "frame" = "{{x,y},{w,h}}" in pixels, y down from the top
// of the sheet image; optional "rotated", "offset" = "{x,y}" and "sourceSize" = "{w,h}") and
// "metadata" (with "textureFileName", relative to the sheet's folder, and "size" = "{w,h}").
// Engine thread only.

#include "engine/core/Ref.h"
#include "engine/render/SpriteFrame.h"

#include "engine/storage/Value.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SpriteFrameCache {
public:
    // The one sprite-frame cache of the process.
    static SpriteFrameCache& instance();

    // Loads the sheet's texture through the texture cache and adds its frames; a frame with a bad
    // rectangle or a rotated frame (not supported) is logged and skipped. false and one log line
    // when the sheet or its texture cannot be used; true at once for a sheet already added.
    bool addSpriteFramesWithFile(const std::string& plist);
    // Reads the sheet now and decodes its texture on the texture cache's worker; the frames are
    // added on the engine thread once the texture has arrived, then `done` is called with the
    // outcome. A frame asked for while the sheet is still pending finishes the sheet on the spot,
    // so a sprite is never made without its frame. A sheet already added calls `done` at once.
    void addSpriteFramesWithFileAsync(const std::string& plist, std::function<void(bool)> done = {});
    // True while an asynchronous sheet waits for its texture.
    bool isSpriteFramesWithFilePending(const std::string& plist) const { return m_pendingSheets.count(plist) != 0; }
    // True when the sheet has been added and not removed since.
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // The frame of that name, or nullptr (logged once per name) when no added sheet has it.
    SpriteFrame* spriteFrameByName(const std::string& name);
    // Drops the frames that this sheet added (a frame a later sheet replaced stays).
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops every frame and forgets every sheet.
    void removeAll();

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;  // the sheet that added it, as named to addSpriteFramesWithFile
    };

    // What a sheet file says before its texture is loaded.
    struct SheetFile {
        ValueMap root;
        std::string textureFile;  // as the sheet names it, for log lines
        std::string texturePath;  // resolved beside the sheet
    };

    SpriteFrameCache() = default;
    std::optional<SheetFile> readSheet(const std::string& plist) const;
    void addFrames(const std::string& plist, const SheetFile& sheet, Texture* texture);
    // Adds every pending sheet now, decoding its texture on this thread when it has not arrived.
    void finishPendingSheets();

    std::map<std::string, Entry> m_frames;
    std::map<std::string, std::vector<std::string>> m_sheets;                       // sheet -> names of its frames
    std::map<std::string, std::vector<std::function<void(bool)>>> m_pendingSheets;  // sheet -> callbacks
};

}  // namespace engine
