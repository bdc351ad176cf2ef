#include "engine/core/RuntimeLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using engine::RuntimeLibrary;

// The C maths library stands in for a library opened on first use: every process has it.
struct MathTable {
    static constexpr const char* kFileName = "libm.so.6";
    bool bind(const RuntimeLibrary& library, std::string& error) { return library.bind(cos, "cos", error); }
    double (*cos)(double) = nullptr;
};

// A table whose library has no such function.
struct MissingFunctionTable {
    static constexpr const char* kFileName = "libm.so.6";
    bool bind(const RuntimeLibrary& library, std::string& error) { return library.bind(init, "curl_easy_init", error); }
    void* (*init)() = nullptr;
};

struct MissingLibraryTable {
    static constexpr const char* kFileName = "libtilvanor-absent.so.1";
    bool bind(const RuntimeLibrary&, std::string&) { return true; }
};

TEST(RuntimeLibraryTest, OpensAndBindsOrNamesWhatIsMissing) {
    std::string error;
    const MathTable* math = engine::openOnce<MathTable>(error);
    ASSERT_NE(math, nullptr) << error;
    EXPECT_EQ(math->cos(0.0), 1.0);

    std::string missingFunction;
    EXPECT_EQ(engine::openOnce<MissingFunctionTable>(missingFunction), nullptr);
    EXPECT_EQ(missingFunction, "libm.so.6 has no function curl_easy_init");
    std::string missingLibrary;
    EXPECT_EQ(engine::openOnce<MissingLibraryTable>(missingLibrary), nullptr);
    EXPECT_EQ(missingLibrary.rfind("cannot open libtilvanor-absent.so.1: ", 0), 0u) << missingLibrary;

    // A failure is kept: asking again gives the same answer without opening anything.
    std::string again;
    EXPECT_EQ(engine::openOnce<MissingLibraryTable>(again), nullptr);
    EXPECT_EQ(again, missingLibrary);
}

// Threads that need the library at the same moment all get the one table.
TEST(RuntimeLibraryTest, ConcurrentFirstUsesShareOneTable) {
    struct RacedTable : MathTable {};
    std::vector<const RacedTable*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (auto& slot : seen) {
        threads.emplace_back([&slot] {
            std::string error;
            slot = engine::openOnce<RacedTable>(error);
        });
    }
    for (auto& t : threads) t.join();
    ASSERT_NE(seen[0], nullptr);
    for (const RacedTable* table : seen) EXPECT_EQ(table, seen[0]);
    EXPECT_EQ(seen[0]->cos(0.0), 1.0);
}

}  // namespace
