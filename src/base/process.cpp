/*
 * Starts a child program with its standard error redirected into a file, blocks until it ends, and
 * turns failure into an exception.
 */
#include "base/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/format.h"
#include "base/text.h"

namespace qf {

void RunProgram(std::vector<std::string> arguments, const Path& log) {
  std::vector<char*> argv;
  // These pointers lead into `arguments`, so its strings must stay unchanged until the spawn.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  const int failure = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failure != 0) throw FileError("run", arguments[0], failure);

  int status = 0;
  // A signal may interrupt the wait while the child still runs; EINTR waits again.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw FileError("wait for", arguments[0], errno);
  }
  // A death by signal is non-zero too.
  if (status != 0) throw Error(Format("{0} failed: {1}", arguments[0], Trim(ReadFile(log).value_or(""))));
}

}  // namespace qf
