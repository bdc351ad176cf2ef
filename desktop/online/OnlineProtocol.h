#pragma once
// What the desktop online service, the match maker and the bot say to each other over the MQTT
// broker: the topics (every client publishes only under its own client id, except the match
// maker, which signs in and writes the players' inboxes) and the payloads, one short text line
// each. Every payload that comes in is parsed strictly; anything that does not parse is refused,
// never half read.
//
//   tv/lobby/<player>        player -> match makers (shared)  "join <country> <room> <ticket>"
//   tv/queue/<maker>         match maker -> match makers      "wait <player> <country> <room> <ticket>"
//   tv/inbox/<player>        match maker -> player            "match <id> <opponent> <country> <picture> <ticket>"
//   tv/play/<from>/<to>/<id> player -> opponent               "count <n>", "rematch <nonce>", "end"
//   tv/gone/<player>         the broker (last will, kept a while): "gone"; the player leaving the lobby: "left
//   <ticket>"
//
// A player subscribes to everything addressed to it (tv/play/+/<own id>/+) when it signs in,
// before it joins the lobby, so no opponent can send it anything before that subscription
// exists; it reads only what comes from its opponent under the current match id. The broker
// lets only the addressee read such a topic. The last will is retained for a while, so that a
// player who subscribes to its opponent's tv/gone topic only when the match starts still hears
// of an opponent that died just before.
//
// <country> is 1..3 letters or digits, or "-" for none; <room> is 1..32 of [A-Za-z0-9_-], or
// "-" for the open lobby; <id> is a 128-bit match id in 32 lower-case hex digits; <ticket> (one
// wait in the lobby) and <nonce> (one rematch request) are 16.

#include <cstdint>
#include <optional>
#include <string>

namespace online {

inline constexpr const char* kShareGroup = "tilvanor-match";
// The user name the match makers sign in with (its password is a setting, never in the code).
inline constexpr const char* kMatchUser = "tilvanor-match";
// Built-in pictures a match is played on.
inline constexpr int kFirstPicture = 101;
inline constexpr int kLastPicture = 200;
// The pieces of an online match, and the count that says the player gave up.
inline constexpr int kMatchPieces = 25;
inline constexpr int kGaveUp = 100;

// HOST:PORT (a port 1..65535); false when it does not parse.
bool parseAddress(const std::string& text, std::string& host, int& port);

// A client id of ours: "tv" or "tvm" or "tvb", a dash and 16 lower-case hex digits.
bool validClientId(const std::string& id);
bool validCountry(const std::string& country);  // "-" or 1..3 letters/digits
bool validRoom(const std::string& room);        // "-" or 1..32 of [A-Za-z0-9_-]
bool validMatchId(const std::string& id);       // 32 lower-case hex digits
bool validToken(const std::string& token);      // 16 lower-case hex digits (tickets, nonces)
// A count the game may see: 0..25, or 100 for giving up.
bool validCount(int count);

// Random hex digits from the system's random source (2 per byte).
std::string randomHex(int bytes);
std::string newClientId(const char* kind);  // "tv", "tvm" or "tvb"

std::string lobbyTopic(const std::string& player);
std::string queueTopic(const std::string& maker);
std::string inboxTopic(const std::string& player);
std::string playTopic(const std::string& from, const std::string& to, const std::string& matchId);
// Everything addressed to `player` in any match.
std::string playFilter(const std::string& player);
std::string goneTopic(const std::string& player);
// Seconds the broker keeps a player's last will for those who subscribe to it later.
inline constexpr int kWillKeptSeconds = 120;
// The player id of a topic "tv/<kind>/<player>"; nothing when the topic is not of that kind or
// the id is not one of ours.
std::optional<std::string> topicPlayer(const std::string& topic, const std::string& kind);
// The sender, addressee and match of a tv/play topic; nothing when any part is not one of ours.
struct PlayAddress {
    std::string from, to, match;
};
std::optional<PlayAddress> parsePlayTopic(const std::string& topic);

struct Join {
    std::string country, room, ticket;
};
struct Wait {
    std::string player, country, room, ticket;
};
struct Match {
    std::string id, opponent, country;
    int picture = 0;
    std::string ticket;
};
// What a tv/gone/<player> message says: the player is gone, or left the lobby with a ticket.
struct Gone {
    std::string ticket;  // empty: the player itself is gone
};
struct Play {
    enum class Kind { Count, Rematch, End };
    Kind kind = Kind::End;
    int count = 0;
    std::string nonce;
};

std::string formatJoin(const Join& j);
std::string formatWait(const Wait& w);
std::string formatMatch(const Match& m);
std::string formatCount(int count);
std::string formatRematch(const std::string& nonce);
std::string formatEnd();
std::string formatLeft(const std::string& ticket);
inline constexpr const char* kGonePayload = "gone";

std::optional<Join> parseJoin(const std::string& payload);
std::optional<Wait> parseWait(const std::string& payload);
std::optional<Match> parseMatch(const std::string& payload);
std::optional<Play> parsePlay(const std::string& payload);
std::optional<Gone> parseGone(const std::string& payload);

// The picture of a rematch, the same on both sides whatever order the two asked in.
int rematchPicture(const std::string& nonceA, const std::string& nonceB);

}  // namespace online
