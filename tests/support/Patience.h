#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/foundation/RunLoop.h"

// How long a test waits for what another process does in its own time: a page to load, a page's
// script to answer, a daemon's signal to arrive. CI runs every case at once on a machine that
// other work loads too, so the wait is generous; one that ends on success costs nothing more.
inline constexpr std::chrono::seconds kPatience{30};

// Waits until the condition holds, for as long as the patience lasts; whether it held. This
// thread's main loop turns meanwhile, so what the loop brings (a window's events, a page's answer,
// a bus message) arrives; and what wakes no loop (a file written, a child process ended) is looked
// at again after a few milliseconds at most. For tests and benchmarks only: the program itself
// never waits in a nested loop.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds patience = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // A timer would not do as the wake-up: a test's manual clock holds timers back.
        if (!platform::RunLoop::mainRunLoop().iterate(false))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
