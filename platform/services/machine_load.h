#pragma once
// How many threads of the whole machine want a core at this moment, for a
// pass that decides how many threads of its own to wake: on a desktop whose
// other programs keep every core busy, a woken thread waits for a core and
// a pass that waits for it is slower than the calling thread alone.

namespace plat {

// The threads on the machine that run or wait to run now, the caller's
// included (the kernel's count of runnable threads); 0 when the system does
// not say.
int runnable_threads();

}  // namespace plat
