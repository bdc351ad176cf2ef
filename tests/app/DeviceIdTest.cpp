// The device identifier: its generator, its timestamp and its text layout.

#include "AppFixture.h"
#include "app/DeviceId.h"
#include "app/GameGlobals.h"

#include <cctype>
#include <cstring>
#include <cstdlib>
#include <string>

class DeviceIdTest : public AppTest {};

TEST_F(DeviceIdTest, GeneratorFromSeedZero) {
    g_nSeed = 0;
    EXPECT_EQ(_rand(), 38);
    EXPECT_EQ(_rand(), 7719);
    // The state is 64 bits wide and wraps; the values stay within 0..32767.
    g_nSeed = ~0ull;
    for (int i = 0; i < 1000; ++i) {
        const int r = _rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

TEST_F(DeviceIdTest, RandomBytesComeFromTheCurrentSecond) {
    // Two calls within the same second give the same bytes; each byte pair is one generator value.
    char a[14], b[14];
    get_random(a);
    get_random(b);
    EXPECT_EQ(std::string(a, 14), std::string(b, 14));
    g_nSeed = static_cast<uint64_t>(engine::Clock::instance().wallSeconds());
    for (int i = 0; i < 7; ++i) {
        const int r = _rand();
        EXPECT_EQ(static_cast<unsigned char>(a[2 * i]), r & 0xff);
        EXPECT_EQ(static_cast<unsigned char>(a[2 * i + 1]), (r >> 8) & 0xff);
    }
}

TEST_F(DeviceIdTest, SystemTimeCountsTenthsOfMicrosecondsSince1582) {
    // The fixture's clock reads 2026-03-05 10:00:00 local time; the tests run with TZ=UTC.
    engine::Clock::instance().advance(0.25);
    uint64_t t = 0;
    get_system_time(&t);
    const uint64_t expected = 122192928000000000ull + 1772704800ull * 10000000ull + 2500000ull;
    EXPECT_LT(t > expected ? t - expected : expected - t, 10000u);  // within the clock's millisecond
}

TEST_F(DeviceIdTest, IdentifierLayout) {
    engine::Clock::instance().advance(0.25);
    uint64_t t = 0;
    get_system_time(&t);
    char id[38];
    std::memset(id, 'Z', sizeof id);
    ASSERT_EQ(M_Create_UUID(id), 1);

    const std::string s(id);
    ASSERT_EQ(s.size(), 36u);
    for (int i = 0; i < 36; ++i) {
        SCOPED_TRACE(i);
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(s[i], '-');
        else
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(s[i])) &&
                        !std::islower(static_cast<unsigned char>(s[i])));
    }
    EXPECT_EQ(s[14], '1');  // version 1
    EXPECT_NE(std::string("89AB").find(s[19]), std::string::npos);

    // The three time fields hold the timestamp, its top nibble carrying the version.
    const uint64_t low = std::strtoull(s.substr(0, 8).c_str(), nullptr, 16);
    const uint64_t mid = std::strtoull(s.substr(9, 4).c_str(), nullptr, 16);
    const uint64_t high = std::strtoull(s.substr(14, 4).c_str(), nullptr, 16);
    EXPECT_EQ(low | mid << 32 | (high & 0x0fff) << 48, t);

    // Clock sequence and node follow from the current second alone: pinned for this second.
    EXPECT_EQ(s.substr(19), "B9E3-E339C80E8F21");
    // The node's first byte carries the multicast bit of a random node.
    EXPECT_EQ(std::strtoul(s.substr(24, 2).c_str(), nullptr, 16) & 1, 1u);
}

TEST_F(DeviceIdTest, IdentifiersDifferFromSecondToSecond) {
    char a[37], b[37];
    M_Create_UUID(a);
    engine::Clock::instance().advance(1.0);
    M_Create_UUID(b);
    EXPECT_NE(std::string(a), std::string(b));
    EXPECT_NE(std::string(a).substr(0, 8), std::string(b).substr(0, 8));
}
