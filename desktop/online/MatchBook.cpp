/*
 * Keeps waits in arrival order and offers each new one to the oldest wait of another player in the
 * same room; add() returns that opponent or stores the newcomer. Departures remove waits and leave
 * a timestamp that add() checks first, so a late wait stays out. There is no locking here, and
 * callers must pass times from one clock.
 */
#include "desktop/online/MatchBook.h"

#include <algorithm>

namespace online {

std::optional<Waiter> MatchBook::add(const Waiter& waiter, int64_t nowMs) {
    forgetOld(nowMs);
    if (m_gonePlayers.count(waiter.player) || m_leftTickets.count(waiter.ticket)) return std::nullopt;
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
        if (it->ticket == waiter.ticket) return std::nullopt;
        if (it->room == waiter.room && it->player != waiter.player) {
            Waiter opponent = *it;
            m_waiting.erase(it);
            return opponent;
        }
    }
    // One wait per player: a newer ticket replaces the older one.
    std::erase_if(m_waiting, [&](const Waiter& w) { return w.player == waiter.player; });
    Waiter kept = waiter;
    // The hold starts at arrival here, whatever time the caller's Waiter carried.
    kept.heldSinceMs = nowMs;
    m_waiting.push_back(kept);
    return std::nullopt;
}

void MatchBook::playerGone(const std::string& player, int64_t nowMs) {
    m_gonePlayers[player] = nowMs;
    std::erase_if(m_waiting, [&](const Waiter& w) { return w.player == player; });
}

void MatchBook::ticketLeft(const std::string& ticket, int64_t nowMs) {
    m_leftTickets[ticket] = nowMs;
    std::erase_if(m_waiting, [&](const Waiter& w) { return w.ticket == ticket; });
}

std::vector<Waiter> MatchBook::takeLonely(int64_t nowMs, int64_t holdMs) {
    std::vector<Waiter> lonely;
    std::erase_if(m_waiting, [&](const Waiter& w) {
        // With a hold of 700, a wait taken at 10000 stays at 10699 and goes at 10700.
        if (nowMs - w.heldSinceMs < (w.holdMs > 0 ? w.holdMs : holdMs)) return false;
        lonely.push_back(w);
        return true;
    });
    return lonely;
}

void MatchBook::forgetOld(int64_t nowMs) {
    // A departure noted at 0 is still refused at 60000 and forgotten at 60001.
    for (auto* seen : {&m_gonePlayers, &m_leftTickets})
        std::erase_if(*seen, [&](const auto& entry) { return nowMs - entry.second > kForgetMs; });
}

}  // namespace online
