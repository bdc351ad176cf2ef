/*
 * Builds and checks the topics and one-line text payloads that players and match makers exchange
 * over the broker. The format functions join fields with single spaces; the parse functions split
 * a payload back into words, test the word count first and then check the fields with the valid
 * functions, so a caller gets a complete struct or nothing. Topics work the same way: one set of
 * functions builds them, and topicPlayer and parsePlayTopic take them apart and check the ids
 * inside. No state is shared between calls except a random device per thread.
 */
#include "desktop/online/OnlineProtocol.h"

#include <cctype>
#include <charconv>
#include <random>
#include <sstream>
#include <vector>

namespace online {

namespace {

// Leaves ample room: the longest payload the parsers accept, a match notice, takes 84 bytes.
constexpr size_t kMaxPayload = 200;

// True when no characters are left to test, so callers check the length themselves.
bool allOf(const std::string& s, size_t from, bool (*ok)(char)) {
    for (size_t i = from; i < s.size(); ++i)
        if (!ok(s[i])) return false;
    return true;
}

bool lowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool alnum(char c) {
    // The cast keeps isalnum defined for negative chars, and the limit of 128 shuts out letters
    // that a locale might add.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 128;
}
bool roomChar(char c) {
    return alnum(c) || c == '_' || c == '-';
}

// The words of a payload split at single spaces; nothing when it is too long, empty, or has
// anything but printable ASCII.
std::optional<std::vector<std::string>> words(const std::string& payload) {
    if (payload.empty() || payload.size() > kMaxPayload) return std::nullopt;
    for (char c : payload)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) return std::nullopt;
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t space = payload.find(' ', start);
        out.push_back(payload.substr(start, space == std::string::npos ? std::string::npos : space - start));
        // An empty word means a leading, trailing or doubled space. "end " gives "end" and then
        // "", so it is refused.
        if (out.back().empty()) return std::nullopt;
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return out;
}

// Both bounds are inclusive. At most six digits are read, so the value always fits an int.
std::optional<int> number(const std::string& s, int low, int high) {
    // Digits only, as the senders write them: no sign (a "-0" would read as 0), no leading zero.
    if (s.empty() || s.size() > 6 || s[0] < '0' || s[0] > '9' || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < low || v > high) return std::nullopt;
    return v;
}

}  // namespace

bool parseAddress(const std::string& text, std::string& host, int& port) {
    // The last colon splits the text, so a host may contain colons itself. Host and port are
    // written only once the port has parsed; on failure the caller's values stay as they were.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::optional<int> p = number(text.substr(colon + 1), 1, 65535);
    if (!p) return false;
    host = text.substr(0, colon);
    port = *p;
    return true;
}

bool validClientId(const std::string& id) {
    const size_t dash = id.find('-');
    if (dash == std::string::npos) return false;
    const std::string kind = id.substr(0, dash);
    if (kind != "tv" && kind != "tvm" && kind != "tvb") return false;
    // The dash plus 16 digits make 17 characters: with "tv" the dash is at index 2 and the id must
    // be 19 long.
    return id.size() == dash + 17 && allOf(id, dash + 1, lowerHex);
}

bool validCountry(const std::string& country) {
    return country == "-" || (!country.empty() && country.size() <= 3 && allOf(country, 0, alnum));
}

bool validRoom(const std::string& room) {
    return room == "-" || (!room.empty() && room.size() <= 32 && allOf(room, 0, roomChar));
}

bool validMatchId(const std::string& id) {
    return id.size() == 32 && allOf(id, 0, lowerHex);
}

bool validToken(const std::string& token) {
    return token.size() == 16 && allOf(token, 0, lowerHex);
}

bool validCount(int count) {
    // 26..99 are refused, as is anything negative or above 100.
    return (count >= 0 && count <= kMatchPieces) || count == kGaveUp;
}

std::string randomHex(int bytes) {
    // One device per thread, so calls on different threads share no state.
    static thread_local std::random_device device;
    static const char* const kDigits = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        const unsigned v = device() & 0xffu;
        out += kDigits[v >> 4];
        out += kDigits[v & 15];
    }
    return out;
}

std::string newClientId(const char* kind) {
    // Eight bytes give the 16 digits validClientId demands. The kind is not checked here.
    return std::string(kind) + "-" + randomHex(8);
}

std::string lobbyTopic(const std::string& player) {
    return "tv/lobby/" + player;
}
std::string queueTopic(const std::string& maker) {
    return "tv/queue/" + maker;
}
std::string inboxTopic(const std::string& player) {
    return "tv/inbox/" + player;
}
std::string playTopic(const std::string& from, const std::string& to, const std::string& matchId) {
    return "tv/play/" + from + "/" + to + "/" + matchId;
}
std::string playFilter(const std::string& player) {
    // Each + stands for exactly one topic level, here the sender and the match id.
    return "tv/play/+/" + player + "/+";
}
std::string goneTopic(const std::string& player) {
    return "tv/gone/" + player;
}

std::optional<std::string> topicPlayer(const std::string& topic, const std::string& kind) {
    const std::string prefix = "tv/" + kind + "/";
    if (topic.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    std::string rest = topic.substr(prefix.size());
    // Further levels fail here too, since a slash is not a hex digit.
    if (!validClientId(rest)) return std::nullopt;
    return rest;
}

std::optional<PlayAddress> parsePlayTopic(const std::string& topic) {
    const std::string prefix = "tv/play/";
    if (topic.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const size_t first = topic.find('/', prefix.size());
    if (first == std::string::npos) return std::nullopt;
    const size_t second = topic.find('/', first + 1);
    if (second == std::string::npos) return std::nullopt;
    // Whatever follows the second slash becomes the match id, so a topic with an extra level fails
    // validMatchId.
    PlayAddress a{topic.substr(prefix.size(), first - prefix.size()), topic.substr(first + 1, second - first - 1),
                  topic.substr(second + 1)};
    if (!validClientId(a.from) || !validClientId(a.to) || !validMatchId(a.match)) return std::nullopt;
    return a;
}

// The formatters check nothing: an empty field or one with a space would change the word count and
// make the receiver refuse the payload.
std::string formatJoin(const Join& j) {
    return "join " + j.country + " " + j.room + " " + j.ticket;
}
std::string formatWait(const Wait& w) {
    return "wait " + w.player + " " + w.country + " " + w.room + " " + w.ticket;
}
std::string formatMatch(const Match& m) {
    return "match " + m.id + " " + m.opponent + " " + m.country + " " + std::to_string(m.picture) + " " + m.ticket;
}
std::string formatCount(int count) {
    return "count " + std::to_string(count);
}
std::string formatRematch(const std::string& nonce) {
    return "rematch " + nonce;
}
std::string formatEnd() {
    return "end";
}
std::string formatLeft(const std::string& ticket) {
    return "left " + ticket;
}

std::optional<Join> parseJoin(const std::string& payload) {
    const auto w = words(payload);
    if (!w || w->size() != 4 || (*w)[0] != "join" || !validCountry((*w)[1]) || !validRoom((*w)[2]) ||
        !validToken((*w)[3]))
        return std::nullopt;
    return Join{(*w)[1], (*w)[2], (*w)[3]};
}

std::optional<Wait> parseWait(const std::string& payload) {
    const auto w = words(payload);
    if (!w || w->size() != 5 || (*w)[0] != "wait" || !validClientId((*w)[1]) || !validCountry((*w)[2]) ||
        !validRoom((*w)[3]) || !validToken((*w)[4]))
        return std::nullopt;
    return Wait{(*w)[1], (*w)[2], (*w)[3], (*w)[4]};
}

std::optional<Match> parseMatch(const std::string& payload) {
    const auto w = words(payload);
    if (!w || w->size() != 6 || (*w)[0] != "match" || !validMatchId((*w)[1]) || !validClientId((*w)[2]) ||
        !validCountry((*w)[3]) || !validToken((*w)[5]))
        return std::nullopt;
    const std::optional<int> picture = number((*w)[4], kFirstPicture, kLastPicture);
    if (!picture) return std::nullopt;
    return Match{(*w)[1], (*w)[2], (*w)[3], *picture, (*w)[5]};
}

std::optional<Play> parsePlay(const std::string& payload) {
    const auto w = words(payload);
    if (!w) return std::nullopt;
    Play p;
    if (w->size() == 2 && (*w)[0] == "count") {
        // The range lets 60 through, and validCount then refuses it.
        const std::optional<int> n = number((*w)[1], 0, kGaveUp);
        if (!n || !validCount(*n)) return std::nullopt;
        p.kind = Play::Kind::Count;
        p.count = *n;
        return p;
    }
    if (w->size() == 2 && (*w)[0] == "rematch" && validToken((*w)[1])) {
        p.kind = Play::Kind::Rematch;
        p.nonce = (*w)[1];
        return p;
    }
    // A fresh Play already has the kind End, so nothing needs setting.
    if (w->size() == 1 && (*w)[0] == "end") return p;
    return std::nullopt;
}

std::optional<Gone> parseGone(const std::string& payload) {
    // The bare will payload gives an empty ticket, which tells a vanished player from one who left
    // the lobby.
    if (payload == kGonePayload) return Gone{};
    const auto w = words(payload);
    if (!w || w->size() != 2 || (*w)[0] != "left" || !validToken((*w)[1])) return std::nullopt;
    return Gone{(*w)[1]};
}

int rematchPicture(const std::string& nonceA, const std::string& nonceB) {
    // Both sides hold both nonces; the smaller one first makes the mix symmetric.
    const std::string mix = nonceA < nonceB ? nonceA + nonceB : nonceB + nonceA;
    uint64_t h = 1469598103934665603ull;
    // Unsigned overflow wraps modulo 2^64, the same on both sides. Only the nonces are sent, never
    // the picture, so both players must run identical arithmetic.
    for (char c : mix) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    // The remainder is 0..99, so the result stays within 101..200; a remainder of 37 gives picture
    // 138.
    return kFirstPicture + static_cast<int>(h % static_cast<uint64_t>(kLastPicture - kFirstPicture + 1));
}

}  // namespace online
