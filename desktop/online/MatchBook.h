#pragma once
// A match maker's waiting list: players waiting in the open lobby or in a named room, paired
// first come first served with someone else in the same room. A player alone for a while is
// handed on, so that two lone players held by two match makers meet at one of them. Players and
// tickets that left are remembered for a minute, so a wait still on its way between two match
// makers cannot bring them back. No network, no clock of its own: time comes in as milliseconds.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace online {

struct Waiter {
    std::string player, country, room, ticket;
    int64_t heldSinceMs = 0;  // when this match maker took the wait
    int64_t holdMs = 0;       // how long it keeps the wait alone before handing it on; 0: takeLonely's
};

class MatchBook {
public:
    // How long a gone player or left ticket stays refused.
    static constexpr int64_t kForgetMs = 60000;

    // Takes a wait; returns the waiter it pairs with (who leaves the list), or nothing when the
    // wait is kept (or refused: a gone player, a left ticket, a wait already kept).
    std::optional<Waiter> add(const Waiter& waiter, int64_t nowMs);
    // The player is gone: all its waits go.
    void playerGone(const std::string& player, int64_t nowMs);
    // The player left the lobby with this ticket.
    void ticketLeft(const std::string& ticket, int64_t nowMs);
    // Waiters held their own hold or longer (`holdMs` for those without one), taken out of the
    // list to be handed on.
    std::vector<Waiter> takeLonely(int64_t nowMs, int64_t holdMs);
    size_t size() const { return m_waiting.size(); }

private:
    void forgetOld(int64_t nowMs);

    std::vector<Waiter> m_waiting;  // oldest first
    std::map<std::string, int64_t> m_gonePlayers, m_leftTickets;
};

}  // namespace online
