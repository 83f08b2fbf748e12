// Inaccessible pages after the device allocations, watched by a SIGSEGV
// handler: an access to one is recorded and let through instead of ending
// the process, so that the runtime can report it as an illegal address.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zel_runtime::guard_pages {

size_t pageSize();

// Makes the page at `page` inaccessible and watches it. Installs the
// handler on first use. False if the page cannot be protected.
bool watch(void* page);
// Stops watching the page (which the caller then unmaps).
void unwatch(void* page);

// The first access to a watched page since the last take; the pages the
// handler opened are made inaccessible again.
struct Hit {
    bool any = false;
    uintptr_t address = 0;
    bool write = false;  // known on x86-64 only; false elsewhere
};
Hit takeHit();

}  // namespace zel_runtime::guard_pages
