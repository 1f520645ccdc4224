// The processor's own report of which register state is in use: after the clearing, the
// upper halves of the 256-bit registers are unused again, so the arithmetic that follows
// does not wait on them.

#include <cstdint>
#include <gtest/gtest.h>

#include "toolkit/VectorState.h"

#if defined(__x86_64__)
#include <cpuid.h>

namespace {

constexpr uint64_t UpperHalvesInUse = 1u << 2;

// Whether the processor reports the state in use (the second form of XGETBV).
bool CanReadStateInUse() {
    unsigned A, B, C, D;
    if (!__get_cpuid_count(0xD, 1, &A, &B, &C, &D)) return false;
    return (A & (1u << 2)) != 0;
}

uint64_t StateInUse() {
    uint32_t Low, High;
    asm volatile("xgetbv" : "=a"(Low), "=d"(High) : "c"(1));
    return (uint64_t(High) << 32) | Low;
}

// Writes a whole 256-bit register, as libraries built for wide vectors do, and reads the
// report in the same breath, before any compiled code could clear it.
uint64_t StateInUseAfterWideWrite() {
    uint32_t Low, High;
    asm volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0\n\txgetbv" : "=a"(Low), "=d"(High) : "c"(1) : "xmm0");
    return (uint64_t(High) << 32) | Low;
}

TEST(VectorState, ClearingLeavesTheUpperHalvesUnused) {
    if (!__builtin_cpu_supports("avx") || !CanReadStateInUse())
        GTEST_SKIP() << "this processor has no 256-bit registers or does not report their use";
    ASSERT_NE(StateInUseAfterWideWrite() & UpperHalvesInUse, 0u) << "a wide write is reported as use";
    ClearVectorUpperHalves();
    EXPECT_EQ(StateInUse() & UpperHalvesInUse, 0u) << "the upper halves are still marked in use";
}

}  // namespace
#endif
