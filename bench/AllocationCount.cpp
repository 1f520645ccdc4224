/*
 * Each replaced operator new adds one to an atomic counter and then takes its block from malloc;
 * the deletes pass blocks to free and count nothing. The total is never reset, so a caller reads
 * it before and after a step and subtracts.
 */
#include "bench/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTREL_NO_COUNT 1
#endif
#endif

namespace {
std::atomic<long> Allocations{0};
}  // namespace

long AllocationCount() { return Allocations.load(std::memory_order_relaxed); }

#ifdef KESTREL_NO_COUNT
bool AllocationsCounted() { return false; }
#else
bool AllocationsCounted() { return true; }

void* operator new(std::size_t Size) {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for a failure here, so a size of zero asks for
    // one byte.
    if (void* P = std::malloc(Size ? Size : 1)) return P;
    throw std::bad_alloc();
}
// The scalar form does the counting, so an array adds one, not two.
void* operator new[](std::size_t Size) { return operator new(Size); }
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(Size ? Size : 1);
}
void* operator new[](std::size_t Size, const std::nothrow_t& T) noexcept { return operator new(Size, T); }
void operator delete(void* P) noexcept { std::free(P); }
void operator delete[](void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }
void operator delete[](void* P, std::size_t) noexcept { std::free(P); }
void operator delete(void* P, const std::nothrow_t&) noexcept { std::free(P); }
void operator delete[](void* P, const std::nothrow_t&) noexcept { std::free(P); }
#endif
