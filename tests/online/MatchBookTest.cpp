// The match maker's waiting list: who pairs with whom, and who is never paired again.

#include "desktop/online/MatchBook.h"

#include <gtest/gtest.h>

namespace {

using online::MatchBook;
using online::Waiter;

Waiter waiter(const std::string& player, const std::string& room = "-", const std::string& ticket = "") {
    return {player, "US", room, ticket.empty() ? player + "-t" : ticket, 0};
}

TEST(MatchBook, PairsFirstComeFirstServedWithinARoom) {
    struct Step {
        Waiter add;
        const char* pairedWith;  // "" when the wait is kept
    };
    const struct Case {
        const char* name;
        std::vector<Step> steps;
        size_t waitingAfter;
    } cases[] = {
        {"two in the lobby", {{waiter("a"), ""}, {waiter("b"), "a"}}, 0},
        {"the oldest first",
         {{waiter("a"), ""}, {waiter("b", "x"), ""}, {waiter("c", "x"), "b"}, {waiter("d"), "a"}},
         0},
        {"rooms keep apart", {{waiter("a", "x"), ""}, {waiter("b", "y"), ""}, {waiter("c"), ""}}, 3},
        {"never with oneself", {{waiter("a", "-", "t1"), ""}, {waiter("a", "-", "t2"), ""}}, 1},
        {"the same wait twice", {{waiter("a"), ""}, {waiter("a"), ""}, {waiter("b"), "a"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchBook book;
        for (const Step& s : c.steps) {
            const std::optional<Waiter> other = book.add(s.add, 0);
            EXPECT_EQ(other ? other->player : std::string(), s.pairedWith) << s.add.player;
        }
        EXPECT_EQ(book.size(), c.waitingAfter);
    }
}

TEST(MatchBook, GonePlayersAndLeftTicketsStayRefusedForAMinute) {
    MatchBook book;
    book.add(waiter("a"), 0);
    book.playerGone("a", 0);
    EXPECT_EQ(book.size(), 0u);
    // A wait of a's still on its way between match makers arrives later.
    EXPECT_FALSE(book.add(waiter("a"), 1000));
    EXPECT_FALSE(book.add(waiter("b"), 1000));
    EXPECT_EQ(book.size(), 1u);  // b only

    book.ticketLeft("c-t", 2000);
    EXPECT_FALSE(book.add(waiter("c"), 2500));
    EXPECT_EQ(book.size(), 1u);
    // A new wait of the same player pairs.
    EXPECT_EQ(book.add(waiter("c", "-", "c-t2"), 3000)->player, "b");
    // After a minute the gone player is forgotten.
    EXPECT_FALSE(book.add(waiter("a"), MatchBook::kForgetMs + 1));
    EXPECT_EQ(book.size(), 1u);
}

TEST(MatchBook, LonePlayersAreHandedOnAfterTheirHold) {
    MatchBook book;
    book.add(waiter("a"), 0);
    book.add(waiter("b", "x"), 600);
    EXPECT_TRUE(book.takeLonely(900, 1000).empty());
    const std::vector<Waiter> lonely = book.takeLonely(1000, 1000);
    ASSERT_EQ(lonely.size(), 1u);
    EXPECT_EQ(lonely[0].player, "a");
    EXPECT_EQ(book.size(), 1u);
    // Handed back in, it waits again from then on.
    book.add(lonely[0], 1000);
    EXPECT_EQ(book.takeLonely(1700, 1000).size(), 1u);  // b
    EXPECT_EQ(book.size(), 1u);
}

TEST(MatchBook, AWaitWithAHoldOfItsOwnIsHandedOnAtItsOwnTime) {
    MatchBook book;
    Waiter quick = waiter("a"), slow = waiter("b", "x");
    quick.holdMs = 600;
    slow.holdMs = 1400;
    book.add(quick, 0);
    book.add(slow, 0);
    book.add(waiter("c", "y"), 0);  // no hold of its own: the caller's 1000
    std::vector<std::string> handed;
    for (int64_t t : {599, 600, 999, 1000, 1399, 1400})
        for (const Waiter& w : book.takeLonely(t, 1000)) handed.push_back(w.player + "@" + std::to_string(t));
    EXPECT_EQ(handed, (std::vector<std::string>{"a@600", "c@1000", "b@1400"}));
}

}  // namespace
