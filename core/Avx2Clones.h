#pragma once

// Put before a function whose loops gain from AVX2: the compiler makes an
// AVX2 form and a plain one, and the loader picks the AVX2 form where the
// processor has it, so the build still runs on any x86-64. Left out under
// AddressSanitizer and ThreadSanitizer (the clones' resolver runs before the
// sanitizer's runtime is ready, and crashes it) and off x86-64.
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define AVX2_CLONES
#endif
