#pragma once

namespace norva::apps {

// Qt scales and converts large images on threads of its global pool and
// waits for them. A thread it cannot start (the address space is at its
// limit) takes its piece of work with it, and the wait never ends. So a
// program that paints images starts the pool's threads here, while there is
// room, with small stacks and no expiry, and caps the pool at them: later
// work goes to these threads and no thread is ever started mid-paint. The
// process's threads then share one malloc arena.
//
// False when the threads could not all be started: the program then has
// too little memory to paint and says so. Only for programs that own their
// process; the module inside a host leaves the host's pool alone.
bool startImageThreads();

}  // namespace norva::apps
