// galvora-bench-publish: galvora-cli --publish against rsync and lftp, over the
// loopback interface to servers this program starts: an OpenSSH sshd (SFTP for
// galvora, rsync over ssh for the peer) and a pure-ftpd (FTPS and plain FTP for
// galvora, lftp's mirror --reverse for the peer). Times the first upload to an
// empty folder and a second one with nothing changed; then changes one picture
// (its caption, then its file) and checks that galvora sends only that
// picture's files, the pages that show it and its manifest.
//
//   galvora-bench-publish [SITE] [--count N] [--rounds N] [--parallel N] [--quality Q]
//
// Without SITE, N photograph-like pictures are generated and built as a web
// album (type 1001, sizes A and B); with SITE (a folder galvora-cli built) that
// site is published as it is and the change steps are left out. rsync and lftp
// come from Debian, installed here when missing. Not a timed test: the machines
// are shared and noisy, so the figures are only compared within one run.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_files.h"
#include "bench/bench_options.h"
#include "bench/bench_pictures.h"
#include "bench/bench_process.h"
#include "imaging/bitmap.h"

namespace {

namespace fs = std::filesystem;
using Clock = BenchClock;

// Writes `text` over the file at `path`. The stream is checked once, after the write, so a file
// that cannot be opened and a write that fails both end the benchmark with status 1.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// `command` through the shell; ends the benchmark when it fails, as its
// figures would mean nothing.
ChildRun Shell(const std::string& command, const std::string& scratch, const char* what) {
  // RunChild runs the lambda in a child process, and execl turns that child into `sh -c command`,
  // so pipes and `&&` in `command` work. Only the last 4000 characters of the error output are
  // printed: with 10000 characters, printing starts at 6000.
  const ChildRun run = RunChild(scratch, [&] { execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr)); });
  if (run.status != 0) {
    std::fprintf(stderr, "%s: status %d\n%s\n%s%s", what, run.status, command.c_str(), run.out.c_str(),
                 run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0).c_str());
    std::exit(1);
  }
  return run;
}

// --- Servers on the loopback interface ---------------------------------------

int FreePort() {
  // Binding to port 0 lets the kernel pick a free loopback port, which getsockname reads back. The
  // socket is closed before returning, so the server started next can bind that port. The result
  // is 0 when bind or getsockname fails.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

// A plain TCP connect to the loopback port. It is true once a server listens there, and
// Server::Start polls it to know when the server is ready.
bool Accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

// The servers running, stopped when the benchmark ends early too (a failed
// step ends it with exit, an impatient user with a signal).
pid_t gServers[4] = {-1, -1, -1, -1};

// Marks the slot of an already reaped child as free (-1), so the exit and signal handlers neither
// signal nor wait for it again.
void ForgetServer(pid_t pid) {
  for (pid_t& server : gServers) server = server == pid ? -1 : server;
}

// Registered with atexit, so it also runs after the exit(1) calls in Shell and in the start
// functions. Each server's children (its sessions) are killed first, then the server gets SIGTERM
// and is waited for. Slots at -1 are skipped.
void StopServersAtExit() {
  for (pid_t& server : gServers) {
    if (server <= 0) continue;
    std::system(("pkill -KILL -P " + std::to_string(server) + " 2>/dev/null").c_str());
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    server = -1;
  }
}

// Runs as a signal handler, so it only sends SIGTERM and then calls _exit, with no system or
// waitpid. _exit skips the atexit handler. The status follows the shell convention: SIGINT (2)
// gives 130.
extern "C" void StopServersOnSignal(int signal) {
  for (const pid_t server : gServers) {
    if (server > 0) kill(server, SIGTERM);
  }
  _exit(128 + signal);
}

// A server run in the foreground as our child, waited for until it accepts.
class Server {
 public:
  // Sshd and FtpServer own a Server, so their servers also stop when those objects leave scope.
  ~Server() { Stop(); }
  // The parent puts the new pid in the first free slot of gServers. If fork fails, pid_ is -1, the
  // wait loop is skipped and Start returns false.
  bool Start(const std::vector<std::string>& command, int port) {
    pid_ = fork();
    if (pid_ > 0) {
      for (pid_t& server : gServers) {
        if (server <= 0) {
          server = pid_;
          break;
        }
      }
    }
    // In the child, output goes to /dev/null and argv[0] must be a full path, since execv does not
    // search PATH. If exec fails, the child exits with 127.
    if (pid_ == 0) {
      std::vector<char*> argv;
      for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, STDOUT_FILENO), dup2(null, STDERR_FILENO);
      execv(argv[0], argv.data());
      _exit(127);
    }
    // Up to 100 tries, 50 ms apart (about 5 seconds), for the port to accept a connection.
    for (int i = 0; i < 100 && pid_ > 0; ++i) {
      if (Accepts(port)) return true;
      int status = 0;
      // WNOHANG reaps a server that has already exited, such as one that rejected its config. Its
      // slot is then freed and the wait ends early.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ForgetServer(pid_);
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Reached on a timeout or an early exit. Stop kills a server still running and does nothing
    // when pid_ is already -1.
    Stop();
    return false;
  }
  // Can be called more than once: after the first call pid_ is -1 and the guard returns at once.
  // The destructor relies on this after an explicit Stop.
  void Stop() {
    if (pid_ <= 0) return;
    // Its sessions first: they are its children.
    std::system(("pkill -KILL -P " + std::to_string(pid_) + " 2>/dev/null").c_str());
    // SIGTERM comes only after the sessions are gone, and waitpid blocks until the server has
    // ended.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    ForgetServer(pid_);
    pid_ = -1;
  }

 private:
  // -1 whenever no child of this object is running.
  pid_t pid_ = -1;
};

// `dir` ends with a separator, because the file names are appended to it directly.
struct Sshd {
  std::string dir, userKey, knownHosts, fingerprint, user = "root";
  int port = 0;
  Server server;
};

// sshd with its own host key and a user key for root, in `dir`.
void StartSshd(Sshd& ssh, const std::string& dir, const std::string& scratch) {
  ssh.dir = dir;
  fs::create_directories(dir);
  ssh.userKey = dir + "user_key";
  ssh.knownHosts = dir + "known_hosts";
  // Makes a host key and a user key, both without a passphrase. The user's public key becomes the
  // only authorized key.
  Shell("ssh-keygen -q -t ed25519 -N '' -f " + Quote(dir + "host_key") + " && ssh-keygen -q -t ed25519 -N '' -f " +
            Quote(ssh.userKey) + " && cp " + Quote(ssh.userKey + ".pub") + " " + Quote(dir + "authorized_keys"),
        scratch, "ssh-keygen");
  // `ssh-keygen -l` prints the bit count, the fingerprint, the comment and the type, separated by
  // spaces. The two substr calls keep the second word, for example `SHA256:…` out of `256 SHA256:…
  // comment (ED25519)`.
  const std::string line = Shell("ssh-keygen -lf " + Quote(dir + "host_key.pub"), scratch, "ssh-keygen -l").out;
  ssh.fingerprint = line.substr(line.find(' ') + 1);
  ssh.fingerprint = ssh.fingerprint.substr(0, ssh.fingerprint.find(' '));
  ssh.port = FreePort();
  // The `[host]:port` form is how known_hosts names a server on a port other than 22. rsync's ssh,
  // with StrictHostKeyChecking=yes, checks the host key against this line.
  WriteText(ssh.knownHosts, "[127.0.0.1]:" + std::to_string(ssh.port) + " " + ReadText(dir + "host_key.pub"));
  // Only key logins are allowed. StrictModes is off, so sshd does not check the ownership or
  // permissions of files in the scratch folder. internal-sftp serves SFTP inside sshd. MaxSessions
  // and MaxStartups are raised so that parallel connections are not refused.
  WriteText(dir + "sshd_config",
            "Port " + std::to_string(ssh.port) + "\nListenAddress 127.0.0.1\nHostKey " + dir + "host_key" +
                "\nAuthorizedKeysFile " + dir + "authorized_keys" +
                "\nPubkeyAuthentication yes\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                "StrictModes no\nUsePAM no\nPermitRootLogin prohibit-password\nPidFile " + dir + "sshd.pid" +
                "\nSubsystem sftp internal-sftp\nMaxSessions 20\nMaxStartups 50\n");
  std::error_code error;
  // The error_code overload makes a failure here be ignored rather than thrown.
  fs::create_directories("/run/sshd", error);  // privilege separation wants it
  // -D keeps sshd in the foreground, so the pid that Server holds is sshd itself. -E sends its log
  // to the file printed on failure.
  if (!ssh.server.Start({"/usr/sbin/sshd", "-D", "-f", dir + "sshd_config", "-E", dir + "log"}, ssh.port)) {
    std::fprintf(stderr, "sshd did not start: %s\n", ReadText(dir + "log").c_str());
    std::exit(1);
  }
}

// `dir` ends with a separator. `pin` is `sha256//` followed by the base64 SHA-256 of the
// certificate's public key, which is what the FTPS target passes to --accept-host-key.
struct FtpServer {
  std::string dir, root, certificate, pin, user = "bench", password = "bench-secret";
  int port = 0;
  Server server;
};

// pure-ftpd with one virtual user (mapped to nobody) in `dir`root/, a
// self-signed ECDSA certificate, TLS offered and plain FTP allowed.
void StartFtpServer(FtpServer& ftp, const std::string& dir, const std::string& scratch) {
  ftp.dir = dir;
  ftp.root = dir + "root/";
  ftp.certificate = dir + "cert.pem";
  fs::create_directories(ftp.root);
  // The folders are opened to everyone so that the virtual user, uid 65534, can write into its
  // root.
  chmod(dir.c_str(), 0777);
  chmod(ftp.root.c_str(), 0777);
  // Key and certificate are joined into server.pem, the single file that pure-ftpd gets with -2.
  // The certificate itself is the CA file lftp is told to trust.
  Shell("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 -subj /CN=127.0.0.1 "
        "-keyout " + Quote(dir + "key.pem") + " -out " + Quote(ftp.certificate) + " && cat " + Quote(dir + "key.pem") +
            " " + Quote(ftp.certificate) + " > " + Quote(dir + "server.pem"),
        scratch, "openssl req");
  // pure-pw's own hash is slow on purpose; a SHA-512 crypt keeps the login out of the figures.
  const std::string hash = Shell("openssl passwd -6 " + Quote(ftp.password) + " | tr -d '\\n'", scratch, "openssl passwd").out;
  // The line holds user, password hash, uid and gid 65534 and, as home, the FTP root. pure-pw mkdb
  // then compiles it into the puredb file that -l reads.
  WriteText(dir + "passwd", ftp.user + ":" + hash + ":65534:65534::" + ftp.root + "./::::::::::::\n");
  Shell("pure-pw mkdb " + Quote(dir + "users.pdb") + " -f " + Quote(dir + "passwd"), scratch, "pure-pw mkdb");
  // The pin is the SHA-256 of the DER public key, base64-encoded with its newline removed.
  ftp.pin = "sha256//" + Shell("openssl x509 -in " + Quote(ftp.certificate) +
                                   " -pubkey -noout | openssl pkey -pubin -outform der | openssl dgst -sha256 -binary"
                                   " | base64 | tr -d '\\n'",
                               scratch, "openssl pin")
                             .out;
  // The passive range starts at 30000 plus the pid modulo 20000 and spans 2000 ports. For pid
  // 123456 it is 33456:35456. Basing it on the pid makes it likely that two benchmarks running at
  // once use different ranges.
  ftp.port = FreePort();
  // A wide passive range: every FTP transfer opens a data connection, and
  // closed ones linger in TIME_WAIT.
  const int passive = 30000 + static_cast<int>(getpid() % 20000);
  // -Y 1: TLS offered, plain allowed; -E: no anonymous; -A: chroot; -H: no name lookups;
  // -c/-C: clients in all and per address, above the parallel connections.
  if (!ftp.server.Start({"/usr/sbin/pure-ftpd", "-S", "127.0.0.1," + std::to_string(ftp.port), "-l",
                         "puredb:" + dir + "users.pdb", "-Y", "1", "-2", dir + "server.pem", "-E", "-A", "-H", "-c",
                         "50", "-C", "50", "-p", std::to_string(passive) + ":" + std::to_string(passive + 2000)},
                        ftp.port)) {
    std::fprintf(stderr, "pure-ftpd did not start\n");
    std::exit(1);
  }
}

// --- Photographs and the site ------------------------------------------------


void SavePhotograph(const std::string& path, unsigned seed) {
  // A 24-bit 1600 x 1200 bitmap, painted from `seed` and saved as JPEG with 90 passed as
  // FreeImage's save flags. Any failure ends the benchmark.
  const Bitmap picture(FreeImage_Allocate(1600, 1200, 24));
  PaintPhotograph(picture.get(), seed);
  if (!FreeImage_Save(FIF_JPEG, picture.get(), path.c_str(), 90)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// photo00000.jpg ... of 1600 x 1200 into `folder`, on every core.
void GeneratePhotographs(const std::string& folder, int count) {
  // `folder` must end with a separator, because the name is appended to it.
  fs::create_directories(folder);
  std::printf("Generating %d photograph-like pictures of 1600 x 1200 in %s ...\n", count, folder.c_str());
  std::fflush(stdout);
  std::atomic<int> next{0};
  const auto work = [&] {
    // `next++` hands each index to exactly one thread, so every file is written once. A thread
    // stops once its index reaches `count`. With 450 pictures and 8 threads, the threads share
    // indices 0 to 449 between them.
    for (int i = next++; i < count; i = next++) {
      char name[32];
      std::snprintf(name, sizeof name, "photo%05d.jpg", i);
      SavePhotograph(folder + name, static_cast<unsigned>(i));
    }
  };
  std::vector<std::thread> threads;
  // hardware_concurrency may return 0, so at least one thread is started.
  for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t) threads.emplace_back(work);
  for (std::thread& thread : threads) thread.join();
}

// Matches by file name at any depth, so bookkeeping files such as `.galvora-published.json` are
// left out wherever they lie. rsync and lftp exclude the same `.galvora-*` pattern.
bool IsOwnFile(const std::string& path) { return fs::path(path).filename().string().starts_with(".galvora-"); }

// The site's files by path below `site`, with their bytes; galvora's own
// bookkeeping files left out.
std::map<std::string, std::string> SiteFiles(const std::string& site) {
  // Keys are paths relative to `site`, and the values are whole file contents. The map is ordered,
  // so `==` between two snapshots compares both the set of paths and every byte. Folders
  // themselves do not appear.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(site)) {
    const std::string path = fs::relative(entry.path(), site).string();
    if (entry.is_regular_file() && !IsOwnFile(path)) files[path] = ReadText(entry.path().string());
  }
  return files;
}

// The total size of the contents of a snapshot.
std::int64_t Bytes(const std::map<std::string, std::string>& files) {
  std::int64_t bytes = 0;
  for (const auto& [path, content] : files) bytes += static_cast<std::int64_t>(content.size());
  return bytes;
}

// --- The targets -------------------------------------------------------------

// One protocol: galvora's address and the peer doing the same job.
struct Target {
  std::string name, peer;
  // For SFTP, an absolute path on this machine. For FTP and FTPS, a path below the chrooted FTP
  // root.
  std::string address;       // galvora's --publish URL
  std::string acceptOption;  // for the first publish
  bool acceptEveryTime = false;  // a pinned key is not remembered
  std::string galvoraFolder, peerFolder;  // on this machine
  // Given the site folder, builds the whole shell command that makes the peer upload it.
  std::function<std::string(const std::string& site)> peerCommand;
};

struct Counts {
  // A value stays -1 when galvora printed no `Published:` line or when that field could not be
  // read.
  long long uploaded = -1, removed = -1, unchanged = -1;
};

Counts PublishedCounts(const std::string& out) {
  Counts counts;
  // rfind takes the last summary line. sscanf stops at the first mismatch, so later fields keep
  // -1. `Published: 40 uploaded, 0 removed, 2 unchanged` gives 40, 0 and 2.
  const std::size_t at = out.rfind("Published: ");
  if (at != std::string::npos) {
    std::sscanf(out.c_str() + at, "Published: %lld uploaded, %lld removed, %lld unchanged", &counts.uploaded,
                &counts.removed, &counts.unchanged);
  }
  return counts;
}

// The paths galvora's progress lines name: "publishing 3/40 images/gvra00001.jpg".
std::set<std::string> SentPaths(const std::string& err) {
  // The path starts after the second space. The search starts at 11, just past `publishing `, so
  // it finds the space after `3/40`. A line with no second space is skipped, and a path named
  // twice counts once.
  std::set<std::string> paths;
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("publishing ")) continue;
    const std::size_t space = line.find(' ', 11);
    if (space != std::string::npos) paths.insert(line.substr(space + 1));
  }
  return paths;
}


struct Setup {
  std::string scratch, cli, site;
  // Either `--project FILE` or `--project-folder PARENT --name NAME`, the words passed before
  // --publish.
  std::vector<std::string> siteWords;  // how galvora-cli finds the site: its project, or its folder
  // The default is replaced by --rounds in main.
  int rounds = 2;
};

std::string GalvoraCommand(const Setup& setup, const Target& target, bool first) {
  // --publish-only makes galvora-cli publish the site as already built. The accept option is added
  // on the first publish to a target, and on every publish for FTPS, whose pin is not remembered.
  std::string command = Quote(setup.cli);
  for (const std::string& word : setup.siteWords) command += " " + Quote(word);
  command += " --publish " + Quote(target.address) + " --publish-only";
  if (first || target.acceptEveryTime) command += " " + target.acceptOption;
  return command;
}

// Galvora's and the peer's best times of `rounds`, taking turns at going first.
struct Pair {
  // Start far above any real time, so the first std::min keeps the measured one.
  double galvora = 1e30, peer = 1e30;
  // The counts of galvora's last run.
  Counts counts;  // galvora's, of its last run
};

Pair Paired(const Setup& setup, const Target& target, bool fresh, bool& accepted) {
  // With `fresh`, both server folders are deleted before each round, so every round is a first
  // upload. The folders are local paths because the servers run on this machine. `accepted` is
  // shared across calls, so the later nothing-changed step does not pass the SFTP host key again.
  Pair pair;
  for (int round = 0; round < setup.rounds; ++round) {
    if (fresh) {
      fs::remove_all(target.galvoraFolder);
      fs::remove_all(target.peerFolder);
    }
    const auto galvora = [&] {
      const ChildRun run = Shell(GalvoraCommand(setup, target, !accepted), setup.scratch, "galvora-cli --publish");
      accepted = true;
      pair.galvora = std::min(pair.galvora, run.seconds);
      pair.counts = PublishedCounts(run.out);
    };
    const auto peer = [&] {
      pair.peer = std::min(pair.peer, Shell(target.peerCommand(setup.site), setup.scratch, target.peer.c_str()).seconds);
    };
    // Even rounds run galvora first and odd rounds the peer first. With 2 rounds, each program
    // goes first once.
    if (round % 2 == 0) galvora(), peer();
    else peer(), galvora();
  }
  return pair;
}

// The files of the site that differ between two snapshots, or are in one only.
std::set<std::string> Differences(const std::map<std::string, std::string>& before,
                                  const std::map<std::string, std::string>& after) {
  // Paths whose contents differ or that exist only after the build come from the first loop, and
  // removed paths from the second. For before {a:x, b:y} and after {a:x, b:z, c:w} the result is
  // {b, c}.
  std::set<std::string> changed;
  for (const auto& [path, content] : after) {
    const auto found = before.find(path);
    if (found == before.end() || found->second != content) changed.insert(path);
  }
  for (const auto& [path, content] : before) {
    if (!after.contains(path)) changed.insert(path);
  }
  return changed;
}

bool IsPage(const std::string& path) { return path.ends_with(".htm") || path.ends_with(".html"); }

// The set is sorted, so the paths come out in order, separated by single spaces.
std::string Join(const std::set<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) text += (text.empty() ? "" : " ") + path;
  return text;
}

struct ChangeResult {
  std::string target;
  double galvora = 0, peer = 0;
  Counts counts;
  std::set<std::string> sent;
  // manifestRewritten: the manifest's bytes differ from those before the publish. serverMatches:
  // galvora's server folder equals the rebuilt site.
  bool manifestRewritten = false, serverMatches = false;
};

struct Change {
  std::string label;
  // `changed` leaves out galvora's own files, so the manifest never appears in it.
  std::set<std::string> changed, allowed;  // what the build changed; the picture's files and the pages showing it
  std::vector<ChangeResult> results;
  // The goal is met only if the build changed something and every target passed every check.
  bool ok = false;
};

// The picture at `index` of the saved project (named after its place), its
// caption or its source file changed by `edit`, the site built again and
// published to every target.
Change ChangeOnePicture(const Setup& setup, std::vector<Target>& targets, const std::string& project, int index,
                        const std::string& label, const std::function<void(nlohmann::ordered_json& item)>& edit) {
  Change change;
  change.label = label;
  std::printf("%s: building again and publishing ...\n", label.c_str());
  std::fflush(stdout);
  // Taken before the edit, so Differences finds exactly what the rebuild changed.
  const auto before = SiteFiles(setup.site);
  // `at` throws when `index` is past the end of `items`. ordered_json keeps the keys in their
  // saved order when the file is written back, tab-indented.
  nlohmann::ordered_json saved = nlohmann::ordered_json::parse(ReadText(project));
  edit(saved["items"].at(static_cast<std::size_t>(index)));
  std::ofstream(project, std::ios::binary | std::ios::trunc) << saved.dump(1, '\t');
  // Rebuilds from the edited project into the same site folder.
  Shell(Quote(setup.cli) + " --project " + Quote(project) + " --quiet", setup.scratch, "galvora-cli rebuild");
  const auto after = SiteFiles(setup.site);
  change.changed = Differences(before, after);

  char number[16];
  // Five digits with leading zeros: index 225 gives `images/gvra00225.jpg` and
  // `images/gvrb00225.jpg`, the two sizes.
  std::snprintf(number, sizeof number, "%05d", index);
  const std::string pictureA = std::string("images/gvra") + number + ".jpg";
  const std::string pictureB = std::string("images/gvrb") + number + ".jpg";
  change.allowed = {pictureA, pictureB};
  // A page counts as showing the picture when its text contains the file name of size A.
  for (const auto& [path, content] : after) {
    if (IsPage(path) && content.find(fs::path(pictureA).filename().string()) != std::string::npos)
      change.allowed.insert(path);
  }

  change.ok = !change.changed.empty();
  for (Target& target : targets) {
    ChangeResult result;
    result.target = target.name;
    // Read before and after the publish. Unequal bytes mean galvora rewrote its manifest.
    const std::string manifest = target.galvoraFolder + ".galvora-published.json";
    const std::string manifestBefore = ReadText(manifest);
    // No accept option after the first steps, except for FTPS, whose acceptEveryTime still adds
    // it.
    const ChildRun run = Shell(GalvoraCommand(setup, target, false), setup.scratch, "galvora-cli --publish");
    result.galvora = run.seconds;
    result.counts = PublishedCounts(run.out);
    result.sent = SentPaths(run.err);
    result.manifestRewritten = ReadText(manifest) != manifestBefore;
    // The peer uploads too, so its time is reported for the same change.
    result.peer = Shell(target.peerCommand(setup.site), setup.scratch, target.peer.c_str()).seconds;
    result.serverMatches = SiteFiles(target.galvoraFolder) == after;
    // Met only if galvora sent exactly the changed files, counted that many uploads, removed
    // nothing, rewrote its manifest and left a server copy equal to the site, and if every changed
    // file is among those allowed. std::includes needs both sets sorted, which std::set
    // guarantees.
    change.ok = change.ok && result.sent == change.changed &&
                result.counts.uploaded == static_cast<long long>(change.changed.size()) && result.counts.removed == 0 &&
                result.manifestRewritten && result.serverMatches &&
                std::includes(change.allowed.begin(), change.allowed.end(), change.changed.begin(), change.changed.end());
    change.results.push_back(result);
  }
  return change;
}

// Turns a met goal into `met` and a missed one into `MISSED` for the report.
const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

constexpr const char* kHelp =
    "Usage: galvora-bench-publish [SITE] [--count N] [--rounds N] [--parallel N] [--quality Q]\n"
    "galvora-cli --publish against rsync and lftp, over the loopback interface to an\n"
    "sshd and a pure-ftpd this program starts (root, Debian's openssh-server and\n"
    "pure-ftpd): SFTP against rsync -a over ssh with the same server and key, FTPS and\n"
    "FTP against lftp's mirror --reverse --parallel=N (default 3, galvora's number of\n"
    "connections). Times the first upload to an empty folder and a publish with\n"
    "nothing changed, the best of --rounds N each (default 2), the two programs\n"
    "taking turns at going first. Without SITE, N photograph-like pictures of\n"
    "1600 x 1200 (--count, default 450) are built as a web album (type 1001, sizes A\n"
    "and B, JPEG quality --quality, default 90: about 60 MB), and then one picture's caption and one picture's file are changed: galvora\n"
    "must send only that picture's files, the pages that show it and its manifest.\n"
    "With SITE (a folder galvora-cli built) that site is published as it is, without\n"
    "the change steps. rsync and lftp are installed with apt-get when missing.\n";

}  // namespace

int main(int argc, char** argv) {
  // Only these four options are accepted. kHelp is what the user sees for help.
  const BenchCommandLine line = ReadBenchCommandLine(argc, argv, {"--count", "--rounds", "--parallel", "--quality"}, kHelp);
  const int count = line.Number("--count", 2, 450);
  const int parallel = line.Number("--parallel", 1, 3);
  const int quality = line.Number("--quality", 25, 90);
  Setup setup;
  setup.rounds = line.Number("--rounds", 1, 2);
  // A SITE must hold the `.galvora-manifest` file that galvora-cli writes. A wrong argument
  // returns 2, while a missing tool or privilege returns 1.
  if (!line.argument.empty() && !fs::is_regular_file(fs::path(line.argument) / ".galvora-manifest")) {
    std::fprintf(stderr, "%s is no site galvora-cli built (it has no .galvora-manifest)\n", line.argument.c_str());
    return 2;
  }
  if (geteuid() != 0) {
    std::fprintf(stderr, "galvora-bench-publish runs as root: pure-ftpd switches to its virtual user\n");
    return 1;
  }
  // `command -v` looks each tool up on PATH, and apt-get installs a missing one quietly.
  for (const char* program : {"rsync", "lftp"}) {
    if (std::system(("command -v " + std::string(program) + " > /dev/null").c_str()) == 0) continue;
    std::printf("Installing %s ...\n", program);
    std::fflush(stdout);
    if (std::system(("apt-get install -y " + std::string(program) + " > /dev/null").c_str()) != 0) {
      std::fprintf(stderr, "%s is missing and could not be installed\n", program);
      return 1;
    }
  }
  // Server runs these exact paths, because execv does not search PATH.
  for (const char* server : {"/usr/sbin/sshd", "/usr/sbin/pure-ftpd"}) {
    if (access(server, X_OK) != 0) {
      std::fprintf(stderr, "no %s (Debian's openssh-server and pure-ftpd)\n", server);
      return 1;
    }
  }

  // Registered before any server starts, so every exit from here on stops the servers.
  std::atexit(StopServersAtExit);
  signal(SIGINT, StopServersOnSignal);
  signal(SIGTERM, StopServersOnSignal);
  FreeImageLibrary freeImage;
  // The paths below are formed by appending names to the scratch folder.
  setup.scratch = MakeTemporaryFolder("galvora-bench-publish");
  // galvora-cli is expected next to this program's own executable.
  setup.cli = (fs::canonical("/proc/self/exe").parent_path() / "galvora-cli").string();
  // galvora-cli's settings and ~/.ssh (its known_hosts and key) are the benchmark's own.
  const std::string home = setup.scratch + "home/";
  fs::create_directories(home + ".ssh");
  // With HOME and XDG_CONFIG_HOME in the scratch folder, galvora-cli and ssh use the key copied
  // below and a known_hosts that starts empty.
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + ".config").c_str(), 1);

  std::string project;
  if (line.argument.empty()) {
    const std::string photos = setup.scratch + "photos/";
    GeneratePhotographs(photos, count);
    project = setup.scratch + "p.galvora";
    setup.site = setup.scratch + "out/site/";
    std::printf("Building the site (type 1001, sizes A and B, JPEG quality %d) ...\n", quality);
    std::fflush(stdout);
    // --save-project writes the project file that the change steps edit, and the later publishes
    // name that project.
    const ChildRun build = Shell(Quote(setup.cli) + " --type 1001 --quiet --project-folder " + Quote(setup.scratch + "out") +
                                " --name site --filter 1 --quality " + std::to_string(quality) + " --save-project " + Quote(project) + " " + Quote(photos),
                            setup.scratch, "galvora-cli build");
    std::printf("  built in %.1f s\n", build.seconds);
    setup.siteWords = {"--project", project};
  } else {
    // A trailing separator leaves an empty file name, so the parent is used: `/srv/album/` gives
    // the folder `/srv/album`, so the project folder is `/srv` and the name is `album`.
    const fs::path site = fs::absolute(line.argument).lexically_normal();
    const fs::path folder = site.filename().empty() ? site.parent_path() : site;
    setup.site = folder.string() + "/";
    setup.siteWords = {"--project-folder", folder.parent_path().string(), "--name", folder.filename().string()};
  }
  // The reference that every server copy is compared against after the first upload.
  const auto siteFiles = SiteFiles(setup.site);
  std::printf("Site %s: %zu files, %.1f MB (%d pages)\n", setup.site.c_str(), siteFiles.size(),
              Bytes(siteFiles) / 1e6,
              static_cast<int>(std::count_if(siteFiles.begin(), siteFiles.end(), [](const auto& file) {
                return IsPage(file.first);
              })));

  Sshd ssh;
  StartSshd(ssh, setup.scratch + "sshd/", setup.scratch);
  // Becomes galvora's default identity in the benchmark's HOME, so it logs in with the key sshd
  // authorizes.
  fs::copy_file(ssh.userKey, home + ".ssh/id_ed25519");
  fs::copy_file(ssh.userKey + ".pub", home + ".ssh/id_ed25519.pub");
  FtpServer ftp;
  StartFtpServer(ftp, setup.scratch + "ftpd/", setup.scratch);
  // The FTP password is passed through the environment. lftp's `open --env-password` reads
  // LFTP_PASSWORD.
  setenv("GALVORA_PASSWORD", ftp.password.c_str(), 1);
  setenv("LFTP_PASSWORD", ftp.password.c_str(), 1);
  std::printf("sshd on 127.0.0.1:%d, pure-ftpd on 127.0.0.1:%d\n", ssh.port, ftp.port);

  std::vector<Target> targets;
  {
    Target sftp;
    sftp.name = "SFTP";
    sftp.peer = "rsync -a over ssh";
    sftp.galvoraFolder = setup.scratch + "remote/galvora/";
    sftp.peerFolder = setup.scratch + "remote/rsync/";
    fs::create_directories(setup.scratch + "remote");
    sftp.address = "sftp://" + ssh.user + "@127.0.0.1:" + std::to_string(ssh.port) + sftp.galvoraFolder;
    sftp.acceptOption = "--accept-host-key " + ssh.fingerprint;
    // -F /dev/null ignores any ssh config. BatchMode refuses prompts, so a key or host problem
    // fails the command instead of waiting for input.
    const std::string shell = "ssh -F /dev/null -p " + std::to_string(ssh.port) + " -i " + Quote(ssh.userKey) +
                              " -o UserKnownHostsFile=" + Quote(ssh.knownHosts) +
                              " -o StrictHostKeyChecking=yes -o BatchMode=yes";
    // The shell, the user and the folder are captured by copy, so the lambda still works after
    // this block ends.
    sftp.peerCommand = [shell, user = ssh.user, folder = sftp.peerFolder](const std::string& site) {
      return "rsync -a --exclude '.galvora-*' -e " + Quote(shell) + " " + Quote(site) + " " + user +
             "@127.0.0.1:" + Quote(folder);
    };
    targets.push_back(sftp);
  }
  // The FTPS target comes first and plain FTP second. Both use the same server and user, in
  // separate folders.
  for (const bool tls : {true, false}) {
    Target target;
    const std::string scheme = tls ? "ftps" : "ftp";
    target.name = tls ? "FTPS" : "FTP";
    target.peer = "lftp mirror -R";
    target.galvoraFolder = ftp.root + "galvora-" + scheme + "/";
    target.peerFolder = ftp.root + "lftp-" + scheme + "/";
    target.address = scheme + "://" + ftp.user + "@127.0.0.1:" + std::to_string(ftp.port) + "/galvora-" + scheme;
    // The pin goes on every FTPS publish because it is not remembered, unlike the SFTP host key.
    if (tls) target.acceptOption = "--accept-host-key " + ftp.pin, target.acceptEveryTime = true;
    // With TLS, lftp must encrypt both connections and trust the self-signed certificate, whose
    // name is not checked. Without TLS, lftp must not try it.
    const std::string settings =
        tls ? "set ftp:ssl-force true; set ftp:ssl-protect-data true; set ssl:ca-file " + ftp.certificate +
                  "; set ssl:check-hostname false; "
            : "set ftp:ssl-allow false; ";
    // `settings`, `scheme` and `parallel` are captured by copy. Excluding `.galvora-*` keeps the
    // peer's copy comparable with the snapshot.
    target.peerCommand = [=, user = ftp.user, port = ftp.port](const std::string& site) {
      return "lftp -c " + Quote(settings + "set net:max-retries 2; open --env-password -u " + user + " -p " +
                                std::to_string(port) + " 127.0.0.1; mirror --reverse --parallel=" +
                                std::to_string(parallel) + " --exclude-glob '.galvora-*' " + Quote(site) +
                                " /lftp-" + scheme);
    };
    targets.push_back(target);
  }

  struct Row {
    std::string target, peer;
    Pair first, same;
    bool firstMatches = false, peerMatches = false;
  };
  std::vector<Row> rows;
  for (Target& target : targets) {
    Row row{target.name, target.peer, {}, {}, false, false};
    // Starts false for each target, so the first galvora run against it gets the accept option.
    bool accepted = false;
    std::printf("%s: first upload, %d round(s) ...\n", target.name.c_str(), setup.rounds);
    std::fflush(stdout);
    row.first = Paired(setup, target, true, accepted);
    // Compared after the last round of the first upload. A mismatch only prints a warning in the
    // report.
    row.firstMatches = SiteFiles(target.galvoraFolder) == siteFiles;
    row.peerMatches = SiteFiles(target.peerFolder) == siteFiles;
    std::printf("%s: nothing changed, %d round(s) ...\n", target.name.c_str(), setup.rounds);
    std::fflush(stdout);
    row.same = Paired(setup, target, false, accepted);
    rows.push_back(row);
  }

  std::vector<Change> changes;
  if (!project.empty()) {
    // The middle picture: with 450 pictures, index 225.
    const int index = count / 2;
    changes.push_back(ChangeOnePicture(setup, targets, project, index, "one caption changed",
                                       [](nlohmann::ordered_json& item) {
                                         item["caption"] = "Caption changed by galvora-bench-publish";
                                       }));
    changes.push_back(ChangeOnePicture(setup, targets, project, index, "one picture's file replaced",
                                       [](nlohmann::ordered_json& item) {
                                         // Overwrites the picture's source file with a differently
                                         // seeded picture, so the rebuild sees new content.
                                         SavePhotograph(item["filePath"]["path"].get<std::string>(), 7777777u);
                                       }));
  }

  std::printf("\nSite: %zu files, %.1f MB; galvora over 3 connections, lftp --parallel=%d, rsync one; best of %d\n",
              siteFiles.size(), Bytes(siteFiles) / 1e6, parallel, setup.rounds);
  std::printf("%-5s %-18s %-14s %9s %9s %7s  %-22s %s\n", "", "peer", "step", "galvora s", "peer s", "ratio",
              "galvora's count", "goal");
  for (const Row& row : rows) {
    const Counts& f = row.first.counts;
    const Counts& s = row.same.counts;
    char first[64], same[64];
    std::snprintf(first, sizeof first, "%lld up %lld same", f.uploaded, f.unchanged);
    std::snprintf(same, sizeof same, "%lld up %lld same", s.uploaded, s.unchanged);
    // galvora's best time divided by the peer's. 12 s against 10 s gives 1.2, which just meets the
    // goal.
    const double firstRatio = row.first.galvora / row.first.peer, sameRatio = row.same.galvora / row.same.peer;
    std::printf("%-5s %-18s %-14s %9.2f %9.2f %7.2f  %-22s ratio <= 1.2: %s\n", row.target.c_str(), row.peer.c_str(),
                "first upload", row.first.galvora, row.first.peer, firstRatio, first, Verdict(firstRatio <= 1.2));
    // The nothing-changed goal also needs zero uploads, so a count of -1 from an unreadable
    // summary fails it.
    std::printf("%-5s %-18s %-14s %9.2f %9.2f %7.2f  %-22s < 2 s and < peer: %s\n", row.target.c_str(),
                row.peer.c_str(), "nothing new", row.same.galvora, row.same.peer, sameRatio, same,
                Verdict(row.same.galvora < 2 && row.same.galvora < row.same.peer && s.uploaded == 0));
    if (!row.firstMatches || !row.peerMatches) {
      std::printf("      WARNING: the server's copy differs from the site (galvora %s, peer %s)\n",
                  row.firstMatches ? "same" : "differs", row.peerMatches ? "same" : "differs");
    }
  }
  for (const Change& change : changes) {
    // The picture number shown is the same index count / 2 that main passed to ChangeOnePicture.
    std::printf("\n%s (picture %d): the build changed %zu files: %s\n", change.label.c_str(), count / 2,
                change.changed.size(), Join(change.changed).c_str());
    std::printf("  its files and the pages showing it: %s\n", Join(change.allowed).c_str());
    for (const ChangeResult& result : change.results) {
      std::printf("  %-5s galvora %.2f s, peer %.2f s: Published: %lld uploaded, %lld removed, %lld unchanged; "
                  "sent %s; manifest %s; server %s\n",
                  result.target.c_str(), result.galvora, result.peer, result.counts.uploaded, result.counts.removed,
                  result.counts.unchanged, result.sent == change.changed ? "exactly those" : Join(result.sent).c_str(),
                  result.manifestRewritten ? "rewritten" : "NOT rewritten",
                  result.serverMatches ? "matches the site" : "DIFFERS from the site");
    }
    std::printf("  goal: only its files, the pages that show it and the manifest: %s\n", Verdict(change.ok));
  }
  // The servers are stopped before the scratch folder they serve is removed. The exit handler then
  // finds every slot free.
  ssh.server.Stop();
  ftp.server.Stop();
  fs::remove_all(setup.scratch);
  return 0;
}
