// The runner's replacement of the global operator new and delete: blocks of 2 MiB and more (decoded
// images, sprite sheets, the headless frame and its copies) are mapped on their own and advised
// to use transparent huge pages; everything smaller goes to malloc as before.
//
// Why: the kernel frees a 4 KiB page at a time, and a run that holds 50 MB of pixels spends
// several milliseconds freeing them when the textures go and again at exit. A 2 MiB page frees in
// one step, and faults in once instead of 512 times while an image is decoded into it.
//
// Sanitizer builds keep their own allocator, which must see every block to find leaks.

#include "desktop/SanitizerBuild.h"

#ifndef TV_SANITIZER_BUILD

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kSmallPage = 4096;
// A smaller block holds no whole huge page.
constexpr size_t kThreshold = kHugePage;
// The mapping starts on a huge-page boundary with this header; the caller's block follows it, so
// its address is kHeader past a 2 MiB boundary, which malloc's blocks almost never are.
constexpr size_t kHeader = 64;
constexpr uint64_t kMagic = 0x74766875676570ULL;

struct Header {
    uint64_t magic;
    size_t length;  // of the whole mapping
};

// The mappings handed out, so that delete recognises them without reading memory in front of a
// malloc block. Open addressing with a fixed size: the registry itself allocates nothing.
constexpr size_t kSlots = 4096;
std::atomic<uintptr_t> g_slots[kSlots];

size_t slotFor(uintptr_t base) {
    return static_cast<size_t>((base / kHugePage) * 0x9E3779B97F4A7C15ULL >> 52) % kSlots;
}

bool remember(uintptr_t base) {
    for (size_t i = 0, s = slotFor(base); i < kSlots; ++i, s = (s + 1) % kSlots) {
        uintptr_t expected = 0;
        if (g_slots[s].compare_exchange_strong(expected, base, std::memory_order_acq_rel)) return true;
    }
    return false;
}

bool forget(uintptr_t base) {
    for (size_t i = 0, s = slotFor(base); i < kSlots; ++i, s = (s + 1) % kSlots) {
        uintptr_t expected = base;
        if (g_slots[s].compare_exchange_strong(expected, 0, std::memory_order_acq_rel)) return true;
    }
    return false;
}

size_t roundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}

// A huge-page-aligned mapping for a block of `size` bytes, or nullptr (the caller falls back to
// malloc).
void* mapBlock(size_t size) {
    // The tail past the last whole huge page stays in small pages: rounding it up would add
    // memory nobody uses (a 720 x 1280 image would take 4 MiB instead of 3.5).
    const size_t length = roundUp(size + kHeader, kSmallPage);
    void* reserved = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(reserved);
    const uintptr_t base = roundUp(start, kHugePage);
    if (base > start) munmap(reserved, base - start);
    const uintptr_t end = start + length + kHugePage;
    if (end > base + length) munmap(reinterpret_cast<void*>(base + length), end - (base + length));
    void* mapped = reinterpret_cast<void*>(base);
    if (!remember(base)) {
        munmap(mapped, length);
        return nullptr;
    }
    madvise(mapped, length, MADV_HUGEPAGE);
    auto* header = static_cast<Header*>(mapped);
    header->magic = kMagic;
    header->length = length;
    return static_cast<char*>(mapped) + kHeader;
}

void* allocate(size_t size) {
    if (size >= kThreshold) {
        if (void* p = mapBlock(size)) return p;
    }
    // operator new never returns nullptr for a request of 0 bytes.
    return std::malloc(size ? size : 1);
}

void release(void* p) {
    if (!p) return;
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    if (address % kHugePage == kHeader) {
        const uintptr_t base = address - kHeader;
        if (forget(base)) {
            munmap(reinterpret_cast<void*>(base), reinterpret_cast<Header*>(base)->length);
            return;
        }
    }
    std::free(p);
}

void* allocateOrThrow(size_t size) {
    for (;;) {
        if (void* p = allocate(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

void* operator new(size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](size_t size) {
    return allocateOrThrow(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, size_t) noexcept {
    release(p);
}
void operator delete[](void* p, size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}

#endif
