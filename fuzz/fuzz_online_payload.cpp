// The online service's incoming messages: payloads and topics from the broker, read by the strict
// parsers, and the checked play messages held for a match that is not yet known. A payload that
// passes is exactly what the sender's formatter writes for the parsed values (nothing half read),
// every field is valid, a count is 0..25 or 100; the backlog hands back what it held for one
// sender and match, in order, and never holds more than its bounds.

#include "FuzzSupport.h"

#include "desktop/online/OnlineProtocol.h"
#include "desktop/online/PlayBacklog.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace online;

std::string formatPlay(const Play& p) {
    switch (p.kind) {
        case Play::Kind::Count:
            return formatCount(p.count);
        case Play::Kind::Rematch:
            return formatRematch(p.nonce);
        case Play::Kind::End:
            return formatEnd();
    }
    return {};
}

void checkPayloads(const std::string& payload, const std::string& kind) {
    if (const auto j = parseJoin(payload)) {
        FUZZ_CHECK(validCountry(j->country) && validRoom(j->room) && validToken(j->ticket));
        FUZZ_CHECK(formatJoin(*j) == payload);
    }
    if (const auto w = parseWait(payload)) {
        FUZZ_CHECK(validClientId(w->player) && validCountry(w->country) && validRoom(w->room));
        FUZZ_CHECK(formatWait(*w) == payload);
    }
    if (const auto m = parseMatch(payload)) {
        FUZZ_CHECK(validMatchId(m->id) && validClientId(m->opponent) && validCountry(m->country));
        FUZZ_CHECK(m->picture >= kFirstPicture && m->picture <= kLastPicture);
        FUZZ_CHECK(formatMatch(*m) == payload);
    }
    if (const auto p = parsePlay(payload)) {
        if (p->kind == Play::Kind::Count)
            FUZZ_CHECK((p->count >= 0 && p->count <= kMatchPieces) || p->count == kGaveUp);
        if (p->kind == Play::Kind::Rematch) FUZZ_CHECK(validToken(p->nonce));
        FUZZ_CHECK(formatPlay(*p) == payload);
    }
    if (const auto g = parseGone(payload))
        FUZZ_CHECK(g->ticket.empty() ? payload == kGonePayload : formatLeft(g->ticket) == payload);
    if (const auto a = parsePlayTopic(payload)) {
        FUZZ_CHECK(validClientId(a->from) && validClientId(a->to) && validMatchId(a->match));
        FUZZ_CHECK(playTopic(a->from, a->to, a->match) == payload);
    }
    if (const auto player = topicPlayer(payload, kind)) {
        FUZZ_CHECK(validClientId(*player));
        FUZZ_CHECK("tv/" + kind + "/" + *player == payload);
    }
    std::string host;
    int port = 0;
    if (parseAddress(payload, host, port)) {
        FUZZ_CHECK(port >= 1 && port <= 65535 && !host.empty());
        FUZZ_CHECK(host + ":" + std::to_string(port) == payload);
    }
}

bool samePlay(const Play& a, const Play& b) {
    return a.kind == b.kind && a.count == b.count && a.nonce == b.nonce;
}

// A few senders and matches, so that the messages of one input meet in the same slots; more
// pairs than the backlog has slots.
const std::string kSenders[] = {"tv-0123456789abcdef", "tvb-fedcba9876543210", "tv-00000000000000ff",
                                "tvm-0000000000000001"};
const std::string kMatches[] = {"0123456789abcdef0123456789abcdef", "ffffffffffffffffffffffffffffffff",
                                "00000000000000000000000000000000"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    PlayBacklog backlog;
    // What the backlog should hold: per sender and match, the messages in the order they came.
    std::vector<std::pair<std::pair<int, int>, std::vector<Play>>> model;
    while (!in.empty()) {
        const uint8_t op = in.byte();
        const int from = (op >> 2) & 3;
        const int match = (op >> 4) % 3;
        if ((op & 3) == 0) {
            const std::string kind(in.bytes(8));
            checkPayloads(std::string(in.bytes(300)), kind);
        } else if ((op & 3) == 1) {
            const std::optional<Play> play = parsePlay(std::string(in.bytes(40)));
            if (!play) continue;
            std::vector<Play>* slot = nullptr;
            for (auto& entry : model)
                if (entry.first == std::make_pair(from, match)) slot = &entry.second;
            const bool room = slot ? slot->size() < PlayBacklog::kMaxEach : model.size() < PlayBacklog::kMaxKeys;
            FUZZ_CHECK(backlog.hold(kSenders[from], kMatches[match], *play) == room);
            if (room) {
                if (!slot) slot = &model.emplace_back(std::make_pair(from, match), std::vector<Play>{}).second;
                slot->push_back(*play);
            }
        } else {
            const std::vector<Play> got = backlog.take(kSenders[from], kMatches[match]);
            std::vector<Play> want;
            for (auto& entry : model)
                if (entry.first == std::make_pair(from, match)) want = entry.second;
            FUZZ_CHECK(got.size() == want.size());
            for (size_t i = 0; i < got.size() && i < want.size(); ++i) FUZZ_CHECK(samePlay(got[i], want[i]));
            model.clear();
            FUZZ_CHECK(backlog.empty());
        }
        FUZZ_CHECK(backlog.empty() == model.empty());
    }
    return 0;
}
