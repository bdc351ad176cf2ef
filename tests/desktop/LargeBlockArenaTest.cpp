// The huge-page arena's bookkeeping: first fit, merging of freed neighbours, free huge pages given
// back to the kernel beyond the retained ones, a full region refusing, and blocks from several
// threads. Residency is read from the kernel with mincore.

#include "desktop/LargeBlockArena.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using desktop::LargeBlockArena;

constexpr size_t kKiB = size_t{1} << 10;
constexpr size_t kMiB = size_t{1} << 20;
// Page numbers start at 0, so -1 cannot be mistaken for a real position.
constexpr long kRefused = -1;

// Whether any page of the arena's huge page `index` is resident.
bool resident(const LargeBlockArena& arena, size_t index) {
    // mincore() fills one byte per page; a huge page of 2 MiB holds 512 pages of 4 KiB.
    std::vector<unsigned char> pages(LargeBlockArena::kHugePage / LargeBlockArena::kPage);
    if (mincore(arena.regionStart() + index * LargeBlockArena::kHugePage, LargeBlockArena::kHugePage, pages.data()) !=
        0)
        return false;
    // Only the lowest bit of each byte tells whether the page is resident; the other bits are left
    // out. One resident page is enough.
    for (unsigned char p : pages)
        if (p & 1) return true;
    return false;
}

// One line of a test's script. Which fields count depends on the kind; the helpers below fill in
// those and leave the others at their defaults.
struct Step {
    enum Kind { Alloc, Free, Resident, NotResident } kind;
    std::string block;  // Alloc, Free
    size_t value = 0;   // Alloc: bytes; Resident, NotResident: huge page index
    long page = 0;      // Alloc: the page it starts on, kRefused when it must not fit
};

Step alloc(const std::string& block, size_t bytes, long page) {
    return {Step::Alloc, block, bytes, page};
}
Step release(const std::string& block) {
    return {Step::Free, block};
}
Step held(size_t hugePage) {
    return {Step::Resident, "", hugePage};
}
Step givenBack(size_t hugePage) {
    return {Step::NotResident, "", hugePage};
}

// Positions are counted in 4 KiB pages, so 1 MiB is 256 pages. In the merging case the holes at 0
// and 512 hold 256 pages each, with "b" between them, so the 512 pages of "x" go behind "d" at
// 784. Freeing "b" joins everything from 0 to 767, exactly the 768 pages "y" needs.
TEST(LargeBlockArena, AllocationSequences) {
    struct Case {
        const char* name;
        size_t regionMiB;
        // With 2 MiB one free huge page may stay resident. After "c" is freed that is number 2;
        // freeing "a" makes number 0 the lowest, so 0 is kept and 2 goes back.
        size_t retainedMiB;
        std::vector<Step> steps;
    };
    // In the first case "a" takes pages 0 to 24, "b" 25 to 280 and "c" 281 to 305. With "a" freed,
    // "d" needs 13 pages and takes 0 to 12, leaving 12. The 15 pages of "e" do not fit there and
    // go to 306, while the 12 of "f" fill the hole exactly.
    const Case cases[] = {
        {"first fit takes the lowest hole that holds the block",
         16,
         0,
         {alloc("a", 100 * kKiB, 0), alloc("b", kMiB, 25), alloc("c", 100 * kKiB, 281), release("a"),
          alloc("d", 50 * kKiB, 0), alloc("e", 60 * kKiB, 306), alloc("f", 48 * kKiB, 13)}},
        {"sizes round up to whole pages; an empty block still takes one",
         16,
         0,
         {alloc("a", 1, 0), alloc("b", 0, 1), alloc("c", 4096, 2), alloc("d", 4097, 3), alloc("e", 1, 5)}},
        {"freed neighbours merge on both sides",
         16,
         0,
         {alloc("a", kMiB, 0), alloc("b", kMiB, 256), alloc("c", kMiB, 512), alloc("d", 64 * kKiB, 768), release("a"),
          release("c"), alloc("x", 2 * kMiB, 784), release("x"), release("b"), alloc("y", 3 * kMiB, 0)}},
        {"a huge page goes back when no block touches it; one shared with a block in use stays",
         16,
         0,
         {alloc("a", 3 * kMiB, 0), alloc("b", kMiB, 768), held(0), held(1), release("a"), givenBack(0), held(1),
          release("b"), givenBack(1)}},
        {"the lowest free huge pages stay resident up to the retained amount",
         16,
         2,
         {alloc("a", 2 * kMiB, 0), alloc("b", 2 * kMiB, 512), alloc("c", 2 * kMiB, 1024), release("c"), held(2),
          release("a"), held(0), givenBack(2), release("b"), held(0), givenBack(1), alloc("d", 2 * kMiB, 0),
          alloc("e", 2 * kMiB, 512), release("d"), release("e"), held(0), givenBack(1)}},
        {"a full region refuses until a block that fits is freed",
         4,
         0,
         {alloc("a", 3 * kMiB, 0), alloc("b", 2 * kMiB, kRefused), alloc("c", kMiB, 768), alloc("d", 4096, kRefused),
          release("a"), alloc("b", 2 * kMiB, 0), alloc("x", 5 * kMiB, kRefused)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LargeBlockArena arena(c.regionMiB * kMiB, c.retainedMiB * kMiB);
        ASSERT_TRUE(arena.valid());
        std::map<std::string, void*> blocks;
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case Step::Alloc: {
                    void* p = arena.allocate(s.value);
                    if (s.page == kRefused) {
                        // A refused block is not recorded, so its name is free for a later step,
                        // as with "b" in the full region.
                        EXPECT_EQ(p, nullptr) << s.block;
                        break;
                    }
                    ASSERT_NE(p, nullptr) << s.block;
                    // The byte distance from the region's start is divided by a signed page size,
                    // to compare with the signed page in the step.
                    EXPECT_EQ((static_cast<char*>(p) - arena.regionStart()) / long{LargeBlockArena::kPage}, s.page)
                        << s.block;
                    // Writing the whole block makes its pages resident; without it the residency
                    // steps would have nothing to observe.
                    std::memset(p, 0x5A, s.value);
                    blocks[s.block] = p;
                    break;
                }
                case Step::Free:
                    EXPECT_TRUE(arena.release(blocks.at(s.block))) << s.block;
                    // The name is removed so that the sweep after the steps does not release the
                    // block twice.
                    blocks.erase(s.block);
                    break;
                case Step::Resident:
                    EXPECT_TRUE(resident(arena, s.value)) << "huge page " << s.value;
                    break;
                case Step::NotResident:
                    EXPECT_FALSE(resident(arena, s.value)) << "huge page " << s.value;
                    break;
            }
        }
        // Once everything is freed the region is one free run again.
        for (auto& [name, p] : blocks) EXPECT_TRUE(arena.release(p)) << name;
        EXPECT_EQ(arena.usedBytes(), 0u);
        EXPECT_LE(arena.retainedFreeBytes(), c.retainedMiB * kMiB);
        // A block as large as the region fits only if the freed pieces have merged into one run.
        EXPECT_EQ(arena.allocate(arena.regionBytes()), arena.regionStart());
    }
}

TEST(LargeBlockArena, RefusesAddressesThatDoNotStartABlockInUse) {
    LargeBlockArena arena(8 * kMiB, 0);
    ASSERT_TRUE(arena.valid());
    char* a = static_cast<char*>(arena.allocate(kMiB));
    char* b = static_cast<char*>(arena.allocate(kMiB));
    char* c = static_cast<char*>(arena.allocate(kMiB));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(arena.blockSize(b), kMiB);
    // Only a block's first address has a size; one byte further on gives 0.
    EXPECT_EQ(arena.blockSize(b + 1), 0u);
    char outside = 0;
    // The four addresses lie inside the first page of "b", at its second page, outside the region,
    // and in the region's unused last page.
    for (void* p : {static_cast<void*>(b + 64), static_cast<void*>(b + LargeBlockArena::kPage),
                    static_cast<void*>(&outside), static_cast<void*>(arena.regionStart() + arena.regionBytes() - 4096)})
        EXPECT_FALSE(arena.release(p)) << p;
    // A block freed twice, also after it merged with a free neighbour.
    EXPECT_TRUE(arena.release(a));
    // "a" is already free, so "b" merges into its run and its start is no longer the start of
    // anything. Both addresses must still be refused afterwards.
    EXPECT_TRUE(arena.release(b));
    EXPECT_FALSE(arena.release(b));
    EXPECT_FALSE(arena.release(a));
    // Refused releases must not change the count: "c" alone is left.
    EXPECT_EQ(arena.usedBytes(), kMiB);
    EXPECT_TRUE(arena.release(c));
    EXPECT_EQ(arena.usedBytes(), 0u);
}

TEST(LargeBlockArena, BlocksFromSeveralThreadsNeverOverlap) {
    // Four threads hold at most 8 blocks of about 1.5 MiB each, some 48 MiB together. The region
    // is much larger, so a refused allocation counts as an error.
    LargeBlockArena arena(128 * kMiB, 4 * kMiB);
    ASSERT_TRUE(arena.valid());
    constexpr int kThreads = 4;
    std::vector<std::thread> threads;
    // Each thread writes its own slot and the slots are read after the join, so no lock is needed.
    std::vector<int> faults(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&arena, &faults, t] {
            // Seeding with the thread number repeats each thread's choices from run to run,
            // although the interleaving may differ.
            std::mt19937 random(static_cast<unsigned>(t));
            struct Held {
                uint8_t* p;
                size_t bytes;
                uint8_t mark;
            };
            std::vector<Held> held;
            for (int i = 0; i < 3000; ++i) {
                // At 8 blocks a release is forced; below that, about one step in three releases,
                // if there is something to release.
                if (held.size() == 8 || (!held.empty() && random() % 3 == 0)) {
                    const size_t k = random() % held.size();
                    const Held h = held[k];
                    // Another thread's block laid over this one would have changed a page's mark.
                    for (size_t at = 0; at < h.bytes; at += LargeBlockArena::kPage)
                        if (h.p[at] != h.mark) ++faults[t];
                    if (h.p[h.bytes - 1] != h.mark) ++faults[t];
                    if (!arena.release(h.p)) ++faults[t];
                    held.erase(held.begin() + static_cast<long>(k));
                    continue;
                }
                const size_t bytes = 4096 + random() % (1536 * kKiB);
                auto* p = static_cast<uint8_t*>(arena.allocate(bytes));
                if (!p) {
                    ++faults[t];
                    continue;
                }
                // Thread 0 marks with 0 to 63, thread 1 with 64 to 127, and thread 3 ends at 3 *
                // 64 + 63 = 255. The ranges fit a byte and do not meet, so another thread's mark
                // is always recognised.
                const auto mark = static_cast<uint8_t>(t * 64 + i % 64);
                for (size_t at = 0; at < bytes; at += LargeBlockArena::kPage) p[at] = mark;
                // The loop marks the start of each page; this also covers the block's very end.
                p[bytes - 1] = mark;
                held.push_back({p, bytes, mark});
            }
            for (const Held& h : held)
                if (!arena.release(h.p)) ++faults[t];
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faults[t], 0) << "thread " << t;
    EXPECT_EQ(arena.usedBytes(), 0u);
    // This succeeds only if the blocks freed by the different threads have merged back into one
    // run.
    EXPECT_EQ(arena.allocate(arena.regionBytes()), arena.regionStart());
}

}  // namespace
