/*
 * Starts a program as a child process with its output redirected, waits for it, and reports
 * whether it exited with 0 and its peak resident memory. RunCurl runs curl silently on the given
 * addresses through it.
 */
#include "ChildRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ChildRun RunProgram(const std::vector<std::string>& arguments, const std::string& outputPath) {
  // The copy gives argv mutable char pointers that stay valid through the spawn; argv ends with
  // the null that exec requires.
  std::vector<std::string> storage = arguments;
  std::vector<char*> argv;
  argv.reserve(storage.size() + 1);
  for (std::string& argument : storage) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output goes to outputPath, truncated, or is discarded when the path is empty;
  // standard error is always discarded.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                   outputPath.empty() ? "/dev/null" : outputPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawnp looks argv[0] up on PATH.
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ChildRun run;
  // A failed spawn or wait returns the default ChildRun unchanged.
  if (started != 0) return run;
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) != pid) return run;
  // Only a normal exit with status 0 succeeds; death by a signal does not.
  run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // On Linux ru_maxrss is given in kilobytes.
  run.peakResidentKiB = usage.ru_maxrss;
  return run;
}

bool RunCurl(const std::vector<std::string>& addresses) {
  std::vector<std::string> arguments{"curl", "-s"};
  arguments.insert(arguments.end(), addresses.begin(), addresses.end());
  return RunProgram(arguments).succeeded;
}
