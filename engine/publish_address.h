// Where a site is published, as galvora-cli takes it: sftp://user@host:port/path,
// ftps://…, ftp://… or file:///path.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/password_keyring.h"
#include "platform/remote_folder.h"

namespace engine {

struct PublishAddress {
  enum class Protocol { Sftp, Ftps, Ftp, Folder };
  Protocol protocol = Protocol::Folder;
  std::string user;  // percent-decoded
  std::string host;
  std::int32_t port = 0;  // 0: the protocol's own
  std::string path;       // percent-decoded; absolute for a folder
};

// Nothing, with `why` set, for an address that names no place to publish to.
// A password in the address is refused: it would show in the process list.
std::optional<PublishAddress> ParsePublishAddress(std::string_view text, std::string& why);

// The address as text, as ParsePublishAddress reads it back: the user and the
// path percent-encoded where needed.
std::string PublishAddressText(const PublishAddress& address);

// Where the keyring keeps the password for `address`: the port as the
// connection uses it, so that "sftp://host" and "sftp://host:22" share it.
platform::PasswordPlace PasswordPlaceOf(const PublishAddress& address);

// The connection to the place. SFTP checks the server's key against the
// user's known hosts as ssh does and logs in with the user's keys (or the ssh
// agent) or the password; `acceptedFingerprint` lets a new server in.
std::unique_ptr<platform::RemoteFolder> OpenRemoteFolder(const PublishAddress& address, const std::string& password,
                                                         const std::string& acceptedFingerprint = {});

}  // namespace engine
