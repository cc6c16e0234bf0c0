// This test program replaces the global operator new so that a test can count the allocations
// of the calling thread and make one of them fail with std::bad_alloc.
#pragma once

#include <cstddef>

class AllocationProbe {
  public:
    // `failAt`: the index (from 0) of the allocation on this thread that throws; -1 for none.
    explicit AllocationProbe(long failAt = -1);
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    long count() const;  // allocations attempted on this thread since construction
};
