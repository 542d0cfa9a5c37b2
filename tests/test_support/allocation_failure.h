// Makes memory run out on purpose: while an AllocationBudget lives, operator new succeeds
// `allocations` more times and then throws std::bad_alloc until the budget ends.
#pragma once

#include <cstddef>

namespace ql {

// Allocations made through operator new since the process started.
std::size_t AllocationCount();

class AllocationBudget {
  public:
    explicit AllocationBudget(std::size_t allocations);
    ~AllocationBudget();
    AllocationBudget(const AllocationBudget&) = delete;
    AllocationBudget& operator=(const AllocationBudget&) = delete;
};

}  // namespace ql
