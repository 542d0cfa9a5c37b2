// Replaces the global allocation functions of the test program with malloc-based ones that can
// be told to fail. Unarmed they cost one atomic load.
#include "test_support/allocation_failure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace ql {
namespace {

// The number of allocations still allowed to succeed; at -1 no limit applies and every call
// reaches malloc.
std::atomic<long> g_budget{-1};  // -1: unarmed
std::atomic<std::size_t> g_count{0};

// Counts every call, failing or not, then takes one from a positive budget with a compare-and-swap
// retry. With a budget of 2, the first two calls see 2 and then 1 and succeed, and the third sees
// 0 and returns null. The value -1 is left as it is.
void* Allocate(std::size_t size) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    long budget = g_budget.load(std::memory_order_relaxed);
    while (budget > 0 && !g_budget.compare_exchange_weak(budget, budget - 1)) {
    }
    if (budget == 0) return nullptr;
    // malloc(0) may return null, so zero-size requests ask for one byte and are not mistaken for a
    // failure.
    return std::malloc(size ? size : 1);
}

}  // namespace

std::size_t AllocationCount() { return g_count.load(); }

AllocationBudget::AllocationBudget(std::size_t allocations) {
    g_budget.store(static_cast<long>(allocations));
}

AllocationBudget::~AllocationBudget() { g_budget.store(-1); }

}  // namespace ql

void* operator new(std::size_t size) {
    if (void* p = ql::Allocate(size)) return p;
    throw std::bad_alloc();
}
// Goes through the throwing form so that array allocations use the same budget and fail the same
// way.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return ql::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ql::Allocate(size);
}
// Each operator new form here gets its memory from malloc, so all the delete forms release with
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
