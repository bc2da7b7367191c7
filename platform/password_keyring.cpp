// libsecret's simple password calls. They run their own main loop, so they
// may be called from any thread; each call waits for the Secret Service.
//
// libsecret is opened when a password is first asked for, not linked: it
// brings GIO, whose start-up reads the system's mount tables, and every
// galvora-cli call would pay for that.
#include "platform/password_keyring.h"

#include <dlfcn.h>
#include <libsecret/secret.h>

#include <memory>
#include <type_traits>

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

// The library's calls, found once; the library then stays for the process.
struct Secret {
  decltype(&secret_password_lookup_sync) lookup = nullptr;
  decltype(&secret_password_store_sync) store = nullptr;
  decltype(&secret_password_clear_sync) clear = nullptr;
  decltype(&secret_password_free) freePassword = nullptr;
  decltype(&g_error_free) freeError = nullptr;
};

const Secret& Library() {
  static const Secret secret = [] {
    Secret found;
    void* library = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return found;
    const auto symbol = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
    };
    symbol(found.lookup, "secret_password_lookup_sync");
    symbol(found.store, "secret_password_store_sync");
    symbol(found.clear, "secret_password_clear_sync");
    symbol(found.freePassword, "secret_password_free");
    symbol(found.freeError, "g_error_free");  // GLib's, loaded with libsecret
    return found;
  }();
  if (!secret.lookup || !secret.store || !secret.clear || !secret.freePassword || !secret.freeError) {
    throw KeyringError("the keyring cannot be used: libsecret is not installed");
  }
  return secret;
}

struct ErrorFree {
  void operator()(GError* error) const { Library().freeError(error); }
};
using ErrorHandle = std::unique_ptr<GError, ErrorFree>;

// Wipes the password's memory when it goes.
struct PasswordFree {
  void operator()(gchar* password) const { Library().freePassword(password); }
};
using PasswordHandle = std::unique_ptr<gchar, PasswordFree>;

[[noreturn]] void Fail(const char* doing, GError* raw) {
  const ErrorHandle error(raw);
  throw KeyringError(std::string(doing) + ": " + (error ? error->message : "no answer from the keyring"));
}

}  // namespace

std::optional<std::string> LookupPassword(const PasswordPlace& place) {
  GError* error = nullptr;
  const PasswordHandle password(Library().lookup(&Schema(), nullptr, &error, "protocol", place.protocol.c_str(),
                                                 "server", place.server.c_str(), "port", place.port, "user",
                                                 place.user.c_str(), nullptr));
  if (error) Fail("the keyring cannot be read", error);
  if (!password) return std::nullopt;
  return std::string(password.get());
}

void StorePassword(const PasswordPlace& place, const std::string& password) {
  const std::string label = "Galvora: " + place.user + "@" + place.server;
  GError* error = nullptr;
  const gboolean stored = Library().store(&Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(),
                                          nullptr, &error, "protocol", place.protocol.c_str(), "server",
                                          place.server.c_str(), "port", place.port, "user", place.user.c_str(),
                                          nullptr);
  if (error || !stored) Fail("the password cannot be kept in the keyring", error);
}

void ForgetPassword(const PasswordPlace& place) {
  GError* error = nullptr;
  Library().clear(&Schema(), nullptr, &error, "protocol", place.protocol.c_str(), "server", place.server.c_str(),
                  "port", place.port, "user", place.user.c_str(), nullptr);
  if (error) Fail("the password cannot be removed from the keyring", error);
}

}  // namespace platform
