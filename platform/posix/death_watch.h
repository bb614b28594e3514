// A child process that outlives the program for one purpose: to undo something the
// program did to shared state (the desktop's display mode) when the program dies in a
// way it cannot handle itself (SIGKILL, the out-of-memory killer).
#pragma once

namespace zv::platform {

// The undo runs in a child forked from a threaded program, so it may only use
// async-signal-safe calls (write, read, poll on descriptors it was given).
using DeathAction = void (*)();

// Forks the watcher; it keeps only the descriptors in keep (besides its pipe) and runs
// action once the program is gone without having called death_watch_stop. False when no
// watcher could be started. A watcher already running is stopped first.
bool death_watch_start(DeathAction action, const int* keep, int keep_count);
// Tells the watcher that nothing needs undoing and waits for it to end.
void death_watch_stop();
// The same from a signal handler: the watcher is told, not waited for.
void death_watch_stop_from_signal();

}  // namespace zv::platform
