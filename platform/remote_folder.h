// A folder on the user's web space, as publishing sees it: files are put
// under a temporary name and renamed into place, so that a visitor never
// fetches half a file. Paths are relative to the folder, with "/".
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

// A failure of one operation. `fatal` when nothing more can be done over this
// connection (it is gone, the login was refused); otherwise only the file failed.
class RemoteError : public std::runtime_error {
 public:
  RemoteError(const std::string& what, bool fatal, std::string unknownKey = {})
      : std::runtime_error(what), fatal_(fatal), unknownKey_(std::move(unknownKey)) {}
  bool fatal() const { return fatal_; }
  // The key of a server nobody has accepted yet ("SHA256:…" or "sha256//…"),
  // for the user to accept; empty for every other failure.
  const std::string& unknownKey() const { return unknownKey_; }

 private:
  bool fatal_;
  std::string unknownKey_;
};

class RemoteFolder {
 public:
  virtual ~RemoteFolder() = default;
  // Makes sure the folder itself exists; throws a fatal RemoteError when it
  // cannot be reached or made.
  virtual void Open() = 0;
  // The whole file, or nothing when there is none.
  virtual std::optional<std::string> Read(const std::string& path) = 0;
  // `localPath`'s bytes to `path`, folders made as needed, through a temporary name.
  virtual void Put(const std::string& localPath, const std::string& path) = 0;
  // `bytes` to `path`, through a temporary name.
  virtual void Write(const std::string& path, const std::string& bytes) = 0;
  // Removes the file; one that is already gone is no failure.
  virtual void Remove(const std::string& path) = 0;
  // Every file below the folder with its size.
  virtual std::map<std::string, std::int64_t> List() = 0;
};

}  // namespace platform
