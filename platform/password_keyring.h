// The desktop's keyring (the Secret Service over D-Bus, through libsecret):
// where a publishing password is kept when the user asks for it, so that it
// never lands in a project file, a settings file or on a command line.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

// Which password: one per protocol, server, port and user.
struct PasswordPlace {
  std::string protocol;
  std::string server;
  int port = 0;
  std::string user;
};

// The keyring cannot be reached (no session bus, no Secret Service) or
// refused the request (locked and not unlocked by the user).
class KeyringError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The kept password, or nothing when none is kept for `place`.
std::optional<std::string> LookupPassword(const PasswordPlace& place);
// Keeps `password` for `place` in the default collection, replacing an older one.
void StorePassword(const PasswordPlace& place, const std::string& password);
// Removes the password kept for `place`; none kept is no failure.
void ForgetPassword(const PasswordPlace& place);

}  // namespace platform
