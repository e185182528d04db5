/*
 * Runs code in a child process and gathers its output and exit state. RunForked and
 * RunInFreshProcess each hand Spawn what the child is to do; Spawn forks with stdout and stderr on
 * two pipes, and Collect drains them before it waits for the child. The scenario travels to a
 * fresh process in an environment variable, which IsChild reads there.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace oxtest {

namespace {

const char kScenarioVariable[] = "OX_CHILD_SCENARIO";

// Reads both pipes to their end, then reaps the child.
ChildResult Collect(pid_t pid, int outFd, int errFd) {
  ChildResult r;
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  int open = 2;
  char buf[4096];
  // Both pipes are served together, since a child blocked on a full stderr would never finish
  // stdout. A finished pipe gets fd -1, which poll ignores.
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        (i == 0 ? r.out : r.err).append(buf, size_t(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  r.exited = WIFEXITED(status);
  r.status = r.exited ? WEXITSTATUS(status) : WIFSIGNALED(status) ? WTERMSIG(status) : -1;
  return r;
}

template <class Child>
ChildResult Spawn(Child child) {
  int out[2], err[2];
  if (pipe(out) != 0) return {};
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return {};
  }
  // Otherwise text still buffered here would be copied by the fork and written twice.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    close(err[0]);
    close(err[1]);
    child();
    _exit(127);
  }
  // While the parent holds a write end, its reads never reach end of file.
  close(out[1]);
  close(err[1]);
  return Collect(pid, out[0], err[0]);
}

}  // namespace

ChildResult RunForked(const std::function<int()>& body) {
  return Spawn([&] {
    int code = body();
    std::fflush(nullptr);
    std::exit(code);
  });
}

ChildResult RunInFreshProcess(const std::string& testName, const std::string& scenario) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  // readlink adds no null; the spare byte is for it.
  if (n <= 0) return {};
  self[n] = 0;
  std::string filter = "--gtest_filter=" + testName;
  return Spawn([&] {
    setenv(kScenarioVariable, scenario.c_str(), 1);
    char* argv[] = {self, const_cast<char*>(filter.c_str()), const_cast<char*>("--gtest_brief=1"), nullptr};
    execv(self, argv);
  });
}

bool IsChild(const std::string& scenario) {
  const char* s = std::getenv(kScenarioVariable);
  return s && scenario == s;
}

}  // namespace oxtest
