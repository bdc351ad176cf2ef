/*
 * Linear searches over a few slots keyed by sender and match: hold() fills them, and one take()
 * empties them all.
 */
#include "desktop/online/PlayBacklog.h"

namespace online {

bool PlayBacklog::hold(const std::string& from, const std::string& match, const Play& play) {
    for (Held& h : m_held)
        if (h.from == from && h.match == match) {
            if (h.plays.size() >= kMaxEach) return false;
            h.plays.push_back(play);
            return true;
        }
    if (m_held.size() >= kMaxKeys) return false;
    m_held.push_back({from, match, {play}});
    return true;
}

std::vector<Play> PlayBacklog::take(const std::string& from, const std::string& match) {
    std::vector<Play> out;
    // At most one slot matches, because hold() reuses an existing pair; without a match the result
    // is empty.
    for (Held& h : m_held)
        if (h.from == from && h.match == match) out = std::move(h.plays);
    m_held.clear();
    return out;
}

}  // namespace online
