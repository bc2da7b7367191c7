// A folder on a server, reached over SFTP or FTP (with or without TLS)
// through libcurl. One connection, reused from operation to operation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/remote_folder.h"

namespace platform {

struct ServerLogin {
  enum class Protocol { Sftp, Ftps, Ftp };
  Protocol protocol = Protocol::Sftp;
  std::string host;
  std::int32_t port = 0;  // 0: the protocol's own
  std::string user;
  std::string password;  // empty: keys (SFTP) or anonymous (FTP)
  std::string folder;    // the site's folder on the server, absolute for SFTP
  // SFTP: the user's known hosts file and private keys, as ssh finds them.
  std::string knownHosts;
  std::vector<std::string> privateKeys;
  // A server key ("SHA256:…") or certificate fingerprint the user accepted.
  std::string acceptedFingerprint;
};

class CurlRemoteFolder : public RemoteFolder {
 public:
  explicit CurlRemoteFolder(ServerLogin login);
  ~CurlRemoteFolder() override;
  void Open() override;
  std::optional<std::string> Read(const std::string& path) override;
  void Put(const std::string& localPath, const std::string& path) override;
  void Write(const std::string& path, const std::string& bytes) override;
  void Remove(const std::string& path) override;
  std::map<std::string, std::int64_t> List() override;

  struct Connection;

 private:
  void Upload(const std::string& path, const std::function<std::size_t(char*, std::size_t)>& read,
              std::int64_t size);
  std::unique_ptr<Connection> connection_;
};

}  // namespace platform
