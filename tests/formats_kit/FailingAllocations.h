// This test program replaces the global operator new so that a test can make every allocation
// of a size or more fail with std::bad_alloc. The replacement lives in a file of its own, where
// no caller sees how the memory it hands out is freed.
#pragma once

#include <cstddef>

// Allocations of `bytes` or more fail while one of these lives.
class FailingAllocations {
  public:
    explicit FailingAllocations(size_t bytes);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};
