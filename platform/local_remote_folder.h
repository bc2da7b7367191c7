// Publishing to a local or mounted folder (a NAS share): the same steps as to
// a server, done with the file system.
#pragma once

#include "platform/remote_folder.h"

namespace platform {

class LocalRemoteFolder : public RemoteFolder {
 public:
  explicit LocalRemoteFolder(std::string root);
  void Open() override;
  std::optional<std::string> Read(const std::string& path) override;
  void Put(const std::string& localPath, const std::string& path) override;
  void Write(const std::string& path, const std::string& bytes) override;
  void Remove(const std::string& path) override;
  std::map<std::string, std::int64_t> List() override;

 private:
  std::string Full(const std::string& path) const;
  std::string root_;  // ends with "/"
};

}  // namespace platform
