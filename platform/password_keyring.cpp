// libsecret's simple password calls. They run their own main loop, so they
// may be called from any thread; each call waits for the Secret Service.
#include "platform/password_keyring.h"

#include <libsecret/secret.h>

#include <memory>

namespace platform {
namespace {

const SecretSchema& Schema() {
  static const SecretSchema schema = {
      "org.ostrel.Galvora.PublishPassword",
      SECRET_SCHEMA_NONE,
      {{"protocol", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"port", SECRET_SCHEMA_ATTRIBUTE_INTEGER},
       {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return schema;
}

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorHandle = std::unique_ptr<GError, ErrorFree>;

// Wipes the password's memory when it goes.
struct PasswordFree {
  void operator()(gchar* password) const { secret_password_free(password); }
};
using PasswordHandle = std::unique_ptr<gchar, PasswordFree>;

[[noreturn]] void Fail(const char* doing, GError* raw) {
  const ErrorHandle error(raw);
  throw KeyringError(std::string(doing) + ": " + (error ? error->message : "no answer from the keyring"));
}

}  // namespace

std::optional<std::string> LookupPassword(const PasswordPlace& place) {
  GError* error = nullptr;
  const PasswordHandle password(secret_password_lookup_sync(
      &Schema(), nullptr, &error, "protocol", place.protocol.c_str(), "server", place.server.c_str(), "port",
      place.port, "user", place.user.c_str(), nullptr));
  if (error) Fail("the keyring cannot be read", error);
  if (!password) return std::nullopt;
  return std::string(password.get());
}

void StorePassword(const PasswordPlace& place, const std::string& password) {
  const std::string label = "Galvora: " + place.user + "@" + place.server;
  GError* error = nullptr;
  const gboolean stored = secret_password_store_sync(
      &Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr, &error, "protocol",
      place.protocol.c_str(), "server", place.server.c_str(), "port", place.port, "user", place.user.c_str(),
      nullptr);
  if (error || !stored) Fail("the password cannot be kept in the keyring", error);
}

void ForgetPassword(const PasswordPlace& place) {
  GError* error = nullptr;
  secret_password_clear_sync(&Schema(), nullptr, &error, "protocol", place.protocol.c_str(), "server",
                             place.server.c_str(), "port", place.port, "user", place.user.c_str(), nullptr);
  if (error) Fail("the password cannot be removed from the keyring", error);
}

}  // namespace platform
