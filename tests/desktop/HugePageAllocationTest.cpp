// The runner's operator new: large blocks on their own huge-page mappings, the rest from malloc,
// each freed by the right one.

#include "desktop/SanitizerBuild.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Sanitizer builds keep their own allocator.
constexpr bool kReplaced = !desktop::kSanitizerBuild;

TEST(HugePageAllocation, LargeAndSmallBlocksKeepTheirContentsAndAreFreedByTheirOwnAllocator) {
    constexpr size_t kMiB = size_t{1} << 20;
    struct Case {
        size_t bytes;
        bool mapped;  // on its own mapping, 64 bytes past a 2 MiB boundary
    };
    const Case cases[] = {{64, false},      {kMiB, false},       {3 * kMiB / 2, false},
                          {2 * kMiB, true}, {3600 * 1024, true}, {10 * kMiB + 5, true}};
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<uint8_t[]>> blocks;
        for (const Case& c : cases) {
            blocks.emplace_back(new uint8_t[c.bytes]);
            uint8_t* p = blocks.back().get();
            for (size_t i = 0; i < c.bytes; i += 4093) p[i] = static_cast<uint8_t>(i / 4093 + round);
            p[c.bytes - 1] = 0xA5;
            const bool mapped = reinterpret_cast<uintptr_t>(p) % (2 * kMiB) == 64;
            if (kReplaced) {
                EXPECT_EQ(mapped, c.mapped) << c.bytes << " bytes";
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
