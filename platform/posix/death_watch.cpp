#include "platform/posix/death_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace zv::platform {

namespace {

constexpr char STOP = 's';
// Without close_range the watcher closes descriptors one by one up to this many.
constexpr int CLOSE_LIMIT = 65536;

std::atomic<int> stop_fd{-1};
pid_t watcher = -1;

bool kept(int fd, const int* keep, int keep_count) {
  return std::find(keep, keep + keep_count, fd) != keep + keep_count;
}

// Everything the program held stays open only as long as the program: a watcher holding
// its X connection or its output pipe would keep them alive past its death.
void close_others(int pipe_fd, const int* keep, int keep_count, int limit) {
  for (int fd = 0; fd < limit; ++fd) {
    if (fd != pipe_fd && !kept(fd, keep, keep_count)) close(fd);
  }
}

[[noreturn]] void watch(int pipe_fd, DeathAction action) {
  // The program's own handlers (and a terminal's Ctrl+C to the whole group) are not ours.
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGPIPE}) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(s, &ignore, nullptr);
  }
  char byte = 0;
  ssize_t n;
  do n = read(pipe_fd, &byte, 1);
  while (n < 0 && errno == EINTR);
  // End of file without the stop byte: the program is gone and did not say it was done.
  if (n == 0) action();
  _exit(0);
}

}  // namespace

bool death_watch_start(DeathAction action, const int* keep, int keep_count) {
  death_watch_stop();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  rlimit limit{};
  const int close_limit =
      getrlimit(RLIMIT_NOFILE, &limit) == 0 ? static_cast<int>(std::min<rlim_t>(limit.rlim_cur, CLOSE_LIMIT)) : 1024;
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (child == 0) {
    close(fds[1]);
    close_others(fds[0], keep, keep_count, close_limit);
    watch(fds[0], action);
  }
  close(fds[0]);
  watcher = child;
  stop_fd.store(fds[1]);
  return true;
}

void death_watch_stop_from_signal() {
  const int fd = stop_fd.exchange(-1);
  if (fd < 0) return;
  ssize_t ignored = write(fd, &STOP, 1);
  (void)ignored;
  close(fd);
}

void death_watch_stop() {
  death_watch_stop_from_signal();
  if (watcher > 0) {
    while (waitpid(watcher, nullptr, 0) < 0 && errno == EINTR) {
    }
    watcher = -1;
  }
}

}  // namespace zv::platform
