/*
 * Turns the game's global variables into one JSON object and registers the command that replies
 * with it. The object's typed writers each render a value as JSON text and hand it to one private
 * step, which adds the separator and the quoted name. The globals are read afresh on each call, so
 * a reply shows their values at that moment and not at registration.
 */
#include "desktop/GameDriverCommands.h"

#include "app/GameGlobals.h"
#include "desktop/Driver.h"
#include "desktop/JsonText.h"

#include <cstdio>
#include <cstring>

namespace desktop {

namespace {

class JsonObject {
public:
    // The wide integer parameter makes a signed char global holding 3 come out as the number 3,
    // not as a character.
    void number(const char* name, long long value) { field(name, std::to_string(value)); }
    // A fixed text buffer up to its first zero (or its whole size when it has none).
    void text(const char* name, const char* buffer, size_t size) {
        const void* zero = std::memchr(buffer, 0, size);
        const size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - buffer) : size;
        // Host-delivered bytes need not be UTF-8; any byte above ASCII is written as its code so
        // that the reply stays valid JSON whatever the buffer holds.
        std::string escaped;
        // Quoting and escaping come first, so the backslashes added in this loop are not escaped a
        // second time.
        for (char ch : jsonString(std::string(buffer, length))) {
            // Where plain char is signed, a byte such as 0xC3 would be negative and pass the ASCII
            // test without this cast.
            const auto c = static_cast<unsigned char>(ch);
            if (c < 0x80) {
                escaped += ch;
            } else {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", c);
                escaped += code;
            }
        }
        field(name, escaped);
    }
    void hex(const char* name, const void* data, size_t size) {
        static const char kDigits[] = "0123456789abcdef";
        std::string out;
        out.reserve(size * 2 + 2);
        out += '"';
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            // High half first, so the byte 0x6d is written as 6d.
            out += kDigits[bytes[i] >> 4];
            out += kDigits[bytes[i] & 15];
        }
        out += '"';
        field(name, out);
    }
    std::string str() const { return "{" + m_body + "}"; }

private:
    // The value must already be valid JSON, quotes included, since only the name is quoted here.
    void field(const char* name, const std::string& value) {
        if (!m_body.empty()) m_body += ",";
        m_body += jsonString(name) + ":" + value;
    }
    std::string m_body;
};

}  // namespace

std::string globalsJson() {
    JsonObject j;
    j.number("ex_nRuby", ex_nRuby);
    j.number("ex_nHint", ex_nHint);
    j.number("ex_nChallengeBestTime", ex_nChallengeBestTime);
    j.number("ex_nNetworkBestTime", ex_nNetworkBestTime);
    j.number("ex_nImportIdx", ex_nImportIdx);
    j.number("ex_nSelectIdx", ex_nSelectIdx);
    j.number("ex_nStar", ex_nStar);
    j.number("ex_nRewardRuby", ex_nRewardRuby);
    j.number("ex_nYoutube", ex_nYoutube);
    j.number("ex_cLanguage", ex_cLanguage);
    j.number("ex_cPlayType", ex_cPlayType);
    j.number("ex_cPicCount", ex_cPicCount);
    j.number("ex_cPicType", ex_cPicType);
    j.number("ex_cSpin", ex_cSpin);
    j.number("ex_cGrid", ex_cGrid);
    j.number("ex_cPopup", ex_cPopup);
    j.number("ex_cRetry", ex_cRetry);
    j.number("ex_cAttendance", ex_cAttendance);
    j.number("ex_cLogin", ex_cLogin);
    j.number("ex_cSaveFlag", ex_cSaveFlag);
    j.number("ex_bChanged", ex_bChanged);
    j.number("ex_bInvite", ex_bInvite);
    j.number("ex_bCall", ex_bCall);
    // Dumped as it lies in memory, so the digits follow the object's layout.
    j.hex("ex_cMultiPlayMsg", &ex_cMultiPlayMsg, sizeof ex_cMultiPlayMsg);
    // The sizeof arguments here need real arrays; for a pointer they would give the pointer's own
    // size.
    j.text("ex_szPlayer1Flag", ex_szPlayer1Flag, sizeof ex_szPlayer1Flag);
    j.text("ex_szPlayer2Flag", ex_szPlayer2Flag, sizeof ex_szPlayer2Flag);
    j.text("ex_cVername", ex_cVername, sizeof ex_cVername);
    j.text("ex_szUuid", ex_szUuid, sizeof ex_szUuid);
    j.hex("ex_cInfo", ex_cInfo, sizeof ex_cInfo);
    j.hex("ex_cStarInfo", ex_cStarInfo, sizeof ex_cStarInfo);
    j.hex("ex_cSavedStarInfo", ex_cSavedStarInfo, sizeof ex_cSavedStarInfo);
    j.hex("ex_cGameRubyInfo", ex_cGameRubyInfo, sizeof ex_cGameRubyInfo);
    return j.str();
}

void addGameDriverCommands(Driver& driver) {
    driver.addCommand("globals", [](const std::vector<std::string>& args) -> std::string {
        // The first word is the command's name, so a size of 1 means that no arguments were given.
        if (args.size() != 1) return "error: globals takes no arguments";
        return globalsJson();
    });
}

}  // namespace desktop
