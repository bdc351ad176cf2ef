#pragma once
// Whether this build runs under a sanitizer that checks memory at exit (address, thread or
// memory sanitizer); such builds keep the default allocator and tear everything down.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TV_SANITIZER_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TV_SANITIZER_BUILD 1
#endif
#endif

namespace desktop {
#ifdef TV_SANITIZER_BUILD
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif
}  // namespace desktop
