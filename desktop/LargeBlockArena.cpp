/*
 * Hands out runs of 4 KiB pages, first fit, from one mapped region, and describes those runs by
 * tags in a second mapping. allocate() hops from run to run by their lengths and splits the one it
 * takes; release() finds both neighbours through their end tags and merges them. Both report to
 * countUse(), whose per-huge-page counts tell trimLocked() what can go back to the kernel. The
 * tags and counts change under m_mutex, while the region's address and size are fixed by the
 * constructor, so owns() needs no lock.
 */
#include "desktop/LargeBlockArena.h"

#include <sys/mman.h>

#include <algorithm>

namespace desktop {

namespace {

// `to` need not be a power of two but must not be 0: 4097 rounded to 4096 gives 8192.
size_t roundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}

}  // namespace

LargeBlockArena::LargeBlockArena(size_t regionBytes, size_t retainedBytes, Advice advice) {
    const size_t bytes = roundUp(std::max(regionBytes, kHugePage), kHugePage);
    // Run lengths are 31-bit page counts.
    if (bytes / kPage > kLengthMask) return;
    // Over-reserve by one huge page and cut both ends so that the region starts on a boundary.
    void* reserved =
        mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED) return;
    const uintptr_t start = reinterpret_cast<uintptr_t>(reserved);
    const uintptr_t base = roundUp(start, kHugePage);
    // If the mapping starts 1 MiB past a boundary, 1 MiB is cut here and 1 MiB behind the region;
    // if it starts on one, the whole spare 2 MiB is cut behind.
    if (base > start) munmap(reserved, base - start);
    const uintptr_t end = start + bytes + kHugePage;
    if (end > base + bytes) munmap(reinterpret_cast<void*>(base + bytes), end - (base + bytes));
    if (advice == Advice::HugePages && madvise(reinterpret_cast<void*>(base), bytes, MADV_HUGEPAGE) != 0) {
        munmap(reinterpret_cast<void*>(base), bytes);
        return;
    }

    m_pageCount = bytes / kPage;
    m_hugeCount = bytes / kHugePage;
    // The arrays lie in order of falling element size, so each starts aligned without padding. A 1
    // GiB region has 262144 pages and 512 huge pages: 1048576 + 1536 bytes, rounded up to 1052672.
    m_booksBytes = roundUp(m_pageCount * sizeof(uint32_t) + m_hugeCount * (sizeof(uint16_t) + sizeof(uint8_t)), kPage);
    // Fresh anonymous pages read as zero: every huge page starts unused and not resident.
    m_books = mmap(nullptr, m_booksBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m_books == MAP_FAILED) {
        m_books = nullptr;
        munmap(reinterpret_cast<void*>(base), bytes);
        return;
    }
    m_runs = static_cast<uint32_t*>(m_books);
    m_hugeUse = reinterpret_cast<uint16_t*>(m_runs + m_pageCount);
    m_hugeResident = reinterpret_cast<uint8_t*>(m_hugeUse + m_hugeCount);
    // Set only once both mappings exist, so a null m_base marks every failed construction, and
    // allocate() and owns() test just that.
    m_base = reinterpret_cast<char*>(base);
    m_bytes = bytes;
    // Rounds down: 3 MiB keeps one huge page, and less than 2 MiB keeps none.
    m_retainedHuge = retainedBytes / kHugePage;
    writeRun(0, m_pageCount, false);
}

LargeBlockArena::~LargeBlockArena() {
    if (m_base) munmap(m_base, m_bytes);
    if (m_books) munmap(m_books, m_booksBytes);
}

// Three used pages from page 5 put 0x80000003 in slots 5 and 7 and leave slot 6 alone. A run of
// one page writes its single slot twice. `pages` must not be 0.
void LargeBlockArena::writeRun(size_t first, size_t pages, bool used) {
    const uint32_t tag = static_cast<uint32_t>(pages) | (used ? kUsed : 0u);
    m_runs[first] = tag;
    m_runs[first + pages - 1] = tag;
}

// Only the sign of `delta` counts; the amount is each huge page's overlap. Twenty pages from page
// 500 add 12 to huge page 0 (500 to 511) and 8 to huge page 1 (512 to 519).
void LargeBlockArena::countUse(size_t first, size_t pages, int delta) {
    const size_t end = first + pages;
    for (size_t h = first / kPagesPerHuge; h * kPagesPerHuge < end; ++h) {
        const size_t from = std::max(first, h * kPagesPerHuge);
        const size_t to = std::min(end, (h + 1) * kPagesPerHuge);
        const auto overlap = static_cast<uint16_t>(to - from);
        if (delta > 0) {
            // A free page that is still resident comes back into use, so it leaves the count that
            // release() compares with the retained limit. One never touched, or given back, was
            // not in that count.
            if (m_hugeUse[h] == 0 && m_hugeResident[h]) --m_freeResidentHuge;
            m_hugeUse[h] = static_cast<uint16_t>(m_hugeUse[h] + overlap);
            m_hugeResident[h] = 1;
        } else {
            m_hugeUse[h] = static_cast<uint16_t>(m_hugeUse[h] - overlap);
            // The resident flag stays 1: the memory is still held until trimLocked() gives it
            // back.
            if (m_hugeUse[h] == 0) ++m_freeResidentHuge;
        }
    }
}

void* LargeBlockArena::allocate(size_t bytes) {
    // Refusing oversized requests first also keeps roundUp() below from overflowing.
    if (!m_base || bytes > m_bytes) return nullptr;
    const size_t pages = std::max<size_t>(1, roundUp(bytes, kPage) / kPage);
    std::lock_guard<std::mutex> lock(m_mutex);
    // `i` must be the start of a run at each step, since the slots inside a run hold no length to
    // hop by.
    for (size_t i = m_firstFree; i < m_pageCount;) {
        const uint32_t tag = m_runs[i];
        const size_t length = tag & kLengthMask;
        if (!(tag & kUsed) && length >= pages) {
            writeRun(i, pages, true);
            // Four pages taken from a free run of ten at page 0 leave a free run of six at page 4.
            if (length > pages) writeRun(i + pages, length - pages, false);
            // Still a run start, and no free run lies below it once this one is taken.
            if (i == m_firstFree) m_firstFree = i + pages;
            countUse(i, pages, +1);
            m_usedPages += pages;
            return m_base + i * kPage;
        }
        i += length;
    }
    return nullptr;
}

bool LargeBlockArena::release(void* p) {
    if (!owns(p)) return false;
    const size_t offset = static_cast<size_t>(static_cast<char*>(p) - m_base);
    if (offset % kPage) return false;
    size_t first = offset / kPage;
    std::lock_guard<std::mutex> lock(m_mutex);
    const uint32_t tag = m_runs[first];
    size_t pages = tag & kLengthMask;
    if (!(tag & kUsed) || pages == 0 || first + pages > m_pageCount || m_runs[first + pages - 1] != tag) return false;
    // Must come before the merging below, while `first` and `pages` still describe this block
    // alone; the neighbours' free pages were already taken off the counts.
    countUse(first, pages, -1);
    m_usedPages -= pages;
    // Tags that end up inside the merged run are cleared, so that no page inside a run ever reads
    // as the start of a block in use (a second release of the same block is refused).
    if (first > 0 && !(m_runs[first - 1] & kUsed)) {
        // The end tag gives the lower neighbour's length without a scan: with 4 free pages below
        // page 10, a block of 3 becomes a run of 7 from page 6.
        const size_t before = m_runs[first - 1] & kLengthMask;
        m_runs[first - 1] = 0;
        m_runs[first] = 0;
        first -= before;
        pages += before;
    }
    if (first + pages < m_pageCount && !(m_runs[first + pages] & kUsed)) {
        const size_t after = m_runs[first + pages] & kLengthMask;
        m_runs[first + pages - 1] = 0;
        m_runs[first + pages] = 0;
        pages += after;
    }
    writeRun(first, pages, false);
    m_firstFree = std::min(m_firstFree, first);
    if (m_freeResidentHuge > m_retainedHuge) trimLocked();
    return true;
}

// The caller holds m_mutex and has checked that more free huge pages are resident than retained;
// otherwise the subtraction would wrap.
void LargeBlockArena::trimLocked() {
    // The lowest free huge pages are kept: first fit hands them out before any higher one.
    size_t excess = m_freeResidentHuge - m_retainedHuge;
    size_t runEnd = 0;  // one past the highest huge page of the run being gathered, 0 for none
    size_t runStart = 0;
    // Neighbouring huge pages are gathered into one madvise call. The address range stays mapped,
    // and its pages read as zero when next touched.
    auto giveBack = [&] {
        if (runEnd > runStart) madvise(m_base + runStart * kHugePage, (runEnd - runStart) * kHugePage, MADV_DONTNEED);
        runEnd = runStart = 0;
    };
    // Going down with an excess of 2 and huge pages 7 and 6 free, runEnd becomes 8 and runStart 6,
    // so a single call returns 4 MiB.
    for (size_t h = m_hugeCount; h-- > 0 && excess > 0;) {
        if (m_hugeUse[h] == 0 && m_hugeResident[h]) {
            if (runEnd == 0 || runStart != h + 1) {
                giveBack();
                runEnd = h + 1;
            }
            runStart = h;
            m_hugeResident[h] = 0;
            --m_freeResidentHuge;
            --excess;
        }
    }
    // The loop hands over a run only when it meets a gap, so the last one is still pending here.
    giveBack();
}

// Reports the rounded size, not the one asked for: a block of 5000 bytes gives 8192.
size_t LargeBlockArena::blockSize(const void* p) const {
    if (!owns(p)) return 0;
    const size_t offset = static_cast<size_t>(static_cast<const char*>(p) - m_base);
    if (offset % kPage) return 0;
    const size_t first = offset / kPage;
    std::lock_guard<std::mutex> lock(m_mutex);
    const uint32_t tag = m_runs[first];
    const size_t pages = tag & kLengthMask;
    if (!(tag & kUsed) || pages == 0 || first + pages > m_pageCount || m_runs[first + pages - 1] != tag) return 0;
    return pages * kPage;
}

size_t LargeBlockArena::usedBytes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_usedPages * kPage;
}

// A huge page with even one page in use does not count here, however much of it is free.
size_t LargeBlockArena::retainedFreeBytes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_freeResidentHuge * kHugePage;
}

}  // namespace desktop
