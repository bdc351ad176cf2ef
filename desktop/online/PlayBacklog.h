#pragma once
// A match's messages that reach a waiting player before the match maker's notice does. Both
// players hear of the match at about the same moment but over different paths, so the opponent's
// first counts (or even its end) may come first; they are held here, per sender and match, and
// handed over when the notice names that sender and that match. Everything else held is let go
// then. Bounded: what a client that is not the opponent sends is held no longer than the wait and
// can fill only a few small slots.

#include "desktop/online/OnlineProtocol.h"

#include <cstddef>
#include <string>
#include <vector>

namespace online {

class PlayBacklog {
public:
    // Senders-and-matches held at once, and messages held for each: a whole round, a rematch
    // request and an end fit.
    static constexpr size_t kMaxKeys = 8;
    static constexpr size_t kMaxEach = kMatchPieces + 7;

    // Holds a checked message from `from` for match `match`; false when it was dropped because
    // its slot (or every slot) is full.
    bool hold(const std::string& from, const std::string& match, const Play& play);
    // What `from` sent for `match`, in the order it came; forgets everything held.
    std::vector<Play> take(const std::string& from, const std::string& match);
    void clear() { m_held.clear(); }
    bool empty() const { return m_held.empty(); }

private:
    struct Held {
        std::string from, match;
        std::vector<Play> plays;
    };
    std::vector<Held> m_held;
};

}  // namespace online
