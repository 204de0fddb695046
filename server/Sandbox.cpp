/*
 * Runs a program in a child process under resource limits and collects its standard output. The
 * child restricts itself between fork and exec; the parent first learns over a second pipe whether
 * the network was cut off, then reads output, then reaps the child. Both of these waits share one
 * deadline, and a cancel is reported as timed_out too. A missing network namespace does not stop
 * the run; it only leaves isolated false.
 */
#include "server/Sandbox.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace server {

namespace {

// Sets the soft and the hard limit alike, so a program without privileges cannot raise it again.
void Limit(int resource, rlim_t value) {
  struct rlimit limit {
    value, value
  };
  setrlimit(resource, &limit);
}

}  // namespace

SandboxResult RunSandboxed(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& environment, const SandboxLimits& limits,
                           const std::atomic<bool>* cancel) {
  SandboxResult result;
  // Everything the child needs is made before fork: between fork and exec only system calls.
  std::vector<char*> argv;
  // The pointers borrow from the caller's strings, and execve needs both lists to end in null.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  int out[2];
  int report[2];  // the child writes one byte when it got its own network namespace
  if (pipe2(out, O_CLOEXEC) != 0) return result;
  if (pipe2(report, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return result;
  }
  pid_t pid = fork();
  if (pid < 0) {
    for (int fd : {out[0], out[1], report[0], report[1]}) close(fd);
    return result;
  }
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The child leads a group numbered like its pid, so the kill of -pid below also reaches
    // processes it started.
    setpgid(0, 0);
    // As root a plain network namespace; as a user, one inside a user namespace of its own.
    if (unshare(CLONE_NEWNET) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
      char yes = 1;
      (void)!write(report[1], &yes, 1);
    }
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    Limit(RLIMIT_CPU, static_cast<rlim_t>(limits.cpu_seconds));
    if (limits.memory_bytes > 0) Limit(RLIMIT_AS, static_cast<rlim_t>(limits.memory_bytes));
    Limit(RLIMIT_FSIZE, 64 << 20);
    Limit(RLIMIT_CORE, 0);
    Limit(RLIMIT_NOFILE, 256);
    // Only standard output is collected; input is empty and error output is dropped.
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(out[1], 1);
    dup2(null, 2);
    execve(program.c_str(), argv.data(), envp.data());
    // Reached only when execve fails. _exit skips the exit handlers and buffers copied from the
    // parent.
    _exit(127);
  }
  // While the parent held a write end, its reads would never see the end of the pipe.
  close(out[1]);
  close(report[1]);
  result.started = true;
  char flag = 0;
  // Waits for the byte or for the pipe to close, which exec does through O_CLOEXEC.
  result.isolated = read(report[0], &flag, 1) == 1;
  close(report[0]);

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.wall_seconds);
  char buffer[16 * 1024];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0 || (cancel && *cancel)) {
      result.timed_out = true;
      break;
    }
    pollfd fd{out[0], POLLIN, 0};
    // Waits at most 100 ms at a time so that a cancel is noticed soon.
    int ready = poll(&fd, 1, static_cast<int>(std::min<int64_t>(left, 100)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // Output past the cap is still read but dropped, so the child does not block on a full pipe.
    // With a cap of 1000 and 900 stored, a read of 300 adds 100.
    size_t room = limits.output_bytes - std::min(limits.output_bytes, result.output.size());
    result.output.append(buffer, std::min(room, static_cast<size_t>(got)));
  }
  close(out[0]);
  int status = 0;
  struct rusage usage {};
  // A child that closed its output may still run: it gets what is left of its time.
  for (;;) {
    if (!result.timed_out &&
        (std::chrono::steady_clock::now() >= deadline || (cancel && *cancel))) {
      result.timed_out = true;
    }
    if (result.timed_out) {
      kill(-pid, SIGKILL);
      // Reaches the child even when it is not in that group.
      kill(pid, SIGKILL);
    }
    // After the kill it can wait without a limit; before that it polls, so the deadline and a
    // cancel still count.
    pid_t done = wait4(pid, &status, result.timed_out ? 0 : WNOHANG, &usage);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) break;
    if (done == 0) usleep(2000);
  }
  result.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  // A child ended by a signal leaves exit_code at its initial value.
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

}  // namespace server
