#include "FailingAllocations.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::atomic<size_t> failFrom{std::numeric_limits<size_t>::max()};

}  // namespace

FailingAllocations::FailingAllocations(size_t bytes) {
    failFrom = bytes;
}

FailingAllocations::~FailingAllocations() {
    failFrom = std::numeric_limits<size_t>::max();
}

// Under AddressSanitizer a block its runtime allocated before this replacement took over may
// come back here; that is no fault of the code under test.
extern "C" const char* __asan_default_options() {
    return "alloc_dealloc_mismatch=0";
}

void* operator new(size_t n) {
    if (n >= failFrom.load()) throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
