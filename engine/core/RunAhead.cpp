/*
 * Runs one job at a time, on a thread or inline.
 */
#include "engine/core/RunAhead.h"

#include <utility>

namespace engine {

void RunAhead::Start(std::function<void()> work) {
    // Assigning over a joinable std::thread would end the program, so join first.
    Wait();
    started_ = true;
#ifdef RUN_AHEAD_INLINE
    work();
#else
    thread_ = std::thread(std::move(work));
#endif
}

bool RunAhead::OnThreads() {
#ifdef RUN_AHEAD_INLINE
    return false;
#else
    return true;
#endif
}

void RunAhead::Wait() {
    if (thread_.joinable()) thread_.join();
    started_ = false;
}

} // namespace engine
