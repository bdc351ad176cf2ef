#include "bridge/HostEntryPoints.h"

#include "app/GameGlobals.h"
#include "bridge/HostSetters.h"
#include "bridge/LanguageCode.h"
#include "engine/core/Log.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int kLanguageBuffer = 16;
constexpr int kMessageSize = static_cast<int>(sizeof(_MSGDATA));

// Copies the array into the zeroed buffer when it fits with a terminator; a longer text leaves
// the buffer empty.
template <int N>
void copyTextArg(HostBytes& array, char (&buffer)[N], const char* what) {
    std::memset(buffer, 0, N);
    const int length = array.length();
    if (length <= 0) return;
    if (length >= N) {
        engine::logLine(std::string("host ") + what + " of " + std::to_string(length) + " bytes dropped: at most " +
                        std::to_string(N - 1));
        return;
    }
    if (!array.read(length, buffer)) std::memset(buffer, 0, N);
}

// The array's bytes when `length` is at least 1 and no more than the array holds; nullptr
// otherwise (the call is then skipped).
const char* dataArg(HostBytes& array, int length, const char* method) {
    if (length < 1) return nullptr;
    if (length > array.length()) {
        engine::logLine(std::string("host ") + method + ": length " + std::to_string(length) +
                        " exceeds its array of " + std::to_string(array.length()) + " bytes; ignored");
        return nullptr;
    }
    return array.elements();
}

}  // namespace

MemoryBytes MemoryBytes::text(const char* text) {
    return MemoryBytes(text ? std::vector<char>(text, text + std::strlen(text)) : std::vector<char>());
}

bool MemoryBytes::read(int count, char* out) {
    if (m_null || count < 0 || count > length()) return false;
    if (count > 0) std::memcpy(out, m_bytes.data(), static_cast<size_t>(count));
    return true;
}

const char* MemoryBytes::elements() {
    static const char kEmpty = 0;  // an empty array still has (no) elements
    if (m_null) return nullptr;
    return m_bytes.empty() ? &kEmpty : m_bytes.data();
}

namespace hostentry {

void setCountryLangVername(HostBytes& country, HostBytes& language, HostBytes& versionName) {
    char countryText[kFlagSize];
    char languageText[kLanguageBuffer];
    char versionText[kVernameSize];
    copyTextArg(country, countryText, "country");
    copyTextArg(language, languageText, "language");
    copyTextArg(versionName, versionText, "version");
    // The whole zeroed buffer is matched, so a short code never reads past what was copied.
    const int index = languageIndexForCode(std::string_view(languageText, sizeof languageText));
    setLanguageEtc(static_cast<char>(index), countryText, versionText);
}

void setReward(int rubies) { setRewardRuby(rubies); }

void setSavedData(int rubies, int hints, HostBytes& data, int length) {
    if (length < 1) return;
    // A length beyond the array only spoils the table: the rubies and hints still count.
    if (length > data.length()) {
        engine::logLine("host setSavedData: length " + std::to_string(length) + " exceeds its array of " +
                        std::to_string(data.length()) + " bytes; the star table is skipped");
        ::setSavedData(rubies, hints, nullptr, 0);
        return;
    }
    if (const char* bytes = data.elements()) ::setSavedData(rubies, hints, bytes, length);
}

void picPngData(int slot, HostBytes& data, int length) {
    if (const char* bytes = dataArg(data, length, "picPngData")) setPicImage(slot, bytes, length);
}

void thumPngData(int slot, HostBytes& data, int length) {
    if (const char* bytes = dataArg(data, length, "thumPngData")) setThumImage(slot, bytes, length);
}

void setGooPlayMessage(HostBytes& message) {
    // A message longer than a record is dropped anyway; its bytes are not even fetched.
    const int length = message.length();
    if (length > kMessageSize) {
        engine::logLine("host message of " + std::to_string(length) + " bytes dropped: at most 4");
        return;
    }
    if (const char* bytes = message.elements()) setMultiPlayMessage(bytes, length);
}

void setGooPlayOppInfo(HostBytes& country, int picture) {
    char countryText[kFlagSize];
    copyTextArg(country, countryText, "opponent country");
    setMultiPlayOppInfo(countryText, picture);
}

void setSelectIdx(int picture) { setMultiPlaySelectId(picture); }

void alarmExecute() { ::alarmExecute(); }

}  // namespace hostentry
