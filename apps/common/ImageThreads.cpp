#include "ImageThreads.h"

#include <malloc.h>

#include <memory>

#include <QSemaphore>
#include <QThreadPool>

namespace norva::apps {

namespace {

// Enough to share a page's scaling; each thread's stack is small, since
// the scaling runs no deep calls.
constexpr int kThreads = 2;
constexpr uint kStackBytes = 256 * 1024;

}  // namespace

bool startImageThreads() {
    // A thread's first allocation would reserve it an arena of its own
    // (64 MB of address space on 64 bits), which under a limit is taken from
    // the painting itself: these threads allocate from the main one.
    ::mallopt(M_ARENA_MAX, 1);
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setStackSize(kStackBytes);
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(kThreads);
    // Each task holds its thread until all have started, so every one of
    // them gets a thread of its own; the semaphores outlive this call in
    // case a task starts late.
    auto started = std::make_shared<QSemaphore>(), release = std::make_shared<QSemaphore>(),
         finished = std::make_shared<QSemaphore>();
    for (int i = 0; i < kThreads; ++i)
        pool->start([started, release, finished] {
            started->release();
            release->acquire();
            finished->release();
        });
    const bool all = started->tryAcquire(kThreads, 10000);
    release->release(kThreads);
    return all && finished->tryAcquire(kThreads, 10000);
}

}  // namespace norva::apps
