#pragma once
// Large blocks carved from one reserved region that the kernel backs with transparent huge pages.
//
// Blocks are whole 4 KiB pages, packed first fit from the start of the region so that several
// share a 2 MiB huge page instead of each leaving a tail of small pages. A freed block merges
// with free neighbours; a huge page that no block touches any more goes back to the kernel once
// more than the retained amount of such pages is resident, so that a scene change reuses a few
// megabytes without zero-filling them again while a long session does not grow.
//
// The bookkeeping sits in its own small-page mapping beside the region, out of the blocks, so that
// freeing a block never touches a page that was given back; nothing here calls malloc or
// operator new, so the class can serve operator new itself. Every call is thread-safe.

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace desktop {

class LargeBlockArena {
public:
    static constexpr size_t kPage = 4096;
    static constexpr size_t kHugePage = size_t{2} << 20;

    // How the region is mapped.
    enum class Advice { HugePages, Default };

    // Reserves `regionBytes` (rounded up to whole huge pages) on a huge-page boundary; keeps up to
    // `retainedBytes` of free huge pages resident. When the reservation fails, allocate() always
    // returns nullptr.
    LargeBlockArena(size_t regionBytes, size_t retainedBytes, Advice advice = Advice::HugePages);
    ~LargeBlockArena();
    LargeBlockArena(const LargeBlockArena&) = delete;
    LargeBlockArena& operator=(const LargeBlockArena&) = delete;

    // Whether the region was reserved (and advised as asked).
    bool valid() const { return m_base != nullptr; }

    // A page-aligned block of at least `bytes`, or nullptr when no free run of the region holds it.
    void* allocate(size_t bytes);

    // Whether `p` lies in the region (so that release() is the call that frees it).
    bool owns(const void* p) const {
        const uintptr_t a = reinterpret_cast<uintptr_t>(p);
        return m_base && a >= reinterpret_cast<uintptr_t>(m_base) && a < reinterpret_cast<uintptr_t>(m_base) + m_bytes;
    }

    // Frees a block that allocate() returned; false (and nothing changed) for an address that does
    // not start a block in use.
    bool release(void* p);

    // The usable size of a block in use (its whole pages), 0 for any other address.
    size_t blockSize(const void* p) const;

    // Bytes of the region held by blocks in use.
    size_t usedBytes() const;
    // Bytes of free huge pages still resident (kept for reuse).
    size_t retainedFreeBytes() const;

    char* regionStart() const { return m_base; }
    size_t regionBytes() const { return m_bytes; }

private:
    // A run of pages, free or in use, is described by the same tag on its first and last page.
    static constexpr uint32_t kUsed = 0x80000000u;
    static constexpr uint32_t kLengthMask = 0x7FFFFFFFu;
    static constexpr size_t kPagesPerHuge = kHugePage / kPage;

    void writeRun(size_t first, size_t pages, bool used);
    // Adds `delta` pages in use to every huge page that [first, first + pages) overlaps.
    void countUse(size_t first, size_t pages, int delta);
    void trimLocked();

    char* m_base = nullptr;
    size_t m_bytes = 0;
    size_t m_pageCount = 0;
    size_t m_hugeCount = 0;
    size_t m_retainedHuge = 0;

    // Both in the bookkeeping mapping: a run tag per page, and per huge page the number of its
    // pages in use and whether it may hold memory.
    uint32_t* m_runs = nullptr;
    uint16_t* m_hugeUse = nullptr;
    uint8_t* m_hugeResident = nullptr;
    void* m_books = nullptr;
    size_t m_booksBytes = 0;

    size_t m_firstFree = 0;  // no free run starts below this page
    size_t m_usedPages = 0;
    size_t m_freeResidentHuge = 0;
    mutable std::mutex m_mutex;
};

}  // namespace desktop
