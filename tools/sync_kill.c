// Preloaded into the game by the win kill loop (tests/persistence/win_kill_test.cpp):
// counts the process's fsync and fdatasync calls from its start and
//   CP_SYNC_KILL_AT=N  kills the process with SIGKILL just before its N-th sync;
//   CP_SYNC_LOG=FILE   writes a line per sync: its number, the seconds since the
//                      start and the file synced.
// Nothing else changes: every call goes on to the C library's own.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static long syncs;
static long killAt;
static int logFd = -1;
static struct timespec started;

__attribute__((constructor)) static void Start(void) {
  clock_gettime(CLOCK_MONOTONIC, &started);
  const char* at = getenv("CP_SYNC_KILL_AT");
  killAt = at ? atol(at) : 0;
  const char* log = getenv("CP_SYNC_LOG");
  if (log) logFd = open(log, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
}

static void BeforeSync(int fd) {
  const long n = __atomic_add_fetch(&syncs, 1, __ATOMIC_SEQ_CST);
  if (logFd >= 0) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double t = (double)(now.tv_sec - started.tv_sec) + (double)(now.tv_nsec - started.tv_nsec) / 1e9;
    char link[64], target[512];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t len = readlink(link, target, sizeof target - 1);
    target[len > 0 ? len : 0] = '\0';
    dprintf(logFd, "%ld %.6f %s\n", n, t, target);
  }
  if (killAt > 0 && n == killAt) kill(getpid(), SIGKILL);
}

int fsync(int fd) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  BeforeSync(fd);
  return real(fd);
}

int fdatasync(int fd) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
  BeforeSync(fd);
  return real(fd);
}
