// Hands a file, folder or address to the desktop (xdg-open), as the user's
// file manager or browser would open it. Never goes through a shell.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Starts `argv` detached (no zombie, no wait for it); the result is ignored.
void StartDetached(const std::vector<std::string>& argv);

void OpenWithDesktop(const std::string& target);

}  // namespace platform
