/*
 * Turns property-list sprite sheets into named frames and hands them out by name. readSheet finds
 * and parses a sheet, the texture cache supplies its image, and addFrames checks the entries and
 * stores those that pass. Three maps hold the state: m_frames from a name to its frame and owning
 * sheet, m_sheets from a loaded sheet to the names it added, and m_pendingSheets from a sheet
 * awaiting its texture to its callbacks. Background loads end in the same addSpriteFramesWithFile
 * as direct ones, and looking up an unknown name first settles whatever is pending.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Files.h"
#include "engine/storage/Value.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace engine {

namespace {

// Reads the brace notation of sheets ("{{1,2},{3,4}}", "{5,6}"), with spaces allowed between
// tokens and nothing else: a sheet with a typo must be reported, not half read.
class BraceText {
public:
    explicit BraceText(std::string_view text) : m_text(text) {}

    // Blanks are consumed even when the character does not match, so a failed call can still move
    // the position; the parsers give up at the first failure and do not back up.
    bool eat(char c) {
        skipSpace();
        if (m_pos >= m_text.size() || m_text[m_pos] != c) return false;
        ++m_pos;
        return true;
    }
    bool number(float& out) {
        skipSpace();
        const char* first = m_text.data() + m_pos;
        const char* last = m_text.data() + m_text.size();
        // from_chars ignores the locale and takes no leading blank or plus sign, but it does
        // accept "inf" and "nan", hence the finiteness test. The position passes the number only
        // on success.
        auto [end, ec] = std::from_chars(first, last, out);
        if (ec != std::errc() || !std::isfinite(out)) return false;
        m_pos += static_cast<size_t>(end - first);
        return true;
    }
    // "{a,b}"
    std::optional<Vec2> pair() {
        float a = 0, b = 0;
        if (eat('{') && number(a) && eat(',') && number(b) && eat('}')) return Vec2(a, b);
        return std::nullopt;
    }
    bool atEnd() {
        skipSpace();
        return m_pos == m_text.size();
    }

private:
    void skipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t')) ++m_pos;
    }
    // A view, not a copy: the parsed string must outlive the reader, as the parameters of the two
    // functions below do.
    std::string_view m_text;
    size_t m_pos = 0;
};

// "{5,6}" gives (5, 6), while "{5,6}}" gives nothing, because text left over after the pair fails
// the whole value.
std::optional<Vec2> pairFromText(const std::string& text) {
    BraceText in(text);
    std::optional<Vec2> p = in.pair();
    if (!p || !in.atEnd()) return std::nullopt;
    return p;
}

// For "{{1,2},{3,4}}" the outer brace is eaten here, then pair reads (1, 2) as the origin and,
// after the comma, (3, 4) as the size. Signs and bounds are left to rectFitsTexture.
std::optional<Rect> rectFromText(const std::string& text) {
    BraceText in(text);
    if (!in.eat('{')) return std::nullopt;
    std::optional<Vec2> origin = in.pair();
    if (!origin || !in.eat(',')) return std::nullopt;
    std::optional<Vec2> size = in.pair();
    if (!size || !in.eat('}') || !in.atEnd()) return std::nullopt;
    return Rect(origin->x, origin->y, size->x, size->y);
}

// Keeps the slash so that a file name can be appended directly: "ui/a.plist" gives "ui/", and a
// path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

// Stops at the first problem with a log line and an empty result, and touches none of the cache's
// maps, so both ways of adding a sheet can call it before committing to anything.
std::optional<SpriteFrameCache::SheetFile> SpriteFrameCache::readSheet(const std::string& plist) const {
    const Files& files = Files::instance();
    const std::string sheetPath = files.fullPathForFilename(plist);
    if (sheetPath.empty()) {
        logLine("sprite sheet not found: '" + plist + "'");
        return std::nullopt;
    }
    std::optional<std::string> text = files.readText(sheetPath);
    std::optional<ValueMap> root = text ? Files::parseValueMap(*text) : std::nullopt;
    if (!root) {
        logLine("sprite sheet '" + plist + "' is not a readable property list");
        return std::nullopt;
    }
    if (lookup(*root, "frames").type() != Value::Type::Map) {
        logLine("sprite sheet '" + plist + "' has no \"frames\" dictionary");
        return std::nullopt;
    }
    const std::string textureFile = lookup(lookup(*root, "metadata").asMap(), "textureFileName").asString();
    if (textureFile.empty()) {
        logLine("sprite sheet '" + plist + "' names no texture (metadata \"textureFileName\")");
        return std::nullopt;
    }
    // The image sits beside the sheet that was actually found, whichever search directory that was.
    std::string texturePath = textureFile.front() == '/' ? textureFile : folderOf(sheetPath) + textureFile;
    if (!files.isFileExist(texturePath)) {
        logLine("sprite sheet '" + plist + "': texture '" + textureFile + "' not found");
        return std::nullopt;
    }
    // textureFile is its own copy of the string, so it stays valid when the tree it was read from
    // moves into the result.
    return SheetFile{std::move(*root), textureFile, std::move(texturePath)};
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // Returning here strands no callbacks: a sheet enters m_sheets only through addFrames below,
    // and its pending entry is settled right after that.
    if (m_sheets.count(plist)) return true;
    std::optional<SheetFile> sheet = readSheet(plist);
    // A texture that exists but does not decode is reported by the texture cache.
    Texture* texture = sheet ? TextureCache::instance().addImage(sheet->texturePath) : nullptr;
    if (texture) addFrames(plist, *sheet, texture);

    // A sheet that was still waiting for its texture is settled now.
    auto pending = m_pendingSheets.find(plist);
    if (pending != m_pendingSheets.end()) {
        // The callbacks are moved out and their entry erased before the first one runs, so a
        // callback may use the cache again, even for the same sheet, without disturbing this loop.
        std::vector<std::function<void(bool)>> callbacks = std::move(pending->second);
        // When finishPendingSheets is the caller, plist refers to this entry's key and dies with
        // it, so nothing from here on may use plist.
        m_pendingSheets.erase(pending);
        for (auto& callback : callbacks)
            if (callback) callback(texture != nullptr);
    }
    return texture != nullptr;
}

// done runs before this returns when the sheet is already loaded or cannot be read; otherwise it
// waits in m_pendingSheets. Further requests for a waiting sheet join its list without another
// read.
void SpriteFrameCache::addSpriteFramesWithFileAsync(const std::string& plist, std::function<void(bool)> done) {
    if (m_sheets.count(plist)) {
        if (done) done(true);
        return;
    }
    auto pending = m_pendingSheets.find(plist);
    if (pending != m_pendingSheets.end()) {
        pending->second.push_back(std::move(done));
        return;
    }
    std::optional<SheetFile> sheet = readSheet(plist);
    if (!sheet) {
        if (done) done(false);
        return;
    }
    // The entry goes in before the texture is requested, so the completion finds it however soon
    // it runs. Only the sheet's name is captured, by value; the sheet is read again when it is
    // settled.
    m_pendingSheets[plist].push_back(std::move(done));
    // Nothing waits for the sheet: a frame asked for before it arrives finishes it on the spot.
    TextureCache::instance().addImageInBackground(sheet->texturePath, [this, plist](Texture*) {
        // Settled already when a frame was asked for before the texture arrived, or dropped.
        if (!m_pendingSheets.count(plist)) return;
        // The texture is cached now, so this adds the frames without decoding again.
        addSpriteFramesWithFile(plist);
    });
}

// Each pass erases the entry it settles whether or not the load worked, so a broken sheet cannot
// hold up the loop.
void SpriteFrameCache::finishPendingSheets() {
    while (!m_pendingSheets.empty()) addSpriteFramesWithFile(m_pendingSheets.begin()->first);
}

void SpriteFrameCache::addFrames(const std::string& plist, const SheetFile& sheet, Texture* texture) {
    const ValueMap& root = sheet.root;
    const Value& frames = lookup(root, "frames");
    const ValueMap& metadata = lookup(root, "metadata").asMap();
    const std::string& textureFile = sheet.textureFile;
    const Value& sizeValue = lookup(metadata, "size");
    // A wrong or malformed size is only logged, because the rectangles are each checked against
    // the real texture below.
    if (!sizeValue.isNull()) {
        std::optional<Vec2> size = pairFromText(sizeValue.asString());
        if (!size || size->x != static_cast<float>(texture->pixelsWide()) ||
            size->y != static_cast<float>(texture->pixelsHigh()))
            logLine("sprite sheet '" + plist + "': metadata size '" + sizeValue.asString() + "' does not match the " +
                    std::to_string(texture->pixelsWide()) + " x " + std::to_string(texture->pixelsHigh()) +
                    " texture '" + textureFile + "'");
    }

    std::vector<std::string> added;
    for (const auto& [name, value] : frames.asMap()) {
        const std::string where = "sprite sheet '" + plist + "': frame '" + name + "'";
        if (value.type() != Value::Type::Map) {
            logLine(where + " is not a dictionary; skipped");
            continue;
        }
        const ValueMap& entry = value.asMap();
        if (lookup(entry, "rotated").asBool(false)) {
            logLine(where + " is rotated, which is not supported; skipped");
            continue;
        }
        const std::string rectText = lookup(entry, "frame").asString();
        std::optional<Rect> rect = rectFromText(rectText);
        if (!rect) {
            logLine(where + " has a bad rectangle '" + rectText + "'; skipped");
            continue;
        }
        // SpriteFrame::init makes the same test, but doing it here lets the log line name the
        // sheet and the frame.
        if (!SpriteFrame::rectFitsTexture(*texture, *rect)) {
            logLine(where + " rectangle '" + rectText + "' lies outside the " + std::to_string(texture->pixelsWide()) +
                    " x " + std::to_string(texture->pixelsHigh()) + " texture; skipped");
            continue;
        }
        // A missing offset keeps the default, as for an untrimmed frame, while one that is present
        // but malformed drops the frame. The source size below follows the same rule, with the
        // rectangle's size as its default.
        Vec2 offset;
        if (const Value& v = lookup(entry, "offset"); !v.isNull()) {
            std::optional<Vec2> parsed = pairFromText(v.asString());
            if (!parsed) {
                logLine(where + " has a bad offset '" + v.asString() + "'; skipped");
                continue;
            }
            offset = *parsed;
        }
        Size originalSize = rect->size;
        if (const Value& v = lookup(entry, "sourceSize"); !v.isNull()) {
            std::optional<Vec2> parsed = pairFromText(v.asString());
            if (!parsed || parsed->x < 0 || parsed->y < 0) {
                logLine(where + " has a bad source size '" + v.asString() + "'; skipped");
                continue;
            }
            originalSize = Size(parsed->x, parsed->y);
        }
        SpriteFrame* frame = SpriteFrame::create(texture, *rect, offset, originalSize);
        if (!frame) continue;
        // A name another sheet already added now means this sheet's frame.
        m_frames[name] = Entry{frame, plist};
        added.push_back(name);
    }
    // Recorded even when every entry was skipped, so the sheet counts as loaded and is not read
    // again until it is removed.
    m_sheets[plist] = std::move(added);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return m_sheets.count(plist) != 0;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) {
    auto it = m_frames.find(name);
    // Settling may load textures and run callbacks inside this lookup, and it can add the name,
    // hence the second find. A name already present is returned without settling, even if a
    // pending sheet would redefine it.
    if (it == m_frames.end() && !m_pendingSheets.empty()) {
        finishPendingSheets();
        it = m_frames.find(name);
    }
    if (it == m_frames.end()) {
        logOnce("sprite frame not found: '" + name + "'");
        return nullptr;
    }
    return it->second.frame.get();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // Waiting callbacks are dropped without being called, and a texture that arrives later adds no
    // frames unless the sheet has been requested again.
    m_pendingSheets.erase(plist);
    auto sheet = m_sheets.find(plist);
    if (sheet == m_sheets.end()) return;
    for (const std::string& name : sheet->second) {
        auto it = m_frames.find(name);
        // If sheets A and B both define "x" and B was added last, the entry belongs to B: removing
        // A leaves it alone, and removing B erases it without bringing A's frame back.
        if (it != m_frames.end() && it->second.sheet == plist) m_frames.erase(it);
    }
    m_sheets.erase(sheet);
}

void SpriteFrameCache::removeAll() {
    m_pendingSheets.clear();
    m_frames.clear();
    m_sheets.clear();
}

}  // namespace engine
