// The output page: the summary figures, the warning band over the preview, the
// preview's pages, the two closing actions and the upload dialog.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "model/project.h"
#include "platform/shell.h"
#include "support/test_support.h"
#include "ui/explorer_view.h"
#include "ui/link_static.h"
#include "ui/report_view.h"
#include "ui/support/album_page_fixture.h"
#include "ui/tab_output.h"
#include "ui/upload_dialog.h"

using ui_testing::AskedDialog;
using ui_testing::WindowFixture;

namespace {

const char* const kBand =
    "WICHTIG! Inhalte aus Ihrer Webpräsenz werden im Ausgabeordner nicht korrekt dargestellt. Bitte kopieren "
    "Sie alle erzeugten Dateien und Ordner in Ihre Webpräsenz.";

// Fills the upload dialog and follows its link to the user's own program;
// records what it showed at opening.
struct UploadAnswer {
  QString server, user, password;
  QStringList shownAtOpening;
  int operator()(QDialog& dialog) {
    auto& ftp = dynamic_cast<CFtp&>(dialog);
    shownAtOpening << ftp.serverField()->text() << ftp.userField()->text() << ftp.passwordField()->text();
    ftp.serverField()->setText(server);
    ftp.userField()->setText(user);
    ftp.passwordField()->setText(password);
    ftp.OpenWithOwnProgram();
    ftp.accept();
    return dialog.result();
  }
};

}  // namespace

class TabOutputTest : public QObject {
  Q_OBJECT
 private slots:
  void summaryFigures_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<qint64>("files");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("count");
    QTest::newRow("nothing") << qint64(0) << qint64(0) << "Gesamtgröße der Daten: 0 KB"
                             << "Upload-Zeit: 128kbit>0min - 256kbit>0min - 1mbit>0min" << "Anzahl der Dateien: 0";
    QTest::newRow("10 MB") << qint64(10485760) << qint64(42) << "Gesamtgröße der Daten: 10240 KB"
                           << "Upload-Zeit: 128kbit>10min - 256kbit>5min - 1mbit>1min" << "Anzahl der Dateien: 42";
    QTest::newRow("cut, not rounded") << qint64(983039) << qint64(3) << "Gesamtgröße der Daten: 959 KB"
                                      << "Upload-Zeit: 128kbit>0min - 256kbit>0min - 1mbit>0min" << "Anzahl der Dateien: 3";
    QTest::newRow("one minute") << qint64(983040) << qint64(3) << "Gesamtgröße der Daten: 960 KB"
                                << "Upload-Zeit: 128kbit>1min - 256kbit>0min - 1mbit>0min" << "Anzahl der Dateien: 3";
  }
  void summaryFigures() {
    QFETCH(qint64, bytes);
    QFETCH(qint64, files);
    QFETCH(QString, size);
    QFETCH(QString, time);
    QFETCH(QString, count);
    WindowFixture f;
    auto& page = f.page<CTabOutput2>(5);
    QCOMPARE(page.folderLine()->text(), QString("Ausgabeordner: ./"));
    f.project.totalBytes = bytes;
    f.project.fileCount = files;
    f.project.settings.projectName = "Grüße";
    f.window().ShowOutputSummary();
    QCOMPARE(page.sizeLine()->text(), size);
    QCOMPARE(page.timeLine()->text(), time);
    QCOMPARE(page.countLine()->text(), count);
    QCOMPARE(page.folderLine()->text(), QString::fromUtf8("Ausgabeordner: ./Grüße"));
  }

  void theRunsFailuresShowBelowTheFigures() {
    WindowFixture f;
    f.window().GoToPage(5);
    auto& page = f.page<CTabOutput2>(5);
    QVERIFY(!page.failures()->isVisible());
    f.project.report.Add("/in/a.jpg", "/out/a.jpg", "could not be written");
    f.window().ShowOutputSummary();
    QVERIFY(page.failures()->isVisible());
    QCOMPARE(page.failures()->topLevelItemCount(), 1);
    QVERIFY(page.failures()->geometry().top() > page.countLine()->geometry().bottom());
  }

  void theWarningBandTakesItsHeightFromThePreview_data() {
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QList<bool>>("shown");
    QTest::newRow("own page, again, web album") << QList<int>{2001, 2500, 1001} << QList<bool>{true, true, false};
    QTest::newRow("web album stays without") << QList<int>{1001, 3001} << QList<bool>{false, false};
  }
  void theWarningBandTakesItsHeightFromThePreview() {
    QFETCH(QList<int>, types);
    QFETCH(QList<bool>, shown);
    WindowFixture f;
    f.window().GoToPage(5);
    auto& page = f.page<CTabOutput2>(5);
    QTRY_VERIFY(page.browser()->height() > 100);
    const QRect plain = page.browser()->geometry();
    for (int i = 0; i < types.size(); ++i) {
      const bool own = types[i] > 2000 && types[i] < 3000;
      f.window().ShowWarning(own ? kBand : "");
      QTRY_COMPARE(page.warning()->isVisible(), shown[i]);
      if (!shown[i]) {
        QTRY_COMPARE(page.browser()->geometry(), plain);
        continue;
      }
      QCOMPARE(page.warning()->text(), QString::fromUtf8(kBand));
      QTRY_COMPARE(page.browser()->geometry(), plain.adjusted(0, 25, 0, 0));
      QCOMPARE(page.warning()->geometry(), QRect(plain.left(), plain.top(), plain.width(), 25));
      QCOMPARE(page.warning()->palette().color(QPalette::Window), QColor(255, 255, 192));
    }
  }

  void thePreviewShowsThePlaceholderThenTheRunsFirstPage() {
    WindowFixture f;
    f.window().GoToPage(5);
    auto& page = f.page<CTabOutput2>(5);
    QTRY_COMPARE_WITH_TIMEOUT(page.browser()->url(), CExplorer1::FileUrl(f.project.appFolder + "resources/DE/0.html"), 20000);
    const std::string first = f.home / "run/gvr00000.htm";
    std::filesystem::create_directories(f.home / "run");
    testing_support::WriteBytes(first, "<html><body style='background:#ff0000'>Seite</body></html>");
    f.window().PointPreview(first);
    QTRY_COMPARE_WITH_TIMEOUT(page.browser()->url(), CExplorer1::FileUrl(first), 20000);
    // Painted: the red page shows in the middle of the view.
    QTRY_VERIFY_WITH_TIMEOUT(page.browser()->grab().toImage().pixelColor(page.browser()->rect().center()) == QColor(255, 0, 0), 20000);
    page.NewProject();
    QTRY_COMPARE_WITH_TIMEOUT(page.browser()->url(), CExplorer1::FileUrl(f.project.appFolder + "resources/DE/0.html"), 20000);
  }

  void projectFilesOpenTheLastRunsFolder() {
    WindowFixture f;
    auto& page = f.page<CTabOutput2>(5);
    page.filesIcon()->click();
    QVERIFY(f.opened.empty());
    f.project.lastRunFolder = f.home / "Urlaub/";
    f.project.createPage.outputFolder = f.home / "Umbenannt";
    page.filesIcon()->click();
    emit page.filesLink()->linkActivated("#");
    QCOMPARE(f.opened, std::vector<std::string>(2, f.home / "Urlaub/"));
    QCOMPARE(page.filesLink()->toolTip(), QString("Projektdateien anzeigen"));
    QCOMPARE(page.uploadLink()->toolTip(), QString("FTP Upload auf den eigenen Webserver"));
  }

  void uploadOpensTheFolderAndTheServerWithUserAndPasswordEncoded_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("address");
    QTest::newRow("plain") << "ftp.example.org" << "anna" << "geheim" << "ftp://anna:geheim@ftp.example.org";
    QTest::newRow("empty") << "" << "" << "" << "ftp://:@";
    QTest::newRow("at and colon in the password") << "host/www" << "a@b" << "p:w@d/x"
                                                  << "ftp://a%40b:p%3Aw%40d%2Fx@host/www";
    QTest::newRow("umlauts") << "host" << QString::fromUtf8("jörg") << "x" << "ftp://j%C3%B6rg:x@host";
  }
  void uploadOpensTheFolderAndTheServerWithUserAndPasswordEncoded() {
    QFETCH(QString, server);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, address);
    WindowFixture f;
    f.project.lastRunFolder = f.home / "Urlaub/";
    UploadAnswer answer{server, user, password, {}};
    f.dialogs.runDialog = std::ref(answer);
    emit f.page<CTabOutput2>(5).uploadLink()->linkActivated("#");
    QCOMPARE(f.dialogs.asked.back().caption, QString("Projekt uploaden"));
    QCOMPARE(f.opened, (std::vector<std::string>{f.home / "Urlaub/", address.toStdString()}));
    // A second opening starts empty again.
    f.page<CTabOutput2>(5).uploadIcon()->click();
    QCOMPARE(answer.shownAtOpening, QStringList({"", "", "", "", "", ""}));
  }

  void uploadHandsBothTargetsToXdgOpen() {
    testing_support::TempDir bin;
    const std::string log = bin / "log";
    testing_support::WriteBytes(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " + testing_support::ShellQuote(log) + "\n");
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH");
    setenv("PATH", (bin.path() + ":" + oldPath).c_str(), 1);
    {
      ui_testing::UiFixture fixture;
      UiServices services{fixture.project, fixture.dialogs, platform::OpenWithDesktop};
      fixture.project.lastRunFolder = fixture.home / "Mein Projekt/";
      CFtp dialog(services);
      dialog.serverField()->setText("ftp.example.org/htdocs");
      dialog.userField()->setText("me@home");
      dialog.passwordField()->setText("a b");
      dialog.OpenWithOwnProgram();
      QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(testing_support::ReadBytes(log)).count(u'\n'), 2, 10000);
      QStringList lines = QString::fromStdString(testing_support::ReadBytes(log)).split(u'\n', Qt::SkipEmptyParts);
      lines.sort();
      QCOMPARE(lines, QStringList({QString::fromStdString(fixture.home / "Mein Projekt/"),
                                   "ftp://me%40home:a%20b@ftp.example.org/htdocs"}));
    }
    setenv("PATH", oldPath.c_str(), 1);
  }
};

GALVORA_UI_TEST_MAIN(TabOutputTest)
#include "tab_output_test.moc"
