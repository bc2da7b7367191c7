// SFTP and FTP over libcurl. Files arrive under a temporary name and are
// renamed into place; an SFTP server of protocol version 3 (OpenSSH) renames
// only onto a free name, so the old file is removed just before.
#include "platform/curl_remote_folder.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

struct CurlCleanup {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct MultiCleanup {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, ListCleanup>;

void Append(CurlList& list, const std::string& line) {
  curl_slist* grown = curl_slist_append(list.get(), line.c_str());
  if (!grown) throw std::bad_alloc();
  list.release();
  list.reset(grown);
}

// The libcurl of the process, set up once before any thread uses it.
void InitialiseCurl() {
  static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!done) throw RemoteError("the transfer library cannot be started", true);
}

// "SHA256:" and the unpadded base64 of the key's SHA-256, as ssh shows it.
std::string Base64(const unsigned char* data, std::size_t size);

std::string Sha256Fingerprint(const std::string& blob) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(blob.data(), blob.size(), digest, &length, EVP_sha256(), nullptr);
  std::string text = Base64(digest, length);
  while (!text.empty() && text.back() == '=') text.pop_back();
  return "SHA256:" + text;
}

std::string KeyBlob(const curl_khkey* key) {
  if (key->len != 0) return std::string(key->key, key->len);
  // Given as base64 text: decoded for the fingerprint.
  const std::string text(key->key);
  std::string blob(3 * text.size() / 4 + 3, '\0');
  const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(blob.data()),
                                     reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (length < 0) return {};
  blob.resize(static_cast<std::size_t>(length));
  std::size_t padding = 0;
  for (auto c = text.rbegin(); c != text.rend() && *c == '='; ++c) ++padding;
  blob.resize(blob.size() - padding);
  return blob;
}

std::string Base64(const unsigned char* data, std::size_t size) {
  std::string text(4 * ((size + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data, static_cast<int>(size));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

// "sha256//" and the base64 of the SHA-256 of the certificate's public key:
// what libcurl pins a server to.
std::string PublicKeyPin(const std::string& pem) {
  struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
  };
  struct X509Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
  };
  std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) return {};
  std::unique_ptr<X509, X509Free> certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  if (!certificate) return {};
  unsigned char* der = nullptr;
  const int length = i2d_PUBKEY(X509_get0_pubkey(certificate.get()), &der);
  if (length <= 0) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  EVP_Digest(der, static_cast<std::size_t>(length), digest, &digestLength, EVP_sha256(), nullptr);
  OPENSSL_free(der);
  return "sha256//" + Base64(digest, digestLength);
}

// A path in a quote command: in double quotes, with \ and " escaped.
std::string Quoted(const std::string& path) {
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

// Errors after which the connection is no use: the next file would fail the same way.
bool IsFatal(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_LOGIN_DENIED:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSH:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
      return true;
    default:
      return false;
  }
}

std::size_t AppendTo(char* data, std::size_t size, std::size_t count, void* text) {
  static_cast<std::string*>(text)->append(data, size * count);
  return size * count;
}

}  // namespace

struct CurlRemoteFolder::Connection {
  ServerLogin login;
  std::unique_ptr<CURL, CurlCleanup> curl;
  std::unique_ptr<CURLM, MultiCleanup> multi;  // keeps the connection between transfers
  char error[CURL_ERROR_SIZE] = {};
  std::string hostKeyProblem;  // set by the host key check when it refuses
  std::string unknownKey;      // the key of a server not known yet
  CURLcode lastCode = CURLE_OK;
  std::string lastReply;  // an FTP server's last answer, which says why better than its number
  bool replyContinues = false;

  bool Sftp() const { return login.protocol == ServerLogin::Protocol::Sftp; }

  std::string Url(const std::string& path) const {
    const char* scheme = Sftp() ? "sftp" : "ftp";
    std::string url = std::string(scheme) + "://" + login.host;
    if (login.port != 0) url += ":" + std::to_string(login.port);
    std::string full = login.folder;
    if (full.empty() || full.back() != '/') full += '/';
    full += path;
    if (!full.starts_with('/')) full.insert(0, "/");
    // Each step escaped, so that spaces, "#" or "?" in names stay names.
    std::string escaped;
    std::size_t start = 0;
    while (start <= full.size()) {
      const std::size_t slash = full.find('/', start);
      const std::string step = full.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      char* part = curl_easy_escape(curl.get(), step.c_str(), static_cast<int>(step.size()));
      if (!part) throw std::bad_alloc();
      escaped += part;
      curl_free(part);
      if (slash == std::string::npos) break;
      escaped += '/';
      start = slash + 1;
    }
    // FTP paths are relative to the login folder; "%2F" makes them absolute.
    if (!Sftp() && escaped.starts_with("/")) escaped.insert(0, "/%2F");
    return url + (escaped.starts_with("/") ? "" : "/") + escaped;
  }

  std::string Absolute(const std::string& path) const {
    std::string full = login.folder;
    if (full.empty() || full.back() != '/') full += '/';
    return full + path;
  }

  static int CheckHostKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match, void* self) {
    auto& connection = *static_cast<Connection*>(self);
    const std::string fingerprint = Sha256Fingerprint(KeyBlob(found));
    if (match == CURLKHMATCH_OK) return CURLKHSTAT_FINE;
    if (match == CURLKHMATCH_MISMATCH) {
      connection.hostKeyProblem = "the host key of " + connection.login.host + " has changed (it is now " +
                                  fingerprint + "): refused, as someone may be posing as the server";
      return CURLKHSTAT_REJECT;
    }
    if (!connection.login.acceptedFingerprint.empty() && connection.login.acceptedFingerprint == fingerprint) {
      return CURLKHSTAT_FINE_ADD_TO_FILE;
    }
    connection.unknownKey = fingerprint;
    connection.hostKeyProblem = "the server " + connection.login.host + " is not known yet; its host key is " +
                                fingerprint + " (accept it with --accept-host-key " + fingerprint + ")";
    return CURLKHSTAT_REJECT;
  }

  // The pin of the server's certificate, fetched on a connection of its own
  // that logs in with no name or password, so that an unverified server
  // learns nothing from it.
  std::string ServerPin() const {
    std::unique_ptr<CURL, CurlCleanup> probe(curl_easy_init());
    if (!probe) return {};
    std::string scheme = "ftp://" + login.host + (login.port != 0 ? ":" + std::to_string(login.port) : "") + "/";
    curl_easy_setopt(probe.get(), CURLOPT_URL, scheme.c_str());
    curl_easy_setopt(probe.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(probe.get(), CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    curl_easy_setopt(probe.get(), CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(probe.get(), CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(probe.get(), CURLOPT_CERTINFO, 1L);
    curl_easy_setopt(probe.get(), CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(probe.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(probe.get(), CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_perform(probe.get());
    curl_certinfo* chain = nullptr;
    if (curl_easy_getinfo(probe.get(), CURLINFO_CERTINFO, &chain) != CURLE_OK || !chain || chain->num_of_certs < 1) {
      return {};
    }
    for (curl_slist* field = chain->certinfo[0]; field; field = field->next) {
      const std::string text = field->data;
      if (text.starts_with("Cert:")) return PublicKeyPin(text.substr(5));
    }
    return {};
  }

  // A fresh set of options on the kept handle (and its connection).
  void Prepare(const std::string& url) {
    CURL* handle = curl.get();
    curl_easy_reset(handle);
    error[0] = '\0';
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 30L);
    // A stalled connection ends instead of hanging: under 1 byte/s for a minute.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, 60L);
    if (!login.user.empty()) curl_easy_setopt(handle, CURLOPT_USERNAME, login.user.c_str());
    if (!login.password.empty()) curl_easy_setopt(handle, CURLOPT_PASSWORD, login.password.c_str());
    lastReply.clear();
    replyContinues = false;
    if (!Sftp()) {
      curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION,
                       +[](char* data, std::size_t size, std::size_t count, void* self) {
                         std::string line(data, size * count);
                         while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
                         auto& connection = *static_cast<Connection*>(self);
                         // A reply of several lines ("451-Disk full" … "451 Transfer
                         // aborted") says most in its first.
                         const bool continued = connection.replyContinues;
                         connection.replyContinues = line.size() > 3 && line[3] == '-' &&
                                                     (!continued || line.compare(0, 3, connection.lastReply, 0, 3) == 0);
                         if (!continued) connection.lastReply = line.size() > 3 ? line.replace(3, 1, " ") : line;
                         if (continued && line.size() > 3 && line[3] == ' ' &&
                             line.compare(0, 3, connection.lastReply, 0, 3) == 0) {
                           connection.replyContinues = false;
                         }
                         return size * count;
                       });
      curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
    }
    if (Sftp()) {
      curl_easy_setopt(handle, CURLOPT_SSH_AUTH_TYPES,
                       static_cast<long>(CURLSSH_AUTH_PUBLICKEY | CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_AGENT));
      if (!login.privateKeys.empty()) {
        curl_easy_setopt(handle, CURLOPT_SSH_PRIVATE_KEYFILE, login.privateKeys.front().c_str());
        const std::string publicKey = login.privateKeys.front() + ".pub";
        curl_easy_setopt(handle, CURLOPT_SSH_PUBLIC_KEYFILE, publicKey.c_str());
      }
      curl_easy_setopt(handle, CURLOPT_SSH_KNOWNHOSTS, login.knownHosts.c_str());
      curl_easy_setopt(handle, CURLOPT_SSH_KEYFUNCTION, &Connection::CheckHostKey);
      curl_easy_setopt(handle, CURLOPT_SSH_KEYDATA, this);
    } else if (login.protocol == ServerLogin::Protocol::Ftps) {
      curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
      curl_easy_setopt(handle, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
      if (login.acceptedFingerprint.starts_with("sha256//")) {
        // A certificate no authority vouches for, but whose key the user accepted.
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(handle, CURLOPT_PINNEDPUBLICKEY, login.acceptedFingerprint.c_str());
      }
    }
    curl_easy_setopt(handle, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
    // This libcurl waits a second before each data connection after EPSV; PASV does not.
    if (!Sftp()) curl_easy_setopt(handle, CURLOPT_FTP_USE_EPSV, 0L);
  }

  // The prepared request, driven here rather than by curl_easy_perform: this
  // libcurl starts an FTP data connection without naming its socket and then
  // sleeps its full second of idle wait before each file. Short waits keep
  // that to a millisecond; a busy transfer wakes the wait at once.
  CURLcode Transfer() {
    CURLM* transfers = multi.get();
    if (curl_multi_add_handle(transfers, curl.get()) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    for (bool done = false; !done;) {
      int running = 0;
      if (curl_multi_perform(transfers, &running) != CURLM_OK) {
        result = CURLE_OUT_OF_MEMORY;
        break;
      }
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(transfers, &left)) {
        if (message->msg == CURLMSG_DONE) {
          result = message->data.result;
          done = true;
        }
      }
      if (done || running == 0) break;
      constexpr int kLongestWaitMs = 1;
      if (curl_multi_poll(transfers, nullptr, 0, kLongestWaitMs, nullptr) != CURLM_OK) {
        result = CURLE_OUT_OF_MEMORY;
        break;
      }
    }
    curl_multi_remove_handle(transfers, curl.get());
    return result;
  }

  // Carries out the prepared request; throws with the reason when it failed.
  void Perform(const std::string& what) {
    hostKeyProblem.clear();
    unknownKey.clear();
    const CURLcode code = lastCode = Transfer();
    if (code == CURLE_OK) return;
    std::string reason = !hostKeyProblem.empty() ? hostKeyProblem : error[0] ? error : curl_easy_strerror(code);
    if (code == CURLE_PEER_FAILED_VERIFICATION && login.protocol == ServerLogin::Protocol::Ftps) {
      const std::string pin = ServerPin();
      if (!pin.empty() && login.acceptedFingerprint.empty()) {
        unknownKey = pin;
        reason += "; if you trust this server, accept its key with --accept-host-key " + pin;
      }
    }
    // "451 Error during write to file" tells what "got 451" does not.
    if (!Sftp() && lastReply.size() > 4 && (lastReply[0] == '4' || lastReply[0] == '5') && code != CURLE_LOGIN_DENIED) {
      reason = "the server answered \"" + lastReply + "\"";
    }
    if (code == CURLE_LOGIN_DENIED || (code == CURLE_SSH && reason.find("uthenticat") != std::string::npos)) {
      reason = "the server refused the login of " + login.user + " (" + reason + ")";
    }
    throw RemoteError(what + ": " + reason, IsFatal(code) || !hostKeyProblem.empty(), unknownKey);
  }
};

CurlRemoteFolder::CurlRemoteFolder(ServerLogin login) : connection_(std::make_unique<Connection>()) {
  InitialiseCurl();
  connection_->login = std::move(login);
  connection_->curl.reset(curl_easy_init());
  connection_->multi.reset(curl_multi_init());
  if (!connection_->curl || !connection_->multi) throw RemoteError("the transfer library cannot be started", true);
}

CurlRemoteFolder::~CurlRemoteFolder() = default;

void CurlRemoteFolder::Open() {
  Connection& c = *connection_;
  // The folder and every level above it, made where missing.
  CurlList commands;
  std::string level;
  std::istringstream steps(c.login.folder);
  for (std::string step; std::getline(steps, step, '/');) {
    if (step.empty()) continue;
    level += "/" + step;
    Append(commands, (c.Sftp() ? "*mkdir " + Quoted(level) : "*MKD " + level));
  }
  c.Prepare(c.Url(""));
  std::string listing;
  curl_easy_setopt(c.curl.get(), CURLOPT_QUOTE, commands.get());
  curl_easy_setopt(c.curl.get(), CURLOPT_WRITEFUNCTION, &AppendTo);
  curl_easy_setopt(c.curl.get(), CURLOPT_WRITEDATA, &listing);
  try {
    c.Perform("cannot open the folder " + c.login.folder + " on " + c.login.host);
  } catch (const RemoteError& error) {
    throw RemoteError(error.what(), true, error.unknownKey());
  }
}

std::optional<std::string> CurlRemoteFolder::Read(const std::string& path) {
  Connection& c = *connection_;
  c.Prepare(c.Url(path));
  std::string bytes;
  curl_easy_setopt(c.curl.get(), CURLOPT_WRITEFUNCTION, &AppendTo);
  curl_easy_setopt(c.curl.get(), CURLOPT_WRITEDATA, &bytes);
  try {
    c.Perform("cannot read " + path);
  } catch (const RemoteError&) {
    // A file that is not there is an answer, not a failure.
    long response = 0;
    curl_easy_getinfo(c.curl.get(), CURLINFO_RESPONSE_CODE, &response);
    if (c.lastCode == CURLE_REMOTE_FILE_NOT_FOUND || (!c.Sftp() && response == 550)) return std::nullopt;
    throw;
  }
  return bytes;
}

void CurlRemoteFolder::Upload(const std::string& path, const std::function<std::size_t(char*, std::size_t)>& read,
                              std::int64_t size) {
  Connection& c = *connection_;
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string temporary = folder + "." + name + ".part-galvora";
  CurlList after;
  if (c.Sftp()) {
    Append(after, "*rm " + Quoted(c.Absolute(path)));
    Append(after, "rename " + Quoted(c.Absolute(temporary)) + " " + Quoted(c.Absolute(path)));
  } else {
    // After the transfer the server's current folder is the file's own.
    Append(after, "RNFR ." + name + ".part-galvora");
    Append(after, "RNTO " + name);
  }
  c.Prepare(c.Url(temporary));
  curl_easy_setopt(c.curl.get(), CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c.curl.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
  using Reader = std::function<std::size_t(char*, std::size_t)>;
  curl_easy_setopt(c.curl.get(), CURLOPT_READFUNCTION,
                   +[](char* data, std::size_t size, std::size_t count, void* reader) {
                     return (*static_cast<const Reader*>(reader))(data, size * count);
                   });
  curl_easy_setopt(c.curl.get(), CURLOPT_READDATA, &read);
  curl_easy_setopt(c.curl.get(), CURLOPT_POSTQUOTE, after.get());
  c.Perform("cannot upload " + path);
}

void CurlRemoteFolder::Put(const std::string& localPath, const std::string& path) {
  std::ifstream file(localPath, std::ios::binary | std::ios::ate);
  if (!file) throw RemoteError("cannot read " + localPath, false);
  const std::int64_t size = static_cast<std::int64_t>(file.tellg());
  file.seekg(0);
  Upload(path, [&](char* data, std::size_t capacity) {
    file.read(data, static_cast<std::streamsize>(capacity));
    return static_cast<std::size_t>(file.gcount());
  }, size);
}

void CurlRemoteFolder::Write(const std::string& path, const std::string& bytes) {
  std::size_t offset = 0;
  Upload(path, [&](char* data, std::size_t capacity) {
    const std::size_t count = std::min(capacity, bytes.size() - offset);
    std::copy_n(bytes.data() + offset, count, data);
    offset += count;
    return count;
  }, static_cast<std::int64_t>(bytes.size()));
}

void CurlRemoteFolder::Remove(const std::string& path) {
  Connection& c = *connection_;
  CurlList commands;
  if (c.Sftp()) {
    Append(commands, "rm " + Quoted(c.Absolute(path)));
  } else {
    Append(commands, "DELE " + c.Absolute(path));
  }
  c.Prepare(c.Url(""));
  curl_easy_setopt(c.curl.get(), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(c.curl.get(), CURLOPT_QUOTE, commands.get());
  c.Perform("cannot remove " + path);
}

std::map<std::string, std::int64_t> CurlRemoteFolder::List() {
  Connection& c = *connection_;
  std::map<std::string, std::int64_t> files;
  std::vector<std::string> folders = {""};
  while (!folders.empty()) {
    const std::string folder = folders.back();
    folders.pop_back();
    c.Prepare(c.Url(folder));
    std::string listing;
    curl_easy_setopt(c.curl.get(), CURLOPT_WRITEFUNCTION, &AppendTo);
    curl_easy_setopt(c.curl.get(), CURLOPT_WRITEDATA, &listing);
    c.Perform("cannot list " + (folder.empty() ? c.login.folder : folder));
    // Long listing lines: mode, links, owner, group, size, three fields of date, name.
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::istringstream fields(line);
      std::string mode, links, owner, group, size, month, day, time;
      if (!(fields >> mode >> links >> owner >> group >> size >> month >> day >> time)) continue;
      std::string name;
      std::getline(fields >> std::ws, name);
      if (name.empty() || name == "." || name == "..") continue;
      if (mode.starts_with('d')) {
        folders.push_back(folder + name + "/");
      } else if (mode.starts_with('-') && size.find_first_not_of("0123456789") == std::string::npos) {
        files[folder + name] = std::stoll(size);
      }
    }
  }
  return files;
}

}  // namespace platform
