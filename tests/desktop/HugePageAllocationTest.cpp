// The runner's operator new: large blocks from the huge-page arena, the rest from malloc, each
// freed by the right one.

#include "desktop/HugePageAllocation.h"
#include "desktop/SanitizerBuild.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using desktop::kLargeBlockThreshold;

TEST(HugePageAllocation, LargeAndSmallBlocksKeepTheirContentsAndAreFreedByTheirOwnAllocator) {
    // Sanitizer builds keep their own allocator; so does a kernel without transparent huge pages.
    const desktop::LargeBlockArena* arena = desktop::largeBlockArena();
    if (desktop::kSanitizerBuild) {
        EXPECT_EQ(arena, nullptr);
    }
    constexpr size_t kMiB = size_t{1} << 20;
    struct Case {
        size_t bytes;
        bool large;  // from the arena, on a page boundary
    };
    const Case cases[] = {{64, false},
                          {kLargeBlockThreshold - 1, false},
                          {kLargeBlockThreshold, true},
                          {3 * kMiB / 2, true},
                          {3600 * 1024, true},
                          {10 * kMiB + 5, true}};
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<uint8_t[]>> blocks;
        for (const Case& c : cases) {
            blocks.emplace_back(new uint8_t[c.bytes]);
            uint8_t* p = blocks.back().get();
            for (size_t i = 0; i < c.bytes; i += 4093) p[i] = static_cast<uint8_t>(i / 4093 + round);
            p[c.bytes - 1] = 0xA5;
            if (arena) {
                EXPECT_EQ(arena->owns(p), c.large) << c.bytes << " bytes";
                if (c.large) {
                    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 4096, 0u) << c.bytes << " bytes";
                }
            }
        }
        for (size_t k = 0; k < blocks.size(); ++k) {
            const uint8_t* p = blocks[k].get();
            for (size_t i = 0; i < cases[k].bytes; i += 4093) ASSERT_EQ(p[i], static_cast<uint8_t>(i / 4093 + round));
            EXPECT_EQ(p[cases[k].bytes - 1], 0xA5);
        }
    }
    // A vector that grows through the threshold moves between the two allocators.
    std::vector<uint32_t> grown;
    for (uint32_t i = 0; i < 3'000'000; ++i) grown.push_back(i);
    for (uint32_t i = 0; i < grown.size(); i += 997) ASSERT_EQ(grown[i], i);
}

}  // namespace
