/*
 * Sends global new through Allocate, which counts and can fail requests while a probe is active on
 * the calling thread. The state is per thread, not per probe, so probes on one thread must not
 * overlap. Memory comes from malloc, hence free in each delete.
 */
#include "AllocationProbe.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool active = false;
thread_local long attempts = 0;
thread_local long failAtIndex = -1;

void* Allocate(std::size_t size) {
    // The failing request is counted too, and only that one fails: with index 0 the second request
    // succeeds. Index -1 never matches.
    if (active && attempts++ == failAtIndex) throw std::bad_alloc();
    // malloc(0) may return null, which would look like exhaustion, so one byte is requested
    // instead.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

AllocationProbe::AllocationProbe(long failAt) {
    attempts = 0;
    failAtIndex = failAt;
    active = true;
}

AllocationProbe::~AllocationProbe() {
    active = false;
    failAtIndex = -1;
}

long AllocationProbe::count() const {
    return attempts;
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
