// Starting desktop helpers without a shell and without keeping a child around:
// a double fork hands the helper to init, so no zombie is left and no signal
// of ours reaches it.
#include "platform/shell.h"

#include <sys/wait.h>
#include <cerrno>
#include <unistd.h>

namespace platform {

void StartDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return;
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) return;
  if (child == 0) {
    ::setsid();
    if (::fork() == 0) {
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

void OpenWithDesktop(const std::string& target) { StartDetached({"xdg-open", target}); }

}  // namespace platform
