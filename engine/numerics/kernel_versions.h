#pragma once
// How the vector kernels are compiled for several instruction sets in one
// binary: one version for any x86-64 processor and one for those with AVX2
// and fused multiply-add, chosen when the program starts. (The sanitizer
// build and other processors keep the plain loops.) Only the kernel sources
// include this.
#if defined(__x86_64__) && defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
#define SORVEX_KERNEL_VERSIONS 1
#include <immintrin.h>
#else
#define SORVEX_KERNEL_VERSIONS 0
#endif

// name(params) in both versions through nameLoop(args), or the AVX2 version
// through its own body. The versions live outside any unnamed namespace: a
// compiler that sees only the dispatcher's uses would call them unused.
#if SORVEX_KERNEL_VERSIONS
#define SORVEX_VERSIONS(type, name, params, args) SORVEX_VERSIONS_OF(type, name, params, args, name##Loop)
#define SORVEX_VERSIONS_OF(type, name, params, args, avx2)                          \
    __attribute__((target("default"))) type name params { return name##Loop args; } \
    __attribute__((target("avx2,fma"))) type name params { return avx2 args; }
#else
#define SORVEX_VERSIONS_OF(type, name, params, args, avx2) SORVEX_VERSIONS(type, name, params, args)
#define SORVEX_VERSIONS(type, name, params, args) \
    type name params { return name##Loop args; }
#endif
