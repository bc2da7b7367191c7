// The publish run over a RemoteFolder: what to send, in which order, and the
// server's manifest kept in step with what has arrived.
#include "engine/publish.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <mutex>
#include <thread>

#include "model/build_manifest.h"
#include "model/output_marker.h"
#include "model/published_manifest.h"
#include "pages/draft_text.h"
#include "platform/file_system.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kAttempts = 3;
constexpr std::int64_t kUploadsPerManifest = 50;
constexpr auto kManifestInterval = std::chrono::seconds(5);
// Files failing one after another mean the server will refuse the rest too
// (its disk is full, the folder became read-only): stop rather than try each.
constexpr int kFailuresInARow = 5;

struct LocalSite {
  std::string id;
  std::map<std::string, PublishedFile> files;
};

std::optional<LocalSite> ReadLocalSite(const std::string& folder, std::string& why) {
  if (!platform::IsRegularFile(folder + std::string(kBuildManifest))) {
    why = "the folder " + folder + " holds no site built by Galvora: create the project first";
    return std::nullopt;
  }
  try {
    std::string notice;
    BuildManifest manifest = BuildManifest::Open(folder, notice, false);
    LocalSite site{manifest.SiteId(), {}};
    for (const ManifestFile& file : manifest.SiteFiles()) site.files[file.path] = {file.size, *file.hash};
    manifest.Close(false);
    if (site.id.empty()) why = "the build manifest of " + folder + " cannot be read: create the project again";
    if (site.id.empty()) return std::nullopt;
    return site;
  } catch (const platform::SqliteError& error) {
    why = "the build manifest of " + folder + " cannot be read (" + error.what() + ")";
    return std::nullopt;
  }
}

bool IsPage(const std::string& path) { return path.ends_with(".htm") || path.ends_with(".html"); }

// Pictures and resources first, then the pages, the first page last: a
// visitor never follows a link to a file that has not arrived.
std::vector<std::string> UploadOrder(std::vector<std::string> paths) {
  const std::string firstPage = FirstPageFileName();
  const auto rank = [&](const std::string& path) { return path == firstPage ? 2 : IsPage(path) ? 1 : 0; };
  std::stable_sort(paths.begin(), paths.end(),
                   [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
  return paths;
}

// Runs `step`, again after a pause when a single file failed; a fatal error
// (the connection is gone) is not retried.
void WithRetries(const std::function<void()>& step) {
  for (int attempt = 1;; ++attempt) {
    try {
      step();
      return;
    } catch (const platform::RemoteError& error) {
      if (error.fatal() || attempt == kAttempts) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(250 << attempt));
    }
  }
}

std::string Grouped(std::int64_t number, char separator) {
  std::string digits = std::to_string(number);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), 1, separator);
  return digits;
}

}  // namespace

std::string PublishSummaryGerman(const PublishCounts& counts) {
  return Grouped(counts.uploaded, '.') + (counts.uploaded == 1 ? " Datei" : " Dateien") + " hochgeladen, " +
         Grouped(counts.removed, '.') + " gelöscht, " + Grouped(counts.unchanged, '.') + " unverändert";
}

std::string PublishProgressGerman(const PublishProgress& step, std::chrono::seconds elapsed) {
  const auto megabytes = [](std::int64_t bytes) {
    const std::int64_t tenths = (bytes + 52'429) / 104'858;  // 0.1 MB, rounded
    return Grouped(tenths / 10, '.') + "," + std::to_string(tenths % 10);
  };
  std::string text = "Datei " + Grouped(step.done + 1, '.') + " von " + Grouped(step.total, '.') + " · " +
                     megabytes(step.bytesDone) + " von " + megabytes(step.bytesTotal) + " MB";
  // A guess only once a few seconds show the line's speed.
  if (elapsed.count() >= 3 && step.bytesDone > 0 && step.bytesDone < step.bytesTotal) {
    const std::int64_t left = (step.bytesTotal - step.bytesDone) * elapsed.count() / step.bytesDone;
    text += left < 60 ? " · noch weniger als eine Minute" : " · noch etwa " + Grouped((left + 30) / 60, '.') + " Min.";
  }
  return text;
}

std::string PublishSummaryEnglish(const PublishCounts& counts) {
  return std::to_string(counts.uploaded) + " uploaded, " + std::to_string(counts.removed) + " removed, " +
         std::to_string(counts.unchanged) + " unchanged";
}

PublishResult Publish(const std::string& siteFolder, platform::RemoteFolder& remote,
                      const std::function<void(const PublishProgress&)>& progress, const std::atomic<bool>& cancel,
                      const OpenConnection& openConnection, int connections) {
  using Outcome = PublishResult::Outcome;
  PublishResult result;
  const std::string folder = platform::WithTrailingSlash(siteFolder);
  const std::optional<LocalSite> local = ReadLocalSite(folder, result.error);
  if (!local) {
    result.outcome = Outcome::NotConnected;
    return result;
  }

  PublishedManifest published{local->id, {}};
  std::optional<std::map<std::string, PublishedFile>> known;  // what an earlier publish put there
  std::optional<std::string> remoteManifest;                   // as the server held it
  try {
    remote.Open();
    remoteManifest = remote.Read(std::string(kPublishedManifest));
    if (const std::optional<std::string>& text = remoteManifest) {
      std::string why;
      std::optional<PublishedManifest> read = ReadPublishedManifest(*text, why);
      if (read && read->site != local->id) why = "belongs to another site";
      if (read && read->site == local->id) {
        known = std::move(read->files);
      } else {
        remote.Write(std::string(kPublishedManifestAside), *text);
        result.notices.push_back("the manifest on the server " + why + ": it was set aside as " +
                                 std::string(kPublishedManifestAside) + " and the files are compared by size");
      }
    }
    if (!known) {
      // Without a manifest, a file of the same size counts as published; none is removed.
      std::map<std::string, std::int64_t> listing = remote.List();
      known.emplace();
      for (const auto& [path, file] : local->files) {
        const auto there = listing.find(path);
        if (there != listing.end() && there->second == file.size) (*known)[path] = file;
      }
    }
  } catch (const platform::RemoteError& error) {
    result.outcome = Outcome::NotConnected;
    result.error = error.what();
    result.unknownKey = error.unknownKey();
    return result;
  }

  std::vector<std::string> uploads;
  for (const auto& [path, file] : local->files) {
    const auto there = known->find(path);
    if (there != known->end() && there->second == file) {
      published.files[path] = file;
      ++result.counts.unchanged;
    } else {
      uploads.push_back(path);
    }
  }
  // Until they are removed, the old files stay in the manifest as ours.
  for (const auto& [path, file] : *known) {
    if (!local->files.contains(path)) published.files[path] = file;
  }

  const auto writeManifest = [&] { remote.Write(std::string(kPublishedManifest), PublishedManifestText(published)); };
  // The manifest first: a folder that cannot be written is found before
  // anything on the server has changed.
  const bool removals = std::any_of(known->begin(), known->end(),
                                    [&](const auto& file) { return !local->files.contains(file.first); });
  if (!uploads.empty() || removals) {
    try {
      WithRetries(writeManifest);
    } catch (const platform::RemoteError& error) {
      result.outcome = Outcome::NotConnected;
      result.error = std::string("the folder on the server cannot be written: ") + error.what();
      return result;
    }
  }
  const std::int64_t total = static_cast<std::int64_t>(uploads.size());
  std::int64_t bytesTotal = 0, bytesDone = 0;
  for (const std::string& path : uploads) bytesTotal += local->files.at(path).size;
  bool complete = true;
  int failuresInARow = 0;
  std::mutex mutex;  // guards `published`, `result` and the progress calls
  // One file: sent, recorded, or its failure noted; a fatal error goes up.
  const auto send = [&](platform::RemoteFolder& connection, const std::string& path) {
    {
      const std::lock_guard lock(mutex);
      if (progress) progress({result.counts.uploaded, total, path, bytesDone, bytesTotal});
    }
    try {
      WithRetries([&] { connection.Put(folder + path, path); });
    } catch (const platform::RemoteError& error) {
      if (error.fatal()) throw;
      const std::lock_guard lock(mutex);
      result.failures.push_back(path + ": " + error.what());
      complete = false;
      if (++failuresInARow == kFailuresInARow) {
        throw platform::RemoteError(std::to_string(kFailuresInARow) + " files in a row were refused (" + error.what() +
                                        "); the rest was not tried",
                                    true);
      }
      return;
    }
    const std::lock_guard lock(mutex);
    failuresInARow = 0;
    published.files[path] = local->files.at(path);
    ++result.counts.uploaded;
    bytesDone += local->files.at(path).size;
  };
  std::vector<std::string> assets, pages;
  for (const std::string& path : UploadOrder(uploads)) (IsPage(path) ? pages : assets).push_back(path);

  std::vector<std::unique_ptr<platform::RemoteFolder>> extra;  // more connections, opened when first needed
  try {
    // Pictures and resources over several connections, a batch at a time, the
    // manifest written after each batch.
    for (std::size_t first = 0; first < assets.size() && complete && !cancel; first += kUploadsPerManifest) {
      const std::size_t last = std::min(assets.size(), first + static_cast<std::size_t>(kUploadsPerManifest));
      std::atomic<std::size_t> next{first};
      std::optional<platform::RemoteError> fatal;
      const auto work = [&](platform::RemoteFolder& connection) {
        while (!cancel) {
          const std::size_t i = next++;
          if (i >= last) break;
          try {
            send(connection, assets[i]);
          } catch (const platform::RemoteError& error) {
            const std::lock_guard lock(mutex);
            if (!fatal) fatal = error;
            next = last;
          }
        }
      };
      const std::size_t helpers = std::min<std::size_t>(last - first, static_cast<std::size_t>(std::max(1, connections))) - 1;
      while (extra.size() < helpers && openConnection) extra.push_back(openConnection());
      std::vector<std::jthread> threads;
      for (std::size_t i = 0; i < helpers && i < extra.size(); ++i) threads.emplace_back([&, i] { work(*extra[i]); });
      work(remote);
      threads.clear();
      if (fatal) throw *fatal;
      WithRetries(writeManifest);
    }
    if (cancel) complete = false;
    // The pages once everything they show has arrived, the first page last.
    Clock::time_point lastManifest = Clock::now();
    for (std::size_t i = 0; i < pages.size() && complete && !cancel; ++i) {
      send(remote, pages[i]);
      if (Clock::now() - lastManifest > kManifestInterval) {
        WithRetries(writeManifest);
        lastManifest = Clock::now();
      }
    }
    if (cancel) complete = false;
    // Removed only when the site is all there: a visitor may still follow a
    // link to an old file until the new pages are in place.
    if (complete) {
      for (const auto& [path, file] : *known) {
        if (local->files.contains(path)) continue;
        try {
          WithRetries([&] { remote.Remove(path); });
          published.files.erase(path);
          ++result.counts.removed;
        } catch (const platform::RemoteError& error) {
          if (error.fatal()) throw;
          result.failures.push_back(path + ": " + error.what());
        }
      }
    }
    // A publish that changed nothing leaves the server as it was.
    if (PublishedManifestText(published) != remoteManifest) WithRetries(writeManifest);
  } catch (const platform::RemoteError& error) {
    result.stopped = error.what();
    try {
      writeManifest();  // what did arrive is kept for the next publish
    } catch (const platform::RemoteError&) {
    }
  }
  if (!result.failures.empty() || !result.stopped.empty()) result.outcome = Outcome::SomeFailed;
  return result;
}

}  // namespace engine
