// galvora-cli --publish over SFTP to a real OpenSSH server on this machine:
// the server's key checked as ssh checks it, the login with the user's key,
// only changes sent, and faults that change nothing on the server.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "model/published_manifest.h"
#include "support/output_tree.h"
#include "support/ssh_server.h"
#include "support/test_support.h"
#include "tests/cli/cli_call.h"

namespace fs = std::filesystem;
using cli_testing::Result;
using testing_support::OutputTree;
using testing_support::ReadBytes;
using testing_support::ShellQuote;
using testing_support::WriteBytes;
using testing_support::WritePicture;

namespace {

class PublishSftp : public cli_testing::CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    if (!server_.Running()) GTEST_SKIP() << "no SFTP server could start here: " << server_.whyNot();
    fs::create_directories(home_ / ".ssh");
    fs::copy_file(server_.userKey(), home_ / ".ssh/id_ed25519");
    fs::copy_file(server_.userKey() + ".pub", home_ / ".ssh/id_ed25519.pub");
    fs::create_directories(dir_ / "photos");
    for (int i = 0; i < 6; ++i) WritePicture(dir_ / ("photos/p" + std::to_string(i) + ".jpg"), 400 - 20 * i, 300);
  }

  // The site's folder on the server: a name with an umlaut, a space and a quote.
  std::string Remote() { return dir_ / "server/Über 'uns'"; }
  std::string Address() {
    std::string address = "sftp://" + server_.user() + "@127.0.0.1:" + std::to_string(server_.port());
    for (char c : Remote()) address += c == ' ' ? std::string("%20") : std::string(1, c);
    return address;
  }
  Result Publish(const std::string& pictures, const std::string& options = "") {
    return Run("--type 7001 --project-folder out --name site --publish " + ShellQuote(Address()) + " " + options +
               " " + pictures);
  }
  std::map<std::string, std::string> Server() {
    auto files = OutputTree(Remote());
    files.erase(std::string(kPublishedManifest));
    return files;
  }
  std::string Accept() { return "--accept-host-key " + server_.fingerprint(); }

  testing_support::SshServer server_;
};

TEST_F(PublishSftp, TheSiteArrivesAndOnlyChangesTravel) {
  const Result first = Publish("photos/p0.jpg photos/p1.jpg photos/p2.jpg", Accept());
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("Published: 25 uploaded, 0 removed, 0 unchanged"), std::string::npos) << first.output;
  EXPECT_TRUE(Server() == OutputTree(dir_ / "out/site"));
  // The key is known from now on, as ssh would have learned it.
  EXPECT_NE(ReadBytes(home_ / ".ssh/known_hosts").find("ssh-ed25519"), std::string::npos);

  const Result same = Publish("photos/p0.jpg photos/p1.jpg photos/p2.jpg");
  ASSERT_EQ(same.status, 0) << same.output;
  EXPECT_NE(same.output.find("Published: 0 uploaded, 0 removed, 25 unchanged"), std::string::npos) << same.output;

  const Result edited = Publish("photos/p3.jpg photos/p0.jpg photos/p2.jpg");
  ASSERT_EQ(edited.status, 0) << edited.output;
  EXPECT_TRUE(Server() == OutputTree(dir_ / "out/site"));
}

// A host nobody accepted, a key that changed, a login refused, a server that
// is not there: status 2, and nothing on the server changes.
TEST_F(PublishSftp, ConnectionFaultsChangeNothingOnTheServer) {
  const Result unknown = Publish("photos/p0.jpg");
  EXPECT_EQ(unknown.status, 2) << unknown.output;
  EXPECT_NE(unknown.output.find("is not known yet; its host key is " + server_.fingerprint()), std::string::npos)
      << unknown.output;
  EXPECT_FALSE(fs::exists(Remote()));

  ASSERT_EQ(Publish("photos/p0.jpg", Accept()).status, 0);
  const auto before = OutputTree(Remote());

  // Another key under the server's name.
  const std::string known = ReadBytes(home_ / ".ssh/known_hosts");
  WriteBytes(home_ / ".ssh/known_hosts",
             known.substr(0, known.find("ssh-ed25519")) +
                 "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIHPRkePQaNpu1lXUIb9O0qeEgTIB+L8Xg5qTHN9aGzGe\n");
  const Result changed = Publish("photos/p1.jpg");
  EXPECT_EQ(changed.status, 2) << changed.output;
  EXPECT_NE(changed.output.find("has changed"), std::string::npos) << changed.output;
  WriteBytes(home_ / ".ssh/known_hosts", known);

  const Result stranger = Run("--type 7001 --project-folder out --name site --publish sftp://nobody-here@127.0.0.1:" +
                              std::to_string(server_.port()) + "/tmp/x photos/p1.jpg");
  EXPECT_EQ(stranger.status, 2) << stranger.output;
  EXPECT_NE(stranger.output.find("refused the login of nobody-here"), std::string::npos) << stranger.output;

  server_.Stop();
  const Result gone = Publish("photos/p1.jpg");
  EXPECT_EQ(gone.status, 2) << gone.output;
  EXPECT_TRUE(OutputTree(Remote()) == before);
}

// The connection dropped in the middle: what arrived stays recorded, no file
// on the server is half old, half new, and the next publish completes it.
TEST_F(PublishSftp, ADroppedConnectionIsResumedByTheNextPublish) {
  ASSERT_EQ(Publish("photos/p0.jpg", Accept()).status, 0);
  const std::string command = "cd " + ShellQuote(dir_.path()) + " && exec " + cli_testing::kCli +
                              " --type 7001 --project-folder out --name site --publish " + ShellQuote(Address()) +
                              " photos/p0.jpg photos/p1.jpg photos/p2.jpg photos/p3.jpg photos/p4.jpg photos/p5.jpg 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  char buffer[1024];
  int published = 0;
  while (fgets(buffer, sizeof buffer, pipe)) {
    if (std::string(buffer).rfind("publishing", 0) == 0 && ++published == 6) server_.Stop();
  }
  const int status = pclose(pipe);
  EXPECT_NE(status, 0);
  // Every file on the server is whole: one of the site's, or a temporary name.
  const auto local = OutputTree(dir_ / "out/site");
  for (const auto& [path, bytes] : Server()) {
    if (fs::path(path).filename().string().ends_with(".part-galvora")) continue;
    EXPECT_TRUE(local.contains(path)) << path;
  }
  ASSERT_TRUE(server_.Start());
  const Result resumed = Publish("photos/p0.jpg photos/p1.jpg photos/p2.jpg photos/p3.jpg photos/p4.jpg photos/p5.jpg");
  ASSERT_EQ(resumed.status, 0) << resumed.output;
  auto server = Server();
  std::erase_if(server, [](const auto& file) { return file.first.ends_with(".part-galvora"); });
  EXPECT_TRUE(server == local);
}

}  // namespace
