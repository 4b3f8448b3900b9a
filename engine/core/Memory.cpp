#include "engine/core/Memory.h"

#include <cstdlib>  // tells which C library this is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/scene/Startup.h"

namespace engine::memory {

void returnFreed() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine::memory

// Every thread that allocates would otherwise get a heap of its own, each keeping what it has
// freed; the software GPU alone starts one thread per processor. Two heaps are plenty for a
// game whose threads allocate little.
ENGINE_STARTUP(HeapArenas) {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}
