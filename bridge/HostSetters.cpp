#include "bridge/HostSetters.h"

#include "app/GameGlobals.h"
#include "app/GameLabels.h"
#include "app/RubyCount.h"
#include "app/SaveFiles.h"
#include "bridge/MessageQueue.h"
#include "engine/core/EngineThread.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileWriter.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kPhotoSlots = 50;
constexpr signed char kMessageOpponentFound = 99;
constexpr signed char kMessageMatchStarts = 115;

// Runs the change now on the engine thread, else hands it over to run there whole.
void applyOnEngineThread(std::function<void()> change) {
    if (engine::isEngineThread()) {
        change();
    } else {
        engine::runOnEngineThread(std::move(change));
    }
}

// A zero-terminated text that fits a buffer of `size` bytes with its terminator, or nothing
// (a null or too long text); a longer text is dropped rather than cut.
bool fitsBuffer(const char* text, size_t size) { return text && strnlen(text, size) < size; }

template <size_t N>
void copyText(char (&buffer)[N], const std::string& text) {
    std::memset(buffer, 0, N);
    std::memcpy(buffer, text.data(), text.size());
}

std::string photoPath(const char* prefix, int slot) {
    // A delivery before the launch took the directory still lands where the game looks.
    if (g_strWritePath.empty()) setWritePath();
    return std::string(getWritePath()) + prefix + std::to_string(slot + 1) + ".png";
}

// Replaces the file whole (a crash leaves the old file or the new one, never a torn one).
bool writePhoto(const char* prefix, int slot, const std::vector<char>& bytes) {
    const std::string path = photoPath(prefix, slot);
    if (file_write(path.c_str(), bytes.data(), static_cast<int>(bytes.size()))) {
        // The file now holds another photo: a texture cached from its old pixels must not be
        // shown again (the preview and the result would keep the old photo).
        engine::TextureCache::instance().removeTextureForKey(path);
        return true;
    }
    engine::logLine("cannot write the imported photo " + path);
    return false;
}

// A picture the selection scene can open: a regular, non-empty file that reads.
bool pictureReadable(const std::string& path) {
    engine::FileWriter::instance().waitFor(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) == 0 || ec) return false;
    std::ifstream in(path, std::ios::binary);
    char first = 0;
    return static_cast<bool>(in.read(&first, 1));
}

// Photo slot rows are 0..49; any other row would name a file the game never reads and reach
// the selection scene's list as an index it does not have.
bool validSlot(int slot) {
    if (slot >= 0 && slot < kPhotoSlots) return true;
    engine::logLine("photo for slot row " + std::to_string(slot) + " ignored: rows are 0..49");
    return false;
}

}  // namespace

void setLanguageEtc(char language, const char* country, const char* versionName) {
    // Compared unsigned: char is unsigned on some platforms, and a negative index must not
    // reach the language table either way.
    const signed char index =
        static_cast<unsigned char>(language) < kLanguageCount ? static_cast<signed char>(language) : 1;
    const bool hasCountry = fitsBuffer(country, kFlagSize) && *country;
    const bool hasVersion = fitsBuffer(versionName, kVernameSize) && *versionName;
    if (country && *country && !hasCountry) engine::logLine("host country text longer than 3 bytes ignored");
    if (versionName && *versionName && !hasVersion) engine::logLine("host version text longer than 11 bytes ignored");
    std::string countryText = hasCountry ? country : "";
    std::string versionText = hasVersion ? versionName : "";
    applyOnEngineThread([index, countryText, versionText] {
        ex_cLanguage = index;
        applyTextLanguage();
        if (!countryText.empty()) copyText(ex_szPlayer1Flag, countryText);
        if (!versionText.empty()) copyText(ex_cVername, versionText);
        messageClear();
    });
}

void setRewardRuby(int rubies) {
    applyOnEngineThread([rubies] {
        ex_nRewardRuby = rubies;
        if (rubies > 0) {
            ex_nRuby = addRubies(ex_nRuby, rubies);
            rubyhintWrite();
        }
    });
}

void setSavedData(int rubies, int hints, const char* data, int length) {
    std::vector<char> table;
    if (data && length == kStarInfoSize) table.assign(data, data + kStarInfoSize);
    applyOnEngineThread([rubies, hints, table = std::move(table)] {
        bool changed = false;
        if (ex_nRuby < rubies) {
            ex_nRuby = rubies;
            changed = true;
        }
        if (ex_nHint < hints) {
            ex_nHint = hints;
            changed = true;
        }
        if (changed) rubyhintWrite_2();
        if (!table.empty()) {
            std::memcpy(ex_cSavedStarInfo, table.data(), kStarInfoSize);
            ex_cSaveFlag = 1;
        }
    });
}

void setPicImage(int slot, const char* data, int length) {
    if (!data || length <= 0 || !validSlot(slot)) return;
    applyOnEngineThread([slot, bytes = std::vector<char>(data, data + length)] { writePhoto("pic_", slot, bytes); });
}

void setThumImage(int slot, const char* data, int length) {
    if (!validSlot(slot)) return;
    std::vector<char> bytes;
    if (data && length > 0) bytes.assign(data, data + length);
    applyOnEngineThread([slot, bytes = std::move(bytes)] {
        // The selection scene takes the import in once it sees ex_nImportIdx and needs both files
        // then. A thumbnail without a readable picture is no photo: nothing is written, the slot
        // stays empty and no import is left pending.
        const std::string picture = photoPath("pic_", slot);
        if (!pictureReadable(picture)) {
            engine::logLine("thumbnail for slot row " + std::to_string(slot) + " dropped: its picture " + picture +
                            " is missing or unreadable");
            ex_nImportIdx = -1;
            return;
        }
        if (!bytes.empty() && !writePhoto("thum_", slot, bytes)) {
            ex_nImportIdx = -1;
            return;
        }
        ex_nImportIdx = static_cast<int16_t>(slot);
    });
}

void setMultiPlayMessage(const char* data, int length) {
    if (length > static_cast<int>(sizeof(_MSGDATA)) || (length > 0 && !data)) return;
    _MSGDATA record = {};
    if (length > 0) std::memcpy(&record, data, static_cast<size_t>(length));
    applyOnEngineThread([record] { appendMessage(record); });
}

void setMultiPlayOppInfo(const char* country, int picture) {
    // An empty country is stored too: the opponent reported none.
    const bool hasCountry = fitsBuffer(country, kFlagSize);
    std::string countryText = hasCountry ? country : "";
    applyOnEngineThread([countryText, hasCountry, picture] {
        if (hasCountry) copyText(ex_szPlayer2Flag, countryText);
        ex_nSelectIdx = static_cast<int16_t>(picture);
        appendMessage(_MSGDATA{kMessageOpponentFound, 0, {0, 0}});
    });
}

void setMultiPlaySelectId(int picture) {
    applyOnEngineThread([picture] {
        ex_nSelectIdx = static_cast<int16_t>(picture);
        appendMessage(_MSGDATA{kMessageMatchStarts, 0, {0, 0}});
    });
}

void alarmExecute() {
    applyOnEngineThread([] { ex_bInvite = 1; });
}
