// The publish step of galvora-cli. The password comes from a file, the
// environment or the desktop's keyring, never from the command line, where
// every user of the machine sees it.
#include "cli/publish_step.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "cli/cli_run.h"
#include "engine/publish.h"
#include "model/project.h"
#include "platform/document_file.h"

namespace cli {
namespace {

// Sources are tried in order: --password-file, then GALVORA_PASSWORD, then, except for folder
// addresses, the keyring. A folder address needs no password and gets an empty one.
std::string Password(const CommandLine& line, const engine::PublishAddress& address) {
  if (const auto file = line.Value("password-file")) {
    // At most 64 KiB is read. Only the first line is kept, and a trailing '\r' from a CRLF file is
    // dropped, so "secret\r\nmore" gives "secret". With no '\n', the whole text is used.
    const platform::DocumentRead read = platform::ReadDocument(*file, 64 * 1024);
    if (read.problem != platform::DocumentRead::Problem::None)
      throw UsageError("cannot read the password file " + *file);
    std::string password = read.bytes.substr(0, read.bytes.find('\n'));
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return password;
  }
  // A set variable wins even when it is empty.
  if (const char* password = std::getenv("GALVORA_PASSWORD")) return password;
  if (address.protocol == engine::PublishAddress::Protocol::Folder) return {};
  // A desktop without a keyring is no failure: the server then says whether
  // it needs a password.
  try {
    // A keyring with no entry gives an empty password.
    return platform::LookupPassword(engine::PasswordPlaceOf(address)).value_or("");
  } catch (const platform::KeyringError&) {
    return {};
  }
}

}  // namespace

// --publish comes before the address the project keeps; that address is used only with
// --publish-only.
std::optional<engine::PublishAddress> PublishAddressOf(const CommandLine& line, CProject& project) {
  std::optional<std::string> text = line.Value("publish");
  if (!text && line.Has("publish-only")) {
    if (project.publishAddress.empty()) throw UsageError("--publish-only needs --publish URL (the project keeps none)");
    text = project.publishAddress;
  }
  if (!text) return std::nullopt;
  std::string why;
  std::optional<engine::PublishAddress> address = engine::ParsePublishAddress(*text, why);
  // The project keeps the text only after it parses, so a bad address does not replace the one
  // kept before.
  if (!address) throw UsageError("--publish " + *text + ": " + why);
  project.publishAddress = *text;
  return address;
}

int PublishSite(const CommandLine& line, const engine::PublishAddress& address, const std::string& siteFolder,
                bool quiet) {
  // The password and accepted host key are looked up once; the reconnect callback below reuses
  // them.
  const std::string password = Password(line, address);
  const std::string accepted = line.Value("accept-host-key").value_or("");
  std::unique_ptr<platform::RemoteFolder> remote;
  try {
    if (address.protocol == engine::PublishAddress::Protocol::Ftp) {
      std::fprintf(stderr, "warning: plain FTP sends the password and every file unencrypted; use sftp:// or "
                           "ftps:// where the server offers it\n");
    }
    remote = engine::OpenRemoteFolder(address, password, accepted);
  } catch (const platform::RemoteError& error) {
    std::fprintf(stderr, "galvora-cli: cannot publish: %s\n", error.what());
    return kExitUsage;
  }
  const bool showProgress = !quiet;
  // The flag is const and stays false, so this call never cancels the publish.
  const std::atomic<bool> cancel{false};
  const engine::PublishResult result = engine::Publish(
      siteFolder, *remote,
      [&](const engine::PublishProgress& progress) {
        if (showProgress) {
          // done + 1 is the 1-based position of the file now being sent.
          std::fprintf(stderr, "publishing %lld/%lld %s\n", static_cast<long long>(progress.done + 1),
                       static_cast<long long>(progress.total), progress.path.c_str());
        }
      },
      cancel, [&] { return engine::OpenRemoteFolder(address, password, accepted); });
  for (const std::string& notice : result.notices) std::fprintf(stderr, "warning: %s\n", notice.c_str());
  // Notices are printed before this check, so they show even when no connection was made.
  if (result.outcome == engine::PublishResult::Outcome::NotConnected) {
    std::fprintf(stderr, "galvora-cli: cannot publish: %s\n", result.error.c_str());
    return kExitUsage;
  }
  for (const std::string& failure : result.failures) std::fprintf(stderr, "warning: not published %s\n", failure.c_str());
  if (!result.stopped.empty()) std::fprintf(stderr, "galvora-cli: the publish stopped: %s\n", result.stopped.c_str());
  std::printf("Published: %s\n", engine::PublishSummaryEnglish(result.counts).c_str());
  // Every outcome other than Done, a stopped publish included, gives kExitSomeFailed.
  return result.outcome == engine::PublishResult::Outcome::Done ? kExitSuccess : kExitSomeFailed;
}

}  // namespace cli
