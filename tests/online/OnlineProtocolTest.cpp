// The payloads and topics of the online service: what parses, what is refused, what is held
// when it comes before its match notice, and that both sides of a rematch agree on its picture.

#include "desktop/online/OnlineProtocol.h"
#include "desktop/online/PlayBacklog.h"

#include <gtest/gtest.h>

namespace {

using namespace online;

// 32 lowercase hex digits, the length randomHex(16) gives. The parsers check lengths, so dropping
// even one digit, as a later case does with substr(1), makes a match message refused.
const std::string kId = "0123456789abcdef0123456789abcdef";
const std::string kPlayer = "tv-0123456789abcdef";
const std::string kTicket = "00112233aabbccdd";

TEST(OnlineProtocol, PlayPayloadsAreCheckedWhole) {
    struct Case {
        std::string payload;
        bool accepted;
        // Compared only for payloads that parse as a count; for rematch, end and the refused ones
        // the 0 is a filler.
        int count;
    };
    // The accepted counts sit at the edges: 0, 25 and 100 pass while 26, 99 and -1 do not.
    // 4294967303 is 2^32 + 7, which would pass as 7 if the number were cut to 32 bits. The
    // explicit length 8 keeps the trailing NUL in the string; built from the literal alone it
    // would be the valid "count 7".
    const Case cases[] = {
        {"count 0", true, 0},
        {"count 25", true, 25},
        {"count 100", true, 100},
        {"count 26", false, 0},
        {"count 99", false, 0},
        {"count -1", false, 0},
        {"count 07", false, 0},
        {"count -0", false, 0},
        {"count -00", false, 0},
        {"count 7 ", false, 0},
        {"count  7", false, 0},
        {"count 7x", false, 0},
        {"count", false, 0},
        {"count 4294967303", false, 0},
        {std::string("count 7\0", 8), false, 0},
        {"rematch " + kTicket, true, 0},
        {"rematch 00112233AABBCCDD", false, 0},
        {"rematch 0011", false, 0},
        {"end", true, 0},
        {"end now", false, 0},
        {"", false, 0},
        {std::string(300, 'a'), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const std::optional<Play> p = parsePlay(c.payload);
        // An assertion rather than an expectation, so the first wrong verdict ends the test; the
        // trace names the payload.
        ASSERT_EQ(p.has_value(), c.accepted);
        if (p && p->kind == Play::Kind::Count) {
            EXPECT_EQ(p->count, c.count);
        }
    }
}

TEST(OnlineProtocol, MatchMakerMessagesRoundTripAndRefuseWhatTheyDoNotExpect) {
    const Match m{kId, kPlayer, "KR", 150, kTicket};
    const std::optional<Match> back = parseMatch(formatMatch(m));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, kId);
    EXPECT_EQ(back->opponent, kPlayer);
    EXPECT_EQ(back->country, "KR");
    EXPECT_EQ(back->picture, 150);
    EXPECT_EQ(back->ticket, kTicket);
    ASSERT_TRUE(parseJoin(formatJoin({"-", "friends_1", kTicket})));
    ASSERT_TRUE(parseWait(formatWait({kPlayer, "US", "-", kTicket})));
    ASSERT_TRUE(parseGone("gone"));
    // A bare "gone" parses with an empty ticket, while a left message yields the ticket it names.
    // That is how a caller tells the two apart after the same parseGone call.
    EXPECT_TRUE(parseGone("gone")->ticket.empty());
    EXPECT_EQ(parseGone(formatLeft(kTicket))->ticket, kTicket);

    // Each string spoils one field of an otherwise valid message, so a refusal can be put down to
    // that field alone. Keep it so when adding cases.
    for (const std::string& bad : {
             "match " + kId + " " + kPlayer + " KR 99 " + kTicket,  // not a match picture
             "match " + kId + " " + kPlayer + " KR 201 " + kTicket,
             "match " + kId.substr(1) + " " + kPlayer + " KR 150 " + kTicket,  // short id
             "match " + kId + " someone KR 150 " + kTicket,                    // not one of our ids
             "match " + kId + " " + kPlayer + " ../ 150 " + kTicket,           // a path for a flag
             "match " + kId + " " + kPlayer + " KORE 150 " + kTicket,
             "match " + kId + " " + kPlayer + " KR 150",
         })
        EXPECT_FALSE(parseMatch(bad)) << bad;
    EXPECT_FALSE(parseJoin("join US room/with/slash " + kTicket));
    // The country and ticket are valid here, so it is the 33-character room name that gets the
    // message refused.
    EXPECT_FALSE(parseJoin("join US " + std::string(33, 'r') + " " + kTicket));
    // Unlike "gone", the word "left" means nothing without its ticket.
    EXPECT_FALSE(parseGone("left"));
}

TEST(OnlineProtocol, TopicsNameOnlyOurPlayers) {
    EXPECT_EQ(topicPlayer(lobbyTopic(kPlayer), "lobby"), kPlayer);
    EXPECT_EQ(topicPlayer(goneTopic(kPlayer), "gone"), kPlayer);
    // A well-formed play topic is still refused, because it names two players and a match where
    // topicPlayer expects a single player after the kind.
    EXPECT_FALSE(topicPlayer(playTopic(kPlayer, kPlayer, kId), "play"));
    EXPECT_FALSE(topicPlayer("tv/lobby/+", "lobby"));
    EXPECT_FALSE(topicPlayer("tv/lobby/" + kPlayer + "/x", "lobby"));
    // The player is valid but the kind differs from the one asked for, so a gone notice can't be
    // taken for a lobby message.
    EXPECT_FALSE(topicPlayer(goneTopic(kPlayer), "lobby"));
    EXPECT_TRUE(validClientId(newClientId("tv")));
    EXPECT_NE(newClientId("tv"), newClientId("tv"));
    EXPECT_EQ(randomHex(16).size(), 32u);
}

TEST(OnlineProtocol, PlayTopicsNameSenderAddresseeAndMatch) {
    const std::string other = "tvb-00112233445566ff";
    const auto address = parsePlayTopic(playTopic(kPlayer, other, kId));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->from, kPlayer);
    EXPECT_EQ(address->to, other);
    EXPECT_EQ(address->match, kId);
    // The filter a player subscribes to covers exactly what is addressed to it.
    EXPECT_EQ(playFilter(other), "tv/play/+/" + other + "/+");
    // Too few levels, a short match id, a wildcard as addressee, a sender that is no client id, an
    // extra level and a wrong kind. The wildcard matters because the text would otherwise fit a
    // subscription filter.
    for (const std::string& bad : {
             "tv/play/" + kPlayer + "/" + kId,
             playTopic(kPlayer, other, "short"),
             playTopic(kPlayer, "+", kId),
             playTopic("someone", other, kId),
             playTopic(kPlayer, other, kId) + "/x",
             "tv/gone/" + kPlayer + "/" + other + "/" + kId,
         })
        EXPECT_FALSE(parsePlayTopic(bad)) << bad;
}

// Messages that come before the match notice: only the named sender's for the named match are
// handed over, in order, and the bounds hold.
TEST(OnlineProtocol, EarlyMessagesAreHeldForTheirSenderAndMatchOnly) {
    const std::string opponent = "tv-00000000000000aa", stranger = "tv-00000000000000bb";
    // 31 zeros and a 1 make 32 digits, so this id differs from kId in value and not in form.
    const std::string otherId = std::string(31, '0') + "1";
    auto count = [](int n) {
        Play p;
        p.kind = Play::Kind::Count;
        p.count = n;
        return p;
    };
    PlayBacklog backlog;
    EXPECT_TRUE(backlog.hold(opponent, kId, count(1)));
    // Held like the opponent's, since before the match notice nobody knows which sender counts;
    // the choice is made in take().
    EXPECT_TRUE(backlog.hold(stranger, kId, count(24)));
    EXPECT_TRUE(backlog.hold(opponent, otherId, count(9)));
    EXPECT_TRUE(backlog.hold(opponent, kId, count(2)));
    EXPECT_TRUE(backlog.hold(opponent, kId, Play{}));  // an end
    // Of the five messages held, the three under this sender and match come back in the order they
    // arrived. The call also drops the other two, so nothing stale is left for a later match.
    const std::vector<Play> taken = backlog.take(opponent, kId);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].count, 1);
    EXPECT_EQ(taken[1].count, 2);
    EXPECT_EQ(taken[2].kind, Play::Kind::End);
    EXPECT_TRUE(backlog.empty());
    EXPECT_TRUE(backlog.take(stranger, kId).empty());

    // A whole round fits one slot, more does not; a full set of slots refuses a new sender.
    for (int n = 0; n < static_cast<int>(PlayBacklog::kMaxEach); ++n)
        EXPECT_TRUE(backlog.hold(opponent, kId, count(1)));
    // The slot already holds kMaxEach messages, so the refusal comes from the bound for one sender
    // and match.
    EXPECT_FALSE(backlog.hold(opponent, kId, count(1)));
    backlog.clear();
    // Every fresh client id opens a slot of its own, so kMaxKeys of them fill the set with one
    // message each.
    for (size_t i = 0; i < PlayBacklog::kMaxKeys; ++i) EXPECT_TRUE(backlog.hold(newClientId("tv"), kId, count(1)));
    EXPECT_FALSE(backlog.hold(opponent, kId, count(1)));
}

TEST(OnlineProtocol, BothSidesOfARematchDrawTheSamePicture) {
    for (int i = 0; i < 50; ++i) {
        const std::string a = randomHex(8), b = randomHex(8);
        const int picture = rematchPicture(a, b);
        // Each side has its own ticket and the other's, and may pass them in either order, so the
        // result must not depend on which comes first.
        EXPECT_EQ(picture, rematchPicture(b, a));
        EXPECT_GE(picture, kFirstPicture);
        EXPECT_LE(picture, kLastPicture);
    }
}

TEST(OnlineProtocol, AddressesAreHostColonPort) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    };
    // Ports run from 1 to 65535, so 0 and 65536 are the nearest values outside. "18x3" starts with
    // digits, which a parser that stops at the first bad character would read as 18.
    const Case cases[] = {{"127.0.0.1:1883", true, "127.0.0.1", 1883},
                          {"broker.lan:8883", true, "broker.lan", 8883},
                          {"localhost", false, "", 0},
                          {":1883", false, "", 0},
                          {"host:0", false, "", 0},
                          {"host:65536", false, "", 0},
                          {"host:18x3", false, "", 0}};
    for (const Case& c : cases) {
        std::string host;
        int port = 0;
        EXPECT_EQ(parseAddress(c.text, host, port), c.ok) << c.text;
        // After a refusal the test doesn't look at host and port, so callers should not rely on
        // what they hold then.
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        }
    }
}

}  // namespace
