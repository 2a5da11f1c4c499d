#pragma once

// A host allocator under the whole library, for test programs that link `counting_allocator`.

namespace vornik::test {

/** Blocks that the library has taken and not given back. */
long live_blocks();

/** Allocations that the library has asked for so far, failed ones included. */
long allocation_count();

/** Lets `successes` more allocations succeed and fails the one after them. A negative count fails none. */
void fail_allocation_after(long successes);

/** Whether the failure asked for by fail_allocation_after() has happened. */
bool allocation_failed();

}  // namespace vornik::test
