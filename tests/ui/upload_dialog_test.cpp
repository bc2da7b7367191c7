// The publishing dialog with real targets: a folder, and an OpenSSH server on
// this machine whose key the user is asked to accept.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "model/published_manifest.h"
#include "support/output_tree.h"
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
  fs::create_directories(dir / "photos");
  testing_support::WritePicture(dir / "photos/a.jpg", 320, 240);
  testing_support::WritePicture(dir / "photos/b.jpg", 240, 320);
  int status = -1;
  testing_support::RunCommand("cd " + ShellQuote(dir.path()) + " && " + GALVORA_BINARY_DIR +
                                  "/galvora-cli --quiet --type 1001 --project-folder out --name site photos 2>&1",
                              &status);
  return status == 0 ? dir / "out/site/" : std::string();
}

std::map<std::string, std::string> Published(const std::string& folder) {
  auto files = OutputTree(folder);
  files.erase(std::string(kPublishedManifest));
  return files;
}

}  // namespace

class UploadDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void publishesIntoAFolderAndSaysWhatTravelled() {
    ui_testing::UiFixture f;
    testing_support::TempDir dir;
    f.project.lastRunFolder = BuildSite(dir);
    QVERIFY(!f.project.lastRunFolder.empty());
    CFtp dialog(f.services);
    dialog.protocolBox()->setCurrentIndex(3);  // a folder
    dialog.folderField()->setText(QString::fromStdString(dir / "web"));
    dialog.button("Hochladen")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running(), 30000);
    QVERIFY2(dialog.statusLabel()->text().endsWith(" hochgeladen, 0 gelöscht, 0 unverändert"),
             qPrintable(dialog.statusLabel()->text()));
    QVERIFY(Published(dir / "web") == OutputTree(f.project.lastRunFolder));
    QCOMPARE(f.project.publishAddress, "file://" + dir / "web");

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
    if (!server.Running()) QSKIP(qPrintable("no SFTP server could start here: " + QString::fromStdString(server.whyNot())));
    ui_testing::UiFixture f;
    testing_support::TempDir dir;
    f.project.lastRunFolder = BuildSite(dir);
    const std::string ssh = std::string(std::getenv("HOME")) + "/.ssh/";
    fs::create_directories(ssh);
    fs::copy_file(server.userKey(), ssh + "id_ed25519", fs::copy_options::overwrite_existing);
    fs::copy_file(server.userKey() + ".pub", ssh + "id_ed25519.pub", fs::copy_options::overwrite_existing);
    fs::remove(ssh + "known_hosts");

    CFtp dialog(f.services);
    dialog.protocolBox()->setCurrentIndex(0);
    dialog.serverField()->setText("127.0.0.1");
    dialog.portField()->setText(QString::number(server.port()));
    dialog.userField()->setText(QString::fromStdString(server.user()));
    dialog.folderField()->setText(QString::fromStdString(dir / "server/www"));

    // Refused first: the server is asked about, the answer is No.
    dialog.button("Verbindung testen")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running(), 30000);
    QCOMPARE(f.dialogs.asked.back().caption, QString("Unbekannter Server"));
    QVERIFY(f.dialogs.asked.back().text.contains(QString::fromStdString(server.fingerprint())));
    QVERIFY(dialog.statusLabel()->text().startsWith("Nicht hochgeladen: "));

    f.dialogs.answers.push_back(UserDialogs::Answer::Yes);
    dialog.button("Hochladen")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running() && dialog.statusLabel()->text().contains("hochgeladen"), 60000);
    QVERIFY(Published(dir / "server/www") == OutputTree(f.project.lastRunFolder));
    QVERIFY(!dialog.failureList()->isVisible());
  }
};

GALVORA_UI_TEST_MAIN(UploadDialogTest)
#include "upload_dialog_test.moc"
