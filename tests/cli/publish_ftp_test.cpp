// galvora-cli --publish over FTPS and FTP to a real pure-ftpd on this
// machine: a certificate nobody vouches for only once its key is accepted, a
// password with "@", ":" and "/" that never lands in a file, and plain FTP
// only with a warning, and the password kept in the desktop's keyring.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/publish_address.h"
#include "model/published_manifest.h"
#include "platform/password_keyring.h"
#include "support/ftp_server.h"
#include "support/secret_service.h"
#include "support/output_tree.h"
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

// Holds "@", ":" and "/", characters that separate parts of an address; the server is started with
// it, and the tests search every file written for it.
const std::string kPassword = "p@ss:w/rd";

class PublishFtp : public cli_testing::CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    // A skip in SetUp skips the test body as well; whyNot gives the reason.
    if (!server_.Running()) GTEST_SKIP() << "no FTP server could start here: " << server_.whyNot();
    // Each test starts with the right password in the environment; TearDown removes it again so no
    // later test sees it.
    setenv("GALVORA_PASSWORD", kPassword.c_str(), 1);
    fs::create_directories(dir_ / "photos");
    // Four pictures of widths 400, 380, 360 and 340, so each one differs from the others.
    for (int i = 0; i < 4; ++i) WritePicture(dir_ / ("photos/p" + std::to_string(i) + ".jpg"), 400 - 20 * i, 300);
  }
  void TearDown() override { unsetenv("GALVORA_PASSWORD"); }

  // The user but no password in the address; the path carries a percent-encoded space and an
  // umlaut, and Remote() is the same folder as it appears in the server's root.
  std::string Address(const char* scheme) {
    return std::string(scheme) + "://" + server_.user() + "@127.0.0.1:" + std::to_string(server_.port()) +
           "/Über%20uns";
  }
  // Options come before the pictures; the address is shell-quoted because of its space escape and
  // umlaut.
  Result Publish(const char* scheme, const std::string& pictures, const std::string& options = "") {
    return Run("--type 7001 --project-folder out --name site --publish " + ShellQuote(Address(scheme)) + " " +
               options + " " + pictures);
  }
  std::string Remote() { return server_.root() + "/Über uns"; }
  // Drops the manifest that publishing keeps on the server, leaving only the site's files to
  // compare.
  std::map<std::string, std::string> Server() {
    auto files = OutputTree(Remote());
    files.erase(std::string(kPublishedManifest));
    return files;
  }

  // Built before SetUp runs, with the password the server expects.
  testing_support::FtpServer server_{kPassword};
};

TEST_F(PublishFtp, ASelfSignedServerIsUsedOnlyOnceItsKeyIsAccepted) {
  const Result refused = Publish("ftps", "photos/p0.jpg photos/p1.jpg");
  EXPECT_EQ(refused.status, 2) << refused.output;
  // The refusal names the key to accept, and nothing is created on the server.
  EXPECT_NE(refused.output.find("accept its key with --accept-host-key " + server_.pin()), std::string::npos)
      << refused.output;
  EXPECT_FALSE(fs::exists(Remote()));

  // The pin is single-quoted because its base64 characters could mean something to the shell.
  const std::string accept = "--accept-host-key '" + server_.pin() + "'";
  const Result first = Publish("ftps", "photos/p0.jpg photos/p1.jpg", accept);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(Server() == OutputTree(dir_ / "out/site"));

  // p2 is new, p0 moves, p3 is new and p1 drops out; the server must follow each change.
  const Result edited = Publish("ftps", "photos/p2.jpg photos/p0.jpg photos/p3.jpg", accept);
  ASSERT_EQ(edited.status, 0) << edited.output;
  EXPECT_TRUE(Server() == OutputTree(dir_ / "out/site"));
  const Result fewer = Publish("ftps", "photos/p2.jpg", accept);
  ASSERT_EQ(fewer.status, 0) << fewer.output;
  EXPECT_NE(fewer.output.find(" removed, "), std::string::npos) << fewer.output;
  EXPECT_TRUE(Server() == OutputTree(dir_ / "out/site"));

  // Another key than the one accepted.
  const Result other = Publish("ftps", "photos/p2.jpg", "--accept-host-key sha256//AAAAWVbkjYr+jtS+CfDvcrEUgcdaMz0WR607i9Rbm4g=");
  // A pin other than the server's is refused with the same status as no pin at all.
  EXPECT_EQ(other.status, 2) << other.output;
}

TEST_F(PublishFtp, PlainFtpWarnsAndTheLoginIsChecked) {
  const Result plain = Publish("ftp", "photos/p0.jpg", "--save-project p.galvora");
  ASSERT_EQ(plain.status, 0) << plain.output;
  EXPECT_NE(plain.output.find("warning: plain FTP sends the password"), std::string::npos) << plain.output;
  EXPECT_TRUE(Server() == OutputTree(dir_ / "out/site"));
  // The password is in no file the run wrote.
  for (const auto& [path, bytes] : OutputTree(home_.path())) EXPECT_EQ(bytes.find(kPassword), std::string::npos) << path;
  EXPECT_EQ(ReadBytes(dir_ / "p.galvora").find(kPassword), std::string::npos);
  for (const auto& [path, bytes] : OutputTree(Remote())) EXPECT_EQ(bytes.find(kPassword), std::string::npos) << path;

  const auto before = OutputTree(Remote());
  setenv("GALVORA_PASSWORD", "wrong", 1);
  const Result wrong = Publish("ftp", "photos/p1.jpg");
  EXPECT_EQ(wrong.status, 2) << wrong.output;
  EXPECT_NE(wrong.output.find("refused the login of anna"), std::string::npos) << wrong.output;
  // The refused login leaves the server byte for byte as it was.
  EXPECT_TRUE(OutputTree(Remote()) == before);

  // The password from a file works as well as from the environment.
  unsetenv("GALVORA_PASSWORD");
  // The file ends in a newline, and the test expects the login to succeed, so the newline is not
  // part of the password.
  WriteBytes(dir_ / "password", kPassword + "\n");
  const Result fromFile = Publish("ftp", "photos/p1.jpg", "--password-file password");
  EXPECT_EQ(fromFile.status, 0) << fromFile.output;
}

// A small filesystem of its own for the server's folder, to fill up.
class SmallDisk {
 public:
  // Mounting a tmpfs needs privileges; mounted_ is true only when mount exits with status 0, and
  // otherwise the test is skipped. Mode 1777 lets the server's user write there.
  SmallDisk(const std::string& folder, const char* size) : folder_(folder) {
    fs::create_directories(folder);
    int status = -1;
    testing_support::RunCommand("mount -t tmpfs -o size=" + std::string(size) + ",mode=1777 tmpfs " +
                                    ShellQuote(folder) + " 2>&1",
                                &status);
    mounted_ = status == 0;
  }
  // Unmounts only what this object mounted.
  ~SmallDisk() {
    if (mounted_) testing_support::RunCommand("umount " + ShellQuote(folder_) + " 2>&1");
  }
  bool mounted() const { return mounted_; }
  // Remounting with a larger size keeps the files already there.
  void Grow() { testing_support::RunCommand("mount -o remount,size=64m " + ShellQuote(folder_) + " 2>&1"); }

 private:
  std::string folder_;
  bool mounted_ = false;
};

// A folder the server's user may not write: refused before anything changes.
// A disk that fills up: the files that arrived are whole and recorded, nothing
// is removed, and the next publish completes the site once there is room.
TEST_F(PublishFtp, AFolderThatCannotBeWrittenOrAFullDiskLeavesTheServerUsable) {
  ASSERT_EQ(Publish("ftp", "photos/p0.jpg photos/p1.jpg").status, 0);
  const auto before = OutputTree(Remote());
  // The folder becomes root's and loses group and other write access, so the server's user cannot
  // write to it.
  testing_support::RunCommand("chown -R root:root " + ShellQuote(Remote()) + " && chmod -R go-w " +
                              ShellQuote(Remote()));
  const Result refused = Publish("ftp", "photos/p2.jpg");
  EXPECT_EQ(refused.status, 2) << refused.output;
  EXPECT_NE(refused.output.find("cannot publish: the folder on the server cannot be written"), std::string::npos)
      << refused.output;
  EXPECT_TRUE(OutputTree(Remote()) == before);

  // 40k is too small for the four pictures' site, so the upload stops partway.
  SmallDisk disk(server_.root() + "/full", "40k");
  if (!disk.mounted()) GTEST_SKIP() << "no small filesystem can be mounted here";
  const auto publishFull = [&] {
    return Run("--type 7001 --project-folder out --name site --publish " +
               ShellQuote("ftp://anna@127.0.0.1:" + std::to_string(server_.port()) + "/full") +
               " photos/p0.jpg photos/p1.jpg photos/p2.jpg photos/p3.jpg");
  };
  const Result full = publishFull();
  // A disk that fills up gives status 1 and a warning, not the status 2 of a refusal.
  EXPECT_EQ(full.status, 1) << full.output;
  EXPECT_NE(full.output.find("warning: not published "), std::string::npos) << full.output;
  const auto local = OutputTree(dir_ / "out/site");
  // Every file that arrived, apart from the manifest and the temporary .part-galvora names, must
  // match the local one exactly.
  for (const auto& [path, bytes] : OutputTree(server_.root() + "/full")) {
    if (path == kPublishedManifest || fs::path(path).filename().string().ends_with(".part-galvora")) continue;
    EXPECT_TRUE(local.contains(path) && local.at(path) == bytes) << path;
  }
  disk.Grow();
  const Result room = publishFull();
  ASSERT_EQ(room.status, 0) << room.output;
  auto server = OutputTree(server_.root() + "/full");
  server.erase(std::string(kPublishedManifest));
  std::erase_if(server, [](const auto& file) { return file.first.ends_with(".part-galvora"); });
  EXPECT_TRUE(server == local);
}

TEST_F(PublishFtp, ThePasswordComesFromTheDesktopsKeyringWhenNoneIsGiven) {
  static testing_support::SecretService keyring;  // one session bus per test program
  // Skipped where no keyring service can run.
  if (!keyring.Running()) GTEST_SKIP() << keyring.whyNot();
  unsetenv("GALVORA_PASSWORD");
  const Result without = Publish("ftp", "photos/p0.jpg");
  // With neither the environment nor the keyring holding a password, the publish fails with status
  // 2.
  EXPECT_EQ(without.status, 2) << without.output;

  std::string why;
  // Parses the address the way the command does, to find the keyring place the password is looked
  // up under.
  const auto address = engine::ParsePublishAddress(Address("ftp"), why);
  ASSERT_TRUE(address) << why;
  platform::StorePassword(engine::PasswordPlaceOf(*address), kPassword);
  const Result kept = Publish("ftp", "photos/p0.jpg");
  EXPECT_EQ(kept.status, 0) << kept.output;
  EXPECT_TRUE(Server() == OutputTree(dir_ / "out/site"));
  // The environment still wins over the keyring.
  setenv("GALVORA_PASSWORD", "wrong", 1);
  // The wrong password in the environment is used instead of the right one in the keyring, so the
  // login fails.
  EXPECT_EQ(Publish("ftp", "photos/p1.jpg").status, 2);
  // Removes the stored password so the keyring entry does not reach later tests.
  platform::ForgetPassword(engine::PasswordPlaceOf(*address));
}

}  // namespace
