#pragma once

#include <chrono>
#include <functional>

#include "platform/foundation/RunLoop.h"

// How long a test waits for what another process does in its own time: a page to load, a page's
// script to answer, a daemon's signal to arrive. CI runs every case at once on a machine that
// other work loads too, so the wait is generous; one that ends on success costs nothing more.
inline constexpr std::chrono::seconds kPatience{30};

// Waits until the condition holds, for as long as the patience lasts; whether it held. The wait
// is in this thread's main loop, so the condition is looked at again as soon as the loop brings
// anything (a window's events, a page's answer, a bus message); what wakes no loop (a file
// written, a child process ended) is looked at again within a few milliseconds. For tests and
// benchmarks only: the program itself never waits in a nested loop.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds patience = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        platform::RunLoop::mainRunLoop().iterateWaitingAtMost(2);
    }
    return true;
}
