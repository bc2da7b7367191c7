// Publishing a built site to the user's web space: only new and changed files
// travel, pictures and resources before the pages that show them and the first
// page last, and files an earlier publish put there that the site no longer
// has are removed at the end. A manifest beside the site on the server records
// what is there, updated as uploads finish, so an interrupted publish resumes.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/remote_folder.h"

namespace engine {

struct PublishCounts {
  std::int64_t uploaded = 0, removed = 0, unchanged = 0;
};

struct PublishResult {
  enum class Outcome { Done, SomeFailed, NotConnected };
  Outcome outcome = Outcome::Done;
  PublishCounts counts;
  std::vector<std::string> failures;  // "path: reason"
  std::string stopped;                // why the publish ended before the end, after some files
  std::vector<std::string> notices;
  std::string error;       // why nothing could be done (NotConnected)
  std::string unknownKey;  // with it: the server's key, which nobody has accepted yet
};

struct PublishProgress {
  std::int64_t done = 0, total = 0;            // files sent, files to send
  std::string path;                            // the file on its way
  std::int64_t bytesDone = 0, bytesTotal = 0;  // of the files to send
};

using OpenConnection = std::function<std::unique_ptr<platform::RemoteFolder>()>;

// Publishes the site in `siteFolder` (the output folder of a run, with its
// build manifest) to `remote`. Pictures and resources travel over up to
// `connections` connections, the others made by `openConnection`; `progress`
// is called on the uploading threads, one call at a time. `cancel` stops it
// between files.
PublishResult Publish(const std::string& siteFolder, platform::RemoteFolder& remote,
                      const std::function<void(const PublishProgress&)>& progress, const std::atomic<bool>& cancel,
                      const OpenConnection& openConnection = {}, int connections = 3);

// "37 Dateien hochgeladen, 2 gelöscht, 1.050 unverändert".
std::string PublishSummaryGerman(const PublishCounts& counts);
// "Datei 3 von 40 · 1,2 von 60,0 MB · noch etwa 2 Min.", the time left
// guessed from the bytes sent in `elapsed`.
std::string PublishProgressGerman(const PublishProgress& step, std::chrono::seconds elapsed);
// "37 uploaded, 2 removed, 1050 unchanged".
std::string PublishSummaryEnglish(const PublishCounts& counts);

}  // namespace engine
