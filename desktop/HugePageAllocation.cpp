// The runner's replacement of the global operator new and delete: blocks of 16 KiB and more
// (decoded images down to the smallest icons, rendered label text, sprite sheets, the headless
// frame and its copies, pixel and glyph buffers) are carved from one region advised to use
// transparent huge pages; everything smaller goes to malloc as before.
//
// Why: the kernel frees a 4 KiB page at a time, and a run that holds 50 MB of pixels spends
// several milliseconds freeing them when the textures go and again at exit. A 2 MiB page frees in
// one step, and faults in once instead of 512 times while an image is decoded into it. Packing
// the blocks into one region lets them share huge pages, where a mapping of their own left each
// one a tail of small pages, and keeps freed blocks out of malloc's arenas, which hold on to them.
// Below 16 KiB, rounding a block up to whole pages would waste more than a quarter of it; above
// it, the icons' and labels' pixels, which the texture and text threads made in malloc's
// per-thread arenas, no longer leave those arenas a megabyte of small pages each.
//
// Sanitizer builds keep their own allocator, which must see every block to find leaks.

#include "desktop/HugePageAllocation.h"

#include "desktop/SanitizerBuild.h"

#ifndef TV_SANITIZER_BUILD

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Address space only: pages are resident while blocks use them. The largest image the decoder
// accepts is 192 MiB, and a 225-piece game holds under 100 MB.
constexpr size_t kRegionBytes = size_t{1} << 30;
// Free huge pages kept resident, so that the next scene's images do not zero-fill them again.
constexpr size_t kRetainedBytes = size_t{4} << 20;
constexpr size_t kMallocMapThreshold = size_t{256} << 10;

// Whether the kernel hands out transparent huge pages to a region that asks for them: "always" or
// "madvise" (the mode's file shows the one in force in brackets).
bool hugePagesAvailable() {
    const int fd = open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[128] = {};
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    return n > 0 && std::strstr(text, "[never]") == nullptr;
}

desktop::LargeBlockArena* makeArena() {
    if (!hugePagesAvailable()) return nullptr;
    // Never destroyed: blocks are freed until the very end of the process, after every static
    // destructor has run.
    alignas(desktop::LargeBlockArena) static unsigned char storage[sizeof(desktop::LargeBlockArena)];
    auto* arena = new (storage) desktop::LargeBlockArena(kRegionBytes, kRetainedBytes);
    if (!arena->valid()) return nullptr;
    // What still reaches malloc in large blocks is the libraries' own scratch (the WebP decoder's
    // copy of a whole image, on the texture workers). A fixed threshold maps each such block on
    // its own and unmaps it when freed; glibc's rising threshold would keep them in its arenas.
    // Fixing it also fixes the trim threshold, which is set to the pair glibc itself would choose
    // so that the workers' arenas do not give back and fault in their top after every image.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMallocMapThreshold));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kMallocMapThreshold));
    return arena;
}

desktop::LargeBlockArena* arena() {
    static desktop::LargeBlockArena* const instance = makeArena();
    return instance;
}

void* allocate(size_t size) {
    desktop::LargeBlockArena* large = arena();
    if (size >= desktop::kLargeBlockThreshold && large) {
        if (void* p = large->allocate(size)) return p;
    }
    // operator new never returns nullptr for a request of 0 bytes.
    return std::malloc(size ? size : 1);
}

void release(void* p) {
    if (!p) return;
    desktop::LargeBlockArena* large = arena();
    if (large && large->owns(p)) {
        // Any other address in the region is a block freed twice or never allocated.
        if (!large->release(p)) std::abort();
        return;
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

namespace desktop {
LargeBlockArena* largeBlockArena() {
    return arena();
}
}  // namespace desktop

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

#else

namespace desktop {
LargeBlockArena* largeBlockArena() {
    return nullptr;
}
}  // namespace desktop

#endif
