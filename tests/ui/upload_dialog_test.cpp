// The publishing dialog with real targets: a folder, an OpenSSH server on
// this machine whose key the user is asked to accept, and an FTP server whose
// password the desktop's keyring keeps when the user asks for it.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "engine/publish_address.h"
#include "model/published_manifest.h"
#include "platform/password_keyring.h"
#include "support/ftp_server.h"
#include "support/output_tree.h"
#include "support/secret_service.h"
#include "support/ssh_server.h"
#include "support/test_support.h"
#include "ui/support/ui_fixture.h"
#include "ui/upload_dialog.h"

namespace {

namespace fs = std::filesystem;
using testing_support::OutputTree;
using testing_support::ShellQuote;

// A small album built by galvora-cli into `folder`/site.
std::string BuildSite(const testing_support::TempDir& dir) {
  // Two pictures, one landscape and one portrait, in a photos folder next to the output.
  fs::create_directories(dir / "photos");
  testing_support::WritePicture(dir / "photos/a.jpg", 320, 240);
  testing_support::WritePicture(dir / "photos/b.jpg", 240, 320);
  int status = -1;
  // The folder path is shell-quoted so that spaces survive. 2>&1 merges errors into the captured
  // output, and the exit status tells success.
  testing_support::RunCommand("cd " + ShellQuote(dir.path()) + " && " + GALVORA_BINARY_DIR +
                                  "/galvora-cli --quiet --type 1001 --project-folder out --name site photos 2>&1",
                              &status);
  // An empty path means the build failed; the folder test checks for it before publishing.
  return status == 0 ? dir / "out/site/" : std::string();
}

// The publisher's manifest is left out so that the target can be compared directly with the built
// site, which has none.
std::map<std::string, std::string> Published(const std::string& folder) {
  auto files = OutputTree(folder);
  files.erase(std::string(kPublishedManifest));
  return files;
}

}  // namespace

class UploadDialogTest : public QObject {
  Q_OBJECT
 private slots:
  // The first upload sends everything, so nothing is deleted or unchanged. The second sends
  // nothing, and a new dialog reads the target back from the project.
  void publishesIntoAFolderAndSaysWhatTravelled() {
    ui_testing::UiFixture f;
    testing_support::TempDir dir;
    f.project.lastRunFolder = BuildSite(dir);
    QVERIFY(!f.project.lastRunFolder.empty());
    CFtp dialog(f.services);
    dialog.protocolBox()->setCurrentIndex(3);  // a folder
    dialog.folderField()->setText(QString::fromStdString(dir / "web"));
    dialog.button("Hochladen")->click();
    // Publishing runs in the background; the test waits up to 30 seconds for it to stop.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running(), 30000);
    QVERIFY2(dialog.statusLabel()->text().endsWith(" hochgeladen, 0 gelöscht, 0 unverändert"),
             qPrintable(dialog.statusLabel()->text()));
    QVERIFY(Published(dir / "web") == OutputTree(f.project.lastRunFolder));
    // The project stores the target as a file URL of the folder's absolute path.
    QCOMPARE(f.project.publishAddress, "file://" + dir / "web");

    // Publishing again with no change must upload zero files.
    dialog.button("Hochladen")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running(), 30000);
    QVERIFY2(dialog.statusLabel()->text().startsWith("0 Dateien hochgeladen, 0 gelöscht, "),
             qPrintable(dialog.statusLabel()->text()));
    // The next opening shows where the project was published.
    CFtp again(f.services);
    QCOMPARE(again.protocolBox()->currentIndex(), 3);
    QCOMPARE(again.folderField()->text(), QString::fromStdString(dir / "web"));
  }

  void publishesOverSftpOnceTheServersKeyIsAccepted() {
    testing_support::SshServer server;
    // The test is skipped, not failed, when no local SSH server can start.
    if (!server.Running()) QSKIP(qPrintable("no SFTP server could start here: " + QString::fromStdString(server.whyNot())));
    ui_testing::UiFixture f;
    testing_support::TempDir dir;
    f.project.lastRunFolder = BuildSite(dir);
    const std::string ssh = std::string(std::getenv("HOME")) + "/.ssh/";
    fs::create_directories(ssh);
    // The server's user key is installed as the default key under HOME/.ssh, so the dialog can log
    // in without a password.
    fs::copy_file(server.userKey(), ssh + "id_ed25519", fs::copy_options::overwrite_existing);
    fs::copy_file(server.userKey() + ".pub", ssh + "id_ed25519.pub", fs::copy_options::overwrite_existing);
    // With known_hosts gone, the server's host key is unknown, so the dialog must ask about it.
    fs::remove(ssh + "known_hosts");

    CFtp dialog(f.services);
    // Index 0 is the protocol this test publishes over.
    dialog.protocolBox()->setCurrentIndex(0);
    dialog.serverField()->setText("127.0.0.1");
    dialog.portField()->setText(QString::number(server.port()));
    dialog.userField()->setText(QString::fromStdString(server.user()));
    dialog.folderField()->setText(QString::fromStdString(dir / "server/www"));

    // Refused first: the server is asked about, the answer is No.
    dialog.button("Verbindung testen")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running(), 30000);
    // The question names the server by the fingerprint of its key.
    QCOMPARE(f.dialogs.asked.back().caption, QString("Unbekannter Server"));
    QVERIFY(f.dialogs.asked.back().text.contains(QString::fromStdString(server.fingerprint())));
    QVERIFY(dialog.statusLabel()->text().startsWith("Nicht hochgeladen: "));

    // This time the key is accepted, and the upload must complete.
    f.dialogs.answers.push_back(UserDialogs::Answer::Yes);
    dialog.button("Hochladen")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running() && dialog.statusLabel()->text().contains("hochgeladen"), 60000);
    QVERIFY(Published(dir / "server/www") == OutputTree(f.project.lastRunFolder));
    // The failure list stays hidden when no file failed.
    QVERIFY(!dialog.failureList()->isVisible());
  }

  void keepsThePasswordInTheKeyringOnlyWhileAsked() {
    static testing_support::SecretService keyring;  // one session bus per test program
    if (!keyring.Running()) QSKIP(qPrintable(QString::fromStdString(keyring.whyNot())));
    // The password holds characters that have a meaning in a URL; the test checks that it never
    // appears in the stored address.
    const std::string password = "p@ss:w/rd";
    testing_support::FtpServer server(password);
    if (!server.Running()) QSKIP(qPrintable("no FTP server could start here: " + QString::fromStdString(server.whyNot())));
    ui_testing::UiFixture f;
    testing_support::TempDir dir;
    f.project.lastRunFolder = BuildSite(dir);
    const auto fill = [&](CFtp& dialog) {
      dialog.protocolBox()->setCurrentIndex(2);  // plain FTP, after its warning
      dialog.serverField()->setText("127.0.0.1");
      dialog.portField()->setText(QString::number(server.port()));
      dialog.userField()->setText(QString::fromStdString(server.user()));
      dialog.folderField()->setText("/www");
    };
    const auto publish = [&](CFtp& dialog) {
      // One "Yes" is queued for each publish, before its click.
      f.dialogs.answers.push_back(UserDialogs::Answer::Yes);
      dialog.button("Hochladen")->click();
      QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running(), 60000);
    };
    std::string why;
    // The keyring entry is found by the place derived from the parsed FTP address, the same lookup
    // used to check what the dialog stored.
    const platform::PasswordPlace place = engine::PasswordPlaceOf(
        *engine::ParsePublishAddress("ftp://anna@127.0.0.1:" + std::to_string(server.port()) + "/www", why));

    CFtp first(f.services);
    // The dialog asks the keyring after it opens, so the test waits for that before reading the
    // box. Nothing is stored yet, so the box is unticked.
    QTRY_VERIFY(first.KeyringAsked());
    QVERIFY(!first.savePasswordBox()->isChecked());
    fill(first);
    first.passwordField()->setText(QString::fromStdString(password));
    first.savePasswordBox()->setChecked(true);
    publish(first);
    QVERIFY2(first.statusLabel()->text().contains("hochgeladen"), qPrintable(first.statusLabel()->text()));
    // With the box ticked, a successful upload leaves the password in the keyring.
    QCOMPARE(platform::LookupPassword(place), password);
    QVERIFY(f.project.publishAddress.find(password) == std::string::npos);

    // The next opening knows a password is kept and publishes without one typed.
    CFtp second(f.services);
    QTRY_VERIFY(second.KeyringAsked());
    // The box is ticked from what the keyring holds, while the field stays empty.
    QVERIFY(second.savePasswordBox()->isChecked());
    QVERIFY(second.passwordField()->text().isEmpty());
    publish(second);
    QVERIFY2(second.statusLabel()->text().contains("hochgeladen"), qPrintable(second.statusLabel()->text()));
    // The FTP folder /www ends up under the server's root on disk.
    QVERIFY(Published(server.root() + "/www") == OutputTree(f.project.lastRunFolder));

    // Unticked, the keyring forgets it.
    second.savePasswordBox()->setChecked(false);
    publish(second);
    // Publishing with the box unticked removes the entry, so the lookup finds nothing.
    QCOMPARE(platform::LookupPassword(place), std::nullopt);
  }
};

GALVORA_UI_TEST_MAIN(UploadDialogTest)
#include "upload_dialog_test.moc"
