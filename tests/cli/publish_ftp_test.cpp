// galvora-cli --publish over FTPS and FTP to a real pure-ftpd on this
// machine: a certificate nobody vouches for only once its key is accepted, a
// password with "@", ":" and "/" that never lands in a file, and plain FTP
// only with a warning.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/published_manifest.h"
#include "support/ftp_server.h"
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

const std::string kPassword = "p@ss:w/rd";

class PublishFtp : public cli_testing::CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    if (!server_.Running()) GTEST_SKIP() << "no FTP server could start here: " << server_.whyNot();
    setenv("GALVORA_PASSWORD", kPassword.c_str(), 1);
    fs::create_directories(dir_ / "photos");
    for (int i = 0; i < 4; ++i) WritePicture(dir_ / ("photos/p" + std::to_string(i) + ".jpg"), 400 - 20 * i, 300);
  }
  void TearDown() override { unsetenv("GALVORA_PASSWORD"); }

  std::string Address(const char* scheme) {
    return std::string(scheme) + "://" + server_.user() + "@127.0.0.1:" + std::to_string(server_.port()) +
           "/Über%20uns";
  }
  Result Publish(const char* scheme, const std::string& pictures, const std::string& options = "") {
    return Run("--type 7001 --project-folder out --name site --publish " + ShellQuote(Address(scheme)) + " " +
               options + " " + pictures);
  }
  std::string Remote() { return server_.root() + "/Über uns"; }
  std::map<std::string, std::string> Server() {
    auto files = OutputTree(Remote());
    files.erase(std::string(kPublishedManifest));
    return files;
  }

  testing_support::FtpServer server_{kPassword};
};

TEST_F(PublishFtp, ASelfSignedServerIsUsedOnlyOnceItsKeyIsAccepted) {
  const Result refused = Publish("ftps", "photos/p0.jpg photos/p1.jpg");
  EXPECT_EQ(refused.status, 2) << refused.output;
  EXPECT_NE(refused.output.find("accept its key with --accept-host-key " + server_.pin()), std::string::npos)
      << refused.output;
  EXPECT_FALSE(fs::exists(Remote()));

  const std::string accept = "--accept-host-key '" + server_.pin() + "'";
  const Result first = Publish("ftps", "photos/p0.jpg photos/p1.jpg", accept);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(Server() == OutputTree(dir_ / "out/site"));

  const Result edited = Publish("ftps", "photos/p2.jpg photos/p0.jpg photos/p3.jpg", accept);
  ASSERT_EQ(edited.status, 0) << edited.output;
  EXPECT_TRUE(Server() == OutputTree(dir_ / "out/site"));
  const Result fewer = Publish("ftps", "photos/p2.jpg", accept);
  ASSERT_EQ(fewer.status, 0) << fewer.output;
  EXPECT_NE(fewer.output.find(" removed, "), std::string::npos) << fewer.output;
  EXPECT_TRUE(Server() == OutputTree(dir_ / "out/site"));

  // Another key than the one accepted.
  const Result other = Publish("ftps", "photos/p2.jpg", "--accept-host-key sha256//AAAAWVbkjYr+jtS+CfDvcrEUgcdaMz0WR607i9Rbm4g=");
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
  EXPECT_TRUE(OutputTree(Remote()) == before);

  // The password from a file works as well as from the environment.
  unsetenv("GALVORA_PASSWORD");
  WriteBytes(dir_ / "password", kPassword + "\n");
  const Result fromFile = Publish("ftp", "photos/p1.jpg", "--password-file password");
  EXPECT_EQ(fromFile.status, 0) << fromFile.output;
}

}  // namespace
