// Reading a publish address and choosing the connection for it.
#include "engine/publish_address.h"

#include "platform/ascii_text.h"
#include "platform/curl_remote_folder.h"
#include "platform/file_system.h"
#include "platform/local_remote_folder.h"
#include "platform/user_folders.h"

namespace engine {
namespace {

// Each "%" followed by two hex digits of either case becomes one byte, and every other byte is
// copied unchanged. The result is nullopt when a "%" has fewer than two characters after it or a
// non-hex digit, as in "%2" or "%G1".
std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const auto digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    const int high = digit(text[i + 1]), low = digit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // For example, "%4a" gives 4 × 16 + 10 = 74.
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

// The Folder protocol maps to "file".
const char* SchemeOf(PublishAddress::Protocol protocol) {
  using Protocol = PublishAddress::Protocol;
  switch (protocol) {
    case Protocol::Sftp: return "sftp";
    case Protocol::Ftps: return "ftps";
    case Protocol::Ftp: return "ftp";
    case Protocol::Folder: break;
  }
  return "file";
}

// Unreserved bytes and "/" stay as they are in a path.
bool IsPlainInPath(unsigned char c) { return platform::IsUnreserved(c) || c == '/'; }

}  // namespace

std::string PublishAddressText(const PublishAddress& address) {
  using Protocol = PublishAddress::Protocol;
  std::string text = std::string(SchemeOf(address.protocol)) + "://";
  if (address.protocol != Protocol::Folder) {
    if (!address.user.empty()) text += platform::PercentEncoded(address.user, platform::IsUnreserved) + "@";
    text += address.host;
    if (address.port != 0) text += ":" + std::to_string(address.port);
  }
  const std::string path = address.path.starts_with('/') ? address.path : "/" + address.path;
  return text + platform::PercentEncoded(path, IsPlainInPath);
}

std::optional<PublishAddress> ParsePublishAddress(std::string_view text, std::string& why) {
  using Protocol = PublishAddress::Protocol;
  const std::size_t schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos) {
    why = "give the address as sftp://user@host/path, ftps://…, ftp://… or file:///path";
    return std::nullopt;
  }
  const std::string_view scheme = text.substr(0, schemeEnd);
  PublishAddress address;
  if (scheme == "sftp") address.protocol = Protocol::Sftp;
  else if (scheme == "ftps") address.protocol = Protocol::Ftps;
  else if (scheme == "ftp") address.protocol = Protocol::Ftp;
  else if (scheme == "file") address.protocol = Protocol::Folder;
  else {
    why = "no publishing over " + std::string(scheme) + ": use sftp, ftps, ftp or file";
    return std::nullopt;
  }
  // The authority runs up to the first "/" after the scheme. The rest is the path, and an address
  // with no "/" there gets the path "/".
  std::string_view rest = text.substr(schemeEnd + 3);
  const std::size_t slash = rest.find('/');
  const std::string_view authority = rest.substr(0, slash);
  const std::optional<std::string> path =
      PercentDecoded(slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash));
  if (!path) {
    why = "the path of the address has a broken %-escape";
    return std::nullopt;
  }
  address.path = *path;
  // A file address allows only an empty or "localhost" authority, and it keeps no user or port.
  if (address.protocol == Protocol::Folder) {
    if (!authority.empty() && authority != "localhost") {
      why = "a file:// address names a folder on this machine: file:///path";
      return std::nullopt;
    }
    return address;
  }
  std::string_view hostPart = authority;
  // The last "@" is the one that separates the user from the host, so "a@b@host" gives the user
  // "a@b".
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    const std::string_view userPart = authority.substr(0, at);
    // A colon in the user part would carry a password, so such an address is refused.
    if (userPart.find(':') != std::string_view::npos) {
      why = "leave the password out of the address (it would show in the process list): use GALVORA_PASSWORD "
            "or --password-file";
      return std::nullopt;
    }
    const std::optional<std::string> user = PercentDecoded(userPart);
    if (!user) {
      why = "the user name of the address has a broken %-escape";
      return std::nullopt;
    }
    address.user = *user;
    hostPart = authority.substr(at + 1);
  }
  // The last colon starts the port unless the host ends in "]". This keeps a bracketed IPv6 host
  // such as "[::1]" whole, while "[::1]:2222" gives port 2222 and the host "[::1]" with its
  // brackets.
  if (const std::size_t colon = hostPart.rfind(':'); colon != std::string_view::npos && hostPart.back() != ']') {
    const std::string port(hostPart.substr(colon + 1));
    // Digits only and at most five of them keep stoi from overflowing. "0" is refused, and "00021"
    // is read as 21.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(port) < 1 || std::stoi(port) > 65535) {
      why = "the port of the address must be a number from 1 to 65535";
      return std::nullopt;
    }
    address.port = std::stoi(port);
    hostPart = hostPart.substr(0, colon);
  }
  address.host = std::string(hostPart);
  if (address.host.empty()) {
    why = "the address names no server";
    return std::nullopt;
  }
  return address;
}

platform::PasswordPlace PasswordPlaceOf(const PublishAddress& address) {
  using Protocol = PublishAddress::Protocol;
  platform::PasswordPlace place;
  place.protocol = SchemeOf(address.protocol);
  place.server = address.host;
  // Port 0 means the default: 22 for sftp and 21 for every other protocol.
  place.port = address.port != 0 ? address.port : address.protocol == Protocol::Sftp ? 22 : 21;
  place.user = address.user;
  return place;
}

std::unique_ptr<platform::RemoteFolder> OpenRemoteFolder(const PublishAddress& address, const std::string& password,
                                                         const std::string& acceptedFingerprint) {
  using Protocol = PublishAddress::Protocol;
  // Folder addresses ignore the password and the fingerprint.
  if (address.protocol == Protocol::Folder) return std::make_unique<platform::LocalRemoteFolder>(address.path);
  platform::ServerLogin login;
  login.protocol = address.protocol == Protocol::Sftp   ? platform::ServerLogin::Protocol::Sftp
                   : address.protocol == Protocol::Ftps ? platform::ServerLogin::Protocol::Ftps
                                                        : platform::ServerLogin::Protocol::Ftp;
  login.host = address.host;
  login.port = address.port;
  login.user = address.user;
  login.password = password;
  login.folder = address.path;
  login.acceptedFingerprint = acceptedFingerprint;
  const std::string ssh = platform::HomeFolder() + "/.ssh/";
  login.knownHosts = ssh + "known_hosts";
  // The keys ssh itself tries, newest kind first.
  for (const char* key : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
    // Only key files that exist are offered, in the order listed.
    if (platform::IsRegularFile(ssh + key)) login.privateKeys.push_back(ssh + key);
  }
  // A new host's key goes into known_hosts, which needs its folder.
  if (!acceptedFingerprint.empty()) platform::CreateFolderWithParents(ssh);
  return std::make_unique<platform::CurlRemoteFolder>(std::move(login));
}

}  // namespace engine
