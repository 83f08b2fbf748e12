#include "guard_pages.h"

#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace zel_runtime::guard_pages {

namespace {

// Watched pages in slots [0, sUsed); 0 marks a free slot. Written under
// the runtime's mutex, read by the handler, which takes no lock. The
// capacity is past what the host's map count allows in allocations.
constexpr size_t kSlots = size_t(1) << 16;
std::atomic<uintptr_t> sPages[kSlots];
std::atomic<bool> sOpened[kSlots];
std::atomic<size_t> sUsed{0};
std::atomic<size_t> sOpenedCount{0};

std::atomic<uintptr_t> sHitAddress{0};
std::atomic<bool> sHitWrite{false};

uintptr_t sPageSize = 0;
struct sigaction sPrevious;

bool isWrite(void* context) {
#if defined(__x86_64__)
    // Bit 1 of the page-fault error code: the access was a write.
    return (static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_ERR] & 2) != 0;
#else
    (void)context;
    return false;
#endif
}

void passOn(int signal, siginfo_t* info, void* context) {
    if (sPrevious.sa_flags & SA_SIGINFO) {
        sPrevious.sa_sigaction(signal, info, context);
    } else if (sPrevious.sa_handler != SIG_DFL && sPrevious.sa_handler != SIG_IGN) {
        sPrevious.sa_handler(signal);
    } else {
        // Back to the default action; the access faults again and ends
        // the process as it would have without this handler.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signal, &fallback, nullptr);
    }
}

void onFault(int signal, siginfo_t* info, void* context) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
    const uintptr_t page = address & ~(sPageSize - 1);
    const size_t used = sUsed.load(std::memory_order_acquire);
    for (size_t i = 0; i < used; ++i) {
        if (sPages[i].load(std::memory_order_relaxed) != page) continue;
        uintptr_t none = 0;
        if (sHitAddress.compare_exchange_strong(none, address)) {
            sHitWrite.store(isWrite(context));
        }
        // Let the access through; takeHit closes the page again.
        if (!sOpened[i].exchange(true)) sOpenedCount.fetch_add(1);
        mprotect(reinterpret_cast<void*>(page), sPageSize, PROT_READ | PROT_WRITE);
        return;
    }
    passOn(signal, info, context);
}

void install() {
    sPageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = &onFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &sPrevious);
}

}  // namespace

size_t pageSize() {
    static const size_t size = size_t(sysconf(_SC_PAGESIZE));
    return size;
}

bool watch(void* page) {
    static std::once_flag installed;
    std::call_once(installed, install);
    if (mprotect(page, pageSize(), PROT_NONE) != 0) return false;
    const size_t used = sUsed.load();
    size_t slot = 0;
    while (slot < used && sPages[slot].load() != 0) ++slot;
    if (slot == kSlots) return true;  // unwatched: an access ends the process
    sPages[slot].store(reinterpret_cast<uintptr_t>(page));
    if (slot == used) sUsed.store(used + 1, std::memory_order_release);
    return true;
}

void unwatch(void* page) {
    const uintptr_t value = reinterpret_cast<uintptr_t>(page);
    const size_t used = sUsed.load();
    for (size_t slot = 0; slot < used; ++slot) {
        if (sPages[slot].load() != value) continue;
        sPages[slot].store(0);
        if (sOpened[slot].exchange(false)) sOpenedCount.fetch_sub(1);
        break;
    }
    size_t top = sUsed.load();
    while (top > 0 && sPages[top - 1].load() == 0) --top;
    sUsed.store(top, std::memory_order_release);
}

Hit takeHit() {
    Hit hit;
    if (sOpenedCount.load() == 0 && sHitAddress.load() == 0) return hit;
    const size_t used = sUsed.load();
    for (size_t slot = 0; slot < used && sOpenedCount.load() > 0; ++slot) {
        if (!sOpened[slot].exchange(false)) continue;
        mprotect(reinterpret_cast<void*>(sPages[slot].load()), pageSize(), PROT_NONE);
        sOpenedCount.fetch_sub(1);
    }
    hit.address = sHitAddress.exchange(0);
    hit.any = hit.address != 0;
    hit.write = sHitWrite.load();
    return hit;
}

}  // namespace zel_runtime::guard_pages
