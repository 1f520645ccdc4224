#include "toolkit/VectorState.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

// The instruction exists only where the processor and the system support 256-bit vectors.
__attribute__((target("avx"))) void ZeroUpperHalves() { _mm256_zeroupper(); }

bool HasWideVectors() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

}  // namespace

void ClearVectorUpperHalves() {
    static const bool Wide = HasWideVectors();
    if (Wide) ZeroUpperHalves();
}
#else
void ClearVectorUpperHalves() {}
#endif
